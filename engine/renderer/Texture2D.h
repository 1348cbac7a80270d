#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace kiln
{

// A texture of the given pixel size and format.
class Texture2D : public Ref
{
public:
    Texture2D() = default;
    Texture2D(int pixelsWide, int pixelsHigh, backend::PixelFormat format)
        : _pixelsWide(pixelsWide), _pixelsHigh(pixelsHigh), _pixelFormat(format)
    {
    }

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    backend::PixelFormat getPixelFormat() const { return _pixelFormat; }

    // Antialiasing (linear filtering) is on until turned off; turning it off selects nearest filtering.
    void useNearestFiltering() { _antialiasEnabled = false; }
    bool isAntialiasEnabled() const { return _antialiasEnabled; }

    // Process-wide default format of textures made from images.
    static void setDefaultPixelFormat(backend::PixelFormat format) { s_defaultPixelFormat = format; }
    static backend::PixelFormat getDefaultPixelFormat() { return s_defaultPixelFormat; }

private:
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    backend::PixelFormat _pixelFormat = backend::PixelFormat::RGBA8;
    bool _antialiasEnabled = true;

    inline static backend::PixelFormat s_defaultPixelFormat = backend::PixelFormat::RGBA8;
};

} // namespace kiln
