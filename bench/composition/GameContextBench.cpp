// A whole play-through's composition over the scene context of the built bundle, on the recording
// device: building and tearing down the game context of a saved game, one game day of the bound
// play-through against a bare loop tick of a game over the same tables, one game day with only the store
// and the timed offers bound to the game, one with only the daily bonus, the job challenge, the quiz
// campaign and the advertising bound to it, one with only the alerts, journal, mail, quests and
// notifications bound, one with only the mini-games' contexts bound (each against the same day without
// them), planning the reminders at a pause, and opening the play-through's dialogs (the daily bonus, the
// job challenge, the quests, the alerts, the mail and an offer: layout load, bindings, layout pass; no
// drawing), each closed again outside the timing.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/DirectorFixture.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "framework/System/Calendar.h"
#include "game/Ads/AdsFeatures.h"
#include "game/AlertSystem/AlertsComposition.h"
#include "game/AlertSystem/AlertsScreens.h"
#include "game/Application/ApplicationContext.h"
#include "game/Composition/GameContext.h"
#include "game/DailyBonus/DailyFeatures.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/DailyChallenge/Screen.h"
#include "game/DailyChallenge2/Context.h"
#include "game/DepositScene/Deposits.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Business.h"
#include "game/Game/Context.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/Loop.h"
#include "game/Game/PredicateFactory.h"
#include "game/Journal/Journal.h"
#include "game/Journal/State.h"
#include "game/Mail/Context.h"
#include "game/MailScene/LayerFactory.h"
#include "game/MessageScene/AlertDialog.h"
#include "game/MiniGames/MiniGamesFeatures.h"
#include "game/Notifications/LocalNotifications.h"
#include "game/Offers/OfferFeatures.h"
#include "game/Offers/OfferScene.h"
#include "game/Offers/Offers.h"
#include "game/QuestDialog/Context.h"
#include "game/QuestDialog/State.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Scene/Location.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/StoreScene/Store.h"
#include "game/StoreScene/StoreFeatures.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "game/Text/TextContext.h"
#include "platform/usernotifications/UserNotifications.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/TestApplication.h"

namespace
{

using namespace Velmora;

// The application's side, built once: the scene context on a root of the visible size and the full
// game's application-scope objects, with a scheduler the benchmark moves by hand.
struct Application
{
    Application()
    {
        velmora::bench::setUpRecordingDirector();
        kiln::FileUtils::getInstance()->setSearchPaths(
            {VELMORA_BUNDLE_DIR, std::string(VELMORA_BUNDLE_DIR) + "/2x"});
        services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(Settings::kBuiltIn),
                                                        nullptr);
        services->application = std::make_shared<Testing::TestApplication>();
        services->text = std::make_shared<TextContext>(services->settings, services->application);
        services->scheduler = scheduler;
        // The device calendar: the daily features are bound as in play.
        services->calendar = std::make_shared<QethGames::System::DefaultCalendar>();
        // A server clock that is never answered: the quiz campaign is built, locked, as before the answer.
        services->remoteCalendar = std::make_shared<RemoteCalendar>();
        scene = kiln::RefPtr<kiln::Scene>(kiln::Scene::create());
        kiln::Node* root = kiln::Node::create();
        root->setContentSize(kiln::Size(828.0f, 1792.0f));
        scene->addChild(root);
        scenes = SceneContext::Create(root, services);
        if (scenes)
            full = std::make_shared<FullVersion::ApplicationContext>(
                scenes, std::make_shared<FullVersion::ApplicationState>());
    }

    std::shared_ptr<FullVersion::GameState> NewGame() const
    {
        const FullVersion::GameFactory factory(full->gameApplicationContext->GetSettings(), nullptr, {});
        FullVersion::GameSettings settings;
        settings.name = "Ada";
        settings.nameLanguage = "en";
        return factory.Create(1, settings, Date{0, 0, 2024});
    }

    std::shared_ptr<QethGames::System::Testing::ManualScheduler> scheduler =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    std::shared_ptr<ApplicationContext> services;
    kiln::RefPtr<kiln::Scene> scene;
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<FullVersion::ApplicationContext> full;
};

Application& App()
{
    static Application application;
    return application;
}

std::shared_ptr<FullVersion::GameContext> Open(const std::shared_ptr<FullVersion::GameState>& game)
{
    return std::make_shared<FullVersion::GameContext>(App().full, game, nullptr, nullptr, nullptr, nullptr,
                                                      [] {});
}

