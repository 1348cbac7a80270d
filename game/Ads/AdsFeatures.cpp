/*
 * Joins the ad policy in Ads::Context to the game: it builds the policy, wraps its banner,
 * interstitial and rewarded video in layers of decorators, and pairs videos with reward
 * performers. The AdsFeatures constructor builds these chains, SetMainTutorial() adds tutorial
 * layers on top, and BindNodeLoader() gives layout handlers weak pointers to the chains as they
 * stand at that moment. So the clock is set before MakeAdsPolicy(), and the main tutorial is
 * attached before the loader is bound or notifications are registered. Small handler objects
 * subscribe to jobs, premium products, saving and tutorial stages, and unsubscribe in their
 * destructors.
 */
#include "game/Ads/AdsFeatures.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/KilnStudio/ExtendedWidget.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Sound/IMusic.h"
#include "game/Ads/AdsComponents.h"
#include "game/Ads/AdsDecorators.h"
#include "game/Ads/Context.h"
#include "game/Ads/Cooldown.h"
#include "game/Ads/RewardPerformers.h"
#include "game/Ads/State.h"
#include "game/Ads/iOS/Bridge.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Game/Context.h"
#include "game/Game/IJob.h"
#include "game/Game/IPremium.h"
#include "game/Game/JobItem.h"
#include "game/Game/Settings.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ValueBinder.h"
#include "game/PPass/State.h"
#include "game/Scene/Dialogs.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/Storage.h"
#include "game/Store/Store.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/TriggerTutorial/ITutorialContext.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "game/TutorialV3/Progress.h"
#include "game/Utils/ValueDispatcher.h"
#include "platform/ads/AppLovinHelper.h"

