// Drawing for the bundle's art: shapes from signed distances with a one-pixel ramp, compositing in
// premultiplied floats, resampling, and PNG output through libpng. Nothing here is shared between threads.
#include "tools/bundle/Canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include <png.h>

#include "tools/bundle/BundleError.h"

namespace Velmora::Bundle
{

namespace
{

// Turns a signed distance in pixels (negative inside the shape) into coverage. An edge through the
// pixel's centre gives 0.5, half a pixel inside gives 1 and half a pixel outside gives 0.
float coverageOf(float distance)
{
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Signed distance from a point to the rounded rectangle's edge, found by folding the point into
// one quadrant and measuring to the rectangle shrunk by the radius. For a 10 by 10 rectangle at
// the origin with radius 2, the point (12, 5) gives qx = 4 and qy = -3, so 4 + 0 - 2 = 2 pixels
// outside.
float roundedRectDistance(float px, float py, const Rect& rect, float radius)
{
    // A radius above half the shorter side would turn the shrunk rectangle inside out, so a large
    // value yields a pill or a circle instead.
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    const float cx = rect.x + rect.width * 0.5f;
    const float cy = rect.y + rect.height * 0.5f;
    const float qx = std::fabs(px - cx) - (rect.width * 0.5f - radius);
    const float qy = std::fabs(py - cy) - (rect.height * 0.5f - radius);
    // Beyond a corner both parts count and the hypotenuse rounds it; beside a straight side one
    // part is zero. Inside the shrunk rectangle this is 0 and the next line supplies the negative
    // depth.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Visits the pixels of a box (clipped to the canvas) with their centres.
template <typename Visit> void forPixels(Canvas& canvas, float x0, float y0, float x1, float y1, Visit visit)
{
    // The box is rounded outwards and its right and bottom bounds are exclusive. Callers add a
    // pixel on their sides so that the ramp outside a shape's edge is visited too, and a box
    // wholly off the canvas gives an empty loop.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(canvas.width(), static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(canvas.height(), static_cast<int>(std::ceil(y1)));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            visit(x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

// Projects the point on the line through a and b and holds the projection between the ends, so
// past an end the distance is to that end point. This is what makes caps and joins round in
// strokePolyline.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    // This is the squared length, which the projection divides by without a root. Zero, when both
    // ends coincide, is caught below and leaves the distance to a.
    const float length = dx * dx + dy * dy;
    const float t = length > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

} // namespace

// ---- Colours --------------------------------------------------------------------------------------------

Colour Colour::parse(std::string_view text)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw BundleError("colour \"" + std::string(text) + "\" is not #RRGGBB or #RRGGBBAA");
    // Alpha starts at 1 and stays there for the seven-character form, whose loop fills just the
    // first three channels.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i < text.size(); i += 2)
    {
        unsigned value = 0;
        const char* first = text.data() + i;
        // Comparing the end as well as the error matters: from_chars accepts "1G" as 1 and stops
        // at the G, so the error alone would let a half-read pair through.
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2)
            throw BundleError("colour \"" + std::string(text) + "\" has a digit that is not hexadecimal");
        // The pairs start at 1, 3, 5 and 7, which halve to the channels 0 to 3. "#FF8000" gives 1,
        // about 0.502 and 0.
        channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Colour Colour::scaled(float factor) const
{
    return {std::clamp(r * factor, 0.0f, 1.0f), std::clamp(g * factor, 0.0f, 1.0f),
            std::clamp(b * factor, 0.0f, 1.0f), a};
}

// Linear from this colour at t = 0 to the other at t = 1, alpha included. The factor isn't clamped
// here, so callers keep it in range.
Colour Colour::mixed(const Colour& other, float t) const
{
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

Colour Colour::grey() const
{
    // The weights sum to 1, so white stays white and a colour that is already grey keeps its
    // value.
    const float luminance = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    return {luminance, luminance, luminance, a};
}

// ---- The canvas -----------------------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0.0f)
{
}

// Source-over compositing: the straight colour is premultiplied here, then added to what the
// remaining transparency lets through. White at coverage 0.5 over opaque black gives channels of
// 0.5 and an alpha of 0.5 + 1 * 0.5 = 1. Pixels off the canvas are ignored.
void Canvas::blend(int x, int y, const Colour& colour, float coverage)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    const float alpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (alpha <= 0.0f)
        return;
    float* p = &_pixels[index(x, y)];
    const float keep = 1.0f - alpha;
    p[0] = colour.r * alpha + p[0] * keep;
    p[1] = colour.g * alpha + p[1] * keep;
    p[2] = colour.b * alpha + p[2] * keep;
    p[3] = alpha + p[3] * keep;
}

Canvas Canvas::mirrored() const
{
    Canvas out(_width, _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            std::copy_n(&_pixels[index(_width - 1 - x, y)], 4, &out._pixels[index(x, y)]);
    return out;
}

void Canvas::keepWithinCircle(float cx, float cy, float radius)
{
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
        {
            const float inside = coverageOf(
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - radius);
            // Scaling all four channels by the same factor fades a premultiplied pixel without
            // shifting its colour; scaling alpha alone would brighten the edge once it is
            // converted back to straight alpha.
            float* p = &_pixels[index(x, y)];
            for (int c = 0; c < 4; ++c)
                p[c] *= inside;
        }
}

// The source is premultiplied already, so its channels are added as they are, unlike in blend. The
// position may be negative or reach past the far edges; what overlaps is still drawn.
void Canvas::draw(const Canvas& source, int x, int y)
{
    for (int sy = 0; sy < source._height; ++sy)
    {
        const int ty = y + sy;
        if (ty < 0 || ty >= _height)
            continue;
        for (int sx = 0; sx < source._width; ++sx)
        {
            const int tx = x + sx;
            if (tx < 0 || tx >= _width)
                continue;
            const float* s = &source._pixels[source.index(sx, sy)];
            float* t = &_pixels[index(tx, ty)];
            const float keep = 1.0f - s[3];
            for (int c = 0; c < 4; ++c)
                t[c] = s[c] + t[c] * keep;
        }
    }
}

// Works on the premultiplied values, so transparent pixels add no colour of their own and edges
// get no dark or tinted fringe. An empty source or target gives a blank canvas before the ratios
// below could divide by zero.
Canvas Canvas::resized(int width, int height) const
{
    Canvas out(width, height);
    if (_width == 0 || _height == 0 || width == 0 || height == 0)
        return out;
    const float sx = static_cast<float>(_width) / static_cast<float>(width);
    const float sy = static_cast<float>(_height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            float sum[4] = {0, 0, 0, 0};
            // One shrinking axis is enough to choose averaging for both, since bilinear sampling
            // would skip source pixels along it. An axis that grows in the same call then has
            // boxes narrower than a source pixel.
            if (sx > 1.0f || sy > 1.0f)
            {
                // Area average over the source box of this pixel.
                const float x0 = static_cast<float>(x) * sx, x1 = x0 + sx;
                const float y0 = static_cast<float>(y) * sy, y1 = y0 + sy;
                float weight = 0;
                // Each source pixel counts by the area it shares with the box. Going from 3 to 2
                // pixels wide, sx is 1.5: target pixel 0 spans 0 to 1.5 and takes source pixel 0
                // with weight 1 and pixel 1 with weight 0.5 across.
                for (int yy = static_cast<int>(y0); yy < std::min(_height, static_cast<int>(std::ceil(y1)));
                     ++yy)
                {
                    const float wy =
                        std::min(y1, static_cast<float>(yy + 1)) - std::max(y0, static_cast<float>(yy));
                    for (int xx = static_cast<int>(x0);
                         xx < std::min(_width, static_cast<int>(std::ceil(x1))); ++xx)
                    {
                        const float wx =
                            std::min(x1, static_cast<float>(xx + 1)) - std::max(x0, static_cast<float>(xx));
                        const float w = std::max(wx, 0.0f) * std::max(wy, 0.0f);
                        const float* p = &_pixels[index(xx, yy)];
                        for (int c = 0; c < 4; ++c)
                            sum[c] += p[c] * w;
                        weight += w;
                    }
                }
                // Dividing by the weight gathered, not by the box's nominal area, keeps the
                // average right where the box is cut off at the source's last row or column.
                for (float& channel : sum)
                    channel = weight > 0 ? channel / weight : 0;
            }
            else
            {
                // Maps pixel centre to pixel centre, hence the two halves. Doubling a width of 2
                // gives sx = 0.5: x = 1 lands on 0.25, a mix of 75% of pixel 0 and 25% of pixel 1,
                // while x = 0 lands on -0.25 and is held at 0. At equal size it lands on whole
                // pixels and copies them.
                const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f,
                                            static_cast<float>(_width - 1));
                const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f,
                                            static_cast<float>(_height - 1));
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                // The right and lower neighbours are held inside the picture, so the last column
                // and row blend with themselves.
                const int jx = std::min(ix + 1, _width - 1), jy = std::min(iy + 1, _height - 1);
                const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
                for (int c = 0; c < 4; ++c)
                {
                    const float top = _pixels[index(ix, iy) + c] * (1 - tx) + _pixels[index(jx, iy) + c] * tx;
                    const float bottom =
                        _pixels[index(ix, jy) + c] * (1 - tx) + _pixels[index(jx, jy) + c] * tx;
                    sum[c] = top * (1 - ty) + bottom * ty;
                }
            }
            float* t = &out._pixels[out.index(x, y)];
            for (int c = 0; c < 4; ++c)
                t[c] = sum[c];
        }
    }
    return out;
}

// Divides the alpha out again and packs red into the lowest byte and alpha into the highest. There
// is no bounds check, so the position must lie on the canvas.
std::uint32_t Canvas::rgba8(int x, int y) const
{
    const float* p = &_pixels[index(x, y)];
    const float alpha = std::clamp(p[3], 0.0f, 1.0f);
    const auto channel = [&](float premultiplied)
    {
        // A fully transparent pixel has no colour to recover; it becomes zero rather than a
        // division by zero.
        const float straight = alpha > 0 ? premultiplied / alpha : 0.0f;
        return static_cast<std::uint32_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
    };
    const auto a = static_cast<std::uint32_t>(std::lround(alpha * 255.0f));
    return channel(p[0]) | channel(p[1]) << 8 | channel(p[2]) << 16 | a << 24;
}

std::vector<std::uint8_t> Canvas::rgba8() const
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
        {
            const std::uint32_t value = rgba8(x, y);
            // The byte buffer has the same layout as the float one, four values per pixel and rows
            // from the top, so index serves both.
            std::uint8_t* p = &out[index(x, y)];
            p[0] = static_cast<std::uint8_t>(value);
            p[1] = static_cast<std::uint8_t>(value >> 8);
            p[2] = static_cast<std::uint8_t>(value >> 16);
            p[3] = static_cast<std::uint8_t>(value >> 24);
        }
    return out;
}

namespace
{

struct Hsl
{
    float h = 0, s = 0, l = 0; // h in turns
};

// Takes straight channels, not premultiplied ones, and gives saturation and lightness in 0 to 1
// for channels in that range.
Hsl toHsl(float r, float g, float b)
{
    const float high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsl out;
    out.l = (high + low) / 2;
    const float span = high - low;
    // Greys have no hue, and black and white would also make the saturation's divisor zero, so
    // these keep hue and saturation at 0.
    if (span <= 1e-6f)
        return out;
    out.s = span / (1 - std::fabs(2 * out.l - 1));
    float h = high == r ? (g - b) / span : high == g ? (b - r) / span + 2 : (r - g) / span + 4;
    // Reds leaning to blue come out negative above; subtracting the floor wraps them to the end of
    // the wheel, so -0.5 / 6 becomes about 0.917.
    out.h = h / 6 - std::floor(h / 6);
    return out;
}

// The inverse of toHsl: two channels receive the chroma and its partial value, the third stays at
// zero, and then all are lifted by the same amount to reach the lightness.
void fromHsl(const Hsl& c, float& r, float& g, float& b)
{
    const float chroma = (1 - std::fabs(2 * c.l - 1)) * c.s;
    const float h = c.h * 6;
    const float x = chroma * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float rgb[3] = {0, 0, 0};
    // By sixth of the wheel: the channel that takes the chroma, then the one that takes x.
    static constexpr int kChannels[6][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 2}};
    // A hue that has rounded up to exactly one turn gives 6 here; the remainder brings it back to
    // sector 0 instead of reading past the table.
    const int sector = static_cast<int>(h) % 6;
    rgb[kChannels[sector][0]] = chroma;
    rgb[kChannels[sector][1]] = x;
    const float m = c.l - chroma / 2;
    r = rgb[0] + m;
    g = rgb[1] + m;
    b = rgb[2] + m;
}

} // namespace

