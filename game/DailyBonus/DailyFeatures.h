#pragma once

// The play-through's daily features. The daily bonus: its model over the game's "DailyBonus" record, the
// dialog's view of it, the payment of a taken rung, the dialog with the component that takes the reward
// when it closes, and the notification that opens the dialog once per opening of the game while a reward
// waits. The timed job challenge over the "DailyChallenge" record, with its dialog and main-screen buttons.
// The quiz campaign over the "DC2StateKey" record on server time, its stage screen and the challenges
// screen's entry.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/HandlerList.h"
#include "game/DailyBonus/Bonus.h"
#include "game/DailyBonusScene/DailyBonus.h"
#include "game/FullVersion/Notifications.h"
#include "game/Scene/Stack.h"
#include "game/Storage/SaveNow.h"
#include "game/Storage/State.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace QethGames::System
{
class ITime;
}
namespace Velmora
{
class ApplicationContext;
class SceneContext;
} // namespace Velmora
namespace Velmora::DailyBonus
{
class Context;
}
namespace Velmora::DailyBonusScene
{
class Context;
class DailyBonusSceneLauncher;
class DayList;
class LayerFactory;
} // namespace Velmora::DailyBonusScene
namespace Velmora::DailyChallenge2
{
class Context;
class LayerFactory;
} // namespace Velmora::DailyChallenge2
namespace Velmora::DailyChallenge
{
class LayerFactory;
class ScreenContext;
class TimedChallenge;
} // namespace Velmora::DailyChallenge
namespace Velmora::Game
{
class Context;
class ITurnPerformer;
} // namespace Velmora::Game
namespace Velmora::Storage
{
class KeptRecord;
}

namespace Velmora::FullVersion
{

class GameState;

// The dialog's view of the bonus: k is the day counter modulo (n + 1).
class DailyBonusAdapter : public DailyBonusScene::IDailyBonus, public DailyBonus::IBonusHandler
{
public:
    // `beforeActivate` (may be empty) runs before every activation through the dialog.
    DailyBonusAdapter(std::shared_ptr<DailyBonus::Bonus> bonus, std::function<void()> beforeActivate);
    ~DailyBonusAdapter() override;
    DailyBonusAdapter(const DailyBonusAdapter&) = delete;
    DailyBonusAdapter& operator=(const DailyBonusAdapter&) = delete;

    int GetNextDay() const override;
    std::optional<int> GetToday() const override;
    bool IsActive() const override;
    void Activate() override;
    bool IsNextDayRewarded() const override;
    void AddHandler(DailyBonusScene::IBonusHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(DailyBonusScene::IBonusHandler* handler) override { handlers_.Remove(handler); }

    void OnDayChanged(const DailyBonus::Bonus&, const DailyBonus::Reward&) override;
    void OnActivated(const DailyBonus::Bonus&, const DailyBonus::Reward&) override;

private:
    int CycleDay() const;

    HandlerList<DailyBonusScene::IBonusHandler> handlers_;
    std::shared_ptr<DailyBonus::Bonus> bonus_;
    std::function<void()> beforeActivate_;
};

// Pays a taken rung by its identifier through the purchase-and-reward performer and writes the save
// document at once: the payment and the taken rung go into one save.
class DailyBonusPerformer : public DailyBonus::IBonusHandler
{
public:
    DailyBonusPerformer(std::shared_ptr<DailyBonus::Bonus> bonus, std::shared_ptr<Game::ITurnPerformer> turns,
                        Storage::SaveNow save = nullptr);
    ~DailyBonusPerformer() override;
    DailyBonusPerformer(const DailyBonusPerformer&) = delete;
    DailyBonusPerformer& operator=(const DailyBonusPerformer&) = delete;

    void OnActivated(const DailyBonus::Bonus&, const DailyBonus::Reward& reward) override;

private:
    std::shared_ptr<DailyBonus::Bonus> bonus_;
    std::shared_ptr<Game::ITurnPerformer> turns_;
    Storage::SaveNow save_;
};

// Offers the dialog at most once per opening of the game, while a reward waits.
class DailyBonusNotification : public Notification, public DailyBonus::IBonusHandler
{
public:
    using DialogFactory = std::function<kiln::Node*()>;

    DailyBonusNotification(std::shared_ptr<DailyBonus::Bonus> bonus, DialogFactory factory);
    ~DailyBonusNotification() override;
    DailyBonusNotification(const DailyBonusNotification&) = delete;
    DailyBonusNotification& operator=(const DailyBonusNotification&) = delete;

