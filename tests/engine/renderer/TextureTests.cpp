/*
 * Uploads pixels through each way of filling a texture (raw data, mipmap levels, images, PNG
 * strips and text) and checks the result from both ends. Tests on the headless OpenGL device read
 * texels back and compare them with values worked out by hand or with a whole upload. Tests on the
 * recording device mostly look at which regions and samplers were asked for, and at what is
 * refused. Both fixtures choose the device in SetUp and release it in TearDown, so a texture made
 * in a test body is gone before its device is.
 */
#include "engine/renderer/Texture2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Image.h"
#include "engine/platform/PngWriter.h"
#include "engine/renderer/backend/metal/TextureMTL.h"
#include "platform/metal/DeviceAnswers.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln
{
namespace
{

using backend::PixelFormat;
using Bytes = std::vector<std::uint8_t>;
using platform::metal::RecordKind;

// Level `level` of the texture's backend texture, read back in its own format.
Bytes readLevel(const Texture2D& texture, std::size_t level, int index = 0)
{
    // The cast holds because both devices used here give Metal-style backend textures; index 0 is
    // the main texture and 1 the alpha companion.
    const auto* backendTexture = static_cast<const backend::TextureMTL*>(texture.getBackendTexture());
    const auto& native = backendTexture->getMTLTexture(index);
    // Each level halves the side and stops at 1: a 4 x 2 texture at level 2 gives 4 >> 2 = 1 and 2
    // >> 2 = 0, which is raised to 1.
    const std::size_t width = std::max<std::size_t>(native->width() >> level, 1);
    const std::size_t height = std::max<std::size_t>(native->height() >> level, 1);
    // Rows are tightly packed: two RGBA4 texels of 16 bits take 2 * 16 / 8 = 4 bytes.
    const std::size_t rowBytes =
        width * backend::getPixelFormatInfo(backendTexture->getTextureFormat()).bitsPerPixel / 8;
    Bytes bytes(rowBytes * height);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed read is
    // reported here and the caller still gets a buffer.
    EXPECT_TRUE(native->getBytes(bytes.data(), rowBytes, {0, 0, width, height}, level));
    return bytes;
}

// Little-endian 16-bit words as bytes.
Bytes words(std::initializer_list<unsigned> values)
{
    Bytes bytes;
    for (unsigned value : values)
    {
        // The low byte goes first: 0x0112 becomes 0x12, 0x01.
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return bytes;
}

// A picture of `channels` channels (as the PNG writer takes them), its bytes varied in every channel.
Bytes pngOf(int width, int height, int channels)
{
    Bytes pixels(static_cast<std::size_t>(width * height * channels));
    // The product alone would repeat every 256 bytes; adding i / 7 shifts later stretches, so rows
    // that are swapped or written twice show up. Byte 7 is 287 + 1 = 288, cut to 32.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 41 + i / 7);
    // The writer needs a path, so the picture goes through a temporary file that is read into
    // memory before the folder leaves scope.
    testing::TempFolder folder;
    const std::string path = folder / "picture.png";
    EXPECT_TRUE(writePng(path, pixels.data(), width, height, channels));
    const std::string file = testing::TempFolder::read(path);
    return Bytes(file.begin(), file.end());
}

// The texture of the whole decode of PNG data, as the cache made it before strips.
RefPtr<Texture2D> wholeTexture(const Bytes& png, PixelFormat render)
{
    auto image = RefPtr<Image>::adopt(new Image());
    // The decoder takes a non-const pointer, hence the cast.
    EXPECT_TRUE(image->initWithImageData(const_cast<std::uint8_t*>(png.data()),
                                         static_cast<long long>(png.size()), false));
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    EXPECT_TRUE(texture->initWithImage(image.get(), render));
    return texture;
}

// For tests whose point is the texels themselves. A failed ASSERT in SetUp keeps the test body
// from running, so no test goes on without a context.
class TextureGLTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::useOpenGLDevice(4, 4)) << "headless OpenGL is needed"; }
    void TearDown() override { test::releaseDevice(); }
};

