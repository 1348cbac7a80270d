/*
 * Checks the money effects on scenes loaded from layouts written by the tests: the counting
 * balance label, its sparkles and spin, the dialog shown for a gain, and the flying coins. Layout
 * nodes are tied to the effects by their UserData when the bound loader reads them, so the context
 * has to be bound before a screen is loaded. After that, a notification from the shared balance
 * starts the label's effects, and time passes only as the test runs frames. Most checks therefore
 * depend on elapsed seconds, while the label's history is read from the printer.
 */
#include "game/Animation/AnimationContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Animation/AnimationMoneyLayer.h"
#include "game/Kiln/Marker.h"
#include "game/Utils/ValueDispatcher.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/renderer/TextureTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/Scene/SceneTestSupport.h"

namespace Velmora
{
namespace
{

using Testing::Playing;
using Testing::SceneXml;

// Prints the bare count and keeps every count it printed, so that the label's history follows from the
// counts alone whatever the frame timing.
struct RecordingPrinter
{
    // Held by shared pointer, so that copies of the printer write into the one list the tests
    // read.
    std::shared_ptr<std::vector<long long>> printed;
    std::string Print(Coins coins) const
    {
        printed->push_back(coins.Get());
        return std::to_string(coins.Get());
    }
};

// Sparkles of a 2 x 2 white dot, emitting for ever.
constexpr const char* kSparkles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>maxParticles</key><integer>10</integer>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><integer>0</integer>
  <key>particleLifespan</key><real>0.5</real>
  <key>startParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
  <key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
  <key>textureFileName</key><string>dot.png</string>
</dict>
</plist>
)";

// The node name Particle is what the fixture searches for when it asks for the sparkles.
std::string Sparkles(const std::string& plist)
{
    return R"(<AbstractNodeData Name="Particle" ctype="ParticleObjectData">
              <FileData Type="Normal" Path=")" +
           plist + R"("/>
            </AbstractNodeData>)";
}

// The main screen's counter: the label counting, a sparkle node and a spin node.
std::string Counter(const std::string& plist)
{
    // The label starts as "-", a text the printer cannot produce, so any number in it was put
    // there by the context. The spin node needs no content, as only its scale and rotation are
    // read.
    return R"(<ObjectData Name="Screen" ctype="NodeObjectData">
        <Size X="960" Y="640"/>
        <Children>
          <AbstractNodeData Name="Label" UserData="AnimatedBalanceLabel" LabelText="-" ctype="TextObjectData">
            <Position X="100" Y="600"/>
          </AbstractNodeData>
          <AbstractNodeData Name="Spark" UserData="MoneySparkAnimation" ctype="NodeObjectData">
            <Children>)" +
           Sparkles(plist) + R"(</Children>
          </AbstractNodeData>
          <AbstractNodeData Name="Spin" UserData="MoneySpinAnimation" ctype="NodeObjectData"/>
        </Children>
      </ObjectData>)";
}

// "Open" 0.1 s, "Stay" 1.6 s, "Close" 0.3 s; a timeline steps only with a track.
constexpr const char* kGainTimeline = R"(<Animation Duration="120" Speed="1.0">
        <Timeline ActionTag="5" Property="Alpha">
          <Frame Index="0" Value="255"/>
          <Frame Index="120" Value="255"/>
        </Timeline>
        <Clip Name="Open" Start="0" End="6"/>
        <Clip Name="Stay" Start="6" End="102"/>
        <Clip Name="Close" Start="102" End="120"/>
      </Animation>)";

// The ActionTag of 5 ties this node to the track in the timeline, which has to carry the same
// number.
std::string GainDialog(const std::string& plist)
{
    return R"(<ObjectData Name="Gain" ActionTag="5" CustomClassName="AnimationMoneyLayer"
        ctype="NodeObjectData">
        <Size X="960" Y="640"/>
        <Children>)" +
           Sparkles(plist) + R"(
          <AbstractNodeData Name="Icon" ctype="NodeObjectData">
            <Size X="40" Y="40"/>
            <Position X="480" Y="320"/>
            <AnchorPoint ScaleX="0.5" ScaleY="0.5"/>
          </AbstractNodeData>
        </Children>
      </ObjectData>)";
}

