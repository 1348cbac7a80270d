#pragma once

// The node components of advertising: the rewarded-video button, the panels that give up the banner's
// strip or move by its height, the hider of the banner while a dialog shows, the switcher that shows the
// banner on some screens only, and the stand-in's card and strip drawn over the running scene. Components
// hold the ad objects they were given by shared reference. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "framework/System/Calendar.h"
#include "game/Ads/IBanner.h"
#include "game/Ads/IRewardPerformer.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Kiln/ItemComponents.h"
#include "game/PPass/State.h"
#include "game/Scene/Stack.h"

namespace kiln::ui
{
class Widget;
}

namespace Velmora::Kiln
{
struct Creation;
}

namespace Velmora::Ads
{

// The priority pass's cooldown of reward buttons: while videos are skipped, each use starts 30 seconds
// in which the button takes no press, kept per button in the game's record.
struct PassCooldown
{
    std::shared_ptr<PPass::State> state;
    std::shared_ptr<PPass::PPassDispatcher> dispatcher;
    std::shared_ptr<QethGames::System::ICalendar> calendar;
    // Whether rewards come without a video now: a use then starts the cooldown.
    std::function<bool()> skipsVideos;
    // Whether a press shows the video; when it answers false the reward is performed at once, without
    // a video and without a cooldown. Empty: always.
    std::function<bool()> showsVideo;
    double seconds = PPass::kCooldownSeconds;
};

// A button that shows the rewarded video and, once it was watched to the end, performs the reward. In a
// list row it also takes the row's item name: the video is shown under the placement (else the item
// name) and rewards the item name (else the placement). With the pass's cooldown, a use without a video
// starts it; during it the button is disabled, plays "Cooldown" and counts down on "TimeLeft", then
// plays "Ready".
class VideoButtonComponent : public Kiln::ItemComponent, public PPass::IPPassHandler
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static VideoButtonComponent* Create(std::shared_ptr<IRewardedVideo> video,
                                                      std::shared_ptr<IRewardPerformer> performer,
                                                      std::string placement);
    ~VideoButtonComponent() override;

    void onAdd() override;
    void Set(std::string_view itemName) override { itemName_ = std::string(itemName); }
    void Activate();

    // Before the component is added.
    void SetCooldown(std::shared_ptr<PassCooldown> cooldown);
    // Seconds left of the button's cooldown; 0 when none runs.
    double GetCooldownLeft() const;
    void OnChanged() override { Refresh(); }

private:
    friend struct Kiln::Creation;
    class Handler;
    VideoButtonComponent(std::shared_ptr<IRewardedVideo> video, std::shared_ptr<IRewardPerformer> performer,
                         std::string placement);
    void SetEnabled(bool enabled);
    void Refresh();
    // Writes the cooldown's end into the record and tells the buttons; the button, while it lives,
    // refreshes itself when no dispatcher does.
    static void StartCooldown(const std::shared_ptr<PassCooldown>& cooldown, const std::string& name,
                              const std::weak_ptr<Handler>& button);
    // The record's key of the button.
    std::string CooldownName() const { return !placement_.empty() ? placement_ : itemName_; }

    // Shared only so that a video's completion can tell whether the button still lives.
    std::shared_ptr<Handler> handler_;
    std::shared_ptr<IRewardedVideo> video_;
    kiln::ui::Widget* button_ = nullptr;
    std::shared_ptr<IRewardPerformer> performer_;
    std::string placement_;
    std::string itemName_;
    std::shared_ptr<PassCooldown> cooldown_;
    bool available_ = false;
};

class CooldownManager;

// Shows the time left of an interstitial cooldown earned by a rewarded video: its "Content" descendant is
// visible while such a cooldown runs and its "CooldownLabel" descendant's time formatter gets the remaining
// seconds once a second. The kind is looked at only when the cooldown starts or ends.
class InterstitialCooldownIndicator : public QethGames::Kiln::Component<InterstitialCooldownIndicator>,
                                      public QethGames::Kiln::ILoadable
{
public:
    static constexpr const char* kUpdateKey = "InterstitialCooldownIndicatorUpdate";

    // Autoreleased; null without a cooldown manager or when init fails.
    [[nodiscard]] static InterstitialCooldownIndicator* Create(std::shared_ptr<CooldownManager> cooldown);

    void OnLoad() override;
    void onEnter() override;
    void onExit() override;
    void onRemove() override;
    void Update();
    bool IsShown() const { return shown_; }

private:
    friend struct Kiln::Creation;
    explicit InterstitialCooldownIndicator(std::shared_ptr<CooldownManager> cooldown)
        : cooldown_(std::move(cooldown))
    {
    }
    void SetShown(bool shown);
    void Refresh();

    kiln::Node* label_ = nullptr;
    std::shared_ptr<CooldownManager> cooldown_;
    bool shown_ = false;
};

} // namespace Velmora::Ads

