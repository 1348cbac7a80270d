// The main screen's layout from the built bundle, bound as a play-through binds it over a stand-in
// context, on headless OpenGL. With VELMORA_FRAME_DIR set, the frame is written as "main_screen.png".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/MainScene/AnimationParametersController.h"
#include "game/MainScene/Context.h"
#include "game/MainScene/ProgressBars.h"
#include "game/SceneContext/SceneContext.h"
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
// Half of the design width, 828 / 2, as kSize is half of the height, 1792 / 2. The tests write 2 *
// kWidth and 2 * kSize where they need design units.
constexpr int kWidth = 414;

class MainLayoutTest : public Velmora::Testing::ToolkitPixelTest
{
protected:
    MainLayoutTest() : ToolkitPixelTest(kSize) {}

    void SetUp() override
    {
        ToolkitPixelTest::SetUp();
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        // The file utilities are one shared instance, so the paths are saved before they are
        // replaced and TearDown can put them back for the tests that follow.
        savedSearchPaths = files->getSearchPaths();
        savedRoot = files->getDefaultResourceRootPath();
        files->setDefaultResourceRootPath(std::string(VELMORA_BUNDLE_DIR) + "/");
        files->setSearchPaths({VELMORA_BUNDLE_DIR, std::string(VELMORA_BUNDLE_DIR) + "/2x"});
        services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(), nullptr);
        services->application = std::make_shared<Velmora::Testing::TestApplication>();
        // The text context takes the application as an argument, so the application has to be
        // assigned first.
        services->text = std::make_shared<TextContext>(services->settings, services->application);
        scene = kiln::RefPtr<kiln::Scene>(kiln::Scene::create());
        root = kiln::Node::create();
        // The root keeps the design size of 828 x 1792 and is scaled by one half, so it covers 414
        // x 896 pixels. Children are laid out in design units and need not know about the scale.
        // The anchor at the corner keeps that corner in place when the root shrinks.
        root->setContentSize(kiln::Size(2 * kWidth, 2 * kSize));
        root->setAnchorPoint(kiln::Vec2::ZERO);
        root->setScale(0.5f);
        scene->addChild(root);
        director->runWithScene(scene.get());
        // One frame with no time passed lets the director make the scene the running one before
        // anything is loaded into it.
        director->mainLoop(0.0f);
        loader = std::make_shared<QethGames::KilnStudio::NodeLoader>();
        (void)SceneContext::BindNodeLoader(services, loader);
        context = std::make_shared<Testing::FakeContext>(services);
        money = AnimationContext::Create(root, nullptr);
    }

    void TearDown() override
    {
        // A plain pointer into the scene tree, cleared before the scene that holds the node is
        // released.
        screen = nullptr;
        context.reset();
        loader.reset();
        scene = nullptr;
        kiln::FileUtils::getInstance()->setDefaultResourceRootPath(savedRoot);
        kiln::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        // The base class goes last, as it came first in SetUp: the steps above still use the
        // engine.
        ToolkitPixelTest::TearDown();
    }

    // The main screen, loaded at the design size into the scene.
    void Open()
    {
        // The loader must know the main scene's context before it creates the layout, since the
        // nodes are bound while they are loaded. Binding is expected to hand back the same loader.
        ASSERT_EQ(Context::BindNodeLoader(context, money, loader), loader);
        screen = loader->Create("Scenes/MainScene/Layer.ksb", kiln::Vec2(2 * kWidth, 2 * kSize));
        ASSERT_NE(screen, nullptr);
        root->addChild(screen);
    }

    // Advances the scheduler in steps of a sixtieth of a second instead of one jump, then drains
    // what is still pending.
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under 30 is not cut to
        // 29: half a second makes 30 steps, a second and a half makes 90.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            director->getScheduler()->update(1.0f / 60.0f);
        drain();
    }

    kiln::Node* Find(const std::string& name) const { return QethGames::Kiln::FindNode(screen, name); }
    std::string TextOf(const std::string& name) const
    {
        // The cast gives null both for a missing node and for one that is no text, so either case
        // is reported by name. The empty string returned then lets the remaining checks run.
        auto* label = dynamic_cast<kiln::ui::Text*>(Find(name));
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->getString() : std::string();
    }

    std::vector<std::string> savedSearchPaths;
    std::string savedRoot;
    std::shared_ptr<ApplicationContext> services;
    kiln::RefPtr<kiln::Scene> scene;
    // The root and the screen are owned by the scene through addChild; these pointers only refer
    // to them.
    kiln::Node* root = nullptr;
    kiln::Node* screen = nullptr;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<Testing::FakeContext> context;
    std::shared_ptr<AnimationContext> money;
};

