// The factory: skeleton and atlas files through the engine, the image beside the atlas, pixel formats,
// sprite frames, the one process-wide instance and clock.

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/dragonbones/DragonBonesNodeTestSupport.h"

namespace dragonBones::testing
{
namespace
{

using kiln::backend::PixelFormat;

// The base's SetUp has already made the factory member and loaded the "dragon" skeleton and atlas
// when a test body starts, so tests ask for "dragon" without loading it. Files that a test writes
// itself are loaded under other names.
class DragonBonesFactoryTest : public DragonBonesNodeTestOf<kiln::testing::RecordingDeviceTest>
{
protected:
    DragonBonesFactoryTest() : DragonBonesNodeTestOf(64) {}

    // gtest makes a new fixture object for each test, so each test writes into its own folder
    // object.
    kiln::testing::TempFolder folder;
};

// Covers the name cache, the choice between text and binary by path, and the three ways a load can
// fail.
TEST_F(DragonBonesFactoryTest, SkeletonFilesLoadOnceByNameAsTextOrBytes)
{
    // The path holds ".json", so the bytes are parsed as text. Working on a copy lets the test
    // delete the file without touching the fixture.
    const std::string copy = folder.write("anim/hero_ske.json", readBytes(dragonFixture("dragon_ske.json")));
    DragonBonesData* first = factory->loadDragonBonesData(copy, "hero");
    ASSERT_NE(first, nullptr);
    std::filesystem::remove(copy);
    EXPECT_EQ(factory->loadDragonBonesData(copy, "hero"), first); // kept: not read again

    // Without ".json" in the path: the binary form.
    const std::string binary =
        folder.write("anim/hero_ske.dbbin", readBytes(dragonFixture("dragon_ske.dbbin")));
    // The name differs from "hero" because a load under a name already held returns the kept data,
    // and the binary form would not be read at all.
    DragonBonesData* fromBytes = factory->loadDragonBonesData(binary, "hero-binary");
    ASSERT_NE(fromBytes, nullptr);
    // Both files describe the same skeleton, so the two parsers must arrive at the same integers
    // and the same armature list.
    EXPECT_EQ(fromBytes->intArray, first->intArray);
    EXPECT_EQ(fromBytes->armatureNames, first->armatureNames);

    // Capturing starts after the good loads. The silent failures, a missing file and an empty one,
    // come first because the log is expected to be empty until the malformed file adds its lines.
    kiln::ScopedLogCapture log;
    EXPECT_EQ(factory->loadDragonBonesData(folder / "missing_ske.json", "missing"), nullptr);
    EXPECT_EQ(factory->loadDragonBonesData(folder.write("empty_ske.json", ""), "empty"), nullptr);
    EXPECT_TRUE(log.lines().empty());
    // This is well-formed JSON with the wrong shape: "armature" is the number 3 where a list is
    // needed. The load returns null and, unlike the two above, logs the reason.
    EXPECT_EQ(factory->loadDragonBonesData(folder.write("bad_ske.json", "{\"armature\": 3}"), "bad"),
              nullptr);
    EXPECT_TRUE(log.contains("DRAGONBONES: skeleton"));
    EXPECT_TRUE(log.contains("\"armature\" is not a list"));
}

// Follows an atlas file to its texture and frames for the fixture, for an atlas in another folder,
// and for one whose image name is rejected.
TEST_F(DragonBonesFactoryTest, TheAtlasImageIsTheOneBesideTheAtlasFile)
{
    // One name can hold several atlases, so the lookup gives a list; the fixture's atlas is its
    // first entry.
    const auto* atlases = factory->getTextureAtlasData("dragon");
    ASSERT_NE(atlases, nullptr);
    auto* atlas = static_cast<KLTextureAtlasData*>(atlases->front());
    // The atlas file names its image relative to itself, and loading has replaced that name with
    // the full path.
    EXPECT_EQ(atlas->imagePath, dragonFixture("dragon_tex.png"));
    ASSERT_NE(atlas->getRenderTexture(), nullptr);
    EXPECT_EQ(atlas->getRenderTexture()->getPixelFormat(), kiln::Texture2D::getDefaultPixelFormat());

    // Each image's frame is cut from the page; the turned fin's is as the image stands, 16 x 8.
    auto* fin = static_cast<KLTextureData*>(atlas->getTexture("fin"));
    ASSERT_NE(fin->getSpriteFrame(), nullptr);
    EXPECT_TRUE(fin->getSpriteFrame()->isRotated());
    EXPECT_FLOAT_EQ(fin->getSpriteFrame()->getRectInPixels().size.width, 16.0f);
    EXPECT_FLOAT_EQ(fin->getSpriteFrame()->getRectInPixels().size.height, 8.0f);
    EXPECT_FLOAT_EQ(fin->getSpriteFrame()->getRectInPixels().origin.x, 48.0f);
    EXPECT_EQ(fin->getSpriteFrame()->getTexture(), atlas->getRenderTexture());

    // Another folder, another pixel format.
    folder.write("anim/hero_tex.png", readBytes(dragonFixture("dragon_tex.png")));
    // The image is already in place beside this file, because loading the atlas also loads its
    // texture. The line break inside the raw string is plain JSON white space.
    const std::string path =
        folder.write("anim/hero_tex.json", R"({"name": "hero", "imagePath": "hero_tex.png", "format": 3,
            "SubTexture": [{"name": "wide", "x": 0, "y": 0, "width": 20, "height": 10, "rotated": true}]})");
    auto* hero = static_cast<KLTextureAtlasData*>(factory->loadTextureAtlasData(path));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->imagePath, folder / "anim/hero_tex.png");
    ASSERT_NE(hero->getRenderTexture(), nullptr);
    EXPECT_EQ(hero->getRenderTexture()->getPixelFormat(), PixelFormat::RGBA4);
    // "wide" takes 20 x 10 on the page and is marked rotated, so its frame swaps the sides to 10 x
    // 20.
    const kiln::Rect& wide =
        static_cast<KLTextureData*>(hero->getTexture("wide"))->getSpriteFrame()->getRectInPixels();
    EXPECT_FLOAT_EQ(wide.size.width, 10.0f);
    EXPECT_FLOAT_EQ(wide.size.height, 20.0f);

