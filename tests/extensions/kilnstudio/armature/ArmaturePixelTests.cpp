// The fixture armature drawn on headless OpenGL: skins in bone z order under one model-view matrix, the
// nested armature drawn by its bone, and a key frame's additive blend. Set VELMORA_FRAME_DIR to a folder to
// get the frames as PNGs.

#include <gtest/gtest.h>

#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/ArmatureAnimation.h"
#include "tests/extensions/kilnstudio/armature/ArmatureTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Color4B;

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kSky(0, 128, 255, 255);
const Color4B kMagenta(255, 0, 255, 255);

class ArmaturePixelTest : public kiln::testing::OffscreenPixelTest
{
protected:
    ArmaturePixelTest() : OffscreenPixelTest(64) {}
    void TearDown() override
    {
        files.unloadAll();
        OffscreenPixelTest::TearDown();
    }

    ArmatureFiles files;
};

TEST_F(ArmaturePixelTest, SkinsDrawInBoneOrderAndAnAdditiveFrameBrightens)
{
    files.load(armatureFixture("hero.ExportJson"));
    kiln::RefPtr<Armature> hero(Armature::create("Hero"));
    ASSERT_TRUE(hero);
    hero->setPosition(32, 32);
    hero->getBone("spark")->changeDisplayByIndex(-1, false);
    hero->getAnimation()->play("idle", 0);
    hero->getAnimation()->gotoAndPause(0);

    const auto idle = frame(hero.get(), "armature-idle");
    EXPECT_EQ(pixelAt(idle, 30, 30), kRed);     // body, 24..40 square
    EXPECT_EQ(pixelAt(idle, 32, 48), kGreen);   // head, above the body from y 44
    EXPECT_EQ(pixelAt(idle, 39, 28), kBlue);    // arm (z 1) over the body (z 0)
    EXPECT_EQ(pixelAt(idle, 44, 18), kBlue);    // arm below the shoulder at (42, 32)
    EXPECT_EQ(pixelAt(idle, 25, 33), kMagenta); // the nested gem (z 3) over the body
    EXPECT_EQ(pixelAt(idle, 19, 29), kMagenta);
    EXPECT_EQ(pixelAt(idle, 5, 60), kBlack);
    EXPECT_EQ(pixelAt(idle, 32, 54), kBlack); // above the head

    // Walk shows the second skin with (SRC_ALPHA, ONE): added to the body where they overlap.
    hero->getAnimation()->play("walk", 0);
    hero->getAnimation()->gotoAndPause(0);
    const auto walk = frame(hero.get(), "armature-walk");
    EXPECT_EQ(pixelAt(walk, 44, 18), kSky);
    EXPECT_EQ(pixelAt(walk, 39, 28), Color4B(255, 128, 255, 255));
    EXPECT_EQ(pixelAt(walk, 30, 30), kRed);
    EXPECT_EQ(pixelAt(walk, 20, 30), kBlack); // no gem track in walk: hidden
}

} // namespace
} // namespace kilnstudio::testing
