/*
 * Runs small hand-computed byte arrays through convertPixelData and compares the bytes, format,
 * length and ownership that come back. bytesOf reads a result as a whole byte list, and word reads
 * one packed 16-bit pixel out of it. Two outcomes are covered: a conversion that fills a buffer
 * owned by the result, and a pass-through that hands back the caller's own pointer with the format
 * the bytes now count as. The last tests pin down incomplete trailing pixels and the row pitch.
 */
#include "engine/renderer/backend/PixelFormatConversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace kiln::backend
{
namespace
{

std::vector<std::uint8_t> bytesOf(const ConvertedPixels& pixels)
{
    return std::vector<std::uint8_t>(pixels.data, pixels.data + pixels.length);
}

// Puts the pixel together low byte first, so the expected words do not depend on the byte order of
// the host. index counts 16-bit pixels, not bytes.
unsigned word(const ConvertedPixels& pixels, std::size_t index = 0)
{
    return pixels.data[index * 2] | (pixels.data[index * 2 + 1] << 8);
}

TEST(PixelFormatConversion, FromRGBA8)
{
    const std::uint8_t rgba[] = {10, 20, 30, 40};
    // R>>4 = 0, G>>4 = 1, B & 0xF0 = 0x10, A>>4 = 2.
    EXPECT_EQ(word(convertPixelData(rgba, 4, PixelFormat::RGBA8, PixelFormat::RGBA4)), 0x0112u);
    // R>>3 = 1 at bit 11, G>>3 = 2 at bit 6, B>>3 = 3 at bit 1, A>>7 = 0.
    const ConvertedPixels rgb5a1 = convertPixelData(rgba, 4, PixelFormat::RGBA8, PixelFormat::RGB5A1);
    EXPECT_EQ(word(rgb5a1), (1u << 11) | (2u << 6) | (3u << 1));
    EXPECT_EQ(word(rgb5a1) & 1u, 0u);
    // (2990 + 11740 + 3420 + 500) / 1000 = 18.
    EXPECT_EQ(bytesOf(convertPixelData(rgba, 4, PixelFormat::RGBA8, PixelFormat::L8)),
              std::vector<std::uint8_t>{18});
    EXPECT_EQ(bytesOf(convertPixelData(rgba, 4, PixelFormat::RGBA8, PixelFormat::LA8)),
              (std::vector<std::uint8_t>{18, 40}));
    // A source with an alpha channel gives that alpha (40) to A8, not the grey value 18.
    EXPECT_EQ(bytesOf(convertPixelData(rgba, 4, PixelFormat::RGBA8, PixelFormat::A8)),
              std::vector<std::uint8_t>{40});
    EXPECT_EQ(bytesOf(convertPixelData(rgba, 4, PixelFormat::RGBA8, PixelFormat::RGB8)),
              (std::vector<std::uint8_t>{10, 20, 30}));
    // Green keeps six bits here: 10 >> 3 = 1, 20 >> 2 = 5, 30 >> 3 = 3.
    EXPECT_EQ(word(convertPixelData(rgba, 4, PixelFormat::RGBA8, PixelFormat::R5G6B5)),
              (1u << 11) | (5u << 5) | 3u);
}

TEST(PixelFormatConversion, ToRGBA8FromEverySource)
{
    struct Case
    {
        PixelFormat source;
        std::vector<std::uint8_t> in;
        std::vector<std::uint8_t> out;
    };
    // Packed inputs are listed low byte first: {0x01, 0xF8} is the word 0xF801, so red is 31 << 3
    // = 248 and the lowest bit turns into alpha 255. A 4-bit 15, in contrast, reaches the full
    // 255.
    const Case cases[] = {
        // 5- and 6-bit channels only move into the top bits.
        {PixelFormat::R5G6B5, {0xFF, 0xFF}, {248, 252, 248, 255}},
        {PixelFormat::RGBA4, {0xF0, 0xF0}, {255, 0, 255, 0}},
        {PixelFormat::RGB5A1, {0x01, 0xF8}, {248, 0, 0, 255}},
        {PixelFormat::RGB5A1, {0x3E, 0x00}, {0, 0, 248, 0}},
        {PixelFormat::A8, {77}, {0, 0, 0, 77}},
        {PixelFormat::L8, {90}, {90, 90, 90, 255}},
        {PixelFormat::LA8, {90, 7}, {90, 90, 90, 7}},
        {PixelFormat::RGB8, {1, 2, 3}, {1, 2, 3, 255}},
        {PixelFormat::BGRA8, {1, 2, 3, 4}, {3, 2, 1, 4}},
    };
    for (const Case& c : cases)
    {
        const ConvertedPixels converted =
            convertPixelData(c.in.data(), c.in.size(), c.source, PixelFormat::RGBA8);
        EXPECT_EQ(converted.format, PixelFormat::RGBA8) << getPixelFormatInfo(c.source).name;
        EXPECT_TRUE(converted.ownsData());
        EXPECT_EQ(bytesOf(converted), c.out) << getPixelFormatInfo(c.source).name;
    }
}

TEST(PixelFormatConversion, FromGreyAndRGB8)
{
    const std::uint8_t grey[] = {255};
    EXPECT_EQ(word(convertPixelData(grey, 1, PixelFormat::L8, PixelFormat::RGBA4)), 0xFFFFu);
    EXPECT_EQ(word(convertPixelData(grey, 1, PixelFormat::L8, PixelFormat::RGB5A1)), 0xFFFFu);
    EXPECT_EQ(bytesOf(convertPixelData(grey, 1, PixelFormat::L8, PixelFormat::LA8)),
              (std::vector<std::uint8_t>{255, 255}));
    // The factors below copy one grey value into three fields at once: 0x842 has bits 11, 6 and 1
    // set, where R, G and B start in RGB5A1.
    const std::uint8_t greyAlpha[] = {0x80, 0x90};
    // (0x80 >> 4) × 0x1110 | (0x90 >> 4); (0x80 >> 3) × 0x842 | (0x90 >> 7).
    EXPECT_EQ(word(convertPixelData(greyAlpha, 2, PixelFormat::LA8, PixelFormat::RGBA4)), 8u * 0x1110u | 9u);
    EXPECT_EQ(word(convertPixelData(greyAlpha, 2, PixelFormat::LA8, PixelFormat::RGB5A1)), 16u * 0x842u | 1u);
    EXPECT_EQ(bytesOf(convertPixelData(greyAlpha, 2, PixelFormat::LA8, PixelFormat::A8)),
              std::vector<std::uint8_t>{0x90});
    const std::uint8_t rgb[] = {200, 100, 50};
    // The low four bits are alpha. RGB8 has none to offer, so the pixel must come out opaque.
    EXPECT_EQ(word(convertPixelData(rgb, 3, PixelFormat::RGB8, PixelFormat::RGBA4)) & 0xFu, 0xFu);
    EXPECT_EQ(word(convertPixelData(rgb, 3, PixelFormat::RGB8, PixelFormat::RGB5A1)) & 1u, 1u);
    // (59800 + 58700 + 5700 + 500) / 1000 = 124 for both one-byte targets.
    EXPECT_EQ(bytesOf(convertPixelData(rgb, 3, PixelFormat::RGB8, PixelFormat::A8)),
              std::vector<std::uint8_t>{124});
    EXPECT_EQ(bytesOf(convertPixelData(rgb, 3, PixelFormat::RGB8, PixelFormat::LA8)),
              (std::vector<std::uint8_t>{124, 255}));
}

TEST(PixelFormatConversion, NoConversionKeepsTheSourceBytes)
{
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    struct Case
    {
        PixelFormat source;
        PixelFormat target;
        PixelFormat result;
    };
    // A pair that is not converted reports the source format, so a caller has to read
    // converted.format and not assume the target it asked for. L8 to A8 is the one row whose
    // format changes while its bytes do not.
    const Case cases[] = {
        {PixelFormat::RGBA8, PixelFormat::RGBA8, PixelFormat::RGBA8},
        {PixelFormat::R5G6B5, PixelFormat::RGB8, PixelFormat::R5G6B5},
        {PixelFormat::BGRA8, PixelFormat::RGB8, PixelFormat::BGRA8},
        {PixelFormat::RGBA8, PixelFormat::BGRA8, PixelFormat::RGBA8},
        {PixelFormat::ETC1, PixelFormat::RGBA8, PixelFormat::ETC1},
        {PixelFormat::RG8, PixelFormat::RGBA8, PixelFormat::RG8},
        // Grey bytes read as alpha as they stand.
        {PixelFormat::L8, PixelFormat::A8, PixelFormat::A8},
    };
    for (const Case& c : cases)
    {
        const ConvertedPixels converted = convertPixelData(bytes, 4, c.source, c.target);
        // Equal pointers show that nothing was copied, so the result is usable only while the
        // caller's array lives.
        EXPECT_EQ(converted.data, bytes);
        EXPECT_EQ(converted.length, 4u);
        EXPECT_FALSE(converted.ownsData());
        EXPECT_EQ(converted.format, c.result);
    }
}

TEST(PixelFormatConversion, WholePixelsOnly)
{
    // Seven RGB8 bytes hold two pixels; the seventh byte is ignored.
    const std::uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(bytesOf(convertPixelData(rgb, 7, PixelFormat::RGB8, PixelFormat::RGBA8)),
              (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
    // BGRA8 output is as long as the input.
    const std::uint8_t bgra[] = {1, 2, 3, 4, 9, 9};
    // Six bytes are one whole pixel and two left over, yet the length is not cut down to 4.
    EXPECT_EQ(convertPixelData(bgra, 6, PixelFormat::BGRA8, PixelFormat::RGBA8).length, 6u);
    // Less than one pixel: an empty buffer in the target format.
    const ConvertedPixels empty = convertPixelData(rgb, 3, PixelFormat::RGBA8, PixelFormat::L8);
    // 3 / 4 gives no whole pixel, but this still counts as a conversion: the format is the
    // target's, unlike in the pass-through case.
    EXPECT_EQ(empty.format, PixelFormat::L8);
    EXPECT_EQ(empty.length, 0u);
}

TEST(PixelFormatConversion, RowPitch)
{
    // Block formats count whole blocks, so a partly used block costs its full 16 bytes. RGB8 rows
    // are tight, 3 × 3 = 9 without padding, and PVRTC4 and NONE answer 0.
    EXPECT_EQ(computePixelRowPitch(PixelFormat::ASTC6x6, 100), 272u); // ceil(100 / 6) × 16
    EXPECT_EQ(computePixelRowPitch(PixelFormat::PVRTC4, 100), 0u);
    EXPECT_EQ(computePixelRowPitch(PixelFormat::RGB8, 3), 9u);
    EXPECT_EQ(computePixelRowPitch(PixelFormat::NONE, 3), 0u);
}

} // namespace
} // namespace kiln::backend
