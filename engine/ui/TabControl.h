#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace kiln
{
class Label;
}

namespace kiln::ui
{

class Layout;
class TabControl;

// A tab's header: a check button with a title. A tap on an unselected header selects its tab.
class TabHeader : public AbstractCheckButton
{
public:
    enum class EventType
    {
        SELECTED = 0,
        UNSELECTED = 1,
    };

    // An autoreleased, unselected header without a cross, anchored at (0.5, 0); null when `init` fails.
    [[nodiscard]] static TabHeader* create();
    [[nodiscard]] static TabHeader* create(const std::string& titleStr, const std::string& backGround,
                                           const std::string& cross,
                                           TextureResType texType = TextureResType::LOCAL);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color4B& color);
    Color4B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _tabLabelFontSize; }
    // A font file (".fnt" in any case: bitmap font, else TrueType) when one exists, else a system font.
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    // Borrowed.
    Label* getTitleRenderer() const { return _tabLabelRender; }
    // The header's position in its control, -1 when it belongs to none.
    int getIndexInTabControl() const;
    // Borrowed: the control the header was inserted into, null when none or after it was destroyed.
    TabControl* getTabControl() const { return _tabView; }

protected:
    TabHeader() = default;
    ~TabHeader() override;

    void initRenderer() override;
    void onSizeChanged() override;
    void notifyRelease() override;
    void dispatchSelectChangedEvent(bool selected) override;
    void copySpecialProperties(Widget* model) override;
    void updateSizeAfterTitleChange();

    enum class FontType
    {
        SYSTEM = 0,
        TTF = 1,
        BMFONT = 2,
    };

    Label* _tabLabelRender = nullptr;
    float _tabLabelFontSize = 12.0f;
    TabControl* _tabView = nullptr;
    std::function<void(int, EventType)> _tabSelectedEvent;
    FontType _fontType = FontType::SYSTEM;
    std::string _fontName;

    friend class TabControl;
};

// Tabs, each a header and a container: the headers sit in a band along one side, the containers fill the
// rest, and only the selected tab's container is visible. The control owns the tab records; headers and
// containers are its protected children. Main thread only.
class TabControl : public Widget
{
public:
    enum class Dock
    {
        TOP = 0,
        LEFT = 1,
        BOTTOM = 2,
        RIGHT = 3,
    };
    enum class EventType
    {
        SELECT_CHANGED = 0,
    };
    using ccTabControlCallback = std::function<void(int tabIndex, EventType)>;

    // An autoreleased 200 x 200 control without tabs; null when `init` fails.
    [[nodiscard]] static TabControl* create();

    // An index past the end, or a missing header or container, is refused with a log line.
    void insertTab(int index, TabHeader* header, Layout* container);
    // A negative index or one past the end clears the selection (and still reports).
    void setSelectTab(int index);
    long long getTabCount() const { return static_cast<long long>(_tabItems.size()); }
    // Borrowed; null outside the list.
    TabHeader* getTabHeader(int index) const;
    Layout* getTabContainer(int index) const;
    int getSelectedTabIndex() const;
    int indexOfTabHeader(const TabHeader* header) const;

    // Whole points, truncated and held within the integer range (NaN gives 0).
    void setHeaderWidth(float headerWidth);
    float getHeaderWidth() const { return static_cast<float>(_headerWidth); }
    void setHeaderHeight(float headerHeight);
    int getHeaderHeight() const { return _headerHeight; }
    void setHeaderDockPlace(Dock dockPlace);
    Dock getHeaderDockPlace() const { return _headerDockPlace; }
    void setHeaderSelectedZoom(float zoom);
    float getHeaderSelectedZoom() const { return _currentHeaderZoom; }
    void ignoreHeadersTextureSize(bool ignore);
    bool isIgnoreHeadersTextureSize() const { return _ignoreHeaderTextureSize; }
    void setTabChangedEventListener(const ccTabControlCallback& callback) { _tabChangedCallback = callback; }

protected:
    TabControl();
    ~TabControl() override;

    void onSizeChanged() override;
    void copySpecialProperties(Widget* model) override;

    struct TabItem
    {
        TabHeader* header = nullptr;
        Layout* container = nullptr;
    };

    void dispatchSelectedTabChanged(int tabIndex, TabHeader::EventType eventType);
    void activeTabItem(TabItem* item);
    void deactiveTabItem(TabItem* item);
    void initTabHeadersPos(int startIndex);
    void initContainers();
    Vec2 getHeaderAnchorWithDock() const;

    ccTabControlCallback _tabChangedCallback;
    TabItem* _selectedItem = nullptr;
    int _headerHeight = 20;
    int _headerWidth = 50;
    Dock _headerDockPlace = Dock::TOP;
    Vec2 _containerPosition;
    Size _containerSize;
    float _currentHeaderZoom = 0.1f;
    bool _ignoreHeaderTextureSize = true;
    std::vector<std::unique_ptr<TabItem>> _tabItems;
};

} // namespace kiln::ui
