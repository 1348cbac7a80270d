// Frames of the scene context's layers from the built bundle on headless OpenGL: the start screen, then
// the confirmation dialog over it behind the dialog layer's shade. With VELMORA_FRAME_DIR set, the frames
// are written as "shell_start.png" and "shell_confirm.png".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "framework/Kiln/NodeFactory.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/Kiln/ToolkitPixelSupport.h"
#include "tests/game/TestApplication.h"

namespace Velmora
{
namespace
{

// The design surface of a 828 x 1792 frame (828 x 1792 points) drawn at half size on the left of a
// square target.
constexpr int kSize = 896;
constexpr int kWidth = 414;

class SceneContextPixelTest : public Testing::ToolkitPixelTest
{
protected:
    SceneContextPixelTest() : ToolkitPixelTest(kSize) {}

    void SetUp() override
    {
        ToolkitPixelTest::SetUp();
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        savedSearchPaths = files->getSearchPaths();
        savedRoot = files->getDefaultResourceRootPath();
        files->setDefaultResourceRootPath(std::string(VELMORA_BUNDLE_DIR) + "/");
        files->setSearchPaths({VELMORA_BUNDLE_DIR, std::string(VELMORA_BUNDLE_DIR) + "/2x"});
        auto services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(), nullptr);
        services->application = std::make_shared<Testing::TestApplication>();
        services->text = std::make_shared<TextContext>(services->settings, services->application);
        scene = kiln::RefPtr<kiln::Scene>(kiln::Scene::create());
        root = kiln::Node::create();
        root->setContentSize(kiln::Size(2 * kWidth, 2 * kSize));
        root->setAnchorPoint(kiln::Vec2::ZERO);
        root->setScale(0.5f);
        scene->addChild(root);
        director->runWithScene(scene.get());
        director->mainLoop(0.0f); // the scene enters: its nodes' actions run from now on
        context = SceneContext::Create(root, services);
    }

    void TearDown() override
    {
        context.reset();
        scene = nullptr;
        kiln::FileUtils::getInstance()->setDefaultResourceRootPath(savedRoot);
        kiln::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        ToolkitPixelTest::TearDown();
    }

    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            director->getScheduler()->update(1.0f / 60.0f);
        drain();
    }

    std::vector<std::string> savedSearchPaths;
    std::string savedRoot;
    kiln::RefPtr<kiln::Scene> scene;
    kiln::Node* root = nullptr;
    std::shared_ptr<SceneContext> context;
};

TEST_F(SceneContextPixelTest, AnOpenDialogShadesTheSceneAndDrawsItsPanelInTheMiddle)
{
    ASSERT_NE(context, nullptr);
    auto start = std::make_shared<Scene::Scene>();
    start->factory = QethGames::Kiln::NodeFactory<kiln::Node>(context->nodeLoader,
                                                              "Scenes/StartScene/LayerOneCharacter.ksb");
    context->stack->Push(start, nullptr);
    Run(1.0f);
    const kiln::backend::PixelBuffer plain = frame(scene.get(), "shell_start");

    ASSERT_NE(context->confirmDialogFactory("Sell the car?", "For 1,200.", nullptr), nullptr);
    Run(1.0f);
    const kiln::backend::PixelBuffer shaded = frame(scene.get(), "shell_confirm");

    // The layer's shade: (16, 24, 32) at alpha 150 over the scene, at the corners the panel leaves free.
    const auto over = [](int below, int shade) { return (below * 105 + shade * 150 + 127) / 255; };
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 4}, {kWidth - 5, kSize - 5}})
    {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        const kiln::Color4B below = pixelAt(plain, x, y);
        const kiln::Color4B got = pixelAt(shaded, x, y);
        // Colour only: the target's alpha depends on the blend of the alpha channel.
        const kiln::Color4B expected(over(below.r, 16), over(below.g, 24), over(below.b, 32), got.a);
        EXPECT_TRUE(Testing::Near(got, expected, 2))
            << int(got.r) << "," << int(got.g) << "," << int(got.b) << " for " << int(expected.r) << ","
            << int(expected.g) << "," << int(expected.b);
    }
    // The dialog's light panel covers the middle, below its message, where the shaded scene would be dark.
    const kiln::Color4B panel = pixelAt(shaded, kWidth / 2, kSize / 2 - 60);
    EXPECT_GT(panel.r, 200);
    EXPECT_GT(panel.g, 200);
    EXPECT_LT(over(pixelAt(plain, kWidth / 2, kSize / 2 - 60).r, 16), 200);
}

} // namespace
} // namespace Velmora