// For tests that count or inspect device calls, which needs no GPU. Texels written to this device
// can be read back as well.
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override { recording = &test::useRecordingDevice(); }
    void TearDown() override { test::releaseDevice(); }

    // The regions in the order they were uploaded, since the last clear() of the recording or
    // since SetUp.
    std::vector<platform::metal::Region> uploadedRegions() const
    {
        std::vector<platform::metal::Region> regions;
        for (const auto* record : recording->ofKind(RecordKind::REPLACE_REGION))
            regions.push_back(record->region);
        return regions;
    }

    // Set again by SetUp for every test and not owned here.
    platform::metal::Recording* recording = nullptr;
};

// ---- Uploads and conversions ----------------------------------------------------------------------------

TEST_F(TextureGLTest, EveryUncompressedFormatIsUploadedInItsRenderFormat)
{
    struct Case
    {
        PixelFormat source;
        PixelFormat render;
        Bytes pixels; // two pixels in the source format
        PixelFormat expectedFormat;
        Bytes expected; // the texels read back in the texture's format
    };
    // The first pixel has four different values, so swapped channels show; the second has extremes
    // and a middle value.
    const Bytes rgba = {10, 20, 30, 40, 255, 0, 128, 255};
    // Narrowing drops low bits. For RGBA4, 10, 20, 30, 40 shifted right by 4 give 0, 1, 1, 2, so
    // 0x0112. For R5G6B5 the same pixel gives 10 >> 3 = 1, 20 >> 2 = 5 and 30 >> 3 = 3. RGB5A1
    // keeps only the top bit of alpha: 40 gives 0 and 255 gives 1. Widening shifts back without
    // filling the low bits, so white in R5G6B5 becomes 248, 252, 248 and not 255.
    const Case cases[] = {
        {PixelFormat::RGBA8, PixelFormat::RGBA8, rgba, PixelFormat::RGBA8, rgba},
        // R>>4 G>>4 B>>4 A>>4 from the high nibble down.
        {PixelFormat::RGBA8, PixelFormat::RGBA4, rgba, PixelFormat::RGBA4, words({0x0112, 0xF08F})},
        {PixelFormat::RGBA8, PixelFormat::R5G6B5, rgba, PixelFormat::R5G6B5,
         words({(1u << 11) | (5u << 5) | 3u, (31u << 11) | 16u})},
        {PixelFormat::RGBA8, PixelFormat::RGB5A1, rgba, PixelFormat::RGB5A1,
         words({(1u << 11) | (2u << 6) | (3u << 1), (31u << 11) | (16u << 1) | 1u})},
        {PixelFormat::RGBA8, PixelFormat::A8, rgba, PixelFormat::A8, {40, 255}},
        {PixelFormat::RGB8,
         PixelFormat::RGBA8,
         {1, 2, 3, 4, 5, 6},
         PixelFormat::RGBA8,
         {1, 2, 3, 255, 4, 5, 6, 255}},
        {PixelFormat::L8,
         PixelFormat::RGBA8,
         {90, 200},
         PixelFormat::RGBA8,
         {90, 90, 90, 255, 200, 200, 200, 255}},
        {PixelFormat::LA8,
         PixelFormat::RGBA8,
         {90, 7, 0, 255},
         PixelFormat::RGBA8,
         {90, 90, 90, 7, 0, 0, 0, 255}},
        {PixelFormat::BGRA8,
         PixelFormat::RGBA8,
         {1, 2, 3, 4, 5, 6, 7, 8},
         PixelFormat::RGBA8,
         {3, 2, 1, 4, 7, 6, 5, 8}},
        {PixelFormat::RGBA4, PixelFormat::RGBA4, words({0x1234, 0xABCD}), PixelFormat::RGBA4,
         words({0x1234, 0xABCD})},
        {PixelFormat::R5G6B5,
         PixelFormat::RGBA8,
         words({0xFFFF, 0x0000}),
         PixelFormat::RGBA8,
         {248, 252, 248, 255, 0, 0, 0, 255}},
        {PixelFormat::A8, PixelFormat::A8, {77, 3}, PixelFormat::A8, {77, 3}},
        {PixelFormat::L8, PixelFormat::L8, {90, 200}, PixelFormat::L8, {90, 200}},
    };
    for (const Case& c : cases)
    {
        const char* name = backend::getPixelFormatInfo(c.source).name;
        auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
        // Each case is 2 pixels wide and 1 high, with its own byte count as the length.
        ASSERT_TRUE(texture->initWithData(c.pixels.data(), c.pixels.size(), c.source, c.render, 2, 1, false))
            << name;
        // The engine's record and the backend's must agree, or later size calculations would use
        // the wrong texel width.
        EXPECT_EQ(texture->getPixelFormat(), c.expectedFormat) << name;
        EXPECT_EQ(texture->getBackendTexture()->getTextureFormat(), c.expectedFormat) << name;
        EXPECT_EQ(readLevel(*texture, 0), c.expected)
            << name << " to " << backend::getPixelFormatInfo(c.render).name;
        EXPECT_EQ(texture->getBitsPerPixel(), backend::getPixelFormatInfo(c.expectedFormat).bitsPerPixel);
        // The picture fills the whole texture, so the largest S coordinate is exactly 1.
        EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    }
}

