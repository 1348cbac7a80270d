#pragma once

// Screen backgrounds: a tiled pattern tinted by a vertical two-colour gradient over a gradient panel.
// Main thread only.

#include <array>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/TileSprite.h"
#include "game/Kiln/Creation.h"

namespace kiln::ui
{
class Layout;
}

namespace Velmora::KilnStudio
{

// The framework's tiling sprite whose tiles run from the start colour at the bottom edge to the end
// colour at the top edge, both times the node's displayed colour and opacity. At load it takes its
// picture, tile scale and tile offset from a direct child named "Pattern" (the editor's stand-in), which
// it then removes.
class TileSprite : public QethGames::Kiln::TileSprite, public QethGames::Kiln::ILoadable
{
public:
    // White to white. Autoreleased; null when allocation or init fails.
    [[nodiscard]] static TileSprite* create();

    void SetGradientColors(const kiln::Color4B& start, const kiln::Color4B& end);
    const kiln::Color4B& GetStartColor() const { return start_; }
    const kiln::Color4B& GetEndColor() const { return end_; }

    void updateColor() override;
    void UpdateQuads() override;
    void OnLoad() override;

protected:
    friend struct Kiln::Creation;
    TileSprite() = default;

private:
    kiln::Color4B start_ = kiln::Color4B::WHITE;
    kiln::Color4B end_ = kiln::Color4B::WHITE;
};

// A gradient panel named "Color" and a tile sprite named "Tiles" among its descendants, coloured
// together: the gradient's start and end colours and opacities, then the tiles' two colours. Colours set
// before the load step wait until it has found the two nodes.
class BackgroundWithTilesAndGradient : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static BackgroundWithTilesAndGradient* create();

    // The gradient to the "Color" panel, the tile colours to the "Tiles" sprite, each when found; kept
    // for the load step while neither is.
    void SetColors(const kiln::Color4B& gradientStart, const kiln::Color4B& gradientEnd,
                   const kiln::Color4B& tilesStart, const kiln::Color4B& tilesEnd);
    void OnLoad() override;

    // The two nodes found at load (held), null before or without them.
    kiln::ui::Layout* GetColorNode() const { return color_.get(); }
    TileSprite* GetTilesNode() const { return tiles_.get(); }

protected:
    friend struct Kiln::Creation;
    BackgroundWithTilesAndGradient() = default;

private:
    void Apply();

    // Gradient start and end, tiles start and end.
    std::array<kiln::Color4B, 4> colors_{};
    bool pending_ = false;
    kiln::RefPtr<kiln::ui::Layout> color_;
    kiln::RefPtr<TileSprite> tiles_;
};

// The layout's gradient colours (red, green, blue) and, when it has a gradient layer, its start and end
// opacities from the colours' alphas.
void SetLayoutGradientColors(kiln::ui::Layout* layout, const kiln::Color4B& start, const kiln::Color4B& end);

} // namespace Velmora::KilnStudio