void BM_GameContextBuildAndTeardown(benchmark::State& state)
{
    if (!App().full)
    {
        state.SkipWithError("no scene context");
        return;
    }
    const std::shared_ptr<FullVersion::GameState> game = App().NewGame();
    for (auto _ : state)
    {
        std::shared_ptr<FullVersion::GameContext> context = Open(game);
        benchmark::DoNotOptimize(context.get());
        context.reset();
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }
}
BENCHMARK(BM_GameContextBuildAndTeardown)->Unit(benchmark::kMicrosecond);

constexpr int DaysPerGame = 20000;

// One game day per iteration, with the play-through bound or a bare loop tick; a game is rebuilt before
// its life runs out, outside the timing.
void RunDays(benchmark::State& state, bool bound)
{
    if (!App().full)
    {
        state.SkipWithError("no scene context");
        return;
    }
    std::shared_ptr<FullVersion::GameContext> context;
    std::shared_ptr<Game::Context> bare;
    auto open = [&]
    {
        context.reset();
        bare.reset();
        if (bound)
        {
            context = Open(App().NewGame());
            App().scheduler->Advance(0.0);
        }
        else
        {
            bare = std::make_shared<Game::Context>(App().full->gameApplicationContext, nullptr,
                                                   App().NewGame()->GetModelState());
        }
    };
    open();
    int days = 0;
    for (auto _ : state)
    {
        const std::shared_ptr<Game::Loop>& loop = bound ? context->GetGame()->loop : bare->loop;
        if (++days == DaysPerGame || loop->IsFinished())
        {
            state.PauseTiming();
            open();
            days = 0;
            state.ResumeTiming();
        }
        if (bound)
            App().scheduler->Advance(1.0);
        else
            bare->loop->Tick();
    }
}

void BM_BareLoopTickBuiltInTables(benchmark::State& state)
{
    RunDays(state, false);
}
BENCHMARK(BM_BareLoopTickBuiltInTables)->Unit(benchmark::kMicrosecond);

void BM_GameContextDay(benchmark::State& state)
{
    RunDays(state, true);
}
BENCHMARK(BM_GameContextDay)->Unit(benchmark::kMicrosecond);

// A game over the built-in tables with, when bound, the play-through's store (its purchase chain, the
// screen's store with its timed products and the garage's) and its timed offers over it, as the game
// context builds them.
struct StoreAndOffers
{
    explicit StoreAndOffers(bool bound)
        : record(App().NewGame()), game(std::make_shared<Game::Context>(App().full->gameApplicationContext,
                                                                        nullptr, record->GetModelState()))
    {
        if (!bound)
            return;
        store = std::make_shared<FullVersion::StoreFeatures>(App().full, record->GetId(),
                                                             std::weak_ptr<FullVersion::GameLoopExecutor>());
        store->BuildScreens(*record,
                            FullVersion::StoreFeatures::Screens{App().full, nullptr, nullptr, nullptr,
                                                                App().scenes->nodeLoader},
                            scenes);
        FullVersion::OfferFeatures::Services inputs;
        inputs.application = App().services;
        inputs.store = store;
        inputs.storeModel = store->GetSceneContext() ? store->GetSceneContext()->GetStore() : nullptr;
        inputs.jobs = game->job;
        inputs.presenter = App().scenes->presenter;
        inputs.loader = App().scenes->nodeLoader;
        offers = std::make_unique<FullVersion::OfferFeatures>(*record, inputs);
    }

    std::shared_ptr<FullVersion::GameState> record;
    std::shared_ptr<Game::Context> game;
    FullVersion::GameContext::SceneFactory scenes;
    std::shared_ptr<FullVersion::StoreFeatures> store;
    std::unique_ptr<FullVersion::OfferFeatures> offers;
};

void RunStoreDays(benchmark::State& state, bool bound)
{
    if (!App().full)
    {
        state.SkipWithError("no scene context");
        return;
    }
    auto play = std::make_unique<StoreAndOffers>(bound);
    if (bound && (play->store->GetPurchaseProcessor() == nullptr ||
                  play->store->GetSceneContext() == nullptr || play->offers->GetContext() == nullptr))
    {
        state.SkipWithError("no store or no offers");
        return;
    }
    int days = 0;
    for (auto _ : state)
    {
        if (++days == DaysPerGame || play->game->loop->IsFinished())
        {
            state.PauseTiming();
            play.reset();
            play = std::make_unique<StoreAndOffers>(bound);
            days = 0;
            state.ResumeTiming();
        }
        play->game->loop->Tick();
    }
}