// Prepares a bundle folder with the dot texture and the particle file, a coin frame in the cache,
// a presenter on its own dialog layer and a context that is already bound. The folder, scene and
// loader come from the base class.
class AnimationContextTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ::platform::filesystem::setResourceRoot(folder.path());
        // The file utilities are dropped once the root is set, so the next use creates them anew
        // with this folder as the root.
        kiln::FileUtils::destroyInstance();
        ASSERT_TRUE(kiln::test::writeSolidPng(folder / "dot.png", 2, 2, {255, 255, 255, 255}));
        folder.write("Sparkles.plist", kSparkles);
        kiln::Texture2D* coin = kiln::test::cacheBlankTexture(director->getTextureCache(), "coin.png", 8, 8);
        ASSERT_NE(coin, nullptr);
        auto sheet = std::make_shared<kiln::SpriteSheet>();
        sheet->path = "IconsGUI.plist";
        // Registered under the name the context asks for. CoinsIn recognises coins by this same
        // frame.
        kiln::SpriteFrameCache::getInstance()->insertFrame(
            sheet, AnimationContext::kCoinFrame, kiln::SpriteFrame::create(coin, kiln::Rect(0, 0, 8, 8)));

        dialogLayer = Scene::testing::ManualPresentable::Create("DialogLayer", log);
        dialogLayer->setContentSize(kiln::Size(WIDTH, HEIGHT));
        // The scene holds the layer from here on; the fixture keeps just a plain pointer, valid as
        // long as the scene has it.
        scene->addChild(dialogLayer, 10);
        presenter = std::make_shared<Scene::Presenter>(dialogLayer);
        context = AnimationContext::Create(scene, presenter);
        // The value is read through the shared balance and not fixed here, so tests can change it
        // later and notify.
        context->BindNodeLoader(BalanceContext::BalanceValue(balance),
                                QethGames::Text::Formatter<Coins>(printer), loader);
    }

    void TearDown() override
    {
        // The context goes first, while the presenter, the scene and the caches it was working
        // with still exist.
        context.reset();
        presenter.reset();
        kiln::SpriteFrameCache::destroyInstance();
        ToolkitTest::TearDown();
        kiln::FileUtils::destroyInstance();
    }

    // The counter screen, in the scene.
    kiln::Node* LoadCounter()
    {
        // Null when the layout cannot be loaded, which the tests assert before they use the
        // screen.
        kiln::Node* screen = Load(Counter(folder / "Sparkles.plist"));
        if (screen != nullptr)
            scene->addChild(screen);
        return screen;
    }

    std::string LabelText(kiln::Node* screen) const
    {
        return static_cast<kiln::ui::Text*>(screen->getChildByName("Label"))->getString();
    }

    static kiln::ParticleSystem* SparklesBelow(kiln::Node* node)
    {
        // Null when there is no such node or when it is not a particle system, so an empty holder
        // does not pass for stopped sparkles.
        return dynamic_cast<kiln::ParticleSystem*>(QethGames::Kiln::FindNode(node, "Particle"));
    }

    // A change the balance announces with the money effect, as the balance does: the flag holds only
    // while the change is told.
    void Gain(long long coins)
    {
        balance->value = {Coins(coins), true};
        balance->Notify();
        balance->value.second = false;
    }
    void Change(long long coins)
    {
        // The same announcement with the flag off, which asks for the count alone.
        balance->value = {Coins(coins), false};
        balance->Notify();
    }

    // The coins flying in the node.
    static int CoinsIn(kiln::Node* node)
    {
        int coins = 0;
        // Looks at direct children only, so coins inside a dialog are not counted for the scene.
        // The test for a null frame matters because a sprite without a frame would otherwise equal
        // a failed lookup.
        for (kiln::Node* child : node->getChildren())
            if (auto* sprite = dynamic_cast<kiln::Sprite*>(child);
                sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
                sprite->getSpriteFrame() ==
                    kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(AnimationContext::kCoinFrame))
                ++coins;
        return coins;
    }

    void WriteGainDialog(const std::string& objectData)
    {
        const std::string path = folder / std::string(AnimationContext::kGainLayout);
        // The layout's name includes folders, which have to exist before the file is written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_FALSE(
            Write(SceneXml(objectData, kGainTimeline), std::string(AnimationContext::kGainLayout)).empty());
    }

    Scene::testing::Log log;
    // The first part is the balance and the second tells whether the change is to be shown with
    // the money effect. The label starts from 100.
    std::shared_ptr<Utils::SharedValue<std::pair<Coins, bool>>> balance =
        std::make_shared<Utils::SharedValue<std::pair<Coins, bool>>>(std::pair{Coins(100), false});
    RecordingPrinter printer{std::make_shared<std::vector<long long>>()};
    Scene::testing::ManualPresentable* dialogLayer = nullptr;
    std::shared_ptr<Scene::Presenter> presenter;
    std::shared_ptr<AnimationContext> context;
};

