#include "game/Ads/AdsComponents.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Ads/Cooldown.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "platform/ads/Units.h"

namespace Velmora::Ads
{

// Passes the video's status on to the button. The button holds it through a shared pointer while a
// running video's completion holds a weak one, so a successful lock tells the completion that the
// button still exists and GetOwner may be used.
class VideoButtonComponent::Handler : public IVideoHandler
{
public:
    Handler(VideoButtonComponent& owner, std::shared_ptr<IRewardedVideo> video)
        : owner_(owner), video_(std::move(video))
    {
        // Without a video nothing is registered, and registered_ stays false so that the
        // destructor does not touch the null pointer.
        if (video_)
        {
            video_->AddHandler(this);
            registered_ = true;
        }
    }
    ~Handler() override
    {
        if (registered_)
            video_->RemoveHandler(this);
    }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    // Stores the new availability and leaves the decision to Refresh, because a running cooldown
    // keeps the button disabled even when a video is available.
    void OnStatusChanged(bool available) override
    {
        owner_.available_ = available;
        owner_.Refresh();
    }
    VideoButtonComponent& GetOwner() const { return owner_; }

private:
    VideoButtonComponent& owner_;
    std::shared_ptr<IRewardedVideo> video_;
    bool registered_ = false;
};

VideoButtonComponent* VideoButtonComponent::Create(std::shared_ptr<IRewardedVideo> video,
                                                   std::shared_ptr<IRewardPerformer> performer,
                                                   std::string placement)
{
    return Kiln::Creation::Make<VideoButtonComponent>(std::move(video), std::move(performer),
                                                      std::move(placement));
}

VideoButtonComponent::VideoButtonComponent(std::shared_ptr<IRewardedVideo> video,
                                           std::shared_ptr<IRewardPerformer> performer, std::string placement)
    : video_(std::move(video)), performer_(std::move(performer)), placement_(std::move(placement))
{
    // The handler is given the member, since the parameter has already been moved from. It
    // registers at once, so a status change may arrive before onAdd has found the widget.
    handler_ = std::make_shared<Handler>(*this, video_);
}

// The dispatcher knows this component by raw pointer and has to forget it here. The video's
// registration needs no line of its own: it ends when handler_ is destroyed.
VideoButtonComponent::~VideoButtonComponent()
{
    if (cooldown_ != nullptr && cooldown_->dispatcher != nullptr)
        cooldown_->dispatcher->RemoveHandler(this);
}

// Withdraws from the old dispatcher before the new one is stored, so passing the same cooldown
// again does not register the button twice. Null removes the cooldown. The button's look is not
// touched here; it follows at the next Refresh.
void VideoButtonComponent::SetCooldown(std::shared_ptr<PassCooldown> cooldown)
{
    if (cooldown_ != nullptr && cooldown_->dispatcher != nullptr)
        cooldown_->dispatcher->RemoveHandler(this);
    cooldown_ = std::move(cooldown);
    // A cooldown lacking its state or calendar is dropped whole. From here on a non-null cooldown_
    // has both, which GetCooldownLeft and StartCooldown rely on without checking; the dispatcher
    // stays optional.
    if (cooldown_ != nullptr && (cooldown_->state == nullptr || cooldown_->calendar == nullptr))
        cooldown_.reset();
    if (cooldown_ != nullptr && cooldown_->dispatcher != nullptr)
        cooldown_->dispatcher->AddHandler(this);
}

// Subtracts the present time from the stored end. With a 300 second cooldown ending at 1000, a
// time of 800 gives 200 and a time of 1000 gives 0. If the clock is set back to 500, the
// difference of 500 exceeds 300 and gives 0 too, so a changed clock cannot lock the button for
// longer than one cooldown.
double VideoButtonComponent::GetCooldownLeft() const
{
    if (cooldown_ == nullptr)
        return 0.0;
    const double left =
        cooldown_->state->Get(CooldownName()) - static_cast<double>(cooldown_->calendar->Now());
    // An end further away than a whole cooldown (the clock was set back) counts as none.
    return left > 0.0 && left <= cooldown_->seconds ? left : 0.0;
}

// Brings the button, the countdown and the timer in line with the present state, and may be called
// at any moment. The timer doubles as the record that a cooldown is on display: the animations
// play when it starts or stops, not on each tick.
void VideoButtonComponent::Refresh()
{
    const double left = GetCooldownLeft();
    // Comes before the early return, so a button without a cooldown still follows the video's
    // availability.
    SetEnabled(available_ && left <= 0.0);
    kiln::Node* owner = getOwner();
    if (owner == nullptr || cooldown_ == nullptr)
        return;
    kiln::Node* timeLeft = QethGames::Kiln::FindNode(owner, "TimeLeft");
    if (auto* label = Kiln::Details::FormatterComponent::Of(timeLeft))
        if (auto* seconds = dynamic_cast<Kiln::FormatterComponent<double>*>(label))
            seconds->Set(left);
    // The countdown shows only while the cooldown runs.
    if (timeLeft != nullptr)
        timeLeft->setVisible(left > 0.0);
    // The key carries the cooldown's name, so timers for differently named cooldowns can share a
    // node.
    const std::string key = "PPassCooldown" + CooldownName();
    if (left > 0.0)
    {
        // The first call during a cooldown plays the animation and starts the one second tick.
        // Later calls find the key scheduled and change just the enabled state and the countdown.
        if (!owner->isScheduled(key))
        {
            QethGames::Kiln::PlayAnimation(owner, "Cooldown", false);
            owner->schedule([this](float) { Refresh(); }, 1.0f, key);
        }
    }
    else if (owner->isScheduled(key))
    {
        // Reached on the first refresh after the cooldown has run out, often from the timer's own
        // tick. A button that was never seen cooling down has no timer and therefore plays no
        // "Ready" animation.
        owner->unschedule(key);
        QethGames::Kiln::PlayAnimation(owner, "Ready", false);
    }
}

// Works from its arguments alone, because the button that was pressed may be gone when the video
// completes. A null cooldown means that this press starts none.
void VideoButtonComponent::StartCooldown(const std::shared_ptr<PassCooldown>& cooldown,
                                         const std::string& name, const std::weak_ptr<Handler>& button)
{
    if (cooldown == nullptr)
        return;
    // The end is written before anyone is told, since the buttons read it back when they refresh.
    // At time 800 with 300 seconds the stored end is 1100.
    cooldown->state->Set(name, static_cast<double>(cooldown->calendar->Now()) + cooldown->seconds);
    // The dispatcher tells its registered handlers. Without one, the pressed button alone is
    // refreshed, provided it still exists.
    if (cooldown->dispatcher != nullptr)
        cooldown->dispatcher->Notify();
    else if (const std::shared_ptr<Handler> alive = button.lock())
        alive->GetOwner().Refresh();
}

void VideoButtonComponent::onAdd()
{
    ItemComponent::onAdd();
    // With an owner that is not a widget, button_ stays null: no press is listened for, and
    // SetEnabled does nothing.
    button_ = dynamic_cast<kiln::ui::Widget*>(getOwner());
    if (button_ == nullptr)
        return;
    // The owner holds the component, so the listener never outlives it.
    button_->addClickEventListener([this](kiln::Ref*) { Activate(); });
    // The availability is asked for here, so the first look is right without waiting for a status
    // change.
    available_ = video_ && video_->IsAvailable();
    Refresh();
}

void VideoButtonComponent::SetEnabled(bool enabled)
{
    // Null until onAdd has run, while the handler may already report a status from construction
    // onwards.
    if (button_ != nullptr)
        button_->setEnabled(enabled);
}

// Takes one of three ways: nothing while there is no video or a cooldown runs, the reward at once
// when the cooldown's showsVideo says no, or the video with the reward paid on completion.
void VideoButtonComponent::Activate()
{
    // A press during the cooldown gets nothing: the pass pays once per cooldown.
    if (!video_ || GetCooldownLeft() > 0.0)
        return;
    // Each name falls back on the other. Placement "A" with item "B" shows ad "A" and rewards "B";
    // with an empty placement both are "B", and with an empty item both are "A".
    const std::string adName = !placement_.empty() ? placement_ : itemName_;
    std::string rewardName = !itemName_.empty() ? itemName_ : placement_;
    if (cooldown_ != nullptr && cooldown_->showsVideo && !cooldown_->showsVideo())
    {
        // This way pays without a video and starts no cooldown. An unset showsVideo counts as yes
        // and does not lead here.
        if (performer_)
            performer_->Perform(rewardName);
        return;
    }
    // Asked before the video starts, so the answer that held at the press decides whether a
    // cooldown follows, whatever changes while the video runs. When it is false, the completion
    // receives a null cooldown.
    const bool skipped = cooldown_ != nullptr && cooldown_->skipsVideos && cooldown_->skipsVideos();
    // The completion may come after the button has gone, and a video may keep it: it holds what the
    // reward and the cooldown need, and the button only weakly, so the button's video never keeps the
    // button.
    video_->Show(adName,
                 [performer = performer_, rewardName = std::move(rewardName),
                  cooldown = skipped ? cooldown_ : nullptr, name = CooldownName(),
                  button = std::weak_ptr<Handler>(handler_)](bool rewarded)
                 {
                     if (rewarded && performer)
                         performer->Perform(rewardName);
                     StartCooldown(cooldown, name, button);
                 });
}

// ---- Cooldown indicator -----------------------------------------------------------------------------------

InterstitialCooldownIndicator*
InterstitialCooldownIndicator::Create(std::shared_ptr<CooldownManager> cooldown)
{
    // Refusing null here lets the other methods use cooldown_ unchecked.
    if (!cooldown)
        return nullptr;
    return Kiln::Creation::Make<InterstitialCooldownIndicator>(std::move(cooldown));
}

void InterstitialCooldownIndicator::OnLoad()
{
    label_ = QethGames::Kiln::FindNode(getOwner(), "CooldownLabel");
}

// Starts a once-a-second poll and also sets the visibility immediately, so the content does not
// show a stale state until the first tick. The indicator appears for cooldowns of kind 1.
void InterstitialCooldownIndicator::onEnter()
{
    Component::onEnter();
    if (kiln::Node* owner = getOwner())
        owner->schedule([this](float) { Update(); }, 1.0f, kUpdateKey);
    SetShown(cooldown_->IsActive() && cooldown_->GetKind() == 1);
}

void InterstitialCooldownIndicator::onExit()
{
    Component::onExit();
    if (kiln::Node* owner = getOwner())
        owner->unschedule(kUpdateKey);
}

// Removal can happen while the owner stays on stage, without an onExit. The timer captures this
// component and would otherwise go on calling it.
void InterstitialCooldownIndicator::onRemove()
{
    if (kiln::Node* owner = getOwner())
        owner->unschedule(kUpdateKey);
    Component::onRemove();
}

// Compares the cooldown with what is on display. The kind matters only while hidden: an active
// cooldown of another kind leaves the content hidden and is looked at again next tick, whereas a
// shown indicator stays until the cooldown ends.
void InterstitialCooldownIndicator::Update()
{
    if (cooldown_->IsActive() != shown_)
        SetShown(shown_ ? false : cooldown_->GetKind() == 1);
    else if (shown_)
        Refresh();
}

void InterstitialCooldownIndicator::SetShown(bool shown)
{
    shown_ = shown;
    if (kiln::Node* content = QethGames::Kiln::FindNode(getOwner(), "Content"))
        content->setVisible(shown);
    if (shown)
        Refresh();
}

void InterstitialCooldownIndicator::Refresh()
{
    if (auto* formatter = label_ != nullptr ? Kiln::FormatterComponent<double>::Of(label_) : nullptr)
        formatter->Set(cooldown_->GetRemainingTime());
}

} // namespace Velmora::Ads

