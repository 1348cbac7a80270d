#pragma once

// The advertising wiring of one play-through over the application's ad policy: the game's rewarded-video,
// interstitial and banner chains (the game loop and the music paused while an ad shows, a dialog instead
// of a video that is not ready), the reward performers with their dialogs (coins by the job, an
// education's point, job experience, the rewarded cooldown), the banner's switcher over the screens, and
// the handlers that layouts name for banner panels and reward buttons. Members are destroyed in reverse
// order: the chains before the performers and the policy they wrap. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Text/Formatter.h"
#include "game/Ads/AdsComponents.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/ForwardingDecorators.h"
#include "game/Ads/IInterstitial.h"
#include "game/FullVersion/Notifications.h"
#include "game/Game/IPremium.h"
#include "game/Storage/SaveNow.h"
#include "game/Tutorial/MainTutorialStage.h"

namespace QethGames::System
{
class ICalendar;
}

namespace Velmora::Storage
{
class KeptRecord;
}

namespace Velmora::Statistics
{
class IAdsReporter;
}

namespace Velmora::PPass
{
class State;
class PPassDispatcher;
} // namespace Velmora::PPass

namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace QethGames::Sound
{
class IMusic;
}
namespace QethGames::System
{
class ITime;
}
namespace Velmora
{
class SceneContext;
class TextContext;
} // namespace Velmora
namespace Velmora::Ads
{
class Context;
class IBanner;
class IRewardPerformer;
class InterstitialExecutor;
struct PassCooldown;
class State;
} // namespace Velmora::Ads
namespace Velmora::Game
{
class Context;
}
namespace Velmora::Settings
{
class Library;
}
namespace Velmora::TutorialV3
{
class ITutorialContext;
}
namespace Velmora::TriggerTutorial
{
class ITutorialContext;
}

namespace Velmora::TriggerTutorial
{
class ITutorialContext;
} // namespace Velmora::TriggerTutorial

namespace Velmora::Store
{
class PremiumItemsCatalog;
} // namespace Velmora::Store

namespace Velmora::FullVersion
{

class BannerSwitcher;
class GameLoopExecutor;
class TutorialBannerDecorator;

// The application's ad policy over the ad client's units (the stand-in's, answering through the client's
// main-thread poster) and the saved record, with the stand-in's card and strip drawn over the running
// scene in the texts' language; a policy that never shows an ad when the client has no poster. The
// banner's window is the view's size in points.
std::shared_ptr<Ads::Context> MakeAdsPolicy(std::shared_ptr<Ads::State> state,
                                            const std::shared_ptr<TextContext>& text);
// The clock of the cooldowns of policies made from here on; the system clock when empty (tests and the
// scripted player move their own).
void SetAdsPolicyClock(std::shared_ptr<QethGames::System::ITime> time);

// The interstitial offered on arriving at the main screen whenever it may show.
class InterstitialNotification : public INotification
{
public:
    explicit InterstitialNotification(std::shared_ptr<Ads::IInterstitial> interstitial)
        : interstitial_(std::move(interstitial))
    {
    }
    bool IsReady() override { return interstitial_ && interstitial_->IsAvailable(); }
    // The interstitial's completion is the on-closed function; with none, it is called at once.
    void Show(OnClosed onClosed) override;

private:
    std::shared_ptr<Ads::IInterstitial> interstitial_;
};

// Rewards without a video while the priority pass is owned: owned from the start (a bundle with the pass
// in the premium items catalogue, or the pass's premium active) or from its activation on, never taken
// back during the play-through. Otherwise the inner video answers.
class RewardedVideoPriorityInappDecorator : public Ads::ForwardingRewardedVideo, public Store::IPremiumHandler
{
public:
    // Either source may be empty.
    RewardedVideoPriorityInappDecorator(std::shared_ptr<Ads::IRewardedVideo> inner,
                                        std::shared_ptr<Store::IPremium> premium,
                                        std::shared_ptr<Store::PremiumItemsCatalog> catalog = nullptr);
    ~RewardedVideoPriorityInappDecorator() override;
    RewardedVideoPriorityInappDecorator(const RewardedVideoPriorityInappDecorator&) = delete;
    RewardedVideoPriorityInappDecorator& operator=(const RewardedVideoPriorityInappDecorator&) = delete;

    bool IsAvailable() override;
    void Show(std::string placement, std::function<void(bool)> completion) override;
    void OnStatusChanged(const Store::IPremium& premium, std::string_view name) override;

private:
    std::shared_ptr<Store::IPremium> premium_;
    std::shared_ptr<Store::PremiumItemsCatalog> catalog_;
    bool passOwned_ = false;
};

class AdsFeatures : public AdsContext
{
public:
    struct Services
    {
        std::shared_ptr<SceneContext> scenes;
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<Ads::Context> ads;
        std::shared_ptr<GameLoopExecutor> executor;
        std::shared_ptr<QethGames::Sound::IMusic> music;
        std::shared_ptr<TextContext> text;
        std::shared_ptr<const Settings::Library> library;
        // The store's premium status: the ad-free subscription switches interstitials and the banner off,
        // the priority pass grants rewards without a video, the game loop's pause or a dialog; may be
        // empty.
        std::shared_ptr<Store::IPremium> premium;
        // The play-through's "PPassGameKey" record and the clock of the reward buttons' cooldowns while
        // videos are skipped; without either, no cooldown runs.
        std::shared_ptr<Storage::KeptRecord> passRecord;
        std::shared_ptr<QethGames::System::ICalendar> calendar;
        // The analytics' advertising reporter, told of the rewarded videos; may be empty.
        std::shared_ptr<Statistics::IAdsReporter> adsReporter = nullptr;
        // What the bought products unlock, the priority pass among them; may be empty.
        std::shared_ptr<Store::PremiumItemsCatalog> catalog;
        // Writes the save document at once, right after a video's reward is granted; may be empty.
        Storage::SaveNow save = nullptr;
    };