TEST_F(AnimationContextTest, AtLoadTheLabelShowsTheBalanceAndNothingPlays)
{
    kiln::Node* screen = LoadCounter();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(LabelText(screen), "100");
    ASSERT_NE(SparklesBelow(screen), nullptr);
    EXPECT_FALSE(SparklesBelow(screen)->isActive()) << "stopped once loaded";
    Run(3.0f);
    // Three seconds without a change add no second print, so loading does not start a count.
    EXPECT_EQ(*printer.printed, std::vector<long long>{100});
    EXPECT_FALSE(SparklesBelow(screen)->isActive());
    EXPECT_EQ(screen->getChildByName("Spin")->getScale(), 1.0f);
}

TEST_F(AnimationContextTest, APlainChangeCountsAtOnceWithoutEffects)
{
    kiln::Node* screen = LoadCounter();
    ASSERT_NE(screen, nullptr);
    // The way from 100 to 600 is split into five steps of 100, one every 0.1 s. After 0.15 s one
    // step has been made, and after 0.65 s all five.
    Change(600);
    Run(0.15f);
    EXPECT_EQ(LabelText(screen), "200") << "the first of five steps, without delay";
    Run(0.5f);
    EXPECT_EQ(*printer.printed, (std::vector<long long>{100, 200, 300, 400, 500, 600}));
    Run(2.0f);
    EXPECT_FALSE(SparklesBelow(screen)->isActive());
    EXPECT_EQ(screen->getChildByName("Spin")->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationContextTest, AGainCountsLateToTheBalanceThenAndSparklesAndSpins)
{
    kiln::Node* screen = LoadCounter();
    ASSERT_NE(screen, nullptr);
    kiln::Node* spin = screen->getChildByName("Spin");
    Gain(200);
    Run(0.5f);
    Change(600); // told during the delay, without the effect: counted at once
    Run(0.4f);
    EXPECT_EQ(spin->getScale(), 1.0f) << "the spin waits a second";
    // Drops what the plain change has printed so far, so the last entry checked below comes from
    // counts still running or yet to start.
    printer.printed->clear();
    balance->value.first = Coins(700); // not told: the delayed count reads it anyway

    float highest = 0.0f;
    float furthest = 0.0f;
    // 0.5 s and 0.4 s have passed, which is 54 frames at 60 a second; the loop goes on to 2.0 s.
    // It steps single frames to catch the peak of the spin, which lies between the two ends.
    for (int frame60 = 54; frame60 < 120; ++frame60)
    {
        frame(1.0f / 60.0f);
        highest = std::max(highest, spin->getScale());
        furthest = std::max(furthest, spin->getRotation());
        // This frame ends at 85 / 60, about 1.42 s, and the one checked next at 97 / 60, about
        // 1.62 s, so the two enclose the restart at 1.5 s.
        if (frame60 == 84)
        {
            EXPECT_FALSE(SparklesBelow(screen)->isActive()) << "1.4 s after the gain";
        }
        if (frame60 == 96)
        {
            EXPECT_TRUE(SparklesBelow(screen)->isActive()) << "restarted 1.5 s after the gain";
        }
    }
    EXPECT_EQ(printer.printed->back(), 700);
    // The tolerance allows for the peak falling between two frames.
    EXPECT_NEAR(highest, 1.3f, 0.01f);
    EXPECT_NEAR(furthest, 15.0f, 0.2f);
    EXPECT_FLOAT_EQ(spin->getScale(), 1.0f) << "back after 0.3 s more";
    EXPECT_FLOAT_EQ(spin->getRotation(), 0.0f);
}

TEST_F(AnimationContextTest, TheLabelHoldsTheOldBalanceForASecondAfterAGain)
{
    kiln::Node* screen = LoadCounter();
    ASSERT_NE(screen, nullptr);
    Gain(600);
    Run(0.9f);
    EXPECT_EQ(LabelText(screen), "100");
    EXPECT_FALSE(SparklesBelow(screen)->isActive());
    // Now 1.7 s after the gain: a delay of 1 s and five steps of 0.1 s are over by 1.5 s.
    Run(0.8f);
    EXPECT_EQ(*printer.printed, (std::vector<long long>{100, 200, 300, 400, 500, 600}));
}

TEST_F(AnimationContextTest, ASecondGainStopsTheFirstCountAndGoesOnFromTheFigureShown)
{
    kiln::Node* screen = LoadCounter();
    ASSERT_NE(screen, nullptr);
    // The first count begins at 1.0 s with steps of (300 - 100) / 5 = 40. The second gain comes at
    // 0.45 s, so its count begins at 1.45 s, just after the fourth step, and divides the remaining
    // 40 into steps of 8. Were the first count not stopped, its fifth step would show 300 too
    // early.
    Gain(300);
    Run(0.45f);
    Gain(300);
    Run(2.5f);
    // The first count reaches 260 in four steps when the second starts from there.
    EXPECT_EQ(*printer.printed, (std::vector<long long>{100, 140, 180, 220, 260, 268, 276, 284, 292, 300}));
}

TEST_F(AnimationContextTest, TheGainDialogOpensStaysWithCoinsAndClosesItself)
{
    WriteGainDialog(GainDialog(folder / "Sparkles.plist"));
    // The target of the coins, found through the marker's names. Without such a node the dialog
    // sends off no coins, as the next test shows.
    kiln::Node* counter = kiln::Node::create();
    counter->setContentSize(kiln::Size(60.0f, 30.0f));
    counter->setPosition(kiln::Vec2(100.0f, 600.0f));
    (void)counter->addComponent(Kiln::Marker::Create({"StopTarget", "MoneyParticle", "BalanceCounter"}));
    scene->addChild(counter);

    kiln::Node* shown = context->ShowMoneyLayer();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(dynamic_cast<AnimationMoneyLayer*>(shown), nullptr);
    // Keeps the dialog alive after it is removed, so that its parent can still be asked for at the
    // end.
    const kiln::RefPtr<kiln::Node> keep(shown);
    EXPECT_EQ(shown->getParent(), dialogLayer);
    ASSERT_NE(presenter->GetTop(), nullptr);
    EXPECT_EQ(presenter->GetTop()->GetNode(), shown);
    EXPECT_EQ(Playing(shown), "Open");
    EXPECT_FALSE(SparklesBelow(shown)->isActive()) << "no sparkles while it opens";
    EXPECT_EQ(CoinsIn(shown), 0);

    // Open covers 6 frames of 60 a second, 0.1 s, so Stay has just begun. Its start is what sets
    // off the sparkles and the coins.
    Run(0.15f);
    EXPECT_EQ(Playing(shown), "Stay");
    EXPECT_TRUE(SparklesBelow(shown)->isActive());
    EXPECT_EQ(CoinsIn(shown), 5);
    EXPECT_EQ(CoinsIn(scene), 0) << "the coins fly in the dialog";

    // At 1.6 s the last coin, sent off at 0.1 s and landing 1.4 s later, is gone, while Stay lasts
    // until 1.7 s.
    Run(1.45f);
    EXPECT_EQ(CoinsIn(shown), 0) << "each coin leaves when it lands";
    EXPECT_EQ(Playing(shown), "Stay");
    Run(0.2f);
    EXPECT_EQ(Playing(shown), "Close");
    // The dialog counts as open while Close is playing, from 1.7 s to 2.0 s, and is removed only
    // after it.
    EXPECT_EQ(presenter->GetOpenDialogs().size(), 1u);
    Run(0.3f);
    EXPECT_TRUE(presenter->GetOpenDialogs().empty()) << "closed by itself";
    EXPECT_EQ(shown->getParent(), nullptr) << "its own closing is the dialog's: it is not played twice";
}

TEST_F(AnimationContextTest, AGainDialogWithoutACounterFliesNoCoins)
{
    WriteGainDialog(GainDialog(folder / "Sparkles.plist"));
    kiln::Node* shown = context->ShowMoneyLayer();
    ASSERT_NE(shown, nullptr);
    Run(0.15f);
    EXPECT_EQ(Playing(shown), "Stay");
    // The missing target costs the coins alone; the dialog and its sparkles carry on.
    EXPECT_TRUE(SparklesBelow(shown)->isActive());
    EXPECT_EQ(CoinsIn(shown), 0);
}

TEST_F(AnimationContextTest, WithoutItsLayoutOrLoaderTheGainDialogIsNotShown)
{
    kiln::ScopedLogCapture logs;
    // The context is bound here, so it is the absent layout that makes it return null.
    EXPECT_EQ(context->ShowMoneyLayer(), nullptr) << "no layout in the bundle";
    // A second context on the same scene and presenter, never given a loader. It must report that
    // and open nothing.
    const auto unbound = AnimationContext::Create(scene, presenter);
    EXPECT_EQ(unbound->ShowMoneyLayer(), nullptr);
    EXPECT_TRUE(logs.contains("no loader yet"));
    EXPECT_TRUE(presenter->GetOpenDialogs().empty());
}

TEST_F(AnimationContextTest, CoinsCurveClockwiseOfTheStraightWayAndLandOnTheTarget)
{
    kiln::Node* from = kiln::Node::create();
    from->setContentSize(kiln::Size(20.0f, 20.0f));
    from->setPosition(kiln::Vec2(90.0f, 90.0f)); // centre (100, 100)
    kiln::Node* to = kiln::Node::create();
    to->setContentSize(kiln::Size(40.0f, 40.0f));
    // The two nodes have different anchors, so their positions alone would give a wrong path. With
    // the anchor at the right edge the centre is 460 - 20 = 440 across and 80 + 20 = 100 up, level
    // with the start.
    to->setAnchorPoint(kiln::Vec2(1.0f, 0.0f));
    to->setPosition(kiln::Vec2(460.0f, 80.0f)); // centre (440, 100)
    scene->addChild(from);
    scene->addChild(to);

    context->FlyCoins(from, to);
    ASSERT_EQ(CoinsIn(scene), 5) << "no layer given: the context's node";
    std::vector<kiln::Node*> coins;
    for (kiln::Node* child : scene->getChildren())
        if (dynamic_cast<kiln::Sprite*>(child) != nullptr)
            coins.push_back(child);
    // The coins were added in the order in which they leave, so the front one flies first and the
    // back one last.
    kiln::Node* first = coins.front();
    kiln::Node* last = coins.back();
    EXPECT_EQ(first->getPosition(), kiln::Vec2(100.0f, 100.0f));
    EXPECT_EQ(first->getScale(), 0.0f);

    Run(0.3f);
    EXPECT_EQ(last->getPosition(), kiln::Vec2(100.0f, 100.0f)) << "the last coin waits 0.4 s";
    // 0.5 s have passed, half of the first coin's flight of 1 s, where its curve is well away from
    // the straight line at height 100. It has grown from 0 to beyond its full size by then.
    Run(0.2f);
    // Bent a quarter turn clockwise of rightwards: below the line.
    EXPECT_LT(first->getPosition().y, 95.0f);
    EXPECT_GT(first->getPosition().x, 100.0f);
    EXPECT_GT(first->getScale(), 1.0f);

    // A coin is removed from the scene when it lands. Holding both now, before the first lands at
    // 1.0 s, lets their final positions be read afterwards.
    const kiln::RefPtr<kiln::Node> keepFirst(first);
    const kiln::RefPtr<kiln::Node> keepLast(last);
    Run(1.0f);
    EXPECT_EQ(CoinsIn(scene), 0);
    for (kiln::Node* coin : {first, last})
    {
        EXPECT_EQ(coin->getParent(), nullptr);
        EXPECT_NEAR(coin->getPosition().x, 440.0f, 0.01f) << "landed on the target's centre";
        EXPECT_NEAR(coin->getPosition().y, 100.0f, 0.01f);
    }
}

TEST_F(AnimationContextTest, CoinsBetweenNodesAtOnePlaceStayAndVanishAfterTheirFlight)
{
    kiln::Node* spot = kiln::Node::create();
    spot->setContentSize(kiln::Size(10.0f, 10.0f));
    spot->setPosition(kiln::Vec2(300.0f, 200.0f));
    scene->addChild(spot);
    // Start and target coincide, so the way has no length and no direction to bend from. A
    // division by that length would spoil the positions, which are compared exactly at each
    // sample: 300 + 5 and 200 + 5.
    context->FlyCoins(spot, spot);
    ASSERT_EQ(CoinsIn(scene), 5);

    std::vector<int> left;
    for (int i = 0; i < 10; ++i)
    {
        Run(0.15f);
        for (kiln::Node* child : scene->getChildren())
        {
            if (dynamic_cast<kiln::Sprite*>(child) != nullptr)
            {
                EXPECT_EQ(child->getPosition(), kiln::Vec2(305.0f, 205.0f));
            }
        }
        // Samples are 0.15 s apart. The seventh, at 1.05 s, misses the coin that landed at 1.0 s;
        // the ninth, at 1.35 s, finds only the one due at 1.4 s; the tenth, at 1.5 s, finds none.
        left.push_back(CoinsIn(scene));
    }
    // Coin i lands at 1.0 + i * 0.1 s.
    EXPECT_EQ(left, (std::vector<int>{5, 5, 5, 5, 5, 5, 4, 3, 1, 0}));
}

} // namespace
} // namespace Velmora
