// A play-through composed over the scene context of the built bundle, its main screen a small layout of
// the test's own that names the play-through's handlers.
#include "game/Composition/GameContext.h"
#include "game/ItemsScene/ItemsScreens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ReleaseWatch.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Scheduler.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Ads/Context.h"
#include "game/Ads/IRewardPerformer.h"
#include "game/Ads/Install.h"
#include "game/Ads/State.h"
#include "game/AlertSystem/AlertsComposition.h"
#include "game/AlertSystem/AlertsScreens.h"
#include "game/AlertSystem/Install.h"
#include "game/BusinessScene/Context.h"
#include "game/BusinessScene/Install.h"
#include "game/DailyBonus/Bonus.h"
#include "game/DailyBonus/Context.h"
#include "game/DailyBonus/DailyFeatures.h"
#include "game/DailyBonus/Install.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/DailyChallenge/DailyChallengeDecorator.h"
#include "game/DailyChallenge/Install.h"
#include "game/DailyChallenge2/Context.h"
#include "game/FindGirl/Game.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/CurrentCharacterComponent.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GamePauseComponent.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/FullVersion/InvestitionContext.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IPremium.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/GarageDialog/GarageContext.h"
#include "game/GarageDialog/Install.h"
#include "game/InfoScene/Install.h"
#include "game/Insurance/Install.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ExpensesAnalyzer.h"
#include "game/ItemsScene/Install.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/ItemsScene/JobBadge.h"
#include "game/ItemsScene/QuestBadge.h"
#include "game/JournalScene/ApplicationContext.h"
#include "game/MainScene/Install.h"
#include "game/MessageScene/AlertDialog.h"
#include "game/MiniGames/Install.h"
#include "game/MiniGames/MiniGameContexts.h"
#include "game/MiniGames/MiniGamesFeatures.h"
#include "game/Notifications/Install.h"
#include "game/Notifications/Notifications.h"
#include "game/Notifications/NotificationsGameContext.h"
#include "game/Offers/Install.h"
#include "game/PauseDialog/Install.h"
#include "game/QuestDialog/Context.h"
#include "game/ReturnReward/Context.h"
#include "game/RurirodeScene/GameManager.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/SettingsDialog/DialogFactory.h"
#include "game/Slots/Game.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/Jackpot.h"
#include "game/Slots/SlotScreen.h"
#include "game/Statistics/Install.h"
#include "game/Storage/Saver.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Premium.h"
#include "game/StoreScene/Store.h"
#include "game/StoreScene/StoreFeatures.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "game/Text/TextContext.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TriggerTutorial/Install.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TutorialV3/Install.h"
#include "game/WaitingScene/LayerFactory.h"
#include "game/WinGame/Install.h"
#include "game/WinGame/Victory.h"
#include "game/WishesScene/ApplicationContext.h"
#include "game/WishesScene/Install.h"
#include "game/WishesScene/WishesSceneContext.h"
#include "game/WishesSystem/Wishes.h"
#include "platform/usernotifications/UserNotifications.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/Ads/AdsFakes.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/KilnScenes.h"
#include "tests/game/TestApplication.h"

namespace Velmora::FullVersion
{
namespace
{

using Scene::Location;

// The anchor is the middle of the button, so the position is its centre. Rows are 90 apart and
// buttons 60 high, which leaves a gap of 30 between neighbours: row 0 is centred at 80 and row 8
// at 800. A tap on one centre therefore cannot land on another button.
std::string Button(const std::string& name, const std::string& handlers, int row)
{
    return R"(<AbstractNodeData Name=")" + name + R"(" UserData=")" + handlers +
           R"(" TouchEnable="True" ctype="ButtonObjectData"><Size X="120" Y="60"/><Position X="100" Y=")" +
           std::to_string(80 + 90 * row) +
           R"("/><AnchorPoint ScaleX="0.5" ScaleY="0.5"/></AbstractNodeData>)";
}

// A small node without touch, for handlers that attach a component or only need a place in the
// tree. Tests find it by Name, while UserData is what the loader binds.
std::string Plain(const std::string& name, const std::string& handlers)
{
    return R"(<AbstractNodeData Name=")" + name + R"(" UserData=")" + handlers +
           R"(" ctype="NodeObjectData"><Size X="10" Y="10"/></AbstractNodeData>)";
}

// The main screen of the tests: one button per binding, and the two component nodes.
std::string MainLayout()
{
    // UserData lists handlers separated by semicolons, and their order counts: Probe stands before
    // Transfer so that the transfer meets a click callback already set. Two buttons spell the
    // store's name wrongly on purpose, one in lower case and one with a trailing blank, to show
    // that neither is accepted.
    return R"(<ObjectData Name="Main" ctype="NodeObjectData"><Size X="414" Y="896"/><Children>)" +
           Button("ToStore", "Transfer(StoreScene)", 0) + Button("ToStoreLower", "Transfer(storescene)", 1) +
           Button("ToStoreBlank", "Transfer(StoreScene )", 2) +
           Button("AfterRelease", "Probe;TransferAfter(StoreScene)", 3) +
           Button("Replaced", "Probe;Transfer(StoreScene)", 4) + Button("Back", "BackButton", 5) +
           Button("Settings", "SettingsButton", 6) + Button("SpeedUp", "DevelopmentSpeedUpButton", 7) +
           Button("Testers", "DevelopmentTestersDialogButton", 8) + Plain("Pause", "PauseGame") +
           Plain("Portrait", "CurrentCharacterComponent") + Plain("Badge", "JobBadge") +
           Plain("Quests", "QuestBadge") +
           R"(<AbstractNodeData Name="Name" UserData="NameLabel" LabelText="-" ctype="TextObjectData">)"
           R"(<Position X="300" Y="800"/></AbstractNodeData>)" +
           // The premium buffs and the time panel whose years left an immortal does not show.
           Plain("ImmortalBuff", "BuffIndicator(Immortal)") + Plain("IncomeBuff", "BuffIndicator(Income)") +
           Plain("WelfareBuff", "BuffIndicator(Welfare)") +
           R"(<AbstractNodeData Name="TimePanel" UserData="TimePanelStoreComponent" ctype="NodeObjectData">)"
           R"(<Size X="10" Y="10"/><Children>)" +
           Plain("Left", "") + "</Children></AbstractNodeData></Children></ObjectData>";
}

struct SpyPostponer : PurchasePostponer
{
    // The view is copied into a string because the caller's characters need not live beyond this
    // call, while the tests read the list after the play-through has gone.
    void Postpone(std::string_view productId) override { postponed.emplace_back(productId); }
    std::vector<std::string> postponed;
};

struct SpySettingsDialog : SettingsDialog::DialogFactory
{
    // Opens nothing and keeps the loader it is handed, so that a test can compare it by identity
    // with the play-through's own loader.
    void Create(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader) override
    {
        loaders.push_back(loader);
    }
    std::vector<std::shared_ptr<QethGames::KilnStudio::NodeLoader>> loaders;
};

// Counts the days of a loop, and ends the game on the day it is told.
struct EndingDayCounter : Game::ILoopHandler
{
    // The day is counted before it is compared, so finishOn 2 ends the game inside the second
    // day's call. With the default of -1 the comparison never holds, as days starts at 0 and
    // rises, and the handler only counts.
    void OnNextDay() override
    {
        if (++days == finishOn && loop != nullptr)
            loop->Finish();
    }
    Game::Loop* loop = nullptr;
    int days = 0;
    int finishOn = -1;
};

// What is still alive of a play-through at each moment its teardown shows, and whether the engine's caches
// have been purged by then (a cached full path is gone).
struct TeardownLog
{
    // The members are watched through weak pointers, so the log never prolongs a life it is
    // measuring. The rank in built is what the teardown test compares with the rank of a moment to
    // decide whether a member should still be there.
    struct Member
    {
        const char* name;
        int built; // rank in the play-through's construction
        std::weak_ptr<const void> held;
        // Kept by a member built before it, so it goes no sooner than that one.
        bool keptByEarlier = false;
    };
    // The alive list runs parallel to the log's members, one flag for each in the same order. The
    // members must therefore be filled in before the first moment is noted and left unchanged
    // afterwards.
    struct Moment
    {
        std::string what;
        int built; // rank of the member it goes with; INT_MAX before any release
        std::vector<bool> alive;
        bool purged;
    };

    // Takes a snapshot at the moment of the call, reading each weak pointer as it stands. Later
    // releases do not alter it, which lets the test judge the whole sequence after the teardown is
    // over.
    void Note(std::string what, int built)
    {
        Moment moment{std::move(what), built, {}, PathCached() == false};
        for (const Member& member : members)
            moment.alive.push_back(!member.held.expired());
        moments.push_back(std::move(moment));
    }
    // The cache is looked up by the file name as it was asked for, not by the full path found for
    // it. The test resolves that name once beforehand, so its absence later means that the cache
    // was cleared.
    bool PathCached() const
    {
        return kiln::FileUtils::getInstance()->getFullPathCache().count(cachedPath) > 0;
    }

    std::vector<Member> members;
    std::vector<Moment> moments;
    std::string cachedPath;
    // Marks, banner and postponer stay silent until this is set. The test sets it just before it
    // releases the play-through and clears it just after, so that nothing from building the
    // objects or from the end of the test enters the sequence.
    bool armed = false;
};

// Notes its own end; held by a member of the play-through, it goes with that member.
struct EndMark
{
    EndMark(std::shared_ptr<TeardownLog> log_, std::string what_, int built_)
        : log(std::move(log_)), what(std::move(what_)), built(built_)
    {
    }
    // Runs when the last shared pointer to the mark goes. A callable that carries the mark may be
    // copied freely, as its copies share one mark; the note is made once, when the final holder is
    // released.
    ~EndMark()
    {
        if (log->armed)
            log->Note(what, built);
    }
    // Each copy of a mark would note an end of its own, so one member would appear in the sequence
    // several times. Marks are passed on by shared pointer instead.
    EndMark(const EndMark&) = delete;
    EndMark& operator=(const EndMark&) = delete;
    std::shared_ptr<TeardownLog> log;
    std::string what;
    int built;
};

// A layer type for the scene factory that exists for the mark it carries: the mark's end shows
// when the factory lets go of its registrations. Create returns null because the test never goes
// to this screen.
struct MarkedLayer
{
    std::shared_ptr<EndMark> mark;
    kiln::Node* Create(const kiln::Vec2&) const { return nullptr; }
};

// Notes the first hiding after the log is armed and ignores repeats, so a teardown that hides the
// banner twice still gives one entry. The rank INT_MAX is above that of any member, which makes
// the test expect them all to be alive at that point.
struct TeardownBanner : Ads::Testing::FakeBanner
{
    explicit TeardownBanner(std::shared_ptr<TeardownLog> log_) : log(std::move(log_)) {}
    void Hide() override
    {
        FakeBanner::Hide();
        if (log->armed && ++hides == 1)
            log->Note("banner hidden", INT_MAX);
    }
    std::shared_ptr<TeardownLog> log;
    int hides = 0;
};

// Records the grant and, once armed, the moment it was handed over. Rank 20 places that moment
// between the portrait, 19, which must still be alive, and the advertising, 25, which must already
// be gone.
struct TeardownPostponer : PurchasePostponer
{
    explicit TeardownPostponer(std::shared_ptr<TeardownLog> log_) : log(std::move(log_)) {}
    void Postpone(std::string_view productId) override
    {
        postponed.emplace_back(productId);
        if (log->armed)
            log->Note("grant postponed " + postponed.back(), 20);
    }
    std::shared_ptr<TeardownLog> log;
    std::vector<std::string> postponed;
};

// A plain node of this store screen's own, built on each transfer to it.
struct StoreLayer
{
    // Points at a counter owned by the test. The factory keeps a copy of this layer, so the
    // counter has to remain valid for as long as a transfer to the screen can still happen.
    int* builds;
    kiln::Node* Create(const kiln::Vec2&) const
    {
        ++*builds;
        kiln::Node* node = kiln::Node::create();
        node->setName("Store");
        return node;
    }
};