namespace Velmora::FullVersion
{
namespace
{
// Turns a missing height function and an infinite or undefined result into 0. Positions and sizes
// therefore stay finite, and the timer's comparison in BannerAutoLayout works, which it would not
// with NaN, as NaN differs even from itself.
float HeightOf(const BannerHeight& height, Ads::IBanner& banner)
{
    const float value = height ? height(banner) : 0.0f;
    return std::isfinite(value) ? value : 0.0f;
}

// The owner's geometry without the banner's share. Position and size each: as the last pass found it when
// the owner still has what that pass left, else as it is now (its layout restored the design, or something
// changed it since).
void Unshare(const kiln::Node& owner, BannerShare& share, kiln::Vec2& position, kiln::Size& size)
{
    // Suppose the design height is 960 and the last pass left 860 for a banner of 100. If the
    // owner still has 860, the base is 960 again; if its layout has restored 960, that no longer
    // matches and is taken as it is. Either way the banner is subtracted once.
    position = owner.getPosition();
    size = owner.getContentSize();
    if (share.applied && position == share.position)
        position = share.basePosition;
    if (share.applied && size == share.size)
        size = share.baseSize;
    // Forgotten at once, so that when Share finds nothing to change, the next pass takes the
    // owner's geometry at face value.
    share = BannerShare{};
}

// Sets the owner's geometry where it changes and remembers the share when there is one.
void Share(kiln::Node& owner, BannerShare& share, const kiln::Vec2& base, const kiln::Size& baseSize,
           const kiln::Vec2& position, const kiln::Size& size)
{
    if (owner.getContentSize() != size)
        owner.setContentSize(size);
    if (owner.getPosition() != position)
        owner.setPosition(position);
    // The values are read back from the node rather than copied from the arguments, because the
    // next Unshare compares exactly with what the node reports.
    if (position != base || size != baseSize)
        share = BannerShare{base, baseSize, owner.getPosition(), owner.getContentSize(), true};
}
} // namespace

// ---- Layout ---------------------------------------------------------------------------------------------

ResizeAccordingToAdsBanner* ResizeAccordingToAdsBanner::Create(std::shared_ptr<Ads::IBanner> banner,
                                                               BannerHeight height)
{
    return Kiln::Creation::Make<ResizeAccordingToAdsBanner>(std::move(banner), std::move(height));
}

// Takes the banner's height off the owner and, for location 1, also moves the owner up by it. With
// y 0, height 960 and a banner of 100, location 1 gives y 100 and height 860, another location y 0
// and height 860. Returns whether the banner is visible.
bool ResizeAccordingToAdsBanner::Layout()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return false;
    kiln::Vec2 base;
    kiln::Size baseSize;
    Unshare(*owner, share_, base, baseSize);
    const bool visible = banner_ && banner_->IsVisible();
    // A hidden banner counts as height 0, so the same path through Share puts the base geometry
    // back.
    const float h = visible ? HeightOf(height_, *banner_) : 0.0f;
    const kiln::Vec2 position(base.x, visible && banner_->GetLocation() == 1 ? base.y + h : base.y);
    Share(*owner, share_, base, baseSize, position, kiln::Size(baseSize.width, baseSize.height - h));
    // Children sized by fractions of the owner (a list filling its placement) follow a new size, whichever
    // component of the pass changed it.
    if (owner->getContentSize() != laidOut_)
    {
        laidOut_ = owner->getContentSize();
        kiln::ui::Helper::doLayout(owner);
    }
    return visible;
}