    // Placements of the screens' rewarded actions that no handler argument names.
    static constexpr std::string_view kCooldownPlacement = "NoAds";

    explicit AdsFeatures(const Services& services);
    ~AdsFeatures() override;
    AdsFeatures(const AdsFeatures&) = delete;
    AdsFeatures& operator=(const AdsFeatures&) = delete;

    std::shared_ptr<Ads::IRewardedVideo> GetRewardedVideo() const override { return rewardedVideo_; }
    std::shared_ptr<Ads::IInterstitial> GetInterstitial() const override { return interstitial_; }
    // The banner chain; empty without a banner in the policy.
    const std::shared_ptr<Ads::IBanner>& GetBanner() const { return banner_; }
    // Hides the policy's banner at once, past the tutorials' hold: the play-through is closing.
    void HideBanner();
    std::shared_ptr<Ads::InterstitialExecutor> GetInterstitialExecutor() const;
    const std::shared_ptr<Ads::IRewardPerformer>& GetCoinsPerformer() const { return coinsPerformer_; }
    const std::shared_ptr<Ads::IRewardPerformer>& GetSpeedUpPerformer() const { return speedUpPerformer_; }
    const std::shared_ptr<Ads::IRewardPerformer>& GetExperiencePerformer() const
    {
        return experiencePerformer_;
    }

    // The main tutorial's last stage: until it is finished the banner keeps its state.
    static constexpr TutorialV3::Stage kLastMainTutorialStage = TutorialV3::Stage::Ending;

    // While the main tutorial runs, no interstitial shows; until its last stage is finished rewards come
    // without a video and a job speed-up adds 3 more experience points. The banner asks it at every call
    // and, when its last stage is finished, gets the last show or hide request it held back. An empty
    // tutorial is ignored. Before BindNodeLoader, whose handlers keep the chains of that moment.
    void SetMainTutorial(std::shared_ptr<TutorialV3::ITutorialContext> tutorial);
    // While one of its stages runs, no new banner shows. An empty tutorial is ignored.
    void SetTriggerTutorial(std::shared_ptr<TriggerTutorial::ITutorialContext> tutorial);

    // Registers the banner handlers ("HandleAdsBanner", "MoveByAdsBanner", "BannerHide", "BannerControl")
    // when there is a banner, then the reward handlers ("VideoButton", "VideoPauseButton",
    // "AdsVideorewardValue", "EducationVideoButton", "JobSpeedUp", "CooldownVideoButton"); returns the
    // loader.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // Shows the interstitial when it may show; nothing otherwise. The completion (may be empty) runs once
    // in either case.
    void ShowInterstitial(std::function<void()> completion);
    // Shows a rewarded video at once; a watched one runs the action, then the 60-second interstitial
    // cooldown starts. The action and its performer live until the video completes.
    void ActionActivateAds(std::string_view placement, std::function<void()> action) override;
    // A reward button for the caller's button node: a watched video runs the action, then the 60-second
    // interstitial cooldown starts. One made while a triggered tutorial's stage runs grants its reward
    // without a video for as long as that stage runs. Autoreleased (the caller adds it to its node); null
    // without a video channel or when it cannot be made.
    Ads::VideoButtonComponent* CreateActionAdsComponent(std::string_view placement,
                                                        std::function<void()> action) override;

    // Offers the interstitial on arriving at the main screen (level 0).
    void RegisterNotifications(NotificationsManager& notifications) const;

private:
    class CoinsText;
    class PremiumSwitch;
    class PassLink;
    class TutorialEnd;
    // The tutorials the banner chain asks at every call; empty entries count as no tutorial.
    struct BannersDelegate
    {
        std::shared_ptr<TutorialV3::ITutorialContext> main;
        std::shared_ptr<TriggerTutorial::ITutorialContext> trigger;
    };

    // The priority pass's cooldown of the reward buttons; none without the record or the clock.
    std::shared_ptr<Ads::PassCooldown> MakePassCooldown() const;

    std::shared_ptr<PPass::State> passState_;
    std::shared_ptr<PPass::PPassDispatcher> passDispatcher_;
    std::unique_ptr<PassLink> passLink_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::shared_ptr<CoinsText> coinsText_;
    // The time left of a reward button's cooldown, "TimeFormat".
    QethGames::Text::Formatter<double> timeLeftFormatter_;
    std::shared_ptr<Game::Context> game_;
    std::shared_ptr<BannersDelegate> bannersDelegate_ = std::make_shared<BannersDelegate>();
    // Never null: the given policy, or one that shows nothing.
    std::shared_ptr<Ads::Context> ads_;
    std::shared_ptr<Ads::IRewardPerformer> speedUpPerformer_;
    std::shared_ptr<Ads::IRewardPerformer> coinsPerformer_;
    std::shared_ptr<Ads::IRewardPerformer> experiencePerformer_;
    std::shared_ptr<Ads::IRewardPerformer> cooldownPerformer_;
    std::shared_ptr<Ads::IRewardedVideo> rewardedVideo_;
    std::shared_ptr<Ads::IInterstitial> interstitial_;
    std::unique_ptr<BannerSwitcher> bannerSwitcher_;
    std::shared_ptr<TutorialBannerDecorator> tutorialBanner_;
    std::shared_ptr<Ads::IBanner> banner_;
    std::unique_ptr<PremiumSwitch> premium_;
    // Leaves the main tutorial's progress first.
    std::unique_ptr<TutorialEnd> tutorialEnd_;
};

} // namespace Velmora::FullVersion