// The test runs in two halves: values set before the screen opens must show at load, and values
// changed afterwards must reach the nodes already on screen.
TEST_F(MainLayoutTest, TheScreenShowsTheCharactersStateAndFollowsIt)
{
    context->name = "Ann";
    Testing::Change(context->health, HealthPoints(80.9));
    Testing::Change(context->happiness, HappinessPoints(25.0));
    Testing::Change(context->profit, Coins(-40));
    // Written without a notification, which is enough here because the screen is not loaded yet
    // and will read the stores when it is.
    context->inventory[static_cast<int>(InventoryCategory::Food)]->value = "Food3";
    context->inventory[static_cast<int>(InventoryCategory::Accommodation)]->value = "Accommodation1";
    Open();
    Run(0.5f);

    EXPECT_EQ(TextOf("Name"), "Ann");
    EXPECT_EQ(TextOf("Age"), "30 years");
    EXPECT_EQ(TextOf("YearsLeft"), "45 years");
    EXPECT_EQ(TextOf("FullDate"), "Jan 1, 2020");
    EXPECT_EQ(TextOf("Balance"), "1K");
    EXPECT_EQ(TextOf("Result"), "-40");
    EXPECT_EQ(TextOf("Income"), "300");
    auto* health = dynamic_cast<LinearProgressBar*>(Find("HealthBar"));
    ASSERT_NE(health, nullptr);
    ASSERT_NE(health->GetFill(), nullptr);
    // The fill follows the exact value, 0.809 of the bar's width, while the text below cuts 80.9
    // down to 80%.
    EXPECT_NEAR(health->GetFill()->getContentSize().width, 0.809f * health->getContentSize().width, 0.01f);
    EXPECT_EQ(TextOf("Procent"), "80%") << "the health panel's percentage comes first";
    EXPECT_EQ(Find("ImageIncrease")->getOpacity(), 0) << "a loss at load";
    EXPECT_EQ(Find("ImageDecrease")->getOpacity(), 255) << "the falling mark instead";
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
    // The bar's size is in design units; half of it is its width in pixels on the scaled surface,
    // the same measure as the world position above.
    const float barWidth = health->getContentSize().width * 0.5f;
    const int y = static_cast<int>(bar.y + 9.0f * 0.5f * 2.0f);
    // The two samples, at 50% and 95% of the width, lie on either side of the fill's end at 80.9%.
    const kiln::Color4B filled = pixelAt(pixels, static_cast<int>(bar.x + barWidth * 0.5f), y);
    const kiln::Color4B empty = pixelAt(pixels, static_cast<int>(bar.x + barWidth * 0.95f), y);
    EXPECT_GT(filled.r, 180) << "health red";
    EXPECT_LT(filled.g, 120);
    EXPECT_LT(empty.r, filled.r) << "the track beyond the fill";

    // A month later.
    Testing::Change(context->age, 31);
    Testing::Change(context->date, Date{0, 1, 2019});
    // The buff replaces the years left on the screen, so the two checks on Left and ImmortalBuff
    // below belong together.
    Testing::Change(context->premiums[static_cast<int>(BuffType::Immortal)], true);
    Testing::Change(context->happiness, HappinessPoints(90.0));
    Testing::Change(context->profit, Coins(25));
    // Ninety frames, so that the amount and the opacities of the marks have reached their end
    // values when they are read.
    Run(1.5f);
    EXPECT_EQ(TextOf("Result"), "25");
    EXPECT_EQ(Find("ImageIncrease")->getOpacity(), 255) << "a gain turns the marks over";
    EXPECT_EQ(Find("ImageDecrease")->getOpacity(), 0);
    EXPECT_EQ(TextOf("Age"), "31 years");
    EXPECT_EQ(TextOf("FullDate"), "Feb 1, 2020");
    EXPECT_FALSE(Find("Left")->isVisible()) << "immortal: no years left to show";
    EXPECT_TRUE(Find("ImmortalBuff")->isVisible());
    // The component found before the change is asked again: happiness of 90 instead of 25 moves
    // the same panel to another level.
    EXPECT_EQ(happiness->GetLevel(), AnimationParametersController::Animations::Normal);
}

