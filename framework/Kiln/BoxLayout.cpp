/*
 * Sums the children's sizes along the stacking direction, takes the largest across it, and gives
 * the node that size plus margins. Choosing the children and placing them are free functions that
 * Layout calls in turn, so measuring and placing work on the same list.
 */
#include "framework/Kiln/BoxLayout.h"

#include <algorithm>
#include <new>
#include <vector>

namespace QethGames::Kiln
{

BoxLayout* BoxLayout::create(int flags, const kiln::ui::Margin& margin, float spacing, float alignment)
{
    auto* layout = new (std::nothrow) BoxLayout(flags, margin, spacing, alignment);
    if (layout == nullptr)
        return nullptr;
    layout->autorelease();
    return layout;
}

BoxLayout::BoxLayout(int flags, const kiln::ui::Margin& margin, float spacing, float alignment)
    : flags_(flags), alignment_(alignment), spacing_(spacing), margin_(margin)
{
}

bool BoxLayout::Layout()
{
    kiln::Node* node = getOwner();
    if (node == nullptr)
        return true;
    LayoutChildren(node);

    const std::vector<kiln::Node*> counted = GetBoxLayoutChildren(node);

    const bool vertical = (flags_ & kVertical) != 0;
    float along = 0.0f;
    float across = 0.0f;
    for (const kiln::Node* child : counted)
    {
        // The bounding box is the child's size as its parent sees it, with scale and rotation
        // applied.
        const kiln::Size size = child->getBoundingBox().size;
        along += vertical ? size.height : size.width;
        across = std::max(across, vertical ? size.width : size.height);
    }
    // Gaps lie only between children: widths 10, 20 and 30 with spacing 5 give 60 + 10 = 70. The
    // check also keeps the unsigned count - 1 from wrapping on an empty list, which leaves just
    // the margins as size.
    if (counted.size() > 1)
        along += spacing_ * static_cast<float>(counted.size() - 1);
    const float contentWidth = vertical ? across : along;
    const float contentHeight = vertical ? along : across;
    const kiln::Size size(contentWidth + margin_.left + margin_.right,
                          contentHeight + margin_.top + margin_.bottom);

    PlaceBoxLayoutChildren(counted, flags_, margin_, spacing_, alignment_, size);
    node->setContentSize(size);
    return true;
}

std::vector<kiln::Node*> GetBoxLayoutChildren(kiln::Node* node)
{
    std::vector<kiln::Node*> counted;
    for (kiln::Node* child : node->getChildren())
    {
        const MasterComponent* master = MasterComponent::Of(child);
        if (child->isVisible() && (master == nullptr || !master->IsSkippedInBoxLayout()))
            counted.push_back(child);
    }
    return counted;
}

void PlaceBoxLayoutChildren(const std::vector<kiln::Node*>& children, int flags,
                            const kiln::ui::Margin& margin, float spacing, float alignment,
                            const kiln::Size& size)
{
    const bool reverse = (flags & BoxLayout::kReverse) != 0;
    if ((flags & BoxLayout::kVertical) != 0)
    {
        // With width 100, side margins of 10 and alignment 0.5, x is 10 + 0.5 * 80 = 50; the
        // matching anchor of 0.5 centres each child there.
        const float x = margin.left + alignment * (size.width - margin.left - margin.right);
        // The running edge of the stack. Going down from height 100 with top margin 10, the first
        // child's top is at 90; if it is 20 high and spacing is 5, the next one's is at 65.
        float y = reverse ? margin.bottom : size.height - margin.top;
        for (kiln::Node* child : children)
        {
            child->setAnchorPoint(kiln::Vec2(alignment, reverse ? 0.0f : 1.0f));
            child->setPosition(x, y);
            const float advance = child->getBoundingBox().size.height + spacing;
            y += reverse ? advance : -advance;
        }
    }
    else
    {
        const float y = margin.bottom + alignment * (size.height - margin.bottom - margin.top);
        float x = reverse ? size.width - margin.right : margin.left;
        for (kiln::Node* child : children)
        {
            // The anchor sits on the edge where the child begins, left or, reversed, right, so
            // setting the position puts that edge on the running x.
            child->setAnchorPoint(kiln::Vec2(reverse ? 1.0f : 0.0f, alignment));
            child->setPosition(x, y);
            const float advance = child->getBoundingBox().size.width + spacing;
            x += reverse ? -advance : advance;
        }
    }
}

// Creates the node's master component if needed, since the mark is stored there. If none can be
// made, the node stays unmarked.
void IgnoreInBoxLayout(kiln::Node* node)
{
    if (MasterComponent* master = MasterComponent::GetOrCreate(node); master != nullptr)
        master->SetSkipInBoxLayout();
}

} // namespace QethGames::Kiln