void BM_DayWithoutStoreAndOffers(benchmark::State& state)
{
    RunStoreDays(state, false);
}
BENCHMARK(BM_DayWithoutStoreAndOffers)->Unit(benchmark::kMicrosecond);

void BM_DayWithStoreAndOffersBound(benchmark::State& state)
{
    RunStoreDays(state, true);
}
BENCHMARK(BM_DayWithStoreAndOffersBound)->Unit(benchmark::kMicrosecond);

// A game over the built-in tables with, when bound, the daily features (the bonus, the job challenge over
// the game's jobs and turns, the quiz campaign) and the advertising's game side (reward performers, the
// coins label's value over the job) as the game context builds them.
struct DailyAndAds
{
    explicit DailyAndAds(bool bound)
        : record(App().NewGame()), game(std::make_shared<Game::Context>(App().full->gameApplicationContext,
                                                                        nullptr, record->GetModelState()))
    {
        if (!bound)
            return;
        const FullVersion::DailyFeatures::Services services{
            App().services, App().scenes, game->iapTurnPerformer, game, App().scenes->nodeLoader, nullptr};
        daily = std::make_unique<FullVersion::DailyFeatures>(*record, services);
        daily->BuildCampaign(*record, services, {});
        FullVersion::AdsFeatures::Services wiring;
        wiring.scenes = App().scenes;
        wiring.game = game;
        wiring.ads = App().full->adsContext;
        wiring.text = App().services->text;
        wiring.library = App().full->gameApplicationContext->GetLibrary();
        ads = std::make_shared<FullVersion::AdsFeatures>(wiring);
    }
    bool Complete() const
    {
        return daily && daily->GetDailyBonus() && daily->GetChallenge() && daily->GetCampaign() && ads &&
               ads->GetCoinsPerformer() && ads->GetSpeedUpPerformer() && ads->GetExperiencePerformer();
    }

    std::shared_ptr<FullVersion::GameState> record;
    std::shared_ptr<Game::Context> game;
    std::unique_ptr<FullVersion::DailyFeatures> daily;
    std::shared_ptr<FullVersion::AdsFeatures> ads;
};

void RunDailyDays(benchmark::State& state, bool bound)
{
    if (!App().full)
    {
        state.SkipWithError("no scene context");
        return;
    }
    auto play = std::make_unique<DailyAndAds>(bound);
    if (bound && !play->Complete())
    {
        state.SkipWithError("a daily feature or the advertising is missing");
        return;
    }
    int days = 0;
    auto firstDay = play->game->calendar->GetDayCount();
    for (auto _ : state)
    {
        if (++days == DaysPerGame || play->game->loop->IsFinished())
        {
            state.PauseTiming();
            play.reset();
            play = std::make_unique<DailyAndAds>(bound);
            firstDay = play->game->calendar->GetDayCount();
            days = 0;
            state.ResumeTiming();
        }
        play->game->loop->Tick();
    }
    if (state.iterations() > 0 && play->game->calendar->GetDayCount() == firstDay)
        state.SkipWithError("the ticks passed no day");
}

void BM_DayWithoutDailyFeaturesAndAds(benchmark::State& state)
{
    RunDailyDays(state, false);
}
BENCHMARK(BM_DayWithoutDailyFeaturesAndAds)->Unit(benchmark::kMicrosecond);

void BM_DayWithDailyFeaturesAndAdsBound(benchmark::State& state)
{
    RunDailyDays(state, true);
}
BENCHMARK(BM_DayWithDailyFeaturesAndAdsBound)->Unit(benchmark::kMicrosecond);