TEST_F(TextureGLTest, MipmapLevelsReadBackLevelByLevel)
{
    // 4 x 2, 2 x 1 and 1 x 1 levels, each of one colour of its own.
    const Bytes level0 = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                          255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const Bytes level1 = {0, 255, 0, 255, 0, 255, 0, 255};
    const Bytes level2 = {0, 0, 255, 128};
    // The entries only point at the bytes of the level vectors, which therefore have to outlive
    // both init calls.
    MipmapInfo levels[3];
    const Bytes* sources[3] = {&level0, &level1, &level2};
    for (int i = 0; i < 3; ++i)
    {
        levels[i].address = const_cast<unsigned char*>(sources[i]->data());
        levels[i].len = static_cast<int>(sources[i]->size());
    }
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    // The last argument is the premultiplied flag, which the texture must report back.
    ASSERT_TRUE(texture->initWithMipmaps(levels, 3, PixelFormat::RGBA8, PixelFormat::RGBA8, 4, 2, true));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_TRUE(texture->getBackendTexture()->hasMipmaps());
    for (std::size_t level = 0; level < 3; ++level)
        EXPECT_EQ(readLevel(*texture, level), *sources[level]) << "level " << level;

    // The converted chain: every level goes through the conversion on its own.
    auto converted = RefPtr<Texture2D>::adopt(new Texture2D());
    ASSERT_TRUE(converted->initWithMipmaps(levels, 3, PixelFormat::RGBA8, PixelFormat::RGBA4, 4, 2, false));
    // Green 0, 255, 0, 255 narrows to the nibbles 0, F, 0, F. The last level, 0, 0, 255, 128,
    // narrows to 0, 0, F, 8.
    EXPECT_EQ(readLevel(*converted, 1), words({0x0F0F, 0x0F0F}));
    EXPECT_EQ(readLevel(*converted, 2), words({0x00F8}));
}

TEST_F(TextureGLTest, ReloadWithAnotherSizeOrFormatGetsATextureOfItsOwn)
{
    const Bytes red(4 * 4 * 4, 0);
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    ASSERT_TRUE(
        texture->initWithData(red.data(), red.size(), PixelFormat::RGBA8, PixelFormat::RGBA8, 4, 4, false));
    // Taken once and used again after the reload: the backend object has to stay the same while
    // the native texture inside it is replaced.
    const auto* backendTexture = static_cast<const backend::TextureMTL*>(texture->getBackendTexture());
    const auto first = backendTexture->getMTLTexture();

    // 8 x 2 pixels take 64 bytes, just as the 4 x 4 ones did, so the byte count alone cannot
    // reveal the new shape.
    Bytes blue;
    for (int i = 0; i < 8 * 2; ++i)
        blue.insert(blue.end(), {0, 0, 255, 255});
    ASSERT_TRUE(
        texture->initWithData(blue.data(), blue.size(), PixelFormat::RGBA8, PixelFormat::RGBA8, 8, 2, false));
    EXPECT_EQ(texture->getPixelWidth(), 8);
    EXPECT_EQ(texture->getPixelHeight(), 2);
    // Had the old native texture been kept, its 4 x 4 size would not fit the new picture.
    EXPECT_NE(backendTexture->getMTLTexture(), first);
    EXPECT_EQ(backendTexture->getMTLTexture()->width(), 8u);
    EXPECT_EQ(readLevel(*texture, 0), blue);

    // Same size, another format.
    const Bytes alpha(8 * 2, 99);
    // Now one byte a texel, 16 in all. The sides do not change, so only the format can call for a
    // new texture.
    ASSERT_TRUE(
        texture->initWithData(alpha.data(), alpha.size(), PixelFormat::A8, PixelFormat::A8, 8, 2, false));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::A8);
    EXPECT_EQ(readLevel(*texture, 0), alpha);
}