// Converts each visible pixel to straight colour, replaces it in HSL if it counts as red, and
// premultiplies it again. Alpha isn't touched, so the picture keeps its outline.
void Canvas::repaintReds(const Colour& paint)
{
    constexpr float kMidRed = 0.5f;
    const Hsl to = toHsl(paint.r, paint.g, paint.b);
    for (std::size_t i = 0; i < _pixels.size(); i += 4)
    {
        float* p = &_pixels[i];
        const float alpha = p[3];
        if (alpha <= 0)
            continue;
        Hsl c = toHsl(p[0] / alpha, p[1] / alpha, p[2] / alpha);
        // Red sits at both ends of the hue range, so the distance is taken the shorter way round:
        // 0.95 and 0.05 are both 0.05 away.
        const float fromRed = std::min(c.h, 1 - c.h);
        // Weakly saturated, nearly black and nearly white pixels are left alone, which keeps
        // outlines and highlights in their own colour even if their hue happens to be red.
        if (fromRed > 30.0f / 360.0f || c.s < 0.35f || c.l < 0.08f || c.l > 0.92f)
            continue;
        c.h = to.h;
        // Pixels of saturation 0.8 or more take the paint's full saturation, duller ones a share
        // of it: 0.4 gives half.
        c.s = to.s * std::min(1.0f, c.s / 0.8f);
        // A paint of lightness 0.25 halves the lightness of the reds: a pixel at 0.5 goes to 0.25
        // and one at 0.8 to 0.4, so light and dark parts stay apart.
        c.l = std::clamp(c.l * to.l / kMidRed, 0.0f, 1.0f);
        float r = 0, g = 0, b = 0;
        fromHsl(c, r, g, b);
        p[0] = std::clamp(r, 0.0f, 1.0f) * alpha;
        p[1] = std::clamp(g, 0.0f, 1.0f) * alpha;
        p[2] = std::clamp(b, 0.0f, 1.0f) * alpha;
    }
}

