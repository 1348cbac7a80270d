// The other mini-games' screens on the built bundle at the phone's surface (1242 x 2688 pixels, design
// width 828): the money clicker, the card game, the information screen's mini-game page and the rate-app
// dialog with its first panel, and the settings dialog. Opening each: the layout load, the bindings over
// stand-in play-throughs, the load and layout passes; no drawing. And a frame of the clicker under a held
// finger that moves, drawn by Mesa.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <new>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Touch.h"
#include "engine/renderer/backend/Device.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Balance.h"
#include "game/FindGirl/Game.h"
#include "game/FindGirl/LayerFactory.h"
#include "game/FullVersion/MinigameState.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"
#include "game/MiniGameInfoScene/LayerFactory.h"
#include "game/RateApp/Dialog.h"
#include "game/RurirodeScene/Context.h"
#include "game/RurirodeScene/LayerFactory.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext.h"
#include "game/SettingsDialog/Context.h"
#include "game/SettingsDialog/Dialogs.h"
#include "game/SettingsDialog/ISoundSettings.h"
#include "platform/metal/Recording.h"

namespace
{

using namespace Velmora;
using Opener = std::function<kiln::Node*(const kiln::Vec2&)>;
using Maker = std::function<Opener(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>&)>;

// A card game that plays on nothing.
class IdleCardGame : public FindGirl::GameContext
{
public:
    IdleCardGame() : FindGirl::GameContext(std::make_shared<FullVersion::MinigameState>()) {}
    QethGames::Text::Formatter<Coins> GetCoinsFormatter() const override { return {}; }
    std::shared_ptr<IBalance> GetBalance() const override { return balance; }
    std::shared_ptr<Game::IFindings> GetFindings() const override { return nullptr; }
    void ChangeHappiness(int) override {}
    void AddCoins(int) override {}
    void AddFinding() override {}

    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(1000));
};

// Every mini-game with a total.
class Figures : public MiniGameInfoScene::GameContext
{
public:
    using GameContext::GameContext;
    MiniGameInfoScene::Statistics GetStatistics() const override
    {
        MiniGameInfoScene::Statistics rows{};
        for (int i = 0; i < MiniGameInfoScene::kSummaryCount; ++i)
            rows[static_cast<std::size_t>(i)] = {static_cast<MiniGameInfoScene::SummaryCategory>(i),
                                                 Coins(1500 * i - 3000)};
        return rows;
    }
    Coins GetScore() const override { return Coins(12); }
};

Opener Clicker(velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell)
{
    auto context = std::make_shared<RurirodeScene::Context>(
        stage.Services()->settings, nullptr, std::make_shared<Balance>(Coins(1000)), nullptr, nullptr,
        std::make_shared<FullVersion::MinigameState>(), nullptr);
    auto factory = std::make_shared<RurirodeScene::LayerFactory>(
        context, stage.Services()->text, std::weak_ptr<FullVersion::AdsContext>(), nullptr, shell->presenter,
        shell->nodeLoader);
    return [factory, context](const kiln::Vec2&) { return factory->Create(); };
}

Opener CardGame(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>& shell)
{
    auto session = std::make_shared<FindGirl::SessionContext>(
        std::make_shared<IdleCardGame>(), std::weak_ptr<FullVersion::AdsContext>(), nullptr, nullptr);
    auto factory = std::make_shared<FindGirl::LayerFactory>(session, shell->nodeLoader);
    return [factory](const kiln::Vec2& size) { return factory->Create(size); };
}

Opener InfoPage(velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell)
{
    auto figures = std::make_shared<Figures>(
        std::make_shared<MiniGameInfoScene::ApplicationContext>(stage.Services()->text));
    auto factory = std::make_shared<MiniGameInfoScene::LayerFactory>(figures, shell->nodeLoader);
    return [factory](const kiln::Vec2& size) { return factory->Create(size); };
}

// The dialog with its first panel, taken off the presenter again before the next opening.
Opener RateApp(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>& shell)
{
    auto factory = std::make_shared<RateAppDialog::DialogFactory>(shell->presenter, shell->nodeLoader);
    return [factory, presenter = shell->presenter](const kiln::Vec2&) -> kiln::Node*
    {
        presenter->ForceCloseAll();
        return factory->Create(std::nullopt, RateAppDialog::kLikePanel, [](const RateAppDialog::Answer&) {});
    };
}

// A finger on the view at a scene point: the view's coordinates found through the director's conversion.
class Finger
{
public:
    Finger()
    {
        auto* made = new (std::nothrow) kiln::Touch();
        if (made != nullptr)
            made->autorelease();
        touch_ = kiln::RefPtr<kiln::Touch>(made);
    }

    void Send(kiln::EventTouch::EventCode code, const kiln::Vec2& point)
    {
        if (touch_ == nullptr)
            return;
        kiln::Director* director = kiln::Director::getInstance();
        const kiln::Vec2 origin = director->convertToGL(kiln::Vec2(0, 0));
        const kiln::Vec2 x = director->convertToGL(kiln::Vec2(1, 0)) - origin;
        const kiln::Vec2 y = director->convertToGL(kiln::Vec2(0, 1)) - origin;
        touch_->setTouchInfo(0, (point.x - origin.x) / x.x, (point.y - origin.y) / y.y);
        kiln::EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch_.get()});
        director->getEventDispatcher()->dispatchEvent(&event);
    }

private:
    kiln::RefPtr<kiln::Touch> touch_;
};

struct Switches : SettingsDialog::ISoundSettings
{
    bool IsEnabled(int) const override { return true; }
    void SetEnabled(int, bool) override {}
};

