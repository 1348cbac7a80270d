/*
 * Moves the quest state between its object and the game's saved dictionary; Load starts from the
 * defaults and replaces only what it can read.
 */
#include "game/QuestDialog/State.h"

#include "game/Storage/Storage.h"

#include <cmath>

namespace Velmora::QuestDialog
{
namespace
{

constexpr const char* kCompleteKey = "QuestCompleteKey";
constexpr const char* kStackTimerKey = "QuestStackTimerKey";

} // namespace

std::shared_ptr<State> State::Load(const kiln::ValueMap& game)
{
    auto state = std::make_shared<State>();
    const kiln::Value& completed = Storage::Get(game, kCompleteKey);
    // The mask drops any other bits of the type; a value that is not a map leaves no quest
    // completed.
    if ((completed.getType() & kiln::Value::KindMask) == kiln::Value::Map)
    {
        for (const auto& [id, flag] : completed.asValueMap())
            state->completed[id] = flag.asBool();
    }
    const std::optional<double> timer = Storage::ReadDouble(Storage::Get(game, kStackTimerKey));
    // A NaN or infinite timer is ignored, so stackTimer stays at -1.
    if (timer && std::isfinite(*timer))
        state->stackTimer = *timer;
    return state;
}

void State::Save(kiln::ValueMap& game)
{
    game[kStackTimerKey] = kiln::Value(stackTimer);
    kiln::ValueMap flags;
    for (const auto& [id, flag] : completed)
        flags[id] = kiln::Value(flag);
    game[kCompleteKey] = kiln::Value(std::move(flags));
}

} // namespace Velmora::QuestDialog