namespace Velmora::FullVersion
{
namespace
{
constexpr std::string_view kCoinsDialog = "Scenes/RewardedVideo/CoinsDialog.ksb";
constexpr std::string_view kSpeedUpDialog = "Scenes/RewardedVideo/SpeedUpDialog.ksb";
constexpr std::string_view kJobSpeedUpDialog = "Scenes/RewardedVideo/JobSpeedUpDialog.ksb";

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

// A null executor gives an empty LoopPause. Otherwise both callbacks own a share of the executor,
// so it lives at least as long as a decorator that holds the pair.
LoopPause PauseOf(const std::shared_ptr<GameLoopExecutor>& executor)
{
    if (!executor)
        return {};
    return {[executor] { executor->Pause(); }, [executor] { executor->Resume(); }};
}

std::string TextOf(const std::shared_ptr<TextContext>& text, std::string_view key)
{
    // The lookup runs only with both a text context and a localization, since && binds tighter
    // than the conditional. A key that is not found becomes the text itself, so a missing
    // "Video.Unavailable" shows up as those words and not as an empty label.
    const std::optional<std::string_view> found =
        text && text->GetLocalization() ? text->GetLocalization()->Find(key) : std::nullopt;
    return std::string(found.value_or(key));
}

// A reward dialog of its layout: the coins one says the amount, the others nothing. A dialog that cannot
// be shown closes at once, so the reward is still paid and the game goes on.
RewardPerformerDialogDecorator::Dialog RewardDialog(const std::shared_ptr<SceneContext>& scenes,
                                                    std::string_view layout, bool withAmount)
{
    // Stays null without a presenter or a node loader, which the callback below treats like a
    // dialog that failed to open.
    std::shared_ptr<Scene::InfoDialogFactory> factory;
    if (scenes && scenes->presenter && scenes->nodeLoader)
        factory = std::make_shared<Scene::InfoDialogFactory>(scenes->presenter, scenes->nodeLoader,
                                                             std::string(layout));
    return [factory, withAmount](const std::string& amount, std::function<void()> onClosed)
    {
        // onClosed goes to Create() as a copy, so it can still be called here when the result is
        // null. The null test on the factory has to come first, as it guards the call after it.
        if (!factory || factory->Create("", withAmount ? amount : std::string(), onClosed) == nullptr)
            onClosed();
    };
}

// The one clock of the process, null until SetAdsPolicyClock() is called. Being a function-local
// static it is built on first use, so it does not depend on the order in which static objects of
// other files are initialized.
std::shared_ptr<QethGames::System::ITime>& PolicyClock()
{
    static std::shared_ptr<QethGames::System::ITime> time;
    return time;
}

// Copies the view first because strtof() reads up to a terminating null, which a string_view does
// not promise.
float ParseOffset(std::string_view argument)
{
    // The leading decimal number, as the C library reads it; anything else is 0.
    const std::string text(argument);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // "12.5px" gives 12.5. "px" leaves end at the start of the text and gives 0, and "1e99"
    // overflows to infinity and also gives 0, so no infinite or NaN offset reaches a node's
    // position.
    return end != text.c_str() && std::isfinite(value) ? value : 0.0f;
}
} // namespace

// MakeAdsPolicy() copies this pointer into the policy it builds, so a clock set later reaches only
// policies made after that.
void SetAdsPolicyClock(std::shared_ptr<QethGames::System::ITime> time)
{
    PolicyClock() = std::move(time);
}

// Returns a policy in every case: one with an empty Platform when there is no poster or no GL view
// yet, a full one otherwise. The GL view therefore has to exist before this call for the real ad
// platform to be used. A null state is replaced by a fresh one.
std::shared_ptr<Ads::Context> MakeAdsPolicy(std::shared_ptr<Ads::State> state,
                                            const std::shared_ptr<TextContext>& text)
{
    if (!state)
        state = std::make_shared<Ads::State>();
    const platform::ads::MainThreadPoster& poster = platform::ads::VelmoraAppLovinHelper::shared().poster();
    kiln::GLView* view = kiln::Director::getInstance()->getOpenGLView();
    if (!poster || view == nullptr)
        return std::make_shared<Ads::Context>(Ads::Context::Platform{}, std::move(state));
    // A scale of zero or less counts as 1, which keeps the divisions below defined. A frame of
    // 1170 by 2532 with a scale of 3 is passed on as 390 by 844.
    const float scale = view->getContentScaleFactor() > 0.0f ? view->getContentScaleFactor() : 1.0f;
    const kiln::Size frame = view->getFrameSize();
    Ads::Context::Platform platform =
        Ads::iOS::MakeContextPlatform(poster, frame.width / scale, frame.height / scale, false);
    platform.time = PolicyClock();
    // Asks the director again on each call instead of capturing the view from above, so a resized
    // or replaced view is seen. With no view it returns a default Screen.
    platform.screen = []
    {
        kiln::Director* director = kiln::Director::getInstance();
        const kiln::GLView* current = director->getOpenGLView();
        if (current == nullptr)
            return Ads::Context::Screen{};
        return Ads::Context::Screen{director->getVisibleSize().height, current->getFrameSize().height,
                                    current->getContentScaleFactor()};
    };
    // Weak: the pictures are installed for the process, the texts belong to the application.
    const std::weak_ptr<TextContext> texts = text;
    // Once the application's texts are gone, lock() gives null: TextOf() then falls back to the
    // key, and the font name becomes an empty string.
    InstallAdStandInPictures({[texts](std::string_view key) { return TextOf(texts.lock(), key); },
                              [texts]
                              {
                                  const std::shared_ptr<TextContext> locked = texts.lock();
                                  return locked ? FontsOfLanguage(locked->GetLanguage()).Bold : std::string();
                              }});
    return std::make_shared<Ads::Context>(std::move(platform), std::move(state));
}

// With no interstitial the notification closes at once, so whoever waits for onClosed is not left
// hanging.
void InterstitialNotification::Show(OnClosed onClosed)
{
    if (!interstitial_)
    {
        if (onClosed)
            onClosed();
        return;
    }
    // Calling an empty std::function throws std::bad_function_call, so the interstitial is handed
    // a callback that does nothing instead.
    if (!onClosed)
        onClosed = [] {};
    interstitial_->Show(std::move(onClosed));
}

// The pass counts as owned if either the catalog flag or the active subscription says so. The
// catalog is read only here, so a later change of its flag is not noticed, while the subscription
// is followed through OnStatusChanged().
RewardedVideoPriorityInappDecorator::RewardedVideoPriorityInappDecorator(
    std::shared_ptr<Ads::IRewardedVideo> inner, std::shared_ptr<Store::IPremium> premium,
    std::shared_ptr<Store::PremiumItemsCatalog> catalog)
    : ForwardingRewardedVideo(std::move(inner)), premium_(std::move(premium)), catalog_(std::move(catalog))
{
    passOwned_ = catalog_ != nullptr && catalog_->priorityPass;
    if (!premium_)
        return;
    passOwned_ = passOwned_ || premium_->IsActive(Store::IPremium::AdsPriorityPassSubscription);
    // Registers a raw pointer to this object, which the destructor has to take back. Holding
    // premium_ as a shared pointer keeps the other side alive until then.
    premium_->AddHandler(this);
}

RewardedVideoPriorityInappDecorator::~RewardedVideoPriorityInappDecorator()
{
    if (premium_)
        premium_->RemoveHandler(this);
}

// With the pass a reward can be had even when no video is loaded, because Show() will not need
// one.
bool RewardedVideoPriorityInappDecorator::IsAvailable()
{
    return passOwned_ || ForwardingRewardedVideo::IsAvailable();
}

// With the pass the completion runs with true before Show() returns, and the inner chain is not
// touched: no video, no pause of the loop, no change of music and no entry in the statistics.
// Callers must be ready for this synchronous call.
void RewardedVideoPriorityInappDecorator::Show(std::string placement, std::function<void(bool)> completion)
{
    if (!passOwned_)
    {
        ForwardingRewardedVideo::Show(std::move(placement), std::move(completion));
        return;
    }
    if (completion)
        completion(true);
}

// Only ever switches the pass on. A notice that the subscription is no longer active leaves
// passOwned_ as it was, so the pass lasts for the lifetime of this object.
void RewardedVideoPriorityInappDecorator::OnStatusChanged(const Store::IPremium& premium,
                                                          std::string_view name)
{
    if (name == Store::IPremium::AdsPriorityPassSubscription && premium.IsActive(name))
        passOwned_ = true;
}

// "+<coins>$" of the coins reward for the current job; told again on every change of job.
class AdsFeatures::CoinsText : public Utils::ValueDispatcher, public Game::IJobHandler
{
public:
    CoinsText(std::shared_ptr<Game::IJob> jobs, std::weak_ptr<Ads::IRewardPerformer> performer)
        : jobs_(std::move(jobs)), performer_(std::move(performer))
    {
        if (jobs_)
            jobs_->AddHandler(this);
    }
    ~CoinsText() override
    {
        if (jobs_)
            jobs_->RemoveHandler(this);
    }
    // The job dispatcher holds the address of this object, so a copy would be unregistered and yet
    // remove a handler in its destructor.
    CoinsText(const CoinsText&) = delete;
    CoinsText& operator=(const CoinsText&) = delete;

