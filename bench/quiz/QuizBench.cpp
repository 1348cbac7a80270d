// The quiz campaign on the built bundle at the phone's surface: opening a stage (its layout loaded with
// the question, answers, pictures and purse bound, the load and layout passes run; no drawing) for the
// first and the budget stage, and the challenges screen's entry refreshed as its timer does.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "bench/support/GameStage.h"
#include "bench/support/ScreenOpening.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/DailyChallenge2/Components.h"
#include "game/DailyChallenge2/Context.h"
#include "game/DailyChallenge2/Screen.h"
#include "game/DailyChallenge2/State.h"
#include "game/DailyChallenge2/TextContext.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/SceneContext/SceneContext.h"

namespace
{

using namespace Velmora;

constexpr double kServerTime = 1'700'000'000.0;

// The campaign at the stage, unlocked; `wait` seconds before the stage opens.
std::shared_ptr<DailyChallenge2::Context> Campaign(int stage, double wait)
{
    auto calendar = std::make_shared<RemoteCalendar>();
    calendar->OnTimeReceived(kServerTime);
    auto state = std::make_shared<DailyChallenge2::State>();
    state->firstTime = false;
    state->stage = stage;
    state->timestamp = wait > 0.0 ? kServerTime + wait : 0.0;
    DailyChallenge2::Context::Services services;
    services.calendar = calendar;
    services.pay = [](Coins) {};
    services.rewardedVideo = [](const std::string&, std::function<void()>) {};
    return std::make_shared<DailyChallenge2::Context>(std::move(services), state);
}

void OpenStage(benchmark::State& state)
{
    const int stage = static_cast<int>(state.range(0));
    velmora::bench::OpenRepeatedly(
        state,
        [stage](velmora::bench::GameStage& game, const std::shared_ptr<SceneContext>& shell,
                const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
        {
            auto factory = std::make_shared<DailyChallenge2::LayerFactory>(
                Campaign(stage, 0.0), shell->stack, shell->presenter, loader,
                std::make_shared<DailyChallenge2::TextContext>(game.Services()->text));
            return [factory](const kiln::Vec2& size) { return factory->Create(size); };
        });
}

void BM_OpenQuizStage(benchmark::State& state)
{
    OpenStage(state);
}
BENCHMARK(BM_OpenQuizStage)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

DailyChallenge2::StoreItemComponent* FindEntry(kiln::Node* node)
{
    if (node == nullptr)
        return nullptr;
    if (auto* entry = QethGames::Kiln::GetComponent<DailyChallenge2::StoreItemComponent>(node))
        return entry;
    for (kiln::Node* child : node->getChildren())
        if (auto* entry = FindEntry(child))
            return entry;
    return nullptr;
}

void BM_QuizEntryRefresh(benchmark::State& state)
{
    DailyChallenge2::StoreItemComponent* entry = nullptr;
    kiln::RefPtr<kiln::Node> screen;
    std::shared_ptr<DailyChallenge2::LayerFactory> factory;
    // The challenges screen with the entry waiting an hour; its refresh is timed on the loaded screen.
    velmora::bench::OpenRepeatedly(
        state,
        [&](velmora::bench::GameStage& game, const std::shared_ptr<SceneContext>& shell,
            const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
        {
            factory = std::make_shared<DailyChallenge2::LayerFactory>(
                Campaign(1, 3600.0), shell->stack, shell->presenter, loader,
                std::make_shared<DailyChallenge2::TextContext>(game.Services()->text));
            factory->BindLoader(*loader, [] {});
            return [&, loader](const kiln::Vec2&) -> kiln::Node*
            {
                if (entry == nullptr)
                {
                    screen =
                        kiln::RefPtr<kiln::Node>(loader->Load(DailyChallenge2::LayerFactory::kScreenLayout));
                    entry = FindEntry(screen.get());
                    return screen.get();
                }
                entry->UpdateState();
                entry->UpdateCooldown();
                return screen.get();
            };
        });
    screen = nullptr;
    factory.reset();
}
BENCHMARK(BM_QuizEntryRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
