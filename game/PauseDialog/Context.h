#pragma once

// The speed of a play-through's days: paused (no day passes), playing (a day a second) or sped up (ten
// days a second). The pause is saved with the game and holds interstitials back while it lasts. Main
// thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "game/Storage/State.h"

namespace kiln
{
class Component;
}

namespace Velmora::Ads
{
class InterstitialExecutor;
}

namespace Velmora::FullVersion
{
class GameState;
}

namespace Velmora::Statistics
{
class IGameReporter;
}

namespace Velmora::StoreScene
{
class IPurchaseProcessor;
}

namespace Velmora::PauseDialog
{

// Matched to the buttons of a group by index.
enum class TimeStatus : int
{
    Pause = 0,
    Play = 1,
    SpeedUp = 2,
};

class IPauseHandler
{
public:
    virtual ~IPauseHandler() = default;
    virtual void OnTimeStatusChanged(TimeStatus status) = 0;
};

// The game days as the context drives them: a pause count and the day length.
class ILoopExecutor
{
public:
    virtual ~ILoopExecutor() = default;
    virtual void Pause() = 0;
    // Answers one earlier Pause.
    virtual void Resume() = 0;
    virtual void SetInterval(float secondsPerDay) = 0;
};

class Context;

// Holds one block on interstitials while the status is Pause; gives it back when the status leaves Pause
// or when it goes.
class PauseInterstitialComponent final : public IPauseHandler
{
public:
    PauseInterstitialComponent(Context& context, std::shared_ptr<Ads::InterstitialExecutor> interstitials);
    ~PauseInterstitialComponent() override;
    PauseInterstitialComponent(const PauseInterstitialComponent&) = delete;
    PauseInterstitialComponent& operator=(const PauseInterstitialComponent&) = delete;

    void OnTimeStatusChanged(TimeStatus status) override;
    bool IsBlocking() const { return blocking_; }

private:
    Context& context_;
    std::shared_ptr<Ads::InterstitialExecutor> interstitials_;
    bool blocking_ = false;
};

class Context final : public Storage::IStateHandler
{
public:
    static constexpr float kBaseDayLength = 1.0f;
    static constexpr float kSpeedUpFactor = 10.0f;
    static constexpr std::string_view kSpeedUpItem = "SpeedUpTime";

    // Makes the component of a rewarded action on a button: the action runs once the video was watched.
    // Autoreleased, or null.
    using ActionAdsFactory =
        std::function<kiln::Component*(std::string_view placement, std::function<void()> action)>;

    // Each may be empty; without an executor the status still changes but no day is held.
    struct Services
    {
        std::shared_ptr<ILoopExecutor> executor;
        std::shared_ptr<Ads::InterstitialExecutor> interstitials;
        // The analytics' game reporter, told when time stops and goes.
        std::shared_ptr<Statistics::IGameReporter> reporter;
        std::shared_ptr<StoreScene::IPurchaseProcessor> purchases;
        ActionAdsFactory actionAds;
    };

    // Joins the game state's state handlers, then takes up the saved pause ("PauseGameKey").
    Context(Services services, std::shared_ptr<FullVersion::GameState> state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // A status equal to the current one changes nothing (so the pause count stays balanced); otherwise
    // drives the days and the reporter and tells every handler, in list order.
    void SetState(TimeStatus status);
    TimeStatus GetStatus() const { return status_; }
    bool IsPaused() const { return paused_; }

    // Copies the pause into the game state.
    void SaveState() override;

    void AddHandler(IPauseHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IPauseHandler* handler) { handlers_.Remove(handler); }

    const Services& GetServices() const { return services_; }
    const PauseInterstitialComponent& GetInterstitialComponent() const { return *interstitial_; }

private:
    // The handler list goes last, after the interstitial component has left it.
    HandlerList<IPauseHandler> handlers_;
    Services services_;
    std::shared_ptr<FullVersion::GameState> state_;
    bool paused_ = false;
    TimeStatus status_ = TimeStatus::Play;
    std::unique_ptr<PauseInterstitialComponent> interstitial_;
    Utils::HandlerConnection<Storage::IState, Storage::IStateHandler> connection_;
};

} // namespace Velmora::PauseDialog
