#pragma once

// The money clicker's screen: "Scenes/RurirodeScene/Layer.ksb" bound to the game manager of the
// play-through's clicker context. Its components only show the manager and hand it the touches; the
// video button asks with "Scenes/RurirodeScene/DialogLayer.ksb" and then shows the rewarded video
// "bublomet". Main thread only.

#include <memory>
#include <string_view>

#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "game/Game/Loop.h"
#include "game/RurirodeScene/GameManager.h"

namespace kiln
{
class Node;
class ParticleSystem;
namespace ui
{
class LoadingBar;
class Text;
} // namespace ui
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora
{
class TextContext;
}

namespace Velmora::FullVersion
{
class AdsContext;
}

namespace Velmora::Game
{
class IJob;
}

namespace Velmora::Scene
{
class Presenter;
}

namespace Velmora::Vibration
{
class IVibration;
}

namespace Velmora::RurirodeScene
{

class Context;

inline constexpr std::string_view kVideoPlacement = "bublomet";

class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/RurirodeScene/Layer.ksb";
    static constexpr std::string_view kDialogLayout = "Scenes/RurirodeScene/DialogLayer.ksb";

    // The loader is the play-through's; the factory registers on a child of it. The play-through's clicker
    // and the texts are required (MissingService naming the one missing); the advertising context and the
    // vibration may be empty.
    LayerFactory(std::shared_ptr<Context> context, const std::shared_ptr<TextContext>& text,
                 std::weak_ptr<FullVersion::AdsContext> ads, std::shared_ptr<Vibration::IVibration> vibration,
                 std::shared_ptr<Scene::Presenter> presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The screen's handlers and its button class on the loader (which the video button holds weakly); the
    // clicker and the texts are required as by the constructor.
    static void BindNodeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                               const std::shared_ptr<Context>& context,
                               const std::shared_ptr<TextContext>& text,
                               std::weak_ptr<FullVersion::AdsContext> ads,
                               std::shared_ptr<Vibration::IVibration> vibration,
                               const std::shared_ptr<Scene::Presenter>& presenter);

    // A new screen at the size of the presenter's dialog layer, laid out; null (logged) when the layout
    // does not load.
    [[nodiscard]] kiln::Node* Create() const;
    // What the video button needs; held weakly where the screen may outlive the play-through.
    struct VideoOffer
    {
        std::shared_ptr<Scene::Presenter> presenter;
        std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader;
        std::weak_ptr<GameManager> manager;
        std::weak_ptr<FullVersion::AdsContext> ads;
    };
    // The video button's step: nothing while the reward runs; else asks, then shows the video.
    static void AskForVideo(const VideoOffer& offer);

    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }
    // The loader the video button's question opens with, for a dialog never shown.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeDialogLoader() const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<Context> context_;
};

// Registers with the manager while it lives.
class ManagerObserver : public IGameHandler
{
public:
    explicit ManagerObserver(std::shared_ptr<GameManager> manager);
    ~ManagerObserver() override;
    ManagerObserver(const ManagerObserver&) = delete;
    ManagerObserver& operator=(const ManagerObserver&) = delete;

    void OnClick(bool) override {}
    void OnPendingChanged(bool) override {}
    void OnRewardChanged() override {}
    void OnEmitTick() override {}
    void OnEnergyChanged() override {}

protected:
    const std::shared_ptr<GameManager>& Manager() const { return manager_; }

private:
    std::shared_ptr<GameManager> manager_;
};