// A game over the built-in tables with, when bound, the play-through's alerts, journal, mail, quests and
// notification manager over it, as the game context builds them (no server, no wishes, no events).
struct AlertFeatures
{
    explicit AlertFeatures(bool bound)
        : record(App().NewGame()), game(std::make_shared<Game::Context>(App().full->gameApplicationContext,
                                                                        nullptr, record->GetModelState()))
    {
        if (!bound)
            return;
        FullVersion::AlertsComposition::Inputs inputs;
        inputs.settings = App().services->settings;
        inputs.text = App().services->text;
        inputs.game = game;
        inputs.predicates = std::make_shared<Game::PredicateFactory>(
            game->balance, game->lifeTime, game->education, game->propertyManager, game->welfare,
            game->experience, game->scheduler, game->calendar, game->businessManager);
        inputs.journalState = std::make_shared<Journal::State>();
        inputs.mailState = std::make_shared<Mail::State>();
        inputs.questState = std::make_shared<QuestDialog::State>();
        inputs.topLocation = []() -> std::optional<Scene::Location> { return Scene::Location::MainScene; };
        features = std::make_unique<FullVersion::AlertsComposition>(std::move(inputs));
    }

    bool Bound() const
    {
        return features && features->alertSystem && features->journal && features->mail && features->quests &&
               features->notifications;
    }

    std::shared_ptr<FullVersion::GameState> record;
    std::shared_ptr<Game::Context> game;
    std::unique_ptr<FullVersion::AlertsComposition> features;
};

// Counts the days a loop really passes (a finished game's tick passes none).
struct DayCounter : Game::ILoopHandler
{
    void OnNextDay() override { ++days; }
    long long days = 0;
};

// The same days of the same new game, with or without the features; a run fails when the features are
// not all built or when most of its ticks passed no day.
void RunAlertDays(benchmark::State& state, bool bound)
{
    if (!App().full)
    {
        state.SkipWithError("no scene context");
        return;
    }
    DayCounter counter;
    auto open = [&]
    {
        auto play = std::make_unique<AlertFeatures>(bound);
        play->game->loop->AddHandler(&counter, 0);
        return play;
    };
    auto play = open();
    if (bound && !play->Bound())
    {
        state.SkipWithError("the alert features are not all built");
        return;
    }
    int days = 0;
    for (auto _ : state)
    {
        if (++days == DaysPerGame || play->game->loop->IsFinished())
        {
            state.PauseTiming();
            play->game->loop->RemoveHandler(&counter);
            play.reset();
            play = open();
            days = 0;
            state.ResumeTiming();
        }
        play->game->loop->Tick();
    }
    play->game->loop->RemoveHandler(&counter);
    if (counter.days * 2 < static_cast<long long>(state.iterations()))
        state.SkipWithError("most ticks passed no day");
}

void BM_DayWithoutAlertFeatures(benchmark::State& state)
{
    RunAlertDays(state, false);
}
BENCHMARK(BM_DayWithoutAlertFeatures)->Unit(benchmark::kMicrosecond);

void BM_DayWithAlertFeaturesBound(benchmark::State& state)
{
    RunAlertDays(state, true);
}
BENCHMARK(BM_DayWithAlertFeaturesBound)->Unit(benchmark::kMicrosecond);

// Planning the reminders when the application pauses, on the platform's notification centre (its
// schedule kept in a temporary file): the daily reminder, two running deposits and a bought business,
// each pause the first of its day so the business is planned too.
class BoughtBusiness : public Game::IBusinessManager
{
public:
    BoughtBusiness() : IBusinessManager({Game::Business{}}) { businesses_[0].isBought = true; }
    unsigned long long GetAdsTime() const override { return 0; }
    unsigned long long GetAdsTimeToSave() const override { return 0; }
    void DecreaseAdsTime(int) override {}
    void ConsumeReward(int) override {}
};

void BM_PlanRemindersOnPause(benchmark::State& state)
{
    if (!App().full)
    {
        state.SkipWithError("no scene context");
        return;
    }
    auto& center = platform::usernotifications::NotificationCenter::current();
    const std::string schedule =
        (std::filesystem::temp_directory_path() / "velmora-bench-schedule.txt").string();
    center.reset();
    center.setSchedulePath(schedule);
    auto record = std::make_shared<DepositScene::State>();
    const double now = static_cast<double>(std::time(nullptr));
    record->coins = {0, 100, 100, 0};
    record->timers = {0.0, now + 30 * 3600.0, now + 64 * 3600.0, 0.0};
    auto deposits = std::make_shared<DepositScene::Context>(
        App().services->calendar, std::make_shared<RemoteCalendar>(), nullptr, nullptr, record);
    auto appState = std::make_shared<FullVersion::ApplicationState>();
    {
        FullVersion::NotificationsApplicationContext planner(appState, App().services, nullptr);
        planner.SetDeposits(deposits);
        planner.SetBusinessManager(std::make_shared<BoughtBusiness>());
        for (auto _ : state)
        {
            state.PauseTiming();
            appState->SetPushNotificationState(0, now);
            state.ResumeTiming();
            planner.OnPauseApplication();
        }
        std::size_t planned = 0;
        for (const auto& request : center.pending())
            planned += request.identifier == "Reminder" || request.identifier == "DepositContext" ||
                       request.identifier == "BusinessContext";
        if (planned != 3)
            state.SkipWithError("the pause did not plan the reminder, the deposit and the business");
    }
    center.reset();
    std::filesystem::remove(schedule);
}
BENCHMARK(BM_PlanRemindersOnPause)->Unit(benchmark::kMicrosecond);

