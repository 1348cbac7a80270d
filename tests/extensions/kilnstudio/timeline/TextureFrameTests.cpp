/*
 * Checks that a texture key frame looks its name up among the cached sprite frames first and then
 * as a texture file, that it keeps the sprite's blend function, and that it ignores nodes which
 * are not sprites.
 */
#include <memory>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "tests/engine/2d/SpriteTestSupport.h"
#include "tests/extensions/kilnstudio/timeline/TimelineTestSupport.h"

namespace kilnstudio::timeline::testing
{
namespace
{

// Built on the sprite fixture, because the test needs real textures and the director's texture
// cache.
class TextureFrameTest : public kiln::testing::SpriteTest
{
};

TEST_F(TextureFrameTest, ShowsTheCachedFrameAndKeepsTheSpritesBlendFunction)
{
    kiln::Texture2D* sheetTexture = texture(16, 8, "sheet.png");
    auto sheet = std::make_shared<kiln::SpriteSheet>();
    sheet->path = "sheet.plist";
    // The right half of the 16 by 8 sheet.
    kiln::SpriteFrame* frame = kiln::SpriteFrame::create(sheetTexture, kiln::Rect(8, 0, 8, 8));
    kiln::SpriteFrameCache::getInstance()->insertFrame(sheet, "hero_1", frame);

    kiln::Sprite* sprite = kiln::Sprite::createWithTexture(texture(4, 4, "plain.png"));
    const kiln::BlendFunc additive{kiln::backend::BlendFactor::SRC_ALPHA, kiln::backend::BlendFactor::ONE};
    // Set before any seek, so a texture change that reset the blending would show up below.
    sprite->setBlendFunc(additive);

    TextureFrame* key = TextureFrame::create();
    key->setTextureName("hero_1");
    Timeline* timeline = Timeline::create();
    timeline->addFrame(key);
    timeline->setNode(sprite);
    timeline->seekFrame(0);
    EXPECT_EQ(sprite->getSpriteFrame()->getTexture(), sheetTexture);
    EXPECT_EQ(sprite->getBlendFunc(), additive);

    // Not a frame of the cache: the texture file of that name.
    TextureFrame* file = TextureFrame::create();
    file->setFrameIndex(5);
    file->setTextureName("plain.png");
    timeline->addFrame(file);
    // Set again so that the frame just added is bound to the sprite too.
    timeline->setNode(sprite);
    timeline->seekFrame(5);
    EXPECT_EQ(sprite->getTexture(), director->getTextureCache()->getTextureForKey("plain.png"));
    EXPECT_EQ(sprite->getBlendFunc(), additive);

    // Nodes that are no sprites are left alone.
    kiln::Node* node = kiln::Node::create();
    timeline->setNode(node);
    // Passes by returning, since a plain node has no texture to compare.
    timeline->seekFrame(0);
}

} // namespace
} // namespace kilnstudio::timeline::testing