// The labels, the countdowns, the take button and the touch panel; banks on leaving the screen.
class RurirodeComponent : public QethGames::Kiln::Component<RurirodeComponent>,
                          public QethGames::Kiln::ILoadable,
                          public ManagerObserver
{
public:
    [[nodiscard]] static RurirodeComponent* Create(std::shared_ptr<GameManager> manager);

    void OnLoad() override;
    void onExit() override;
    void OnPendingChanged(bool banked) override;
    void OnRewardChanged() override;
    void OnEnergyChanged() override;

    void UpdateView();
    void UpdateTimers();
    // Ten coins from the "StartTarget" marker to the "StopTarget" marker; nothing without both.
    void PlayCoinBurst();
    int GetBurstCount() const { return bursts_; }
    // The bag ("PanelTouch") swells and comes back three times over 1.2 s: a take with nothing earned.
    void PointAtTheBag();
    int GetNudgeCount() const { return nudges_; }

private:
    static constexpr int kNudgeTag = 0x4e55;
    static constexpr float kPulseSeconds = 0.4f;
    static constexpr unsigned kPulses = 3;

    explicit RurirodeComponent(std::shared_ptr<GameManager> manager) : ManagerObserver(std::move(manager)) {}

    kiln::Node* sessionValue_ = nullptr;
    kiln::Node* plus_ = nullptr;
    kiln::Node* cooldown_ = nullptr;
    kiln::Node* energyTimer_ = nullptr;
    kiln::Node* energyTimerPanel_ = nullptr;
    kiln::Node* touch_ = nullptr;
    float bagScale_ = 1.0f;
    int bursts_ = 0;
    int nudges_ = 0;
};

// The energy bar, "Slider".
class EnergyBarComponent : public QethGames::Kiln::Component<EnergyBarComponent>,
                           public QethGames::Kiln::ILoadable,
                           public ManagerObserver
{
public:
    [[nodiscard]] static EnergyBarComponent* Create(std::shared_ptr<GameManager> manager);

    void OnLoad() override;
    void OnClick(bool) override { Update(); }
    void OnPendingChanged(bool) override { Update(); }
    void OnEnergyChanged() override { Update(); }

private:
    explicit EnergyBarComponent(std::shared_ptr<GameManager> manager) : ManagerObserver(std::move(manager)) {}
    void Update();

    kiln::ui::LoadingBar* slider_ = nullptr;
};

// Bills flying from "BabloNode" towards "MoneyEmitter" while the button is held, with a light vibration
// each, and the "Particle" system emitting.
class MoneyEmitter2 : public QethGames::Kiln::Component<MoneyEmitter2>,
                      public QethGames::Kiln::ILoadable,
                      public ManagerObserver
{
public:
    [[nodiscard]] static MoneyEmitter2* Create(std::shared_ptr<GameManager> manager,
                                               std::shared_ptr<Vibration::IVibration> vibration);

    void OnLoad() override;
    void OnClick(bool pressed) override;
    void OnEmitTick() override { Emit(); }
    int GetBillCount() const { return bills_; }

private:
    MoneyEmitter2(std::shared_ptr<GameManager> manager, std::shared_ptr<Vibration::IVibration> vibration)
        : ManagerObserver(std::move(manager)), vibration_(std::move(vibration))
    {
    }
    void Emit();

    bool pressed_ = false;
    std::shared_ptr<Vibration::IVibration> vibration_;
    kiln::ParticleSystem* particle_ = nullptr;
    int bills_ = 0;
};

// Plays "JobDoneAnim" once, at the first month end at which a job that had months left has none.
class JobListener : public QethGames::Kiln::Component<JobListener>,
                    public QethGames::Kiln::ILoadable,
                    public Game::ILoopHandler
{
public:
    [[nodiscard]] static JobListener* Create(std::shared_ptr<Game::IJob> job,
                                             std::shared_ptr<Game::Loop> loop);
    ~JobListener() override;

    void OnLoad() override;
    void OnNextMonth() override;
    bool IsArmed() const { return jobRunning_; }

private:
    JobListener(std::shared_ptr<Game::IJob> job, std::shared_ptr<Game::Loop> loop);

    std::shared_ptr<Game::IJob> job_;
    std::shared_ptr<Game::Loop> loop_;
    bool jobRunning_ = false;
};

// The big button: a press, a move and a release reach the manager as clicks.
class RurirodeButton : public kiln::ui::Widget
{
public:
    [[nodiscard]] static RurirodeButton* create();

    bool init() override;
    void SetManager(std::shared_ptr<GameManager> manager) { manager_ = std::move(manager); }

    bool onTouchBegan(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchMoved(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchEnded(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchCancelled(kiln::Touch* touch, kiln::Event* event) override;

private:
    std::shared_ptr<GameManager> manager_;
};

} // namespace Velmora::RurirodeScene
