/*
 * Keeps the node that is drawn above the shadow and drops it once it leaves the scene. SetTarget
 * makes sure the target has a HighlighterComponent bound to this highlighter, and that component
 * calls Forget from its onExit.
 */
#include "game/TriggerTutorial/Highlighter.h"

#include "game/Kiln/Creation.h"
#include "game/Tutorial/ScreenControls.h"

#include <algorithm>
#include <new>

namespace Velmora::TriggerTutorial
{

Highlighter* Highlighter::create()
{
    return Kiln::Initialized(new (std::nothrow) Highlighter());
}

void Highlighter::SetTarget(kiln::Node* target)
{
    // Each call replaces the target, so the list holds one entry at most. An earlier target keeps
    // its component, whose later Forget simply finds no entry.
    targets_.clear();
    if (target == nullptr)
        return;
    if (auto* component = QethGames::Kiln::GetComponent<HighlighterComponent>(target))
        component->Bind(this);
    else if (auto* made = HighlighterComponent::Create(this))
        target->addComponent(made);
    // The target is listed even when no component could be made; LitNodes still leaves it out
    // while it has no parent.
    targets_.emplace_back(target);
}

void Highlighter::Forget(kiln::Node* target)
{
    const auto found =
        std::find_if(targets_.begin(), targets_.end(),
                     [target](const NodeHandle<kiln::Node>& handle) { return handle == target; });
    if (found != targets_.end())
        targets_.erase(found);
}

std::vector<kiln::Node*> Highlighter::GetTargets() const
{
    return Tutorial::LiveNodes(targets_);
}

std::vector<kiln::Node*> Highlighter::LitNodes() const
{
    std::vector<kiln::Node*> onScreen = GetTargets();
    onScreen.erase(std::remove_if(onScreen.begin(), onScreen.end(),
                                  [](const kiln::Node* target) { return target->getParent() == nullptr; }),
                   onScreen.end());
    return onScreen;
}

HighlighterComponent* HighlighterComponent::Create(Highlighter* highlighter)
{
    return Kiln::Initialized(new (std::nothrow) HighlighterComponent(highlighter));
}

void HighlighterComponent::onExit()
{
    // The highlighter can go before its target does, so the handle is asked first.
    if (Highlighter* highlighter = highlighter_.Get())
        highlighter->Forget(getOwner());
    QethGames::Kiln::Component<HighlighterComponent>::onExit();
}

} // namespace Velmora::TriggerTutorial
