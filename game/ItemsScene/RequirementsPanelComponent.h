#pragma once

#include "framework/Kiln/Component.h"

#include <functional>
#include <vector>

namespace Velmora::ItemsScene
{

class RequirementComponent;
class RequirementsSet;

// The requirement panel of an item row or dialog: one row per requirement of the current set, in its
// order, each stretched to the panel's width; rows are reused between sets and the ones left over go
// back to their node cache. Hidden while the set is empty.
class RequirementsPanelComponent : public QethGames::Kiln::Component<RequirementsPanelComponent>,
                                   public QethGames::Kiln::ILayout
{
public:
    // A new row node for a width (autoreleased), carrying a `RequirementComponent`; null when none can be
    // made.
    using RowFactory = std::function<kiln::Node*(float width)>;

    // Autoreleased; null when allocation fails or the factory is empty.
    [[nodiscard]] static RequirementsPanelComponent* Create(RowFactory factory);

    bool init() override { return static_cast<bool>(factory_); }
    // A row the factory cannot make, or one without its component, is left out.
    void Set(const RequirementsSet& requirements);
    bool Layout() override;

    std::size_t GetRowCount() const { return rows_.size(); }

private:
    explicit RequirementsPanelComponent(RowFactory factory);

    // Borrowed: each row's node is a child of the owner.
    std::vector<RequirementComponent*> rows_;
    RowFactory factory_;
};

} // namespace Velmora::ItemsScene