TEST_F(TextureGLTest, StripUploadsGiveTheWholeUploadsTexels)
{
    struct Case
    {
        int channels;
        PixelFormat render;
        // Counted in decoded PNG bytes, not in bytes of the render format, which is why the
        // products below use the channel count.
        std::size_t bandBytes;
    };
    // 29 x 17 pictures: bands of one row, of several with a short last one, and of the whole.
    const Case cases[] = {
        {4, PixelFormat::RGBA8, 1},
        {4, PixelFormat::RGBA8, 3 * 29 * 4},
        {4, PixelFormat::RGBA4, 5 * 29 * 4},
        {4, PixelFormat::NONE, 1 << 20},
        {3, PixelFormat::RGBA8, 2 * 29 * 3},
        {3, PixelFormat::R5G6B5, 4 * 29 * 3},
        {2, PixelFormat::RGBA8, 1},
        {1, PixelFormat::NONE, 6 * 29},
        {1, PixelFormat::A8, 1},
    };
    // A band holds the whole rows that fit, and at least one. A limit of 1 byte gives 17 bands of
    // one row; 3 * 29 * 4 gives five bands of 3 rows and one of 2; 1 << 20 exceeds the 29 * 17 * 4
    // = 1972 bytes of the picture, so one band holds it all.
    for (const Case& c : cases)
    {
        const char* render =
            c.render == PixelFormat::NONE ? "the image's format" : backend::getPixelFormatInfo(c.render).name;
        SCOPED_TRACE(std::to_string(c.channels) + " channels to " + render + " in bands of " +
                     std::to_string(c.bandBytes) + " bytes");
        // The odd width matters: rows of 29 * 3 = 87 or of 29 bytes are no multiple of four, so a
        // wrong row alignment in the upload would show as slanted texels.
        const Bytes png = pngOf(29, 17, c.channels);
        // The reference result. Both textures come from the same PNG bytes, so a difference can
        // only come from the banding.
        const RefPtr<Texture2D> whole = wholeTexture(png, c.render);
        PngStrips strips;
        // The strips must be open before the texture reads from them, and a new reader is used for
        // each case.
        ASSERT_TRUE(strips.open(png.data(), static_cast<long long>(png.size())));
        auto banded = RefPtr<Texture2D>::adopt(new Texture2D());
        ASSERT_TRUE(banded->initWithStrips(strips, "/pictures/picture.png", c.render, c.bandBytes));
        EXPECT_EQ(banded->getPixelFormat(), whole->getPixelFormat());
        EXPECT_EQ(banded->getBackendTexture()->getTextureFormat(), whole->getPixelFormat());
        EXPECT_EQ(banded->getPixelWidth(), 29);
        EXPECT_EQ(banded->getPixelHeight(), 17);
        // Taken from the whole decode and not written out here, so the two paths must agree
        // whatever the channel count.
        EXPECT_EQ(banded->hasPremultipliedAlpha(), whole->hasPremultipliedAlpha());
        EXPECT_FLOAT_EQ(banded->getMaxT(), 1.0f);
        EXPECT_EQ(banded->getPath(), "/pictures/picture.png");
        EXPECT_EQ(readLevel(*banded, 0), readLevel(*whole, 0));
    }
}

