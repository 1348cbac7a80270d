// The game's own screens in the real program, headless on the phone's surface (1242 x 2688 pixels, the
// "3x" art) with the program's stepped clock, on the built bundle and a save folder of its own:
// - opening the start screen: its layout loaded, its bindings and the consent answer applied, the layout
//   pass run; nothing drawn;
// - a frame of the start screen and of the main screen, drawn every time (unchanged frames are not
//   skipped), on the software renderer (run with LP_NUM_THREADS=8), timed by the wall clock: the drawing
//   runs on the renderer's threads, whose CPU time per frame is the counter "cpu_all_ms";
// - a frame of the main screen with the stand-in banner shown under its bar, and of the quiz campaign's
//   stage screen, at the same surface and on the same renderer;
// - continuing the saved game: from the tap's call to the main screen's first frame drawn;
// - one game day of the fully wired play-through with the main screen, or the job screen over it, open:
//   the loop's tick and everything bound to it, nothing drawn.
// Each visit to the main screen closes what its arrival opens (the daily bonus, alerts) before it is
// measured or left, so that no dialog of one visit is still up in the next. The first opening of each
// (files, sheets and fonts read) is left out of the timing.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "framework/Utils/Factory.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Ads/IBanner.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/DailyBonus/DailyFeatures.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ITransfer.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Scene/Location.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "platform/metal/Metal.h"
#include "platform/uikit/EAGLView.h"
#include "tests/engine/platform/TempFolder.h"

namespace
{

// One program for every benchmark of the run, started on the first.
struct Program
{
    Program()
    {
        Velmora::Play::PlayerOptions options;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = save.path() + "/screens";
        options.drawEveryFrame = true; // the frames measured are drawn
        player = Velmora::Play::Player::Start(GameScreens(), options);
        if (player == nullptr || !player->WaitFor(kStartSceneNode))
            return;
        // The consent answered, as a returning player finds the start screen.
        if (player->WaitFor(kConsentDialogNode) &&
            (!player->Tap(player->Find("ContinueButton", kConsentDialogNode)) ||
             !player->StepUntil([this] { return player->Find(kConsentDialogNode) == nullptr; })))
            return;
        if (platform::uikit::KLEAGLView* view = player->GetProgram().GetView())
            if (view->layer() != nullptr)
                view->layer()->setSkipsUnchangedFrames(false);
        for (kiln::Node* child : player->GetScene()->getChildren())
            if (auto* found = dynamic_cast<Velmora::RootWidget*>(child))
                root = found;
    }

    std::shared_ptr<Velmora::FullVersion::MultiApplicationContext> Composition() const
    {
        return root != nullptr ? root->GetComposition() : nullptr;
    }

    // A saved game to continue: one new game of the composition's factory; `fresh` replaces a game
    // played before.
    bool HasSavedGame(bool fresh = false)
    {
        const std::shared_ptr<Velmora::FullVersion::MultiApplicationContext> composition = Composition();
        if (composition == nullptr)
            return false;
        std::vector<std::shared_ptr<Velmora::FullVersion::GameState>>& games =
            composition->GetApplicationState()->games;
        if (fresh)
            games.clear();
        if (games.empty())
        {
            Velmora::FullVersion::GameSettings settings;
            settings.name = "Ada";
            settings.nameLanguage = "en";
            if (auto game = composition->GetApplicationContext()->gameFactory(settings))
                games.push_back(game);
        }
        return !games.empty();
    }

    // Continues the saved game: the main screen shown, its slide-in played out and what its arrival
    // opens closed; false when it did not come.
    bool ToMainScreen()
    {
        Composition()->GetStartSceneDelegate()->ContinueGame();
        if (!player->StepUntil([this] { return player->Find(kMainSceneNode) != nullptr; }, 120))
            return false;
        player->Step(60);
        return Velmora::Play::CloseArrivalDialogs(*player);
    }

