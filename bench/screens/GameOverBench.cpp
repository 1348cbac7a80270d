// Opening the game-over screen on the built bundle at the phone's surface (1242 x 2688 pixels, design
// width 828, the "3x" art) on the recording device: the dialogs closed, the summary composed from a
// finished game, the layout loaded with its bindings and filled, the load and layout passes run; nothing
// is drawn. The first opening (files, sheets and fonts read) is left out of the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/ApplicationView.h"
#include "bench/support/DeviceSupport.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/GameOverScene/Context.h"
#include "game/GameOverScene/GameOverLayerFactory.h"
#include "game/GameOverScene/GamePreviewComposer.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/TestApplication.h"

namespace
{

// The scene context on a root of the visible size, sized as the application delegate sizes the view.
class Stage
{
public:
    // The view is set up before anything asks for the visible size, since the root and later the
    // game-over screen take their size from it.
    Stage(float width, float height)
    {
        // The handler ignores its argument and does nothing, so an exit reported through it does
        // not end the benchmark process.
        kiln::Director::setExitHandler([](int) {});
        director_ = kiln::Director::getInstance();
        velmora::bench::useApplicationView(director_, width, height, VELMORA_BUNDLE_DIR);

        services_ = std::make_shared<Velmora::ApplicationContext>(
            std::make_shared<Velmora::SettingsContext>(), nullptr);
        services_->application = std::make_shared<Velmora::Testing::TestApplication>();
        // Built from the settings and the application, so services_->application has to be
        // assigned before this line.
        services_->text = std::make_shared<Velmora::TextContext>(services_->settings, services_->application);
        scene_ = kiln::RefPtr<kiln::Scene>(kiln::Scene::create());
        kiln::Node* root = kiln::Node::create();
        root->setContentSize(director_->getVisibleSize());
        scene_->addChild(root);
        // May be null when the layers do not load; the scene is run all the same and Ready() tells
        // the caller.
        context_ = Velmora::SceneContext::Create(root, services_);
        director_->runWithScene(scene_.get());
    }

    // Tears down from the users to what they use: the scene context, this class's reference to the
    // scene, then the director. The pool is cleared before the director goes, to release nodes
    // still waiting there, and again afterwards for whatever its destruction put into the pool.
    ~Stage()
    {
        context_.reset();
        scene_ = nullptr;
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        kiln::Director::destroyInstance();
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // To be checked before Context(), which dereferences the pointer without a test.
    bool Ready() const { return context_ != nullptr; }
    const std::shared_ptr<Velmora::ApplicationContext>& Services() const { return services_; }
    Velmora::SceneContext& Context() { return *context_; }
    kiln::Size Visible() const { return director_->getVisibleSize(); }

private:
    kiln::Director* director_ = nullptr;
    std::shared_ptr<Velmora::ApplicationContext> services_;
    kiln::RefPtr<kiln::Scene> scene_;
    std::shared_ptr<Velmora::SceneContext> context_;
};

// A life that ended at 71 with a job, a home, clothes and an education among its items.
std::shared_ptr<Velmora::FullVersion::GameState>
FinishedGame(const Velmora::FullVersion::GameFactory& factory)
{
    Velmora::FullVersion::GameSettings settings;
    settings.model = Velmora::CharacterModel::Marcus;
    settings.name = "Ada Ash";
    settings.nameLanguage = "en";
    auto game = factory.Create(3, settings, Velmora::Date{4, 4, 2020});
    // A reference into the game's own state, so the values written below are carried by the game
    // that is returned.
    Velmora::Game::State& record = *game->GetModelState();
    record.age = 71;
    record.balance = 1250000;
    record.items = {"Clothes1"};
    record.itemsStatistics = {"Clothes1", "Education1", "Marital1", "Food1", "Transport1"};
    return game;
}

// The screen is opened once untimed, as a warm-up and as a check that the layout loads. Each timed
// pass then covers a single Create; releasing the screen and emptying the recording happen with
// the clock stopped.
void BM_OpenGameOverScreen(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        Stage stage(static_cast<float>(velmora::bench::kPhoneWidth),
                    static_cast<float>(velmora::bench::kPhoneHeight));
        if (!stage.Ready())
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        const auto gameModel = std::make_shared<Velmora::Game::ApplicationContext>(
            stage.Services()->settings, stage.Services()->remoteCalendar);
        const Velmora::FullVersion::GameFactory games(gameModel->GetSettings(), nullptr, {});
        const auto composer = std::make_shared<Velmora::FullVersion::GamePreviewComposer>(
            std::make_shared<std::pair<int, int>>(17, 103),
            std::make_shared<Velmora::FullVersion::BequestCounter>(0, 0.25f),
            stage.Services()->settings->library);
        // Declared before the factory because the callback holds it by reference and must not
        // outlive it.
        int activations = 0;
        // The finished game is made once and given to the factory, so every opening shows the same
        // record and the cost of making it stays out of the timing.
        Velmora::FullVersion::GameOverLayerFactory factory(
            std::make_shared<Velmora::GameOverScene::Context>(stage.Services()->text),
            stage.Context().nodeLoader, stage.Context().presenter, composer, FinishedGame(games),
            [&activations](const std::shared_ptr<Velmora::FullVersion::GameState>&) { ++activations; });
        const kiln::Size visible = stage.Visible();
        const kiln::Vec2 size(visible.width, visible.height);
        if (factory.Create(size) == nullptr)
        {
            state.SkipWithError("the game-over layout does not load: build velmora_resources");
            return;
        }
        // Releases what the first opening left in the autorelease pool, so the first pause does
        // not have to deal with two screens.
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        for (auto _ : state)
        {
            // Only a raw pointer is kept and the node is not added to a parent here, so it must
            // not be used after the pool is cleared below.
            kiln::Node* screen = factory.Create(size);
            benchmark::DoNotOptimize(screen);
            state.PauseTiming();
            kiln::PoolManager::getInstance()->getCurrentPool()->clear();
            // Without this the recorded calls would pile up from one opening to the next and
            // memory would grow with the number of iterations.
            velmora::bench::clearRecording();
            state.ResumeTiming();
        }
        // Counts the callback's runs over all openings, the untimed first one included.
        state.counters["activations"] = activations;
    }
    // The stage's block has closed by now, so its nodes and director are gone before the device
    // they used.
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_OpenGameOverScreen)->Unit(benchmark::kMillisecond);

} // namespace