    bool IsReady() override;
    // Calls onClosed once: when the dialog goes, or at once when none opened.
    void Show(OnClosed onClosed) override;
    void OnDayChanged(const DailyBonus::Bonus&, const DailyBonus::Reward&) override { OnGetReady(); }

private:
    std::shared_ptr<DailyBonus::Bonus> bonus_;
    DialogFactory factory_;
    bool shown_ = false;
};

class DailyFeatures
{
public:
    struct Services
    {
        std::shared_ptr<Velmora::ApplicationContext> application;
        std::shared_ptr<SceneContext> scenes;
        std::shared_ptr<Game::ITurnPerformer> turns;
        // The model whose jobs the timed challenge follows.
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
        // The device clock; the system clock when empty.
        std::shared_ptr<QethGames::System::ITime> time;
        // Writes the save document at once, right after a reward of the bonus or the challenges is paid;
        // may be empty.
        Storage::SaveNow save = nullptr;
    };

    static constexpr const char* kButtonHandler = "DailyBonusSceneButton";

    // Registers the button handler on the loader. The scenes, the game and the loader are required
    // (MissingService naming the one missing). Without the application's scheduler, calendar or tables
    // there is no daily bonus (logged); the play-through goes on without it.
    DailyFeatures(const GameState& record, const Services& services);
    ~DailyFeatures();
    DailyFeatures(const DailyFeatures&) = delete;
    DailyFeatures& operator=(const DailyFeatures&) = delete;

    struct CampaignServices
    {
        // Shows a rewarded video for the placement and runs the action when it was earned; may be empty.
        std::function<void(const std::string&, std::function<void()>)> rewardedVideo;
        // Opens the stage screen; may be empty.
        std::function<void()> openStage;
        // Told the number of each completed stage; may be empty.
        std::function<void(int)> reportStage;
    };

    // The quiz campaign and its screens, registered on a child of the loader (the challenges screen's);
    // without the server clock there is none (logged). The game, the scenes and the loader are required.
    void BuildCampaign(const GameState& record, const Services& services, CampaignServices campaign);

    // A reward waits: a pending day that is not the rest day.
    static bool IsAvailable(const DailyBonus::Bonus& bonus);

    const std::shared_ptr<DailyBonus::Context>& GetDailyBonus() const { return dailyBonus_; }
    const std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher>& GetLauncher() const { return launcher_; }
    // The bonus days as the play-through's observers see them; may be empty.
    const std::shared_ptr<DailyBonusScene::DayList>& GetDays() const { return observedDays_; }
    const std::shared_ptr<DailyBonusNotification>& GetNotification() const { return notification_; }
    // The bonus is offered among the play-through's interruptions (on the main screen, level 1) from now
    // on, no longer on its own at each arrival there.
    void RegisterNotifications(NotificationsManager& notifications);
    // What grants the bonus's days; null without the bonus.
    const DailyBonusPerformer* GetPerformer() const { return performer_.get(); }
    // The timed job challenge; empty without the game model.
    const std::shared_ptr<DailyChallenge::TimedChallenge>& GetChallenge() const { return challenge_; }
    const std::shared_ptr<DailyChallenge::ScreenContext>& GetChallengeScreen() const
    {
        return challengeScreen_;
    }
    // The quiz campaign; empty until built or without its services.
    const std::shared_ptr<DailyChallenge2::Context>& GetCampaign() const { return campaign_; }
    // The bonus dialog's and the challenge dialog's factories; empty without their services.
    const std::shared_ptr<DailyBonusScene::LayerFactory>& GetLayerFactory() const { return layerFactory_; }
    const std::shared_ptr<DailyChallenge::LayerFactory>& GetChallengeFactory() const
    {
        return challengeFactory_;
    }
    const std::shared_ptr<DailyChallenge2::LayerFactory>& GetCampaignScreens() const
    {
        return campaignScreens_;
    }
    // The challenges screen's loader, on which the campaign's entry is bound.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetChallengesLoader() const
    {
        return challengesLoader_;
    }

private:
    class RecordLink;
    class Arrival;

    void BuildChallenge(const GameState& record, const Services& services);

    std::shared_ptr<DailyBonus::Context> dailyBonus_;
    std::unique_ptr<RecordLink> link_;
    std::shared_ptr<DailyBonusAdapter> adapter_;
    std::unique_ptr<DailyBonusPerformer> performer_;
    std::shared_ptr<DailyBonusScene::Context> sceneContext_;
    std::shared_ptr<DailyBonusScene::DayList> observedDays_;
    std::shared_ptr<DailyBonusScene::LayerFactory> layerFactory_;
    std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> launcher_;
    std::shared_ptr<DailyBonusNotification> notification_;
    std::unique_ptr<Arrival> arrival_;
    std::shared_ptr<DailyChallenge::TimedChallenge> challenge_;
    std::unique_ptr<RecordLink> challengeLink_;
    std::shared_ptr<DailyChallenge::ScreenContext> challengeScreen_;
    std::shared_ptr<DailyChallenge::LayerFactory> challengeFactory_;
    std::shared_ptr<DailyChallenge2::Context> campaign_;
    std::unique_ptr<RecordLink> campaignLink_;
    std::shared_ptr<DailyChallenge2::LayerFactory> campaignScreens_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> challengesLoader_;
};

} // namespace Velmora::FullVersion
