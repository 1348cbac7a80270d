#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/HandlerList.h"
#include "framework/Sound/IMusic.h"
#include "game/Ads/ForwardingDecorators.h"
#include "game/Ads/IAdsReporter.h"
#include "game/Ads/IBanner.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardPerformer.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Game/Experience.h"

namespace Velmora::FullVersion
{

// The game loop's counted pause, as the ad chains raise it: every pause is answered by one resume.
struct LoopPause
{
    std::function<void()> pause;
    std::function<void()> resume;
};

// True while a tutorial holds ads back.
using TutorialHold = std::function<bool()>;

// Music paused while the interstitial shows, when music is on.
class InterstitialMusicDecorator : public Ads::ForwardingInterstitial
{
public:
    InterstitialMusicDecorator(std::shared_ptr<Ads::IInterstitial> inner,
                               std::shared_ptr<QethGames::Sound::IMusic> music);
    void Show(std::function<void()> completion) override;

private:
    std::shared_ptr<QethGames::Sound::IMusic> music_;
};

class RewardedVideoMusicDecorator : public Ads::ForwardingRewardedVideo
{
public:
    RewardedVideoMusicDecorator(std::shared_ptr<Ads::IRewardedVideo> inner,
                                std::shared_ptr<QethGames::Sound::IMusic> music);
    void Show(std::string placement, std::function<void(bool)> completion) override;

private:
    std::shared_ptr<QethGames::Sound::IMusic> music_;
};

// Reports the rewarded videos to the analytics: each request with its placement, each one watched to
// its reward with the load time, each tap. A request in flight keeps the reporter alive.
class VideoStatisticsDecorator final : public Ads::ForwardingRewardedVideo, public Ads::IVideoHandler
{
public:
    VideoStatisticsDecorator(std::shared_ptr<Statistics::IAdsReporter> adsReporter,
                             std::shared_ptr<Ads::IRewardedVideo> video);
    ~VideoStatisticsDecorator() override;
    VideoStatisticsDecorator(const VideoStatisticsDecorator&) = delete;
    VideoStatisticsDecorator& operator=(const VideoStatisticsDecorator&) = delete;

    void Show(std::string placement, std::function<void(bool)> completion) override;
    void OnClicked() override;

private:
    std::shared_ptr<Statistics::IAdsReporter> adsReporter_;
};

// The game loop paused while the interstitial shows.
class InterstitialPauseDecorator : public Ads::ForwardingInterstitial
{
public:
    InterstitialPauseDecorator(std::shared_ptr<Ads::IInterstitial> inner, LoopPause loop);
    void Show(std::function<void()> completion) override;

private:
    LoopPause loop_;
};

class RewardedVideoPauseDecorator : public Ads::ForwardingRewardedVideo
{
public:
    RewardedVideoPauseDecorator(std::shared_ptr<Ads::IRewardedVideo> inner, LoopPause loop);
    void Show(std::string placement, std::function<void(bool)> completion) override;

private:
    LoopPause loop_;
};

// Always available: a video that is not ready brings up a dialog saying so, and its close completes the
// request with false. Relays only the presented and clicked events of the inner video.
class RewardedVideoAvailabilityDialogDecorator : public Ads::IRewardedVideo, public Ads::IVideoHandler
{
public:
    // The dialog function shows the dialog and calls its argument when it closes.
    using Dialog = std::function<void(std::function<void()> onClosed)>;

    RewardedVideoAvailabilityDialogDecorator(Dialog dialog, std::shared_ptr<Ads::IRewardedVideo> inner);
    ~RewardedVideoAvailabilityDialogDecorator() override;
    RewardedVideoAvailabilityDialogDecorator(const RewardedVideoAvailabilityDialogDecorator&) = delete;
    RewardedVideoAvailabilityDialogDecorator&
    operator=(const RewardedVideoAvailabilityDialogDecorator&) = delete;