// Composes real play-throughs over a scene context and drives them with taps and passing frames.
// SetUp prepares the layout, the scenes, the application and a new game record, in that order;
// each test then calls Make when it is ready, so it can first alter the services or the
// application. ShowMain puts the test's layout on the stack, after which Tap reaches its buttons
// by name.
class GameContextTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        const std::vector<std::uint8_t> bytes =
            kilnstudio::XmlLayoutConverter::getInstance()->convertScene(Testing::SceneXml(MainLayout()));
        ASSERT_FALSE(bytes.empty());
        // The layout is written under the very path the play-through loads its main screen from,
        // below a temporary folder, and the folders on that path have to exist before the file can
        // be created.
        std::filesystem::create_directories(folder / "Scenes/MainScene");
        (void)kilnstudio::testing::writeFile(folder / std::string(GameContext::MainSceneLayout), bytes);
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        // The temporary folder goes to the front because search paths are tried in order: the
        // test's small layout is then found ahead of any other file of the same name.
        paths.insert(paths.begin(), folder.path());
        files->setSearchPaths(paths);

        *services->settings = SettingsContext(Settings::kBuiltIn);
        // The scheduler is set before the scene context is created, since that context is given
        // these services and may read them while it is built.
        services->scheduler = std::make_shared<QethGames::Kiln::Scheduler>();
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        // "Probe" on the application's loader sets a click callback of its own first.
        scenes->nodeLoader->RegisterHandler<kiln::ui::Widget>(
            "Probe", [this](kiln::ui::Widget* widget, std::string_view, std::string_view)
            { widget->addClickEventListener([this](kiln::Ref*) { ++probeClicks; }); });
        // The application is made from the finished scene context, and NewGame reads the game
        // settings through the application, so these two steps cannot change places.
        full = std::make_shared<ApplicationContext>(scenes, std::make_shared<ApplicationState>());
        state = NewGame();
    }

    void TearDown() override
    {
        // The play-through is released first, while the scenes and the application it works with
        // still exist. The screens are popped next, and only then are the application and the
        // scene context let go.
        context.reset();
        // SetUp can stop at a failed assertion before the scenes exist, and TearDown runs all the
        // same, so the pointer is checked before the stack is touched.
        if (scenes)
            while (scenes->stack->GetSize() > 0)
            {
                // Each pop is followed by a second of frames so that it completes before the size
                // is read again for the next one.
                scenes->stack->Pop(nullptr);
                Run(1.0f);
            }
        full.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    // A character named "Tester" starts a game in development mode.
    std::shared_ptr<GameState> NewGame(const std::string& name = "Ada") const
    {
        // The factory takes the settings, a calendar fixed to one day and the list of names that
        // start in development mode. Only "Tester" is on that list, so the default name Ada gives
        // an ordinary game.
        GameFactory factory{full->gameApplicationContext->GetSettings(),
                            Testing::CalendarAt(Testing::k2024March5),
                            {"Tester"}};
        return factory.Create(1, Testing::Settings(CharacterModel::Jordan, name));
    }

    std::shared_ptr<GameContext> Make(const std::shared_ptr<GameState>& game)
    {
        // The two null arguments leave out services these tests do without; the test about saving
        // builds its context directly in order to pass a saver. The last argument counts each
        // request to leave or end the game in leaves, which outlives the play-through.
        return std::make_shared<GameContext>(full, game, postponer, nullptr, nullptr, settingsDialog,
                                             [this] { ++leaves; });
    }

    // The main screen pushed and shown.
    kiln::Node* ShowMain()
    {
        std::shared_ptr<Scene::Scene> main = context->CreateMainScene();
        if (!main)
            return nullptr;
        // The scene is pushed and then given a second of frames, as the node is built and shown by
        // the stack. The node returned belongs to that screen and is no longer valid to use once
        // the screen has been popped.
        scenes->stack->Push(main, nullptr);
        Run(1.0f);
        return main->node;
    }

    // Looks only among the direct children of the given node, which is where the test layout puts
    // its buttons. The touch goes to the middle of the button, converted to world coordinates. A
    // missing button fails the test and ends this helper, but not the test that called it.
    void Tap(kiln::Node* main, const std::string& name)
    {
        kiln::Node* button = main->getChildByName(name);
        ASSERT_NE(button, nullptr) << name;
        const kiln::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    // Index 0 is the top of the stack, and the result is optional because the stack may be empty.
    std::optional<Location> Top() const { return scenes->stack->GetLocation(0); }

    kiln::testing::TempFolder folder;
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<ApplicationContext> full;
    std::shared_ptr<GameState> state;
    // Shared by all the play-throughs a test makes, so the list adds up over them.
    std::shared_ptr<SpyPostponer> postponer = std::make_shared<SpyPostponer>();
    std::shared_ptr<SpySettingsDialog> settingsDialog = std::make_shared<SpySettingsDialog>();
    std::shared_ptr<GameContext> context;
    // Counts the calls of the callback passed by Make, whether they come from the back action or
    // from the end of the life; a test has to know which of the two it caused.
    int leaves = 0;
    int probeClicks = 0;
};

TEST_F(GameContextTest, ItsLoopExecutorAdvancesOneDayASecondFromTheFirstFrameAfterConstruction)
{
    context = Make(state);
    EndingDayCounter counter;
    // No screen is shown in this test. That matters, because the main layout has a PauseGame node
    // that would hold the executor and let no day pass.
    context->GetGame()->loop->AddHandler(&counter, 0);
    EXPECT_EQ(counter.days, 0) << "no day passes inside the constructor";
    // At one day a second, 2.05 seconds hold two full days. The extra 0.05 keeps the second day
    // from being lost to rounding of the frame times, and is far too short for a third.
    Run(2.05f);
    EXPECT_EQ(counter.days, 2);
    EXPECT_FLOAT_EQ(context->GetExecutor()->GetInterval(), 1.0f);
    // The counter is a local added by address and the play-through outlives it, so it must be
    // taken off before the test returns.
    context->GetGame()->loop->RemoveHandler(&counter);
}

TEST_F(GameContextTest, TheNineItemsScreensAreRegisteredAsOrdinaryScreens)
{
    context = Make(state);
    // The expected screens come from the same list the composition offers, so a screen added there
    // is tested too. The factory member is checked as well, because a scene can be created with a
    // location and a priority and still have nothing to build its node from.
    for (const auto& [location, category] : GetItemsScreens())
    {
        SCOPED_TRACE(Scene::ToString(location));
        std::shared_ptr<Scene::Scene> made = context->GetSceneFactory()->Create(location);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->location, location);
        EXPECT_EQ(made->priority, 1);
        EXPECT_TRUE(static_cast<bool>(made->factory));
    }
}

TEST_F(GameContextTest, TheMainSceneLoadsTheMainLayoutWithThePlayThroughsBindings)
{
    context = Make(state);
    // This first scene is only inspected and never pushed. ShowMain creates another one, which is
    // why the stack holds a single screen at the end of the test.
    std::shared_ptr<Scene::Scene> made = context->CreateMainScene();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->location, Location::MainScene);
    EXPECT_EQ(made->priority, 0);
    kiln::Node* main = ShowMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Top(), Location::MainScene);
    EXPECT_NE(QethGames::Kiln::GetComponent<CurrentCharacterComponent>(main->getChildByName("Portrait")),
              nullptr);
    EXPECT_EQ(context->GetExecutor()->GetPauseCount(), 1) << "the pause node is on the running scene";
    // The main screen's and the items' vocabularies are bound on the play-through's loader.
    auto* name = dynamic_cast<kiln::ui::Text*>(main->getChildByName("Name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Ada");
    EXPECT_NE(QethGames::Kiln::GetComponent<JobBadge>(main->getChildByName("Badge")), nullptr);
    EXPECT_EQ(scenes->stack->GetSize(), 1u);
}

// The main screen reads the premium status of the application's store: an entitlement owned when the
// play-through opens shows from the first frame, one bought while the screen is up shows at once.
TEST_F(GameContextTest, TheMainScreensBuffsAndTimePanelFollowTheStoresPremiumStatus)
{
    Store::ApplicationContext& store = *full->storeApplicationContext;
    ASSERT_NE(store.nonConsumablePremium, nullptr);
    // The entitlement is added before the play-through is made, which covers the case of a status
    // already owned at opening. The subscriptions further down are added while the screen is up
    // and cover the other case.
    store.nonConsumablePremium->Add(Store::IPremium::LifeForeverPremium);
    context = Make(state);
    kiln::Node* main = ShowMain();
    ASSERT_NE(main, nullptr);
    // A missing node is reported as a failure of its own and then counts as not shown. Without
    // that report, the checks that something is hidden would pass for a node that does not exist
    // at all.
    const auto shown = [main](const std::string& name)
    {
        kiln::Node* node = QethGames::Kiln::FindNode(main, name);
        EXPECT_NE(node, nullptr) << name;
        return node != nullptr && node->isVisible();
    };
    EXPECT_FALSE(shown("Left")) << "an immortal has no years left to show";
    EXPECT_TRUE(shown("ImmortalBuff"));
    EXPECT_FALSE(shown("IncomeBuff"));
    EXPECT_FALSE(shown("WelfareBuff"));

    // No frames are run between this purchase and the check after it, so the indicator has to
    // react to the change itself and not to a later update.
    store.subscriptionPremium->Add(Store::IPremium::IncomeSubscription, 1.0);
    EXPECT_TRUE(shown("IncomeBuff")) << "bought while the screen is up";
    EXPECT_FALSE(shown("WelfareBuff"));
    store.subscriptionPremium->Add(Store::IPremium::WelfareSubscription, 1.0);
    EXPECT_TRUE(shown("WelfareBuff"));
}

// The store screen's model is built before the features that read it and reaches them as they are built:
// the slot machine's panels and the waiting screen's greeting read the store the store screen buys with.
TEST_F(GameContextTest, TheMiniGamesAreBuiltWithTheStoreScreensStore)
{
    context = Make(state);
    ASSERT_NE(context->GetStore()->GetSceneContext(), nullptr);
    // What follows compares pointers, not contents: a second store with equal data would fail,
    // because a purchase made through one would not reach the panels reading the other.
    const std::shared_ptr<StoreScene::Store>& store = context->GetStore()->GetSceneContext()->GetStore();
    ASSERT_NE(store, nullptr);
    const MiniGamesFeatures* games = context->GetMiniGames();
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->slots->store, store);
    EXPECT_EQ(games->waitingScreens->GetContext()->store, store);
}

// The business list's rewarded upgrade shows the video of the play-through's own advertising.
TEST_F(GameContextTest, TheBusinessListsUpgradeShowsThePlayThroughsVideo)
{
    context = Make(state);
    const std::shared_ptr<BusinessScene::Context>& business = context->GetFinance().business;
    ASSERT_NE(business, nullptr);
    ASSERT_NE(context->GetAds(), nullptr);
    // The list holds the advertising by a weak pointer, so it is locked for the comparison. The
    // play-through's advertising is cast to its base type first, so that both sides are pointers
    // of the same type.
    EXPECT_EQ(business->adsContext.lock(), std::static_pointer_cast<AdsContext>(context->GetAds()));
}

// The business and garage lists take the triggered tutorials' hooks from the play-through's services: the
// business list sees the running stage, and holds no hook once the play-through has gone. A game without
// the tutorial gives the lists none.
TEST_F(GameContextTest, TheBusinessAndGarageListsTakeTheTriggeredTutorialsHooks)
{
    GameFactory factory{
        full->gameApplicationContext->GetSettings(), Testing::CalendarAt(Testing::k2024March5), {}};
    // The last setting asks for the tutorial, which the games from NewGame do not. The empty list
    // of names in the factory leaves this an ordinary game and not one in development mode.
    context = Make(factory.Create(1, Testing::Settings(CharacterModel::Jordan, "Ada", "en", true)));
    ASSERT_NE(context->GetTriggerTutorial(), nullptr) << "a new game with the tutorial";
    const std::shared_ptr<TriggerTutorial::Progress> progress = context->GetTriggerTutorial()->GetProgress();
    const std::shared_ptr<BusinessScene::Context> business = context->GetFinance().business;
    ASSERT_NE(business, nullptr);
    EXPECT_TRUE(business->rowInserter);
    EXPECT_TRUE(business->listInserter);
    EXPECT_TRUE(context->GetGarage()->rowInserter);
    EXPECT_TRUE(context->GetGarage()->listInserter);
    // Checked with an assertion because calling an empty std::function would throw. An answer of
    // no stage and the absence of a hook are different states: here the hook exists and reports
    // that nothing runs.
    ASSERT_TRUE(business->tutorialStage);
    EXPECT_EQ(business->tutorialStage(), std::nullopt) << "no stage runs yet";
    progress->SetRunningStage(TriggerTutorial::Stage::Business);
    EXPECT_EQ(business->tutorialStage(), static_cast<int>(TriggerTutorial::Stage::Business));

    // The test still holds the business list, so the list outlives the play-through. Its hooks
    // must be emptied during the teardown, or they would go on pointing at a tutorial that has
    // been released.
    context.reset();
    EXPECT_FALSE(business->rowInserter);
    EXPECT_FALSE(business->tutorialStage);
    EXPECT_FALSE(business->listInserter);

    // A second play-through on a game without the tutorial. Its lists are new objects, so their
    // empty hooks come from how they were built and not from the teardown above.
    context = Make(state);
    EXPECT_FALSE(context->GetFinance().business->rowInserter);
    EXPECT_FALSE(context->GetFinance().business->tutorialStage);
    EXPECT_FALSE(context->GetGarage()->rowInserter);
    EXPECT_FALSE(context->GetGarage()->listInserter);
}

