// The list keeps the created items as a contiguous run of the source's indices, [first index, first index
// + created count), laid out top to bottom in the inner container's space (y grows upwards): the top edge
// is the top of the first created item, each next item one spacing below the one before. The view's top
// edge in container space is the view height minus the container's y, its bottom edge minus that y. A
// scroll offset o puts the container at y = -o; offsets are applied as vertical percentages.
//
// Every scroll move runs the item update: items that left the view are handed back, items that came
// into it are created, and the container is grown or shifted (with a compensating jump) so that the
// created run never reaches its ends. Moves the list makes itself raise the update depth, so that they
// do not start nested updates. Main thread only.

#include "game/Kiln/List.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "engine/base/Log.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace
{
constexpr kiln::Logger logger{"TOOLKIT"};
} // namespace

namespace Velmora::Kiln
{
namespace
{

// Only the address matters: AnimationTag passes it to ActionTagOf to get the tag by which
// StopAnimation finds the running action again.
const int s_animationTagSource = 0;

int AnimationTag()
{
    return QethGames::Kiln::ActionTagOf(&s_animationTagSource);
}

// NaN and infinities count as 0.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

// A scope guard on a counter rather than a flag, so guarded methods can call each other and only
// the outermost one brings the depth back. While it is above 0, OnScrollEvent does not call
// UpdateItems. A running animation raises the same counter by hand, because it outlives the call
// that started it.
class List::Updating
{
public:
    explicit Updating(List& list) : list_(list) { ++list_.updateDepth_; }
    ~Updating() { --list_.updateDepth_; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    List& list_;
};

// ---- Creation -------------------------------------------------------------------------------------------

List* List::Create(std::shared_ptr<IListItemsSource> source)
{
    KILN_CHECK_RETURN(source != nullptr, nullptr, logger, "list without an items source refused");
    return Initialized(new (std::nothrow) List(std::move(source)));
}

List::List(std::shared_ptr<IListItemsSource> source) : source_(std::move(source))
{
    registeredSource_ = source_;
    registeredSource_->AddHandler(this);
    registered_ = true;
}

// The order matters: ReleaseAll hands the remaining rows back through source_, so both source
// pointers may be dropped only after it.
List::~List()
{
    StopAnimation();
    ReleaseAll();
    if (registered_)
    {
        registeredSource_->RemoveHandler(this);
        registered_ = false;
    }
    registeredSource_.reset();
    source_.reset();
}

void List::setContentSize(const kiln::Size& size)
{
    kiln::Node::setContentSize(size);
}

// The animation's closing callback does not run once its action is stopped, so StopAnimation has
// to lower the update depth in its place. Otherwise scrolling would no longer update the items.
void List::cleanup()
{
    StopAnimation();
    kiln::ui::Layout::cleanup();
}

// ---- Geometry -------------------------------------------------------------------------------------------

float List::ViewHeight() const
{
    return scroll_->getContentSize().height;
}

// With a view 600 high and the container at y = -9400, the view spans 10000 (top) down to 9400
// (bottom) in container space.
float List::ViewTop() const
{
    return ViewHeight() - scroll_->getInnerContainerPosition().y;
}

float List::ViewBottom() const
{
    return -scroll_->getInnerContainerPosition().y;
}

// Takes the anchor into account: an item 80 high with anchor 0.5 at y = 9960 has its top at 10000
// and its bottom at 9920.
float List::Top(const kiln::ui::Widget* item)
{
    return item->getPosition().y + (1.0f - item->getAnchorPoint().y) * item->getContentSize().height;
}

float List::Bottom(const kiln::ui::Widget* item)
{
    return Top(item) - item->getContentSize().height;
}

void List::MoveBy(kiln::ui::Widget* item, float dy)
{
    const kiln::Vec2 position = item->getPosition();
    item->setPosition(kiln::Vec2(position.x, position.y + dy));
}

// Compares the index after the last created item with the source's count; the sum is made in long
// long so that it cannot overflow an int.
bool List::HasMoreBelow() const
{
    return static_cast<long long>(firstIndex_) + static_cast<long long>(items_.size()) < source_->GetCount();
}

float List::LastBottom() const
{
    return items_.empty() ? topEdge_ : Bottom(items_.back().get());
}

kiln::ui::Widget* List::GetCreatedItem(int position) const
{
    return position >= 0 && position < static_cast<int>(items_.size())
               ? items_[static_cast<std::size_t>(position)].get()
               : nullptr;
}

float List::GetOffset() const
{
    return scroll_ != nullptr ? -scroll_->getInnerContainerPosition().y : 0.0f;
}

void List::JumpToOffset(float offset)
{
    if (scroll_ == nullptr)
        return;
    // The place a jump to the offset's vertical percentage reaches, without the round trip through it.
    const float range = scroll_->getInnerContainerSize().height - ViewHeight();
    // With range to scroll, y stays within [-range, 0]. A container lower than the view has a
    // negative range and is hung from the view's top instead: 400 in a view of 600 gives y = 200,
    // which makes ViewTop 400, the container's own top.
    const float y = range > 0.0f ? -std::clamp(Finite(offset), 0.0f, range) : -range;
    scroll_->stopAutoScroll();
    scroll_->setInnerContainerPosition(kiln::Vec2(scroll_->getInnerContainerPosition().x, y));
}

// A linear search over the created items; the strict comparison lets the upper of two equally
// distant items win.
int List::NearestTopPosition() const
{
    const float viewTop = ViewTop();
    int nearest = -1;
    float distance = 0.0f;
    for (std::size_t i = 0; i < items_.size(); ++i)
    {
        const float d = std::fabs(Top(items_[i].get()) - viewTop);
        if (nearest < 0 || d < distance)
        {
            nearest = static_cast<int>(i);
            distance = d;
        }
    }
    return nearest;
}

int List::GetTopItemIndex() const
{
    const int position = scroll_ != nullptr ? NearestTopPosition() : -1;
    return position < 0 ? firstIndex_ : firstIndex_ + position;
}

// ---- Items ----------------------------------------------------------------------------------------------

bool List::CreateItems(int position, int count)
{
    // Finds the top edge for the first new item: the list's top edge when nothing stands, the top
    // of the item now at that position, or one spacing below the last item. Items already standing
    // from the position on are not moved, so the caller has to make room.
    float y = 0.0f;
    if (items_.empty())
        y = topEdge_;
    else if (position < static_cast<int>(items_.size()))
        y = Top(items_[static_cast<std::size_t>(position)].get());
    else
        y = Bottom(items_.back().get()) - spacing_;
    const float width = scroll_->getContentSize().width;
    kiln::ui::Layout* container = scroll_->getInnerContainer();
    for (int k = 0; k < count; ++k)
    {
        kiln::ui::Widget* item = source_->CreateItem(firstIndex_ + position + k, width);
        if (item == nullptr || item->getParent() != nullptr)
        {
            // Logged once per list, since later updates ask for the same item again. Items made
            // earlier in this call stay in place when false is returned.
            if (!sourceRefusalLogged_)
                logger.warning("list \"{}\": the source made no free item {}", getName(),
                               firstIndex_ + position + k);
            sourceRefusalLogged_ = true;
            return false;
        }
        container->addChild(item);
        items_.insert(items_.begin() + position + k, kiln::RefPtr<kiln::ui::Widget>(item));
        const kiln::Size size = item->getContentSize();
        const kiln::Vec2 anchor = item->getAnchorPoint();
        // Puts the item's left edge at x = 0 and its top at y, whatever its anchor. With spacing
        // 10, an item 100 high placed at 9490 ends at 9390, and the next starts at 9380.
        item->setPosition(kiln::Vec2(size.width * anchor.x, y - size.height * (1.0f - anchor.y)));
        y -= size.height + spacing_;
    }
    return true;
}

// The first index is lowered before the creation, so that position 0 asks for the row above, and
// is restored on refusal. CreateItems puts the new row over the old first one; it is then raised
// clear of it. With top edge 9000, height 100 and spacing 10, the raise is 110: the row spans 9110
// to 9010 and the top edge becomes 9110.
bool List::AddAbove()
{
    --firstIndex_;
    if (!CreateItems(0, 1))
    {
        ++firstIndex_;
        return false;
    }
    kiln::ui::Widget* item = items_.front().get();
    const float raise = topEdge_ - Bottom(item) + (items_.size() >= 2 ? spacing_ : 0.0f);
    MoveBy(item, raise);
    topEdge_ += raise;
    return true;
}

// The reference is moved into a local so that the widget outlives its removal from the container
// until the source has it back. The first index is left alone: a caller that drops from the top
// must raise it itself.
void List::ReleaseAt(int position)
{
    const int index = firstIndex_ + position;
    kiln::RefPtr<kiln::ui::Widget> item = std::move(items_[static_cast<std::size_t>(position)]);
    items_.erase(items_.begin() + position);
    item->removeFromParent();
    source_->ReleaseItem(item.get(), index);
}

void List::ReleaseAll()
{
    // Without this, Layout could take the emptied list for a standing build and leave it empty.
    built_.reset();
    // Each keeps its own index while the ones before it go.
    while (!items_.empty())
    {
        ReleaseAt(0);
        ++firstIndex_;
    }
}

// The view's edges are read once, which holds because the container does not move before
// AdjustContainer at the end. Both drops and fills work outward from the rows still standing. If
// all were dropped, filling goes on from topEdge_, row by row, until the view's bottom is reached.
void List::UpdateItems()
{
    if (scroll_ == nullptr)
        return;
    const Updating updating(*this);
    const float viewTop = ViewTop();
    const float viewBottom = ViewBottom();

    // Drop from the top what lies wholly above the view.
    std::size_t dropped = 0;
    while (dropped < items_.size() && Bottom(items_[dropped].get()) >= viewTop)
        ++dropped;
    if (dropped > 0)
    {
        // The new top edge has to be read while the rows still stand: the top of the first
        // survivor, or the bottom of the last row when none survives.
        topEdge_ = dropped == items_.size() ? Bottom(items_.back().get()) : Top(items_[dropped].get());
        for (std::size_t k = 0; k < dropped; ++k)
        {
            ReleaseAt(0);
            ++firstIndex_;
        }
    }

    // Fill above while the view's top is not reached.
    while (firstIndex_ > 0 && topEdge_ + spacing_ < viewTop)
    {
        // A refusal leaves the first index and the top edge as they were, so without the break the
        // loop would never end.
        if (!AddAbove())
            break;
    }

    // Drop from the bottom what lies wholly below the view.
    while (!items_.empty() && Top(items_.back().get()) <= viewBottom)
        ReleaseAt(static_cast<int>(items_.size()) - 1);

    // Fill below while the view's bottom is not reached.
    while (HasMoreBelow() && LastBottom() - spacing_ > viewBottom)
    {
        if (!CreateItems(static_cast<int>(items_.size()), 1))
            break;
    }

    AdjustContainer();
}

// Settles the container's two ends separately. The top end changes by height alone, since
// coordinates count from the bottom and no row has to move. The bottom end can only change by
// shifting every row, the top edge and the offset by the same amount.
void List::AdjustContainer()
{
    kiln::ui::Layout* container = scroll_->getInnerContainer();
    const float viewHeight = ViewHeight();
    const kiln::Size inner = container->getContentSize();
    float height = inner.height;
    // With rows still to come above, the height grows one step once the top edge reaches it. At
    // index 0 the real end is known, and the height becomes exactly the top edge plus the top
    // padding.
    if (firstIndex_ != 0)
    {
        if (topEdge_ >= height)
            height += kContainerStep;
    }
    else
    {
        height = topEdge_ + topPadding_;
    }
    container->setContentSize(kiln::Size(inner.width, height));

    // When the last row stands, the shift puts its bottom at the bottom padding: bottom 300 with
    // padding 20 gives -280. With more to come, a bottom at or below 0 is lifted one step, so -40
    // becomes 9960.
    const float bottom = LastBottom();
    float shift = 0.0f;
    if (!HasMoreBelow())
        shift = bottomPadding_ - bottom;
    else if (bottom <= 0.0f)
        shift = kContainerStep;
    // Content that does not exceed the view gets a container one point higher than it. For a view
    // of 600 and a height of 10000 the shift is -9399: the container is 601 high and the rows hang
    // from its top.
    if (height + shift <= viewHeight)
        shift = viewHeight - height + 1.0f;
    if (shift == 0.0f)
        return;

    // Read before the resize, so that the jump is reckoned from the place shown until now. With y
    // = -400 and a shift of 10000, the offset becomes 10400; a row at 500 moves to 10500 and stays
    // 100 above the view's bottom.
    const float containerY = scroll_->getInnerContainerPosition().y;
    scroll_->setInnerContainerSize(kiln::Size(scroll_->getContentSize().width, height + shift));
    JumpToOffset(shift - containerY);
    topEdge_ += shift;
    for (const kiln::RefPtr<kiln::ui::Widget>& item : items_)
        MoveBy(item.get(), shift);
    if (animating_)
        animationShift_ += shift;
}

void List::BuildFrom(int index)
{
    const Updating updating(*this);
    ResetContainer();
    CoverViewAndShow(index);
}

void List::ResetContainer()
{
    scroll_->setInnerContainerSize(kiln::Size(scroll_->getContentSize().width, kContainerStep));
    topEdge_ = kContainerStep;
}

void List::CoverViewAndShow(int index)
{
    const float viewHeight = ViewHeight();
    // The height from the top edge to the last row's bottom, spacings included.
    const auto covered = [this] { return items_.empty() ? 0.0f : topEdge_ - Bottom(items_.back().get()); };
    while (HasMoreBelow() && covered() < viewHeight)
    {
        if (!CreateItems(static_cast<int>(items_.size()), 1))
            break;
    }
    // Needed when the source ends before the view is covered: opening row 98 of 100 with rows of
    // 100 in a view of 600 covers only 200, so earlier rows are added above.
    while (firstIndex_ > 0 && covered() < viewHeight)
    {
        if (!AddAbove())
            break;
    }
    // The container must have its final size before the jump, because the jump is limited to its
    // range.
    AdjustContainer();
    ShowItem(index);
    built_ = CurrentBuild();
}

// The scroll margin is not part of a build: it only affects where ShowItem jumps, so changing it
// does not make Layout rebuild.
List::Build List::CurrentBuild() const
{
    return {scroll_->getContentSize().width,
            ViewHeight(),
            spacing_,
            topPadding_,
            bottomPadding_,
            source_->GetCount()};
}

// The last case works from topEdge_, so it places the first created row. With top edge 10000, view
// 600 and margin 20 the offset is 9420, which puts the view's top at 10020, 20 above the row.
void List::ShowItem(int index)
{
    // Index 0 first: a list of one item lies at the top like every short list.
    if (index == 0)
        scroll_->jumpToTop();
    else if (index == source_->GetCount() - 1)
        scroll_->jumpToBottom();
    else
        JumpToOffset(topEdge_ - (ViewHeight() - scrollMargin_));
}

void List::Reload(int index)
{
    if (scroll_ == nullptr)
        return;
    const Updating updating(*this);
    // The rows go back under their old indices, so this must come before the first index is set.
    ReleaseAll();
    const int count = source_->GetCount();
    // The inner max keeps the range valid for an empty source: a count of 0 gives the range 0 to
    // 0. The clamped index is also kept in asked_, because rows added above during the build lower
    // firstIndex_.
    firstIndex_ = std::clamp(index, 0, std::max(count - 1, 0));
    asked_ = firstIndex_;
    BuildFrom(firstIndex_);
}

// ---- Passes and scrolling -------------------------------------------------------------------------------

void List::OnLoad()
{
    scroll_ = dynamic_cast<kiln::ui::ScrollView*>(QethGames::Kiln::FindNode(this, "Scroll"));
    KILN_CHECK_RETURN(scroll_ != nullptr, , logger, "list \"{}\" has no scroll view \"Scroll\"", getName());
    scrollEvents_ =
        ScrollEvents::Listen(scroll_, [this](ScrollEvents::EventType type) { OnScrollEvent(type); });
    scroll_->setContentSize(getContentSize());
    scroll_->setScrollBarEnabled(false);
    const int count = source_->GetCount();
    firstIndex_ = std::clamp(source_->GetFirstIndex(this), 0, std::max(count - 1, 0));
}

bool List::Layout()
{
    if (scroll_ == nullptr)
        return true;
    const Updating updating(*this);
    // Runs first, since CurrentBuild reads the scroll view's size.
    QethGames::Kiln::RunLayoutPass(scroll_);
    const Build now = CurrentBuild();
    if (built_ && *built_ == now)
    {
        asked_.reset();
        return true;
    }
    Build other = now;
    // A copy of the present values with the old view height: if it equals the standing build,
    // nothing but the height differs. Going from 300 x 500 to 300 x 640 rearranges the rows, while
    // a new width of 320 reloads them.
    other.viewHeight = built_ ? built_->viewHeight : now.viewHeight;
    if (built_ && *built_ == other && !items_.empty())
        Rearrange();
    else
        Reload(asked_.value_or(firstIndex_));
    return true;
}

void List::Rearrange()
{
    const Updating updating(*this);
    ResetContainer();
    float y = topEdge_;
    for (const kiln::RefPtr<kiln::ui::Widget>& item : items_)
    {
        const kiln::Size size = item->getContentSize();
        const kiln::Vec2 anchor = item->getAnchorPoint();
        item->setPosition(kiln::Vec2(size.width * anchor.x, y - size.height * (1.0f - anchor.y)));
        y -= size.height + spacing_;
    }
    // The rows a build would make: as few from the first as cover the view.
    const float viewHeight = ViewHeight();
    // Drops the last row as long as the others cover the view without it. Four rows of 100 without
    // spacing in a view of 250 become three, since two would cover only 200.
    while (items_.size() > 1 && topEdge_ - Bottom(items_[items_.size() - 2].get()) >= viewHeight)
        ReleaseAt(static_cast<int>(items_.size()) - 1);
    CoverViewAndShow(asked_.value_or(firstIndex_));
}

void List::ScrollToItem(int index)
{
    if (scroll_ == nullptr)
        return;
    KILN_CHECK_RETURN(index >= 0 && index < source_->GetCount(), , logger, "list \"{}\" has no item {}",
                      getName(), index);
    const int position = index - firstIndex_;
    if (position < 0 || position >= static_cast<int>(items_.size()))
    {
        Reload(index);
        return;
    }
    const Updating updating(*this);
    // Brings the item's top to the view's top, as far as the container's range allows. The update
    // then drops the rows above it, so that topEdge_ is this item's top when ShowItem uses it.
    JumpToOffset(Top(items_[static_cast<std::size_t>(position)].get()) - ViewHeight());
    UpdateItems();
    ShowItem(index);
}

void List::ScrollToItemAnimated(int index)
{
    if (scroll_ == nullptr)
        return;
    UpdateItems();
    if (items_.empty())
        return;
    const float top = Top(items_.front().get()) - ViewHeight();
    // Offsets fall towards the end of the list, so the distance is subtracted: from 9400, a height
    // of 800 leads to 8600.
    JumpVerticalAnimated(top, top - source_->GetHeight(firstIndex_, index));
}

void List::JumpVerticalAnimated(float from, float to)
{
    if (scroll_ == nullptr)
        return;
    StopAnimation();
    // Every step is limited to the container as it is then; shifts made meanwhile move both ends, so an end
    // beyond the container is reached once the container has grown.
    from = Finite(from);
    to = Finite(to);
    // Held until the action ends or is stopped. Each step runs the update itself, so the scroll
    // events its jumps cause must not start another.
    ++updateDepth_;
    animating_ = true;
    animationShift_ = 0.0f;
    auto* move = kiln::ActionFloat::create(1.0f, from, to,
                                           [this](float offset)
                                           {
                                               // The two ends were fixed when the action was made;
                                               // the shifts AdjustContainer has added up since then
                                               // translate them into the present container space.
                                               JumpToOffset(offset + animationShift_);
                                               UpdateItems();
                                           });
    auto* done = kiln::CallFunc::create(
        [this]
        {
            animating_ = false;
            --updateDepth_;
        });
    kiln::Action* action = runAction(kiln::Sequence::create(kiln::EaseCubicActionInOut::create(move), done));
    action->setTag(AnimationTag());
}

// The flag makes sure the depth is lowered once per animation, either here or in the closing
// callback.
void List::StopAnimation()
{
    if (!animating_)
        return;
    stopActionByTag(AnimationTag());
    animating_ = false;
    --updateDepth_;
}

void List::OnScrollEvent(kiln::ui::ScrollView::EventType type)
{
    // The player's finger moves the list: the row a reload was asked to show no longer holds.
    if (type == kiln::ui::ScrollView::EventType::SCROLLING_BEGAN)
        asked_.reset();
    if (type != kiln::ui::ScrollView::EventType::CONTAINER_MOVED || scroll_ == nullptr)
        return;
    // A source or handler called below may let go of the list; this reference keeps it alive until
    // the method returns.
    const kiln::RefPtr<List> keep(this);
    // Reported before the update, so the index is worked out from the rows that stood when the
    // container moved.
    source_->OnTopItemChanged(GetTopItemIndex());
    if (updateDepth_ <= 0)
        UpdateItems();
    actionHandlers_.Notify([type](IListActionHandler* handler) { handler->OnListAction(type); });
}

// ---- Source changes -------------------------------------------------------------------------------------

void List::OnItemResized(int index, const kiln::Size& previousSize)
{
    if (scroll_ == nullptr)
        return;
    const long long position = static_cast<long long>(index) - firstIndex_;
    if (position < 0 || position >= static_cast<long long>(items_.size()))
        return;
    const auto at = static_cast<std::size_t>(position);
    kiln::ui::Widget* item = items_[at].get();
    const float newHeight = item->getContentSize().height;
    const float keepTop = (1.0f - item->getAnchorPoint().y);
    // The item already has its new size, so its top is restored from the old one. With anchor 0.5,
    // growing from 100 to 140 moves it by -20, and each row below it by -40.
    MoveBy(item, keepTop * previousSize.height - keepTop * newHeight);
    for (std::size_t i = at + 1; i < items_.size(); ++i)
        MoveBy(items_[i].get(), previousSize.height - newHeight);
    UpdateItems();
}

void List::OnItemsRemoved(int index, int count)
{
    if (scroll_ == nullptr || count <= 0)
        return;
    const long long end = static_cast<long long>(index) + count;
    const long long created = static_cast<long long>(items_.size());
    // Cuts the removed range down to the created rows, as positions. With rows 10 to 14 created
    // and 8 to 11 removed, from is 0 and to is 2, so rows 10 and 11 are released.
    const long long from = std::max(static_cast<long long>(index) - firstIndex_, 0LL);
    const long long to = std::min(end - firstIndex_, created);
    if (from < to)
    {
        const auto first = static_cast<int>(from);
        const float top = Top(items_[static_cast<std::size_t>(first)].get());
        // Released with their old indices: the first index moves only afterwards.
        for (long long k = from; k < to; ++k)
        {
            const int old = firstIndex_ + static_cast<int>(k);
            kiln::RefPtr<kiln::ui::Widget> item = std::move(items_[static_cast<std::size_t>(first)]);
            items_.erase(items_.begin() + first);
            item->removeFromParent();
            source_->ReleaseItem(item.get(), old);
        }
        if (first < static_cast<int>(items_.size()))
        {
            // Closes the gap: the first row after the removed ones takes over their top, and the
            // rest follow by the same distance.
            const float delta = top - Top(items_[static_cast<std::size_t>(first)].get());
            for (std::size_t i = static_cast<std::size_t>(first); i < items_.size(); ++i)
                MoveBy(items_[i].get(), delta);
        }
        if (first == 0)
            topEdge_ = top;
    }
    // Counts the removed rows that lay before the created run. In the example above that is 2, so
    // the first index goes from 10 to 8, the new number of the old row 12.
    const long long before = std::clamp(std::min(end, static_cast<long long>(firstIndex_)) - index, 0LL,
                                        static_cast<long long>(count));
    firstIndex_ -= static_cast<int>(before);
    // The update reads the source's count, so the source must report the reduced count before it
    // calls this method.
    UpdateItems();
}

void List::OnItemsInserted(int index, int count)
{
    if (scroll_ == nullptr || count <= 0)
        return;
    const long long position = static_cast<long long>(index) - firstIndex_;
    // Rows inserted before the run only renumber it. An insertion exactly at the first index goes
    // into the run instead, and one past its end is left to the update.
    if (position < 0)
    {
        firstIndex_ += count;
    }
    else if (position < static_cast<long long>(items_.size()))
    {
        const auto at = static_cast<int>(position);
        const std::size_t before = items_.size();
        if (!CreateItems(at, count))
        {
            // A partial block would number the following items wrongly.
            Reload(firstIndex_);
            return;
        }
        const std::size_t last = static_cast<std::size_t>(at) + (items_.size() - before) - 1;
        // Measures the new rows from the first top to the last bottom. Two rows of 100 with
        // spacing 10 make a block of 210, so the rows after it move down by 220.
        const float block = Top(items_[static_cast<std::size_t>(at)].get()) - Bottom(items_[last].get());
        for (std::size_t i = last + 1; i < items_.size(); ++i)
            MoveBy(items_[i].get(), -(block + spacing_));
    }
    UpdateItems();
}

void List::OnReload(int index)
{
    Reload(index);
}

} // namespace Velmora::Kiln