    bool IsAvailable() override { return true; }
    void Show(std::string placement, std::function<void(bool)> completion) override;
    double GetLoadTime() override { return inner_->GetLoadTime(); }
    void SetLoadEnabled(bool) override {}
    void AddHandler(Ads::IVideoHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(Ads::IVideoHandler* handler) override { handlers_.Remove(handler); }

    void OnPresented(bool rewarded) override;
    void OnClicked() override;

private:
    HandlerList<Ads::IVideoHandler> handlers_;
    std::shared_ptr<Ads::IRewardedVideo> inner_;
    Dialog dialog_;
    bool registered_ = false;
};

// A reward dialog before the reward: the game loop pauses while it shows and the reward is granted when
// it closes.
class RewardPerformerDialogDecorator : public Ads::IRewardPerformer
{
public:
    // The dialog function shows the amount text and calls its second argument when it closes.
    using Dialog = std::function<void(const std::string& amount, std::function<void()> onClosed)>;

    RewardPerformerDialogDecorator(std::shared_ptr<Ads::IRewardPerformer> inner, LoopPause loop,
                                   Dialog dialog);
    void Perform(std::string_view placement) override;
    int GetAmount() override { return inner_->GetAmount(); }

private:
    std::shared_ptr<Ads::IRewardPerformer> inner_;
    LoopPause loop_;
    Dialog dialog_;
};

// No interstitial while the main tutorial runs; the held-back request completes at once.
class InterstitialTutorialDecorator : public Ads::ForwardingInterstitial
{
public:
    InterstitialTutorialDecorator(TutorialHold running, std::shared_ptr<Ads::IInterstitial> inner);
    void Show(std::function<void()> completion) override;

private:
    TutorialHold running_;
};

// Rewards without a video while a tutorial holds ads back (the main or a trigger tutorial).
class VideoTutorialDecortor : public Ads::ForwardingRewardedVideo
{
public:
    VideoTutorialDecortor(TutorialHold hold, std::shared_ptr<Ads::IRewardedVideo> inner);
    bool IsAvailable() override;
    void Show(std::string placement, std::function<void(bool)> completion) override;

private:
    TutorialHold hold_;
};

using VideoTriggerTutorialDecortor = VideoTutorialDecortor;

// Three extra experience points for the placement while the main tutorial holds ads back.
class ExperienceTutorialDecorator : public Ads::IRewardPerformer
{
public:
    ExperienceTutorialDecorator(TutorialHold hold, std::shared_ptr<Ads::IRewardPerformer> inner,
                                std::shared_ptr<Game::Experience> experience);
    void Perform(std::string_view placement) override;
    int GetAmount() override { return inner_->GetAmount(); }

private:
    TutorialHold hold_;
    std::shared_ptr<Ads::IRewardPerformer> inner_;
    std::shared_ptr<Game::Experience> experience_;
};

// The banner kept as it is while the main tutorial has not finished its last stage. The last request
// held back is remembered, and reaches the banner once the hold ends (`Release`).
class TutorialBannerDecorator : public Ads::ForwardingBanner
{
public:
    // True once the main tutorial's last stage is finished, or without a main tutorial.
    TutorialBannerDecorator(TutorialHold finished, std::shared_ptr<Ads::IBanner> inner);
    void Show() override;
    void Hide() override;
    // Told when the tutorial may have ended: once the hold is over, the last request held back (if any)
    // is passed on, once. While the hold lasts it changes nothing.
    void Release();

private:
    enum class Request
    {
        None,
        Show,
        Hide,
    };
    bool Finished() const { return !finished_ || finished_(); }
    void Pass(Request request);

    TutorialHold finished_;
    Request held_ = Request::None;
};

// No new banner while a trigger-tutorial stage runs: one on screen stays, one still loading is withdrawn.
class TriggerTutorialBannerDecorator : public Ads::ForwardingBanner
{
public:
    // True while no trigger-tutorial stage runs, or without a trigger tutorial.
    TriggerTutorialBannerDecorator(std::shared_ptr<Ads::IBanner> inner, TutorialHold idle);
    void Show() override;

private:
    TutorialHold idle_;
};

} // namespace Velmora::FullVersion