// Replaces the pixel instead of compositing over it, and premultiplies on the way in as the rest
// of the class expects. Positions off the canvas are ignored.
void Canvas::setRgba8(int x, int y, const std::uint8_t* rgba)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    float* p = &_pixels[index(x, y)];
    const float alpha = static_cast<float>(rgba[3]) / 255.0f;
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<float>(rgba[c]) / 255.0f * alpha;
    p[3] = alpha;
}

Canvas outlined(const Canvas& picture, float width, const Colour& colour)
{
    // The distance of every pixel to the picture's shape (its pixels at least half opaque), by the two
    // passes of a chamfer transform with steps of 1 and the square root of 2.
    const int w = picture.width(), h = picture.height();
    // Stands for "no shape found yet". If the picture has no pixel at least half opaque, the
    // distances stay this large and no rim is drawn.
    constexpr float kFar = 1e9f;
    constexpr float kDiagonal = 1.41421356f;
    std::vector<float> distance(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kFar);
    const auto at = [w](int x, int y)
    { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.alphaAt(x, y) >= 0.5f)
                distance[at(x, y)] = 0.0f;
    // Shortens a pixel's distance by going through one neighbour, if that neighbour exists. Paths
    // made of such steps slightly overstate some distances: 2 across and 1 down costs 2.414
    // instead of 2.236.
    const auto relax = [&](int x, int y, int dx, int dy, float step)
    {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h)
            distance[at(x, y)] = std::min(distance[at(x, y)], distance[at(nx, ny)] + step);
    };
    // The first pass carries distances rightwards and downwards. It works in place, so the
    // neighbours it reads must already have been handled, which fixes the scan order.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            relax(x, y, -1, 0, 1.0f);
            relax(x, y, 0, -1, 1.0f);
            relax(x, y, -1, -1, kDiagonal);
            relax(x, y, 1, -1, kDiagonal);
        }
    // The second pass runs in the opposite order and looks at the other four neighbours, bringing
    // in the shapes that lie to the right or below.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x)
        {
            relax(x, y, 1, 0, 1.0f);
            relax(x, y, 0, 1, 1.0f);
            relax(x, y, 1, 1, kDiagonal);
            relax(x, y, -1, 1, kDiagonal);
        }
    Canvas out(w, h);
    // With a width of 3, a distance of 2 is fully covered, 3 half and 4 not at all. The colour
    // also fills the area under the shape, so the picture's soft edge pixels, drawn on top
    // afterwards, blend into the rim and not into a gap.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.blend(x, y, colour, std::clamp(width + 0.5f - distance[at(x, y)], 0.0f, 1.0f));
    out.draw(picture, 0, 0);
    return out;
}