MoveAccordingToAdsBanner* MoveAccordingToAdsBanner::Create(std::shared_ptr<Ads::IBanner> banner,
                                                           BannerHeight height, float offset)
{
    return Kiln::Creation::Make<MoveAccordingToAdsBanner>(std::move(banner), std::move(height), offset);
}

MoveAccordingToAdsBanner::MoveAccordingToAdsBanner(std::shared_ptr<Ads::IBanner> banner, BannerHeight height,
                                                   float offset)
    : banner_(std::move(banner)), height_(std::move(height)), offset_(std::isfinite(offset) ? offset : 0.0f)
{
}

// Shifts the owner by the banner's height plus the offset and leaves its size alone. Height 100
// with offset 10 moves it up 110 for location 1 and down 110 otherwise; a hidden banner returns it
// to its base.
bool MoveAccordingToAdsBanner::Layout()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return false;
    kiln::Vec2 base;
    kiln::Size size;
    Unshare(*owner, share_, base, size);
    const bool visible = banner_ && banner_->IsVisible();
    kiln::Vec2 position = base;
    if (visible)
    {
        const float d = HeightOf(height_, *banner_) + offset_;
        position.y += banner_->GetLocation() == 1 ? d : -d;
    }
    Share(*owner, share_, base, size, position, size);
    return visible;
}