// Gathers what a player can read or press into one list, then checks that list for items off the
// screen, for overlaps and for repeated figures. After that it compares the item icons and looks
// for the name outside its label. The long name and the plates shown together make the layout as
// crowded as the test can.
TEST_F(MainLayoutTest, EveryButtonAndTextLiesOnTheScreenClearOfTheOthersAndNothingIsShownTwice)
{
    context->name = "Alexandra Montgomery";
    Testing::Change(context->health, HealthPoints(72.0));
    Testing::Change(context->happiness, HappinessPoints(64.0));
    Open();
    Run(0.5f);
    // What the screen shows at times: the plates of a job and a course, the offer and the challenge's
    // countdown with its button.
    for (const char* shown : {"JobTimer", "EducationTimer", "OfferButton", "DailyChallenge"})
    {
        // Checked here because the next line uses the node directly.
        ASSERT_NE(Find(shown), nullptr) << shown;
        Find(shown)->setVisible(true);
    }
    for (const auto& [plate, left] :
         {std::pair{"JobTimer", "2 months"}, std::pair{"EducationTimer", "5 months"}})
        dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(Find(plate), "Label"))->setString(left);
    // The label is searched for below Countdown and not in the whole screen, as its name alone
    // doesn't say which button it belongs to. The plates' labels above are found the same way.
    auto* countdown =
        dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(Find("Countdown"), "ButtonLabel"));
    ASSERT_NE(countdown, nullptr);
    countdown->setString("23:59:59");

    // The shown buttons and texts, the plates, with their bounds on the screen.
    struct Shown
    {
        kiln::Node* node;
        // In the screen's own coordinates, so design units: the root's half scale plays no part in
        // the comparisons.
        kiln::Rect bounds;
        std::string path;
    };
    std::vector<Shown> shown;
    // A std::function and not a plain lambda, because the walk calls itself for the children.
    const std::function<void(kiln::Node*, const std::string&)> walk =
        [&](kiln::Node* node, const std::string& path)
    {
        // Leaving here drops the whole subtree. A child's own flag can still say visible under a
        // hidden parent, so the children must not be visited.
        if (!node->isVisible() || node->getOpacity() == 0)
            return;
        const std::string here = path + "/" + std::string(node->getName());
        const auto* text = dynamic_cast<kiln::ui::Text*>(node);
        const auto* widget = dynamic_cast<kiln::ui::Widget*>(node);
        // A plate is known by the last five characters of its path, as in "JobTimer". It is listed
        // even if it is neither a text nor touchable, so that its area counts in the overlap
        // check.
        const bool plate = here.size() > 5 && here.compare(here.size() - 5, 5, "Timer") == 0;
        // A text counts only when it has something to show, and a widget when it takes touches. A
        // text that takes touches is judged as a text, so an empty one stays out.
        if ((text != nullptr && !text->getString().empty()) ||
            (widget != nullptr && text == nullptr && widget->isTouchEnabled()) || plate)
            shown.push_back({node, QethGames::Kiln::GetBoundsIn(node, screen), here});
        for (kiln::Node* child : node->getChildren())
            walk(child, here);
    };
    walk(screen, "");
    // Without a lower bound the loops below would pass on an empty list, for example if the screen
    // loaded with nothing visible.
    ASSERT_GT(shown.size(), 20u);

    // On the screen, four points clear of its edges, where a phone's rounded corners and bars begin.
    constexpr float kEdge = 8.0f;
    // The allowed area runs from 8 to 820 across and from 8 to 1784 upwards, in design units.
    const kiln::Rect onScreen(kEdge, kEdge, 2.0f * kWidth - 2.0f * kEdge, 2.0f * kSize - 2.0f * kEdge);
    // Climbs from the node to the top of the tree; a node counts as inside itself.
    const auto inside = [](const kiln::Node* node, const kiln::Node* ancestor)
    {
        for (const kiln::Node* at = node; at != nullptr; at = at->getParent())
            if (at == ancestor)
                return true;
        return false;
    };
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        const Shown& a = shown[i];
        EXPECT_TRUE(a.bounds.getMinX() >= onScreen.getMinX() && a.bounds.getMaxX() <= onScreen.getMaxX() &&
                    a.bounds.getMinY() >= onScreen.getMinY() && a.bounds.getMaxY() <= onScreen.getMaxY())
            << a.path << " leaves the screen";
        // Starting after i compares each pair once, which is enough because overlapping is mutual.
        for (std::size_t j = i + 1; j < shown.size(); ++j)
        {
            const Shown& b = shown[j];
            // A label lies on its own button and a button on its plate by design, so pairs on one
            // branch of the tree are passed over.
            if (inside(a.node, b.node) || inside(b.node, a.node))
                continue;
            const kiln::Rect both = QethGames::Kiln::IntersectRects(a.bounds, b.bounds);
            // Both sides must exceed one unit, so neighbours that touch or share a sliver of 0.5
            // by 200 still pass.
            EXPECT_FALSE(both.size.width > 1.0f && both.size.height > 1.0f)
                << a.path << " and " << b.path << " cover each other";
        }
    }
    // A date or an amount is shown once: no figure shown again, alone or within another text.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = 0; j < shown.size(); ++j)
        {
            const auto* a = dynamic_cast<kiln::ui::Text*>(shown[i].node);
            const auto* b = dynamic_cast<kiln::ui::Text*>(shown[j].node);
            // Both orders of a pair are tried, since holding a text works one way: "30 years"
            // contains "30" but not the reverse. Texts of one character are left out, because a
            // lone "5" would turn up in many longer figures, and so are texts without a digit.
            if (i == j || a == nullptr || b == nullptr || a->getString().size() < 2 ||
                a->getString().find_first_of("0123456789") == std::string::npos)
                continue;
            EXPECT_EQ(b->getString().find(a->getString()), std::string::npos)
                << shown[j].path << " shows " << shown[i].path << " again";
        }
    // Each slot of the item column shows an icon of its own, filled or not: no blank card, no slot that
    // looks like another.
    kiln::Node* column = Find("Inventory");
    ASSERT_NE(column, nullptr);
    std::vector<std::pair<std::string, kiln::Sprite*>> icons;
    for (kiln::Node* slot : column->getChildren())
    {
        // The largest visible textured sprite below the slot stands for its icon, so smaller marks
        // on the card are not mistaken for it.
        kiln::Sprite* icon = nullptr;
        float largest = 0.0f;
        const std::function<void(kiln::Node*)> find = [&](kiln::Node* node)
        {
            for (kiln::Node* child : node->getChildren())
            {
                // As in the walk above, a hidden child takes its subtree with it, so the picture
                // of an unfilled item is not counted.
                if (!child->isVisible() || child->getOpacity() == 0)
                    continue;
                const kiln::Rect bounds = QethGames::Kiln::GetBoundsIn(child, screen);
                auto* sprite = dynamic_cast<kiln::Sprite*>(child);
                // Strictly larger than the best so far: a sprite without area never counts, and of
                // two equal ones the first found stays.
                if (sprite != nullptr && sprite->getTexture() != nullptr &&
                    bounds.size.width * bounds.size.height > largest)
                {
                    icon = sprite;
                    largest = bounds.size.width * bounds.size.height;
                }
                find(child);
            }
        };
        find(slot);
        EXPECT_NE(icon, nullptr) << std::string(slot->getName()) << " is a blank card";
        if (icon != nullptr)
            icons.emplace_back(std::string(slot->getName()), icon);
    }
    // Pictures packed into one sheet share a texture, so two icons are the same only if the
    // texture and the rectangle within it both match.
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_FALSE(icons[i].second->getTexture() == icons[j].second->getTexture() &&
                         icons[i].second->getTextureRect().equals(icons[j].second->getTextureRect()))
                << icons[i].first << " and " << icons[j].first << " show the same icon";

    // The character's name alone, not again in a line of figures.
    for (const Shown& each : shown)
    {
        const auto* text = dynamic_cast<kiln::ui::Text*>(each.node);
        // The slash is part of the comparison, so only a node named exactly Name is exempt and not
        // one whose name merely ends that way.
        const bool nameLabel =
            each.path.size() >= 5 && each.path.compare(each.path.size() - 5, 5, "/Name") == 0;
        if (text == nullptr || nameLabel)
            continue;
        // The first name alone is searched for, which also catches a line such as "Alexandra,
        // 30/45 years".
        EXPECT_EQ(text->getString().find("Alexandra"), std::string::npos) << each.path;
    }
}

} // namespace
} // namespace Velmora::MainScene
