// The skeletal demo scene, authored in the editor's XML form: converted by the converter program, loaded
// from its ".ksb" and drawn on headless OpenGL at known times. Each skeleton's coloured parts are where
// its pose puts them, the Spine clipping leaves the region outside its window empty and the additive
// slots brighten what they cover. Set VELMORA_FRAME_DIR to a folder to get the frames as PNGs.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/base/Scheduler.h"
#include "extensions/dragonbones/KLArmatureDisplay.h"
#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/spine/SkeletonAnimation.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/extensions/kilnstudio/skeletal/SkeletalReaderTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Color4B;

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kCyan(0, 255, 255, 255);
const Color4B kYellow(255, 255, 0, 255);

// Where each skeleton stands: the hero at (32, 96), the dragon at (96, 96), the spinner at (160, 96).
constexpr int kHeroX = 0, kDragonX = 64, kSpinnerX = 128, kRowY = 64;

class SkeletalDemoTest : public kiln::testing::OffscreenPixelTest
{
protected:
    SkeletalDemoTest() : OffscreenPixelTest(192) {}

    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        searchPaths = kiln::FileUtils::getInstance()->getOriginalSearchPaths();
        registerSkeletalReaders();
        for (const char* file : {"hero.plist", "hero.png", "spark.plist", "spark.png"})
            copy(studioArmatureFile(file), std::string("hero/") + file);
        copy(studioArmatureFile("hero.ExportJson"), "hero/Hero.ExportJson");
        files.track("hero/Hero.ExportJson");
        copy(dragonBonesFile("dragon_ske.json"), "dragon/Dragon_ske.json");
        copy(dragonBonesFile("dragon_tex.json"), "dragon/Dragon_tex.json");
        copy(dragonBonesFile("dragon_tex.png"), "dragon/dragon_tex.png");
        for (const char* file : {"spinner.skel", "spinner.atlas", "spinner.png"})
            copy(spineFile(file), std::string("spinner/") + file);
        kiln::FileUtils::getInstance()->addSearchPath(folder.string());
    }
    void TearDown() override
    {
        if (scene)
            scene->onExit();
        scene = nullptr;
        drain();
        ArmatureNodeReader::destroyDragonBonesFactory();
        SpineSkeletonDataCache::getInstance()->removeAllSkeletonData();
        spine::SkeletonBatch::destroyInstance();
        spine::SkeletonTwoColorBatch::destroyInstance();
        files.unloadAll();
        kiln::FileUtils::getInstance()->setSearchPaths(searchPaths);
        OffscreenPixelTest::TearDown();
    }

    void copy(const std::string& from, const std::string& as) const
    {
        std::filesystem::create_directories((folder / as).parent_path());
        std::filesystem::copy_file(from, folder / as, std::filesystem::copy_options::overwrite_existing);
    }

    // Runs the converter program on the demo scene; the layout it wrote.
    std::string convertDemo() const
    {
        const std::string layout = (folder / "SkeletalDemo.ksb").string();
        const std::string command = std::string("\"") + VELMORA_XML2KSB + "\" '" + VELMORA_FIXTURES_DIR +
                                    "/SkeletalDemo.xml' '" + layout + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return layout;
    }

    // Frames of 1/60 s through the director's scheduler, as the running game steps them.
    void play(int frames)
    {
        for (int i = 0; i < frames; ++i)
            director->getScheduler()->update(1.0f / 60.0f);
    }

    kiln::testing::TempFolder temp;
    std::filesystem::path folder{temp.path()};
    ArmatureFiles files;
    kiln::RefPtr<kiln::Node> scene;
    std::vector<std::string> searchPaths;
};