BannerAutoLayout* BannerAutoLayout::Create(std::shared_ptr<Ads::IBanner> banner, BannerHeight height)
{
    return Kiln::Creation::Make<BannerAutoLayout>(std::move(banner), std::move(height));
}

BannerAutoLayout::BannerAutoLayout(std::shared_ptr<Ads::IBanner> banner, BannerHeight height)
    : banner_(std::move(banner)), height_(std::move(height))
{
    if (banner_)
    {
        banner_->AddHandler(this);
        registered_ = true;
    }
}

BannerAutoLayout::~BannerAutoLayout()
{
    if (registered_)
        banner_->RemoveHandler(this);
}

void BannerAutoLayout::onAdd()
{
    Component::onAdd();
    kiln::Node* owner = getOwner();
    if (owner == nullptr || !banner_)
        return;
    // The timer's measure for a changed banner height: with 50 taken here and 90 read at a tick,
    // that tick runs a layout pass.
    attachHeight_ = HeightOf(height_, *banner_);
    // The node owns the schedule and this component, so neither outlives the other.
    owner->schedule(
        [this](float)
        {
            if (HeightOf(height_, *banner_) != attachHeight_)
                Relayout();
        },
        3.0f, "BannerScheduleUpdate");
}

void BannerAutoLayout::Relayout()
{
    if (kiln::Node* owner = getOwner())
        QethGames::Kiln::RunLayoutPass(owner);
}

