#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace Velmora::Bundle
{

// A colour with straight alpha, each channel 0 to 1.
struct Colour
{
    float r = 0, g = 0, b = 0, a = 1;

    // "#RRGGBB" or "#RRGGBBAA"; throws a BundleError for anything else.
    static Colour parse(std::string_view text);
    Colour scaled(float factor) const; // the channels times the factor (darker below 1), alpha kept
    Colour mixed(const Colour& other, float t) const;
    Colour withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Colour grey() const; // the luminance as a grey
};

struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;
    Rect inset(float by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
    Rect moved(float dx, float dy) const { return {x + dx, y + dy, width, height}; }
};

// An RGBA picture in premultiplied floats, y down from the top row; shapes are drawn antialiased from
// their signed distance (one pixel of ramp), composited over what is there.
class Canvas
{
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }

    // Composites `colour` over the pixel with the given coverage (0 to 1).
    void blend(int x, int y, const Colour& colour, float coverage);
    // The canvas over this one with its top left at (x, y); pixels outside are dropped.
    void draw(const Canvas& source, int x, int y);
    // A copy resampled to the size (area average when shrinking, bilinear when growing).
    Canvas resized(int width, int height) const;
    // The pixel in straight 8-bit RGBA.
    std::uint32_t rgba8(int x, int y) const;
    // All pixels, straight 8-bit RGBA, top row first.
    std::vector<std::uint8_t> rgba8() const;
    // Sets a pixel from straight 8-bit RGBA.
    void setRgba8(int x, int y, const std::uint8_t* rgba);
    float alphaAt(int x, int y) const { return _pixels[index(x, y) + 3]; }
    // Clears what lies outside the circle, its edge antialiased as the shapes' are.
    void keepWithinCircle(float cx, float cy, float radius);
    // The picture mirrored left to right.
    Canvas mirrored() const;
    // Gives the picture's reds (hue within 30 degrees of red, saturated) the hue and saturation of the
    // paint, their lightness scaled as the paint's is to a mid red, so its shading stays.
    void repaintReds(const Colour& paint);

private:
    std::size_t index(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                static_cast<std::size_t>(x)) *
               4;
    }

    int _width = 0;
    int _height = 0;
    std::vector<float> _pixels;
};

// The picture on a rim of the colour that follows its outline `width` pixels out (a sticker's edge), its
// outer edge antialiased; the picture keeps its size, so it needs that margin to show the whole rim.
Canvas outlined(const Canvas& picture, float width, const Colour& colour);

// ---- Shapes ---------------------------------------------------------------------------------------------

// Vertical gradient from `top` to `bottom` over the rectangle's height; nothing is drawn below `clipBottom`.
void fillRoundedRect(Canvas& canvas, const Rect& rect, float radius, const Colour& top, const Colour& bottom,
                     float clipBottom = 1e9f);
void strokeRoundedRect(Canvas& canvas, const Rect& rect, float radius, float width, const Colour& colour);
// A soft drop shadow: the rounded rectangle blurred over `blur` pixels.
void shadowRoundedRect(Canvas& canvas, const Rect& rect, float radius, float blur, const Colour& colour);
void fillCircle(Canvas& canvas, float cx, float cy, float radius, const Colour& colour);
void strokeCircle(Canvas& canvas, float cx, float cy, float radius, float width, const Colour& colour);
// An ellipse of half-axes rx and ry; nothing is drawn above `clipTop` (a half ellipse below a line).
void fillEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, const Colour& colour,
                 float clipTop = -1e9f);
// A convex polygon, its corners in either winding.
void fillPolygon(Canvas& canvas, const std::vector<std::pair<float, float>>& corners, const Colour& colour);
// A stroke along the polyline with round joins and caps.
void strokePolyline(Canvas& canvas, const std::vector<std::pair<float, float>>& points, float width,
                    const Colour& colour);
// A ring from angle `from` to `to` (radians, clockwise from the top) whose alpha fades along the arc.
void strokeArc(Canvas& canvas, float cx, float cy, float radius, float width, float from, float to,
               const Colour& colour);

// Writes straight 8-bit RGBA pixels as a PNG; throws a BundleError when the file cannot be written.
void writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

} // namespace Velmora::Bundle
