#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vector.h"
#include "engine/ui/ListView.h"

namespace kiln
{
class Sprite;
}

namespace kiln::ui
{

// A row (or column) of dots with a highlighted dot over the current page's, centred on its origin.
// The dots are protected children; the one under the highlight is hidden. Main thread only.
class PageViewIndicator : public ProtectedNode
{
public:
    [[nodiscard]] static PageViewIndicator* create();
    bool init() override;

    void setDirection(ScrollDirection direction);
    ScrollDirection getDirection() const { return _direction; }
    // Adds or removes dots (the first ones) until there are `numberOfTotalPages`.
    void reset(long long numberOfTotalPages);
    // Nothing for an index outside the dots.
    void indicate(long long index);

    void setSpaceBetweenIndexNodes(float space);
    void setIndexNodesScale(float scale);
    void setIndexNodesColor(const Color3B& color) { _indexNodesColor = color; }
    void setIndexNodesOpacity(std::uint8_t opacity) { _indexNodesOpacity = opacity; }
    // Borrowed.
    const Vector<Sprite*>& getIndexNodes() const { return _indexNodes; }
    Sprite* getCurrentIndexNode() const { return _currentIndexNode; }
    Sprite* getCurrentOverlappingIndexNode() const { return _currentOverlappingIndexNode; }

protected:
    PageViewIndicator() = default;
    ~PageViewIndicator() override = default;

private:
    void increaseNumberOfPages();
    void decreaseNumberOfPages();
    void rearrange();
    void showOverlappingDot();

    ScrollDirection _direction = ScrollDirection::HORIZONTAL;
    Vector<Sprite*> _indexNodes;                    // protected children too
    Sprite* _currentIndexNode = nullptr;            // a protected child
    Sprite* _currentOverlappingIndexNode = nullptr; // one of the dots
    float _spaceBetweenIndexNodes = 23.f;
    float _indexNodesScale = 1.f;
    Color3B _indexNodesColor = Color3B::WHITE;
    std::uint8_t _indexNodesOpacity = 255;
    bool _useDefaultTexture = true;
    std::string _indexNodesTextureFile;
    int _indexNodesTexType = 0;
};

// A list of pages exactly the size of the view, side by side (horizontal by default) and snapped so
// that one page fills the view: a slow release settles on the page nearest the centre, a swipe turns to
// the neighbouring page. The current page follows the content as it moves. An optional indicator shows
// the pages as dots. Main thread only.
class PageView : public ListView
{
public:
    [[nodiscard]] static PageView* create();

    std::string getDescription() const override { return "PageView"; }
    bool init() override;
    void doLayout() override;
    void setDirection(Direction direction) override;

    void addPage(Widget* page);
    void insertPage(Widget* page, long long index);
    // Recomputed from the content first while the layout is dirty.
    long long getCurrentPageIndex();
    // Centres the page at once; nothing for an index that names no page.
    void setCurrentPageIndex(long long index);
    // Scrolls to the page over the list's scroll time, or over `time` (the scroll time when negative).
    void scrollToItem(long long index);
    void scrollToItem(long long index, float time);
    using ListView::scrollToItem;

    // Attaches (or, with false, removes) the dot indicator.
    void setIndicatorEnabled(bool enabled);
    PageViewIndicator* getIndicator() const { return _indicator; }
    const Vec2& getIndicatorPositionAsAnchorPoint() const { return _indicatorPositionAsAnchorPoint; }

protected:
    PageView() = default;
    ~PageView() override = default;

    void remedyLayoutParameter(Widget* item) override;
    void onItemListChanged() override;
    void moveInnerContainer(const Vec2& delta, bool canStartBounceBack) override;
    void handlePressLogic(Touch* touch) override;
    void handleReleaseLogic(Touch* touch) override;
    float getAutoScrollStopEpsilon() const override { return _autoScrollStopEpsilon; }
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void refreshIndicatorPosition();
    long long centerPageIndex() const;

    PageViewIndicator* _indicator = nullptr; // a protected child
    Vec2 _indicatorPositionAsAnchorPoint = Vec2(0.5f, 0.1f);
    long long _currentPageIndex = -1;
    float _autoScrollStopEpsilon = 0.001f;
    bool _isTouchBegin = false;
};

} // namespace kiln::ui