BannerHiderComponent* BannerHiderComponent::Create(std::shared_ptr<Ads::IBanner> banner)
{
    return Kiln::Creation::Make<BannerHiderComponent>(std::move(banner));
}

void BannerHiderComponent::onEnter()
{
    Component::onEnter();
    if (!banner_)
        return;
    // Must be read before hiding. A banner that was already hidden when the node entered is then
    // not brought up by onExit.
    wasVisible_ = banner_->IsVisible();
    banner_->Hide();
}

void BannerHiderComponent::onExit()
{
    Component::onExit();
    if (banner_ && wasVisible_)
        banner_->Show();
}

// Returns a callback that hides the banner if the tutorial is reported unfinished. The question is
// asked when the callback runs, not now; true and no answer both leave the banner alone. The weak
// pointer keeps the callback from prolonging the banner's life.
std::function<void()> BannerControlRelease(std::weak_ptr<Ads::IBanner> banner,
                                           std::function<std::optional<bool>()> businessTutorialFinished)
{
    return [banner = std::move(banner), finished = std::move(businessTutorialFinished)]
    {
        const std::shared_ptr<Ads::IBanner> locked = banner.lock();
        if (!locked || !finished)
            return;
        if (const std::optional<bool> done = finished(); done && !*done)
            locked->Hide();
    };
}

// ---- Switcher -------------------------------------------------------------------------------------------

BannerSwitcher::BannerSwitcher(std::shared_ptr<Ads::IBanner> banner, std::shared_ptr<Scene::Stack> stack,
                               std::uint64_t mask)
    : locationMask_(mask), banner_(std::move(banner)), connection_(stack, this)
{
    // The scene already on top sent no transfer to this switcher, so its location is checked here.
    // A location outside the mask leaves the banner as it is.
    if (!stack || !banner_)
        return;
    if (const std::optional<Scene::Location> top = stack->GetLocation(0); top && Shows(*top))
        banner_->Show();
}

// Folds the location into 0 to 63, because shifting a 64-bit mask by a negative or larger amount
// is undefined. Location 65 uses bit 1 and -1 uses bit 63, so locations 64 apart share a bit.
bool BannerSwitcher::Shows(Scene::Location location) const
{
    const auto bit = static_cast<unsigned>(static_cast<int>(location) % 64 + 64) % 64u;
    return ((locationMask_ >> bit) & 1u) != 0;
}

// Hiding happens at the start of a transfer and showing at its end, so the banner is not up over a
// scene outside the mask. Between two scenes inside the mask it is left untouched.
void BannerSwitcher::OnTransferStarted(const std::shared_ptr<Scene::Scene>&,
                                       const std::shared_ptr<Scene::Scene>& to)
{
    if (banner_ && to && !Shows(to->location))
        banner_->Hide();
}

void BannerSwitcher::OnTransferFinished(const std::shared_ptr<Scene::Scene>&,
                                        const std::shared_ptr<Scene::Scene>& to)
{
    if (banner_ && to && Shows(to->location))
        banner_->Show();
}

// ---- Stand-in pictures ----------------------------------------------------------------------------------

