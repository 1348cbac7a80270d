#include "game/KilnStudio/Backgrounds.h"

#include <algorithm>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/ui/Layout.h"
#include "framework/Kiln/NodeUtils.h"

namespace Velmora::KilnStudio
{

namespace
{

// The channel's value times the factor, cut to a byte (the factors lie in 0..1).
std::uint8_t Scaled(std::uint8_t channel, float factor)
{
    return static_cast<std::uint8_t>(static_cast<float>(channel) * std::clamp(factor, 0.0f, 1.0f));
}

std::uint8_t Mix(std::uint8_t bottom, std::uint8_t top, float t)
{
    return static_cast<std::uint8_t>(static_cast<float>(bottom) * (1.0f - t) + static_cast<float>(top) * t);
}

} // namespace

// ---- Tile sprite ----------------------------------------------------------------------------------------

TileSprite* TileSprite::create()
{
    return Kiln::Creation::Make<TileSprite>();
}

void TileSprite::SetGradientColors(const kiln::Color4B& start, const kiln::Color4B& end)
{
    start_ = start;
    end_ = end;
    updateColor();
}

void TileSprite::updateColor()
{
    const kiln::Color3B& displayed = getDisplayedColor();
    const float r = static_cast<float>(displayed.r) / 255.0f;
    const float g = static_cast<float>(displayed.g) / 255.0f;
    const float b = static_cast<float>(displayed.b) / 255.0f;
    const float a = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    auto tinted = [&](const kiln::Color4B& colour)
    {
        kiln::Color4B result(Scaled(colour.r, r), Scaled(colour.g, g), Scaled(colour.b, b),
                             Scaled(colour.a, a));
        if (isOpacityModifyRGB())
        {
            const float alpha = static_cast<float>(result.a) / 255.0f;
            result.r = Scaled(result.r, alpha);
            result.g = Scaled(result.g, alpha);
            result.b = Scaled(result.b, alpha);
        }
        return result;
    };
    const kiln::Color4B bottom = tinted(start_);
    const kiln::Color4B top = tinted(end_);
    // A sprite without height shows the bottom colour.
    const float height = getContentSize().height;
    auto colourAt = [&](float y)
    {
        const float t = height > 0.0f ? std::clamp(y / height, 0.0f, 1.0f) : 0.0f;
        return kiln::Color4B(Mix(bottom.r, top.r, t), Mix(bottom.g, top.g, t), Mix(bottom.b, top.b, t),
                             Mix(bottom.a, top.a, t));
    };
    for (kiln::TexturedQuad& quad : GetMutableQuads())
        for (kiln::TexturedVertex* vertex : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
            vertex->colors = colourAt(vertex->vertices.y);
}

void TileSprite::UpdateQuads()
{
    QethGames::Kiln::TileSprite::UpdateQuads();
    updateColor();
}

void TileSprite::OnLoad()
{
    kiln::Node* pattern = getChildByName("Pattern");
    if (pattern == nullptr)
        return;
    const kiln::RefPtr<kiln::Node> held(pattern);
    // A sprite's frame, so that a frame of a sheet tiles alone; any other textured node its texture.
    if (auto* sprite = dynamic_cast<kiln::Sprite*>(pattern); sprite != nullptr && sprite->getSpriteFrame())
        SetSpriteFrame(sprite->getSpriteFrame());
    else if (auto* textured = dynamic_cast<kiln::TextureProtocol*>(pattern); textured != nullptr)
        setTexture(textured->getTexture());
    SetTileScale(pattern->getScaleX(), pattern->getScaleY());
    const kiln::Vec2& offset = pattern->getPosition();
    SetTileOffset(offset.x, offset.y);
    pattern->removeFromParent();
}

// ---- Background -----------------------------------------------------------------------------------------

BackgroundWithTilesAndGradient* BackgroundWithTilesAndGradient::create()
{
    return Kiln::Creation::Make<BackgroundWithTilesAndGradient>();
}

void BackgroundWithTilesAndGradient::SetColors(const kiln::Color4B& gradientStart,
                                               const kiln::Color4B& gradientEnd,
                                               const kiln::Color4B& tilesStart, const kiln::Color4B& tilesEnd)
{
    colors_ = {gradientStart, gradientEnd, tilesStart, tilesEnd};
    if (color_ == nullptr && tiles_ == nullptr)
    {
        pending_ = true;
        return;
    }
    Apply();
}

void BackgroundWithTilesAndGradient::OnLoad()
{
    color_.reset(dynamic_cast<kiln::ui::Layout*>(QethGames::Kiln::FindNode(this, "Color")));
    tiles_.reset(dynamic_cast<TileSprite*>(QethGames::Kiln::FindNode(this, "Tiles")));
    if (pending_)
        Apply();
}

void BackgroundWithTilesAndGradient::Apply()
{
    if (color_ != nullptr)
        SetLayoutGradientColors(color_.get(), colors_[0], colors_[1]);
    if (tiles_ != nullptr)
        tiles_->SetGradientColors(colors_[2], colors_[3]);
}

void SetLayoutGradientColors(kiln::ui::Layout* layout, const kiln::Color4B& start, const kiln::Color4B& end)
{
    if (layout == nullptr)
        return;
    layout->setBackgroundGradientColors(kiln::Color3B(start.r, start.g, start.b),
                                        kiln::Color3B(end.r, end.g, end.b));
    if (kiln::LayerGradient* gradient = layout->getBackgroundGradientRenderer(); gradient != nullptr)
    {
        gradient->setStartOpacity(start.a);
        gradient->setEndOpacity(end.a);
    }
}

} // namespace Velmora::KilnStudio