    // Leaves the play-through for the start screen, every dialog of the visit closed first.
    void BackToStart()
    {
        (void)Velmora::Play::CloseArrivalDialogs(*player); // the visit may have opened none
        Composition()->GetGameLauncher()->LeaveAndSave();
        (void)player->StepUntil([this] { return player->Find(kMainSceneNode) == nullptr; }, 240);
        player->Step(30);
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player;
    Velmora::RootWidget* root = nullptr;
};

Program& Running()
{
    static Program program;
    return program;
}

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One frame drawn per iteration; the CPU time of every thread per frame goes into "cpu_all_ms".
void MeasureFrames(benchmark::State& state, Velmora::Play::Player& player)
{
    const double start = ProcessCpuMs();
    for (auto _ : state)
        player.Step(1);
    if (state.iterations() > 0)
        state.counters["cpu_all_ms"] = (ProcessCpuMs() - start) / static_cast<double>(state.iterations());
}

// The saved game continued to its main screen; false, with the run marked failed, when either is missing.
bool ArriveAtMainScreen(benchmark::State& state, Program& program)
{
    if (program.player == nullptr || !program.HasSavedGame())
    {
        state.SkipWithError("no saved game");
        return false;
    }
    if (!program.ToMainScreen())
    {
        state.SkipWithError("the main screen did not come");
        return false;
    }
    return true;
}

void OpenStartScreen(benchmark::State& state)
{
    Program& program = Running();
    const auto composition = program.Composition();
    if (composition == nullptr)
    {
        state.SkipWithError("the program did not start");
        return;
    }
    const kiln::Vec2 size(program.root->getContentSize().width, program.root->getContentSize().height);
    const std::shared_ptr<Velmora::Scene::Scene> start = composition->CreateStartScene();
    kiln::RefPtr<kiln::Node>(start->factory(size)); // the first opening reads the files
    for (auto _ : state)
    {
        kiln::RefPtr<kiln::Node> screen(start->factory(size));
        benchmark::DoNotOptimize(screen.get());
        state.PauseTiming();
        screen = nullptr;
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenStartScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void StartScreenFrame(benchmark::State& state)
{
    Program& program = Running();
    if (program.player == nullptr || !program.player->WaitFor(kStartSceneNode))
    {
        state.SkipWithError("no start screen");
        return;
    }
    program.player->Step(10);
    MeasureFrames(state, *program.player);
}
BENCHMARK(StartScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void ContinueToMainScreen(benchmark::State& state)
{
    Program& program = Running();
    if (program.player == nullptr || !program.HasSavedGame())
    {
        state.SkipWithError("no saved game");
        return;
    }
    const auto composition = program.Composition();
    Velmora::Play::Player& player = *program.player;
    // The main screen shown, its first frame drawn; false when it did not come.
    const auto toMainScreen = [&]
    {
        composition->GetStartSceneDelegate()->ContinueGame();
        if (!player.StepUntil([&] { return player.Find(kMainSceneNode) != nullptr; }, 120))
            return false;
        player.Step(1);
        return true;
    };
    // The first opening reads the main screen's files.
    if (!toMainScreen())
    {
        state.SkipWithError("the main screen did not come");
        return;
    }
    program.BackToStart();
    for (auto _ : state)
    {
        if (!toMainScreen())
        {
            state.SkipWithError("the main screen did not come");
            return;
        }
        state.PauseTiming();
        program.BackToStart();
        state.ResumeTiming();
    }
}
BENCHMARK(ContinueToMainScreen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void MainScreenFrame(benchmark::State& state)
{
    Program& program = Running();
    if (!ArriveAtMainScreen(state, program))
        return;
    program.player->Step(30);
    MeasureFrames(state, *program.player);
    program.BackToStart();
}
BENCHMARK(MainScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The main screen once the stand-in banner has loaded and shows under its bar; the run fails when the
// banner does not come or goes during the frames.
void MainScreenFrameWithBanner(benchmark::State& state)
{
    Program& program = Running();
    if (!ArriveAtMainScreen(state, program))
        return;
    Velmora::Play::Player& player = *program.player;
    const auto& playThrough = program.Composition()->GetGameLauncher()->GetPlayThrough();
    const std::shared_ptr<Velmora::Ads::IBanner> banner =
        playThrough != nullptr && playThrough->GetAds() != nullptr ? playThrough->GetAds()->GetBanner()
                                                                   : nullptr;
    if (banner == nullptr || !player.StepUntil([&] { return banner->IsVisible(); }, 300) ||
        !player.WaitFor("AdBannerStrip", 30))
    {
        state.SkipWithError("the banner did not show");
        program.BackToStart();
        return;
    }
    player.Step(30);
    MeasureFrames(state, player);
    if (!banner->IsVisible() || player.Find("AdBannerStrip") == nullptr)
        state.SkipWithError("the banner went during the frames");
    program.BackToStart();
}
BENCHMARK(MainScreenFrameWithBanner)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The quiz campaign's stage screen, opened from the main screen as its entry does; the run fails when the
// stage does not come or leaves during the frames.
void QuizStageFrame(benchmark::State& state)
{
    Program& program = Running();
    if (!ArriveAtMainScreen(state, program))
        return;
    Velmora::Play::Player& player = *program.player;
    const auto& playThrough = program.Composition()->GetGameLauncher()->GetPlayThrough();
    if (playThrough == nullptr || playThrough->GetDaily().GetCampaignScreens() == nullptr ||
        playThrough->GetTransfer() == nullptr)
    {
        state.SkipWithError("no quiz campaign");
        program.BackToStart();
        return;
    }
    playThrough->GetTransfer()->GoOn(Velmora::Scene::Location::DailyChallenge2Scene);
    if (!player.WaitFor("DailyChallenge2Scene", 120))
    {
        state.SkipWithError("the stage did not come");
        program.BackToStart();
        return;
    }
    player.Step(60);
    MeasureFrames(state, player);
    if (player.Find("DailyChallenge2Scene") == nullptr)
        state.SkipWithError("the stage left during the frames");
    program.BackToStart();
}
BENCHMARK(QuizStageFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Arg 0: the main screen; arg 1: the job screen opened from it.
void DayTickOnScreen(benchmark::State& state)
{
    Program& program = Running();
    // A new life each time: a life left alone runs out within a few years.
    if (program.player == nullptr || !program.HasSavedGame(true))
    {
        state.SkipWithError("no saved game");
        return;
    }
    const auto composition = program.Composition();
    Velmora::Play::Player& player = *program.player;
    if (!program.ToMainScreen())
    {
        state.SkipWithError("the main screen did not come");
        return;
    }
    const bool jobs = state.range(0) == 1;
    if (jobs && (!Velmora::Play::CloseAlerts(player) || !player.Tap("JobSceneButton") ||
                 !player.WaitFor("ListPlacement")))
    {
        state.SkipWithError(player.Find("JobSceneButton") == nullptr ? "no job button"
                                                                     : "the job screen did not come");
        return;
    }
    player.Step(60);
    const auto& playThrough = composition->GetGameLauncher()->GetPlayThrough();
    const std::shared_ptr<Velmora::Game::Context> game =
        playThrough != nullptr ? playThrough->GetGame() : nullptr;
    if (game == nullptr || game->loop == nullptr)
    {
        state.SkipWithError("no play-through");
        return;
    }
    for (auto _ : state)
    {
        if (game->loop->IsFinished())
        {
            state.SkipWithError("the life ran out");
            break;
        }
        game->loop->Tick();
    }
    state.SetLabel(jobs ? "job screen" : "main screen");
    program.BackToStart();
}
BENCHMARK(DayTickOnScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace
