/*
 * Wraps interstitials, rewarded videos, reward performers and banners in layers that add behaviour
 * around an inner object of the same interface. A `Show` travels inward from layer to layer, and
 * its result travels back out through the completion that the layers wrapped on the way in. The
 * wrapping lambdas capture copies of what they need and not `this`, so a completion may arrive
 * after its decorator is gone. Pauses are raised before the inner call and lifted in the
 * completion, ahead of the caller's own callback. Tutorial state comes in as predicates asked at
 * the time of a call, so a layer follows the tutorial without being rebuilt.
 */
#include "game/Ads/AdsDecorators.h"

#include <cmath>

#include <utility>

namespace Velmora::FullVersion
{
namespace
{
constexpr int kTutorialExperience = 3;

// An empty predicate means no hold, so ads run normally. The banner decorators read their
// predicates the other way round: there true, or an empty predicate, lets the request through.
bool Holds(const TutorialHold& hold)
{
    return hold && hold();
}

// Calling an empty `std::function` throws `std::bad_function_call`, so optional callbacks go
// through here.
void Call(const std::function<void()>& function)
{
    if (function)
        function();
}
} // namespace

InterstitialMusicDecorator::InterstitialMusicDecorator(std::shared_ptr<Ads::IInterstitial> inner,
                                                       std::shared_ptr<QethGames::Sound::IMusic> music)
    : ForwardingInterstitial(std::move(inner)), music_(std::move(music))
{
}

void InterstitialMusicDecorator::Show(std::function<void()> completion)
{
    // The music's state is read once, before the show. If it is off now, this show neither pauses
    // nor resumes it, even when the player's setting changes while the ad is up.
    if (!music_ || !music_->IsEnabled())
    {
        Inner()->Show(std::move(completion));
        return;
    }
    // Must come before the inner `Show`: an inner layer may complete inside that call, as
    // `InterstitialTutorialDecorator` does, and the resume would then precede its pause and leave
    // the music paused.
    music_->Pause();
    Inner()->Show(
        [music = music_, completion = std::move(completion)]
        {
            // Resumed before the caller's completion, so a completion that shows another ad starts
            // from playing music and pauses it anew.
            music->Resume();
            Call(completion);
        });
}

RewardedVideoMusicDecorator::RewardedVideoMusicDecorator(std::shared_ptr<Ads::IRewardedVideo> inner,
                                                         std::shared_ptr<QethGames::Sound::IMusic> music)
    : ForwardingRewardedVideo(std::move(inner)), music_(std::move(music))
{
}

void RewardedVideoMusicDecorator::Show(std::string placement, std::function<void(bool)> completion)
{
    if (!music_ || !music_->IsEnabled())
    {
        Inner()->Show(std::move(placement), std::move(completion));
        return;
    }
    music_->Pause();
    Inner()->Show(std::move(placement),
                  [music = music_, completion = std::move(completion)](bool rewarded)
                  {
                      // Music comes back whether or not the video was rewarded; the flag is passed
                      // on unchanged.
                      music->Resume();
                      if (completion)
                          completion(rewarded);
                  });
}

InterstitialPauseDecorator::InterstitialPauseDecorator(std::shared_ptr<Ads::IInterstitial> inner,
                                                       LoopPause loop)
    : ForwardingInterstitial(std::move(inner)), loop_(std::move(loop))
{
}

void InterstitialPauseDecorator::Show(std::function<void()> completion)
{
    // Raised before the inner call for the same reason as the music's pause: the completion that
    // lifts it may run before `Show` returns.
    Call(loop_.pause);
    Inner()->Show(
        [resume = loop_.resume, completion = std::move(completion)]
        {
            Call(resume);
            Call(completion);
        });
}

VideoStatisticsDecorator::VideoStatisticsDecorator(std::shared_ptr<Statistics::IAdsReporter> adsReporter,
                                                   std::shared_ptr<Ads::IRewardedVideo> video)
    : ForwardingRewardedVideo(std::move(video)), adsReporter_(std::move(adsReporter))
{
    // Registered by raw pointer to receive the taps, so the destructor has to take the
    // registration back.
    if (Inner())
        Inner()->AddHandler(this);
}

VideoStatisticsDecorator::~VideoStatisticsDecorator()
{
    if (Inner())
        Inner()->RemoveHandler(this);
}

void VideoStatisticsDecorator::Show(std::string placement, std::function<void(bool)> completion)
{
    // Counted before the video is tried, so requests that never play are included. The placement
    // is then copied and not moved, because both the inner call and the completion need it.
    if (adsReporter_)
        adsReporter_->ReportRewardedVideoRequested(placement);
    // The video is held weakly: one that keeps its last completion would otherwise keep itself.
    Inner()->Show(placement,
                  [reporter = adsReporter_, placement, completion = std::move(completion),
                   video = std::weak_ptr<Ads::IRewardedVideo>(Inner())](bool watched)
                  {
                      if (watched && reporter)
                      {
                          const std::shared_ptr<Ads::IRewardedVideo> shown = video.lock();
                          const double seconds = shown ? shown->GetLoadTime() : 0.0;
                          // Narrowing a double beyond float's range is undefined, so only finite
                          // values below 1e30 in magnitude are cast. A load time of 2.5 is
                          // reported as 2.5, while NaN, infinity or 1e300 becomes 0, as does the
                          // time of a video already destroyed.
                          reporter->ReportRewardedVideoWatched(placement, std::isfinite(seconds) &&
                                                                                  std::fabs(seconds) < 1e30
                                                                              ? static_cast<float>(seconds)
                                                                              : 0.0f);
                      }
                      if (completion)
                          completion(watched);
                  });
}

void VideoStatisticsDecorator::OnClicked()
{
    if (adsReporter_)
        adsReporter_->ReportAdClicked(Statistics::kAdKindRewardedVideo);
}

RewardedVideoPauseDecorator::RewardedVideoPauseDecorator(std::shared_ptr<Ads::IRewardedVideo> inner,
                                                         LoopPause loop)
    : ForwardingRewardedVideo(std::move(inner)), loop_(std::move(loop))
{
}

void RewardedVideoPauseDecorator::Show(std::string placement, std::function<void(bool)> completion)
{
    Call(loop_.pause);
    Inner()->Show(std::move(placement),
                  [resume = loop_.resume, completion = std::move(completion)](bool rewarded)
                  {
                      Call(resume);
                      if (completion)
                          completion(rewarded);
                  });
}

RewardedVideoAvailabilityDialogDecorator::RewardedVideoAvailabilityDialogDecorator(
    Dialog dialog, std::shared_ptr<Ads::IRewardedVideo> inner)
    : inner_(std::move(inner)), dialog_(std::move(dialog))
{
    // The inner video must not be null: it is used here and in later calls without a check.
    inner_->AddHandler(this);
    registered_ = true;
}

RewardedVideoAvailabilityDialogDecorator::~RewardedVideoAvailabilityDialogDecorator()
{
    if (registered_)
        inner_->RemoveHandler(this);
}

void RewardedVideoAvailabilityDialogDecorator::Show(std::string placement,
                                                    std::function<void(bool)> completion)
{
    // Real availability is tested only here, since `IsAvailable` answers true to callers; a button
    // therefore stays usable and its press leads to the dialog.
    if (inner_->IsAvailable())
    {
        inner_->Show(std::move(placement), std::move(completion));
        return;
    }
    auto closed = [completion = std::move(completion)]
    {
        if (completion)
            completion(false);
    };
    // Without a dialog function the request completes with false at once, so the caller still gets
    // its answer.
    if (dialog_)
        dialog_(std::move(closed));
    else
        closed();
}

void RewardedVideoAvailabilityDialogDecorator::OnPresented(bool rewarded)
{
    // Listeners are registered in this object's own list and not with the inner video, so they
    // hear of an event only when it is relayed.
    handlers_.Notify([rewarded](Ads::IVideoHandler* handler) { handler->OnPresented(rewarded); });
}

void RewardedVideoAvailabilityDialogDecorator::OnClicked()
{
    handlers_.Notify(&Ads::IVideoHandler::OnClicked);
}

RewardPerformerDialogDecorator::RewardPerformerDialogDecorator(std::shared_ptr<Ads::IRewardPerformer> inner,
                                                               LoopPause loop, Dialog dialog)
    : inner_(std::move(inner)), loop_(std::move(loop)), dialog_(std::move(dialog))
{
}

void RewardPerformerDialogDecorator::Perform(std::string_view placement)
{
    Call(loop_.pause);
    // Read when the dialog opens; the grant at its close asks the inner performer afresh and does
    // not use this text.
    const std::string amount = std::to_string(inner_->GetAmount());
    // Granted once, when the dialog closes; a second close pays nothing.
    auto closed = [resume = loop_.resume, inner = inner_, placement = std::string(placement),
                   paid = std::make_shared<bool>(false)]
    {
        // The flag is shared because copies of a `std::function` copy its captures; with a plain
        // bool, each copy of the callback could pay once. It is set before the grant, so a close
        // arriving during `Perform` is ignored too.
        if (*paid)
            return;
        *paid = true;
        // The reward is granted while the loop is still paused; the game runs on with it already
        // in place.
        inner->Perform(placement);
        Call(resume);
    };
    if (dialog_)
        dialog_(amount, std::move(closed));
    else
        closed();
}

InterstitialTutorialDecorator::InterstitialTutorialDecorator(TutorialHold running,
                                                             std::shared_ptr<Ads::IInterstitial> inner)
    : ForwardingInterstitial(std::move(inner)), running_(std::move(running))
{
}

void InterstitialTutorialDecorator::Show(std::function<void()> completion)
{
    if (Holds(running_))
    {
        // Completed and not dropped, so whatever the caller does after the ad still happens.
        Call(completion);
        return;
    }
    Inner()->Show(std::move(completion));
}

VideoTutorialDecortor::VideoTutorialDecortor(TutorialHold hold, std::shared_ptr<Ads::IRewardedVideo> inner)
    : ForwardingRewardedVideo(std::move(inner)), hold_(std::move(hold))
{
}

bool VideoTutorialDecortor::IsAvailable()
{
    // During a hold `Show` needs no loaded video, so the answer is true even when the inner one
    // has nothing ready.
    return Holds(hold_) || Inner()->IsAvailable();
}

void VideoTutorialDecortor::Show(std::string placement, std::function<void(bool)> completion)
{
    // The hold is asked again here: if it ended after `IsAvailable` answered, the request goes to
    // the inner video.
    if (Holds(hold_))
    {
        if (completion)
            completion(true);
        return;
    }
    Inner()->Show(std::move(placement), std::move(completion));
}

ExperienceTutorialDecorator::ExperienceTutorialDecorator(TutorialHold hold,
                                                         std::shared_ptr<Ads::IRewardPerformer> inner,
                                                         std::shared_ptr<Game::Experience> experience)
    : hold_(std::move(hold)), inner_(std::move(inner)), experience_(std::move(experience))
{
}

void ExperienceTutorialDecorator::Perform(std::string_view placement)
{
    // The extra points come on top of the inner reward, which is performed with or without a hold.
    if (Holds(hold_) && experience_)
        experience_->Add(std::string(placement), kTutorialExperience);
    inner_->Perform(placement);
}

TutorialBannerDecorator::TutorialBannerDecorator(TutorialHold finished, std::shared_ptr<Ads::IBanner> inner)
    : ForwardingBanner(std::move(inner)), finished_(std::move(finished))
{
}

void TutorialBannerDecorator::Show()
{
    Pass(Request::Show);
}

void TutorialBannerDecorator::Hide()
{
    Pass(Request::Hide);
}

void TutorialBannerDecorator::Pass(Request request)
{
    if (!Finished())
    {
        // Overwrites the earlier request: Show followed by Hide during the hold leaves Hide, and
        // only that reaches the banner.
        held_ = request;
        return;
    }
    // Cleared before passing on, so a request made after the hold also discards an older held one,
    // and a later `Release` cannot replay it.
    held_ = Request::None;
    if (request == Request::Show)
        Inner()->Show();
    else if (request == Request::Hide)
        Inner()->Hide();
}

void TutorialBannerDecorator::Release()
{
    if (held_ != Request::None && Finished())
        Pass(held_);
}

TriggerTutorialBannerDecorator::TriggerTutorialBannerDecorator(std::shared_ptr<Ads::IBanner> inner,
                                                               TutorialHold idle)
    : ForwardingBanner(std::move(inner)), idle_(std::move(idle))
{
}

void TriggerTutorialBannerDecorator::Show()
{
    if (!idle_ || idle_())
    {
        Inner()->Show();
        return;
    }
    // A banner on screen is left alone; otherwise the hide cancels an earlier show that has not
    // appeared yet. This request is not remembered, unlike in `TutorialBannerDecorator`, so the
    // banner needs a new `Show` once the stage ends.
    if (!Inner()->IsVisible())
        Inner()->Hide();
}

} // namespace Velmora::FullVersion
