#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/renderer/backend/PixelFormat.h"

namespace kiln::backend
{

// The result of a pixel conversion. When nothing was converted (same formats, a pair without a rule,
// L8 read as A8) `data` and `length` are the source's own bytes and nothing is owned; otherwise `storage`
// owns the converted bytes and `data` points into it.
struct ConvertedPixels
{
    PixelFormat format = PixelFormat::NONE; // the format the bytes are in
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    std::unique_ptr<std::uint8_t[]> storage;

    bool ownsData() const { return storage != nullptr; }
};

// Converts tightly packed pixels. Trailing bytes that make no whole pixel are ignored. Source formats
// without a rule (compressed formats, RG8, RGBA32F, D32FS8, NONE) and unsupported pairs come back
// unchanged in their own format; the caller uses the bytes only when `format` is the one it asked for.
ConvertedPixels convertPixelData(const std::uint8_t* data, std::size_t length, PixelFormat sourceFormat,
                                 PixelFormat targetFormat);

// The per-source routines the dispatch uses; same result rule.
ConvertedPixels convertFromRGBA8(const std::uint8_t* data, std::size_t length, PixelFormat targetFormat);
ConvertedPixels convertFromRGB8(const std::uint8_t* data, std::size_t length, PixelFormat targetFormat);
ConvertedPixels convertFromL8(const std::uint8_t* data, std::size_t length, PixelFormat targetFormat);
ConvertedPixels convertFromLA8(const std::uint8_t* data, std::size_t length, PixelFormat targetFormat);

} // namespace kiln::backend
