// The game model of one play-through: a whole life ticked day by day, the saved record written and
// read back, and one balance change heard by many availability conditions.

#include "game/Game/BusinessManager.h"

#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/GameOver.h"
#include "game/Game/IBalance.h"
#include "game/Game/Loop.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/Insurance/DialogFactory.h"
#include "game/Storage/Storage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Velmora;

// Ends the game as soon as the last-chance dialog would open.
class DecliningDialogs : public Insurance::DialogFactory
{
public:
    // Runs the finish callback before returning, so the caller is still inside Create when the
    // game ends. The second callback is ignored and no node is made, so callers must accept null.
    kiln::Node* Create(int, std::function<void()> finish, std::function<void()>) override
    {
        finish();
        return nullptr;
    }
};

// Keeps health and happiness up once a month, so the life runs until its months are spent.
class Caretaker : public Game::ILoopHandler
{
public:
    // Holds the performer by reference, so the context that owns it must stay alive for as long as
    // the loop can call this handler.
    explicit Caretaker(Game::ITurnPerformer& performer) : performer_(performer) {}
    void OnNextMonth() override { performer_.Perform("Immortal"); }

private:
    Game::ITurnPerformer& performer_;
};

// Builds the settings once per benchmark. Each context made from the result shares them, so the
// cost of loading tables stays out of the timed loops.
std::shared_ptr<Game::ApplicationContext> MakeGameApplication()
{
    auto tables = std::make_shared<SettingsContext>();
    tables->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
    tables->store = std::make_shared<Settings::Store>(Settings::kBuiltIn);
    tables->businesses = std::make_shared<Settings::BusinessSettings>(Settings::kBuiltIn);
    // Dereferences the balance table, so that table has to be assigned before this line.
    tables->library = std::make_shared<Settings::Library>(*tables->balance, *tables->towers);
    auto application = std::make_shared<ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
    return std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
}

// Each iteration plays one life on a fresh context, because a finished loop cannot be ticked
// further. Only the ticking is timed.
void BM_WholeLife(benchmark::State& state)
{
    const auto application = MakeGameApplication();
    const auto dialogs = std::make_shared<DecliningDialogs>();
    long long days = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto context = std::make_shared<Game::Context>(
            application, nullptr, application->GetSettings()->CreateState(Date{0, 0, 2025}));
        // Must be in place before the first tick, so that an ending met on the way goes through
        // the declining dialogs.
        context->gameOver->SetInsurance(dialogs);
        for (const char* name : {"Job1.1", "Food1", "Clothes1", "Accommodation1"})
            context->turnPerformer->Perform(name);
        Caretaker caretaker(*context->iapTurnPerformer);
        // The loop gets a raw pointer to a local object, which is why the handler is removed below
        // before the iteration's scope closes.
        context->loop->AddHandler(&caretaker, 1);
        state.ResumeTiming();
        while (!context->loop->IsFinished())
        {
            context->loop->Tick();
            ++days;
        }
        state.PauseTiming();
        // Detaches the handler while both the loop and the caretaker still exist, then drops the
        // context with the clock stopped.
        context->loop->RemoveHandler(&caretaker);
        context.reset();
        // The timer has to be running again when the iteration ends, since the library expects
        // each pause to be matched.
        state.ResumeTiming();
    }
    // The total covers all iterations, and kIsRate divides it by the measured time. The next
    // counter is a plain average: 3 lives of 30000 days in total would give 10000.
    state.counters["days/s"] = benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsRate);
    state.counters["days/life"] = static_cast<double>(days) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeLife)->Unit(benchmark::kMillisecond);

std::shared_ptr<Game::State> MakeFullRecord()
{
    auto record = std::make_shared<Game::State>(Date{0, 0, 2025}, 40, 123456789, 600.0);
    for (int i = 0; i < 120; ++i)
    {
        record->items.push_back("Item" + std::to_string(i));
        record->itemsStatistics.push_back("Statistic" + std::to_string(i));
        record->experience.emplace_back("Job" + std::to_string(i), i);
        record->towerItems.emplace_back("Tower" + std::to_string(i), i * 0.5);
        // Names repeat here, unlike in the other lists: 120 entries over 7 names give Invest0 18
        // times and Invest1 to Invest6 17 times each.
        record->investitions.push_back("Invest" + std::to_string(i % 7));
        record->transportItems.push_back("Transport" + std::to_string(i));
    }
    for (int i = 0; i < 9; ++i)
        record->garage.push_back({"Collection" + std::to_string(i + 1), 2, 2});
    // Only the first character, i == 0, has its last flag set.
    for (int i = 0; i < 6; ++i)
        record->characters.push_back({"Character" + std::to_string(i + 1), 1, 1, i == 0});
    record->storylineCompleted = "Story";
    return record;
}

void BM_SaveThenLoad(benchmark::State& state)
{
    const auto record = MakeFullRecord();
    for (auto _ : state)
    {
        // A new map per iteration makes every write start from an empty document. Its construction
        // and destruction are timed too.
        kiln::ValueMap document;
        Storage::WriteState(*record, document);
        auto loaded = Game::State::Load(document);
        // Keeps the compiler from discarding the load as an unused result.
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_SaveThenLoad)->Unit(benchmark::kMicrosecond);

class Counter : public QethGames::Utils::IValueHandler
{
public:
    void OnValueChanged() override { ++calls; }
    long long calls = 0;
};

void BM_BalanceFanOut(benchmark::State& state)
{
    const auto application = MakeGameApplication();
    auto context = std::make_shared<Game::Context>(application, nullptr,
                                                   application->GetSettings()->CreateState(Date{0, 0, 2025}));
    const Game::PredicateFactory factory(context->balance, context->lifeTime, context->education,
                                         context->propertyManager, context->welfare, context->experience,
                                         context->scheduler, context->calendar, context->businessManager);
    const auto count = static_cast<int>(state.range(0));
    std::vector<QethGames::Utils::Value<bool>> conditions;
    Counter counter;
    for (int i = 0; i < count; ++i)
    {
        // The names cycle through Transport1 to Transport16, so 300 conditions cover 1 to 12
        // nineteen times and 13 to 16 eighteen times.
        conditions.push_back(application->GetSettings()->CreateRequirements(
            "Transport" + std::to_string(i % 16 + 1), ItemCategory::Transport, factory));
        conditions.back().AddHandler(&counter);
    }
    bool up = true;
    for (auto _ : state)
    {
        // Crosses every price back and forth, so every condition changes.
        context->balance->Add(Coins(up ? 100000000 : -100000000), false, false);
        // Alternating the sign keeps the balance from drifting: two iterations add 100000000 and
        // take it away again.
        up = !up;
    }
    // The counter is declared after the conditions and so is destroyed first. Removing it here
    // leaves them no dangling pointer.
    for (const auto& condition : conditions)
        condition.RemoveHandler(&counter);
    // Average handler calls per balance change; with 300 conditions each notifying once, it would
    // read 300.
    state.counters["notified"] = static_cast<double>(counter.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BalanceFanOut)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
