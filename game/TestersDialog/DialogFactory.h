#pragma once

// The testers dialog of a game in development mode: time skips that move the device and the server clocks
// (kept in the game's record as "Dev_TimeShift"), coins, years, the next job, every education, the cars'
// levels, the ad switches, the purchase reports' switch, the mediation debugger, both daily challenges'
// shortcuts, every offer at once and a test push notification. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/TestersDialog/IDialogFactory.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora
{
class SceneContext;
}

namespace Velmora::Ads
{
class Context;
}

namespace Velmora::DailyChallenge
{
class TimedChallenge;
}

namespace Velmora::DailyChallenge2
{
class Context;
}

namespace Velmora::Offers
{
class Context;
}

namespace Velmora::Game
{
class Context;
}

namespace Velmora::FullVersion
{
class GameState;
}

namespace Velmora::Scene
{
class DialogComponent;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::Statistics
{
class Context;
}

namespace Velmora::TestersDialog
{

// Puts the shift into the server clock's tester shift and the device calendar's offset (while the scene
// context lives) and into the game's record (while the game lives).
void ApplyTimeShift(const std::weak_ptr<SceneContext>& scenes,
                    const std::weak_ptr<FullVersion::GameState>& game, double seconds);

// "CFBundleShortVersionString (CFBundleVersion)" in the "VersionLabelFormat" text ("$0"); the key itself
// is the format when the texts lack it.
std::string VersionText(const std::shared_ptr<SceneContext>& scenes);

class DialogFactory : public IDialogFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/TestersDialog/Dialog.ksb";
    static constexpr std::string_view kDialogName = "TestersDialog";

    // What the controls act on; each may be empty, which leaves its controls without effect.
    struct Services
    {
        std::shared_ptr<Ads::Context> ads;
        std::shared_ptr<SceneContext> scenes;
        std::shared_ptr<DailyChallenge::TimedChallenge> dailyChallenge;
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
        std::weak_ptr<FullVersion::GameState> state;
        // Its developer switch of the purchase reports.
        std::shared_ptr<Statistics::Context> statistics;
        // "OfferButton" starts every offer; "DC2Button" cuts the quiz campaign's wait.
        std::shared_ptr<Offers::Context> offers = nullptr;
        std::shared_ptr<DailyChallenge2::Context> campaign = nullptr;
        // "NotificationButton": schedules the tester's push notification, a minute from now; it holds
        // the notifications weakly and does nothing once they are gone.
        std::function<void()> testNotification = nullptr;
    };

    // Reads the saved shift and applies it to both clocks at once, then registers the controls on a
    // loader of its own over the game's.
    explicit DialogFactory(Services services);

    // The loader each dialog opens with: a child of the factory's, with the dialog's "CloseButton" (for a
    // dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr) const;
    // A fresh dialog on the same controls and shift, shown; null (logged) when its layout cannot load.
    kiln::Node* Create() override;

    // The controls' handlers, on the factory's own loader or another.
    void Bind(QethGames::KilnStudio::NodeLoader& loader);

    double GetTimeShift() const { return timeShift_; }
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    void Skip(double seconds, bool reset);

    Services services_;
    std::string versionText_;
    double timeShift_ = 0.0;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::weak_ptr<SceneContext> scenes_;
    std::weak_ptr<FullVersion::GameState> state_;
};

} // namespace Velmora::TestersDialog
