#pragma once

#include <array>
#include <cstdint>

namespace kiln::backend
{

// Pixel formats of images and textures. The numbers are stored in files and settings: never renumber.
// 0 to 19 are block-compressed, 20 to 31 uncompressed.
enum class PixelFormat : std::uint32_t
{
    PVRTC4 = 0,
    PVRTC4A = 1,
    PVRTC2 = 2,
    PVRTC2A = 3,
    ETC1 = 4,
    ETC2 = 5,
    ETC2A = 6,
    BC1 = 7,
    BC2 = 8,
    BC3 = 9,
    ATC = 10,
    ATCE = 11,
    ATCI = 12,
    ASTC4x4 = 13,
    ASTC5x5 = 14,
    ASTC6x6 = 15,
    ASTC8x5 = 16,
    ASTC8x6 = 17,
    ASTC8x8 = 18,
    ASTC10x5 = 19,
    RGBA8 = 20,
    BGRA8 = 21,
    RGB8 = 22,
    R5G6B5 = 23,
    RGBA4 = 24,
    RGB5A1 = 25,
    A8 = 26,
    L8 = 27,
    LA8 = 28,
    RG8 = 29,
    RGBA32F = 30,
    D32FS8 = 31,
    NONE = 0xFFFF,
};

// Per-format properties. For block-compressed formats bitsPerPixel is the average over a block.
struct PixelFormatInfo
{
    std::uint8_t bitsPerPixel;
    std::uint8_t blockWidth;
    std::uint8_t blockHeight;
    std::uint8_t bytesPerBlock;
    std::uint8_t minWidth;
    std::uint8_t minHeight;
    bool hasAlpha;
    const char* name;
};

namespace detail
{
inline constexpr std::array<PixelFormatInfo, 32> kPixelFormatInfos = {{
    {4, 4, 4, 8, 2, 2, false, "PVRTC4"},   {4, 4, 4, 8, 2, 2, true, "PVRTC4A"},
    {2, 8, 4, 8, 2, 2, false, "PVRTC2"},   {2, 8, 4, 8, 2, 2, true, "PVRTC2A"},
    {4, 4, 4, 8, 1, 1, false, "ETC1"},     {4, 4, 4, 8, 1, 1, false, "ETC2"},
    {8, 4, 4, 16, 1, 1, true, "ETC2A"},    {4, 4, 4, 8, 1, 1, true, "BC1"},
    {8, 4, 4, 16, 1, 1, true, "BC2"},      {8, 4, 4, 16, 1, 1, true, "BC3"},
    {4, 4, 4, 8, 1, 1, false, "ATC"},      {8, 4, 4, 16, 1, 1, true, "ATCE"},
    {8, 4, 4, 16, 1, 1, true, "ATCI"},     {8, 4, 4, 16, 1, 1, true, "ASTC4x4"},
    {6, 5, 5, 16, 1, 1, true, "ASTC5x5"},  {4, 6, 6, 16, 1, 1, true, "ASTC6x6"},
    {4, 8, 5, 16, 1, 1, true, "ASTC8x5"},  {3, 8, 6, 16, 1, 1, true, "ASTC8x6"},
    {2, 8, 8, 16, 1, 1, true, "ASTC8x8"},  {3, 10, 5, 16, 1, 1, true, "ASTC10x5"},
    {32, 1, 1, 0, 1, 1, true, "RGBA8"},    {32, 1, 1, 0, 1, 1, true, "BGRA8"},
    {24, 1, 1, 0, 1, 1, false, "RGB8"},    {16, 1, 1, 0, 1, 1, false, "R5G6B5"},
    {16, 1, 1, 0, 1, 1, true, "RGBA4"},    {16, 1, 1, 0, 1, 1, true, "RGB5A1"},
    {8, 1, 1, 0, 1, 1, true, "A8"},        {8, 1, 1, 0, 1, 1, false, "L8"},
    {16, 1, 1, 0, 1, 1, true, "LA8"},      {16, 1, 1, 0, 1, 1, true, "RG8"},
    {128, 1, 1, 0, 1, 1, true, "RGBA32F"}, {64, 1, 1, 0, 1, 1, false, "D32FS8"},
}};
inline constexpr PixelFormatInfo kNoPixelFormatInfo = {0, 0, 0, 0, 0, 0, false, nullptr};
} // namespace detail

// The row of a format; every value of 32 and above (NONE included) shares one all-zero row.
constexpr const PixelFormatInfo& getPixelFormatInfo(PixelFormat format)
{
    const auto index = static_cast<std::uint32_t>(format);
    return index < detail::kPixelFormatInfos.size() ? detail::kPixelFormatInfos[index]
                                                    : detail::kNoPixelFormatInfo;
}

// Bytes in one row (or one row of blocks) of the given width; 0 for the PVRTC family and unknown formats.
constexpr std::uint32_t computePixelRowPitch(PixelFormat format, std::uint32_t width)
{
    const auto index = static_cast<std::uint32_t>(format);
    if (index < 4 || index >= 32)
        return 0;
    const PixelFormatInfo& info = detail::kPixelFormatInfos[index];
    if (index < 20)
        return (width + info.blockWidth - 1) / info.blockWidth * info.bytesPerBlock;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(info.bitsPerPixel) * width) >> 3);
}

constexpr bool isCompressedPixelFormat(PixelFormat format)
{
    return static_cast<std::uint32_t>(format) < 20;
}

} // namespace kiln::backend
