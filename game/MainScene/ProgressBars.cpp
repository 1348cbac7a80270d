/*
 * Draws percentages as rings or as a stretched fill, and fades a hint in and out with the player's
 * idleness. OnLoad finds the layout's sprites by name and swaps them for progress timers through
 * MakeRing, or just remembers the fill node, so values set before that have no effect. SetValue
 * first stops the running actions of the rings or the fill, then either jumps to the new value or
 * animates from what is on screen now, with SweepDuration setting the pace. The pointer stands
 * apart: it listens to the idle service and changes only its own opacity.
 */
#include "game/MainScene/ProgressBars.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Quantities/Coins.h"
#include "game/Tutorial/IMainTutorialContext.h"

namespace Velmora::MainScene
{

namespace
{

constexpr kiln::Logger logger{"MAINSCENE"};

// A null from the nothrow new passes through unchanged. The caller has to attach or retain the
// node before the pool lets go of it.
template <class T> T* Autoreleased(T* made)
{
    if (made != nullptr)
        made->autorelease();
    return made;
}

kiln::ProgressTimer* RingOfSprite(kiln::Node* owner, std::string_view name, bool mirrored)
{
    auto* sprite = dynamic_cast<kiln::Sprite*>(QethGames::Kiln::FindNode(owner, name));
    if (sprite == nullptr)
    {
        logger.warning("\"{}\" has no sprite \"{}\": no ring", owner->getName(), name);
        return nullptr;
    }
    // From here on the layout's sprite is no longer a child of its parent, so a second search for
    // the same name will not find it there.
    return MakeRing(sprite, mirrored);
}

// Sweeps the ring from its percentage to the value.
kiln::FiniteTimeAction* Sweep(kiln::ProgressTimer* ring, float value)
{
    // The start is read when the action is built, so the action should run at once. Its lambda
    // holds the raw ring, and SetValue runs it on that same ring.
    const float from = ring->getPercentage();
    return kiln::ActionFloat::create(SweepDuration(from, value), from, value,
                                     [ring](float percent) { ring->setPercentage(percent); });
}

constexpr float kFadeSeconds = 1.0f;

} // namespace

float SweepDuration(float from, float to)
{
    // NaN or infinity in either argument makes the difference non-finite, and it must not reach
    // the formula below.
    const float change = std::fabs(to - from);
    if (!std::isfinite(change))
        return 0.5f;
    // A parabola that peaks at a change of 100: a change of 0 gives d = -1 and 0.5 s, 50 gives d =
    // -0.5 and 0.875 s, 100 gives d = 0 and 1 s. Beyond 100 the time shrinks again, and a change
    // of 300 would give -1, which the max turns into 0.
    const float d = change / 100.0f - 1.0f;
    return std::max(0.0f, 1.0f - 0.5f * d * d);
}

kiln::ProgressTimer* MakeRing(kiln::Sprite* sprite, bool mirrored)
{
    if (sprite == nullptr || sprite->getParent() == nullptr)
        return nullptr;
    // Removal drops the parent's reference, which may be the last one. This one keeps the sprite
    // alive until the timer has taken it and its placement has been copied.
    const kiln::RefPtr<kiln::Sprite> keep(sprite);
    kiln::Node* parent = sprite->getParent();
    sprite->removeFromParentAndCleanup(true);
    kiln::ProgressTimer* ring = kiln::ProgressTimer::create(sprite);
    if (ring == nullptr)
        return nullptr;
    ring->setAnchorPoint(sprite->getAnchorPoint());
    ring->setPosition(sprite->getPosition());
    // A negative horizontal scale flips the picture and with it the direction in which the ring
    // sweeps.
    ring->setScale(mirrored ? -sprite->getScaleX() : sprite->getScaleX(), sprite->getScaleY());
    ring->setPercentage(100.0f);
    parent->addChild(ring);
    return ring;
}

// ---- Radial bar -----------------------------------------------------------------------------------------

RadialProgressBar* RadialProgressBar::create()
{
    return Autoreleased(new (std::nothrow) RadialProgressBar());
}

void RadialProgressBar::OnLoad()
{
    ring_ = RingOfSprite(this, "Sprite", false);
}

// ---- Linear bar -----------------------------------------------------------------------------------------

LinearProgressBar* LinearProgressBar::create()
{
    return Kiln::Initialized(new (std::nothrow) LinearProgressBar());
}

void LinearProgressBar::OnLoad()
{
    // The bar shows a value and takes no touch: a tap on it would do nothing.
    setTouchEnabled(false);
    fill_ = QethGames::Kiln::FindNode(this, "Image");
    if (fill_ == nullptr)
        logger.warning("bar \"{}\" has no \"Image\" to fill", getName());
    QethGames::Kiln::RunLayoutPass(this);
}

void LinearProgressBar::SetValue(bool animated, float percent)
{
    if (fill_ == nullptr)
        return;
    // A sweep still running would overwrite the new width on the next frame, so it is stopped for
    // the immediate case too.
    fill_->stopAllActions();
    const float width = getContentSize().width;
    // For a bar 200 wide, 25 percent makes the fill 50 wide; the height stays as it is.
    const kiln::Size target(percent / 100.0f * width, fill_->getContentSize().height);
    if (!animated)
    {
        fill_->setContentSize(target);
        return;
    }
    // A bar without width has nothing to sweep: its fill stays as wide as it is.
    const float current = width > 0.0f ? 100.0f * fill_->getContentSize().width / width : percent;
    // The pace follows the distance from the width on screen: a fill 100 wide in a bar of 200
    // stands at 50, so going to 25 is a change of 25 and takes about 0.72 s.
    fill_->runAction(kiln::ResizeTo::create(SweepDuration(current, percent), target));
}

// ---- Multi-colour ring ----------------------------------------------------------------------------------

MultiColorRadialProgressBar* MultiColorRadialProgressBar::create()
{
    return Autoreleased(new (std::nothrow) MultiColorRadialProgressBar());
}

void MultiColorRadialProgressBar::OnLoad()
{
    // The order has to match the enum Ring, whose values index rings_. It is also the order in
    // which the rings join their parent, so green is added last.
    spriteNames_.insert(spriteNames_.end(), {"RedSprite", "YellowSprite", "GreenSprite"});
    std::vector<kiln::Node*> found;
    // SetValue pairs labels with rings by index, so the labels are expected in the order red,
    // yellow, green as well.
    QethGames::Kiln::FindNodes(this, "Label", found);
    labels_.clear();
    for (kiln::Node* node : found)
    {
        if (auto* widget = dynamic_cast<kiln::ui::Widget*>(node))
            labels_.push_back(widget);
    }
    // A missing sprite leaves a null entry instead of being skipped, which keeps the later indices
    // in place.
    rings_.clear();
    for (const std::string& name : spriteNames_)
        rings_.push_back(RingOfSprite(this, name, true));
    // Only green is visible at first; red and yellow wait at opacity 0 until SetValue fades them
    // in.
    const std::uint8_t opacities[] = {0, 0, 255};
    for (std::size_t i = 0; i < rings_.size() && i < 3; ++i)
    {
        if (rings_[i] != nullptr)
            rings_[i]->setOpacity(opacities[i]);
    }
}

void MultiColorRadialProgressBar::SetValue(bool animated, float value)
{
    if (rings_.size() < 3)
        return;
    // The labels show a tenth of the value as a whole number: 70 reads "7".
    const std::string text = std::to_string(TruncateToInt32(value / 10.0f));
    for (kiln::ui::Widget* label : labels_)
    {
        if (auto* textLabel = dynamic_cast<kiln::ui::Text*>(label))
            textLabel->setString(text);
    }
    for (kiln::ProgressTimer* ring : rings_)
    {
        if (ring != nullptr)
            ring->stopAllActions();
    }
    if (!animated)
    {
        // Only the percentages jump here; the opacities stay as they are.
        for (kiln::ProgressTimer* ring : rings_)
        {
            if (ring != nullptr)
                ring->setPercentage(value);
        }
        return;
    }
    // The sign of fade picks what runs beside the sweep: 1 fades the ring in, -1 fades it out and
    // 0 leaves its opacity alone.
    const auto sweep = [value](kiln::ProgressTimer* ring, int fade)
    {
        if (ring == nullptr)
            return;
        kiln::FiniteTimeAction* move = Sweep(ring, value);
        if (fade > 0)
            ring->runAction(kiln::Spawn::createWithTwoActions(kiln::FadeIn::create(kFadeSeconds), move));
        else if (fade < 0)
            ring->runAction(kiln::Spawn::createWithTwoActions(kiln::FadeOut::create(kFadeSeconds), move));
        else
            ring->runAction(move);
    };
    const auto fadeLabel = [this](std::size_t index, bool in)
    {
        if (index >= labels_.size())
            return;
        labels_[index]->runAction(in ? static_cast<kiln::Action*>(kiln::FadeIn::create(kFadeSeconds))
                                     : static_cast<kiln::Action*>(kiln::FadeOut::create(kFadeSeconds)));
    };
    // Both bounds are exclusive. At 50, green fades out and yellow fades in while all three sweep;
    // red moves without a fade, so its percentage is already right when its turn comes.
    if (value > 33.0f && value < 67.0f)
    {
        sweep(rings_[Green], -1);
        fadeLabel(Green, false);
        sweep(rings_[Yellow], 1);
        fadeLabel(Yellow, true);
        sweep(rings_[Red], 0);
    }
    else if (value > 0.0f && value < 33.0f)
    {
        sweep(rings_[Yellow], -1);
        fadeLabel(Yellow, false);
        sweep(rings_[Red], 1);
        fadeLabel(Red, true);
    }
    else
    {
        // Values of 0 or less, exactly 33, and 67 or more end here: the rings move and no colour
        // changes.
        for (kiln::ProgressTimer* ring : rings_)
            sweep(ring, 0);
    }
}

// ---- Pointer --------------------------------------------------------------------------------------------

Pointer* Pointer::create(std::shared_ptr<FullVersion::IdlePointerContext> idle,
                         std::shared_ptr<TutorialV3::ITutorialContext> tutorial)
{
    return Kiln::Initialized(new (std::nothrow) Pointer(std::move(idle), std::move(tutorial)));
}

Pointer::Pointer(std::shared_ptr<FullVersion::IdlePointerContext> idle,
                 std::shared_ptr<TutorialV3::ITutorialContext> tutorial)
    : tutorial_(std::move(tutorial)), idle_(std::move(idle))
{
    if (idle_)
    {
        idle_->AddHandler(this, 0);
        registered_ = true;
    }
}

Pointer::~Pointer()
{
    if (registered_)
        idle_->RemoveHandler(this);
}

void Pointer::OnLoad()
{
    setOpacity(0);
}

void Pointer::OnIdle()
{
    // The tutorial is asked at the moment of idleness, so one that starts after the fade has begun
    // does not stop it.
    if (tutorial_ && tutorial_->IsActive())
        return;
    runAction(kiln::FadeIn::create(kFadeInSeconds));
}

void Pointer::OnActive()
{
    // The fade has to stop first, or it would raise the opacity again after OnLoad has set it to
    // 0.
    stopAllActions();
    OnLoad();
}

} // namespace Velmora::MainScene
