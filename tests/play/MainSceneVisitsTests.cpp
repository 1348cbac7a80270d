// The main screen of a new life, played on the build's bundle: its header after the first day, a month and
// then a year of game days (one a frame), the idle pointer and what it points at, the slots of the owned
// items opening their lists, a tap on a button whose screen is not built, and the still screen at rest
// drawing no new frame. Headless (label `play`) and in a window (label `window`); the PNGs go to
// <screens>/main-scene.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/math/AffineTransform.h"
#include "engine/platform/Image.h"
#include "game/Application/ApplicationContext.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/IWelfare.h"
#include "game/Game/LifeTime.h"
#include "game/Quantities/Parameter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "platform/metal/Metal.h"
#include "platform/uikit/EAGLView.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/ScreenReport.h"

namespace
{
using Velmora::Play::Testing::kInWindow;

using Velmora::Scene::Location;

using Velmora::Play::Testing::FindRoot;

class MainSceneVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Velmora::Play::Testing::HasMainLayout(VELMORA_BUNDLE_DIR))
            GTEST_SKIP() << "the bundle has no main layout";
        Velmora::Play::PlayerOptions options;
        options.window = kInWindow;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "") + "/main-scene";
        player = Velmora::Play::Player::Start(GameScreens(), options);
        ASSERT_NE(player, nullptr);
        std::string date;
        ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1));
        root = FindRoot(player->GetScene());
        ASSERT_NE(root, nullptr);
        const std::shared_ptr<Velmora::FullVersion::MultiApplicationContext> composition =
            root->GetComposition();
        ASSERT_NE(composition, nullptr);
        playThrough = composition->GetGameLauncher()->GetPlayThrough();
        ASSERT_NE(playThrough, nullptr);
        text = root->GetSceneContext()->applicationContext->text;
        ASSERT_NE(text, nullptr);
    }

    const Velmora::Game::Context& Game() const { return *playThrough->GetGame(); }

    // Game days pass one a frame until `days` more have passed; bounded.
    void PassDays(long long days)
    {
        const long long until = Game().calendar->GetDayCount() + days;
        playThrough->GetExecutor()->SetInterval(1.0f / 60.0f);
        ASSERT_TRUE(player->StepUntil([&] { return Game().calendar->GetDayCount() >= until; },
                                      static_cast<int>(days) * 3 + 60))
            << days << " days did not pass";
        playThrough->GetExecutor()->SetInterval(Velmora::FullVersion::GameLoopExecutor::NormalDayLength);
    }

    std::string Shown(const char* node) const { return Velmora::Play::Player::Text(player->Find(node)); }
    std::string Shown(const char* node, const char* within) const
    {
        return Velmora::Play::Player::Text(player->Find(node, within));
    }

    // The header and the coins show what the model holds now.
    void ExpectHeaderFollowsTheModel() const
    {
        const auto years = text->ResolvePluralNounFormatter(text->GetYearsNoun());
        EXPECT_EQ(Shown(kMainSceneNode), text->ResolveDateFullFormatter()(Game().calendar->GetCurrentDate()));
        EXPECT_EQ(Shown("Age"), years(Game().lifeTime->GetAge()));
        EXPECT_EQ(Shown("YearsLeft"), years(Game().lifeTime->GetYearsLeft()));
        EXPECT_EQ(Shown("Balance"), text->ResolveCoinsFormatter()(Game().balance->GetCoins()));
    }

    void Shoot(const std::string& name)
    {
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, name));
    }

    void TearDown() override { Velmora::Play::Testing::ExpectPhoneScreens(screens); }

    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player;
    std::vector<std::string> screens;
    Velmora::RootWidget* root = nullptr;
    std::shared_ptr<Velmora::FullVersion::GameContext> playThrough;
    std::shared_ptr<Velmora::TextContext> text;
};