// A purchase that would leave the player without money within three months waits for the message screen's
// question, which says so with the item's price against the player's money: no buys nothing, yes buys it
// once.
TEST_F(GameContextTest, AStrainingPurchaseWaitsForTheMessageScreensQuestion)
{
    context = Make(state);
    // Showing the main screen also pauses the days through its PauseGame node. The seconds that
    // run below therefore cost and earn nothing, and the balance can be compared with exact
    // amounts.
    ASSERT_NE(ShowMain(), nullptr);
    const Game::Context& game = *context->GetGame();
    // A new life without a job or a home: the first transport, 1,500 and 40 a month, costs 1,620 over
    // three months, more than the 1,600 coins that buy it.
    game.balance->Add(Coins(1600 - RawCoins(game.balance->GetCoins())), false, false);
    const std::string item = "Transport1";
    // Confirms the starting point before the purchase is tried: if the item were within the
    // budget, no question would be due and the checks below would be testing something else.
    ASSERT_TRUE(context->GetItems()->GetExpensesAnalyzer()->ExceedsBudget(item));
    // Searches the open dialogs afresh on each call. The dialog is closed by its answer, so a
    // pointer kept from an earlier round must not be used again, and null is the expected result
    // afterwards.
    const auto question = [&]() -> kiln::Node*
    {
        for (Scene::DialogComponent* dialog : scenes->presenter->GetOpenDialogs())
            if (dialog->GetDialogName() == MessageScene::ConfirmDialogFactory::kDialogName)
                return dialog->GetNode();
        return nullptr;
    };
    // When the label is missing this returns a readable text such as "(no TitleLabel)", so the
    // comparison fails with the name of the missing label instead of following a null pointer.
    const auto text = [](kiln::Node* dialog, const char* name)
    {
        auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, name));
        return label != nullptr ? label->getString() : std::string("(no ") + name + ")";
    };
    const auto owned = [&] { return Game::IsInventoryIdOwned(*game.inventory, item); };
    const std::function<void(std::string_view)> activate = context->GetItems()->GetActivationAction();

    // Declining comes first because it has to leave everything as it was: the second round starts
    // from the same 1600 coins and the same missing item. In the other order the item would
    // already be owned, with 100 coins left.
    for (const bool accept : {false, true})
    {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        activate(item);
        Run(1.0f);
        kiln::Node* dialog = question();
        ASSERT_NE(dialog, nullptr) << "the question is open";
        EXPECT_FALSE(owned()) << "nothing is bought before the answer";
        EXPECT_EQ(game.balance->GetCoins(), Coins(1600));
        EXPECT_EQ(text(dialog, "TitleLabel"), "Attention");
        EXPECT_EQ(text(dialog, "MessageLabel"),
                  "With your income and expenses, you would run out of money within three months. Buy it "
                  "anyway?");
        kiln::Node* button = QethGames::Kiln::FindNode(dialog, accept ? "AcceptButton" : "CancelButton");
        ASSERT_NE(button, nullptr);
        const kiln::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
        // A second of frames lets the answer take effect and the dialog close. Accepting then
        // takes the price once, 1600 - 1500 = 100, while declining leaves 1600.
        Run(1.0f);
        EXPECT_EQ(question(), nullptr) << "the answer closes it";
        EXPECT_EQ(owned(), accept);
        EXPECT_EQ(game.balance->GetCoins(), Coins(accept ? 100 : 1600)) << "paid once, on yes only";
    }
}

// The main screen's quest badge is the items context's, over the play-through's quests: lit while a reward
// waits, dark once every waiting reward is collected.
TEST_F(GameContextTest, TheQuestBadgeFollowsThePlayThroughsQuests)
{
    context = Make(state);
    kiln::Node* main = ShowMain();
    ASSERT_NE(main, nullptr);
    kiln::Node* badge = main->getChildByName("Quests");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(QethGames::Kiln::GetComponent<QuestBadge>(badge), nullptr);
    ASSERT_NE(context->GetAlerts(), nullptr);
    // The badge is lit by setting a job directly on the game, with no call to the quests
    // themselves. This shows that the quests of this play-through listen to its job and that the
    // badge listens to them.
    QuestDialog::Context& quests = *context->GetAlerts()->GetFeatures().quests;
    const Game::JobItem* job = context->GetGame()->settings->FindJob("Job1.2");
    ASSERT_NE(job, nullptr);
    context->GetGame()->job->Set(*job);
    ASSERT_TRUE(quests.FindQuest("Quest1")->IsAchieved()) << "the job reaches the first quest's goal";
    EXPECT_TRUE(badge->isVisible());
    // The three lists are walked together because the badge goes dark only when no reward waits in
    // any of them. Quests that are not achieved or already consumed are passed over, as there is
    // nothing to collect from them.
    for (const QuestDialog::QuestList* list : {&quests.quests, &quests.garageQuests, &quests.winQuests})
        for (const std::shared_ptr<QuestDialog::IQuest>& quest : *list)
            if (quest->IsAchieved() && !quest->IsConsumed())
                ASSERT_TRUE(quests.Consume(*quest)) << quest->GetId();
    EXPECT_FALSE(badge->isVisible()) << "every reward collected";
}

TEST_F(GameContextTest, TransferButtonsGoToTheExactLocationTheyName)
{
    context = Make(state);
    int storeBuilds = 0;
    // Registered after the play-through is built, so that this plain layer takes the place of the
    // real store screen and its counter tells how often a transfer built it.
    context->GetSceneFactory()->Register(Location::StoreScene, StoreLayer{&storeBuilds});
    kiln::Node* main = ShowMain();
    ASSERT_NE(main, nullptr);

    // A name in another case, or with a trailing blank, binds nothing.
    for (const char* name : {"ToStoreLower", "ToStoreBlank"})
    {
        // The button itself exists and takes the tap. It is the name inside its handler that fits
        // no location, so the main screen stays on top.
        Tap(main, name);
        Run(1.0f);
        EXPECT_EQ(Top(), Location::MainScene) << name;
    }
    // The stack alone would not reveal a store screen that was built and dropped again. The
    // counter shows that none was built at all.
    EXPECT_EQ(storeBuilds, 0);

    Tap(main, "ToStore");
    Run(1.0f);
    EXPECT_EQ(Top(), Location::StoreScene);
    EXPECT_EQ(storeBuilds, 1);
}

TEST_F(GameContextTest, TransferReplacesAClickCallbackWhileTransferAfterRunsAfterIt)
{
    context = Make(state);
    int storeBuilds = 0;
    context->GetSceneFactory()->Register(Location::StoreScene, StoreLayer{&storeBuilds});
    kiln::Node* main = ShowMain();
    ASSERT_NE(main, nullptr);

    // On this button Probe has set a click callback before Transfer is bound. The count staying at
    // 0 while the store opens shows that the transfer replaced the callback and did not add to it.
    Tap(main, "Replaced");
    Run(1.0f);
    EXPECT_EQ(probeClicks, 0) << "the transfer took the click callback over";
    EXPECT_EQ(Top(), Location::StoreScene);

    scenes->stack->Pop(nullptr);
    Run(1.0f);
    // The main screen's node is fetched again from the stack once the store is popped, instead of
    // relying on the pointer taken before the transfer.
    main = scenes->stack->GetTop()->node;
    ASSERT_NE(main, nullptr);
    // Here the layout pairs Probe with TransferAfter, which leaves the widget's callback in place.
    // Both effects must show after one tap: the probe is counted and the store is on top.
    Tap(main, "AfterRelease");
    Run(1.0f);
    EXPECT_EQ(probeClicks, 1) << "the widget's own click ran";
    EXPECT_EQ(Top(), Location::StoreScene);
}

TEST_F(GameContextTest, BackOnTheMainScreenLeavesAndSettingsOpensWithThePlayThroughsLoader)
{
    context = Make(state);
    kiln::Node* main = ShowMain();
    ASSERT_NE(main, nullptr);
    Tap(main, "Back");
    EXPECT_EQ(leaves, 1);
    Tap(main, "Settings");
    // An assertion, as the next line reads the first element. A size of exactly 1 also shows that
    // a single tap asked for the dialog once.
    ASSERT_EQ(settingsDialog->loaders.size(), 1u);
    // The dialog gets the play-through's loader, so that layouts it loads can use handlers that
    // are bound for this play-through and are unknown to the application's loader.
    EXPECT_EQ(settingsDialog->loaders[0], context->GetNodeLoader());
    EXPECT_NE(context->GetNodeLoader(), scenes->nodeLoader) << "a child, not the application's loader";
}

TEST_F(GameContextTest, TheBackActionClosesTheTopDialogBeforeItLeaves)
{
    context = Make(state);
    ASSERT_NE(ShowMain(), nullptr);
    // No paid job yet: the slot machine is refused with the texts of the current language.
    context->GetTransfer()->GoOn(Location::SlotsScene);
    Run(1.0f);
    // The refusal leaves the stack alone and answers with a dialog, so the main screen is still on
    // top while exactly one dialog is open.
    ASSERT_EQ(scenes->presenter->GetOpenDialogs().size(), 1u);
    EXPECT_EQ(Top(), Location::MainScene);
    std::vector<std::string> texts;
    // Walks the whole tree below the dialog and gathers the text of each label, so the checks do
    // not depend on where the layout places them. It is a std::function because a plain lambda
    // could not call itself by name.
    std::function<void(kiln::Node*)> collect = [&](kiln::Node* node)
    {
        if (auto* text = dynamic_cast<kiln::ui::Text*>(node))
            texts.push_back(text->getString());
        for (kiln::Node* child : node->getChildren())
            collect(child);
    };
    collect(scenes->presenter->GetOpenDialogs()[0]->GetNode());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Not yet"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "The slot hall lets in only those who earn. Find a paid job first."),
              texts.end());

    // The same back action is sent twice. The first is used up by the open dialog and must not
    // reach the play-through, so leaves stays 0; with no dialog left, the second one leaves the
    // game. Both report that they were handled.
    EXPECT_TRUE(scenes->backActionDispatcher->HandleBackAction());
    Run(1.0f);
    EXPECT_TRUE(scenes->presenter->GetOpenDialogs().empty());
    EXPECT_EQ(leaves, 0);
    EXPECT_TRUE(scenes->backActionDispatcher->HandleBackAction());
    EXPECT_EQ(leaves, 1);
}

TEST_F(GameContextTest, TheScenePrioritiesFollowTheScreensKinds)
{
    const std::pair<Location, int> cases[] = {
        {Location::StartScene, -1},
        {Location::GameOverScene, -1},
        {Location::MainScene, 0},
        {Location::SlotsScene, 2},
        {Location::StoreScene, 2},
        {Location::DailyBonusScene, 2},
        {Location::VictoryPlotScene, 2},
        {Location::InvestitionStoreSection, 2},
        {Location::FoodScene, 1},
        {Location::OffersScene, 1},
        {Location::DailyChallenge2Scene, 1},
        {Location::WaitingScene, 1},
    };
    // The priority is a static function of the location, so it is checked before any play-through
    // exists and without registering a screen.
    for (const auto& [location, priority] : cases)
        EXPECT_EQ(GameContext::SceneFactory::GetPriority(location), priority) << Scene::ToString(location);

    context = Make(state);
    // A location that the factory has no screen for gives a null scene instead of an exception,
    // even for a number cast to a location. Code that asks for a scene must therefore be ready for
    // null.
    EXPECT_EQ(context->GetSceneFactory()->Create(Location::CasinoScene), nullptr);
    EXPECT_EQ(context->GetSceneFactory()->Create(Location::StartScene), nullptr);
    EXPECT_EQ(context->GetSceneFactory()->Create(static_cast<Location>(49)), nullptr);
}

TEST_F(GameContextTest, APurchaseIsGrantedOnceAFifthOfASecondAfterEachRequest)
{
    context = Make(state);
    // Pausing the executor keeps daily income and costs away from the balance, so that the
    // differences measured below are made up of the purchases alone.
    context->GetExecutor()->Pause();
    const std::shared_ptr<IBalance> balance = context->GetGame()->balance;
    const long long before = balance->GetCoins().Get();
    context->PerformIAP("Coins1");
    // The first request is made at 0 and the second at 0.1 seconds, so they fall due at 0.2 and
    // 0.3. The next stretch of frames ends at 0.25, between the two, where one grant must have
    // arrived and the other not.
    Run(0.1f);
    context->PerformIAP("Coins1");
    EXPECT_EQ(balance->GetCoins().Get(), before) << "never inside the call";
    Run(0.15f);
    EXPECT_EQ(balance->GetCoins().Get(), before + 10000);
    Run(1.0f);
    // Twice 10000 for two requests of the same product: the second neither replaced the first nor
    // was merged with it, and nothing more was paid in the seconds after.
    EXPECT_EQ(balance->GetCoins().Get(), before + 20000) << "both requests, each once";
    // A product that is not known is dropped. It changes no coins and is not handed to the
    // postponer, which is meant for grants still waiting when the play-through goes.
    context->PerformIAP("NoSuchProduct");
    Run(1.0f);
    EXPECT_EQ(balance->GetCoins().Get(), before + 20000);
    EXPECT_TRUE(postponer->postponed.empty());
}

TEST_F(GameContextTest, APurchaseForASavedGameChangesItsRecordAndNotTheOpenPlayThrough)
{
    context = Make(state);
    const std::shared_ptr<GameState> saved = NewGame();
    // The balance is read straight from the saved record's model state, as that record has no
    // running game of its own. The open play-through is read through its balance service.
    const long long savedBefore = saved->GetModelState()->balance;
    const long long openBefore = context->GetGame()->balance->GetCoins().Get();
    GameContext::PerformIAPOnSavedGame(full, saved, "Coins1");
    GameContext::PerformIAPOnSavedGame(full, saved, "NoSuchProduct");
    GameContext::PerformIAPOnSavedGame(full, nullptr, "Coins1");
    // Of the three calls only the first has both a record and a known product. The unknown product
    // and the null record are ignored without an exception, so the record rises by a single grant
    // of 10000.
    EXPECT_EQ(saved->GetModelState()->balance, savedBefore + 10000);
    EXPECT_EQ(context->GetGame()->balance->GetCoins().Get(), openBefore);
}