// The start screen's settings dialog (no character section), taken off the presenter before the next.
Opener SettingsScreen(velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell)
{
    auto context = std::make_shared<SettingsDialog::Context>(
        shell, stage.Services()->text, std::make_shared<Switches>(), nullptr, nullptr, nullptr);
    auto dialogs = std::make_shared<SettingsDialog::SettingsDialogs>(context, shell->nodeLoader);
    return [dialogs, context, presenter = shell->presenter](const kiln::Vec2&) -> kiln::Node*
    {
        presenter->ForceCloseAll();
        return dialogs->Create();
    };
}

void OnStage(
    benchmark::State& state, bool mesa,
    const std::function<void(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>&)>& body)
{
    const auto width = static_cast<std::size_t>(velmora::bench::kPhoneWidth);
    const auto height = static_cast<std::size_t>(velmora::bench::kPhoneHeight);
    if (!(mesa ? velmora::bench::useDevice(platform::metal::createOpenGLDevice(), width, height)
               : velmora::bench::useDevice(platform::metal::createRecordingDevice())))
    {
        state.SkipWithError(mesa ? "no headless OpenGL context" : "no recording device");
        return;
    }
    {
        velmora::bench::GameStage stage(static_cast<float>(width), static_cast<float>(height),
                                        VELMORA_BUNDLE_DIR);
        std::shared_ptr<SceneContext> shell = SceneContext::Create(stage.Root(), stage.Services());
        if (shell == nullptr)
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        stage.Run();
        stage.Step(0.0f);
        body(stage, shell);
        if (shell->presenter != nullptr)
            shell->presenter->ForceCloseAll();
    }
    if (mesa)
        state.SetLabel(velmora::bench::softwareRendererLabel(width, height));
    kiln::backend::Device::destroyInstance();
}

// Opens the screen until the figure settles; the first opening warms the caches.
void OpenRepeatedly(benchmark::State& state, const Maker& make)
{
    OnStage(state, false,
            [&](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell)
            {
                const Opener open = make(stage, shell);
                const kiln::Vec2 size(stage.Root()->getContentSize());
                kiln::RefPtr<kiln::Node> warm(open(size));
                if (warm == nullptr)
                {
                    state.SkipWithError("no layout: build velmora_resources");
                    return;
                }
                warm = nullptr;
                stage.Step(0.0f);
                for (auto _ : state)
                {
                    kiln::RefPtr<kiln::Node> screen(open(size));
                    benchmark::DoNotOptimize(screen.get());
                    state.PauseTiming();
                    screen = nullptr;
                    stage.Step(0.0f);
                    state.ResumeTiming();
                }
            });
}

void BM_OpenClickerScreen(benchmark::State& state)
{
    OpenRepeatedly(state, Clicker);
}
BENCHMARK(BM_OpenClickerScreen)->Unit(benchmark::kMillisecond);

void BM_OpenCardGameScreen(benchmark::State& state)
{
    OpenRepeatedly(state, CardGame);
}
BENCHMARK(BM_OpenCardGameScreen)->Unit(benchmark::kMillisecond);

void BM_OpenMiniGameInfoPage(benchmark::State& state)
{
    OpenRepeatedly(state, InfoPage);
}
BENCHMARK(BM_OpenMiniGameInfoPage)->Unit(benchmark::kMillisecond);

void BM_OpenSettingsDialog(benchmark::State& state)
{
    OpenRepeatedly(state, SettingsScreen);
}
BENCHMARK(BM_OpenSettingsDialog)->Unit(benchmark::kMillisecond);

void BM_OpenRateAppDialog(benchmark::State& state)
{
    OpenRepeatedly(state, RateApp);
}
BENCHMARK(BM_OpenRateAppDialog)->Unit(benchmark::kMillisecond);

// A frame of the clicker while a finger holds its button and moves over it (1/60 s of its timers, the
// bills and coins flying, the screen drawn and waited for).
void BM_ClickerHeldFingerFrameMesa(benchmark::State& state)
{
    OnStage(state, true,
            [&state](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell)
            {
                const Opener open = Clicker(stage, shell);
                kiln::Node* screen = open(kiln::Vec2(stage.Root()->getContentSize()));
                kiln::Node* button =
                    screen != nullptr ? QethGames::Kiln::FindNode(screen, "PanelTouch") : nullptr;
                if (button == nullptr)
                {
                    state.SkipWithError("no layout: build velmora_resources");
                    return;
                }
                stage.Root()->addChild(screen);
                kiln::Director::getInstance()->setNextScene();
                stage.Step(1.0f / 60.0f);
                const kiln::Size area = button->getContentSize();
                const kiln::Vec2 middle =
                    button->convertToWorldSpace(kiln::Vec2(area.width / 2, area.height / 2));
                Finger finger;
                finger.Send(kiln::EventTouch::EventCode::BEGAN, middle);
                stage.Draw();
                velmora::bench::waitForTheDevice();
                int frame = 0;
                for (auto _ : state)
                {
                    const float offset = static_cast<float>(frame++ % 20) - 10.0f;
                    finger.Send(kiln::EventTouch::EventCode::MOVED, middle + kiln::Vec2(offset, -offset));
                    stage.Step(1.0f / 60.0f);
                    stage.Draw();
                    velmora::bench::waitForTheDevice();
                }
                finger.Send(kiln::EventTouch::EventCode::ENDED, middle);
                state.counters["fps"] =
                    benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            });
}
BENCHMARK(BM_ClickerHeldFingerFrameMesa)->Unit(benchmark::kMillisecond);

} // namespace