TEST_F(MainSceneVisits, AMonthAndAYearMoveTheDateAgeYearsLeftAndCoinsAsTheModelDoes)
{
    // A new life: its name, 17 years, 1000 coins and the first day's bonus of 500, and the bars as the model
    // holds them, full or a point below when its first days ended a month (the life starts on today's date).
    EXPECT_EQ(Shown("Name"), playThrough->GetGameState()->GetCharacter()->GetName());
    EXPECT_EQ(Game().lifeTime->GetAge(), 17);
    EXPECT_EQ(Game().balance->GetCoins(), Velmora::Coins(1500));
    for (const auto& [panel, type] : {std::pair{"HealthPanel", Velmora::Parameter::Type::Health},
                                      std::pair{"HappinessPanel", Velmora::Parameter::Type::Happiness}})
    {
        const double level = Game().welfare->Get(type).value;
        EXPECT_GE(level, 98.0) << panel;
        EXPECT_EQ(Velmora::Play::Player::Text(player->Find("Procent", panel)),
                  std::to_string(static_cast<int>(level)) + "%");
    }
    ExpectHeaderFollowsTheModel();
    Shoot("01-main-start");

    const Velmora::Date start = Game().calendar->GetCurrentDate();
    // No month is longer than 31 days.
    PassDays(31);
    EXPECT_NE(Game().calendar->GetCurrentDate().monthIndex, start.monthIndex);
    ExpectHeaderFollowsTheModel();
    Shoot("02-main-after-a-month");

    const Velmora::Date afterAMonth = Game().calendar->GetCurrentDate();
    const int age = Game().lifeTime->GetAge();
    const int yearsLeft = Game().lifeTime->GetYearsLeft();
    PassDays(366);
    EXPECT_EQ(Game().lifeTime->GetAge(), age + 1);
    EXPECT_LT(Game().lifeTime->GetYearsLeft(), yearsLeft);
    EXPECT_EQ(Game().calendar->GetCurrentDate().yearIndex, afterAMonth.yearIndex + 1);
    ExpectHeaderFollowsTheModel();
    Shoot("03-main-after-a-year");
}

TEST_F(MainSceneVisits, ThePointerShowsAfterItsIdleDaysAndAScreenNotBuiltLeavesTheMainScreenOnTop)
{
    // The pointer is on the screen throughout, transparent until it shows.
    const auto opacity = [&]
    {
        const kiln::Node* pointer = player->Find("Pointer");
        return pointer != nullptr ? static_cast<int>(pointer->getOpacity()) : -1;
    };
    PassDays(Velmora::FullVersion::IdlePointerContext::kIdleLimit / 2);
    EXPECT_EQ(opacity(), 0) << "not idle long enough";
    PassDays(Velmora::FullVersion::IdlePointerContext::kIdleLimit);
    ASSERT_TRUE(player->StepUntil([&] { return opacity() == 255; }, 240)) << "the idle pointer shows";
    Shoot("04-main-idle-pointer");
    // The hand points at the wishes button, and its note says so.
    kiln::Node* hand = player->Find("Hand", "Pointer");
    kiln::Node* wishes = player->Find("WishesButton");
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(wishes, nullptr);
    // The picture's finger is the top middle of its frame, wherever the hand is turned.
    const kiln::Vec2 tip =
        hand->convertToWorldSpace({hand->getContentSize().width / 2.f, hand->getContentSize().height});
    const kiln::Size& size = wishes->getContentSize();
    const kiln::Rect button =
        kiln::RectApplyTransform({0.f, 0.f, size.width, size.height}, wishes->getNodeToWorldTransform());
    constexpr float reach = 24.f;
    EXPECT_TRUE(tip.x >= button.getMinX() - reach && tip.x <= button.getMaxX() + reach &&
                tip.y >= button.getMinY() - reach && tip.y <= button.getMaxY() + reach)
        << "the finger at " << tip.x << "," << tip.y << " is not at the wishes button";
    const std::optional<std::string_view> hint = text->GetLocalization()->Find("MainScreen.IdleHint");
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(Shown("Label", "Pointer"), std::string(*hint));

    // Every button of the bar's last rows opens a screen the play-through builds.
    const std::pair<const char*, Location> buttons[] = {{"CasinoSceneButton", Location::WaitingScene},
                                                        {"ChallengesSceneButton", Location::ChallengesScene},
                                                        {"QuestSceneButton", Location::QuestScene},
                                                        {"InfoSceneButton", Location::InfoScene}};
    for (const auto& [name, location] : buttons)
    {
        EXPECT_NE(player->Find(name), nullptr) << name;
        EXPECT_TRUE(playThrough->GetSceneFactory()->IsRegistered(location)) << name;
    }
    // A screen that is not built, asked for all the same, leaves the main screen on top.
    ASSERT_FALSE(playThrough->GetSceneFactory()->IsRegistered(Location::HeroTowerScene));
    const std::shared_ptr<Velmora::Scene::Stack>& stack = root->GetSceneContext()->stack;
    const std::size_t depth = stack->GetSize();
    playThrough->GetTransfer()->GoOn(Location::HeroTowerScene);
    player->Step(60);
    EXPECT_EQ(stack->GetSize(), depth);
    EXPECT_EQ(stack->GetTop()->location, Location::MainScene);
    EXPECT_TRUE(player->OnScreen(kMainSceneNode)) << "the main screen stays on top";
    Shoot("05-main-after-an-unbuilt-screen");

    // The back key still works: it leaves the game for the start screen.
    player->Back();
    ASSERT_TRUE(player->WaitFor(kStartSceneNode, 240));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find(kMainSceneNode) == nullptr; }, 240));
    EXPECT_EQ(root->GetComposition()->GetGameLauncher()->GetPlayThrough(), nullptr);
}