TEST_F(GameContextTest, WithoutItsRecordNoPlayThroughIsBuilt)
{
    EXPECT_THROW(Make(nullptr), std::invalid_argument);
    EXPECT_THROW(std::make_shared<GameContext>(nullptr, state, postponer, nullptr, nullptr, nullptr, nullptr),
                 std::invalid_argument);
    // The failed constructions must leave the dispatcher as it was before them. Its one remaining
    // handler is there without any play-through.
    EXPECT_EQ(scenes->sceneBackActionDispatcher->GetHandlers().size(), 1u) << "nothing was left registered";
}

// A required service the application lacks stops the play-through before it is used, naming it: what
// the whole play-through reads is checked first, the rest by the first installer that requires it;
// nothing of the play-through stays registered.
TEST_F(GameContextTest, AMissingRequiredServiceStopsThePlayThroughNamingItsInstaller)
{
    // The removal is a plain function pointer. The lambdas in the table capture nothing and so
    // convert to it, and each works on the application it is handed, which is a new one in each
    // round.
    struct Case
    {
        const char* service;
        void (*remove)(ApplicationContext&);
        const char* message;
    };
    const Case cases[] = {
        // The application's services come through its scene context, which every part reads.
        {"scene context", [](ApplicationContext& application) { application.sceneContext = nullptr; },
         "feature play-through requires the service scene context"},
        // The day loop, the mini-games and the last-chance offer show its videos.
        {"ad policy", [](ApplicationContext& application) { application.adsContext = nullptr; },
         "feature play-through requires the service ad policy"},
        {"items tables", [](ApplicationContext& application) { application.itemsSceneContext = nullptr; },
         "feature ItemsScene requires the service items tables"},
    };
    const std::size_t handlersBefore = scenes->sceneBackActionDispatcher->GetHandlers().size();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.service);
        // Every case damages its application, so each starts from a complete one. Otherwise the
        // second case would still lack the first service and be refused for that one.
        full = std::make_shared<ApplicationContext>(scenes, std::make_shared<ApplicationState>());
        test.remove(*full);
        try
        {
            // When the constructor throws, the assignment never takes place and the context stays
            // null, which is checked below. Reaching the next line means that the play-through was
            // built although a service was missing.
            context = Make(NewGame());
            ADD_FAILURE() << "built without the " << test.service;
        }
        catch (const MissingService& missing)
        {
            // Searching backwards from position 0 finds the text only at the very start, so this
            // compares a prefix. The exception may add more after the name of the service.
            EXPECT_EQ(std::string(missing.what()).rfind(test.message, 0), 0u) << missing.what();
        }
        EXPECT_EQ(context, nullptr);
        EXPECT_EQ(scenes->sceneBackActionDispatcher->GetHandlers().size(), handlersBefore);
    }
}

// Opened through the launcher's entry, the same refusals come back by value, naming the feature and the
// service, and in the log; nothing is built and nothing stays registered.
TEST_F(GameContextTest, OpeningWithoutARequiredServiceIsRefusedByValueNamingFeatureAndService)
{
    struct Case
    {
        const char* feature;
        const char* service;
        void (*remove)(ApplicationContext&);
    };
    const Case cases[] = {
        {"play-through", "scene context",
         [](ApplicationContext& application) { application.sceneContext = nullptr; }},
        {"play-through", "ad policy",
         [](ApplicationContext& application) { application.adsContext = nullptr; }},
        {"ItemsScene", "items tables",
         [](ApplicationContext& application) { application.itemsSceneContext = nullptr; }},
        {"WishesScene", "application",
         [](ApplicationContext& application) { application.wishesSceneContext = nullptr; }},
        {"AlertSystem", "journal",
         [](ApplicationContext& application) { application.journalSceneContext = nullptr; }},
    };
    const std::size_t handlersBefore = scenes->sceneBackActionDispatcher->GetHandlers().size();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.service);
        // The table below the play-through's own checks reaches features installed later, so a
        // refusal may come after others were already installed. The count of handlers at the end
        // of each round shows that those were taken back too.
        full = std::make_shared<ApplicationContext>(scenes, std::make_shared<ApplicationState>());
        test.remove(*full);
        // The capture lives for one round of the loop, so a message logged for an earlier case
        // cannot satisfy the check for this one.
        kiln::ScopedLogCapture log;
        GameContext::Opened opened;
        EXPECT_NO_THROW(opened = GameContext::Open(full, NewGame(), postponer, nullptr, nullptr,
                                                   settingsDialog, [this] { ++leaves; }));
        EXPECT_EQ(opened.context, nullptr);
        EXPECT_EQ(opened.refusal.GetFeature(), test.feature);
        EXPECT_EQ(opened.refusal.GetService(), test.service);
        EXPECT_TRUE(
            log.contains(std::string("feature ") + test.feature + " requires the service " + test.service));
        EXPECT_EQ(scenes->sceneBackActionDispatcher->GetHandlers().size(), handlersBefore);
    }
    // A null record is refused in the same way as a missing service, under the name "game record",
    // although it is passed as an argument and is not taken from the application.
    const GameContext::Opened noRecord =
        GameContext::Open(full, nullptr, postponer, nullptr, nullptr, settingsDialog, [this] { ++leaves; });
    EXPECT_EQ(noRecord.context, nullptr);
    EXPECT_EQ(noRecord.refusal.GetService(), "game record");

    full = std::make_shared<ApplicationContext>(scenes, std::make_shared<ApplicationState>());
    const GameContext::Opened opened =
        GameContext::Open(full, NewGame(), postponer, nullptr, nullptr, settingsDialog, [this] { ++leaves; });
    EXPECT_NE(opened.context, nullptr);
    // A refusal converts to true when something was refused, so an opened play-through comes with
    // one that is false. Callers can test either the context or the refusal.
    EXPECT_FALSE(opened.refusal) << opened.refusal.GetMessage();
}

TEST_F(GameContextTest, TheEndOfTheLifeIsReportedOnce)
{
    context = Make(state);
    EndingDayCounter counter;
    counter.loop = context->GetGame()->loop.get();
    // The loop is ended from inside the handler's second day. The 4.05 seconds that follow would
    // otherwise hold four days, so a count of 2 shows that the executor stopped and did not just
    // run out of time.
    counter.finishOn = 2;
    context->GetGame()->loop->AddHandler(&counter, 0);
    Run(4.05f);
    EXPECT_EQ(counter.days, 2) << "no day after the last";
    // Two more seconds pass after the end, and the report must still have been made once only.
    EXPECT_EQ(leaves, 1);
    context->GetGame()->loop->RemoveHandler(&counter);
}

TEST_F(GameContextTest, TheApplicationMayTakeThePlayThroughDownWhenTheLifeEnds)
{
    context = std::make_shared<GameContext>(full, state, postponer, nullptr, nullptr, settingsDialog,
                                            [this]
                                            {
                                                ++leaves;
                                                context.reset();
                                            });
    // The transfer is watched weakly, because holding it would hide whether the play-through
    // released it when the callback took the context down.
    std::weak_ptr<ITransfer> transfer = context->GetTransfer();
    context->GetGame()->loop->Finish();
    // The callback destroys the play-through that calls it. Reporting on a later turn lets Finish
    // return first, so the loop is not torn down beneath its own running call.
    EXPECT_EQ(leaves, 0) << "reported on the next turn";
    Run(0.5f);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(context, nullptr);
    EXPECT_TRUE(transfer.expired());
}

TEST_F(GameContextTest, TeardownStopsTheDaysReleasesTheTransferAndPostponesPendingGrants)
{
    context = Make(state);
    ASSERT_NE(ShowMain(), nullptr);
    // Counted while the play-through is open, so that the teardown can be shown to remove exactly
    // one handler and leave those of others in place.
    const std::size_t handlersDuring = scenes->sceneBackActionDispatcher->GetHandlers().size();
    EndingDayCounter counter;
    // The executor, the loop and the loader are held on purpose beyond the play-through, as a
    // screen still being shown might hold them. The test then checks that these survivors do
    // nothing more.
    std::shared_ptr<GameLoopExecutor> executor = context->GetExecutor();
    const std::shared_ptr<Game::Loop> loop = context->GetGame()->loop;
    loop->AddHandler(&counter, 0);
    std::weak_ptr<ITransfer> transfer = context->GetTransfer();
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader = context->GetNodeLoader();
    // No frames are run after these two requests, so neither has reached its fifth of a second and
    // both are still pending when the play-through is released.
    context->PerformIAP("Coins2");
    context->PerformIAP("Coins3");

    context.reset();
    // Pending grants are neither lost nor paid during the teardown. They are passed to the
    // postponer in the order of the requests, for the application to deal with later.
    EXPECT_EQ(postponer->postponed, (std::vector<std::string>{"Coins2", "Coins3"}));
    EXPECT_TRUE(transfer.expired());
    EXPECT_EQ(scenes->sceneBackActionDispatcher->GetHandlers().size(), handlersDuring - 1);
    // The main screen's pause component still holds the executor: its days stay stopped all the same.
    executor->Resume();
    // Three seconds would be three days for a running executor. The counter staying at 0 shows
    // that resuming it does not bring back a play-through that has been closed.
    Run(3.0f);
    EXPECT_EQ(counter.days, 0);
    EXPECT_EQ(postponer->postponed.size(), 2u) << "handed on once";

    // The screen goes. A layout loaded afterwards through the play-through's loader, which this test
    // keeps, brings no day back and its buttons reach nothing of the closed play-through.
    scenes->stack->Pop(nullptr);
    Run(1.0f);
    kiln::Node* late = loader->Create(GameContext::MainSceneLayout, kiln::Vec2(414.0f, 896.0f));
    ASSERT_NE(late, nullptr);
    root->addChild(late);
    Tap(late, "ToStore");
    Tap(late, "Back");
    // The late buttons could still be tapped, and any effect of them would show within these two
    // seconds. Neither leaving the game nor a new day may come of it.
    Run(2.0f);
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(counter.days, 0);
    late->removeFromParent();
    // The loop was kept alive by the test, so the counter can and must still be taken off before
    // it goes out of scope.
    loop->RemoveHandler(&counter);
}

TEST_F(GameContextTest, TeardownHidesTheBannerReleasesInReverseOrderOfConstructionThenPurgesTheCaches)
{
    const auto log = std::make_shared<TeardownLog>();
    auto banner = std::make_shared<TeardownBanner>(log);
    Ads::Context::Platform platform;
    // The mark rides in the callable that creates the banner. The advertising context holds that
    // callable and the application holds the context, so the mark ends with the application, rank
    // 1.
    platform.createBanner = [banner, mark = std::make_shared<EndMark>(log, "application released", 1)](
                                double) -> std::shared_ptr<Ads::IBanner> { return banner; };
    full->adsContext = std::make_shared<Ads::Context>(std::move(platform), std::make_shared<Ads::State>());
    full->adsContext->CreateBanner();
    banner->visible = true; // as the client shows it once loaded
    auto grants = std::make_shared<TeardownPostponer>(log);
    // The callback for the end of the life does nothing but carry a mark. As the play-through owns
    // the callback, the mark shows at which point of the teardown it is dropped.
    context = std::make_shared<GameContext>(
        full, state, grants, nullptr, nullptr, settingsDialog,
        [mark = std::make_shared<EndMark>(log, "end-of-life report released", 7)] {});
    context->GetSceneFactory()->Register(
        Location::GameOverScene, MarkedLayer{std::make_shared<EndMark>(log, "scene factory released", 14)});
    // Left pending on purpose: handing it to the postponer gives the test a moment to observe
    // between the hiding of the banner and the release of the scene factory.
    context->PerformIAP("Coins2");

    // The play-through's shared members by their rank in its construction. The items screens registered in
    // the scene factory keep the items, the garage and, through the items, the predicates.
    const GameContext& built = *context;
    // The ranks have gaps because only members that can be reached from outside are listed. True
    // marks those that an earlier member also holds: they may live longer than their own rank
    // suggests, so they are compared only where this makes no difference.
    const TeardownLog::Member members[] = {
        {"game record", 2, built.GetGameState()},
        {"game", 4, built.GetGame()},
        {"executor", 8, built.GetExecutor()},
        {"loop game over", 9, built.GetLoopGameover()},
        {"store", 10, built.GetStore()},
        {"purchase observer", 11, built.GetInapObserver()},
        {"investitions", 12, built.GetInvestitions()},
        {"node loader", 13, built.GetNodeLoader()},
        {"scene factory", 14, built.GetSceneFactory()},
        {"transfer", 15, built.GetTransfer()},
        {"back action", 16, built.GetBackActionHandler()},
        {"characters", 17, built.GetCharacters()},
        {"buffs", 18, built.GetBuffs()},
        {"portrait", 19, built.GetPortrait()},
        {"predicates", 22, built.GetPredicates(), true},
        {"ads", 25, built.GetAds()},
        {"garage", 27, built.GetGarage(), true},
        {"pause", 30, built.GetPause()},
        {"win dialog", 31, built.GetWinGameDialogFactory()},
        {"sound", 33, built.GetSound()},
        {"statistics", 34, built.GetStatistics()},
        {"items", 35, built.GetItems(), true},
        {"instruments", 38, built.GetDevelopmentInstruments()},
    };
    for (const TeardownLog::Member& member : members)
        if (!member.held.expired())
            log->members.push_back(member);
    // Members that are already null are left out above. Requiring at least 20 of the 23 keeps the
    // comparison from passing merely because hardly anything was being watched.
    ASSERT_GE(log->members.size(), 20u);
    log->cachedPath = std::string(GameContext::MainSceneLayout);
    // Resolving the name puts it into the path cache, which the next line confirms. Without this
    // entry, its absence after the teardown would prove nothing.
    ASSERT_FALSE(kiln::FileUtils::getInstance()->fullPathForFilename(log->cachedPath).empty());
    ASSERT_TRUE(log->PathCached());
    // The fixture's own references to the record and the application are given up, so that the
    // play-through is their last holder. Otherwise both would survive it, and their release could
    // not be seen.
    state.reset();
    full.reset();

    log->armed = true;
    context.reset();
    log->armed = false;

    std::vector<std::string> order;
    for (const TeardownLog::Moment& moment : log->moments)
        order.push_back(moment.what);
    // The exact sequence is compared, so a missing, repeated or misplaced moment fails. The ranks
    // fall from one to the next: INT_MAX, 20, 14, 7 and 1.
    EXPECT_EQ(order,
              (std::vector<std::string>{"banner hidden", "grant postponed Coins2", "scene factory released",
                                        "end-of-life report released", "application released"}));
    EXPECT_FALSE(banner->visible);
    for (const TeardownLog::Moment& moment : log->moments)
    {
        EXPECT_FALSE(moment.purged) << moment.what << ": the caches go after every member";
        for (std::size_t i = 0; i < log->members.size(); ++i)
        {
            const TeardownLog::Member& member = log->members[i];
            // A kept one is checked where its keeper cannot matter: before any release and after the last.
            if (member.keptByEarlier && moment.built != INT_MAX && moment.built != 1)
                continue;
            // A member must be alive exactly when it was built before the one now going. At the
            // scene factory's mark, rank 14, the node loader, 13, is still there and the transfer,
            // 15, is gone. The factory itself counts as gone, since its weak pointer has expired
            // by the time its contents are destroyed.
            EXPECT_EQ(moment.alive[i], member.built < moment.built) << member.name << " when " << moment.what;
        }
    }
    EXPECT_FALSE(log->PathCached()) << "the caches are purged at the end";
}

