/*
 * Compares sample rows from getPixelFormatInfo with their expected block sizes, bit counts and
 * names, and checks the pitch that computePixelRowPitch gives for compressed and plain formats.
 */
#include "engine/renderer/backend/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kiln::backend
{
namespace
{

TEST(PixelFormatInfo, RowsAndTheSharedEmptyRow)
{
    struct Case
    {
        PixelFormat format;
        int bits;
        int blockWidth;
        int blockHeight;
        bool alpha;
        const char* name;
    };
    // bitsPerPixel is a whole number: a 16-byte ASTC10x5 block covers 50 pixels, which is 2.56
    // bits each and is listed as 3. A row size worked out from it would therefore be too large.
    const Case cases[] = {
        {PixelFormat::PVRTC2A, 2, 8, 4, true, "PVRTC2A"}, {PixelFormat::ETC1, 4, 4, 4, false, "ETC1"},
        {PixelFormat::BC1, 4, 4, 4, true, "BC1"},         {PixelFormat::ASTC10x5, 3, 10, 5, true, "ASTC10x5"},
        {PixelFormat::RGB8, 24, 1, 1, false, "RGB8"},     {PixelFormat::LA8, 16, 1, 1, true, "LA8"},
        {PixelFormat::D32FS8, 64, 1, 1, false, "D32FS8"},
    };
    for (const Case& c : cases)
    {
        const PixelFormatInfo& info = getPixelFormatInfo(c.format);
        EXPECT_EQ(info.bitsPerPixel, c.bits) << c.name;
        EXPECT_EQ(info.blockWidth, c.blockWidth) << c.name;
        EXPECT_EQ(info.blockHeight, c.blockHeight) << c.name;
        EXPECT_EQ(info.hasAlpha, c.alpha) << c.name;
        EXPECT_STREQ(info.name, c.name);
    }
    EXPECT_EQ(static_cast<int>(PixelFormat::NONE), 65535);
    // A value without a row of its own gets the empty one, whose name is null and must be checked
    // before it is used as a string.
    for (PixelFormat none : {PixelFormat::NONE, static_cast<PixelFormat>(32)})
    {
        EXPECT_EQ(getPixelFormatInfo(none).bitsPerPixel, 0);
        EXPECT_EQ(getPixelFormatInfo(none).name, nullptr);
    }
    EXPECT_TRUE(isCompressedPixelFormat(PixelFormat::ASTC10x5));
    EXPECT_FALSE(isCompressedPixelFormat(PixelFormat::RGBA8));
}

TEST(PixelFormatInfo, RowPitch)
{
    struct Case
    {
        PixelFormat format;
        std::uint32_t width;
        std::uint32_t pitch;
    };
    // ETC1 at width 5 needs two 4-pixel blocks of 8 bytes, so 16; ASTC10x5 at width 11 needs two
    // of 16 bytes, so 32.
    const Case cases[] = {
        {PixelFormat::PVRTC4, 64, 0},    {PixelFormat::ETC1, 5, 16},    {PixelFormat::ETC2A, 8, 32},
        {PixelFormat::ASTC10x5, 11, 32}, {PixelFormat::RGBA8, 3, 12},   {PixelFormat::RGB8, 3, 9},
        {PixelFormat::L8, 7, 7},         {PixelFormat::RGBA32F, 2, 32}, {PixelFormat::NONE, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(computePixelRowPitch(c.format, c.width), c.pitch) << static_cast<int>(c.format);
}

} // namespace
} // namespace kiln::backend