TEST_F(TextureTest, MipmapChainsHalveEachSideDownToOne)
{
    struct Case
    {
        int width;
        int height;
        int levelCount;
        std::vector<std::pair<std::size_t, std::size_t>> uploaded;
    };
    // A side that has reached 1 stays there while the other goes on halving: 1 x 4, 1 x 2, 1 x 1.
    const Case cases[] = {
        {100, 60, 3, {{100, 60}, {50, 30}, {25, 15}}},
        {1, 4, 3, {{1, 4}, {1, 2}, {1, 1}}},
        // A third level has no place in the 2 x 1 chain: it is left out.
        {2, 1, 3, {{2, 1}, {1, 1}}},
    };
    for (const Case& c : cases)
    {
        std::vector<Bytes> storage;
        std::vector<MipmapInfo> levels;
        // Each level gets a buffer of the base size, more than the smaller ones need; surplus
        // bytes must not cause a refusal.
        for (int level = 0; level < c.levelCount; ++level)
            storage.emplace_back(static_cast<std::size_t>(c.width * c.height * 4), 0x55);
        for (Bytes& bytes : storage)
            levels.push_back({bytes.data(), static_cast<int>(bytes.size())});
        // Drops the uploads of the case before, so that the region index equals the level.
        recording->clear();
        ScopedLogCapture capture;
        auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
        ASSERT_TRUE(texture->initWithMipmaps(levels.data(), c.levelCount, PixelFormat::RGBA8,
                                             PixelFormat::RGBA8, c.width, c.height, false));
        const auto regions = uploadedRegions();
        // Fatal, because the loop below indexes the expected list by the number of regions.
        ASSERT_EQ(regions.size(), c.uploaded.size()) << c.width << " x " << c.height;
        for (std::size_t level = 0; level < regions.size(); ++level)
        {
            EXPECT_EQ(regions[level].width, c.uploaded[level].first)
                << c.width << " x " << c.height << " level " << level;
            EXPECT_EQ(regions[level].height, c.uploaded[level].second);
        }
    }
}

TEST_F(TextureTest, RefusalsAndFailedUploadsReturnFalseAndSayWhy)
{
    ScopedLogCapture capture;
    // 64 bytes are exactly one 4 x 4 RGBA8 level, so the 4 x 4 cases cannot fail for want of data.
    // An 8 x 8 level would need 256, which makes the short case, while 8 x 8 in ETC1 takes only
    // 32.
    const Bytes pixels(64, 0);
    const MipmapInfo level{const_cast<unsigned char*>(pixels.data()), 64};
    struct Case
    {
        const char* what;
        int count;
        PixelFormat format;
        int width;
        int height;
        int index;
    };
    // Only index 0 and the companion's index 1 exist, so 2 is the first index to be refused.
    const Case cases[] = {
        {"no levels", 0, PixelFormat::RGBA8, 4, 4, 0},
        {"a format without bits", 1, PixelFormat::NONE, 4, 4, 0},
        {"compressed blocks the device cannot sample", 1, PixelFormat::ETC1, 8, 8, 0},
        {"a level shorter than its size", 1, PixelFormat::RGBA8, 8, 8, 0},
        {"no size", 1, PixelFormat::RGBA8, 0, 4, 0},
        {"an index beyond the alpha companion", 1, PixelFormat::RGBA8, 4, 4, 2},
    };
    for (const Case& c : cases)
    {
        auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
        // Each refusal must add exactly one line: none would hide the cause, and several would
        // blur it.
        const std::size_t before = capture.lines().size();
        EXPECT_FALSE(texture->initWithMipmaps(&level, c.count, c.format, PixelFormat::RGBA8, c.width,
                                              c.height, false, c.index))
            << c.what;
        // A refused call leaves the new texture without a size.
        EXPECT_EQ(texture->getPixelWidth(), 0) << c.what;
        ASSERT_EQ(capture.lines().size(), before + 1) << c.what;
        EXPECT_THAT(capture.lines().back(), ::testing::StartsWith("TEXTURE: initWithMipmaps")) << c.what;
    }
    // Counted over all the cases together: the checks come before any upload.
    EXPECT_EQ(recording->count(RecordKind::REPLACE_REGION), 0u) << "nothing reached the device";
}