    // A name that leaves the folder is refused: no texture, no frames.
    kiln::ScopedLogCapture log;
    const std::string escaping =
        folder.write("anim/bad_tex.json",
                     R"({"name": "bad", "imagePath": "../../secret.png", "SubTexture": [{"name": "a"}]})");
    // A rejected image does not fail the load: the atlas and its entry "a" exist, but without a
    // texture or a frame. Only a missing atlas file, as in the last check, gives null.
    auto* bad = static_cast<KLTextureAtlasData*>(factory->loadTextureAtlasData(escaping));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->getRenderTexture(), nullptr);
    EXPECT_EQ(static_cast<KLTextureData*>(bad->getTexture("a"))->getSpriteFrame(), nullptr);
    EXPECT_TRUE(log.contains("DRAGONBONES: image \"../../secret.png\""));
    EXPECT_EQ(factory->loadTextureAtlasData(folder / "none_tex.json"), nullptr);
}

// Frames belong to the page texture: setting the same one keeps them, clearing it drops them, and
// setting it again cuts new ones.
TEST_F(DragonBonesFactoryTest, FramesFollowTheRenderTexture)
{
    auto* atlas = static_cast<KLTextureAtlasData*>(factory->getTextureAtlasData("dragon")->front());
    // The test's own reference keeps the page alive while the atlas has no texture, since the same
    // page is set again further down.
    kiln::RefPtr<kiln::Texture2D> page(atlas->getRenderTexture());
    auto* body = static_cast<KLTextureData*>(atlas->getTexture("body"));
    // Good for comparison only until the texture is cleared, so it is not used after that.
    kiln::SpriteFrame* frame = body->getSpriteFrame();
    atlas->setRenderTexture(page.get()); // the same: nothing happens
    EXPECT_EQ(body->getSpriteFrame(), frame);
    atlas->setRenderTexture(nullptr);
    EXPECT_EQ(body->getSpriteFrame(), nullptr);
    atlas->setRenderTexture(page.get());
    ASSERT_NE(body->getSpriteFrame(), nullptr);
    EXPECT_FLOAT_EQ(body->getSpriteFrame()->getRectInPixels().size.width, 16.0f);

    kiln::RefPtr<kiln::Sprite> sprite(factory->getTextureDisplay("eye", "dragon"));
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 8.0f);
    // With no atlas named and no image of that name loaded, the result is null.
    EXPECT_EQ(factory->getTextureDisplay("nothing"), nullptr);
}

TEST_F(DragonBonesFactoryTest, OneInstanceAndOneClockForEveryFactory)
{
    DragonBones* instance = KLFactory::getDragonBonesInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(DragonBones::yDown);
    // The scheduler entry is keyed by the factory's address, which is why the optional is
    // dereferenced before its address is taken.
    EXPECT_TRUE(director->getScheduler()->isScheduled("dragonBonesClock", &*factory));
    EXPECT_NE(factory->getSoundEventManager(), nullptr);
    EXPECT_EQ(factory->getSoundEventManager(), instance->getEventManager());

    // Destroyed at the end of the test body, so before TearDown destroys the shared instance and
    // the first factory.
    KLFactory second;
    EXPECT_EQ(KLFactory::getDragonBonesInstance(), instance);
    // A second clock entry would advance the shared clock twice a frame; the pose checked below
    // would then be the one for 0.5 seconds.
    EXPECT_FALSE(director->getScheduler()->isScheduled("dragonBonesClock", &second));

    // The clock advances what the factories build, with the frame's time.
    ASSERT_NE(second.loadDragonBonesData(dragonFixture("dragon_ske.json"), "again"), nullptr);
    KLArmatureDisplay* display = second.buildArmatureDisplay("Dragon", "again");
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(instance->getClock()->contains(display->getArmature()));
    // The whole 0.25 seconds counts because SetUp's tick of zero has already started the entry's
    // timer. The tail then stands at 22.5.
    tick(0.25f);
    EXPECT_NEAR(display->getArmature()->getBone("tail")->animationPose.rotation, 22.5f, 1e-4f);
    // An armature name found in no loaded skeleton gives null.
    EXPECT_EQ(second.buildArmatureDisplay("Wyrm"), nullptr);
}

} // namespace
} // namespace dragonBones::testing
