/*
 * Gathers the selectable descendants of one name into a button group and passes its selection
 * changes on to registered handlers. OnLoad builds the group from the stored flags, predicate and
 * selection; until then Select and GetSelected work on the remembered index alone. The group's
 * callback captures this component, and the group keeps plain pointers to its buttons, so
 * DestroyGroup takes it apart on reload, removal and destruction.
 */
#include "game/Kiln/ButtonsGroupComponent.h"

#include <utility>

#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

ButtonsGroupComponent* ButtonsGroupComponent::Create(std::string buttonName, std::optional<int> selection,
                                                     bool multipleSelection, bool allowNone)
{
    return Creation::Make<ButtonsGroupComponent>(std::move(buttonName), selection, multipleSelection,
                                                 allowNone);
}

ButtonsGroupComponent::ButtonsGroupComponent(std::string buttonName, std::optional<int> selection,
                                             bool multipleSelection, bool allowNone)
    : multipleSelection_(multipleSelection), allowNone_(allowNone), selection_(selection),
      buttonName_(std::move(buttonName))
{
}

ButtonsGroupComponent::~ButtonsGroupComponent()
{
    DestroyGroup();
}

void ButtonsGroupComponent::onRemove()
{
    DestroyGroup();
    Component::onRemove();
}

void ButtonsGroupComponent::DestroyGroup()
{
    // The buttons may outlive this component, so their functions are emptied first. The group goes
    // next, and the references that keep its buttons alive are released last.
    if (group_)
        for (QethGames::Kiln::ISelectable* button : group_->GetButtons())
        {
            button->SetCanChange({});
            button->SetOnChanged({});
        }
    group_.reset();
    buttonNodes_.clear();
}

void ButtonsGroupComponent::OnLoad()
{
    const kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    std::vector<kiln::Node*> found;
    QethGames::Kiln::FindNodes(owner, buttonName_, found);
    DestroyGroup();
    std::vector<QethGames::Kiln::ISelectable*> buttons;
    buttons.reserve(found.size());
    buttonNodes_.reserve(found.size());
    // Indices count selectable buttons only: if the search finds a button, a label and another
    // button, the second button has index 1. Both lists are filled together and keep the same
    // order.
    for (kiln::Node* node : found)
        if (auto* button = dynamic_cast<QethGames::Kiln::ISelectable*>(node); button != nullptr)
        {
            buttons.push_back(button);
            buttonNodes_.emplace_back(node);
        }

    group_.emplace(std::move(buttons));
    // The group's rules and predicate are set before the remembered selection is applied, so that
    // selection is made under them.
    group_->SetMultiple(multipleSelection_);
    group_->SetAllowNone(allowNone_);
    group_->SetOnChanged(
        [this](int index, bool selected)
        {
            // A handler may add another: only those there were when the change came are called.
            const std::vector<SelectionHandler> handlers = handlers_;
            for (const SelectionHandler& handler : handlers)
                if (handler)
                    handler(index, selected);
        });
    group_->SetCanChange(canSelect_);
    if (selection_)
        Select(*selection_, true, false);
}

void ButtonsGroupComponent::SetCanSelect(CanSelect canSelect)
{
    // Kept for a later load, which builds the group anew.
    canSelect_ = std::move(canSelect);
    if (group_)
        group_->SetCanChange(canSelect_);
}

void ButtonsGroupComponent::AddSelectionHandler(SelectionHandler handler)
{
    handlers_.push_back(std::move(handler));
}

void ButtonsGroupComponent::Select(int index, bool selected, bool animated)
{
    if (!group_)
    {
        // One index is remembered, unchecked: selecting 2 and then 0 leaves 0. Deselecting an
        // index other than the remembered one changes nothing.
        if (selected)
            selection_ = index;
        else if (selection_ == index)
            selection_.reset();
        return;
    }
    // The group refuses an index outside it, with a log line.
    group_->Select(index, selected, animated ? 1 : 0, false);
}

std::optional<int> ButtonsGroupComponent::GetSelected() const
{
    return group_ ? group_->GetSelected() : selection_;
}

std::vector<QethGames::Kiln::ISelectable*> ButtonsGroupComponent::GetButtons() const
{
    return group_ ? group_->GetButtons() : std::vector<QethGames::Kiln::ISelectable*>();
}

} // namespace Velmora::Kiln
