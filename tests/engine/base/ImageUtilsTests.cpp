/*
 * Covers images built into the program: the glyph sheet of the statistics labels, and sprites
 * decoded from Base64 PNG text. The tests follow an image from its bytes to decoded pixels, then
 * to a texture with an expected format, cache entry and reference count, and finally to the
 * director's labels or a sprite. The reference counts show who owns a texture, so an additional
 * retain or a missing release fails here. Tests that need a director use its fixture; the others
 * bring their own cache or clear the autorelease pool afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ImageUtils.h"
#include "engine/base/StatsGlyphImage.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace kiln
{
namespace
{

// Image helpers that reach the director.
class StatsDirectorTest : public kiln::testing::DirectorTest
{
};

// A 2 x 3 opaque red RGBA PNG file.
const char* const kRedPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAADCAYAAAC56t6BAAAAEUlEQVR42mP4z8DwH4QZMBgAoXkL9TArBRkAAAAAS"
    "UVORK5CYII=";
// The director's cache is searched with this key below, so it has to equal the key the director
// hands to the texture maker.
const char* const kStatsKey = "/kl_fps_images";

// Whether any pixel of the cell holding the character is opaque.
bool cellHasInk(const Image& image, char ch)
{
    // Cells are 12 x 32 pixels, counted from '.'. At a width of 999 a row holds 83 cells: '0' is
    // cell 2 and starts at x 24, 'v' is cell 72 and starts at x 864. A character before '.' gives
    // a negative cell, and cell 83 or higher would run past the 54 rows of the sheet, so neither
    // may be passed.
    const int cell = ch - '.';
    const int cellsPerRow = image.getWidth() / 12;
    const int x0 = (cell % cellsPerRow) * 12;
    const int y0 = (cell / cellsPerRow) * 32;
    const unsigned char* pixels = image.getData() + image.getDataOffset();
    for (int y = y0; y < y0 + 32; ++y)
    {
        for (int x = x0; x < x0 + 12; ++x)
        {
            // Alpha is the last of four bytes, so this holds only for RGBA8 pixels, a format the
            // test checks before calling.
            if (pixels[(y * image.getWidth() + x) * 4 + 3] != 0)
            {
                return true;
            }
        }
    }
    return false;
}

TEST(StatsGlyphImageTest, IsAPngWithACellForEveryCharacterTheLabelsShow)
{
    EXPECT_EQ(statsGlyphImageSize(), 28127);
    const unsigned char* bytes = statsGlyphImage();
    EXPECT_EQ(Image::detectFormat(bytes, statsGlyphImageSize()), Image::Format::PNG);

    Image* image = newStatsGlyphImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 999);
    EXPECT_EQ(image->getHeight(), 54);
    EXPECT_EQ(image->getPixelFormat(), backend::PixelFormat::RGBA8);
    // Asked again after decoding: the built-in bytes must still be at the same address and
    // readable for the next caller.
    EXPECT_EQ(statsGlyphImage(), bytes) << "the program's bytes are not handed over";
    EXPECT_EQ(statsGlyphImage()[0], 0x89);

    for (char ch : std::string("0123456789./:GLcalsvert"))
    {
        EXPECT_TRUE(cellHasInk(*image, ch)) << ch;
    }
    // A cell with no glyph, and the rows below the first row of cells, stay transparent.
    EXPECT_FALSE(cellHasInk(*image, 'A'));
    // Rows 32 to 53 hold 22 x 999 = 21,978 pixels; counting the inked ones gives a single failure
    // instead of one per pixel.
    const unsigned char* pixels = image->getData() + image->getDataOffset();
    int inkBelow = 0;
    for (int y = 32; y < 54; ++y)
    {
        for (int x = 0; x < 999; ++x)
        {
            inkBelow += pixels[(y * 999 + x) * 4 + 3] != 0;
        }
    }
    EXPECT_EQ(inkBelow, 0);
    image->release();
}

TEST(StatsGlyphImageTest, TextureIsCachedUnderTheKeyInSixteenBitRgba)
{
    EXPECT_EQ(makeStatsTexture(nullptr, kStatsKey), nullptr);

    auto* cache = new TextureCache();
    Texture2D* texture = makeStatsTexture(cache, kStatsKey);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->getTextureForKey(kStatsKey), texture);
    EXPECT_EQ(texture->getPixelWidth(), 999);
    EXPECT_EQ(texture->getPixelHeight(), 54);
    // The image decodes to RGBA8 but the texture is kept in RGBA4, which halves its pixel data:
    // 999 x 54 x 2 = 107,892 bytes instead of 215,784.
    EXPECT_EQ(texture->getPixelFormat(), backend::PixelFormat::RGBA4);
    EXPECT_EQ(texture->getReferenceCount(), 1u) << "only the cache holds it";

    // A second call finds the cached texture.
    EXPECT_EQ(makeStatsTexture(cache, kStatsKey), texture);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    cache->release();
}

TEST_F(StatsDirectorTest, InstalledMakerShowsTheStatisticsWithTheGlyphTexture)
{
    // A maker that returns null goes in first, so the texture found later can only come from the
    // maker installed over it.
    Director::setStatsTextureMaker([](TextureCache*, const std::string&) { return nullptr; });
    installStatsTextureMaker();
    Director* director = startDirector();
    director->setStatsDisplay(true);
    director->runWithScene(Scene::create());
    director->mainLoop(0.1f);

    LabelAtlas* rate = director->getFPSLabel();
    ASSERT_NE(rate, nullptr);
    ASSERT_NE(director->getDrawnBatchesLabel(), nullptr);
    ASSERT_NE(director->getDrawnVerticesLabel(), nullptr);
    Texture2D* texture = director->getTextureCache()->getTextureForKey(kStatsKey);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(rate->getTexture(), texture);
    EXPECT_EQ(texture->getPixelWidth(), 999);
    EXPECT_EQ(texture->getPixelFormat(), backend::PixelFormat::RGBA4);
    // One frame has run so far, hence exactly one visit.
    EXPECT_EQ(rate->getVisitCount(), 1u);

    // A new content scale rebuilds the labels over a fresh texture under the same key.
    director->setContentScaleFactor(2.0f);
    director->mainLoop(0.1f);
    ASSERT_NE(director->getFPSLabel(), nullptr);
    // A count of one shows that the fresh texture replaced the old one instead of being cached
    // beside it.
    EXPECT_EQ(director->getTextureCache()->getTextureCount(), 1u);
    EXPECT_EQ(director->getFPSLabel()->getTexture(),
              director->getTextureCache()->getTextureForKey(kStatsKey));
    // The expected scale is 1 / 2.0, the inverse of the content scale set above.
    EXPECT_FLOAT_EQ(director->getFPSLabel()->getScale(), 0.5f);
}

// Undoes what the tests leave behind: clearing the pool lets go of the autoreleased sprites, and
// the default pixel format, a static setting that one test changes, returns to RGBA8. Without the
// reset, later textures would be made in RGB5A1.
class SpriteFromBase64Test : public ::testing::Test
{
protected:
    void TearDown() override
    {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Texture2D::setDefaultPixelFormat(backend::PixelFormat::RGBA8);
    }
};

TEST_F(SpriteFromBase64Test, MakesASpriteOverANewTextureInTheDefaultFormat)
{
    // A default other than RGBA8 shows that the texture follows the setting and not the format of
    // the PNG.
    Texture2D::setDefaultPixelFormat(backend::PixelFormat::RGB5A1);
    Sprite* sprite = utils::spriteFromBase64Png(kRedPng);
    ASSERT_NE(sprite, nullptr);
    Texture2D* texture = sprite->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelWidth(), 2);
    EXPECT_EQ(texture->getPixelHeight(), 3);
    EXPECT_EQ(texture->getPixelFormat(), backend::PixelFormat::RGB5A1);
    EXPECT_FALSE(texture->isAntialiasEnabled()) << "built-in images are drawn with nearest filtering";
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 2, 3));
    EXPECT_EQ(texture->getReferenceCount(), 1u) << "the sprite holds the only reference";
    EXPECT_EQ(sprite->getReferenceCount(), 1u) << "autoreleased";

    // Two sprites never share a texture.
    Sprite* other = utils::spriteFromBase64Png(kRedPng);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->getTexture(), texture);
}

TEST_F(SpriteFromBase64Test, TextThatIsNotAnImageGivesNoSprite)
{
    // Too short, nothing decodable, and well-formed Base64 of bytes that are no image file.
    for (const char* text : {"", "iVB", "====", "!!!!!!!!", "aGVsbG8gd29ybGQh"})
    {
        EXPECT_EQ(utils::spriteFromBase64Png(text), nullptr) << text;
    }
    // A PNG cut short.
    const std::string truncated = std::string(kRedPng).substr(0, 60);
    // Sixty Base64 characters carry 45 bytes, enough for a PNG's 8-byte signature and 25-byte
    // header chunk but not for the whole file, so the failure has to come from decoding and not
    // from format detection.
    EXPECT_EQ(utils::spriteFromBase64Png(truncated), nullptr);
}

TEST_F(StatsDirectorTest, CachedSpriteUsesTheCacheFirstAndCachesNewImages)
{
    Director* director = startDirector(false);
    TextureCache* cache = director->getTextureCache();
    const std::string key = "/__halfCircleImage";

    // Absent and undecodable: nothing is cached.
    EXPECT_EQ(utils::cachedSpriteFromBase64Png("aGVsbG8gd29ybGQh", key), nullptr);
    // A failed decode must leave no entry, since a later call with this key would take it from the
    // cache.
    EXPECT_EQ(cache->getTextureForKey(key), nullptr);

    Sprite* first = utils::cachedSpriteFromBase64Png(kRedPng, key);
    ASSERT_NE(first, nullptr);
    Texture2D* cached = cache->getTextureForKey(key);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(first->getTexture(), cached);
    EXPECT_EQ(cached->getPixelWidth(), 2);
    EXPECT_TRUE(cached->isAntialiasEnabled()) << "cached textures keep their filtering";
    EXPECT_EQ(cached->getReferenceCount(), 2u) << "the cache and the sprite";

    // Once cached, the text is not decoded again.
    Sprite* second = utils::cachedSpriteFromBase64Png("not an image", key);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTexture(), cached);
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

} // namespace
} // namespace kiln
