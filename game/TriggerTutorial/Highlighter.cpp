#include "game/TriggerTutorial/Highlighter.h"

#include "game/Kiln/Creation.h"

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
    targets_.clear();
    if (target == nullptr)
        return;
    if (auto* component = QethGames::Kiln::GetComponent<HighlighterComponent>(target))
        component->Bind(this);
    else if (auto* made = HighlighterComponent::Create(this))
        target->addComponent(made);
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
    std::vector<kiln::Node*> targets;
    for (const NodeHandle<kiln::Node>& handle : targets_)
        if (kiln::Node* node = handle.Get())
            targets.push_back(node);
    return targets;
}

void Highlighter::visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform,
                        std::uint32_t parentFlags)
{
    kiln::ui::Widget::visit(renderer, parentTransform, parentFlags);
    if (!isVisible())
        return;
    for (const NodeHandle<kiln::Node>& handle : targets_)
    {
        kiln::Node* target = handle.Get();
        if (target == nullptr || target->getParent() == nullptr)
            continue;
        target->visit(renderer, target->getParent()->getNodeToWorldTransform(),
                      parentFlags | kiln::Node::FLAGS_TRANSFORM_DIRTY);
    }
}

HighlighterComponent* HighlighterComponent::Create(Highlighter* highlighter)
{
    return Kiln::Initialized(new (std::nothrow) HighlighterComponent(highlighter));
}

void HighlighterComponent::onExit()
{
    if (Highlighter* highlighter = highlighter_.Get())
        highlighter->Forget(getOwner());
    QethGames::Kiln::Component<HighlighterComponent>::onExit();
}

} // namespace Velmora::TriggerTutorial