TEST_F(SkeletalDemoTest, ThreeSkeletonsPlayWhereTheirPosesPutThem)
{
    const std::string layout = convertDemo();
    scene = kiln::RefPtr<kiln::Node>(kiln::StudioLoader::createNodeFromFile(layout));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(dynamic_cast<Armature*>(scene->getChildByName("hero")), nullptr);
    ASSERT_NE(dynamic_cast<dragonBones::KLArmatureDisplay*>(scene->getChildByName("dragon")), nullptr);
    auto* spinner = dynamic_cast<spine::SkeletonAnimation*>(scene->getChildByName("spinner"));
    ASSERT_NE(spinner, nullptr);
    scene->onEnter();
    play(1); // a new clock entry's first update only starts it; the skeletons are 1/60 s in

    const auto start = frame(scene.get(), "skeletal-demo-start");
    // The hero: body 24..40 square, head above it, arm over the body's right edge.
    EXPECT_EQ(pixelAt(start, kHeroX + 30, kRowY + 30), kRed);
    EXPECT_EQ(pixelAt(start, kHeroX + 32, kRowY + 48), kGreen);
    EXPECT_EQ(pixelAt(start, kHeroX + 39, kRowY + 28), kBlue);
    EXPECT_EQ(pixelAt(start, kHeroX + 22, kRowY + 22), kBlack); // the body has not grown yet
    // The dragon: body, the tail mesh over it, the additive glow over black and brighter over the body.
    EXPECT_EQ(pixelAt(start, kDragonX + 30, kRowY + 32), kRed);
    EXPECT_EQ(pixelAt(start, kDragonX + 38, kRowY + 32), kCyan);
    EXPECT_EQ(pixelAt(start, kDragonX + 44, kRowY + 20), kYellow); // the nested gem
    const Color4B dragonGlow = pixelAt(start, kDragonX + 26, kRowY + 32);
    EXPECT_EQ(dragonGlow.r, 255);
    EXPECT_GT(dragonGlow.g, 100); // the body's red with white added
    EXPECT_GT(pixelAt(start, kDragonX + 16, kRowY + 32).r, 100);
    // The spinner: body, cape mesh, glow added over the body, gem clipped to its window.
    EXPECT_EQ(pixelAt(start, kSpinnerX + 36, kRowY + 40), kRed);
    EXPECT_EQ(pixelAt(start, kSpinnerX + 32, kRowY + 24), kGreen);
    const Color4B spinnerGlow = pixelAt(start, kSpinnerX + 28, kRowY + 40);
    EXPECT_EQ(spinnerGlow.r, 255);
    EXPECT_GT(spinnerGlow.g, 100);
    EXPECT_GT(pixelAt(start, kSpinnerX + 20, kRowY + 40).r, 100);
    EXPECT_EQ(pixelAt(start, kSpinnerX + 46, kRowY + 40), kYellow);
    EXPECT_EQ(pixelAt(start, kSpinnerX + 42, kRowY + 40), kBlack); // the gem outside the window
    EXPECT_EQ(pixelAt(start, kSpinnerX + 50, kRowY + 40), kBlack); // the window's empty part

    play(30); // 31 frames in: past half a second
    const auto later = frame(scene.get(), "skeletal-demo-later");
    // The hero's body has grown toward 1.5 times its size on the idle loop's second pass.
    EXPECT_EQ(pixelAt(later, kHeroX + 22, kRowY + 22), kRed);
    // The dragon's gem is keyed away and its glow has faded to about a quarter.
    EXPECT_EQ(pixelAt(later, kDragonX + 44, kRowY + 20), kBlack);
    EXPECT_LT(pixelAt(later, kDragonX + 16, kRowY + 32).r, 70);
    EXPECT_EQ(pixelAt(later, kDragonX + 30, kRowY + 32), kRed);
    // The spinner's torso stepped up by 4 at half a second and has eased back a little.
    EXPECT_EQ(pixelAt(later, kSpinnerX + 36, kRowY + 50), kRed);
    EXPECT_EQ(pixelAt(later, kSpinnerX + 36, kRowY + 34), kGreen);
    EXPECT_EQ(pixelAt(later, kSpinnerX + 42, kRowY + 44), kBlack); // still clipped
    EXPECT_EQ(pixelAt(later, 96, 180), kBlack);
}

} // namespace
} // namespace kilnstudio::testing
