#pragma once

// The last-chance dialog: a ten-second countdown on a radial bar, an accept button that plays a rewarded
// video which saves the life, and a decline button. The game ends exactly once: by a decline, by the
// countdown running out, or by an accept that has no video object to play. The back key does nothing while
// the dialog lives. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/2d/Node.h"
#include "game/Insurance/DialogFactory.h"
#include "game/Quantities/Parameter.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/PresentableNode.h"
#include "game/Tutorial/NodeHandle.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace QethGames::System
{
class ICalendar;
} // namespace QethGames::System

namespace Velmora
{
class SceneContext;
} // namespace Velmora

namespace Velmora::Ads
{
class IRewardedVideo;
} // namespace Velmora::Ads

namespace Velmora::Game
{
class IWelfare;
class LifeTime;
} // namespace Velmora::Game

namespace Velmora::TriggerTutorial
{
class Progress;
} // namespace Velmora::TriggerTutorial

namespace Velmora::MainScene
{
class MultiColorRadialProgressBar;
} // namespace Velmora::MainScene

namespace Velmora::Insurance
{

enum class CallType : int
{
    Health = 0,
    Happiness = 1,
    Age = 2,
};

// Health and happiness keep their own call; any other parameter is the end of the life.
CallType ToCallType(Parameter::Type type);

// First in both back-action dispatchers while it lives; takes every back action.
class BackActionHandler : public Scene::IBackActionHandler
{
public:
    BackActionHandler(std::shared_ptr<Scene::BackActionDispatcher> first,
                      std::shared_ptr<Scene::BackActionDispatcher> second);
    ~BackActionHandler() override;
    BackActionHandler(const BackActionHandler&) = delete;
    BackActionHandler& operator=(const BackActionHandler&) = delete;

    bool HandleBackAction() override { return true; }

private:
    std::shared_ptr<Scene::BackActionDispatcher> first_;
    std::shared_ptr<Scene::BackActionDispatcher> second_;
};

// The layer above the dialogs that the tutorials show their messages and blockers in, hidden while any
// last-chance dialog is shown (one may open over another), so that a tutorial step under way does not keep
// the answers from the player, and shown again as it was once none is.
class TutorialOverlayHold
{
public:
    // Held without ownership: the layer's nodes may hold what holds the dialog's factory.
    explicit TutorialOverlayHold(kiln::Node* overlay) : overlay_(overlay) {}

    void Take();
    void Give();

private:
    Tutorial::NodeHandle<kiln::Node> overlay_;
    int holders_ = 0;
    bool wasVisible_ = false;
};

struct Services
{
    std::weak_ptr<Ads::IRewardedVideo> video;
    std::shared_ptr<Game::IWelfare> welfare;
    std::shared_ptr<Game::LifeTime> lifeTime;
    std::shared_ptr<QethGames::System::ICalendar> calendar;
    std::shared_ptr<Scene::BackActionDispatcher> backActions;
    std::shared_ptr<Scene::BackActionDispatcher> sceneBackActions;
    // A triggered-tutorial stage still running when the countdown runs out is finished; may be empty.
    std::shared_ptr<TriggerTutorial::Progress> triggerProgress;
    // Taken while the dialog is shown; may be null.
    std::shared_ptr<TutorialOverlayHold> tutorialOverlay;
};

// The dialog's presentable root: the countdown and the two answers.
class PrNode : public Scene::PresentableNode
{
public:
    static constexpr int kSeconds = 10;
    static constexpr float kTick = 0.1f;
    static constexpr std::string_view kPlacement = "InsuranceAds";
    static constexpr std::string_view kSchedule = "InsuranceTimerUpdate";

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static PrNode* Create(Services services);

    void SetCallbacks(CallType type, std::function<void()> onDecline, std::function<void()> close,
                      std::function<void()> onAccept);

    // The first time binds the buttons; each time, unless answered, starts the countdown at 100 and plays
    // "Open" (a dialog covered by another comes back with its ten seconds whole).
    void Show() override;
    // Stops the countdown, gives the tutorials' layer back, plays "Close", then calls the function.
    void Hide(std::function<void()> onHidden) override;
    // Removed without a Hide (every dialog closed at once): gives the tutorials' layer back.
    void onExit() override;

    // Plays the video; watched, it grants the reward once; watched or not, the game goes on and the
    // dialog closes. Without a video object the game ends, as a decline would.
    void Accept();
    void Decline();
    void UpdateTimer(float delta);

    CallType GetCallType() const { return type_; }

private:
    explicit PrNode(Services services);

    // onDecline, at most once for the dialog.
    void EndGame();
    // A running stage of the triggered tutorials marked finished before the game ends: while one runs,
    // the save does not record the game as over.
    void FinishRunningStage();
    // The reward of the call type: 10 points of the parameter, or 5 more years.
    void GrantReward();
    void StopTimer();
    // The tutorials' layer held hidden while the dialog shows, and given back.
    void HideTutorialOverlay();
    void RestoreTutorialOverlay();

    Services services_;
    std::function<void()> close_;
    std::function<void()> onDecline_;
    std::function<void()> onAccept_;
    CallType type_ = CallType::Age;
    MainScene::MultiColorRadialProgressBar* timer_ = nullptr;
    long long start_ = 0;
    bool shown_ = false;
    bool answered_ = false;
    bool holdsOverlay_ = false;
    std::shared_ptr<BackActionHandler> backAction_;
};

// Builds the dialog "InsuranceDialog": the frame "Scenes/RateAppDialog/Layer.ksb" with the content
// "Scenes/Dialog/LastChance.ksb" in its "Anchor". A dialog that cannot be shown ends the game at once.
class LastChanceDialogFactory : public DialogFactory
{
public:
    static constexpr std::string_view kFrame = "Scenes/RateAppDialog/Layer.ksb";
    static constexpr std::string_view kContent = "Scenes/Dialog/LastChance.ksb";

    LastChanceDialogFactory(const std::shared_ptr<SceneContext>& scenes,
                            const std::shared_ptr<Ads::IRewardedVideo>& video,
                            const std::shared_ptr<Game::IWelfare>& welfare,
                            const std::shared_ptr<Game::LifeTime>& lifeTime,
                            const std::shared_ptr<QethGames::System::ICalendar>& calendar,
                            const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                            const std::shared_ptr<TriggerTutorial::Progress>& triggerProgress = nullptr);

    // The dialog's root (borrowed: the presenter's layer holds it), or null when it cannot be shown.
    kiln::Node* Create(int cause, std::function<void()> finish, std::function<void()> resume) override;
    // The loader the dialog loads with, over the services it reads now; null when they are gone.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader() const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    LoaderOver(const SceneContext& scenes,
               const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& base) const;

    // Held weakly: the game-over watcher holds the factory, and the game's loader and model hold it.
    std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    bool hasLoader_ = false;
    std::weak_ptr<SceneContext> scenes_;
    std::weak_ptr<Ads::IRewardedVideo> video_;
    std::weak_ptr<Game::IWelfare> welfare_;
    std::weak_ptr<Game::LifeTime> lifeTime_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::weak_ptr<TriggerTutorial::Progress> triggerProgress_;
    // One for the dialogs of the factory, made with the first one.
    mutable std::shared_ptr<TutorialOverlayHold> overlayHold_;
};

} // namespace Velmora::Insurance
