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

    std::vector<kiln::Node*> counted;
    for (kiln::Node* child : node->getChildren())
    {
        const MasterComponent* master = MasterComponent::Of(child);
        if (child->isVisible() && (master == nullptr || !master->IsSkippedInBoxLayout()))
            counted.push_back(child);
    }

    const bool vertical = (flags_ & kVertical) != 0;
    const bool reverse = (flags_ & kReverse) != 0;
    float along = 0.0f;
    float across = 0.0f;
    for (const kiln::Node* child : counted)
    {
        const kiln::Size size = child->getBoundingBox().size;
        along += vertical ? size.height : size.width;
        across = std::max(across, vertical ? size.width : size.height);
    }
    if (counted.size() > 1)
        along += spacing_ * static_cast<float>(counted.size() - 1);
    const float contentWidth = vertical ? across : along;
    const float contentHeight = vertical ? along : across;
    const kiln::Size size(contentWidth + margin_.left + margin_.right,
                          contentHeight + margin_.top + margin_.bottom);

    if (vertical)
    {
        const float x = margin_.left + alignment_ * (size.width - margin_.left - margin_.right);
        float y = reverse ? margin_.bottom : size.height - margin_.top;
        for (kiln::Node* child : counted)
        {
            child->setAnchorPoint(kiln::Vec2(alignment_, reverse ? 0.0f : 1.0f));
            child->setPosition(x, y);
            const float advance = child->getBoundingBox().size.height + spacing_;
            y += reverse ? advance : -advance;
        }
    }
    else
    {
        const float y = margin_.bottom + alignment_ * (size.height - margin_.bottom - margin_.top);
        float x = reverse ? size.width - margin_.right : margin_.left;
        for (kiln::Node* child : counted)
        {
            child->setAnchorPoint(kiln::Vec2(reverse ? 1.0f : 0.0f, alignment_));
            child->setPosition(x, y);
            const float advance = child->getBoundingBox().size.width + spacing_;
            x += reverse ? -advance : advance;
        }
    }
    node->setContentSize(size);
    return true;
}

void IgnoreInBoxLayout(kiln::Node* node)
{
    if (MasterComponent* master = MasterComponent::GetOrCreate(node); master != nullptr)
        master->SetSkipInBoxLayout();
}

} // namespace QethGames::Kiln