namespace Velmora::FullVersion
{

// The banner's height in design units, as the ad policy converts it.
using BannerHeight = std::function<float(Ads::IBanner&)>;

// The banner's share that one layout pass gave a node: the geometry before and after it. A later pass
// that finds the node's position or size as this one left it (no layout restored the design in between)
// starts from the one before, so the share is applied once however many passes run.
struct BannerShare
{
    kiln::Vec2 basePosition;
    kiln::Size baseSize;
    kiln::Vec2 position;
    kiln::Size size;
    bool applied = false;
};

// In the layout pass: the owner gives up the banner's strip of its height while the banner is visible,
// its lower edge moving up when the banner sits at the bottom. Repeated passes take the strip once. The
// children sized by fractions of the owner are laid out again when its size changes.
class ResizeAccordingToAdsBanner : public QethGames::Kiln::Component<ResizeAccordingToAdsBanner>,
                                   public QethGames::Kiln::ILayout
{
public:
    [[nodiscard]] static ResizeAccordingToAdsBanner* Create(std::shared_ptr<Ads::IBanner> banner,
                                                            BannerHeight height);
    bool Layout() override;

private:
    friend struct Kiln::Creation;
    ResizeAccordingToAdsBanner(std::shared_ptr<Ads::IBanner> banner, BannerHeight height)
        : banner_(std::move(banner)), height_(std::move(height))
    {
    }

    std::shared_ptr<Ads::IBanner> banner_;
    BannerHeight height_;
    BannerShare share_;
    // The owner's size when its children were last laid out.
    kiln::Size laidOut_;
};

// In the layout pass: the owner moves away from the visible banner by its height plus the offset (up from
// a bottom banner, down from a top one). Repeated passes move it once.
class MoveAccordingToAdsBanner : public QethGames::Kiln::Component<MoveAccordingToAdsBanner>,
                                 public QethGames::Kiln::ILayout
{
public:
    // A non-finite offset counts as 0.
    [[nodiscard]] static MoveAccordingToAdsBanner* Create(std::shared_ptr<Ads::IBanner> banner,
                                                          BannerHeight height, float offset);
    bool Layout() override;
    float GetOffset() const { return offset_; }

private:
    friend struct Kiln::Creation;
    MoveAccordingToAdsBanner(std::shared_ptr<Ads::IBanner> banner, BannerHeight height, float offset);

    std::shared_ptr<Ads::IBanner> banner_;
    BannerHeight height_;
    float offset_;
    BannerShare share_;
};

// Runs the owner's layout pass when the banner shows, hides or changes; a height change is noticed by
// polling every 3 seconds while the owner runs.
class BannerAutoLayout : public QethGames::Kiln::Component<BannerAutoLayout>, public Ads::IBannerHandler
{
public:
    [[nodiscard]] static BannerAutoLayout* Create(std::shared_ptr<Ads::IBanner> banner, BannerHeight height);
    ~BannerAutoLayout() override;

    void onAdd() override;
    void OnStatusChanged(bool) override { Relayout(); }
    void OnChangeVisibility(bool) override { Relayout(); }

private:
    friend struct Kiln::Creation;
    BannerAutoLayout(std::shared_ptr<Ads::IBanner> banner, BannerHeight height);
    void Relayout();

    float attachHeight_ = 0.0f;
    std::shared_ptr<Ads::IBanner> banner_;
    BannerHeight height_;
    bool registered_ = false;
};

// Hides a visible banner while the owner is on screen and shows it again when the owner leaves.
class BannerHiderComponent : public QethGames::Kiln::Component<BannerHiderComponent>
{
public:
    [[nodiscard]] static BannerHiderComponent* Create(std::shared_ptr<Ads::IBanner> banner);
    void onEnter() override;
    void onExit() override;

private:
    friend struct Kiln::Creation;
    explicit BannerHiderComponent(std::shared_ptr<Ads::IBanner> banner) : banner_(std::move(banner)) {}

    bool wasVisible_ = false;
    std::shared_ptr<Ads::IBanner> banner_;
};

// The release callback of a "BannerControl" button: hides the banner while the business screen's
// triggered tutorial is not finished. `businessTutorialFinished` is empty without a trigger tutorial;
// nothing happens then, nor once the banner is gone.
std::function<void()> BannerControlRelease(std::weak_ptr<Ads::IBanner> banner,
                                           std::function<std::optional<bool>()> businessTutorialFinished);

// Shows the banner after a change to a screen whose location bit is set in the mask and hides it before a
// change to one whose bit is clear.
class BannerSwitcher : public Scene::ITransferHandler
{
public:
    // Bit n: the banner shows on screens of location n (tested modulo 64).
    static constexpr std::uint64_t kLocationMask = 0x94070180FF0ull;

    BannerSwitcher(std::shared_ptr<Ads::IBanner> banner, std::shared_ptr<Scene::Stack> stack,
                   std::uint64_t mask = kLocationMask);
    BannerSwitcher(const BannerSwitcher&) = delete;
    BannerSwitcher& operator=(const BannerSwitcher&) = delete;

    void SetBanner(std::shared_ptr<Ads::IBanner> banner) { banner_ = std::move(banner); }
    bool Shows(Scene::Location location) const;

    void OnTransferStarted(const std::shared_ptr<Scene::Scene>& from,
                           const std::shared_ptr<Scene::Scene>& to) override;
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>& from,
                            const std::shared_ptr<Scene::Scene>& to) override;

private:
    std::uint64_t locationMask_;
    std::shared_ptr<Ads::IBanner> banner_;
    HandlerRegistration<Scene::Stack, Scene::ITransferHandler> connection_;
};

// The stand-in ad client's pictures over the running scene: a full-screen card (its title
// "AdCardTitle", the seconds left, a skip button: "AdSkipButton" on an interstitial, "AdCloseButton" on a
// rewarded video, which closes it unrewarded) while a display runs, and a plain strip ("AdBannerStrip")
// where a banner is visible. Their words are the "StandIn.*" texts in the game's language, in its bold
// font, both asked for each time a picture is made. Installed for the process; `Uninstall` takes both
// presenters away.
struct StandInTexts
{
    std::function<std::string(std::string_view key)> text; // the key itself where none is found
    std::function<std::string()> font;
};
void InstallAdStandInPictures(StandInTexts texts);
void UninstallAdStandInPictures();

} // namespace Velmora::FullVersion