namespace
{
// The card's order among the scene's children. The strip takes one less, so a card covers the
// banner.
constexpr int kPictureZOrder = 100000;
constexpr const char* kFont = "Fonts/RobotoCondensed-Bold.ttf";

// One instance for all pictures, created on first use; installing fills it and uninstalling
// empties it.
StandInTexts& Texts()
{
    static StandInTexts texts;
    return texts;
}

// Without a text function the key itself appears as the label.
std::string TextOf(std::string_view key)
{
    return Texts().text ? Texts().text(key) : std::string(key);
}

// Tries the configured font, or the built-in path if none is given, then a system font. The result
// may still be null, and callers then leave the label out.
kiln::Label* MakeLabel(const std::string& text, float size)
{
    const std::string font = Texts().font ? Texts().font() : std::string();
    kiln::Label* label = kiln::Label::createWithTTF(text, font.empty() ? kFont : font, size);
    if (label == nullptr)
        label = kiln::Label::createWithSystemFont(text, "DejaVu Sans", size);
    return label;
}

// Design units per window point: the visible height over the window's height in points.
float DesignPerPoint()
{
    // A frame 1600 pixels high at scale 2 is 800 points; with a visible height of 1200 the ratio
    // is 1.5. A missing view or an unusable size gives 1, so callers never multiply by zero or
    // NaN.
    kiln::Director* director = kiln::Director::getInstance();
    kiln::GLView* view = director->getOpenGLView();
    if (view == nullptr)
        return 1.0f;
    const float scale = view->getContentScaleFactor();
    const float points = scale > 0.0f ? view->getFrameSize().height / scale : 0.0f;
    const float ratio = points > 0.0f ? director->getVisibleSize().height / points : 1.0f;
    return std::isfinite(ratio) && ratio > 0.0f ? ratio : 1.0f;
}

// The running scene's node of that name made for the stand-in, or null.
kiln::Node* Picture(const std::string& name)
{
    // Looks in the running scene alone, so after a scene change an earlier strip is not found and
    // PresentStrip makes a new one.
    kiln::Scene* scene = kiln::Director::getInstance()->getRunningScene();
    return scene != nullptr ? scene->getChildByName(name) : nullptr;
}

// Marks its node's end, so that a dismissal coming later (even after the engine has gone) does nothing.
class NodeLife : public kiln::Component
{
public:
    explicit NodeLife(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    ~NodeLife() override { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

// Covers the running scene with a card and returns the function that takes it down, or null when
// there is no scene or no card. The seconds feed just the displayed number: reaching zero closes
// nothing here, and the button merely calls skip.
std::function<void()> PresentCard(platform::ads::AdFormat format, float seconds, std::function<void()> skip)
{
    kiln::Director* director = kiln::Director::getInstance();
    kiln::Scene* scene = director->getRunningScene();
    if (scene == nullptr)
        return nullptr;
    const kiln::Size size = director->getVisibleSize();
    const kiln::Vec2 origin = director->getVisibleOrigin();
    kiln::LayerColor* card =
        kiln::LayerColor::create(kiln::Color4B(24, 28, 40, 255), size.width, size.height);
    // The dismissal keeps a raw pointer to the card. This flag, shared with the component on the
    // card, tells it whether that pointer may still be used.
    auto alive = std::make_shared<bool>(true);
    NodeLife* life = Kiln::Creation::Make<NodeLife>(alive);
    if (card == nullptr || life == nullptr)
        return nullptr;
    card->addComponent(life);
    card->setName("AdCard");
    card->setPosition(origin);

    if (kiln::Label* title = MakeLabel(TextOf("StandIn.Title"), size.width * 0.08f))
    {
        title->setName("AdCardTitle");
        title->setPosition(size.width / 2, size.height * 0.58f);
        card->addChild(title);
    }
    const std::string kind =
        TextOf(format == platform::ads::AdFormat::Rewarded ? "StandIn.Rewarded" : "StandIn.Interstitial");
    if (kiln::Label* subtitle = MakeLabel(kind, size.width * 0.045f))
    {
        // A long line in some languages: wrapped, centred, within the card's margins.
        subtitle->setMaxLineWidth(size.width * 0.86f);
        subtitle->setAlignment(kiln::TextHAlignment::CENTER, kiln::TextVAlignment::CENTER);
        subtitle->setPosition(size.width / 2, size.height * 0.52f);
        subtitle->setColor(kiln::Color3B(170, 180, 200));
        card->addChild(subtitle);
    }
    kiln::Label* countdown = MakeLabel("", size.width * 0.05f);
    if (countdown != nullptr)
    {
        countdown->setName("AdCardCountdown");
        countdown->setPosition(size.width / 2, size.height * 0.44f);
        card->addChild(countdown);
        // Shared, because the display function and the timer each hold a copy of their captures
        // and must see the same remaining time.
        auto left = std::make_shared<float>(seconds);
        const auto show = [countdown, left]
        { countdown->setString(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, *left))))); };
        // Fills the label before the first tick. Rounding up shows 4.2 as 5 and 0.1 as 1, and the
        // lower bound keeps an overrun at 0.
        show();
        countdown->schedule(
            [show, left](float delta)
            {
                *left -= delta;
                show();
            },
            0.1f, "AdCardCountdown");
    }
    if (kiln::ui::Layout* button = kiln::ui::Layout::create())
    {
        // Skipping a rewarded video closes it without its reward.
        button->setName(format == platform::ads::AdFormat::Rewarded ? "AdCloseButton" : "AdSkipButton");
        button->setBackgroundColorType(kiln::ui::Layout::BackgroundColorType::SOLID);
        button->setBackgroundColor(kiln::Color3B(70, 80, 104));
        button->setContentSize(kiln::Size(size.width * 0.3f, size.width * 0.11f));
        button->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
        // Measured mostly in card widths, so the distance from the top keeps pace with the
        // button's size. On a card of 720 by 1280 the centre lies at 576, 1193.6.
        button->setPosition(kiln::Vec2(size.width * 0.8f, size.height - size.width * 0.12f));
        button->setTouchEnabled(true);
        button->addClickEventListener([skip](kiln::Ref*) { skip(); });
        if (kiln::Label* text = MakeLabel(
                TextOf(format == platform::ads::AdFormat::Rewarded ? "StandIn.Close" : "StandIn.Skip"),
                size.width * 0.05f))
        {
            text->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
            button->addChild(text);
        }
        card->addChild(button);
    }
    // The card swallows every touch that its buttons do not take.
    if (kiln::ui::Layout* shield = kiln::ui::Layout::create())
    {
        shield->setContentSize(size);
        shield->setTouchEnabled(true);
        // The negative order puts the shield beneath the button, which therefore still receives
        // its presses.
        card->addChild(shield, -1);
    }
    scene->addChild(card, kPictureZOrder);
    // The scene owns the card; the dismissal only takes it down while it still exists.
    return [card, alive]
    {
        if (*alive && card->getParent() != nullptr)
            card->removeFromParent();
    };
}

