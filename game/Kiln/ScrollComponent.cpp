/*
 * Sizes the scroll view's inner container from its content and mirrors the scroll state onto
 * custom bars. OnLoad finds the nodes and subscribes to the view's events; from then on both
 * Layout and each event go through UpdateBar, which sets a bar's visibility and hands the sizes
 * and position to ScrollBarComponent::Update. Axes are combined as bits: 1 is vertical, 2
 * horizontal and 3 both.
 */
#include "game/Kiln/ScrollComponent.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{
namespace
{

// Maps NaN and infinities to 0, so that a bad scroll position cannot spread into the handle's
// size, anchor and place.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

ScrollBarComponent* BarOf(kiln::Node* owner, std::string_view name)
{
    return QethGames::Kiln::GetComponent<ScrollBarComponent>(QethGames::Kiln::FindNode(owner, name));
}

} // namespace

// ---- Scroll bar -----------------------------------------------------------------------------------------

ScrollBarComponent* ScrollBarComponent::Create()
{
    return Initialized(new (std::nothrow) ScrollBarComponent());
}

void ScrollBarComponent::OnLoad()
{
    handle_ = QethGames::Kiln::FindNode(getOwner(), "Handle");
    KILN_CHECK_RETURN(handle_ != nullptr && handle_->getParent() != nullptr, ,
                      "TOOLKIT: scroll bar \"{}\" has no \"Handle\"", getOwner()->getName());
    minimumHandleSize_ = handle_->getContentSize();
}

void ScrollBarComponent::Update(const kiln::Size& innerSize, const kiln::Size& viewSize,
                                const kiln::Vec2& innerPosition)
{
    if (handle_ == nullptr || handle_->getParent() == nullptr)
        return;
    const kiln::Size track = handle_->getParent()->getContentSize();
    const bool horizontal = track.width > track.height;
    const float inner = horizontal ? innerSize.width : innerSize.height;
    const float view = horizontal ? viewSize.width : viewSize.height;
    const float position = Finite(horizontal ? innerPosition.x : innerPosition.y);
    const float trackLength = horizontal ? track.width : track.height;
    const float minimum = horizontal ? minimumHandleSize_.width : minimumHandleSize_.height;
    // Past this line the inner length exceeds the view's, so the range below is above zero and can
    // be divided by. The negated form stops on NaN as well.
    if (!(inner > view))
        return;

    const float range = inner - view;
    // The position runs from 0 down to -range, and anything beyond is overshoot that shortens the
    // handle. With inner 400, view 100 and track 100, the range is 300: position -150 gives ratio
    // 0.5 and length 25, while position 20 gives ratio 0 and length 25 - 20 = 5, or the minimum if
    // that is larger.
    const float clamped = std::clamp(position, -range, 0.0f);
    const float overshoot = std::fabs(position - clamped);
    const float ratio = -clamped / range;
    const float length = std::round(std::max(trackLength * view / inner - overshoot, minimum));

    kiln::Size size = handle_->getContentSize();
    kiln::Vec2 anchor = handle_->getAnchorPoint();
    kiln::Vec2 place = handle_->getPosition();
    if (horizontal)
    {
        size.width = length;
        // Using the ratio as both anchor and place keeps a handle no longer than the track inside
        // it: on a track of 100, a handle of 25 spans 0 to 25 at ratio 0, 37.5 to 62.5 at 0.5 and
        // 75 to 100 at 1.
        anchor.x = ratio;
        place.x = trackLength * ratio;
    }
    else
    {
        size.height = length;
        anchor.y = ratio;
        place.y = trackLength * ratio;
    }
    handle_->setContentSize(size);
    handle_->setAnchorPoint(anchor);
    handle_->setPosition(place);
}

// ---- Scroll component -----------------------------------------------------------------------------------

ScrollComponent* ScrollComponent::Create(const kiln::ui::Margin& margins)
{
    return Initialized(new (std::nothrow) ScrollComponent(margins));
}

void ScrollComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    horizontalBar_ = BarOf(owner, "HorizontalBar");
    verticalBar_ = BarOf(owner, "VerticalBar");
    kiln::Node* named = QethGames::Kiln::FindNode(owner, "Scroll");
    // The owner is tried only when no node is named "Scroll"; a node of that name that is not a
    // scroll view ends in the check below.
    scroll_ = dynamic_cast<kiln::ui::ScrollView*>(named != nullptr ? named : owner);
    KILN_CHECK_RETURN(scroll_ != nullptr, , "TOOLKIT: scroll component of \"{}\" has no scroll view",
                      owner->getName());
    scrollEvents_ = ScrollEvents::Listen(scroll_,
                                         [this](ScrollEvents::EventType)
                                         {
                                             UpdateBar(verticalBar_, 1);
                                             UpdateBar(horizontalBar_, 2);
                                         });
    scroll_->setScrollBarEnabled(false);
    kiln::ui::Layout* container = scroll_->getInnerContainer();
    content_ = QethGames::Kiln::FindNode(container, "Content");
    if (content_ == nullptr && !container->getChildren().empty())
        content_ = container->getChildren().front();
}

bool ScrollComponent::Layout()
{
    if (scroll_ == nullptr || content_ == nullptr)
        return true;
    // The children are laid out first, because the content's size is measured right after and must
    // be final by then.
    QethGames::Kiln::LayoutChildren(getOwner());
    const kiln::Size view = scroll_->getContentSize();
    const kiln::Size content = content_->getContentSize();
    const float width = margins_.left + margins_.right + content.width;
    const float height = margins_.top + margins_.bottom + content.height;
    // The comparison is strict, so an exact fit does not scroll: a view of 300 by 200 with content
    // of 280 by 500 and margins of 10 needs 300 by 520, which gives direction 1, vertical only.
    const bool wide = width > view.width;
    const bool tall = height > view.height;
    const int direction = (wide ? 2 : 0) + (tall ? 1 : 0);

    scroll_->setInnerContainerSize(kiln::Size(width, height));
    scroll_->setTouchEnabled(direction != 0);
    scroll_->setDirection(static_cast<kiln::ui::ScrollView::Direction>(direction));
    // Each layout pass therefore returns the view to its start, whatever the scroll position was.
    scroll_->jumpToTopLeft();
    content_->setAnchorPoint(kiln::Vec2(0.0f, 1.0f));
    // Reads the height back from the view instead of using the requested one, so the content hangs
    // from the container's actual top edge.
    content_->setPosition(kiln::Vec2(margins_.left, scroll_->getInnerContainerSize().height - margins_.top));
    // Called directly so that the bars match the new sizes and direction without waiting for a
    // scroll event.
    UpdateBar(verticalBar_, 1);
    UpdateBar(horizontalBar_, 2);
    return true;
}

void ScrollComponent::UpdateBar(ScrollBarComponent* bar, int axis)
{
    if (bar == nullptr || scroll_ == nullptr || bar->getOwner() == nullptr)
        return;
    const int direction = static_cast<int>(scroll_->getDirection());
    // Direction 3 has both bits set and shows both bars; direction 0 matches neither axis and
    // hides them.
    const bool visible = direction == axis || direction == 3;
    bar->getOwner()->setVisible(visible);
    if (visible)
        bar->Update(scroll_->getInnerContainerSize(), scroll_->getContentSize(),
                    scroll_->getInnerContainerPosition());
}

} // namespace Velmora::Kiln
