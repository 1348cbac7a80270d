#include "game/Scene/ScreenMemory.h"

#include "tests/game/Scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"

namespace Velmora::Scene
{
namespace
{

using testing::ManualStackLayer;

// Screens that each show one sprite of a frame of their own texture, registered in the engine's caches
// under the screen's name from a sheet of that name, and a dialog outside the stack that shows one more.
class ScreenMemoryTest : public testing::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        layer = Hold(ManualStackLayer::Create(log));
        scene->addChild(layer);
        stack = std::make_shared<Stack>(layer);
        memory = std::make_unique<ScreenMemory>(stack);
        textures = director->getTextureCache();
    }

    void TearDown() override
    {
        memory.reset();
        stack.reset();
        kiln::SpriteFrameCache::getInstance()->clear();
        textures->removeAllTextures();
        SceneTest::TearDown();
    }

    // The frame under the name, of a 2 x 2 texture under the same name, from the sheet "<sheet>.plist"; only
    // the caches hold them.
    kiln::SpriteFrame* Register(const std::string& name, const std::string& sheetName)
    {
        const std::vector<unsigned char> pixels(2 * 2 * 4, 200);
        auto image = kiln::RefPtr<kiln::Image>::adopt(new kiln::Image());
        EXPECT_TRUE(image->initWithRawData(pixels.data(), 16, 2, 2, 8));
        kiln::Texture2D* texture = textures->addImageForKey(image.get(), name);
        EXPECT_NE(texture, nullptr) << name;
        if (texture == nullptr)
            return nullptr;
        kiln::SpriteFrame* frame = kiln::SpriteFrame::create(texture, kiln::Rect(0, 0, 2, 2));
        std::shared_ptr<kiln::SpriteSheet>& sheet = sheets[sheetName];
        if (sheet == nullptr)
        {
            sheet = std::make_shared<kiln::SpriteSheet>();
            sheet->path = sheetName + ".plist";
        }
        kiln::SpriteFrameCache::getInstance()->insertFrame(sheet, name, frame);
        return frame;
    }

    // Builds a node with one sprite of the screen's frame, registered anew when the caches let it go.
    struct ScreenFactory
    {
        ScreenMemoryTest* test;
        Location location;

        kiln::Node* Create(const kiln::Vec2&) const
        {
            kiln::Node* node = kiln::Node::create();
            const std::string name = ToString(location);
            node->addChild(kiln::Sprite::createWithSpriteFrame(test->Register(name, name)));
            return node;
        }
    };

    std::shared_ptr<Scene> Screen(Location location)
    {
        auto made = std::make_shared<Scene>();
        made->location = location;
        made->factory = ScreenFactory{this, location};
        return made;
    }

    bool Cached(Location location) const
    {
        const std::string name = ToString(location);
        return textures->getTextureForKey(name) != nullptr &&
               kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }

    ManualStackLayer* layer = nullptr;
    std::shared_ptr<Stack> stack;
    std::unique_ptr<ScreenMemory> memory;
    kiln::TextureCache* textures = nullptr;
    std::map<std::string, std::shared_ptr<kiln::SpriteSheet>> sheets;
};