TEST_F(GameContextTest, TesterControlsStayOnlyInDevelopmentModeAndActOnThisPlayThrough)
{
    context = Make(state);
    kiln::Node* main = ShowMain();
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(state->IsDevelopmentMode());
    // The layout contains the button, so its absence from the loaded screen means that the handler
    // removed it, and not just that it was hidden.
    EXPECT_EQ(main->getChildByName("SpeedUp"), nullptr);

    scenes->stack->Pop(nullptr);
    Run(1.0f);
    // Released before the next one is made. A plain assignment would build the second play-through
    // while the first was still open.
    context.reset();
    // The name is on the factory's list, so this record starts in development mode and the same
    // layout now keeps its tester buttons.
    context = Make(NewGame("Tester"));
    ASSERT_TRUE(context->GetGameState()->IsDevelopmentMode());
    main = ShowMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->getChildByName("SpeedUp"), nullptr);
    // The speeds are compared with each other and not with fixed numbers. The first tap must
    // change the interval and the second must bring it back, which shows that the button toggles.
    const float before = context->GetExecutor()->GetInterval();
    Tap(main, "SpeedUp");
    const float fast = context->GetExecutor()->GetInterval();
    Tap(main, "SpeedUp");
    EXPECT_NE(fast, before);
    EXPECT_FLOAT_EQ(context->GetExecutor()->GetInterval(), before);

    // The testers button opens the testers dialog over the screen.
    Tap(main, "Testers");
    Run(0.5f);
    const auto open = scenes->presenter->GetOpenDialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->GetNode()->getName(), "TestersDialog");
}

TEST_F(GameContextTest, ThePlayThroughsFinanceAndLifeFeaturesAreBuiltAndSavedWithItsRecord)
{
    context = Make(state);
    const FinanceFeatures& finance = context->GetFinance();
    ASSERT_NE(finance.deposits, nullptr);
    ASSERT_NE(finance.business, nullptr);
    ASSERT_NE(finance.events, nullptr);
    ASSERT_NE(finance.achievements, nullptr);
    ASSERT_NE(finance.wishes, nullptr);
    ASSERT_NE(finance.victory, nullptr);
    EXPECT_EQ(finance.business->GetCount(), context->GetGame()->businessManager->GetCount());
    // The flag is set through the feature and read back from the reopened record, so it has to
    // travel from the feature to the record, into the document and out again.
    finance.victory->MarkPresented();

    // The document is made from the record alone. Finding the features' keys in it shows that each
    // of these features has attached its state to the record it was built with.
    const kiln::ValueMap saved = Storage::MakeDocument(*state);
    for (const char* key : {"Events", "Achievements", "MiniGamesStatistics", "DepositKey", "WinGameKey"})
        EXPECT_NE(Storage::Get(saved, key).getType(), kiln::Value::None) << key;
    const auto reopened = GameState::Load(saved);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->WasVictoryPresented());
}

TEST_F(GameContextTest, TheQuizIsBuiltWithItsTwoScreensAndUnlocksAfterItsRecordIsSavedAndReadBack)
{
    const std::shared_ptr<RemoteCalendar> serverClock = services->remoteCalendar;
    // The services are shared with the application made in SetUp, so clearing the clock here is
    // enough and no new application is needed. The pointer is kept aside to be put back for the
    // second half.
    services->remoteCalendar = nullptr;
    {
        kiln::ScopedLogCapture log;
        context = Make(state);
        EXPECT_EQ(context->GetDaily().GetCampaign(), nullptr);
        EXPECT_TRUE(log.contains("no quiz campaign: the server clock or the game model is missing"));
        // The play-through without a quiz is released before the clock returns. The quiz is
        // decided when a play-through is built, so a new one is needed to get it.
        context.reset();
    }
    services->remoteCalendar = serverClock;
    context = Make(state);
    const std::shared_ptr<DailyChallenge2::Context>& quiz = context->GetDaily().GetCampaign();
    ASSERT_NE(quiz, nullptr);
    EXPECT_TRUE(quiz->GetState()->firstTime);
    EXPECT_TRUE(quiz->IsLocked()) << "a new game's quiz waits for the next opening";
    EXPECT_TRUE(context->GetSceneFactory()->IsRegistered(Location::ChallengesScene));
    EXPECT_TRUE(context->GetSceneFactory()->IsRegistered(Location::DailyChallenge2Scene));

    const kiln::ValueMap saved = Storage::MakeDocument(*state);
    const kiln::Value& record = Storage::Get(saved, "DC2StateKey");
    // An assertion, because the next line reads the value as a map.
    ASSERT_EQ(record.getType(), kiln::Value::Map);
    // The document already says that it is no longer the first time, although the running quiz
    // reported that it was. The lock therefore lasts for this opening, and the next one, loaded
    // from this document, starts unlocked.
    EXPECT_EQ(Storage::Get(record.asValueMap(), "DC2IsFirstTimeKey").asBool(), false);
    context.reset();
    const auto reopened = GameState::Load(saved);
    ASSERT_NE(reopened, nullptr);
    context = Make(reopened);
    ASSERT_NE(context->GetDaily().GetCampaign(), nullptr);
    EXPECT_FALSE(context->GetDaily().GetCampaign()->GetState()->firstTime);
    EXPECT_EQ(context->GetDaily().GetCampaign()->GetStageIndex(), 0);
}

// The save document as the disk holds it: the last one written.
struct DiskSerializer : Storage::ISerializer
{
    // Counts writes instead of looking at the document, so that a save with no entries would still
    // be a save.
    bool IsEmpty() override { return writes == 0; }
    kiln::ValueMap Read() override { return document; }
    // Keeps a full copy of the document and reports success. Each write replaces the one before
    // it, so the test sees what the latest save held and nothing added up over several.
    bool Write(const kiln::ValueMap& written) override
    {
        document = written;
        ++writes;
        return true;
    }
    kiln::ValueMap document;
    int writes = 0;
};

// Returns the nested map, or an empty one if the key is missing or holds something else, so that
// the checks below can be chained without testing each step. The result refers into the document,
// which must live as long as it is used.
const kiln::ValueMap& MapOf(const kiln::ValueMap& document, std::string_view key)
{
    static const kiln::ValueMap none;
    const kiln::Value& value = Storage::Get(document, key);
    return value.getType() == kiln::Value::Map ? value.asValueMap() : none;
}

