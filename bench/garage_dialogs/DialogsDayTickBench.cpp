// One game day of a play-through, fired by the game loop executor: the day with the in-game dialogs'
// parts bound as the composition binds them (the pause context over the executor, the garage context
// with its notification watching the garage, the last-chance factory on the game-over watcher) against
// the same day without them.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Log.h"
#include "framework/System/Calendar.h"
#include "game/Composition/GameContext.h"
#include "game/FullVersion/ApplicationScreens.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/GameOver.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/GarageDialog/GarageContext.h"
#include "game/GarageDialog/GarageNotification.h"
#include "game/Insurance/Install.h"
#include "game/PauseDialog/Context.h"
#include "game/Settings/SettingsContext.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace
{

using namespace Velmora;

// The pause context's hold on the days, over the play-through's executor.
class PauseExecutor final : public PauseDialog::ILoopExecutor
{
public:
    explicit PauseExecutor(std::shared_ptr<FullVersion::GameLoopExecutor> executor)
        : executor_(std::move(executor))
    {
    }
    void Pause() override { executor_->Pause(); }
    void Resume() override { executor_->Resume(); }
    void SetInterval(float secondsPerDay) override { executor_->SetInterval(secondsPerDay); }

private:
    std::shared_ptr<FullVersion::GameLoopExecutor> executor_;
};

struct DayCounter : Game::ILoopHandler
{
    void OnNextDay() override { ++days; }
    long long days = 0;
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
        executor = std::make_shared<FullVersion::GameLoopExecutor>(game->loop, scheduler, 1.0f);
        scheduler->Advance(0.0);
        if (!bound)
            return;
        PauseDialog::Context::Services services;
        services.executor = std::make_shared<PauseExecutor>(executor);
        pause = std::make_shared<PauseDialog::Context>(std::move(services), nullptr);
        garage = std::make_shared<FullVersion::GarageContext>(
            application->settings, game->job, game->garage, nullptr, nullptr, nullptr, nullptr, game->state);
        notification = std::make_shared<FullVersion::GarageNotification>(garage);
        // Without screens the dialog cannot show: a life that runs out ends through it at once.
        ServiceRegistry registry;
        FullVersion::GameContext::SceneFactory screens;
        NoApplicationScreens noApplicationScreens;
        Registrar registrar(registry, screens, noApplicationScreens);
        (void)Insurance::Install(
            Insurance::LastChanceServices{
                {game, "Insurance", "game"}, nullptr, nullptr, calendar, nullptr, nullptr},
            registrar);
    }

    // The parts are there and the days run as the case names them.
    bool Bound() const
    {
        return pause != nullptr && pause->GetStatus() == PauseDialog::TimeStatus::Play && garage != nullptr &&
               garage->GetGarage() != nullptr && notification != nullptr && game->gameOver != nullptr &&
               game->gameOver->GetInsurance() != nullptr;
    }

    std::shared_ptr<ApplicationContext> application;
    std::shared_ptr<Game::ApplicationContext> model;
    std::shared_ptr<Game::Context> game;
    std::shared_ptr<QethGames::System::Testing::ManualScheduler> scheduler =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    std::shared_ptr<FullVersion::GameLoopExecutor> executor;
    std::shared_ptr<QethGames::System::DefaultCalendar> calendar =
        std::make_shared<QethGames::System::DefaultCalendar>();
    std::shared_ptr<PauseDialog::Context> pause;
    std::shared_ptr<FullVersion::GarageContext> garage;
    std::shared_ptr<FullVersion::GarageNotification> notification;
};

constexpr int DaysPerGame = 20000;

void RunDays(benchmark::State& state, bool bound)
{
    // The last-chance factory's warning at each life's end stays out of the output.
    kiln::ScopedLogCapture quiet;
    auto play = std::make_unique<Play>(bound);
    if (bound && !play->Bound())
    {
        state.SkipWithError("the dialogs' parts are not bound");
        return;
    }
    DayCounter counter;
    play->game->loop->AddHandler(&counter, 0);
    long long days = 0;
    int gameDays = 0;
    for (auto _ : state)
    {
        if (++gameDays == DaysPerGame || play->game->loop->IsFinished())
        {
            state.PauseTiming();
            days += counter.days;
            counter.days = 0;
            play->game->loop->RemoveHandler(&counter);
            play = std::make_unique<Play>(bound);
            play->game->loop->AddHandler(&counter, 0);
            quiet.clear();
            gameDays = 0;
            state.ResumeTiming();
        }
        play->scheduler->Advance(1.0);
    }
    days += counter.days;
    play->game->loop->RemoveHandler(&counter);
    if (days == 0)
        state.SkipWithError("no game day passed");
    state.counters["days"] = static_cast<double>(days);
}

void BM_ExecutorDayWithoutDialogs(benchmark::State& state)
{
    RunDays(state, false);
}
BENCHMARK(BM_ExecutorDayWithoutDialogs)->Unit(benchmark::kMicrosecond);

void BM_ExecutorDayWithPauseGarageAndInsuranceBound(benchmark::State& state)
{
    RunDays(state, true);
}
BENCHMARK(BM_ExecutorDayWithPauseGarageAndInsuranceBound)->Unit(benchmark::kMicrosecond);

} // namespace