// Each slot of the owned items, full or empty, opens the list its item comes from, as the category's own
// button does; the back key comes back.
TEST_F(MainSceneVisits, EachInventorySlotOpensTheListOfItsItems)
{
    const std::pair<const char*, Location> slots[] = {
        {"SlotMarital", Location::MaritalScene}, {"SlotTransport", Location::TransportScene},
        {"SlotFood", Location::FoodScene},       {"SlotAccommodation", Location::AccommodationScene},
        {"SlotClothes", Location::ClothesScene}, {"SlotCollection", Location::GarageScene},
    };
    const std::shared_ptr<Velmora::Scene::Stack>& stack = root->GetSceneContext()->stack;
    for (const auto& [slot, location] : slots)
    {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        ASSERT_TRUE(player->Tap(slot));
        ASSERT_TRUE(player->StepUntil([&, at = location] { return stack->GetTop()->location == at; }, 240));
        // The screen has slid in before the back key leaves it.
        player->Step(90);
        player->Back();
        ASSERT_TRUE(player->StepUntil([&] { return stack->GetTop()->location == Location::MainScene; }, 240));
        ASSERT_TRUE(player->WaitFor(kMainSceneNode));
    }
}

// Paused with full bars, the main screen shows one still picture: no frame differs from the one before.
TEST_F(MainSceneVisits, AtRestAndPausedTheMainScreenDrawsNoNewFrame)
{
    const std::shared_ptr<platform::metal::MetalLayer>& layer = player->GetProgram().GetView()->layer();
    ASSERT_NE(layer, nullptr);
    for (const auto type : {Velmora::Parameter::Type::Health, Velmora::Parameter::Type::Happiness})
        ASSERT_GE(Game().welfare->Get(type).value, 81.0) << "the bars' highest level";
    layer->setSkipsUnchangedFrames(true);
    player->DrawEveryFrame(true);
    playThrough->GetExecutor()->Pause();
    player->Step(30);
    const std::uint64_t presented = layer->presentedFrames();
    player->Step(180);
    EXPECT_EQ(layer->presentedFrames() - presented, 0u) << "of 180 frames at rest";
    EXPECT_GE(layer->skippedFrames(), 180u);
    player->DrawEveryFrame(false);
    playThrough->GetExecutor()->Resume();
}

} // namespace
