// The main screen's layout from the built bundle, bound as a play-through binds it over a stand-in
// context, on headless OpenGL. With VELMORA_FRAME_DIR set, the frame is written as "main_screen.png".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/MainScene/AnimationParametersController.h"
#include "game/MainScene/Context.h"
#include "game/MainScene/ProgressBars.h"
#include "game/SceneContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/Kiln/ToolkitPixelSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/MainScene/FakeContext.h"
#include "tests/game/TestApplication.h"

namespace Velmora::MainScene
{
namespace
{

// The 828 x 1792 design surface drawn at half size on the left of a square target.
constexpr int kSize = 896;
constexpr int kWidth = 414;

class MainLayoutTest : public Velmora::Testing::ToolkitPixelTest
{
protected:
    MainLayoutTest() : ToolkitPixelTest(kSize) {}

    void SetUp() override
    {
        ToolkitPixelTest::SetUp();
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        savedSearchPaths = files->getSearchPaths();
        savedRoot = files->getDefaultResourceRootPath();
        files->setDefaultResourceRootPath(std::string(VELMORA_BUNDLE_DIR) + "/");
        files->setSearchPaths({VELMORA_BUNDLE_DIR, std::string(VELMORA_BUNDLE_DIR) + "/2x"});
        services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(), nullptr);
        services->application = std::make_shared<Velmora::Testing::TestApplication>();
        services->text = std::make_shared<TextContext>(services->settings, services->application);
        scene = kiln::RefPtr<kiln::Scene>(kiln::Scene::create());
        root = kiln::Node::create();
        root->setContentSize(kiln::Size(2 * kWidth, 2 * kSize));
        root->setAnchorPoint(kiln::Vec2::ZERO);
        root->setScale(0.5f);
        scene->addChild(root);
        director->runWithScene(scene.get());
        director->mainLoop(0.0f);
        loader = std::make_shared<QethGames::KilnStudio::NodeLoader>();
        (void)SceneContext::BindNodeLoader(services, loader);
        context = std::make_shared<Testing::FakeContext>(services);
        money = AnimationContext::Create(root, nullptr);
    }

    void TearDown() override
    {
        screen = nullptr;
        context.reset();
        loader.reset();
        scene = nullptr;
        kiln::FileUtils::getInstance()->setDefaultResourceRootPath(savedRoot);
        kiln::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        ToolkitPixelTest::TearDown();
    }

    // The main screen, loaded at the design size into the scene.
    void Open()
    {
        ASSERT_EQ(Context::BindNodeLoader(context, money, loader), loader);
        screen = loader->Create("Scenes/MainScene/Layer.ksb", kiln::Vec2(2 * kWidth, 2 * kSize));
        ASSERT_NE(screen, nullptr);
        root->addChild(screen);
    }

    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            director->getScheduler()->update(1.0f / 60.0f);
        drain();
    }

    kiln::Node* Find(const std::string& name) const { return QethGames::Kiln::FindNode(screen, name); }
    std::string TextOf(const std::string& name) const
    {
        auto* label = dynamic_cast<kiln::ui::Text*>(Find(name));
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->getString() : std::string();
    }

    std::vector<std::string> savedSearchPaths;
    std::string savedRoot;
    std::shared_ptr<ApplicationContext> services;
    kiln::RefPtr<kiln::Scene> scene;
    kiln::Node* root = nullptr;
    kiln::Node* screen = nullptr;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<Testing::FakeContext> context;
    std::shared_ptr<AnimationContext> money;
};