    // Built anew on each request, so it follows the amount for the current job. A whole amount of
    // 250 gives "+250$". With no coins performer the text is empty.
    std::string Get() const
    {
        const std::shared_ptr<Ads::IRewardPerformer> performer = performer_.lock();
        return performer ? "+" + std::to_string(performer->GetAmount()) + "$" : std::string();
    }
    // Passes on only the fact of a change; the new text is made when Get() is called next.
    void OnChanged(Game::IJob&) override { Notify(); }

private:
    std::shared_ptr<Game::IJob> jobs_;
    std::weak_ptr<Ads::IRewardPerformer> performer_;
};

// Applies the ad products the player owns to the ad policy, at once and whenever one becomes active.
class AdsFeatures::PremiumSwitch : public Store::IPremiumHandler
{
public:
    // Needs both pointers to be set, as neither is tested here. Registering comes before the two
    // Apply() calls, so products that are already active and those activated later take the same
    // path.
    PremiumSwitch(std::shared_ptr<Store::IPremium> premium, std::shared_ptr<Ads::Context> ads)
        : premium_(std::move(premium)), ads_(std::move(ads))
    {
        premium_->AddHandler(this);
        Apply(Store::IPremium::AdsDisablerSubscription);
        Apply(Store::IPremium::AdsPriorityPassSubscription);
    }
    ~PremiumSwitch() override { premium_->RemoveHandler(this); }
    PremiumSwitch(const PremiumSwitch&) = delete;
    PremiumSwitch& operator=(const PremiumSwitch&) = delete;

    void OnStatusChanged(const Store::IPremium&, std::string_view name) override { Apply(name); }

private:
    // Does nothing for an inactive product, so a lapsed subscription does not turn ads back on
    // through this class. Names other than the two ad products are ignored.
    void Apply(std::string_view name)
    {
        if (!premium_->IsActive(name))
            return;
        if (name == Store::IPremium::AdsDisablerSubscription)
            ads_->DisableAds();
        else if (name == Store::IPremium::AdsPriorityPassSubscription)
            ads_->EnableRewardedVideoSkip();
    }

    std::shared_ptr<Store::IPremium> premium_;
    std::shared_ptr<Ads::Context> ads_;
};

// The cooldowns are written back whole into their nested record when the play-through is saved.
class AdsFeatures::PassLink : public Storage::IStateHandler
{
public:
    PassLink(std::shared_ptr<Storage::KeptRecord> kept, std::shared_ptr<PPass::State> state)
        : kept_(std::move(kept)), state_(std::move(state))
    {
        kept_->AddHandler(this);
    }
    ~PassLink() override { kept_->RemoveHandler(this); }
    PassLink(const PassLink&) = delete;
    PassLink& operator=(const PassLink&) = delete;

    // Replaces the whole document with one made from state_. This is the same State object that
    // MakePassCooldown() hands to the buttons, so a cooldown they change in place is part of the
    // next save. Were state_ swapped for another object, the buttons' changes would be lost.
    void SaveState() override { kept_->document = Storage::MakeDocument(*state_); }

private:
    std::shared_ptr<Storage::KeptRecord> kept_;
    std::shared_ptr<PPass::State> state_;
};

// Every finished stage of the main tutorial lets the banner pass what it held back, once the last one is
// finished too.
class AdsFeatures::TutorialEnd : public TutorialV3::IStageHandler
{
public:
    TutorialEnd(std::shared_ptr<TutorialV3::Progress> progress, std::weak_ptr<TutorialBannerDecorator> banner)
        : progress_(std::move(progress)), banner_(std::move(banner))
    {
        progress_->AddHandler(this);
    }
    ~TutorialEnd() override { progress_->RemoveHandler(this); }
    TutorialEnd(const TutorialEnd&) = delete;
    TutorialEnd& operator=(const TutorialEnd&) = delete;

