// Sprites drawn on headless OpenGL (Mesa) into an off-screen target and read back: texels land where the
// sprite's geometry puts them.

#include <string>
#include <vector>

#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::OffscreenPixelTest;

// Side of the square target in pixels. It leaves a border around both the 32-pixel sprite and the
// 16-pixel label, so uncovered pixels can be checked too.
constexpr int kSpriteSize = 64;

class SpritePixelTest : public OffscreenPixelTest
{
protected:
    SpritePixelTest() : OffscreenPixelTest(kSpriteSize) {}

    Texture2D* texture(int width, int height, const std::vector<std::uint8_t>& rgba, const std::string& key)
    {
        auto image = RefPtr<Image>::adopt(new Image());
        EXPECT_TRUE(image->initWithRawData(rgba.data(), static_cast<long long>(rgba.size()), width, height, 8,
                                           false));
        Texture2D* result = director->getTextureCache()->addImageForKey(image.get(), key);
        // Nearest filtering gives every magnified pixel the exact colour of one texel. Blended
        // neighbours would break the exact colour comparisons.
        result->useNearestFiltering();
        return result;
    }
};

TEST_F(SpritePixelTest, ASpriteShowsItsTexelsWhereTheyFall)
{
    // Rows top first: red, green over blue, white.
    const std::vector<std::uint8_t> texels = {255, 0, 0,   255, 0,   255, 0,   255,
                                              0,   0, 255, 255, 255, 255, 255, 255};
    Sprite* sprite = Sprite::createWithTexture(texture(2, 2, texels, "four"));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(8, 8);
    sprite->setScale(16); // each texel 16 x 16 pixels, the sprite from 8 to 40
    backend::PixelBuffer pixels = frame(sprite, "sprite_texels");
    ASSERT_EQ(pixels.width, kSpriteSize);
    // Samples sit at texel centres: 8 + 16 / 2 = 16 and 16 + 16 = 32. Pixel y counts from the
    // bottom, so the first row of the data, red and green, is expected at y 32 and the second at y
    // 16.
    EXPECT_EQ(pixelAt(pixels, 16, 32), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 32, 32), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 16, 16), Color4B(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 32, 16), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 8, 8), Color4B(0, 0, 255, 255)) << "the first pixel is covered";
    EXPECT_EQ(pixelAt(pixels, 40, 40), Color4B(0, 0, 0, 255)) << "the pixel past the last is not";

    // A flip mirrors the texels inside the same 8 to 40 square. Columns swap while rows stay, so
    // red and green trade places.
    sprite->setFlippedX(true);
    pixels = frame(sprite, "sprite_flipped");
    EXPECT_EQ(pixelAt(pixels, 16, 32), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 32, 16), Color4B(0, 0, 255, 255));
}

TEST_F(SpritePixelTest, ACharacterMapLabelDrawsOneCellPerCharacter)
{
    // Two 1 x 1 cells: 'A' red, 'B' green.
    const std::vector<std::uint8_t> cells = {255, 0, 0, 255, 0, 255, 0, 255};
    // A character picks its cell by its distance from 'A', so 'B' takes cell 1. The text runs
    // against the cell order, which tells a lookup by character from cells drawn in sequence.
    LabelAtlas* label = LabelAtlas::create("BA", texture(2, 1, cells, "cells"), 1, 1, 'A');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(8, 8);
    label->setScale(8); // each cell 8 x 8 pixels
    const backend::PixelBuffer pixels = frame(label, "label_atlas");
    // With 8-pixel cells starting at 8, 'B' covers 8 to 16 and 'A' 16 to 24, so x 28 lies beyond
    // the label.
    EXPECT_EQ(pixelAt(pixels, 12, 12), Color4B(0, 255, 0, 255)) << "'B' first";
    EXPECT_EQ(pixelAt(pixels, 20, 12), Color4B(255, 0, 0, 255)) << "then 'A'";
    EXPECT_EQ(pixelAt(pixels, 28, 12), Color4B(0, 0, 0, 255)) << "nothing past the text";
}

} // namespace