// A game over the built-in tables with, when bound, the play-through's mini-games as the game context
// builds them: the return reward, the slot machine over the mini-game record, the rate-app rules, the
// money clicker, the card game and the information page.
struct MiniGames
{
    explicit MiniGames(bool bound)
        : record(App().NewGame()), game(std::make_shared<Game::Context>(App().full->gameApplicationContext,
                                                                        nullptr, record->GetModelState()))
    {
        if (!bound)
            return;
        features = std::make_unique<FullVersion::MiniGamesFeatures>(
            *record, FullVersion::MiniGamesFeatures::Services{
                         App().services,
                         game->balance,
                         game->income,
                         App().scenes->presenter,
                         App().scenes->nodeLoader,
                         {},
                         game,
                         nullptr,
                         nullptr,
                         nullptr,
                         App().scenes,
                         App().full->olSlotsContext,
                         App().full->miniGameInfoSceneContext,
                         nullptr,
                         std::make_shared<StoreScene::Store>(nullptr, std::vector<StoreScene::Product>{})});
    }

    std::shared_ptr<FullVersion::GameState> record;
    std::shared_ptr<Game::Context> game;
    std::unique_ptr<FullVersion::MiniGamesFeatures> features;
};

// Counts the days the loops it listens to pass and the games that end.
struct DayAndEndCounter final : Game::ILoopHandler
{
    void OnNextDay() override { ++days; }
    void OnFinished() override { ++ends; }
    long long days = 0;
    long long ends = 0;
};

void RunMiniGameDays(benchmark::State& state, bool bound)
{
    if (!App().full)
    {
        state.SkipWithError("no scene context");
        return;
    }
    auto play = std::make_unique<MiniGames>(bound);
    if (bound && (play->features->slots == nullptr || play->features->clicker == nullptr ||
                  play->features->cardGame == nullptr || play->features->returnReward == nullptr))
    {
        state.SkipWithError("the mini-games' contexts are not bound");
        return;
    }
    DayAndEndCounter counter;
    play->game->loop->AddHandler(&counter, 0);
    int days = 0;
    long long ticks = 0;
    for (auto _ : state)
    {
        if (++days == DaysPerGame || play->game->loop->IsFinished())
        {
            state.PauseTiming();
            play->game->loop->RemoveHandler(&counter);
            play.reset();
            play = std::make_unique<MiniGames>(bound);
            play->game->loop->AddHandler(&counter, 0);
            days = 0;
            state.ResumeTiming();
        }
        play->game->loop->Tick();
        ++ticks;
    }
    play->game->loop->RemoveHandler(&counter);
    // Every tick is a game day but the one a game ends on.
    if (counter.days + counter.ends < ticks)
        state.SkipWithError("a tick passed no game day");
}

void BM_DayWithoutMiniGames(benchmark::State& state)
{
    RunMiniGameDays(state, false);
}
BENCHMARK(BM_DayWithoutMiniGames)->Unit(benchmark::kMicrosecond);

void BM_DayWithMiniGamesBound(benchmark::State& state)
{
    RunMiniGameDays(state, true);
}
BENCHMARK(BM_DayWithMiniGamesBound)->Unit(benchmark::kMicrosecond);

// ---- Dialogs
// -----------------------------------------------------------------------------------------------

// One message, again at every opening.
class OneMessage : public MessageScene::IMessageQueue
{
public:
    bool IsEmpty() override { return false; }
    MessageScene::Message Pop() override
    {
        return MessageScene::Message("Health", "Your health is falling: see a doctor soon.", 10);
    }
};