    // The stage is not looked at: Release() is called after each one, and the condition given to
    // the TutorialBannerDecorator in the constructor tells whether the last stage is done.
    void OnStageFinished(TutorialV3::Stage) override
    {
        if (const std::shared_ptr<TutorialBannerDecorator> banner = banner_.lock())
            banner->Release();
    }

private:
    std::shared_ptr<TutorialV3::Progress> progress_;
    std::weak_ptr<TutorialBannerDecorator> banner_;
};

// The order of the steps matters. The policy is settled first because each chain is taken from it,
// the coins performer comes before the text that observes it, and the owned products are applied
// last, after the banner, interstitial and video have been fetched. Missing services leave the
// matching member null, and later methods test for that.
AdsFeatures::AdsFeatures(const Services& services)
    : calendar_(services.calendar), game_(services.game), ads_(services.ads)
{
    if (services.passRecord != nullptr)
    {
        // The State is loaded once and then shared: PassLink writes it back, and the cooldowns
        // made by MakePassCooldown() use it. Without a pass record all three members stay null and
        // buttons get no cooldown.
        passState_ = PPass::State::Load(services.passRecord->document);
        passDispatcher_ = std::make_shared<PPass::PPassDispatcher>();
        passLink_ = std::make_unique<PassLink>(services.passRecord, passState_);
    }
    if (!ads_)
        ads_ = std::make_shared<Ads::Context>();
    const LoopPause loop = PauseOf(services.executor);
    const std::shared_ptr<SceneContext>& scenes = services.scenes;

    // The banner: at the bottom, kept as it is by the tutorials, switched by the screens.
    if (std::shared_ptr<Ads::IBanner> banner = ads_->GetBanner())
    {
        banner->SetLocation(1);
        // The conditions below capture this shared holder and not the tutorials themselves, which
        // are attached only later. As they read main and trigger on each call, the banner chain
        // does not have to be rebuilt. A tutorial that is not attached holds nothing back.
        const std::shared_ptr<BannersDelegate> tutorials = bannersDelegate_;
        // Kept in a member of its own, apart from the outer banner_, because TutorialEnd needs to
        // call Release() on exactly this layer.
        tutorialBanner_ = std::make_shared<TutorialBannerDecorator>(
            [tutorials]
            { return !tutorials->main || tutorials->main->IsStageFinished(kLastMainTutorialStage); },
            banner);
        banner_ = std::make_shared<TriggerTutorialBannerDecorator>(
            tutorialBanner_,
            [tutorials] { return !tutorials->trigger || tutorials->trigger->IsNoStageRunning(); });
        bannerSwitcher_ = std::make_unique<BannerSwitcher>(banner_, scenes ? scenes->stack : nullptr);
    }

    // Calls enter through the pause layer and then reach the music layer and the policy's
    // interstitial. With no interstitial in the policy the member stays null, which
    // ShowInterstitial() and RegisterNotifications() check.
    if (std::shared_ptr<Ads::IInterstitial> interstitial = ads_->GetInterstitial())
        interstitial_ = std::make_shared<InterstitialPauseDecorator>(
            std::make_shared<InterstitialMusicDecorator>(interstitial, services.music), loop);

    // Both texts are read once and copied into the callback, so this dialog keeps the language
    // that was set when the features were built.
    const std::string title = TextOf(services.text, "Video.Unavailable.Title");
    const std::string message = TextOf(services.text, "Video.Unavailable");
    std::shared_ptr<Scene::InfoDialogFactory> unavailable;
    if (scenes && scenes->presenter && scenes->nodeLoader)
        unavailable = std::make_shared<Scene::InfoDialogFactory>(scenes->presenter, scenes->nodeLoader);
    RewardedVideoAvailabilityDialogDecorator::Dialog unavailableDialog =
        [unavailable, title, message](std::function<void()> onClosed)
    {
        if (!unavailable || unavailable->Create(title, message, onClosed) == nullptr)
            onClosed();
    };
    // The video is wrapped from the inside out: statistics, music, the dialog for an unavailable
    // video, pause, and last the priority pass. Only the statistics layer depends on a video being
    // there. The others are built in any case, so rewardedVideo_ is set once the constructor is
    // done.
    std::shared_ptr<Ads::IRewardedVideo> video = ads_->GetRewardedVideo();
    if (video)
        video = std::make_shared<VideoStatisticsDecorator>(services.adsReporter, video);
    video = std::make_shared<RewardedVideoMusicDecorator>(video, services.music);
    video = std::make_shared<RewardedVideoAvailabilityDialogDecorator>(std::move(unavailableDialog), video);
    rewardedVideo_ = std::make_shared<RewardedVideoPauseDecorator>(video, loop);
    // Has to be the outermost layer here: a pass owner's request is then answered before the
    // availability dialog or the pause can act on it.
    if (services.premium || services.catalog)
        rewardedVideo_ = std::make_shared<RewardedVideoPriorityInappDecorator>(
            rewardedVideo_, services.premium, services.catalog);

    const std::shared_ptr<Game::Context>& game = services.game;
    // The performers are nested so that the dialog layer is entered first and the layer with
    // services.save wraps the payment itself. If one of the three game parts is missing,
    // coinsPerformer_ stays null.
    if (game && game->job && game->balance && game->settings)
        coinsPerformer_ = std::make_shared<RewardPerformerDialogDecorator>(
            std::make_shared<SavedRewardPerformer>(
                std::make_shared<CoinsRewardPerformer>(game->job, game->balance,
                                                       game->settings->GetAdsRewards(), services.library),
                services.save),
            loop, RewardDialog(scenes, kCoinsDialog, true));
    if (game && game->education)
        speedUpPerformer_ = std::make_shared<RewardPerformerDialogDecorator>(
            std::make_shared<SavedRewardPerformer>(std::make_shared<SpeedUpRewardPerformer>(game->education),
                                                   services.save),
            loop, RewardDialog(scenes, kSpeedUpDialog, false));
    // Earns no goods: its reward is the start of the policy's rewarded video cooldown. It has no
    // dialog and no save layer, and does nothing once the policy is gone.
    cooldownPerformer_ = std::make_shared<ActionRewardPerformer>(
        [ads = std::weak_ptr<Ads::Context>(ads_)](std::string)
        {
            if (const std::shared_ptr<Ads::Context> locked = ads.lock())
                locked->StartRewardedVideoCooldown();
        });
    // Has one layer more than the other rewards, between dialog and save, which works with the
    // policy's cooldown manager.
    if (game && game->experience)
        experiencePerformer_ = std::make_shared<RewardPerformerDialogDecorator>(
            std::make_shared<RewardedVideoIntestitialCooldownDecorator>(
                std::make_shared<SavedRewardPerformer>(
                    std::make_shared<ExperienceUpRewardPerformer>(game->experience), services.save),
                ads_->GetCooldownManager()),
            loop, RewardDialog(scenes, kJobSpeedUpDialog, false));

    // Takes a weak pointer to coinsPerformer_ as it is now, so it has to follow the block that
    // creates the performer; built earlier, it would return an empty text for good.
    coinsText_ = std::make_shared<CoinsText>(game ? game->job : nullptr, coinsPerformer_);
    if (services.text != nullptr)
        timeLeftFormatter_ = services.text->ResolveTimeFormatter();
    // PremiumSwitch uses its premium pointer without a test, so it is made only when there is one.
    if (services.premium)
        premium_ = std::make_unique<PremiumSwitch>(services.premium, ads_);
}

// Defaulted here and not in the class, because the nested handler types are complete only in this
// file and std::unique_ptr needs a complete type to delete its object.
AdsFeatures::~AdsFeatures() = default;

// Uses banner_ only as a sign that a banner was set up. The call goes to the policy's own banner,
// past both tutorial layers, so a running tutorial cannot hold it back.
void AdsFeatures::HideBanner()
{
    if (!banner_)
        return;
    if (const std::shared_ptr<Ads::IBanner> banner = ads_->GetBanner())
        banner->Hide();
}

std::shared_ptr<Ads::InterstitialExecutor> AdsFeatures::GetInterstitialExecutor() const
{
    // The constructor makes a policy that shows nothing when it is given none.
    return ads_->GetInterstitialExecutor();
}

// Each call wraps the current interstitial, video and experience performer once more, so a second
// call would stack a second set of layers. Handlers and notifications that were set up earlier
// keep pointing at the objects without these layers. A null tutorial changes nothing.
void AdsFeatures::SetMainTutorial(std::shared_ptr<TutorialV3::ITutorialContext> tutorial)
{
    if (!tutorial)
        return;
    bannersDelegate_->main = tutorial;
    if (const std::shared_ptr<TutorialV3::Progress> progress = tutorial->GetProgress();
        progress && tutorialBanner_)
        tutorialEnd_ = std::make_unique<TutorialEnd>(progress, tutorialBanner_);
    const std::weak_ptr<TutorialV3::ITutorialContext> weak = tutorial;
    // True while the tutorial is active and its last main stage is unfinished. A destroyed
    // tutorial gives false, so it cannot block videos forever.
    const TutorialHold holds = [weak]
    {
        const std::shared_ptr<TutorialV3::ITutorialContext> locked = weak.lock();
        return locked && locked->IsActive() && !locked->IsStageFinished(kLastMainTutorialStage);
    };
    // This condition is broader than the one above: it looks at IsActive() alone and does not ask
    // whether the last main stage is finished.
    if (interstitial_)
        interstitial_ = std::make_shared<InterstitialTutorialDecorator>(
            [weak]
            {
                const std::shared_ptr<TutorialV3::ITutorialContext> locked = weak.lock();
                return locked && locked->IsActive();
            },
            interstitial_);
    rewardedVideo_ = std::make_shared<VideoTutorialDecortor>(holds, rewardedVideo_);
    if (experiencePerformer_ && game_ && game_->experience)
        experiencePerformer_ =
            std::make_shared<ExperienceTutorialDecorator>(holds, experiencePerformer_, game_->experience);
}

// May be called at any time for the banner, whose conditions read the holder on each call.
// CreateActionAdsComponent() looks at the tutorial only when it makes a button. A null argument
// keeps the tutorial that was set before.
void AdsFeatures::SetTriggerTutorial(std::shared_ptr<TriggerTutorial::ITutorialContext> tutorial)
{
    if (tutorial)
        bannersDelegate_->trigger = std::move(tutorial);
}

// The completion is run at once when no interstitial can be shown, so the caller can put the next
// step of the game in it without checking first.
void AdsFeatures::ShowInterstitial(std::function<void()> completion)
{
    if (interstitial_ && interstitial_->IsAvailable())
    {
        if (!completion)
            completion = [] {};
        interstitial_->Show(std::move(completion));
        return;
    }
    if (completion)
        completion();
}

// The action runs only for a rewarded video; a refused or broken-off one has no effect here. The
// interstitial cooldown starts after the action, and also when the action is empty.
void AdsFeatures::ActionActivateAds(std::string_view placement, std::function<void()> action)
{
    if (!rewardedVideo_)
        return;
    rewardedVideo_->Show(std::string(placement),
                         [action = std::move(action), ads = std::weak_ptr<Ads::Context>(ads_)](bool rewarded)
                         {
                             if (!rewarded)
                                 return;
                             if (action)
                                 action();
                             if (const std::shared_ptr<Ads::Context> locked = ads.lock())
                                 locked->StartInterstitialCooldown();
                         });
}

// Each call makes a new PassCooldown around the same state, dispatcher and calendar. A caller may
// therefore change the fields of its own object without affecting others. Returns null without a
// pass record or a calendar.
std::shared_ptr<Ads::PassCooldown> AdsFeatures::MakePassCooldown() const
{
    if (passState_ == nullptr || calendar_ == nullptr)
        return nullptr;
    auto cooldown = std::make_shared<Ads::PassCooldown>();
    cooldown->state = passState_;
    cooldown->dispatcher = passDispatcher_;
    cooldown->calendar = calendar_;
    cooldown->skipsVideos = [ads = std::weak_ptr<Ads::Context>(ads_)]
    {
        const std::shared_ptr<Ads::Context> policy = ads.lock();
        // Videos are skipped when the policy says rewarded ones are not shown. If the policy is
        // gone, the answer is false.
        return policy != nullptr && !policy->IsRewardedVideoShown();
    };
    return cooldown;
}

// The button is returned without being added to a node, which is left to the caller. Null is
// possible, both from a missing video and from Create().
Ads::VideoButtonComponent* AdsFeatures::CreateActionAdsComponent(std::string_view placement,
                                                                 std::function<void()> action)
{
    // A local copy of the pointer, so the tutorial layer below wraps this button's video only and
    // leaves rewardedVideo_ alone.
    std::shared_ptr<Ads::IRewardedVideo> video = rewardedVideo_;
    if (!video)
        return nullptr;
    // A stage of a triggered tutorial running now holds this button's videos back while it runs.
    if (const std::shared_ptr<TriggerTutorial::ITutorialContext>& trigger = bannersDelegate_->trigger;
        trigger && !trigger->IsNoStageRunning())
        video = std::make_shared<VideoTriggerTutorialDecortor>(
            [weak = std::weak_ptr<TriggerTutorial::ITutorialContext>(trigger)]
            {
                // Asked again on each use, so the hold ends by itself when the stage stops running
                // or the tutorial is destroyed.
                const std::shared_ptr<TriggerTutorial::ITutorialContext> locked = weak.lock();
                return locked && locked->HasUnfinishedStages() && !locked->IsNoStageRunning();
            },
            std::move(video));
    auto performer = std::make_shared<ActionRewardPerformer>(
        [action = std::move(action), ads = std::weak_ptr<Ads::Context>(ads_)](std::string)
        {
            if (action)
                action();
            if (const std::shared_ptr<Ads::Context> policy = ads.lock())
                policy->StartInterstitialCooldown();
        });
    Ads::VideoButtonComponent* button =
        Ads::VideoButtonComponent::Create(std::move(video), std::move(performer), std::string(placement));
    // Its cooldown is its own: no other button is told of it.
    if (std::shared_ptr<Ads::PassCooldown> cooldown = MakePassCooldown(); button != nullptr && cooldown)
    {
        // Clears the field on this button's own PassCooldown. The state behind it is still the
        // shared one, so the cooldown is saved like the others.
        cooldown->dispatcher = nullptr;
        button->SetCooldown(std::move(cooldown));
    }
    return button;
}

// The notification shares the interstitial that is current now. A tutorial layer added later by
// SetMainTutorial() would not be part of it.
void AdsFeatures::RegisterNotifications(NotificationsManager& notifications) const
{
    if (interstitial_)
        notifications.Add(std::make_shared<InterstitialNotification>(interstitial_), 0);
}

// Registers the handlers by the names the layouts use, so a renamed string here has to be changed
// in the layouts too. The chains are captured weakly: a loader that outlives this object does not
// keep them alive, and its handlers then add nothing. Returns the same loader, or null for null.
Loader AdsFeatures::BindNodeLoader(Loader loader)
{
    if (!loader)
        return loader;
    const BannerHeight height = [ads = std::weak_ptr<Ads::Context>(ads_)](Ads::IBanner& banner)
    {
        const std::shared_ptr<Ads::Context> locked = ads.lock();
        return locked ? locked->GetBannerHeight(banner) : 0.0f;
    };

    // ---- Banner ---------------------------------------------------------------------------------------
    if (banner_)
    {
        const std::weak_ptr<Ads::IBanner> banner = banner_;
        loader->RegisterHandler("HandleAdsBanner",
                                [banner, height](kiln::Node* node, std::string_view, std::string_view)
                                {
                                    const std::shared_ptr<Ads::IBanner> locked = banner.lock();
                                    if (!locked || node == nullptr)
                                        return;
                                    if (auto* resize = ResizeAccordingToAdsBanner::Create(locked, height))
                                        node->addComponent(resize);
                                    if (auto* relayout = BannerAutoLayout::Create(locked, height))
                                        node->addComponent(relayout);
                                });
        loader->RegisterHandler(
            "MoveByAdsBanner",
            [banner, height](kiln::Node* node, std::string_view, std::string_view argument)
            {
                const std::shared_ptr<Ads::IBanner> locked = banner.lock();
                if (!locked || node == nullptr)
                    return;
                // The offset comes from the layout as text: "20" moves by 20 on top of the
                // banner's effect, and an empty argument counts as 0.
                if (auto* move = MoveAccordingToAdsBanner::Create(locked, height, ParseOffset(argument)))
                    node->addComponent(move);
                if (auto* relayout = BannerAutoLayout::Create(locked, height))
                    node->addComponent(relayout);
            });
        loader->RegisterHandler("BannerHide",
                                [banner](kiln::Node* node, std::string_view, std::string_view)
                                {
                                    const std::shared_ptr<Ads::IBanner> locked = banner.lock();
                                    if (!locked || node == nullptr)
                                        return;
                                    if (auto* hider = BannerHiderComponent::Create(locked))
                                        node->addComponent(hider);
                                });
        // The trigger tutorial is asked at each release: it may be attached after the layouts' handlers.
        loader->RegisterHandler<kiln::ui::Widget>(
            "BannerControl",
            [banner, tutorials = std::weak_ptr<BannersDelegate>(bannersDelegate_)](
                kiln::ui::Widget* widget, std::string_view, std::string_view)
            {
                QethGames::KilnStudio::AddReleaseHandler(
                    widget, BannerControlRelease(
                                banner,
                                [tutorials]() -> std::optional<bool>
                                {
                                    const std::shared_ptr<BannersDelegate> locked = tutorials.lock();
                                    // An empty optional means that there is no trigger tutorial,
                                    // which is different from false, a tutorial whose Business
                                    // stage is not finished yet.
                                    if (!locked || !locked->trigger)
                                        return std::nullopt;
                                    return locked->trigger->IsStageFinished(TriggerTutorial::Stage::Business);
                                }));
            });
    }

    // ---- Rewards --------------------------------------------------------------------------------------
    const std::weak_ptr<Ads::IRewardedVideo> video = rewardedVideo_;
    const std::weak_ptr<Ads::Context> ads = ads_;
    // One object for all reward buttons of this loader. It keeps its dispatcher, unlike the one in
    // CreateActionAdsComponent(), so these buttons share their cooldown notices.
    const std::shared_ptr<Ads::PassCooldown> cooldown = MakePassCooldown();
    // Shared by the button handlers below. A missing video, performer or node means that no button
    // is added, which lets callers pass the result of lock() without testing it.
    const auto addButton = [video, cooldown](kiln::Node* node,
                                             std::shared_ptr<Ads::IRewardPerformer> performer,
                                             std::string_view placement)
    {
        const std::shared_ptr<Ads::IRewardedVideo> locked = video.lock();
        if (!locked || !performer || node == nullptr)
            return;
        if (auto* button =
                Ads::VideoButtonComponent::Create(locked, std::move(performer), std::string(placement)))
        {
            button->SetCooldown(cooldown);
            node->addComponent(button);
        }
    };
    // A watched coins video pays through its dialog; the interstitial cooldown starts at once.
    const auto coinsButton = [addButton, coins = std::weak_ptr<Ads::IRewardPerformer>(coinsPerformer_),
                              ads](kiln::Node* node, std::string_view, std::string_view placement)
    {
        addButton(node,
                  std::make_shared<ActionRewardPerformer>(
                      [coins, ads](std::string name)
                      {
                          const std::shared_ptr<Ads::IRewardPerformer> performer = coins.lock();
                          const std::shared_ptr<Ads::Context> policy = ads.lock();
                          if (!performer || !policy)
                              return;
                          // The performer and the policy are both locked before anything is paid,
                          // so the reward and the cooldown happen together or not at all.
                          performer->Perform(name);
                          policy->StartInterstitialCooldown();
                      }),
                  placement);
    };
    // A reward button's countdown while the pass's cooldown runs.
    loader->RegisterHandler<kiln::ui::Text>(
        "PassTimeLeft",
        [formatter = timeLeftFormatter_](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            if (auto* component = Kiln::FormatterComponent<double>::Create(formatter))
                (void)label->addComponent(component);
        });
    loader->RegisterHandler("VideoButton", coinsButton);
    loader->RegisterHandler("VideoPauseButton", coinsButton);
    loader->RegisterHandler<kiln::ui::Text>(
        "AdsVideorewardValue",
        [text = std::weak_ptr<CoinsText>(coinsText_)](kiln::ui::Text* label, std::string_view,
                                                      std::string_view)
        {
            if (const std::shared_ptr<CoinsText> locked = text.lock())
                Kiln::BindLabel(label, QethGames::Utils::Value<std::string>(locked));
        });
    // Passes the performer straight to the button, so this handler starts no interstitial
    // cooldown. Without an education part in the game the performer is null and no button appears.
    loader->RegisterHandler("EducationVideoButton",
                            [addButton, speedUp = std::weak_ptr<Ads::IRewardPerformer>(speedUpPerformer_)](
                                kiln::Node* node, std::string_view, std::string_view placement)
                            { addButton(node, speedUp.lock(), placement); });
    loader->RegisterHandler("JobSpeedUp",
                            [addButton, game = std::weak_ptr<Game::Context>(game_),
                             experience = std::weak_ptr<Ads::IRewardPerformer>(experiencePerformer_),
                             ads](kiln::Node* node, std::string_view, std::string_view placement)
                            {
                                const std::shared_ptr<Game::Context> model = game.lock();
                                const Game::JobItem* job =
                                    model && model->job ? Game::GetCurrentJob(*model->job) : nullptr;
                                if (job == nullptr)
                                    return;
                                // The id is copied when the layout is loaded. The reward goes to
                                // the job that was current then, even if another has become
                                // current by the time the video ends, and no pointer to the
                                // JobItem is kept. The name passed by the button is ignored.
                                addButton(node,
                                          std::make_shared<ActionRewardPerformer>(
                                              [experience, ads, id = job->id](std::string)
                                              {
                                                  const std::shared_ptr<Ads::IRewardPerformer> performer =
                                                      experience.lock();
                                                  const std::shared_ptr<Ads::Context> policy = ads.lock();
                                                  if (!performer || !policy)
                                                      return;
                                                  performer->Perform(id);
                                                  policy->StartInterstitialCooldown();
                                              }),
                                          placement);
                            });
    // The video button, then the time left of the cooldown its video earns.
    loader->RegisterHandler(
        "CooldownVideoButton",
        [addButton, cooldown = std::weak_ptr<Ads::IRewardPerformer>(cooldownPerformer_),
         ads](kiln::Node* node, std::string_view, std::string_view)
        {
            const std::shared_ptr<Ads::Context> policy = ads.lock();
            if (!policy || node == nullptr)
                return;
            // Uses the fixed kCooldownPlacement and ignores the argument from the layout, unlike
            // the other video buttons.
            addButton(node, cooldown.lock(), kCooldownPlacement);
            if (auto* indicator = Ads::InterstitialCooldownIndicator::Create(policy->GetCooldownManager()))
                node->addComponent(indicator);
        });
    return loader;
}

} // namespace Velmora::FullVersion
