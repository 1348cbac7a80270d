/*
 * Decodes small texture files in the PKM, KTX, DDS, ASTC and PVR containers and checks the
 * resulting format, data offset and mip levels. A test first chooses which compressed formats the
 * device can sample, then decodes a fixture: a supported format stays compressed and its levels
 * point into the file's buffer, while others are unpacked to RGBA8 in software. Further tests
 * patch header fields or cut the file short to pin down what is refused and what is clamped. The
 * premultiplied-alpha flags are global, so tests that change them set a final value before they
 * finish.
 */
#include "ImageTestSupport.h"

#include <gmock/gmock.h>

namespace kiln::testing
{
namespace
{
using backend::PixelFormat;
using platform::metal::Feature;

// Adds nothing to the base fixture, whose setSupported picks the device's features. The choice has
// to be made before decode, since the same bytes take a different path depending on it.
class ImageContainerTest : public DeviceFormats
{
};

// Builds the expected bytes of a level with one uniform colour, tightly packed without row
// padding.
Bytes solid(int width, int height, std::initializer_list<unsigned char> pixel)
{
    Bytes out;
    for (int i = 0; i < width * height; ++i)
        out.insert(out.end(), pixel);
    return out;
}

// A device with both features keeps ETC1 data as ETC1. One with just ETC2 still keeps it
// compressed but labels it ETC2, which works because ETC2 decoders also read ETC1 blocks.
TEST_F(ImageContainerTest, EtcIsKeptCompressedWhereTheDeviceSamplesIt)
{
    struct Case
    {
        std::vector<Feature> device;
        const char* file;
        PixelFormat expected;
        long long offset;
    };
    const std::vector<Case> cases = {
        {{Feature::ETC1, Feature::ETC2}, "etc1_5x5.pkm", PixelFormat::ETC1, 16},
        {{Feature::ETC2}, "etc1_5x5.pkm", PixelFormat::ETC2, 16},
        {{Feature::ETC1}, "etc1_4x4.ktx", PixelFormat::ETC1, 72},
        {{Feature::ETC2}, "etc2a_4x4.pkm", PixelFormat::ETC2A, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        setSupported(c.device);
        const Bytes file = readFixture(c.file);
        bool ok = false;
        Image* image = decode(file, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(image->getPixelFormat(), c.expected);
        EXPECT_TRUE(image->isCompressed());
        EXPECT_EQ(image->getDataOffset(), c.offset);
        // The length covers the whole file, header included, so a user of the data must skip
        // getDataOffset bytes to reach the blocks.
        EXPECT_EQ(image->getDataLen(), static_cast<long long>(file.size()));
        EXPECT_EQ(image->getNumberOfMipmaps(), 0);
        image->release();

        // Not responsible for the buffer: the payload is copied and the offset is 0.
        Bytes borrowed = file;
        Image copy;
        ASSERT_TRUE(copy.initWithImageData(borrowed.data(), static_cast<long long>(borrowed.size()), false));
        EXPECT_EQ(copy.getDataOffset(), 0);
        EXPECT_EQ(pixelsOf(&copy), Bytes(file.begin() + c.offset, file.end()));
    }
}

TEST_F(ImageContainerTest, EtcDecodesInSoftwareOtherwise)
{
    setSupported({});
    bool ok = false;
    Image* image = decode(readFixture("etc1_5x5.pkm"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGBA8);
    ASSERT_EQ(image->getWidth(), 5);
    // The 5 x 5 image is stored as 2 x 2 blocks of 4 x 4 pixels. The decoder has to crop the
    // padding, leaving 100 bytes and not the 256 of the full blocks.
    ASSERT_EQ(image->getDataLen(), 5 * 5 * 4);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
        {
            // Within a block the two left columns are 138 and the two right ones 70. Column 4
            // opens the second block, so 4 % 4 = 0 makes it 138 again.
            const unsigned char grey = (x % 4) < 2 ? 138 : 70;
            const unsigned char* p = image->getData() + (y * 5 + x) * 4;
            EXPECT_THAT(Bytes(p, p + 4), ::testing::ElementsAre(grey, grey, grey, 255)) << x << "," << y;
        }
    image->release();

    for (bool pma : {false, true})
    {
        // The flag only labels the image: the colour bytes are the same in both rounds, with alpha
        // 102 not multiplied in.
        Image::setPremultipliedAlphaFlags(PMA_ETC2, pma);
        image = decode(readFixture("etc2a_4x4.pkm"), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(image->hasPremultipliedAlpha(), pma);
        EXPECT_THAT(Bytes(image->getData(), image->getData() + 4),
                    ::testing::ElementsAre(138, 138, 138, 102));
        // Bytes 12 to 15 are pixel 3 of the first row, in the darker right half of the block.
        EXPECT_THAT(Bytes(image->getData() + 12, image->getData() + 16),
                    ::testing::ElementsAre(70, 70, 70, 102));
        image->release();
    }
    Image::setPremultipliedAlphaFlags(PMA_ETC2, false);
}

TEST_F(ImageContainerTest, DdsEdgeBlocksAndMipChains)
{
    setSupported({});
    bool ok = false;
    Image* image = decode(readFixture("dxt1_6x6.dds"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGBA8);
    ASSERT_EQ(image->getNumberOfMipmaps(), 1);
    ASSERT_EQ(image->getMipmaps()[0].len, 6 * 6 * 4);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            // Blocks: red, green / blue, white; the partial ones decode their visible pixels.
            static const unsigned char colours[4][4] = {
                {248, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 248, 255}, {248, 255, 248, 255}};
            // Picks the block that holds the pixel: row 5, column 4 gives 2 + 1 = 3, white. Red
            // and blue peak at 248 and not 255 because this decoder does not stretch their five
            // bits to the full range.
            const unsigned char* expected = colours[(y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0)];
            const unsigned char* p = image->getData() + (y * 6 + x) * 4;
            EXPECT_EQ(Bytes(p, p + 4), Bytes(expected, expected + 4)) << x << "," << y;
        }
    image->release();

    image = decode(readFixture("dxt5_8x8_mips.dds"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(image->getNumberOfMipmaps(), 4);
    const int sides[4] = {8, 4, 2, 1};
    for (int level = 0; level < 4; ++level)
    {
        SCOPED_TRACE(level);
        const MipmapInfo& mip = image->getMipmaps()[level];
        ASSERT_EQ(mip.len, sides[level] * sides[level] * 4);
        // Level 0 is red and the smaller ones are half-transparent blue, so a level read from the
        // start of the data instead of its own offset would show up.
        const Bytes expected =
            level == 0 ? solid(8, 8, {248, 0, 0, 255}) : solid(sides[level], sides[level], {0, 0, 248, 128});
        EXPECT_EQ(Bytes(mip.address, mip.address + mip.len), expected);
    }
    image->release();

    setSupported({Feature::S3TC});
    const Bytes dxt5 = readFixture("dxt5_8x8_mips.dds");
    image = decode(dxt5, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::BC3);
    EXPECT_EQ(image->getDataOffset(), 128);
    ASSERT_EQ(image->getNumberOfMipmaps(), 4);
    // DXT5 uses 16 bytes for a 4 x 4 block. The 8 x 8 level has four blocks, 64 bytes; the 4 x 4,
    // 2 x 2 and 1 x 1 levels still take one whole block each.
    const int sizes[4] = {64, 16, 16, 16};
    long long offset = 128;
    for (int level = 0; level < 4; ++level)
    {
        // Levels follow one another directly after the 128 bytes of DDS magic and header, and
        // their addresses count from the start of the file's data.
        EXPECT_EQ(image->getMipmaps()[level].address, image->getData() + offset);
        EXPECT_EQ(image->getMipmaps()[level].len, sizes[level]);
        offset += sizes[level];
    }
    image->release();
}

TEST_F(ImageContainerTest, DdsHeadersAreNotTrusted)
{
    setSupported({});
    const Bytes dds = readFixture("dxt1_6x6.dds");
    // Returns a copy with one 32-bit header word replaced, low byte first as DDS stores it. Word
    // 12 is the height, 16 the width and 28 the mip count.
    auto withWord = [&](int offset, std::uint32_t value)
    {
        Bytes b = dds;
        for (int i = 0; i < 4; ++i)
            b[offset + i] = (value >> (8 * i)) & 0xFF;
        return b;
    };
    bool ok = false;
    // A mip count far beyond what the file or the level array holds keeps the levels that are present.
    Image* image = decode(withWord(28, 1000), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getNumberOfMipmaps(), 1); // the 3x3 level is not in the file
    image->release();
    // Dimensions beyond the largest texture, or whose first level is missing, fail.
    for (const Bytes& bad : {withWord(12, 100000), withWord(16, 0x7FFFFFFF), withWord(16, 64)})
    {
        image = decode(bad, &ok);
        EXPECT_FALSE(ok);
        // A failed decode still hands back an image, which has to be released like any other.
        image->release();
    }
    // mipMapCount 0 counts as one level.
    image = decode(withWord(28, 0), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getNumberOfMipmaps(), 1);
    image->release();
}

TEST_F(ImageContainerTest, AtcInKtx)
{
    setSupported({});
    bool ok = false;
    Image* image = decode(readFixture("atc_4x4_mips.ktx"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getFileType(), Image::Format::ATITC);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGBA8);
    ASSERT_EQ(image->getNumberOfMipmaps(), 3);
    // A different colour for each level shows that the reader moves on correctly from one level to
    // the next.
    const Bytes expected[3] = {solid(4, 4, {255, 0, 0, 255}), solid(2, 2, {0, 255, 0, 255}),
                               solid(1, 1, {0, 0, 255, 255})};
    for (int level = 0; level < 3; ++level)
    {
        const MipmapInfo& mip = image->getMipmaps()[level];
        EXPECT_EQ(Bytes(mip.address, mip.address + mip.len), expected[level]) << level;
    }
    image->release();

    setSupported({Feature::ATITC});
    image = decode(readFixture("atc_4x4_mips.ktx"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::ATC);
    // The 64-byte KTX header plus the four-byte size that precedes the first level.
    EXPECT_EQ(image->getDataOffset(), 68);
    ASSERT_EQ(image->getNumberOfMipmaps(), 3);
    for (int level = 0; level < 3; ++level)
    {
        // The step is 12 although a level has 8 bytes, because KTX puts a four-byte size in front
        // of each level's data.
        EXPECT_EQ(image->getMipmaps()[level].address, image->getData() + 68 + level * 12);
        EXPECT_EQ(image->getMipmaps()[level].len, 8);
    }
    image->release();

    // numberOfMipmapLevels 0: no levels recorded, the first level's payload is the data.
    Bytes zero = readFixture("atc_4x4_mips.ktx");
    // Byte 56 is the low byte of the level count. Clearing it is enough, because the count of 3
    // fits in that byte.
    zero[56] = 0;
    image = decode(zero, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getNumberOfMipmaps(), 0);
    EXPECT_EQ(image->getDataOffset(), 68);
    image->release();
}

TEST_F(ImageContainerTest, AstcKeptOrDecoded)
{
    setSupported({Feature::ASTC});
    for (bool pma : {true, false})
    {
        // The ASTC file itself does not say whether its alpha is premultiplied, so the image takes
        // the answer from this flag.
        Image::setPremultipliedAlphaFlags(PMA_ASTC, pma);
        bool ok = false;
        Image* image = decode(readFixture("constant_8x4.astc"), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(image->getPixelFormat(), PixelFormat::ASTC4x4);
        EXPECT_EQ(image->getDataOffset(), 16);
        EXPECT_EQ(image->hasPremultipliedAlpha(), pma);
        image->release();
    }

    setSupported({});
    bool ok = false;
    Image* image = decode(readFixture("constant_8x4.astc"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGBA8);
    ASSERT_EQ(image->getDataLen(), 8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const unsigned char* p = image->getData() + (y * 8 + x) * 4;
            // Two 4 x 4 blocks side by side: opaque red on the left, half-transparent blue on the
            // right.
            const Bytes expected = x < 4 ? Bytes{255, 0, 0, 255} : Bytes{0, 0, 255, 128};
            EXPECT_EQ(Bytes(p, p + 4), expected) << x << "," << y;
        }
    image->release();

    image = decode(readFixture("gradient_100x60.astc"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(image->getWidth(), 100);
    ASSERT_EQ(image->getHeight(), 60);
    int worst = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const unsigned char* p = image->getData() + (y * 100 + x) * 4;
            // ASTC is lossy, so the test keeps the largest error of any channel. Red should run
            // from 0 at x 0 to 255 at x 99 and green likewise down the 60 rows, with blue 128 and
            // alpha 255 constant; an error of up to 12 is accepted.
            worst = std::max({worst, std::abs(p[0] - x * 255 / 99), std::abs(p[1] - y * 255 / 59),
                              std::abs(p[2] - 128), std::abs(p[3] - 255)});
        }
    EXPECT_LE(worst, 12);
    image->release();
    // The loop above left the flag at false; it is set to true again for the tests that follow.
    Image::setPremultipliedAlphaFlags(PMA_ASTC, true);
}

TEST_F(ImageContainerTest, AstcFootprintsAndShortData)
{
    Bytes file = readFixture("constant_8x4.astc");
    struct Case
    {
        unsigned char blockWidth, blockHeight;
        bool astcDevice;
        bool ok;
        PixelFormat format;
    };
    // The file's payload is two blocks of 16 bytes, 32 in total. For 8 x 4 pixels a 3 x 3
    // footprint would need 3 x 2 blocks, 96 bytes, and a width of 0 read as 1 needs eight blocks,
    // 128 bytes. Footprints of 8 x 5 and 12 x 12 need a single block, so the data suffices.
    const std::vector<Case> cases = {
        {12, 12, true, true, PixelFormat::NONE}, // no pixel format: the texture refuses it
        {3, 3, true, false, PixelFormat::NONE},
        {0, 4, false, false, PixelFormat::NONE}, // 0 counts as 1
        {8, 5, true, true, PixelFormat::ASTC8x5},
        {12, 12, false, true, PixelFormat::RGBA8}, // decoded in software
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.blockWidth));
        setSupported(c.astcDevice ? std::vector<Feature>{Feature::ASTC} : std::vector<Feature>{});
        Bytes changed = file;
        // Bytes 4 and 5 of the ASTC header hold the block width and height. The image size stays
        // at 8 x 4.
        changed[4] = c.blockWidth, changed[5] = c.blockHeight;
        bool ok = false;
        Image* image = decode(changed, &ok);
        EXPECT_EQ(ok, c.ok);
        if (ok)
        {
            EXPECT_EQ(image->getPixelFormat(), c.format);
        }
        image->release();
    }
    // Fewer block bytes than the grid needs fail on both paths.
    for (bool astcDevice : {true, false})
    {
        setSupported(astcDevice ? std::vector<Feature>{Feature::ASTC} : std::vector<Feature>{});
        // Starts as true, so the check also fails if decode never writes the result.
        bool ok = true;
        // One byte less than the two blocks need, with the original 4 x 4 footprint.
        Image* image = decode(file, &ok, file.size() - 1);
        EXPECT_FALSE(ok);
        image->release();
    }
}

TEST_F(ImageContainerTest, PvrVersion2Pvrtc)
{
    setSupported({Feature::PVRTC});
    bool ok = false;
    Image* image = decode(readFixture("pvrtc4_8x8.pvr"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::PVRTC4A);
    EXPECT_EQ(image->getDataOffset(), 52);
    ASSERT_EQ(image->getNumberOfMipmaps(), 4);
    for (int level = 0; level < 4; ++level)
    {
        // The levels are 8, 4, 2 and 1 pixels wide, yet they lie 32 bytes apart: 8 x 8 pixels at 4
        // bits are 32 bytes, and PVRTC does not go below that for smaller levels.
        EXPECT_EQ(image->getMipmaps()[level].address, image->getData() + 52 + level * 32);
        EXPECT_EQ(image->getMipmaps()[level].len, 32);
    }
    image->release();

    setSupported({});
    image = decode(readFixture("pvrtc4_8x8.pvr"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGBA8);
    EXPECT_TRUE(image->isUnpacked());
    ASSERT_EQ(image->getNumberOfMipmaps(), 4);
    // Unpacked levels have memory of their own instead of pointing into the file, and the image's
    // data is an alias of level 0.
    EXPECT_EQ(image->getData(), image->getMipmaps()[0].address);
    const int sides[4] = {8, 4, 2, 1};
    for (int level = 0; level < 4; ++level)
    {
        const MipmapInfo& mip = image->getMipmaps()[level];
        EXPECT_EQ(Bytes(mip.address, mip.address + mip.len),
                  solid(sides[level], sides[level], {255, 0, 0, 255}))
            << level;
    }
    image->release();

    for (bool pma : {false, true})
    {
        Image::setPremultipliedAlphaFlags(PMA_PVRV2, pma);
        image = decode(readFixture("pvrtc4_8x8.pvr"), &ok);
        EXPECT_EQ(image->hasPremultipliedAlpha(), pma);
        image->release();
    }
    Image::setPremultipliedAlphaFlags(PMA_PVRV2, false);
}

TEST_F(ImageContainerTest, PvrVersion2FullChainLevelSizes)
{
    // 512 x 512 PVRTC 4 bpp: levels down to 8 x 8 shrink by four; 4 x 4 and below keep the two-block minimum.
    const std::vector<int> sizes = {131072, 32768, 8192, 2048, 512, 128, 32, 32, 32, 32};
    long long total = 0;
    for (int size : sizes)
        total += size;
    Bytes file = readFixture("pvrtc4_8x8.pvr");
    // Keeps the fixture's 52-byte header and drops its payload. Height, width and data length are
    // patched next, but not the header's mip count: the ten levels expected below follow from the
    // size and the data length.
    file.resize(52);
    auto put = [&](int offset, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            file[offset + i] = (value >> (8 * i)) & 0xFF;
    };
    put(4, 512);
    put(8, 512);
    put(20, static_cast<std::uint32_t>(total));
    // A payload of zeros will do, since only lengths and addresses are checked.
    file.resize(52 + static_cast<std::size_t>(total), 0);
    setSupported({Feature::PVRTC});
    bool ok = false;
    Image* image = decode(file, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(image->getNumberOfMipmaps(), static_cast<int>(sizes.size()));
    for (std::size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(image->getMipmaps()[i].len, sizes[i]) << i;
    image->release();

    // Without PVRTC the levels are unpacked RGBA8 of w x h x 4 bytes, the first being the data.
    setSupported({});
    image = decode(file, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getMipmaps()[0].len, 512 * 512 * 4);
    EXPECT_EQ(image->getMipmaps()[9].len, 4);
    EXPECT_EQ(image->getData(), image->getMipmaps()[0].address);
    image->release();
}

TEST_F(ImageContainerTest, PvrVersion2RefusalsAndLimits)
{
    setSupported({Feature::PVRTC});
    const Bytes pvr = readFixture("pvrtc4_8x8.pvr");
    // Like the DDS helper, it returns a changed copy: word 16 holds the flags with the pixel type,
    // word 20 the data length.
    auto changed = [&](int offset, std::uint32_t value)
    {
        Bytes b = pvr;
        for (int i = 0; i < 4; ++i)
            b[offset + i] = (value >> (8 * i)) & 0xFF;
        return b;
    };
    bool ok = true;
    Image* image = decode(changed(16, 0x14), &ok); // RGB 555 is refused by both versions
    EXPECT_FALSE(ok);
    image->release();

    // A data length beyond the buffer is cut to the buffer; levels never pass its end.
    image = decode(changed(20, 0x7FFFFFFF), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(image->getNumberOfMipmaps(), 4);
    const MipmapInfo& last = image->getMipmaps()[3];
    EXPECT_LE(last.address + last.len, image->getData() + image->getDataLen());
    image->release();

    // A long chain of tiny levels stops at the level array's 16 entries.
    Bytes longChain = changed(20, 64 * 32);
    longChain.resize(52 + 64 * 32, 0);
    image = decode(longChain, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getNumberOfMipmaps(), Image::kMaxMipmaps);
    image->release();
}

TEST_F(ImageContainerTest, PvrVersion3)
{
    setSupported({});
    bool ok = false;
    // Switched off to show that a version 3 file is not governed by this flag: its own header bit
    // makes the image premultiplied.
    Image::setPremultipliedAlphaFlags(PMA_PVRV2, false);
    Image* image = decode(readFixture("rgba8_2x2_mips.pvr"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGBA8);
    EXPECT_TRUE(image->hasPremultipliedAlpha()); // flags bit 1
    ASSERT_EQ(image->getNumberOfMipmaps(), 2);
    EXPECT_EQ(image->getMipmaps()[0].len, 16);
    EXPECT_EQ(image->getMipmaps()[1].len, 4);
    EXPECT_THAT(Bytes(image->getMipmaps()[1].address, image->getMipmaps()[1].address + 4),
                ::testing::ElementsAre(1, 2, 3, 4));
    image->release();

    setSupported({Feature::ETC1});
    image = decode(readFixture("etc1_4x4_v3.pvr"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::ETC1);
    // The version 3 header has 52 bytes, so the remaining eight are the metadata that the reader
    // has to skip.
    EXPECT_EQ(image->getDataOffset(), 60);
    ASSERT_EQ(image->getNumberOfMipmaps(), 1);
    EXPECT_EQ(image->getMipmaps()[0].len, 8);
    image->release();

    setSupported({});
    image = decode(readFixture("etc1_4x4_v3.pvr"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGBA8);
    ASSERT_EQ(image->getNumberOfMipmaps(), 1);
    EXPECT_THAT(Bytes(image->getData(), image->getData() + 4), ::testing::ElementsAre(138, 138, 138, 255));
    image->release();

    // DXT words always fail (not in the table); metadata beyond the buffer fails.
    Bytes dxt = readFixture("etc1_4x4_v3.pvr");
    // Byte 8 starts the pixel format field. The device gets S3TC first, so the refusal cannot be
    // put down to missing support.
    dxt[8] = 7;
    setSupported({Feature::S3TC});
    image = decode(dxt, &ok);
    EXPECT_FALSE(ok);
    image->release();
    Bytes meta = readFixture("etc1_4x4_v3.pvr");
    // Raises the metadata size at offset 48 to at least 65535 bytes, which puts the start of the
    // pixels far past the end of this small file.
    meta[48] = 0xFF, meta[49] = 0xFF;
    image = decode(meta, &ok);
    EXPECT_FALSE(ok);
    image->release();
}

// Tries each length from one byte up to one short of the full file, on a device with no compressed
// formats and on one with the six listed. Decoding may succeed or fail; what matters is that
// levels reported after a success end inside the data.
TEST_F(ImageContainerTest, EveryTruncationOfEveryContainerIsSafe)
{
    const std::vector<std::vector<Feature>> devices = {
        {}, {Feature::ETC1, Feature::ETC2, Feature::S3TC, Feature::ATITC, Feature::PVRTC, Feature::ASTC}};
    for (const auto& device : devices)
    {
        setSupported(device);
        for (const char* file : {"etc1_5x5.pkm", "etc1_4x4.ktx", "etc2a_4x4.pkm", "dxt1_6x6.dds",
                                 "dxt5_8x8_mips.dds", "atc_4x4_mips.ktx", "constant_8x4.astc",
                                 "pvrtc4_8x8.pvr", "rgba8_2x2_mips.pvr", "etc1_4x4_v3.pvr"})
        {
            SCOPED_TRACE(file);
            const Bytes data = readFixture(file);
            for (std::size_t length = 1; length < data.size(); ++length)
            {
                bool ok = false;
                Image* image = decode(data, &ok, length);
                // Levels are looked at after a success only, hence ok in the loop condition.
                for (int i = 0; ok && i < image->getNumberOfMipmaps(); ++i)
                {
                    const MipmapInfo& mip = image->getMipmaps()[i];
                    // Unpacked levels lie in separate memory, where a comparison with the end of
                    // the image's data would mean nothing.
                    if (!image->isUnpacked())
                    {
                        EXPECT_LE(mip.address + mip.len, image->getData() + image->getDataLen());
                    }
                }
                image->release();
            }
        }
    }
}

} // namespace
} // namespace kiln::testing
