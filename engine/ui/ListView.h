#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"

namespace kiln::ui
{

// A scroll view whose content is an ordered list of item widgets stacked in one direction: each item
// gets a linear layout parameter (gravity across the list, margins between items, padding at the ends),
// the inner container is sized to fit them, taps on items are reported, and items can be scrolled or
// jumped to, or snapped to a point of the view after scrolling (magnetic scrolling). Every widget child
// is an item; the list holds a reference to each. Layout is lazy: at most once per visit. Main thread
// only.
class ListView : public ScrollView
{
public:
    enum class Gravity
    {
        LEFT = 0,
        RIGHT = 1,
        CENTER_HORIZONTAL = 2,
        TOP = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
    };
    enum class MagneticType
    {
        NONE = 0,
        CENTER = 1,
        BOTH_END = 2,
        LEFT = 3,
        RIGHT = 4,
        TOP = 5,
        BOTTOM = 6,
    };
    enum class EventType
    {
        ON_SELECTED_ITEM_START = 0,
        ON_SELECTED_ITEM_END = 1,
    };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    // An autoreleased vertical list; null when `init` fails.
    [[nodiscard]] static ListView* create();

    std::string getDescription() const override { return "ListView"; }
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, std::string_view name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    bool init() override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void requestDoLayout() override;
    void doLayout() override;
    void setDirection(Direction direction) override;
    void jumpToBottom() override;
    void jumpToTop() override;
    void jumpToLeft() override;
    void jumpToRight() override;
    void jumpToTopLeft() override;
    void jumpToTopRight() override;
    void jumpToBottomLeft() override;
    void jumpToBottomRight() override;
    void jumpToPercentVertical(float percent) override;
    void jumpToPercentHorizontal(float percent) override;
    void jumpToPercentBothDirection(const Vec2& percent) override;

    // ---- Items -------------------------------------------------------------------------------------------

    void pushBackCustomItem(Widget* item);
    // Refused (with a log line) for an index outside 0 to the item count.
    void insertCustomItem(Widget* item, long long index);
    // Borrowed; null outside the list.
    Widget* getItem(long long index) const;
    Vector<Widget*>& getItems() { return _items; }
    // -1 for null or an item not in the list.
    long long getIndex(const Widget* item) const;
    long long getCurSelectedIndex() const { return _curSelectedIndex; }

    // ---- Settings ----------------------------------------------------------------------------------------

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setMagneticType(MagneticType type);
    MagneticType getMagneticType() const { return _magneticType; }
    void setMagneticAllowedOutOfBoundary(bool allowed) { _magneticAllowedOutOfBoundary = allowed; }
    bool getMagneticAllowedOutOfBoundary() const { return _magneticAllowedOutOfBoundary; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setPadding(float left, float top, float right, float bottom);
    void setScrollDuration(float seconds) { _scrollTime = seconds; }
    float getScrollDuration() const { return _scrollTime; }

    // ---- Positions ---------------------------------------------------------------------------------------

    // Borrowed: the item whose anchored point is nearest the target (view-content space); null when empty.
    Widget* getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const;
    Widget* getCenterItemInCurrentView() const;
    // Puts the item's anchor point at the ratio of the view at once (within the bounds without bounce).
    void jumpToItem(long long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    // The same as an eased automatic scroll over the list's scroll time, or over `timeInSec`.
    void scrollToItem(long long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(long long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                      float timeInSec);

    // The item selection events; the widget's generic callback follows with the same code.
    void addEventListener(const ccListViewCallback& callback) { _listViewEventCallback = callback; }
    using ScrollView::addEventListener;

    // The anchor of a magnetic type, as fractions of a size ((0, 0) the bottom left).
    static Vec2 getAnchorPointByMagneticType(MagneticType type);
    bool isInnerContainerLayoutDirty() const { return _innerContainerDoLayoutDirty; }

protected:
    ListView();
    ~ListView() override;

    // ---- Hooks, after the scroll view's ------------------------------------------------------------------

    virtual void onItemListChanged();
    virtual void remedyLayoutParameter(Widget* item);

    Vec2 getHowMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO) override;
    void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) override;
    void handleReleaseLogic(Touch* touch) override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void startMagneticScroll();
    // The point of the item at the anchor, in the inner container's space.
    static Vec2 calculateItemPositionWithAnchor(const Widget* item, const Vec2& itemAnchorPoint);
    // The container position that puts the item's anchor point at the ratio of the view.
    Vec2 destinationOfItem(Widget* item, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const;
    void updateInnerContainerSize();
    void selectedItemEvent(TouchEventType event);
    void afterItemAdded(Node* child);

    RefPtr<Widget> _model;
    Vector<Widget*> _items;
    Gravity _gravity = Gravity::CENTER_VERTICAL;
    MagneticType _magneticType = MagneticType::NONE;
    bool _magneticAllowedOutOfBoundary = true;
    float _itemsMargin = 0.f;
    float _leftPadding = 0.f;
    float _topPadding = 0.f;
    float _rightPadding = 0.f;
    float _bottomPadding = 0.f;
    float _scrollTime = 1.f;
    long long _curSelectedIndex = -1;
    bool _innerContainerDoLayoutDirty = true;
    ccListViewCallback _listViewEventCallback;
};

} // namespace kiln::ui
