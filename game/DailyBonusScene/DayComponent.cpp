/*
 * Drives one day cell of the dialog from the shared day list. OnLoad fills the labels, wires the
 * help panel and shows the current state through Set; after that the handler calls Set again
 * whenever the list reports this cell's index. The owner node must be attached before either can
 * show anything.
 */
#include "game/DailyBonusScene/DayComponent.h"

#include <functional>
#include <new>
#include <string_view>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"

namespace Velmora::DailyBonusScene
{

namespace
{

constexpr kiln::Logger logger{"DAILYBONUS"};

// Children before their parent; nodes without children are left out.
void PlayOnParents(kiln::Node* node, std::string_view name)
{
    // Ends the recursion at the leaves, so a label or sprite without children is never asked to
    // play a timeline.
    if (node->getChildren().empty())
        return;
    for (kiln::Node* child : node->getChildren())
        PlayOnParents(child, name);
    QethGames::Kiln::PlayAnimation(node, name, false);
}

using QethGames::Kiln::SetText;

} // namespace

DayComponent* DayComponent::Create(std::shared_ptr<DayList> days, int index)
{
    // The other methods use the list without checking it, so a cell is not made without one.
    if (days == nullptr)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) DayComponent(std::move(days), index));
}

// The registration is declared last and so is destroyed first, while the list and the handler it
// refers to still exist.
DayComponent::DayComponent(std::shared_ptr<DayList> days, int index)
    : days_(std::move(days)), index_(index), registration_(days_, &handler_)
{
}

void DayComponent::OnLoad()
{
    kiln::Node* cell = getOwner();
    if (cell == nullptr)
        return;
    // The negative test comes first because the cast would turn -1 into a huge index. With 7
    // rungs, 0 to 6 pass.
    if (index_ < 0 || static_cast<std::size_t>(index_) >= days_->GetSize())
    {
        logger.warning("day cell {} refused: the ladder has {} rungs", index_, days_->GetSize());
        return;
    }
    const Day& day = days_->GetItem(static_cast<std::size_t>(index_));
    SetText(cell, "RewardLabel", day.reward);
    SetText(cell, "RewardLabelActive", day.reward);
    // Hides the price's whole group. A label directly under the cell is left alone, since hiding
    // its parent would hide the cell.
    if (kiln::Node* price = QethGames::Kiln::FindNode(cell, "PriceLabel");
        price != nullptr && price->getParent() != cell)
        price->getParent()->setVisible(false);
    BindHelp(cell);
    std::vector<kiln::Node*> labels;
    for (kiln::Node* node : QethGames::Kiln::FindNodes(cell, "DayLabel", labels))
        if (auto* label = Kiln::FormatterComponent<int>::Of(node))
            label->Set(index_);
    // The list reports changes only, so the state the cell starts with has to be shown here.
    Set(day.state);
}

void DayComponent::BindHelp(kiln::Node* cell)
{
    kiln::Node* help = QethGames::Kiln::FindNode(cell, "Help");
    if (help == nullptr)
        return;
    std::vector<kiln::Node*> helps;
    if (kiln::Node* panel = QethGames::Kiln::FindNode(QethGames::Kiln::GetRoot(cell), "ItemsPanel"))
        QethGames::Kiln::FindNodes(panel, "Help", helps);
    help->setVisible(false);
    // The help panels are nodes of the same dialog, which outlives the click listeners of its cells.
    const auto toggle = [help, helps](kiln::Ref*)
    {
        // Its own panel is skipped so that the toggle below still sees the old visibility; hidden
        // here, it would open again on the click meant to close it.
        for (kiln::Node* other : helps)
            if (other != help)
                other->setVisible(false);
        help->setVisible(!help->isVisible());
    };
    for (const char* name : {"InfoPanel", "HelpButton"})
        if (auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(cell, name)))
            button->addClickEventListener(toggle);
}

void DayComponent::Set(DayState state)
{
    kiln::Node* cell = getOwner();
    if (cell == nullptr)
        return;
    PlayOnParents(cell, ToString(state));
    if (kiln::Node* anchor = QethGames::Kiln::FindNode(cell, "AnchorValue"))
        anchor->setVisible(state != DayState::Activated);
    // Runs last, once the timelines have been started and the anchor's visibility is settled.
    QethGames::Kiln::RunLayoutPass(cell);
}

void DayComponent::Handler::OnStateChanged(const Day& day)
{
    // The list tells every cell about each change; the others ignore it.
    if (day.index == cell_.index_)
        cell_.Set(day.state);
}

} // namespace Velmora::DailyBonusScene
