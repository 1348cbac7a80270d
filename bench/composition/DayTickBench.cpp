// One game day of a play-through: the bare loop tick against the same tick fired by the game loop
// executor with the composition's day-bound parts registered (the event sounds and the end-of-game
// report), and the music's track choice.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "framework/Sound/IPlayer.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameSoundContext.h"
#include "game/FullVersion/LoopGameover.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Settings/SettingsContext.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace
{

using namespace Velmora;

struct SilentPlayer : QethGames::Sound::IPlayer
{
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    float GetVolume() const override { return 1.0f; }
    void SetVolume(float) override {}
    bool Play(std::string_view, float, float, const std::function<void()>&) override { return true; }
    std::unique_ptr<QethGames::Sound::ISource> CreateSource(std::string_view) override { return nullptr; }
    void Load(std::string_view,
              const std::function<void(std::unique_ptr<QethGames::Sound::ISource>&&)>&) override
    {
    }
};

// A game of the test tables; rebuilt before its life runs out, outside the timing.
struct Play
{
    explicit Play(bool bound)
    {
        application = Testing::MakeApplicationContext();
        model =
            std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
        game = std::make_shared<Game::Context>(model, nullptr,
                                               model->GetSettings()->CreateState(Date{0, 0, 2020}));
        if (!bound)
            return;
        sounds.emplace(std::make_shared<SilentPlayer>(), *game, *application->settings);
        gameover.emplace(game->loop, [] {});
        executor = std::make_shared<FullVersion::GameLoopExecutor>(game->loop, scheduler, 1.0f);
        scheduler->Advance(0.0);
    }

    std::shared_ptr<ApplicationContext> application;
    std::shared_ptr<Game::ApplicationContext> model;
    std::shared_ptr<Game::Context> game;
    std::shared_ptr<QethGames::System::Testing::ManualScheduler> scheduler =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    std::optional<FullVersion::GameSoundContext> sounds;
    std::optional<FullVersion::LoopGameover> gameover;
    std::shared_ptr<FullVersion::GameLoopExecutor> executor;
};

constexpr int DaysPerGame = 20000;

// One game day per iteration: a bare loop tick, or a day of the executor's timer with the composition.
void RunDays(benchmark::State& state, bool bound)
{
    auto play = std::make_unique<Play>(bound);
    int days = 0;
    for (auto _ : state)
    {
        if (++days == DaysPerGame || play->game->loop->IsFinished())
        {
            state.PauseTiming();
            play = std::make_unique<Play>(bound);
            days = 0;
            state.ResumeTiming();
        }
        if (bound)
            play->scheduler->Advance(1.0);
        else
            play->game->loop->Tick();
    }
}

void BM_BareLoopTick(benchmark::State& state)
{
    RunDays(state, false);
}
BENCHMARK(BM_BareLoopTick)->Unit(benchmark::kMicrosecond);

void BM_ExecutorDayWithComposition(benchmark::State& state)
{
    RunDays(state, true);
}
BENCHMARK(BM_ExecutorDayWithComposition)->Unit(benchmark::kMicrosecond);

} // namespace
