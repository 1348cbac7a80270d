#pragma once

#include <cstdint>

#include "engine/ui/LayoutParameter.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/Creation.h"

namespace Velmora::KilnStudio
{

// Stacks the visible children of its node in a row or a column, as the framework's box layout does, but
// keeps the node's own size across the stacking direction instead of measuring the widest child. It lays
// out the children first. The margins across the stacking direction are added to the node's size on
// every pass, so a node whose size nothing resets between passes grows by them each time. Children
// marked to be ignored by box layouts are neither measured nor moved.
class SideLayout : public QethGames::Kiln::Component<SideLayout>, public QethGames::Kiln::ILayout
{
public:
    static constexpr std::uint32_t Vertical = 1;
    static constexpr std::uint32_t Reverse = 2;

    // Alignment: the fraction of the free space across the stacking direction placed before each child.
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static SideLayout* Create(std::uint32_t flags, const kiln::ui::Margin& margin,
                                            float spacing, float alignment);

    bool Layout() override;

    std::uint32_t GetFlags() const { return flags_; }
    float GetAlignment() const { return alignment_; }
    float GetSpacing() const { return spacing_; }
    const kiln::ui::Margin& GetMargin() const { return margin_; }

private:
    friend struct Kiln::Creation;
    SideLayout(std::uint32_t flags, const kiln::ui::Margin& margin, float spacing, float alignment)
        : flags_(flags), alignment_(alignment), spacing_(spacing), margin_(margin)
    {
    }

    std::uint32_t flags_;
    float alignment_;
    float spacing_;
    kiln::ui::Margin margin_;
};

} // namespace Velmora::KilnStudio
