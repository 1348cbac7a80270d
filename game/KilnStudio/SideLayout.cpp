/*
 * Lays out the owner's children in a row or column and then resizes the owner to fit them along
 * that direction. The size is worked out first, used for placing, and set on the owner last.
 */
#include "game/KilnStudio/SideLayout.h"

#include <vector>

#include "engine/2d/Node.h"
#include "framework/Kiln/BoxLayout.h"
#include "game/Kiln/Creation.h"

namespace Velmora::KilnStudio
{

SideLayout* SideLayout::Create(std::uint32_t flags, const kiln::ui::Margin& margin, float spacing,
                               float alignment)
{
    return Kiln::Creation::Make<SideLayout>(flags, margin, spacing, alignment);
}

bool SideLayout::Layout()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return true;
    // Nested layouts run first, since the sum below relies on the children's final sizes.
    QethGames::Kiln::LayoutChildren(owner);
    const std::vector<kiln::Node*> counted = QethGames::Kiln::GetBoxLayoutChildren(owner);

    // Across the stack: the size the node has now (an earlier constraint may have set it).
    const bool vertical = (flags_ & Vertical) != 0;
    const kiln::Size across = owner->getContentSize();
    // Starting one spacing below zero cancels the extra one the loop adds: heights 30 and 50 with
    // spacing 10 give -10 + 40 + 60 = 90.
    float along = -spacing_;
    for (const kiln::Node* child : counted)
    {
        const kiln::Size box = child->getBoundingBox().size;
        along += (vertical ? box.height : box.width) + spacing_;
    }
    const float width = (vertical ? across.width : along) + margin_.left + margin_.right;
    const float height = (vertical ? along : across.height) + margin_.top + margin_.bottom;
    const kiln::Size size(width, height);
    QethGames::Kiln::PlaceBoxLayoutChildren(counted, static_cast<int>(flags_), margin_, spacing_, alignment_,
                                            size);
    owner->setContentSize(size);
    return true;
}

} // namespace Velmora::KilnStudio