// ---- Shapes ---------------------------------------------------------------------------------------------

void fillRoundedRect(Canvas& canvas, const Rect& rect, float radius, const Colour& top, const Colour& bottom,
                     float clipBottom)
{
    forPixels(canvas, rect.x - 1, rect.y - 1, rect.x + rect.width + 1, rect.y + rect.height + 1,
              [&](int x, int y, float px, float py)
              {
                  const float t =
                      rect.height > 0 ? std::clamp((py - rect.y) / rect.height, 0.0f, 1.0f) : 0.0f;
                  // The clip line gets the same one-pixel ramp as the edges: a pixel centre on the
                  // line is half covered.
                  const float clip = std::clamp(clipBottom - py + 0.5f, 0.0f, 1.0f);
                  canvas.blend(x, y, top.mixed(bottom, t),
                               clip * coverageOf(roundedRectDistance(px, py, rect, radius)));
              });
}

void strokeRoundedRect(Canvas& canvas, const Rect& rect, float radius, float width, const Colour& colour)
{
    forPixels(canvas, rect.x - 1, rect.y - 1, rect.x + rect.width + 1, rect.y + rect.height + 1,
              [&](int x, int y, float px, float py)
              {
                  // The band [-width, 0] inside the edge.
                  const float d = roundedRectDistance(px, py, rect, radius);
                  // Measures from the middle of the band. With width 4, d = -2 gives -2 and full
                  // coverage, while d = 0 and d = -4 both give 0, the band's two edges; the stroke
                  // thus stays within the rectangle.
                  canvas.blend(x, y, colour, coverageOf(std::fabs(d + width * 0.5f) - width * 0.5f));
              });
}

void shadowRoundedRect(Canvas& canvas, const Rect& rect, float radius, float blur, const Colour& colour)
{
    // The lower limit keeps the division below away from zero; with no blur the shadow still has a
    // ramp one pixel wide.
    const float spread = std::max(blur, 0.5f);
    forPixels(canvas, rect.x - spread - 1, rect.y - spread - 1, rect.x + rect.width + spread + 1,
              rect.y + rect.height + spread + 1,
              [&](int x, int y, float px, float py)
              {
                  const float d = roundedRectDistance(px, py, rect, radius);
                  const float t = std::clamp((d + spread) / (2 * spread), 0.0f, 1.0f);
                  // A smoothstep across the edge: full strength at `spread` pixels inside, half on
                  // the edge itself and nothing at `spread` pixels outside, which is why the
                  // visited box grows by that much.
                  canvas.blend(x, y, colour, 1.0f - t * t * (3 - 2 * t));
              });
}

void fillCircle(Canvas& canvas, float cx, float cy, float radius, const Colour& colour)
{
    forPixels(canvas, cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1,
              [&](int x, int y, float px, float py)
              { canvas.blend(x, y, colour, coverageOf(std::hypot(px - cx, py - cy) - radius)); });
}

void fillEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, const Colour& colour, float clipTop)
{
    const float shorter = std::min(rx, ry);
    // The box starts at the clip line when that is below the ellipse's top, so rows that would be
    // clipped away aren't visited.
    forPixels(canvas, cx - rx - 1, std::max(cy - ry, clipTop) - 1, cx + rx + 1, cy + ry + 1,
              [&](int x, int y, float px, float py)
              {
                  // The distance in units of the shorter half-axis: close enough for a one-pixel ramp.
                  const float d = (std::hypot((px - cx) / rx, (py - cy) / ry) - 1.0f) * shorter;
                  const float clip = std::clamp(py - clipTop + 0.5f, 0.0f, 1.0f);
                  canvas.blend(x, y, colour, clip * coverageOf(d));
              });
}

void strokeCircle(Canvas& canvas, float cx, float cy, float radius, float width, const Colour& colour)
{
    forPixels(canvas, cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1,
              [&](int x, int y, float px, float py)
              {
                  // The band lies inside the circle, as in strokeRoundedRect: radius 10 and width
                  // 4 cover 6 to 10 from the centre.
                  const float d = std::hypot(px - cx, py - cy) - radius;
                  canvas.blend(x, y, colour, coverageOf(std::fabs(d + width * 0.5f) - width * 0.5f));
              });
}

// Needs a convex outline, because it treats the shape as the overlap of the half planes behind its
// sides. Fewer than three corners draw nothing.
void fillPolygon(Canvas& canvas, const std::vector<std::pair<float, float>>& corners, const Colour& colour)
{
    if (corners.size() < 3)
        return;
    float x0 = corners[0].first, x1 = x0, y0 = corners[0].second, y1 = y0;
    float area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const auto& [ax, ay] = corners[i];
        const auto& [bx, by] = corners[(i + 1) % corners.size()];
        // The shoelace sum, twice the signed area; just its sign is used, to tell the winding.
        area += ax * by - bx * ay;
        x0 = std::min(x0, ax);
        x1 = std::max(x1, ax);
        y0 = std::min(y0, ay);
        y1 = std::max(y1, ay);
    }
    // Flips the side distances when the corners run the other way, so that inside is negative for
    // both windings.
    const float winding = area < 0 ? -1.0f : 1.0f;
    forPixels(canvas, x0 - 1, y0 - 1, x1 + 1, y1 + 1,
              [&](int x, int y, float px, float py)
              {
                  // Inside a convex polygon the distance to its edge is the largest of the signed distances
                  // to its sides' lines (close enough outside for a one-pixel ramp).
                  float d = -1e9f;
                  for (std::size_t i = 0; i < corners.size(); ++i)
                  {
                      const auto& [ax, ay] = corners[i];
                      const auto& [bx, by] = corners[(i + 1) % corners.size()];
                      const float length = std::hypot(bx - ax, by - ay);
                      // A corner repeated in the list makes a side without direction; skipping it
                      // avoids dividing by zero.
                      if (length <= 0)
                          continue;
                      d = std::max(d, winding * ((px - ax) * (by - ay) - (py - ay) * (bx - ax)) / length);
                  }
                  canvas.blend(x, y, colour, coverageOf(d));
              });
}