TEST_F(GameContextTest, EachRewardIsOnTheDiskWithItsMarkAsSoonAsItIsGranted)
{
    // The daily bonus and the return reward run on the application's clock, which goes on a minute from
    // the last periodic save to the grant.
    struct Clock : platform::foundation::WallClock
    {
        // Both units are derived from the one value, so moving now forward keeps them in
        // agreement. The calendar shares this object and sees each change at once.
        long long seconds() const override { return now; }
        long long microseconds() const override { return now * 1000000; }
        long long now = Testing::k2024March5;
    };
    const auto clock = std::make_shared<Clock>();
    services->calendar = std::make_shared<QethGames::System::DefaultCalendar>(
        platform::foundation::fixedOffsetTimeZone(0), clock);
    // The application service is filled in only if the fixture has none, since the daily features
    // need one to run.
    if (!services->application)
        services->application = std::make_shared<Testing::TestApplication>();
    // Looks the mini-games up at each call. The table below is built before the first play-through
    // of the loop exists, and the context changes with each round, so nothing may be stored here
    // in advance.
    const auto miniGames = [this] { return context->GetMiniGames(); };
    // Each grant runs on a play-through whose last save was just before it; the marks are read from what
    // the disk holds right after it, as a kill there would leave it.
    const struct
    {
        // Grant performs the reward on the open play-through, and mark checks the trace it leaves
        // on the disk apart from the coins. Mark is null where the coins are the only thing
        // checked.
        const char* name;
        std::function<void()> grant;
        std::function<void(const kiln::ValueMap& disk)> mark;
    } cases[] = {
        {"rewarded video",
         [&]
         {
             // The coins are shown in a dialog first, and closing that dialog is part of the
             // grant.
             context->GetAds()->GetCoinsPerformer()->Perform("MainVideo");
             ASSERT_NE(scenes->presenter->GetTop(), nullptr) << "the coins dialog";
             scenes->presenter->GetTop()->Close();
         },
         nullptr},
        {"daily bonus",
         [&]
         {
             ASSERT_NE(context->GetDaily().GetDailyBonus(), nullptr);
             // Activation is tried only with a reward pending. Without that check, a day on which
             // none was due would appear later as a failure to pay or to save.
             const auto& bonus = context->GetDaily().GetDailyBonus()->GetBonus();
             ASSERT_TRUE(bonus->HasPendingReward());
             bonus->Activate();
         },
         [](const kiln::ValueMap& disk)
         {
             EXPECT_FALSE(MapOf(disk, "DailyBonus").empty());
             EXPECT_EQ(MapOf(disk, "DailyBonus").count("ActiveDay"), 0u) << "the rung is taken";
         }},
        {"quest",
         [&]
         {
             const auto& quests = context->GetAlerts()->GetFeatures().quests;
             // The quest is marked as achieved by hand. This test is about saving the reward, so
             // reaching the goal through play is left to others.
             const auto& quest = quests->quests.front();
             quest->SetAchieved(true);
             ASSERT_TRUE(quests->Consume(*quest));
         },
         [&](const kiln::ValueMap& disk)
         {
             const std::string id = context->GetAlerts()->GetFeatures().quests->quests.front()->GetId();
             EXPECT_TRUE(Storage::Get(MapOf(disk, "QuestCompleteKey"), id).asBool()) << id;
         }},
        {"daily challenge",
         [&]
         {
             const auto& challenge = context->GetDaily().GetChallenge();
             ASSERT_NE(challenge, nullptr);
             // The challenge runs through its whole course: started, its own job performed, the
             // reward taken. Afterwards the disk must hold a count of 1 and a completed flag that
             // is already cleared, so that the same challenge cannot pay again.
             challenge->StartChallenge();
             challenge->OnPerformed(challenge->GetJobId());
             challenge->GetReward();
         },
         [](const kiln::ValueMap& disk)
         {
             EXPECT_EQ(Storage::Get(MapOf(disk, "DailyChallenge"), "CountKey").asInt(), 1);
             EXPECT_FALSE(Storage::Get(MapOf(disk, "DailyChallenge"), "ChallengeCompleted").asBool());
         }},
        {"return reward", [&] { miniGames()->returnReward->Collect(); },
         [&](const kiln::ValueMap& disk)
         {
             // The clock was moved on by 60 seconds before the grant. A stored time equal to the
             // present one can therefore come only from a save made at the grant, not from the
             // periodic one before it.
             EXPECT_DOUBLE_EQ(Storage::Get(disk, ReturnReward::kTimeKey).asDouble(),
                              static_cast<double>(clock->now))
                 << "the last save, which the next reward waits 30 minutes from, is the grant's";
         }},
        {"card game",
         [&] { (void)FindGirl::Game(miniGames()->cardGame).ApplyPick(FindGirl::Outcome::MyGirl); },
         [](const kiln::ValueMap& disk)
         { EXPECT_EQ(Storage::Get(MapOf(disk, "MinigameKey"), "FindGirlScore").asInt(), 1); }},
        {"clicker",
         [&]
         {
             const std::shared_ptr<RurirodeScene::GameManager>& clicker = miniGames()->clicker->GetManager();
             // A click pays by the job; a new game's bar fills on its first second.
             context->GetGame()->job->Set(context->GetGame()->settings->GetJobs().front());
             clicker->ApplySecondTick();
             // A click is pressed and then released, so two calls make one. The coins it earns are
             // pending until Bank moves them to the balance, which is the step whose save is
             // tested.
             clicker->SetClick(true);
             clicker->SetClick(false);
             ASSERT_GE(clicker->GetPendingCoins(), 1);
             clicker->Bank();
         },
         nullptr},
        {"slot machine", [&] { miniGames()->slots->game->CollectJackpot(); },
         [&](const kiln::ValueMap& disk)
         {
             // The saved jackpot is compared with the running one, not with a number. Collecting
             // changes the jackpot, so a save that stored the coins without this change would
             // leave the two apart.
             EXPECT_EQ(Storage::Get(MapOf(disk, "MinigameKey"), "Jackpot3BalanceKey").asDouble(),
                       static_cast<double>(miniGames()->slotContext->GetJackpot()))
                 << "the next stage's jackpot";
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each round has its own record, disk and saver, so nothing a previous reward saved can
        // make a later one seem to be saved.
        const std::shared_ptr<GameState> game = NewGame();
        const auto disk = std::make_shared<DiskSerializer>();
        const auto saver = std::make_shared<Storage::Saver>(disk, game, nullptr, 60.0f, nullptr);
        // Built directly and not through Make, because the saver has to be passed in: it is
        // through the saver that a grant can reach the disk at once.
        context =
            std::make_shared<GameContext>(full, game, postponer, nullptr, saver, settingsDialog, nullptr);
        context->GetExecutor()->Pause(); // no day's income or costs between the saves
        // Gives the disk a state from before the grant. If the grant did not save, this older
        // balance would be read back and the comparison with the granted one would fail.
        ASSERT_TRUE(saver->Save()) << "the last periodic save";
        const long long before = RawCoins(context->GetGame()->balance->GetCoins());
        clock->now += 60;
        c.grant();
        // A fatal assertion inside grant ends only that lambda. The test has to ask for it here,
        // or it would go on to check a reward that was never given.
        if (::testing::Test::HasFatalFailure())
            return;
        const long long granted = RawCoins(context->GetGame()->balance->GetCoins());
        EXPECT_GT(granted, before);

        // Killed here: the play-through goes without its exit save; the disk is read back.
        const kiln::ValueMap kept = disk->document;
        const auto reopened = GameState::Load(kept);
        ASSERT_NE(reopened, nullptr);
        // The balance read from the disk must equal the running one after the grant. Together with
        // the mark this rules out both halves of a broken save: coins without the mark, or the
        // mark without the coins.
        EXPECT_EQ(reopened->GetModelState()->balance, granted) << "the coins are on the disk";
        // The marks are checked before the context is released, as some of them compare the disk
        // with the play-through that is still open.
        if (c.mark)
            c.mark(kept);
        // Dialogs opened by a grant stay with the presenter, which outlasts the play-through, so
        // they are closed before the next round.
        scenes->presenter->ForceCloseAll();
        context.reset();
    }
}

TEST_F(GameContextTest, EachPlayThroughHasItsOwnLoader)
{
    context = Make(state);
    int seen = 0;
    // Registered under a name the application's loader also knows. A name is looked up on the
    // play-through's own loader first, so this handler hides the application's Probe for this
    // play-through only.
    context->GetNodeLoader()->RegisterHandler(
        "Probe", [&seen](kiln::Node*, std::string_view, std::string_view) { ++seen; });
    kiln::Node* first = ShowMain();
    ASSERT_NE(first, nullptr);
    const int seenByFirst = seen;
    // The layout names Probe on two buttons, AfterRelease and Replaced. The handler runs once for
    // each as the screen is loaded, not when they are tapped.
    EXPECT_EQ(seenByFirst, 2) << "the two probed buttons";

    scenes->stack->Pop(nullptr);
    Run(1.0f);
    context.reset();
    context = Make(NewGame());
    ASSERT_NE(ShowMain(), nullptr);
    // The count would have reached 4 if the handler had carried over to the second loader. The
    // probe's clicks stay at 0 because no button is tapped here, and binding alone must not count.
    EXPECT_EQ(seen, seenByFirst) << "the second play-through falls back to the application's Probe";
    EXPECT_EQ(probeClicks, 0);
}

// A handler on the play-through's loader that holds a service holding that loader keeps both alive after
// the play-through is released: the watch names the service (the test programs' check fails the test with
// it once the test has ended). Nothing is left of a play-through that nothing else holds.
TEST_F(GameContextTest, AHandlerHoldingAServiceThatHoldsItsLoaderIsNamedOnceThePlayThroughIsReleased)
{
    context = Make(state);
    context.reset();
    // The empty result is also the baseline for the second half: services named there belong to
    // the play-through that is made next.
    EXPECT_TRUE(ReleaseWatch::TakeAlive().empty());

    context = Make(NewGame());
    // The loader is held weakly, since a strong pointer in the test would keep it alive by itself
    // and hide whether the cycle does.
    const std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader = context->GetNodeLoader();
    // The garage keeps the loader its dialogs load with.
    context->GetNodeLoader()->RegisterHandler(
        "GarageProbe",
        [garage = context->GetGarage()](kiln::Node*, std::string_view, std::string_view) { (void)garage; });
    // The test lets go of its last strong reference, yet the loader holds the handler, the handler
    // holds the garage and the garage holds the loader. None of the three counts can reach zero.
    context.reset();
    std::vector<std::string> alive;
    for (const ReleaseWatch::Alive& service : ReleaseWatch::TakeAlive())
        alive.push_back(service.composition + ": " + service.type);
    // Asks only that the garage be among the names, because whatever else the loader and the
    // garage hold is kept alive with them and may be listed too.
    EXPECT_THAT(alive, testing::Contains("play-through: Velmora::FullVersion::GarageContext"));
    ASSERT_FALSE(loader.expired());

    // The handler replaced, the cycle is gone and the play-through with it.
    loader.lock()->RegisterHandler("GarageProbe", [](kiln::Node*, std::string_view, std::string_view) {});
    // Replacing the handler dropped the garage and with it the garage's hold on the loader. The
    // pointer from lock was a temporary and kept the loader alive until the end of that statement,
    // so by now it is gone.
    EXPECT_TRUE(loader.expired());
}

// The wishes page: registered for the play-through, and a new life of seventeen has nothing on it.
TEST_F(GameContextTest, TheWishesPageIsRegisteredAndANewLifeOfSeventeenListsNothing)
{
    context = Make(state);
    const std::shared_ptr<Scene::Scene> made =
        context->GetSceneFactory()->Create(Scene::Location::WishesInfoSection);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(static_cast<bool>(made->factory));
    // The page's context is put together by hand from the play-through's own wishes and game, so
    // the count can be read without showing the screen.
    const WishesSceneContext wishes(std::make_shared<WishesScene::ApplicationContext>(services->text),
                                    context->GetFinance().wishes, context->GetGame(), Portrait{});
    EXPECT_EQ(context->GetGame()->lifeTime->GetAge(), 17);
    EXPECT_EQ(wishes.GetItems()->GetCount(), 0);
}

// A play-through whose application has no wishes page does not start: the composition names the feature
// and the service instead of leaving the page unregistered.
TEST_F(GameContextTest, APlayThroughWithoutTheWishesPageStopsNamingIt)
{
    full->wishesSceneContext = nullptr;
    try
    {
        context = Make(state);
        ADD_FAILURE() << "the play-through started without the wishes page's application context";
    }
    catch (const MissingService& missing)
    {
        // The message is searched for both names and not compared as a whole, so its wording may
        // change as long as it still says which feature lacks what.
        const std::string message = missing.what();
        EXPECT_NE(message.find("WishesScene"), std::string::npos) << message;
        EXPECT_NE(message.find("application"), std::string::npos) << message;
    }
    EXPECT_EQ(context, nullptr);
}

// The service of the type taken out of the registry.
template <typename T> void Take(ServiceRegistry& registry)
{
    // Stores a null pointer under the type, which replaces the entry made before. It therefore has
    // to run after the registry has been filled, and a lookup of that type then finds nothing.
    registry.Provide(std::shared_ptr<T>());
}

// The composition fills an installer's services from its registry by type: with every one there the
// installer runs; without one it is refused by value, naming the feature and the first service missing,
// before it registers anything. A service that is a part of another (the garage's job, the store screen)
// is missing with the one it is a part of.
TEST_F(GameContextTest, TheRegistryFillsAnInstallersServicesByTypeAndRefusesTheFirstMissing)
{
    context = Make(state);
    // A loader of the test's own, so that the installers bind nothing on the play-through's.
    const auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*context->GetNodeLoader());
    const auto idlePointer = std::make_shared<IdlePointerContext>();
    const std::shared_ptr<Game::Context>& game = context->GetGame();
    const auto fill = [&](ServiceRegistry& registry)
    {
        // Borrow lends objects that the play-through or the application owns, while Provide puts
        // in objects made for this registry. The store goes in twice, as StoreFeatures and as its
        // base StoreContext, because installers ask for either type and each is looked up
        // separately.
        registry.Borrow(scenes);
        registry.Borrow(scenes->presenter);
        registry.Borrow(services->settings);
        registry.Borrow(services->text);
        registry.Borrow(context->GetGameState());
        registry.Borrow(context->GetGame());
        registry.Borrow(context->GetExecutor());
        registry.Borrow(context->GetAds());
        registry.Borrow(context->GetStore());
        registry.Borrow(context->GetTransfer());
        registry.Borrow(context->GetGarage());
        registry.Borrow(context->GetFinance().victory);
        registry.Borrow(context->GetFinance().wishes);
        registry.Borrow(context->GetPortrait());
        full->Lend(registry);
        context->GetFinance().Lend(registry);
        registry.Borrow(services);
        registry.Borrow(std::static_pointer_cast<StoreContext>(context->GetStore()));
        registry.Borrow(idlePointer);
        registry.Borrow(loader);
        registry.Borrow(context->GetPredicates());
        registry.Borrow(context->GetAlerts()->GetFeatures().quests);
        registry.Provide(
            std::make_shared<ItemsScene::Services::Confirmation>(context->GetAlerts()->GetBalanceAlert()));
        // A queue of each case's own, away from the play-through's.
        registry.Provide(
            NotificationsManager::Create([] { return std::optional<Location>(); }, game->loop, game->job));
        registry.Borrow(context->GetInvestitions());
        registry.Borrow(context->GetItems());
        registry.Provide(std::make_shared<NotificationOrder>());
    };
    using Install = Refusal (*)(Registrar&);
    // Each lambda names the services record of one installer. They capture nothing, so they all
    // convert to one function pointer type and can stand in the same table.
    const Install info = [](Registrar& registrar) { return registrar.Install<InfoScene::Services>(); };
    const Install pause = [](Registrar& registrar) { return registrar.Install<PauseDialog::Services>(); };
    const Install victory = [](Registrar& registrar) { return registrar.Install<WinGame::Services>(); };
    const Install garage = [](Registrar& registrar) { return registrar.Install<GarageDialog::Services>(); };
    const Install garageScreen = [](Registrar& registrar)
    { return registrar.Install<GarageDialog::ScreenServices>(); };
    const Install adsTutorial = [](Registrar& registrar)
    { return registrar.Install<Ads::TriggerTutorialServices>(); };
    const Install lastChance = [](Registrar& registrar)
    { return registrar.Install<Insurance::LastChanceServices>(); };
    const Install mainTutorial = [](Registrar& registrar)
    { return registrar.Install<TutorialV3::Services>(); };
    const Install triggerTutorial = [](Registrar& registrar)
    { return registrar.Install<TriggerTutorial::Services>(); };
    const Install wishesPage = [](Registrar& registrar)
    { return registrar.Install<WishesScene::Services>(); };
    const Install daily = [](Registrar& registrar) { return registrar.Install<DailyBonus::Services>(); };
    const Install ads = [](Registrar& registrar) { return registrar.Install<Ads::Services>(); };
    const Install mainScreen = [](Registrar& registrar) { return registrar.Install<MainScene::Services>(); };
    const Install finance = [](Registrar& registrar) { return registrar.Install<BusinessScene::Services>(); };
    const Install permission = [](Registrar& registrar)
    { return registrar.Install<Notifications::Services>(); };
    const Install analytics = [](Registrar& registrar) { return registrar.Install<Statistics::Services>(); };
    const Install offers = [](Registrar& registrar) { return registrar.Install<Offers::Services>(); };
    const Install miniGames = [](Registrar& registrar) { return registrar.Install<MiniGames::Services>(); };
    // The mini-games' own, installed first: the play-through lends none.
    const Install miniGamesNotifications = [](Registrar& registrar)
    {
        // A refusal of the first installer is returned at once. The second depends on what the
        // first provides, so running it regardless would report the wrong service.
        if (const Refusal refusal = registrar.Install<MiniGames::Services>())
            return refusal;
        return registrar.Install<MiniGames::NotificationServices>();
    };
    const Install garageNotifications = [](Registrar& registrar)
    { return registrar.Install<GarageDialog::NotificationServices>(); };
    const Install items = [](Registrar& registrar) { return registrar.Install<ItemsScene::Services>(); };
    const Install itemsScreens = [](Registrar& registrar)
    { return registrar.Install<ItemsScene::ScreenServices>(); };
    const Install alerts = [](Registrar& registrar) { return registrar.Install<AlertSystem::Services>(); };
    const Install victoryOffer = [](Registrar& registrar)
    { return registrar.Install<WinGame::NotificationServices>(); };
    using Taken = void (*)(ServiceRegistry&);
    // The service is the name a refusal should carry, while take removes an entry by its type. One
    // type can stand for several names: taking Game::Context away is refused as "job", "turns",
    // "jobs" or "game", depending on which part the installer asks for.
    struct Case
    {
        const char* feature;
        const char* service;
        Install install;
        Taken take;
        // The screen it registers; none for a feature that registers no screen.
        std::optional<Location> registers;
    };
    const Case cases[] = {
        {"InfoScene", "loader", info, &Take<QethGames::KilnStudio::NodeLoader>, Location::InfoScene},
        {"PauseDialog", "executor", pause, &Take<GameLoopExecutor>, std::nullopt},
        {"PauseDialog", "ads", pause, &Take<AdsFeatures>, std::nullopt},
        {"PauseDialog", "store screen", pause, &Take<StoreFeatures>, std::nullopt},
        {"PauseDialog", "loader", pause, &Take<QethGames::KilnStudio::NodeLoader>, std::nullopt},
        {"WinGame", "scenes", victory, &Take<SceneContext>, Location::WinGameScene},
        {"WinGame", "transfer", victory, &Take<ITransfer>, Location::WinGameScene},
        {"WinGame", "loader", victory, &Take<QethGames::KilnStudio::NodeLoader>, Location::WinGameScene},
        {"GarageDialog", "settings", garage, &Take<SettingsContext>, std::nullopt},
        {"GarageDialog", "text", garage, &Take<TextContext>, std::nullopt},
        {"GarageDialog", "scenes", garage, &Take<SceneContext>, std::nullopt},
        {"GarageDialog", "job", garage, &Take<Game::Context>, std::nullopt},
        {"GarageDialog", "game record", garage, &Take<GameState>, std::nullopt},
        {"GarageDialog", "loader", garageScreen, &Take<QethGames::KilnStudio::NodeLoader>,
         Location::GarageScene},
        {"GarageDialog", "garage", garageScreen, &Take<GarageContext>, Location::GarageScene},
        {"Ads", "ads", adsTutorial, &Take<AdsFeatures>, std::nullopt},
        // The tutorials read the record and join the queue's order even when not pending.
        {"MainTutorial", "game record", mainTutorial, &Take<GameState>, std::nullopt},
        {"MainTutorial", "notification order", mainTutorial, &Take<NotificationOrder>, std::nullopt},
        {"TriggerTutorial", "game record", triggerTutorial, &Take<GameState>, std::nullopt},
        {"TriggerTutorial", "notification order", triggerTutorial, &Take<NotificationOrder>, std::nullopt},
        {"Insurance", "game", lastChance, &Take<Game::Context>, std::nullopt},
        {"WishesScene", "application", wishesPage, &Take<WishesScene::ApplicationContext>,
         Location::WishesInfoSection},
        {"WishesScene", "wishes", wishesPage, &Take<WishesSystem::Context>, Location::WishesInfoSection},
        {"WishesScene", "game", wishesPage, &Take<Game::Context>, Location::WishesInfoSection},
        {"WishesScene", "loader", wishesPage, &Take<QethGames::KilnStudio::NodeLoader>,
         Location::WishesInfoSection},
        {"DailyBonus", "game record", daily, &Take<GameState>, std::nullopt},
        {"DailyBonus", "application services", daily, &Take<Velmora::ApplicationContext>, std::nullopt},
        {"DailyBonus", "turns", daily, &Take<Game::Context>, std::nullopt},
        {"DailyBonus", "loader", daily, &Take<QethGames::KilnStudio::NodeLoader>, std::nullopt},
        {"Ads", "ad policy", ads, &Take<Ads::Context>, std::nullopt},
        {"Ads", "executor", ads, &Take<GameLoopExecutor>, std::nullopt},
        {"Ads", "tables", ads, &Take<const Settings::Library>, std::nullopt},
        {"MainScene", "store", mainScreen, &Take<StoreContext>, Location::MainScene},
        {"MainScene", "idle pointer", mainScreen, &Take<IdlePointerContext>, Location::MainScene},
        {"MainScene", "loader", mainScreen, &Take<QethGames::KilnStudio::NodeLoader>, Location::MainScene},
        {"BusinessScene", "scenes", finance, &Take<SceneContext>, Location::BusinessScene},
        {"BusinessScene", "text", finance, &Take<TextContext>, Location::BusinessScene},
        {"Notifications", "jobs", permission, &Take<Game::Context>, std::nullopt},
        {"Notifications", "library", permission, &Take<const Settings::Library>, std::nullopt},
        {"Notifications", "game record", permission, &Take<GameState>, std::nullopt},
        {"Statistics", "scenes", analytics, &Take<SceneContext>, std::nullopt},
        {"Statistics", "game", analytics, &Take<Game::Context>, std::nullopt},
        {"Offers", "game record", offers, &Take<GameState>, Location::OffersScene},
        {"Offers", "notifications", offers, &Take<NotificationsManager>, Location::OffersScene},
        {"Offers", "application", offers, &Take<Velmora::ApplicationContext>, Location::OffersScene},
        {"Offers", "store", offers, &Take<StoreContext>, Location::OffersScene},
        {"Offers", "jobs", offers, &Take<Game::Context>, Location::OffersScene},
        {"Offers", "presenter", offers, &Take<Scene::Presenter>, Location::OffersScene},
        {"Offers", "loader", offers, &Take<QethGames::KilnStudio::NodeLoader>, Location::OffersScene},
        {"Offers", "localization", offers, &Take<TextContext>, Location::OffersScene},
        {"Offers", "store screen", offers, &Take<StoreFeatures>, Location::OffersScene},
        {"MiniGames", "game record", miniGames, &Take<GameState>, std::nullopt},
        {"MiniGames", "application services", miniGames, &Take<Velmora::ApplicationContext>, std::nullopt},
        {"MiniGames", "store screen", miniGames, &Take<StoreFeatures>, std::nullopt},
        {"MiniGames", "notifications", miniGamesNotifications, &Take<NotificationsManager>, std::nullopt},
        {"GarageDialog", "garage", garageNotifications, &Take<GarageContext>, std::nullopt},
        {"GarageDialog", "notifications", garageNotifications, &Take<NotificationsManager>, std::nullopt},
        {"ItemsScene", "purchase confirmation", items, &Take<ItemsScene::Services::Confirmation>,
         std::nullopt},
        {"ItemsScene", "settings", items, &Take<SettingsContext>, std::nullopt},
        {"ItemsScene", "game", items, &Take<Game::Context>, std::nullopt},
        {"ItemsScene", "predicates", items, &Take<Game::PredicateFactory>, std::nullopt},
        {"ItemsScene", "quests", items, &Take<QuestDialog::Context>, std::nullopt},
        {"ItemsScene", "loader", items, &Take<QethGames::KilnStudio::NodeLoader>, std::nullopt},
        {"ItemsScene", "items tables", itemsScreens, &Take<ItemsScene::ApplicationContext>,
         Location::TransportScene},
        {"ItemsScene", "items", itemsScreens, &Take<ItemsContext>, Location::TransportScene},
        {"ItemsScene", "investments", itemsScreens, &Take<InvestitionContext>, Location::TransportScene},
        {"ItemsScene", "garage", itemsScreens, &Take<GarageContext>, Location::TransportScene},
        {"AlertSystem", "game record", alerts, &Take<GameState>, std::nullopt},
        {"AlertSystem", "wishes", alerts, &Take<WishesSystem::Context>, std::nullopt},
        {"AlertSystem", "journal", alerts, &Take<JournalScene::ApplicationContext>, std::nullopt},
        // The victory's offer joins the queue's order, which the composition provides.
        {"WinGame", "notification order", victoryOffer, &Take<NotificationOrder>, std::nullopt},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.feature) + " without " + test.service);
        // Each case first runs with everything present. Only because that succeeds does the
        // refusal in the second pass prove that the one service taken away was the cause.
        for (const bool taken : {false, true})
        {
            // Registry, screens and registrar are new in each pass, so a screen registered by the
            // successful one cannot be mistaken for a trace of the refused one.
            ServiceRegistry registry;
            fill(registry);
            if (taken)
                test.take(registry);
            GameContext::SceneFactory screens;
            NoApplicationScreens noApplicationScreens;
            Registrar registrar(registry, screens, noApplicationScreens);
            const Refusal refusal = test.install(registrar);
            if (!taken)
            {
                EXPECT_FALSE(refusal) << refusal.GetMessage();
                // Features without a screen of their own have no location here, and for them the
                // refusal is the only thing compared.
                if (test.registers)
                    EXPECT_TRUE(screens.IsRegistered(*test.registers));
                continue;
            }
            EXPECT_EQ(refusal.GetFeature(), test.feature);
            EXPECT_EQ(refusal.GetService(), test.service);
            // An installer that registered its screen before checking its services would leave a
            // screen behind that cannot be built. This check fails in that case.
            if (test.registers)
                EXPECT_FALSE(screens.IsRegistered(*test.registers));
        }
    }
}

