#pragma once

// The game's vertical list: shows the items of a source inside its descendant scroll view "Scroll" and
// creates only the items that overlap the view (plus at most one partly visible item at each edge),
// asking the source for them as they scroll in and handing them back as they leave. The inner container
// is never sized to the whole list: it grows and shifts in steps of 10000 points as the created range
// nears its ends, and every shift is compensated by a jump, so nothing moves on screen.
//
// The scroll view's inner container owns the item widgets (the list holds one more reference to each
// while it shows it). Without a "Scroll" the list stays inert. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "base/HandlerList.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/Kiln/ScrollEvents.h"

namespace Velmora::Kiln
{

// Hears the list's scroll-view events after the list has handled them.
class IListActionHandler
{
public:
    virtual ~IListActionHandler() = default;
    virtual void OnListAction(kiln::ui::ScrollView::EventType type) = 0;
};

class List : public kiln::ui::Layout,
             public QethGames::Kiln::ILoadable,
             public QethGames::Kiln::ILayout,
             public IItemsHandler
{
public:
    // The step by which the inner container grows and shifts.
    static constexpr float kContainerStep = 10000.0f;

    // Registers with the source; autoreleased, null when allocation or init fails.
    [[nodiscard]] static List* Create(std::shared_ptr<IListItemsSource> source);

    // Finds "Scroll", listens to it, gives it the list's size without its own bars, and takes the
    // source's first index.
    void OnLoad() override;
    // Lays the scroll view out, then rebuilds from the current first index. Rows standing that were built
    // for the same width, item count and spacing are the rows a rebuild would make: they stay, and are
    // only placed again when the view's height changed.
    bool Layout() override;
    // Sets the node's size only.
    void setContentSize(const kiln::Size& size) override;
    void cleanup() override;

    // Brings the item's top to the view's top (one scroll margin below it, except at the ends).
    void ScrollToItem(int index);
    // Animates from the first created item to the item over one second.
    void ScrollToItemAnimated(int index);
    // Animates between two scroll offsets over one second with a cubic ease.
    void JumpVerticalAnimated(float from, float to);
    // The item whose top is nearest the view's top; the first index without items.
    int GetTopItemIndex() const;

    void OnItemResized(int index, const kiln::Size& previousSize) override;
    void OnItemsRemoved(int index, int count) override;
    void OnItemsInserted(int index, int count) override;
    void OnReload(int index) override;

    void OnScrollEvent(kiln::ui::ScrollView::EventType type);

    void AddActionHandler(IListActionHandler* handler, int priority = 0)
    {
        actionHandlers_.Add(handler, priority);
    }
    void RemoveActionHandler(IListActionHandler* handler) { actionHandlers_.Remove(handler); }

    void SetSpacing(float spacing) { spacing_ = spacing; }
    void SetTopPadding(float padding) { topPadding_ = padding; }
    void SetBottomPadding(float padding) { bottomPadding_ = padding; }
    void SetScrollMargin(float margin) { scrollMargin_ = margin; }
    float GetSpacing() const { return spacing_; }
    float GetTopPadding() const { return topPadding_; }
    float GetBottomPadding() const { return bottomPadding_; }
    float GetScrollMargin() const { return scrollMargin_; }

    // Borrowed; null before load or without "Scroll".
    kiln::ui::ScrollView* GetScrollView() const { return scroll_; }
    const std::shared_ptr<IListItemsSource>& GetSource() const { return source_; }
    int GetFirstIndex() const { return firstIndex_; }
    int GetCreatedCount() const { return static_cast<int>(items_.size()); }
    // The created item at a position among the created ones (borrowed), null outside.
    kiln::ui::Widget* GetCreatedItem(int position) const;
    float GetTopEdge() const { return topEdge_; }

    // The scroll offset shown now (0 with the container's top at the view's top).
    float GetOffset() const;
    // Jumps to a scroll offset, limited to the container's range.
    void JumpToOffset(float offset);

protected:
    explicit List(std::shared_ptr<IListItemsSource> source);
    ~List() override;

private:
    // Raises the update depth for its lifetime.
    class Updating;

    float ViewHeight() const;
    float ViewTop() const;
    float ViewBottom() const;
    static float Top(const kiln::ui::Widget* item);
    static float Bottom(const kiln::ui::Widget* item);
    static void MoveBy(kiln::ui::Widget* item, float dy);
    bool HasMoreBelow() const;
    // The bottom of the last created item, or the top edge without items.
    float LastBottom() const;

    // Creates `count` items at a position among the created ones; false when the source made none.
    bool CreateItems(int position, int count);
    // Creates the item just above the first one; false when the source made none.
    bool AddAbove();
    void ReleaseAt(int position);
    void ReleaseAll();
    void UpdateItems();
    void AdjustContainer();
    void BuildFrom(int index);
    // The inner container emptied to its first step, its top edge at the top.
    void ResetContainer();
    // Rows added below, then above, until they cover the view; then `index` shown and the build noted.
    void CoverViewAndShow(int index);
    void ShowItem(int index);
    void Reload(int index);
    // Places the standing rows as a rebuild from the first index would, for the view's height now.
    void Rearrange();
    void StopAnimation();
    // The index among the created items nearest the view's top, or -1 without items.
    int NearestTopPosition() const;

    Velmora::HandlerList<IListActionHandler> actionHandlers_;
    std::vector<kiln::RefPtr<kiln::ui::Widget>> items_;
    kiln::ui::ScrollView* scroll_ = nullptr;
    std::shared_ptr<IListItemsSource> source_;
    float topEdge_ = 0.0f;
    float spacing_ = 0.0f;
    float topPadding_ = 0.0f;
    float bottomPadding_ = 0.0f;
    float scrollMargin_ = 0.0f;
    int firstIndex_ = 0;
    // The row the last reload was asked to show, kept until a build stands or the player's finger moves
    // the list: rows first built before the view has its size fill it from above that row, and the build
    // the size brings shows the row again rather than the first of those.
    std::optional<int> asked_;
    int updateDepth_ = 0;
    // Offsets of a running animation move with every container shift made meanwhile.
    float animationShift_ = 0.0f;
    bool animating_ = false;
    bool sourceRefusalLogged_ = false;
    // What the standing rows were built for, as `Layout` compares it.
    struct Build
    {
        float width = 0.0f;
        float viewHeight = 0.0f;
        float spacing = 0.0f;
        float topPadding = 0.0f;
        float bottomPadding = 0.0f;
        int count = 0;
        bool operator==(const Build&) const = default;
    };
    Build CurrentBuild() const;
    std::optional<Build> built_;
    std::shared_ptr<IListItemsSource> registeredSource_;
    bool registered_ = false;
    ScrollEvents::Token scrollEvents_;
};

} // namespace Velmora::Kiln
