#pragma once

#include <string_view>

#include "engine/math/Rect.h"

namespace kiln
{

class Image;

// Reads the cap insets of a nine-patch image (a file name ending in ".9.png") from the one-pixel border
// of its frame: the top row marks the stretchable columns, the left column the stretchable rows.
class NinePatchImageParser
{
public:
    // True when the path is longer than the suffix and ends with ".9.png" (case-sensitive).
    static bool isNinePatchImage(std::string_view path);

    NinePatchImageParser() = default;
    // The image is not owned; the frame rectangle is in pixels of the image, border included.
    NinePatchImageParser(Image* image, const Rect& frameRect, bool rotated);
    virtual ~NinePatchImageParser();

    void setFrameInfo(Image* image, const Rect& frameRect, bool rotated);

    // The cap insets in points (pixels divided by the director's content scale factor). Zero without
    // an uncompressed 8-bit RGBA image.
    Rect parseCapInset() const;

private:
    struct Span
    {
        int start = 0;
        int end = 0;
    };

    // Scans the alpha bytes from (x, y) one pixel at a time along (dx, dy), over offsets 0 to count.
    Span scan(long long x, long long y, int dx, int dy, long long count) const;

    Image* _image = nullptr;
    Rect _imageFrame;
    bool _isRotated = false;
};

} // namespace kiln