TEST_F(TextureTest, ImagesUploadInTheirFormatOrTheRenderFormat)
{
    ScopedLogCapture capture;
    const Bytes rgba = {10, 20, 30, 255, 40, 50, 60, 128};
    auto image = RefPtr<Image>::adopt(new Image());
    // The final true marks the pixels as premultiplied, and the textures below must take that
    // over.
    ASSERT_TRUE(image->initWithRawData(rgba.data(), static_cast<long long>(rgba.size()), 2, 1, 8, true));

    struct Case
    {
        PixelFormat render;
        PixelFormat expected;
    };
    // NONE keeps the image's own RGBA8. RGB8, LA8 and L8 are not given to this image as render
    // formats either: it stays RGBA8.
    for (const Case& c :
         {Case{PixelFormat::NONE, PixelFormat::RGBA8}, Case{PixelFormat::RGBA4, PixelFormat::RGBA4},
          Case{PixelFormat::RGB8, PixelFormat::RGBA8}, Case{PixelFormat::LA8, PixelFormat::RGBA8},
          Case{PixelFormat::L8, PixelFormat::RGBA8}})
    {
        auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
        ASSERT_TRUE(texture->initWithImage(image.get(), c.render));
        EXPECT_EQ(texture->getPixelFormat(), c.expected) << backend::getPixelFormatInfo(c.render).name;
        EXPECT_TRUE(texture->hasPremultipliedAlpha()) << "the image's flag";
    }

    // The default pixel format applies to initWithImage(image).
    Texture2D::setDefaultPixelFormat(PixelFormat::RGB5A1);
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    ASSERT_TRUE(texture->initWithImage(image.get()));
    // The default is static and shared by all textures, so it is put back before the checks; the
    // text test further down expects RGBA8.
    Texture2D::setDefaultPixelFormat(PixelFormat::RGBA8);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGB5A1);
    // Two RGB5A1 texels of 2 bytes.
    Bytes texels(4);
    ASSERT_TRUE(static_cast<const backend::TextureMTL*>(texture->getBackendTexture())
                    ->getMTLTexture()
                    ->getBytes(texels.data(), 4, {0, 0, 2, 1}, 0));
    // 10, 20, 30 shifted right by 3 give 1, 2, 3, and 40, 50, 60 give 5, 6, 7. Alpha 255 and 128
    // both have the top bit set, so both end in 1.
    EXPECT_EQ(texels,
              words({(1u << 11) | (2u << 6) | (3u << 1) | 1u, (5u << 11) | (6u << 6) | (7u << 1) | 1u}));

    // An image beyond the maximum texture size is refused.
    platform::metal::deviceAnswers().maxTextureSize = 1;
    auto refused = RefPtr<Texture2D>::adopt(new Texture2D());
    // The image is 2 pixels wide, one more than the limit just set.
    EXPECT_FALSE(refused->initWithImage(image.get(), PixelFormat::RGBA8));
    // The limit is restored first, so the null image below is refused for being null and not for
    // its size.
    platform::metal::deviceAnswers().maxTextureSize = 16384;
    EXPECT_FALSE(refused->initWithImage(nullptr));
}