// The daily bonus provides its challenge for the features after it: the application's challenge follows
// the one the registry holds, and shows none without one.
TEST_F(GameContextTest, TheApplicationsChallengeFollowsTheChallengeInTheRegistry)
{
    // The challenge runs on the application and its calendar, on a fixed day.
    struct Clock : platform::foundation::WallClock
    {
        // Both units give the same moment and it never moves, so the day cannot change between
        // building the challenge and checking it.
        long long seconds() const override { return Testing::k2024March5; }
        long long microseconds() const override { return Testing::k2024March5 * 1000000; }
    };
    services->calendar = std::make_shared<QethGames::System::DefaultCalendar>(
        platform::foundation::fixedOffsetTimeZone(0), std::make_shared<Clock>());
    if (!services->application)
        services->application = std::make_shared<Testing::TestApplication>();
    context = Make(state);
    const std::shared_ptr<DailyChallengeDecorator>& decorator = full->dailyChallengeDecorator;
    ASSERT_NE(decorator, nullptr);
    const std::shared_ptr<DailyChallenge::TimedChallenge>& challenge = context->GetDaily().GetChallenge();
    ASSERT_NE(challenge, nullptr);
    // A raw pointer to the base type is enough for comparing identity. The play-through keeps the
    // challenge alive for the whole test.
    const DailyChallenge::Context* followed = challenge.get();
    EXPECT_EQ(decorator->GetChallenge().get(), followed);
    for (const bool held : {true, false})
    {
        SCOPED_TRACE(held ? "with the challenge" : "without it");
        // The play-through has already connected the two, so the link is cleared first. What is
        // found afterwards is then the work of the installer run in this round.
        decorator->SetChallenge({});
        ServiceRegistry registry;
        registry.Borrow(decorator);
        if (held)
            registry.Borrow(challenge);
        GameContext::SceneFactory screens;
        NoApplicationScreens noApplicationScreens;
        Registrar registrar(registry, screens, noApplicationScreens);
        const Refusal refusal = registrar.Install<DailyChallenge::DecoratorServices>();
        // The challenge is optional for this installer: without one it still succeeds and leaves
        // the decorator empty, unlike the required services, whose absence is refused.
        EXPECT_FALSE(refusal) << refusal.GetMessage();
        EXPECT_EQ(decorator->GetChallenge().get(), held ? followed : nullptr);
    }
}

