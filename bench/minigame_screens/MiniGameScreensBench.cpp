// The other mini-games' screens on the built bundle at the phone's surface (1242 x 2688 pixels, design
// width 828): the money clicker, the card game, the information screen's mini-game page and the rate-app
// dialog with its first panel, the settings dialog and the testers dialog. Opening each: the layout load, the
// bindings over stand-in play-throughs, the load and layout passes; no drawing. And a frame of the clicker
// under a held finger that moves, drawn by Mesa.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <new>

#include "bench/support/ScreenOpening.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Touch.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/FindGirl/Game.h"
#include "game/FindGirl/LayerFactory.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/Balance.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"
#include "game/MiniGameInfoScene/LayerFactory.h"
#include "game/RateApp/Dialog.h"
#include "game/RurirodeScene/Context.h"
#include "game/RurirodeScene/LayerFactory.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/SettingsDialog/Context.h"
#include "game/SettingsDialog/Dialogs.h"
#include "game/SettingsDialog/ISoundSettings.h"
#include "game/TestersDialog/DialogFactory.h"

namespace
{

using namespace Velmora;
using velmora::bench::OnOpenScreen;
using velmora::bench::OpenRepeatedly;
using Opener = velmora::bench::ScreenOpener;
using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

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
    MiniGameInfoScene::Info GetInfo() const override { return {GetStatistics(), {}}; }
};

Opener Clicker(velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell,
               const Loader& loader)
{
    auto context = std::make_shared<RurirodeScene::Context>(
        stage.Services()->settings, nullptr, std::make_shared<Balance>(Coins(1000)), nullptr, nullptr,
        std::make_shared<FullVersion::MinigameState>(), nullptr);
    auto factory = std::make_shared<RurirodeScene::LayerFactory>(context, stage.Services()->text,
                                                                 std::weak_ptr<FullVersion::AdsContext>(),
                                                                 nullptr, shell->presenter, loader);
    return [factory, context](const kiln::Vec2&) { return factory->Create(); };
}

Opener CardGame(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>&, const Loader& loader)
{
    auto session = std::make_shared<FindGirl::SessionContext>(
        std::make_shared<IdleCardGame>(), std::weak_ptr<FullVersion::AdsContext>(), nullptr, nullptr);
    auto factory = std::make_shared<FindGirl::LayerFactory>(session, loader);
    return [factory](const kiln::Vec2& size) { return factory->Create(size); };
}

Opener InfoPage(velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>&, const Loader& loader)
{
    auto figures = std::make_shared<Figures>(
        std::make_shared<MiniGameInfoScene::ApplicationContext>(stage.Services()->text));
    auto record = std::make_shared<FullVersion::MinigameState>();
    record->findGirlScore = 12;
    auto factory = std::make_shared<MiniGameInfoScene::LayerFactory>(figures, loader, record);
    return [factory](const kiln::Vec2& size) { return factory->Create(size); };
}

// The dialog with its first panel, taken off the presenter again before the next opening.
Opener RateApp(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>& shell, const Loader& loader)
{
    auto factory = std::make_shared<RateAppDialog::DialogFactory>(shell->presenter, loader);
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
Opener SettingsScreen(velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell,
                      const Loader& loader)
{
    auto context = std::make_shared<SettingsDialog::Context>(
        shell, stage.Services()->text, std::make_shared<Switches>(), nullptr, nullptr, nullptr);
    auto dialogs = std::make_shared<SettingsDialog::SettingsDialogs>(context, loader);
    return [dialogs, context, presenter = shell->presenter](const kiln::Vec2&) -> kiln::Node*
    {
        presenter->ForceCloseAll();
        return dialogs->Create();
    };
}

// The testers dialog of a game in development mode over no play-through (its controls then act on
// nothing), taken off the presenter before the next; an opening that shows another dialog counts as none.
Opener Testers(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>& shell, const Loader& loader)
{
    TestersDialog::DialogFactory::Services services;
    services.scenes = shell;
    services.loader = loader;
    auto factory = std::make_shared<TestersDialog::DialogFactory>(std::move(services));
    return [factory, presenter = shell->presenter](const kiln::Vec2&) -> kiln::Node*
    {
        presenter->ForceCloseAll();
        kiln::Node* dialog = factory->Create();
        const Scene::DialogComponent* top = presenter->GetTop();
        return top != nullptr && top->GetDialogName() == TestersDialog::DialogFactory::kDialogName ? dialog
                                                                                                   : nullptr;
    };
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

void BM_OpenTestersDialog(benchmark::State& state)
{
    OpenRepeatedly(state, Testers);
}
BENCHMARK(BM_OpenTestersDialog)->Unit(benchmark::kMillisecond);

// A frame of the clicker while a finger holds its button and moves over it (1/60 s of its timers, the
// bills and coins flying, the screen drawn and waited for).
void BM_ClickerHeldFingerFrameMesa(benchmark::State& state)
{
    auto finger = std::make_shared<Finger>();
    auto frame = std::make_shared<int>(0);
    OnOpenScreen(state, Clicker, {true},
                 [finger, frame](velmora::bench::GameStage& stage, kiln::Node* screen)
                 {
                     kiln::Node* button = QethGames::Kiln::FindNode(screen, "PanelTouch");
                     if (button == nullptr)
                         return;
                     const kiln::Size area = button->getContentSize();
                     const kiln::Vec2 middle =
                         button->convertToWorldSpace(kiln::Vec2(area.width / 2, area.height / 2));
                     if ((*frame)++ == 0)
                         finger->Send(kiln::EventTouch::EventCode::BEGAN, middle);
                     const float offset = static_cast<float>(*frame % 20) - 10.0f;
                     finger->Send(kiln::EventTouch::EventCode::MOVED, middle + kiln::Vec2(offset, -offset));
                     velmora::bench::DrawFrame(stage);
                 });
}
BENCHMARK(BM_ClickerHeldFingerFrameMesa)->Unit(benchmark::kMillisecond);

} // namespace