TEST_F(ScreenMemoryTest, ALeftScreensFramesAndTexturesGoInTheNextUpdateWhatIsShownStays)
{
    kiln::Sprite* dialog = kiln::Sprite::createWithSpriteFrame(Register("dialog", "dialog"));
    scene->addChild(dialog);
    Register("unused", "unused");
    stack->Push(Screen(Location::MainScene), nullptr);
    frame();
    EXPECT_TRUE(Cached(Location::MainScene)) << "the first screen left nothing";
    EXPECT_NE(textures->getTextureForKey("unused"), nullptr) << "nothing is released before a screen is left";

    stack->Push(Screen(Location::JobScene), nullptr);
    // A frame of the job screen's sheet that nothing shows yet, looked up by name later.
    Register("later", ToString(Location::JobScene));
    layer->OnAnimationFinished();
    // What was made in this frame is held by nothing else once its pool is drained.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    // The change has finished, but the node of the screen left still goes with the layer's step.
    EXPECT_TRUE(Cached(Location::MainScene));
    frame();

    EXPECT_FALSE(Cached(Location::MainScene)) << "the covered screen's node was dropped with its sprite";
    EXPECT_EQ(textures->getTextureForKey("unused"), nullptr);
    EXPECT_TRUE(Cached(Location::JobScene)) << "the screen on top shows it";
    EXPECT_NE(kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName("later"), nullptr)
        << "a sheet the screen on top shows keeps all its frames";
    EXPECT_NE(textures->getTextureForKey("dialog"), nullptr) << "a sprite outside the stack shows it";
    EXPECT_NE(kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName("dialog"), nullptr);

    // Back on the first screen: its factory loads what it shows again; the job screen's go.
    stack->Pop(nullptr);
    layer->OnAnimationFinished();
    frame();
    EXPECT_TRUE(Cached(Location::MainScene));
    EXPECT_FALSE(Cached(Location::JobScene));
}

TEST_F(ScreenMemoryTest, TexturesWaitForTheNextFrameDrawnAndAScreenLoadedAgainMeanwhileTakesThemBack)
{
    stack->Push(Screen(Location::MainScene), nullptr);
    frame();
    kiln::Texture2D* mainTexture = textures->getTextureForKey(ToString(Location::MainScene));
    ASSERT_NE(mainTexture, nullptr);

    director->setDrawingFrames(false);
    stack->Push(Screen(Location::JobScene), nullptr);
    layer->OnAnimationFinished();
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    frame();
    frame();
    EXPECT_EQ(kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(ToString(Location::MainScene)),
              nullptr)
        << "the frames go in the next update, drawn or not";
    EXPECT_EQ(textures->getTextureForKey(ToString(Location::MainScene)), mainTexture)
        << "the texture waits for a frame drawn";

    // Back on the first screen before any frame is drawn: it shows the texture it had, not a copy.
    stack->Pop(nullptr);
    layer->OnAnimationFinished();
    frame();
    EXPECT_TRUE(Cached(Location::MainScene));
    EXPECT_EQ(textures->getTextureForKey(ToString(Location::MainScene)), mainTexture);
    EXPECT_NE(textures->getTextureForKey(ToString(Location::JobScene)), nullptr);

    director->setDrawingFrames(true);
    frame();
    EXPECT_FALSE(Cached(Location::JobScene)) << "the first frame drawn lets the job screen's texture go";
    EXPECT_EQ(textures->getTextureForKey(ToString(Location::MainScene)), mainTexture);
}

// A purge of the caches (a life ending) lets the textures go only with the next frame drawn; a load in
// between takes them back.
TEST_F(ScreenMemoryTest, TexturesKeptThroughAPurgeGoWithTheNextFrameDrawn)
{
    Register("again", "again");
    Register("once", "once");
    kiln::Texture2D* again = textures->getTextureForKey("again");
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    director->setDrawingFrames(false);
    ScreenMemory::KeepTexturesUntilTheNextDraw();
    // What the director's purge does to frames and textures (the test's director has no view to purge).
    kiln::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    textures->removeUnusedTextures();
    frame();
    EXPECT_EQ(kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName("again"), nullptr);
    ASSERT_EQ(textures->getTextureForKey("again"), again) << "kept through the purge";
    kiln::Sprite* shown = kiln::Sprite::createWithSpriteFrame(Register("again", "again"));
    scene->addChild(shown);
    EXPECT_EQ(shown->getTexture(), again) << "loaded again, it is the texture kept";

    director->setDrawingFrames(true);
    frame();
    EXPECT_EQ(textures->getTextureForKey("once"), nullptr) << "the frame drawn lets go of what nothing shows";
    EXPECT_EQ(textures->getTextureForKey("again"), again);
}

} // namespace
} // namespace Velmora::Scene
