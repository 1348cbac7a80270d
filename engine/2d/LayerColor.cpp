/*
 * Builds rectangles filled with one colour or a linear gradient, drawn through the sprite's quad.
 * Both kinds are set up by LayerColor::initWithColor, which gives them their texture rectangle,
 * size, colour and opacity. The gradient's setters store a value and call updateColor, which works
 * out the four corner colours afresh from the stored fields and the node's displayed colour and
 * opacity.
 */
#include "engine/2d/LayerColor.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Director.h"
#include "engine/renderer/TextureAtlas.h"

namespace kiln
{

namespace
{

constexpr float kSqrt2 = 1.4142135f;

// The layer is autoreleased after init succeeds, so a failed one is released just once, here, and
// the caller gets null.
template <typename T, typename Init> T* made(T* layer, Init&& init)
{
    if (!init(layer))
    {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

} // namespace

// ---- LayerColor -----------------------------------------------------------------------------------------

LayerColor* LayerColor::create()
{
    return made(new LayerColor(), [](LayerColor* layer) { return layer->init(); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return made(new LayerColor(),
                [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init()
{
    const Size& size = _director->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    const bool result = Sprite::init();
    if (result)
    {
        setIgnoreAnchorPointForPosition(true);
        setAnchorPoint(Vec2(0.5f, 0.5f));
        Sprite::setTextureRect(Rect(0.0f, 0.0f, 2.0f, 2.0f), false, Size(2.0f, 2.0f));
        // Follows the 2 x 2 texture rectangle so that width and height are the size that remains.
        setContentSize(Size(width, height));
        setColor(Color3B(color.r, color.g, color.b));
        setOpacity(color.a);
    }
    return result;
}

// ---- LayerGradient --------------------------------------------------------------------------------------

LayerGradient* LayerGradient::create()
{
    return made(new LayerGradient(), [](LayerGradient* layer) { return layer->init(); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end)
{
    return made(new LayerGradient(),
                [&](LayerGradient* layer)
                {
                    // Filled before initWithColor because nothing here recomputes the corners
                    // after it. The start alpha goes into _startOpacity while the node stays at
                    // 255; using it for both would apply it twice.
                    layer->_endColor = Color3B(end.r, end.g, end.b);
                    layer->_endOpacity = end.a;
                    layer->_startOpacity = start.a;
                    layer->_alongVector = Vec2(0.0f, -1.0f);
                    const Size& size = layer->_director->getWinSize();
                    return layer->initWithColor(Color4B(start.r, start.g, start.b, 255), size.width,
                                                size.height);
                });
}

bool LayerGradient::init()
{
    _endColor = Color3B::BLACK;
    _startOpacity = 255;
    _endOpacity = 255;
    _alongVector = Vec2(0.0f, -1.0f);
    const Size& size = _director->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 255), size.width, size.height);
}

void LayerGradient::setEndColor(const Color3B& color)
{
    _endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(std::uint8_t opacity)
{
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(std::uint8_t opacity)
{
    _endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& vector)
{
    _alongVector = vector;
    updateColor();
}

std::string LayerGradient::getDescription() const
{
    char text[64];
    std::snprintf(text, sizeof(text), "<LayerGradient | Tag = %d>", _tag);
    return text;
}

void LayerGradient::updateColor()
{
    const float length = _alongVector.length();
    // A zero vector cannot be normalised. While it lasts, new colours and opacities are stored but
    // not shown; a non-zero vector brings them in.
    if (length == 0.0f)
    {
        return;
    }
    Vec2 u = _alongVector / length;
    if (_compressedInterpolation)
    {
        // Makes |x| + |y| equal the square root of 2, so that t below spans 0 to 1 over the
        // corners. Uncompressed, (0, -1) gives about 0.15 to 0.85.
        u = u * (kSqrt2 / (std::fabs(u.x) + std::fabs(u.y)));
    }
    // Fades both ends: start opacity 128 under displayed opacity 128 gives alpha 64.
    const float k = static_cast<float>(_displayedOpacity) / 255.0f;
    const float start[4] = {
        static_cast<float>(_displayedColor.r) / 255.0f, static_cast<float>(_displayedColor.g) / 255.0f,
        static_cast<float>(_displayedColor.b) / 255.0f, static_cast<float>(_startOpacity) * k / 255.0f};
    const float end[4] = {static_cast<float>(_endColor.r) / 255.0f, static_cast<float>(_endColor.g) / 255.0f,
                          static_cast<float>(_endColor.b) / 255.0f,
                          static_cast<float>(_endOpacity) * k / 255.0f};
    const auto colorAt = [&](const Vec2& corner)
    {
        // t is the share of the start colour. With (0, -1), compressed to (0, -1.414), the bottom
        // corners get t = 0, the end colour, and the top ones t = 1. Corners are in -1 to 1 units,
        // so (1, 1) aims at the top-right corner whatever the rectangle's shape.
        const float t = (kSqrt2 - u.dot(corner)) / (2.0f * kSqrt2);
        std::uint8_t channel[4];
        for (int i = 0; i < 4; ++i)
        {
            channel[i] = static_cast<std::uint8_t>((end[i] + (start[i] - end[i]) * t) * 255.0f);
        }
        return Color4B(channel[0], channel[1], channel[2], channel[3]);
    };
    _quad.bl.colors = colorAt(Vec2(-1.0f, -1.0f));
    _quad.br.colors = colorAt(Vec2(1.0f, -1.0f));
    _quad.tl.colors = colorAt(Vec2(-1.0f, 1.0f));
    _quad.tr.colors = colorAt(Vec2(1.0f, 1.0f));
    if (_renderMode == RenderMode::QUAD_BATCHNODE)
    {
        updateQuadInAtlas();
    }
}

} // namespace kiln