// Serves for showing, moving and hiding alike: an existing strip is reused, a missing one is made,
// and hiding without a strip does nothing. The frame comes in window points and is scaled to
// design units.
void PresentStrip(bool visible, float x, float y, float width, float height)
{
    kiln::Node* strip = Picture("AdBannerStrip");
    if (!visible)
    {
        if (strip != nullptr)
            strip->removeFromParent();
        return;
    }
    kiln::Scene* scene = kiln::Director::getInstance()->getRunningScene();
    if (scene == nullptr)
        return;
    const float ratio = DesignPerPoint();
    const kiln::Size visibleSize = kiln::Director::getInstance()->getVisibleSize();
    const kiln::Vec2 origin = kiln::Director::getInstance()->getVisibleOrigin();
    if (strip == nullptr)
    {
        strip = kiln::LayerColor::create(kiln::Color4B(236, 238, 242, 255), width * ratio, height * ratio);
        if (strip == nullptr)
            return;
        strip->setName("AdBannerStrip");
        if (kiln::Label* label = MakeLabel(TextOf("StandIn.Banner"), height * ratio * 0.45f))
        {
            label->setColor(kiln::Color3B(90, 96, 110));
            label->setPosition(width * ratio / 2, height * ratio / 2);
            strip->addChild(label);
        }
        scene->addChild(strip, kPictureZOrder - 1);
    }
    // Applied to a reused strip as well, so it follows a changed frame. With ratio 1.5, visible
    // height 1200 and origin 0, a frame at y 750 of height 50 ends at 800 points, which puts the
    // strip's y at 1200 - 1200 = 0.
    strip->setContentSize(kiln::Size(width * ratio, height * ratio));
    // The frame is measured from the window's top; the scene's y grows upwards.
    strip->setPosition(origin.x + x * ratio, origin.y + visibleSize.height - (y + height) * ratio);
}
} // namespace

void InstallAdStandInPictures(StandInTexts texts)
{
    // Stored before the presenters are set, so a picture asked for straight away already finds its
    // texts.
    Texts() = std::move(texts);
    platform::ads::setDisplayPresenter(PresentCard);
    platform::ads::setBannerPresenter(PresentStrip);
}

void UninstallAdStandInPictures()
{
    // The presenters go first, so no picture is requested through them once the texts are cleared.
    platform::ads::setDisplayPresenter(nullptr);
    platform::ads::setBannerPresenter(nullptr);
    Texts() = {};
}

} // namespace Velmora::FullVersion