TEST_F(TextureTest, StripUploadsWriteABandAtATimeAndStopAtABadOne)
{
    const Bytes png = pngOf(29, 17, 4);
    PngStrips strips;
    ASSERT_TRUE(strips.open(png.data(), static_cast<long long>(png.size())));
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    // The limit is 587 bytes and a row is 116, so 5 rows fit and the 7 spare bytes are not used
    // for part of a row.
    ASSERT_TRUE(texture->initWithStrips(strips, "picture.png", PixelFormat::RGBA8, 5 * 29 * 4 + 7));
    using Region = platform::metal::Region;
    // 17 rows in fives: 5, 5, 5 and the 2 that are left, each band starting where the last one
    // ended.
    const std::vector<Region> bands = {{0, 0, 29, 5}, {0, 5, 29, 5}, {0, 10, 29, 5}, {0, 15, 29, 2}};
    const std::vector<Region> regions = uploadedRegions();
    ASSERT_EQ(regions.size(), bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        EXPECT_EQ(regions[i].x, bands[i].x) << i;
        EXPECT_EQ(regions[i].y, bands[i].y) << i;
        EXPECT_EQ(regions[i].width, bands[i].width) << i;
        EXPECT_EQ(regions[i].height, bands[i].height) << i;
    }

    ScopedLogCapture capture;
    auto again = RefPtr<Texture2D>::adopt(new Texture2D());
    // Strips are read once from top to bottom; after a full upload there are no rows left to give.
    EXPECT_FALSE(again->initWithStrips(strips, "picture.png", PixelFormat::RGBA8)) << "every row was read";
    // Cut in its pixel data: the header reads, a later band does not, and the texture records nothing.
    const Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() * 2 / 3));
    // Opening the same reader again starts it on new data.
    ASSERT_TRUE(strips.open(cut.data(), static_cast<long long>(cut.size())));
    // One row a band, so some bands may reach the device before the cut is met; the call must fail
    // all the same.
    EXPECT_FALSE(again->initWithStrips(strips, "cut.png", PixelFormat::RGBA8, 29 * 4));
    // Size and path are still those of an empty texture, so a partial upload cannot pass for a
    // finished one.
    EXPECT_EQ(again->getPixelWidth(), 0);
    EXPECT_EQ(again->getPath(), "");
    EXPECT_TRUE(capture.contains("TEXTURE: initWithStrips failed: rows"));
}

TEST_F(TextureTest, TheAlphaCompanionGoesToIndexOne)
{
    // 2 x 2 texels: 16 bytes of RGBA8 colour and 4 bytes of A8 alpha.
    const Bytes colour(4 * 4, 200);
    const Bytes alpha(4, 7);
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    ASSERT_TRUE(texture->initWithData(colour.data(), colour.size(), PixelFormat::RGBA8, PixelFormat::RGBA8, 2,
                                      2, true));
    const MipmapInfo level{const_cast<unsigned char*>(alpha.data()), 4};
    // The last argument is the index. The main texture at index 0 has to be there first, as the
    // companion belongs to it.
    ASSERT_TRUE(texture->initWithMipmaps(&level, 1, PixelFormat::A8, PixelFormat::A8, 2, 2, false, 1));
    EXPECT_TRUE(texture->hasAlphaCompanion());
    EXPECT_EQ(texture->getBackendTexture()->getCount(), 2);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8) << "the main texture keeps its format";
    // readLevel sizes its rows by the backend's format, so this equals the 4 alpha bytes only if
    // that format has 8 bits a texel here, although getPixelFormat() still says RGBA8.
    EXPECT_EQ(readLevel(*texture, 0, 1), alpha);
}

// ---- Sampling, sizes and insets -------------------------------------------------------------------------

TEST_F(TextureTest, FilteringChangesTheSamplerOnlyWhenItChanges)
{
    const Bytes pixels(16, 0);
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    ASSERT_TRUE(texture->initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8, PixelFormat::RGBA8, 2,
                                      2, false));
    EXPECT_TRUE(texture->isAntialiasEnabled());
    // The flag and isAntialiasEnabled() must tell the same story.
    EXPECT_EQ(texture->getFlags() & Texture2D::ANTIALIAS, Texture2D::ANTIALIAS);

    // Setting up the texture may have made samplers already, so the counts below are relative to
    // this one.
    const std::size_t samplers = recording->count(RecordKind::NEW_SAMPLER_STATE);
    texture->useNearestFiltering();
    texture->useNearestFiltering();
    EXPECT_FALSE(texture->isAntialiasEnabled());
    EXPECT_EQ(recording->count(RecordKind::NEW_SAMPLER_STATE), samplers + 1)
        << "the second call changes nothing";
    texture->useLinearFiltering();
    EXPECT_TRUE(texture->isAntialiasEnabled());
    // Going back to linear is a change again and makes the second new sampler.
    EXPECT_EQ(recording->count(RecordKind::NEW_SAMPLER_STATE), samplers + 2);
}

