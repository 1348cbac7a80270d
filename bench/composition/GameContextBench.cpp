// A whole play-through's composition over the scene context of the built bundle, on the recording
// device: building and tearing down the game context of a saved game, and one game day of the bound
// play-through against a bare loop tick of a game over the same tables.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/DirectorFixture.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameContext.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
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

} // namespace
