/*
 * Turns the marks in a frame's border into a rectangle of cap insets. parseCapInset checks the
 * image, then scans along one row and one column for the run of non-zero alpha; the two spans are
 * combined, differently for a rotated frame, and scaled to points. The image pointer is borrowed
 * and its pixels are read during that call, so the image must still be alive then.
 */
#include "engine/base/NinePatchImageParser.h"

#include <cmath>
#include <limits>

#include "engine/base/Director.h"
#include "engine/platform/Image.h"

namespace kiln
{

namespace
{

// Truncation toward zero, saturated to the 32-bit range; NaN gives 0.
int truncated(float value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
    {
        return 0;
    }
    // The largest int becomes 2147483648 as a float, so >= also stops that value, which the cast
    // could not hold.
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
    {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

float contentScaleFactor()
{
    const float factor = Director::hasInstance() ? Director::getInstance()->getContentScaleFactor() : 1.0f;
    // A zero, negative or non-finite factor would spoil the divisions in parseCapInset, so 1
    // replaces it.
    return (std::isfinite(factor) && factor > 0.0f) ? factor : 1.0f;
}

} // namespace

bool NinePatchImageParser::isNinePatchImage(std::string_view path)
{
    constexpr std::string_view suffix = ".9.png";
    // The size test comes first because the subtraction would wrap for a shorter path; ".9.png"
    // alone gives false.
    return path.size() > suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
}

NinePatchImageParser::NinePatchImageParser(Image* image, const Rect& frameRect, bool rotated)
    : _image(image), _imageFrame(frameRect), _isRotated(rotated)
{
}

NinePatchImageParser::~NinePatchImageParser() = default;

void NinePatchImageParser::setFrameInfo(Image* image, const Rect& frameRect, bool rotated)
{
    _image = image;
    _imageFrame = frameRect;
    _isRotated = rotated;
}

// With alphas 0, 0, 255, 255, 0 the run starts at offset 2 and ends at 4, the first clear pixel
// after it, so end - start is its length, 2. A run already open at offset 0 keeps start 0. The
// image must be non-null with four bytes per pixel, which parseCapInset checks beforehand.
NinePatchImageParser::Span NinePatchImageParser::scan(long long x, long long y, int dx, int dy,
                                                      long long count) const
{
    Span span;
    if (count < 0)
    {
        return span;
    }
    const long long width = _image->getWidth();
    const long long height = _image->getHeight();
    const unsigned char* pixels = _image->getData() + _image->getDataOffset();
    const long long available = _image->getDataLen() - _image->getDataOffset();
    // The alpha byte at an offset, or -1 when that pixel lies outside the image.
    auto alphaAt = [&](long long offset) -> int
    {
        const long long px = x + offset * dx;
        const long long py = y + offset * dy;
        if (px < 0 || py < 0 || px >= width || py >= height)
        {
            return -1;
        }
        // Alpha is the fourth byte of a pixel: in an image 10 wide, pixel (2, 1) has it at (10 +
        // 2) * 4 + 3 = 51. An index past the data counts as outside.
        const long long index = (py * width + px) * 4 + 3;
        return index < available ? pixels[index] : -1;
    };

    int previous = alphaAt(0);
    for (long long offset = 0; offset <= count; ++offset)
    {
        const int alpha = alphaAt(offset);
        if (alpha < 0)
        {
            break; // past the image: as if the scan had run through
        }
        if (alpha != previous)
        {
            if (alpha != 0)
            {
                span.start = static_cast<int>(offset);
            }
            else
            {
                span.end = static_cast<int>(offset);
                return span;
            }
        }
        previous = alpha;
    }
    span.end = 0;
    return span;
}

Rect NinePatchImageParser::parseCapInset() const
{
    if (_image == nullptr || _image->getData() == nullptr || _image->isCompressed() ||
        _image->getPixelFormat() != backend::PixelFormat::RGBA8)
    {
        return Rect();
    }
    const long long x0 = truncated(_imageFrame.origin.x);
    const long long y0 = truncated(_imageFrame.origin.y);
    const long long w = truncated(_imageFrame.size.width);
    const long long h = truncated(_imageFrame.size.height);

    Rect insets;
    if (!_isRotated)
    {
        const Span row = scan(x0, y0, 1, 0, w);
        const Span column = scan(x0, y0, 0, 1, h);
        insets = Rect(static_cast<float>(row.start), static_cast<float>(column.start),
                      static_cast<float>(row.end - row.start), static_cast<float>(column.end - column.start));
    }
    else
    {
        // The frame lies across its area in the atlas: h pixels wide and w pixels high. The top row of
        // the area holds the frame's left column (read from the bottom of the frame), the right-most
        // column its top row.
        const Span row = scan(x0, y0, 1, 0, h);
        const Span column = h > 0 ? scan(x0 + h - 1, y0, 0, 1, w) : Span();
        // Row offsets count from the frame's bottom, so the run's end becomes the top: with h = 10
        // and a run from 2 to 5, y is 5 and the height 3.
        insets = Rect(static_cast<float>(column.start), static_cast<float>(h - row.end),
                      static_cast<float>(column.end - column.start), static_cast<float>(row.end - row.start));
    }

    const float factor = contentScaleFactor();
    return Rect(insets.origin.x / factor, insets.origin.y / factor, insets.size.width / factor,
                insets.size.height / factor);
}

} // namespace kiln
