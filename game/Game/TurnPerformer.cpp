#include "game/Game/TurnPerformer.h"

namespace Velmora::Game
{

TurnPerformer::TurnPerformer(ActionPairs actions)
{
    for (auto& [name, action] : actions)
        actions_.try_emplace(std::move(name), std::move(action));
}

void TurnPerformer::Perform(std::string_view name)
{
    const auto found = actions_.find(name);
    if (found == actions_.end())
        return;
    // Keep a copy: a handler may perform again and the name's storage belongs to the caller.
    const Action action = found->second;
    action();
    handlers_.Notify([name](ITurnHandler* handler) { handler->OnPerformed(name); });
}

void TurnPerformer::AddHandler(ITurnHandler* handler)
{
    handlers_.Add(handler, 0);
}

void TurnPerformer::RemoveHandler(ITurnHandler* handler)
{
    handlers_.Remove(handler);
}

bool TurnPerformer::Contains(std::string_view name) const
{
    return actions_.find(name) != actions_.end();
}

} // namespace Velmora::Game
