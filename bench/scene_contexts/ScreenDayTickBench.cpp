// One game day of a play-through over the game's own tables: the bare loop tick against the same tick with
// the main screen's layout open, bound over the main scene context, and the items context's badges in it
// (on the recording device: the labels, bars and badges follow the day; nothing is drawn).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Device.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/DailyChallenge/Context.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/MainScene/MainSceneContext.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "platform/metal/Recording.h"

namespace
{

using namespace Velmora;

constexpr const char* kLayout = "Scenes/MainScene/Layer.ksb";
constexpr int kDaysPerGame = 10000;

// A new game over the built-in tables; with a stage, the main screen open over it.
class Day
{
public:
    // Without a stage the constructor stops once the game exists. With one it goes on in a fixed
    // order: shell, items context, main scene context, loader bindings, layout. A shell or layout
    // that cannot be made leaves screen_ null, and Ready() reports that instead of an exception.
    explicit Day(velmora::bench::GameStage* stage) : stage_(stage)
    {
        auto tables = std::make_shared<SettingsContext>();
        tables->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
        // The library is built from the balance and the towers, so the balance has to be assigned
        // first.
        tables->library = std::make_shared<Settings::Library>(*tables->balance, *tables->towers);
        application_ = std::make_shared<ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
        model_ =
            std::make_shared<Game::ApplicationContext>(application_->settings, application_->remoteCalendar);
        std::shared_ptr<Game::State> state = model_->GetSettings()->CreateState(Date{0, 0, 2024});
        state->SetCharacters({{"Character1", 1, 1, false}, {"Character2", 1, 1, true}});
        game_ = std::make_shared<Game::Context>(model_, nullptr, state);
        // A bare day ends here with shell_, items_, screenContext_ and screen_ all null; the
        // destructor allows for that.
        if (stage_ == nullptr)
            return;
        // The text comes from the stage's services, and is set before application_ is handed to
        // the main scene context below.
        application_->text = stage_->Services()->text;
        shell_ = SceneContext::Create(stage_->Root(), stage_->Services());
        if (shell_ == nullptr)
            return;
        auto predicates = std::make_shared<Game::PredicateFactory>(
            game_->balance, game_->lifeTime, game_->education, game_->propertyManager, game_->welfare,
            game_->experience, game_->scheduler, game_->calendar, game_->businessManager);
        items_ = std::make_shared<FullVersion::ItemsContext>(FullVersion::ItemsContext::DialogFactory(),
                                                             tables, game_, nullptr, predicates, nullptr);
        screenContext_ = std::make_shared<FullVersion::MainSceneContext>(
            application_, game_, nullptr,
            std::make_shared<FullVersion::CharacterInfo>(CharacterModel::Marcus, "Noor", "en"),
            std::make_shared<DailyChallenge::Context>(), std::make_shared<FullVersion::IdlePointerContext>(),
            nullptr, std::weak_ptr<FullVersion::AdsContext>(), nullptr, nullptr);
        // Both contexts bind to a new loader constructed from the shell's, and the layout is
        // created through that same loader. The binds therefore have to come before Create.
        auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*shell_->nodeLoader);
        (void)MainScene::Context::BindNodeLoader(screenContext_, shell_->animationContext, loader);
        (void)items_->BindNodeLoader(loader);
        stage_->Run();
        screen_ =
            kiln::RefPtr<kiln::Node>(loader->Create(kLayout, kiln::Vec2(stage_->Root()->getContentSize())));
        // The root gets the node as a child while screen_ keeps a reference of its own, which the
        // destructor uses to take the screen off again.
        if (screen_ != nullptr)
            stage_->Root()->addChild(screen_.get());
        stage_->Step(0.0f);
    }

    // The stage outlives this object and serves the next Day too, so the screen must leave the
    // root here. The contexts are members and are destroyed only after this body, so they still
    // exist during the last step.
    ~Day()
    {
        if (screen_ != nullptr)
            screen_->removeFromParent();
        // Dropped before the step, so this class no longer holds the screen when the stage runs
        // its zero-second pass.
        screen_ = nullptr;
        if (stage_ != nullptr)
            stage_->Step(0.0f);
    }

    Day(const Day&) = delete;
    Day& operator=(const Day&) = delete;

    // A bare day is ready at once; a staged one only if the layout was created.
    bool Ready() const { return stage_ == nullptr || screen_ != nullptr; }
    Game::Loop& Loop() const { return *game_->loop; }

private:
    // Not owned; null selects the bare game, otherwise it must outlive this object.
    velmora::bench::GameStage* stage_;
    std::shared_ptr<ApplicationContext> application_;
    std::shared_ptr<Game::ApplicationContext> model_;
    std::shared_ptr<Game::Context> game_;
    std::shared_ptr<SceneContext> shell_;
    std::shared_ptr<FullVersion::ItemsContext> items_;
    std::shared_ptr<FullVersion::MainSceneContext> screenContext_;
    kiln::RefPtr<kiln::Node> screen_;
};

// One day a iteration; the game is begun anew, outside the timing, before its life runs out.
void RunDays(benchmark::State& state, velmora::bench::GameStage* stage)
{
    auto day = std::make_unique<Day>(stage);
    if (!day->Ready())
    {
        state.SkipWithError("no main layout: build velmora_resources");
        return;
    }
    int days = 0;
    for (auto _ : state)
    {
        // The count goes up before the tick, so the first game gets at most 9,999 ticks: the
        // 10,000th pass replaces it. A later game gets one tick in the pass that creates it, with
        // days at 0, and then up to 9,999 more.
        if (++days == kDaysPerGame || day->Loop().IsFinished())
        {
            state.PauseTiming();
            // The old game is destroyed first. Assigning directly would build the new screen while
            // the old one was still on the shared root.
            day.reset();
            day = std::make_unique<Day>(stage);
            days = 0;
            state.ResumeTiming();
        }
        // The loop is fetched through day on each pass, because a reference kept from before would
        // dangle once the game is replaced.
        day->Loop().Tick();
    }
}

void BM_DayTickBare(benchmark::State& state)
{
    RunDays(state, nullptr);
}
BENCHMARK(BM_DayTickBare)->Unit(benchmark::kMicrosecond);

void BM_DayTickWithMainScreenAndItems(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        // The stage lives in an inner block so that it is gone before the device instance is
        // destroyed below.
        velmora::bench::GameStage stage(static_cast<float>(velmora::bench::kPhoneWidth),
                                        static_cast<float>(velmora::bench::kPhoneHeight), VELMORA_BUNDLE_DIR);
        RunDays(state, &stage);
    }
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_DayTickWithMainScreenAndItems)->Unit(benchmark::kMicrosecond);

} // namespace