TEST_F(TextureTest, ContentSizeIsInPointsAndSubDataWritesARectangle)
{
    // A handler that does nothing is in place for as long as the test uses the director, and is
    // removed once the director is gone.
    Director::setExitHandler([](int) {});
    // Points are pixels divided by the scale factor: 200 x 100 pixels at 2 are 100 x 50 points.
    Director::getInstance()->setContentScaleFactor(2.0f);
    const Bytes pixels(200 * 100 * 4, 0);
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    ASSERT_TRUE(texture->initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8, PixelFormat::RGBA8,
                                      200, 100, false));
    EXPECT_FLOAT_EQ(texture->getContentSize().width, 100.0f);
    EXPECT_FLOAT_EQ(texture->getContentSize().height, 50.0f);
    EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().width, 200.0f);
    // The scale factor goes with the director and does not reach later tests. The checks in points
    // have to come before this.
    Director::destroyInstance();
    Director::setExitHandler(nullptr);

    const Bytes patch = {1, 2, 3, 4, 5, 6, 7, 8};
    // Two texels at x 198 end at 200, exactly the right edge, in the last row. The largest
    // position that fits must be accepted.
    EXPECT_TRUE(texture->updateWithSubData(patch.data(), 198, 99, 2, 1));
    EXPECT_FALSE(texture->updateWithSubData(patch.data(), 0, 0, 0, 1)) << "nothing to write";
    // 199 + 2 = 201 is one past the width.
    EXPECT_FALSE(texture->updateWithSubData(patch.data(), 199, 99, 2, 1)) << "past the right edge";
    Bytes back(200 * 100 * 4);
    ASSERT_TRUE(static_cast<const backend::TextureMTL*>(texture->getBackendTexture())
                    ->getMTLTexture()
                    ->getBytes(back.data(), 800, {0, 0, 200, 100}, 0));
    // The patch covers the last two texels, so it is the last 8 bytes of the read with its rows of
    // 200 * 4 = 800 bytes.
    EXPECT_TRUE(std::equal(patch.begin(), patch.end(), back.end() - 8));
}

TEST_F(TextureTest, CapInsetsPerFrameFallBackToTheTexturesOwn)
{
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    EXPECT_FALSE(texture->hasNinePatchInfo());
    // No frame lives at this address. The pointer serves as a key only, so the inset methods must
    // not look behind it.
    auto* frame = reinterpret_cast<SpriteFrame*>(0x10);
    // A null frame stands for the texture's own insets, which answer for frames that have none.
    texture->setCapInsets(nullptr, Rect(1, 2, 3, 4));
    texture->setCapInsets(frame, Rect(5, 6, 7, 8));
    EXPECT_TRUE(texture->hasNinePatchInfo());
    EXPECT_EQ(texture->getCapInsets(frame).origin.x, 5.0f);
    texture->removeCapInsets(frame);
    // With its entry gone, the frame gets the texture's own origin of 1 instead of 5.
    EXPECT_EQ(texture->getCapInsets(frame).origin.x, 1.0f);
    EXPECT_EQ(texture->getCapInsets(nullptr).size.height, 4.0f);
}

TEST_F(TextureTest, TextRendersIntoATextureOfTheDefaultFormat)
{
    ScopedLogCapture capture;
    FontDefinition definition;
    definition._fontSize = 20;
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    // The 2 is the length of the text, passed apart from the pointer.
    ASSERT_TRUE(texture->initWithString("Hi", 2, definition));
    EXPECT_GT(texture->getPixelWidth(), 0);
    EXPECT_GT(texture->getPixelHeight(), 0);
    // Holds while the shared default format is RGBA8.
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8);

    // The length decides: with 0 the text counts as empty although the pointer leads to "Hi".
    EXPECT_FALSE(texture->initWithString("Hi", 0, definition)) << "empty text";
    // The same text and length succeeded above, so the alignment alone causes this refusal.
    definition._vertAlignment = 3;
    EXPECT_FALSE(texture->initWithString("Hi", 2, definition)) << "no such vertical alignment";
}

} // namespace
} // namespace kiln