TEST_F(MainLayoutTest, TheScreenShowsTheCharactersStateAndFollowsIt)
{
    context->name = "Ann";
    Testing::Change(context->health, HealthPoints(80.9));
    Testing::Change(context->happiness, HappinessPoints(25.0));
    Testing::Change(context->profit, Coins(-40));
    context->inventory[static_cast<int>(InventoryCategory::Food)]->value = "Food3";
    context->inventory[static_cast<int>(InventoryCategory::Accommodation)]->value = "Accommodation1";
    Open();
    Run(0.5f);

    EXPECT_EQ(TextOf("Name"), "Ann");
    EXPECT_EQ(TextOf("Age"), "30 years");
    EXPECT_EQ(TextOf("YearsLeft"), "45 years");
    EXPECT_EQ(TextOf("DayAndMonth"), "Jan 1");
    EXPECT_EQ(TextOf("Year"), "2020");
    EXPECT_EQ(TextOf("Summary"), "Ann, 30/45 years");
    EXPECT_EQ(TextOf("Balance"), "1K");
    EXPECT_EQ(TextOf("Result"), "$-40");
    EXPECT_EQ(TextOf("Income"), "300");
    auto* health = dynamic_cast<LinearProgressBar*>(Find("HealthBar"));
    ASSERT_NE(health, nullptr);
    ASSERT_NE(health->GetFill(), nullptr);
    EXPECT_NEAR(health->GetFill()->getContentSize().width, 0.809f * health->getContentSize().width, 0.01f);
    EXPECT_EQ(TextOf("Procent"), "80%") << "the health panel's percentage comes first";
    EXPECT_EQ(Find("ImageIncrease")->getOpacity(), 0) << "a loss at load";
    EXPECT_EQ(Find("Pointer")->getOpacity(), 0);
    EXPECT_TRUE(Find("ItemFood")->isVisible());
    EXPECT_FALSE(Find("EmptyFood")->isVisible());
    EXPECT_FALSE(Find("ItemMarital")->isVisible());
    EXPECT_TRUE(Find("EmptyMarital")->isVisible());
    EXPECT_TRUE(Find("ItemAccommodation")->isVisible()) << "the JPEG picture";
    EXPECT_FALSE(Find("JobTimer")->isVisible()) << "nothing to count without a game";
    EXPECT_TRUE(Find("Left")->isVisible());
    const auto* happiness =
        QethGames::Kiln::GetComponent<AnimationParametersController>(Find("HappinessPanel"));
    ASSERT_NE(happiness, nullptr);
    ASSERT_EQ(happiness->GetPanels().size(), 1u) << "the nested bar panel";
    EXPECT_EQ(happiness->GetLevel(), AnimationParametersController::Animations::Percents30);

    const kiln::backend::PixelBuffer pixels = frame(scene.get(), "main_screen");
    // The health fill ends at 80.9 % of its bar: its red is left of that point and the track right of it.
    const kiln::Vec2 bar = health->convertToWorldSpace(kiln::Vec2::ZERO);
    const float barWidth = health->getContentSize().width * 0.5f;
    const int y = static_cast<int>(bar.y + 9.0f * 0.5f * 2.0f);
    const kiln::Color4B filled = pixelAt(pixels, static_cast<int>(bar.x + barWidth * 0.5f), y);
    const kiln::Color4B empty = pixelAt(pixels, static_cast<int>(bar.x + barWidth * 0.95f), y);
    EXPECT_GT(filled.r, 180) << "health red";
    EXPECT_LT(filled.g, 120);
    EXPECT_LT(empty.r, filled.r) << "the track beyond the fill";

    // A month later.
    Testing::Change(context->age, 31);
    Testing::Change(context->date, Date{0, 1, 2019});
    Testing::Change(context->premiums[static_cast<int>(BuffType::Immortal)], true);
    Testing::Change(context->happiness, HappinessPoints(90.0));
    Run(1.5f);
    EXPECT_EQ(TextOf("Age"), "31 years");
    EXPECT_EQ(TextOf("DayAndMonth"), "Feb 1");
    EXPECT_FALSE(Find("Left")->isVisible()) << "immortal: no years left to show";
    EXPECT_TRUE(Find("ImmortalBuff")->isVisible());
    EXPECT_EQ(happiness->GetLevel(), AnimationParametersController::Animations::Normal);
}

} // namespace
} // namespace Velmora::MainScene