// Each installer refuses a services record with a required service missing, naming it, before it
// registers anything.
TEST_F(GameContextTest, TheInstallersRefuseAMissingRequiredServiceByName)
{
    context = Make(state);
    const std::shared_ptr<ITransfer>& transfer = context->GetTransfer();
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader = context->GetNodeLoader();
    const std::shared_ptr<Game::Context>& game = context->GetGame();
    const std::shared_ptr<WishesSystem::Context>& wishes = context->GetFinance().wishes;
    const std::shared_ptr<WinGame::Context>& victory = context->GetFinance().victory;
    const std::shared_ptr<WishesScene::ApplicationContext>& page = full->wishesSceneContext;
    const std::shared_ptr<const Settings::Library> library = full->gameApplicationContext->GetLibrary();
    ASSERT_NE(wishes, nullptr);
    ASSERT_NE(library, nullptr);

    // All the cases share one registrar and one set of screens. That works because a refused
    // installer must register nothing, and the loop at the end of the test checks it for all of
    // them together.
    GameContext::SceneFactory screens;
    ServiceRegistry registry;
    NoApplicationScreens noApplicationScreens;
    Registrar registrar(registry, screens, noApplicationScreens);
    // Each installer given every service but the one named.
    using Install = std::function<Refusal(std::string_view missing)>;
    // Gives back the service, or a null pointer of the same type when its name is the one to leave
    // out. A case whose name matches none would install with every service present, and is then
    // caught by the check that something was refused.
    const auto but = [](std::string_view missing, std::string_view name, auto service)
    { return missing == name ? decltype(service)() : service; };
    const Install victoryScreens = [&](std::string_view missing)
    {
        // Each required service is written with its feature and its name, which is where a message
        // about a missing one takes its words. The victory context is passed without them.
        return WinGame::Install(WinGame::Services{{but(missing, "scenes", scenes), "WinGame", "scenes"},
                                                  {but(missing, "transfer", transfer), "WinGame", "transfer"},
                                                  {but(missing, "loader", loader), "WinGame", "loader"},
                                                  victory},
                                registrar);
    };
    const Install wishesPage = [&](std::string_view missing)
    {
        return WishesScene::Install(
            WishesScene::Services{{{but(missing, "application", page), "WishesScene", "application"},
                                   {but(missing, "wishes", wishes), "WishesScene", "wishes"},
                                   {but(missing, "game", game), "WishesScene", "game"},
                                   {but(missing, "loader", loader), "WishesScene", "loader"},
                                   Portrait{}}},
            registrar);
    };
    const Install permission = [&](std::string_view missing)
    {
        // The empty last entry stands for something the installer can do without; none of the
        // cases expects a refusal over it.
        return Notifications::Install(
            Notifications::Services{{{but(missing, "scenes", scenes), "Notifications", "scenes"},
                                     {but(missing, "loader", loader), "Notifications", "loader"},
                                     {but(missing, "jobs", game->job), "Notifications", "jobs"},
                                     {but(missing, "library", library), "Notifications", "library"},
                                     {but(missing, "game record", state), "Notifications", "game record"},
                                     {}}},
            registrar);
    };
    // The queue gets a callback that reports no current location. It is separate from the
    // play-through's own queue, so installing the offers here adds nothing to that one.
    const std::shared_ptr<NotificationsManager> queue =
        NotificationsManager::Create([] { return std::optional<Location>(); }, game->loop, game->job);
    const Install offers = [&](std::string_view missing)
    {
        // The record and the queue are always passed, as no case leaves them out. The null and
        // empty entries at the end are optional, so they do not disturb the search for the one
        // missing service.
        return Offers::Install(
            Offers::Services{
                {state, "Offers", "game record"},
                {queue, "Offers", "notifications"},
                {but(missing, "application", services), "Offers", "application"},
                {but(missing, "store", std::make_shared<StoreContext>()), "Offers", "store"},
                {but(missing, "jobs", game->job), "Offers", "jobs"},
                {but(missing, "presenter", scenes->presenter), "Offers", "presenter"},
                {but(missing, "loader", loader), "Offers", "loader"},
                {but(missing, "localization", services->text->GetLocalization()), "Offers", "localization"},
                nullptr,
                nullptr,
                {},
                nullptr,
                {}},
            registrar);
    };
    const Install listeners = [&](std::string_view missing)
    {
        // The stack and the game are the two services that can be left out here. The null pointers
        // around them are passed in every case and must not be what the refusal names.
        return Statistics::Install({full->statisticsContext,
                                    {but(missing, "stack", scenes->stack), "Statistics", "stack"},
                                    {but(missing, "game", game), "Statistics", "game"},
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    0,
                                    nullptr,
                                    nullptr},
                                   registrar);
    };
    const Install financeScreens = [&](std::string_view missing)
    {
        return BusinessScene::Install(
            BusinessScene::Services{{context->GetFinance(),
                                     {but(missing, "scenes", scenes), "BusinessScene", "scenes"},
                                     {but(missing, "loader", loader), "BusinessScene", "loader"},
                                     {but(missing, "game", game), "BusinessScene", "game"},
                                     {but(missing, "text", services->text), "BusinessScene", "text"},
                                     {}},
                                    {},
                                    nullptr},
            registrar);
    };
    const Install alerts = [&](std::string_view missing)
    {
        // The values after the journal are left empty on purpose. They are not required, so the
        // refusal still has to name the service that was left out.
        return AlertSystem::Install(
            AlertSystem::Services{
                {state, "AlertSystem", "game record"},
                {but(missing, "application", services), "AlertSystem", "application"},
                {but(missing, "scenes", scenes), "AlertSystem", "scenes"},
                {but(missing, "game", game), "AlertSystem", "game"},
                {but(missing, "predicates", context->GetPredicates()), "AlertSystem", "predicates"},
                {but(missing, "portrait", context->GetPortrait()), "AlertSystem", "portrait"},
                {but(missing, "wishes", wishes), "AlertSystem", "wishes"},
                {but(missing, "transfer", transfer), "AlertSystem", "transfer"},
                {but(missing, "loader", loader), "AlertSystem", "loader"},
                {but(missing, "journal", full->journalSceneContext), "AlertSystem", "journal"},
                "Jordan",
                {},
                {},
                {},
                {},
                {},
                {}},
            registrar);
    };
    const Install mainScreen = [&](std::string_view missing)
    {
        // The idle pointer and the executor are always given, so no case here tests for them; the
        // test over the registry takes the idle pointer away instead.
        return MainScene::Install(
            MainScene::Services{
                GameContext::MainSceneLayout,
                {but(missing, "application services", services), "MainScene", "application services"},
                {but(missing, "game", game), "MainScene", "game"},
                {but(missing, "store", std::static_pointer_cast<StoreContext>(context->GetStore())),
                 "MainScene", "store"},
                {std::make_shared<IdlePointerContext>(), "MainScene", "idle pointer"},
                {context->GetExecutor(), "MainScene", "executor"},
                {but(missing, "loader", loader), "MainScene", "loader"},
                nullptr,
                nullptr,
                nullptr,
                nullptr,
                {},
                nullptr,
                nullptr},
            registrar);
    };
    const Install items = [&](std::string_view missing)
    {
        // The confirmation is handed over without a feature or a service name, unlike the entries
        // after it. The installer has to notice its absence itself and answer with a refusal that
        // names it.
        return ItemsScene::Install(
            {but(missing, "purchase confirmation", context->GetAlerts()->GetBalanceAlert()),
             {but(missing, "settings", services->settings), "ItemsScene", "settings"},
             {but(missing, "game", game), "ItemsScene", "game"},
             {but(missing, "predicates", context->GetPredicates()), "ItemsScene", "predicates"},
             {but(missing, "quests", context->GetAlerts()->GetFeatures().quests), "ItemsScene", "quests"},
             {but(missing, "loader", loader), "ItemsScene", "loader"},
             wishes},
            registrar);
    };
    struct Case
    {
        const char* feature;
        const char* service;
        // Points at one of the functions above, so that several cases can share an installer
        // without copying it. Those functions capture the locals of this test by reference and are
        // valid only inside it.
        const Install* install;
    };
    const Case cases[] = {
        {"ItemsScene", "purchase confirmation", &items},
        {"ItemsScene", "quests", &items},
        {"ItemsScene", "predicates", &items},
        {"MainScene", "application services", &mainScreen},
        {"MainScene", "game", &mainScreen},
        {"MainScene", "store", &mainScreen},
        {"MainScene", "loader", &mainScreen},
        {"WinGame", "scenes", &victoryScreens},
        {"WinGame", "transfer", &victoryScreens},
        {"WinGame", "loader", &victoryScreens},
        {"WishesScene", "application", &wishesPage},
        {"WishesScene", "wishes", &wishesPage},
        {"WishesScene", "game", &wishesPage},
        {"WishesScene", "loader", &wishesPage},
        {"Notifications", "scenes", &permission},
        {"Notifications", "jobs", &permission},
        {"Notifications", "library", &permission},
        {"Notifications", "game record", &permission},
        {"Offers", "application", &offers},
        {"Offers", "store", &offers},
        {"Offers", "presenter", &offers},
        {"Offers", "localization", &offers},
        {"Statistics", "stack", &listeners},
        {"Statistics", "game", &listeners},
        {"BusinessScene", "scenes", &financeScreens},
        {"BusinessScene", "text", &financeScreens},
        {"AlertSystem", "predicates", &alerts},
        {"AlertSystem", "portrait", &alerts},
        {"AlertSystem", "journal", &alerts},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.feature) + " without " + test.service);
        // A missing service can show in two ways. The wrapper around a required service throws
        // when it is built from null, before the installer is even called, while the installer
        // itself returns a refusal. Either one must name both the feature and the service.
        try
        {
            // Refused by value, or by the required service built by hand without it.
            const Refusal refusal = (*test.install)(test.service);
            EXPECT_TRUE(refusal) << "installed without the service";
            EXPECT_EQ(refusal.GetFeature(), test.feature);
            EXPECT_EQ(refusal.GetService(), test.service);
        }
        catch (const MissingService& missing)
        {
            const std::string message = missing.what();
            EXPECT_NE(message.find(test.feature), std::string::npos) << message;
            EXPECT_NE(message.find(test.service), std::string::npos) << message;
        }
    }
    // Checked once after all the cases, for screens of several of the installers above: had any
    // refused run registered one of them, it would still be in the shared factory.
    for (const Location location : {Location::MainScene, Location::WinGameScene, Location::VictoryPlotScene,
                                    Location::WishesInfoSection, Location::OffersScene,
                                    Location::BusinessScene, Location::DepositScene})
        EXPECT_FALSE(screens.IsRegistered(location)) << static_cast<int>(location);
}

// The permission over notifications is asked in the game's dialog once the held job comes after the
// fifth rung; declining there keeps the platform undecided, and the play-through asks no more.
TEST_F(GameContextTest, AJobAfterTheFifthRungAsksForNotificationsOnceInTheGamesDialog)
{
    platform::usernotifications::NotificationCenter& center =
        platform::usernotifications::NotificationCenter::current();
    // The notification centre is reached through a static function and is shared by the whole
    // program. It is reset here and again at the end, so that neither the status nor the request
    // count passes between tests.
    center.reset();
    center.setStatus(platform::usernotifications::AuthorizationStatus::notDetermined);
    context = Make(state);
    ASSERT_NE(ShowMain(), nullptr);
    ASSERT_NE(context->GetNotifications(), nullptr);
    const auto& authorization = context->GetNotifications()->GetAuthorization();
    ASSERT_NE(authorization, nullptr);
    EXPECT_EQ(authorization->GetStatus(), Notifications::AuthorizationStatus::NotDetermined);
    // Looks the job up by its identifier and sets it directly on the game. The second of frames
    // afterwards gives the dialogs that follow from the change time to open.
    const auto hold = [&](std::string_view id)
    {
        const Game::JobItem* job = context->GetGame()->settings->FindJob(id);
        ASSERT_NE(job, nullptr) << id;
        context->GetGame()->job->Set(*job);
        Run(1.0f);
    };
    // Whether an open dialog shows the request's title.
    const auto asking = [&]
    {
        // Searches each open dialog for the title text and stops at the first match. It looks for
        // the words and not for the name of the dialog, so it shows what the player would see.
        std::function<bool(kiln::Node*)> find = [&](kiln::Node* node)
        {
            if (auto* text = dynamic_cast<kiln::ui::Text*>(node))
                if (text->getString() == "Stay informed")
                    return true;
            for (kiln::Node* child : node->getChildren())
                if (find(child))
                    return true;
            return false;
        };
        for (const auto& dialog : scenes->presenter->GetOpenDialogs())
            if (find(dialog->GetNode()))
                return true;
        return false;
    };

    // The boundary is tested from both sides: holding the fifth rung must not ask, and holding the
    // one after it must. The flag on the record stays unset until the question has been shown.
    hold("Job1.5");
    EXPECT_FALSE(asking()) << "the fifth rung itself does not ask";
    EXPECT_FALSE(state->IsPushChecked());
    // The change of job also tells of the new job in the alert dialog: the question waits for it.
    const auto alertOpen = [&]
    {
        for (const auto& dialog : scenes->presenter->GetOpenDialogs())
            if (dialog->GetNode()->getName() == "AlertDialog")
                return true;
        return false;
    };
    // This one change calls for two dialogs, the news of the job and the question. The question
    // has to wait without being marked as asked, or it would be lost if the player left at this
    // point.
    hold("Job1.6");
    ASSERT_TRUE(alertOpen());
    EXPECT_FALSE(asking()) << "one dialog at a time";
    EXPECT_FALSE(state->IsPushChecked()) << "not asked yet";
    // More than one alert may come up in turn, so they are closed until none is left. The limit of
    // 10 turns an alert that never closes into a failed assertion instead of an endless loop.
    for (int close = 0; close < 10 && alertOpen(); ++close)
    {
        EXPECT_TRUE(scenes->backActionDispatcher->HandleBackAction());
        Run(1.0f);
    }
    ASSERT_FALSE(alertOpen());
    ASSERT_TRUE(asking());
    // The flag is set as soon as the question is on the screen, before any answer. Closing the
    // dialog, or leaving the game while it is open, therefore does not bring it back.
    EXPECT_TRUE(state->IsPushChecked());

    // The back action counts as declining. The game then treats the permission as denied, while
    // the platform's own request is not spent: its count stays at 0.
    EXPECT_TRUE(scenes->backActionDispatcher->HandleBackAction()) << "closed without a choice";
    Run(1.0f);
    EXPECT_FALSE(asking());
    EXPECT_EQ(center.requestCount(), 0) << "declined: the platform never asks";
    EXPECT_EQ(authorization->GetStatus(), Notifications::AuthorizationStatus::Denied);
    // A later job would satisfy the condition again. That no dialog opens shows that the record's
    // flag is respected, not that the condition has stopped holding.
    hold("Job2.1");
    EXPECT_FALSE(asking()) << "asked once per play-through";
    center.reset();
}

} // namespace
} // namespace Velmora::FullVersion
