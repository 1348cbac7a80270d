#pragma once

#include <vector>

#include "engine/ui/LayoutParameter.h"
#include "framework/Kiln/Component.h"

namespace QethGames::Kiln
{

// Stacks the visible children of its node in a row or a column and gives the node the stack's size. It
// lays out the children first, so that each child's size is final before it is stacked. Children marked
// with IgnoreInBoxLayout are neither measured nor moved.
class BoxLayout : public Component<BoxLayout>, public ILayout
{
public:
    // Bit 0: a column (else a row); bit 1: reversed (a column grows up from the bottom, a row left from
    // the right).
    static constexpr int kVertical = 1;
    static constexpr int kReverse = 2;

    // Autoreleased; null when allocation fails.
    [[nodiscard]] static BoxLayout* create(int flags, const kiln::ui::Margin& margin, float spacing,
                                           float alignment);
    // Alignment: the position across the stacking direction as a fraction of the free space (0 = left
    // or bottom, 1 = right or top), also each child's anchor across it.
    BoxLayout(int flags, const kiln::ui::Margin& margin, float spacing, float alignment);

    bool Layout() override;

private:
    int flags_;
    float alignment_;
    float spacing_;
    kiln::ui::Margin margin_;
};

// Marks the node so that box layouts leave it out; there is no unmarking.
void IgnoreInBoxLayout(kiln::Node* node);

// The children a box layout counts, in child order: visible and not marked (borrowed).
std::vector<kiln::Node*> GetBoxLayoutChildren(kiln::Node* node);
// Places the children in a stack of the given size as a box layout of these settings does: each child's
// anchor, then its position, then its bounding box for the step to the next.
void PlaceBoxLayoutChildren(const std::vector<kiln::Node*>& children, int flags,
                            const kiln::ui::Margin& margin, float spacing, float alignment,
                            const kiln::Size& size);

} // namespace QethGames::Kiln