// Takes the smallest distance to any segment and blends a pixel once, so a translucent stroke
// isn't darker where segments meet or cross.
void strokePolyline(Canvas& canvas, const std::vector<std::pair<float, float>>& points, float width,
                    const Colour& colour)
{
    if (points.empty())
        return;
    float x0 = points[0].first, x1 = x0, y0 = points[0].second, y1 = y0;
    for (const auto& [x, y] : points)
    {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    const float half = width * 0.5f;
    forPixels(canvas, x0 - half - 1, y0 - half - 1, x1 + half + 1, y1 + half + 1,
              [&](int x, int y, float px, float py)
              {
                  // Starting from the first point lets a single point draw a round dot of the
                  // stroke's width.
                  float d = std::hypot(px - points[0].first, py - points[0].second);
                  for (std::size_t i = 1; i < points.size(); ++i)
                      d = std::min(d, segmentDistance(px, py, points[i - 1].first, points[i - 1].second,
                                                      points[i].first, points[i].second));
                  canvas.blend(x, y, colour, coverageOf(d - half));
              });
}

// The band is centred on the radius, unlike strokeCircle's: radius 10 and width 4 cover 8 to 12.
void strokeArc(Canvas& canvas, float cx, float cy, float radius, float width, float from, float to,
               const Colour& colour)
{
    constexpr float kTau = 6.28318530718f;
    const float outer = radius + width * 0.5f;
    forPixels(canvas, cx - outer - 1, cy - outer - 1, cx + outer + 1, cy + outer + 1,
              [&](int x, int y, float px, float py)
              {
                  // With y pointing down, swapping the arguments puts 0 at the top and a quarter
                  // turn at the right; the next step moves the negative left half to between half
                  // a turn and a full one.
                  float angle = std::atan2(px - cx, cy - py); // clockwise from the top
                  if (angle < 0)
                      angle += kTau;
                  // Angles here run from 0 to one turn, so `from` and `to` must use that range
                  // with `from` not above `to`. The two ends are cut along the radius without a
                  // ramp.
                  if (angle < from || angle > to)
                      return;
                  const float d = std::fabs(std::hypot(px - cx, py - cy) - radius) - width * 0.5f;
                  // Runs from 0 at `from` to 1 at `to`, which takes the alpha from 15% of the
                  // colour's to all of it.
                  const float fade = to > from ? (angle - from) / (to - from) : 1.0f;
                  canvas.blend(x, y, colour.withAlpha(colour.a * (0.15f + 0.85f * fade)), coverageOf(d));
              });
}

// ---- PNG ------------------------------------------------------------------------------------------------

void writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::filesystem::create_directories(path.parent_path());
    // Written under a temporary name and renamed at the end, so a run that stops halfway leaves no
    // truncated picture under the final name.
    const std::filesystem::path partial = path.string() + ".part";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(partial.c_str(), "wb"), &std::fclose);
    if (file == nullptr)
        throw BundleError("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports an error in the calls below by jumping back to this setjmp, which then
    // returns non-zero and enters the branch. The file handle is created earlier, so the throw
    // closes it.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw BundleError("PNG: cannot encode " + path.string());
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are passed straight from the buffer, which must therefore hold width * height * 4
    // bytes.
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show up just here. Releasing the
    // pointer first prevents a second close, and the result is checked before the rename puts the
    // file in place.
    if (std::fclose(file.release()) != 0)
        throw BundleError("cannot write " + path.string());
    std::filesystem::rename(partial, path);
}

} // namespace Velmora::Bundle
