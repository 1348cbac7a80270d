/*
 * Matches the number of rows in a panel to a requirement set and hands each row its requirement.
 * Set first trims surplus rows, then asks the factory for more, and last reassigns every row, so
 * reused rows are refreshed too. Layout later stretches the same rows to the panel's current
 * width.
 */
#include "game/ItemsScene/RequirementsPanelComponent.h"

#include "game/ItemsScene/Requirement.h"
#include "game/ItemsScene/RequirementComponent.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/NodeCache.h"

#include <new>
#include <utility>

namespace Velmora::ItemsScene
{

RequirementsPanelComponent* RequirementsPanelComponent::Create(RowFactory factory)
{
    return Kiln::Initialized(new (std::nothrow) RequirementsPanelComponent(std::move(factory)));
}

RequirementsPanelComponent::RequirementsPanelComponent(RowFactory factory) : factory_(std::move(factory)) {}

void RequirementsPanelComponent::Set(const RequirementsSet& requirements)
{
    kiln::Node* panel = getOwner();
    if (panel == nullptr)
        return;
    const std::size_t count = requirements.GetCount();
    // Going from five rows to three recycles the last two and keeps the first three in place.
    while (rows_.size() > count)
    {
        // A pooled row no longer follows the requirement it showed.
        rows_.back()->Set(nullptr);
        Kiln::NodeCache<kiln::Node>::Recycle(rows_.back()->getOwner());
        rows_.pop_back();
    }
    while (rows_.size() < count)
    {
        kiln::Node* node = factory_(panel->getContentSize().width);
        auto* row = QethGames::Kiln::GetComponent<RequirementComponent>(node);
        if (row == nullptr)
        {
            Kiln::NodeCache<kiln::Node>::Recycle(node);
            // Another try would leave the row count unchanged, so the loop could go on forever.
            // The requirements from this index on get no row.
            break;
        }
        panel->addChild(node);
        rows_.push_back(row);
    }
    // Bounded by the rows, not the count, since creation may have stopped early.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->Set(requirements.Get(i));
    panel->setVisible(count > 0);
}

bool RequirementsPanelComponent::Layout()
{
    kiln::Node* panel = getOwner();
    if (panel == nullptr)
        return false;
    const float width = panel->getContentSize().width;
    for (RequirementComponent* row : rows_)
    {
        kiln::Node* node = row->getOwner();
        // Only the width follows the panel; each row keeps its own height.
        node->setContentSize(kiln::Size(width, node->getContentSize().height));
    }
    return true;
}

} // namespace Velmora::ItemsScene