// Opens the dialog of the open play-through once per iteration; the open dialogs go outside the timing.
void OpenDialogs(benchmark::State& state,
                 const std::function<kiln::Node*(const FullVersion::GameContext&)>& open)
{
    if (!App().full)
    {
        state.SkipWithError("no scene context");
        return;
    }
    const std::shared_ptr<FullVersion::GameContext> context = Open(App().NewGame());
    const auto closeAll = []
    {
        App().scenes->presenter->ForceCloseAll();
        App().scheduler->Advance(0.0);
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    };
    closeAll();
    kiln::RefPtr<kiln::Node> warm(open(*context)); // the first opening fills the caches
    if (warm == nullptr)
    {
        state.SkipWithError("no dialog: build velmora_resources");
        return;
    }
    warm = nullptr;
    closeAll();
    for (auto _ : state)
    {
        kiln::RefPtr<kiln::Node> dialog(open(*context));
        benchmark::DoNotOptimize(dialog.get());
        state.PauseTiming();
        dialog = nullptr;
        closeAll();
        state.ResumeTiming();
    }
}

void BM_OpenDailyBonusDialog(benchmark::State& state)
{
    OpenDialogs(state,
                [](const FullVersion::GameContext& game) -> kiln::Node* {
                    return game.GetDaily().GetLauncher() ? game.GetDaily().GetLauncher()->Create() : nullptr;
                });
}
BENCHMARK(BM_OpenDailyBonusDialog)->Unit(benchmark::kMillisecond);

void BM_OpenDailyChallengeDialog(benchmark::State& state)
{
    OpenDialogs(state,
                [](const FullVersion::GameContext& game) -> kiln::Node*
                {
                    const auto& screen = game.GetDaily().GetChallengeScreen();
                    return screen ? screen->OpenDialog() : nullptr;
                });
}
BENCHMARK(BM_OpenDailyChallengeDialog)->Unit(benchmark::kMillisecond);

void BM_OpenQuestDialog(benchmark::State& state)
{
    OpenDialogs(state,
                [](const FullVersion::GameContext& game) -> kiln::Node*
                {
                    const auto factory = game.GetSceneFactory()->Get(Scene::Location::QuestScene);
                    return factory ? factory(kiln::Vec2(828.0f, 1792.0f)) : nullptr;
                });
}
BENCHMARK(BM_OpenQuestDialog)->Unit(benchmark::kMillisecond);

void BM_OpenAlertDialog(benchmark::State& state)
{
    const auto messages = std::make_shared<OneMessage>();
    OpenDialogs(state,
                [messages](const FullVersion::GameContext& game) -> kiln::Node*
                {
                    const FullVersion::AlertsScreens* alerts = game.GetAlerts();
                    return alerts && alerts->GetAlertDialogFactory()
                               ? alerts->GetAlertDialogFactory()->Create(messages, [] {})
                               : nullptr;
                });
}
BENCHMARK(BM_OpenAlertDialog)->Unit(benchmark::kMillisecond);

void BM_OpenMailDialog(benchmark::State& state)
{
    int letter = 0;
    OpenDialogs(state,
                [&letter](const FullVersion::GameContext& game) -> kiln::Node*
                {
                    const FullVersion::AlertsScreens* alerts = game.GetAlerts();
                    if (alerts == nullptr || !alerts->GetMailDialogFactory())
                        return nullptr;
                    // A new letter for every opening: closing a dialog takes one, and a taken id stays taken.
                    (void)alerts->GetFeatures().mail->AddLetters(
                        R"([{"m_id":")" + std::to_string(++letter) +
                        R"(","m_Title":"Hello","m_Body":"A gift from us.",)"
                        R"("m_RewardsCollection":{"m_Rewards":[{"m_count":[500]}]}}])");
                    return alerts->GetMailDialogFactory()->Create([] {});
                });
}
BENCHMARK(BM_OpenMailDialog)->Unit(benchmark::kMillisecond);

// The double offer's dialog, as its notification opens it at the main screen.
void BM_OpenOfferDialog(benchmark::State& state)
{
    OpenDialogs(state,
                [](const FullVersion::GameContext& game) -> kiln::Node*
                {
                    const FullVersion::OfferFeatures* offers = game.GetOffers();
                    return offers != nullptr && offers->GetLayerFactory() != nullptr
                               ? offers->GetLayerFactory()->Create(Offers::OfferName::Offer2, [] {})
                               : nullptr;
                });
}
BENCHMARK(BM_OpenOfferDialog)->Unit(benchmark::kMillisecond);

} // namespace
