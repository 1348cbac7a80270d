// Tab headers and the tab control: insertion, the dock geometry, selection and its events, header
// titles, and the control's link from its headers, which the control clears when it is destroyed.

#include "engine/ui/TabControl.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scale9Sprite.h"

namespace
{
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{

// The one tag goes on every protected child added here: header images, labels, tabs' headers and
// containers. It therefore cannot tell them apart, and lookups go through the stored pointers.
constexpr int RENDERER_TAG = -1;
constexpr int HEADER_IMAGE_Z = -2;
constexpr int HEADER_LABEL_Z = -1;
// Within the control, containers at -3 lie under headers at -2, and the selected header at -1 lies
// over its neighbours, which it overlaps once it is zoomed. The header's image and label orders
// above apply inside a header and do not mix with these.
constexpr int CONTAINER_Z = -3;
constexpr int HEADER_Z = -2;
constexpr int SELECTED_HEADER_Z = -1;

std::string lowerCased(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes in a path.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

// ---- Header ---------------------------------------------------------------------------------------------

TabHeader* TabHeader::create()
{
    auto* header = new TabHeader();
    // Until autorelease is called the caller-side reference is still held here, so a failed init
    // can be undone with a plain delete. After autorelease the pool would release the header a
    // second time.
    if (!header->init())
    {
        delete header;
        return nullptr;
    }
    header->_frontCrossRenderer->setVisible(false);
    header->setAnchorPoint(Vec2(0.5f, 0.0f));
    header->autorelease();
    return header;
}

TabHeader* TabHeader::create(const std::string& titleStr, const std::string& backGround,
                             const std::string& cross, TextureResType texType)
{
    auto* header = new TabHeader();
    if (!header->init(backGround, "", cross, "", "", texType))
    {
        delete header;
        return nullptr;
    }
    header->_frontCrossRenderer->setVisible(false);
    // The title must wait until init has succeeded: setTitleText dereferences the label, which is
    // null until initRenderer has created it.
    header->setTitleText(titleStr);
    header->setAnchorPoint(Vec2(0.5f, 0.0f));
    header->autorelease();
    return header;
}

TabHeader::~TabHeader()
{
    _tabView = nullptr;
    _tabSelectedEvent = nullptr;
}

void TabHeader::initRenderer()
{
    // The loop runs over the addresses of the member pointers, so each new sprite is stored in its
    // member as well as added as a child.
    for (Scale9Sprite** renderer :
         {&_backGroundBoxRenderer, &_backGroundSelectedBoxRenderer, &_frontCrossRenderer,
          &_backGroundBoxDisabledRenderer, &_frontCrossDisabledRenderer})
    {
        *renderer = Scale9Sprite::create();
        (*renderer)->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
        addProtectedChild(*renderer, HEADER_IMAGE_Z, RENDERER_TAG);
    }
    _tabLabelRender = Label::create();
    addProtectedChild(_tabLabelRender, HEADER_LABEL_Z, RENDERER_TAG);
}

void TabHeader::updateSizeAfterTitleChange()
{
    // A title change leaves the header at its custom size; the text does not widen it. The
    // qualified call bypasses virtual dispatch, so onSizeChanged is called by hand afterwards to
    // centre the label again.
    ProtectedNode::setContentSize(_customSize);
    onSizeChanged();
}

void TabHeader::setTitleText(const std::string& text)
{
    if (text == _tabLabelRender->getString())
        return;
    _tabLabelRender->setString(text);
    updateSizeAfterTitleChange();
    _tabLabelRender->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

std::string TabHeader::getTitleText() const
{
    return _tabLabelRender->getString();
}

void TabHeader::setTitleColor(const Color4B& color)
{
    _tabLabelRender->setTextColor(color);
}

Color4B TabHeader::getTitleColor() const
{
    return _tabLabelRender->getTextColor();
}

void TabHeader::setTitleFontSize(float size)
{
    // The size is stored before the switch, so it survives even when the current font cannot use
    // it. With a bitmap font, setting 20 changes nothing on screen, but a later setTitleFontName
    // to a TrueType file picks up the 20.
    _tabLabelFontSize = size;
    switch (_fontType)
    {
    case FontType::TTF:
    {
        TTFConfig config = _tabLabelRender->getTTFConfig();
        config.fontSize = size;
        (void)_tabLabelRender->setTTFConfig(config); // a font that fails keeps the label as it was
        break;
    }
    case FontType::SYSTEM:
        _tabLabelRender->setSystemFontSize(size);
        break;
    case FontType::BMFONT:
        return;
    }
    updateSizeAfterTitleChange();
}

void TabHeader::setTitleFontName(const std::string& fontName)
{
    if (FileUtils::getInstance()->isFileExist(fontName))
    {
        // Lower-casing a copy makes "Title.FNT" match as a bitmap font, while the label still gets
        // the path in its original case, which matters on case-sensitive file systems.
        if (lowerCased(fontName).find(".fnt") != std::string::npos)
        {
            (void)_tabLabelRender->setBMFontFilePath(fontName); // a bad font keeps the label as it was
            _fontType = FontType::BMFONT;
        }
        else
        {
            TTFConfig config = _tabLabelRender->getTTFConfig();
            config.fontFilePath = fontName;
            config.fontSize = _tabLabelFontSize;
            (void)_tabLabelRender->setTTFConfig(config); // likewise
            _fontType = FontType::TTF;
        }
    }
    else
    {
        _tabLabelRender->setSystemFontName(fontName);
        // _fontType still holds the previous kind here, so the refresh is requested just when
        // leaving TrueType. Assigning SYSTEM before this test would make it never true.
        if (_fontType == FontType::TTF)
            _tabLabelRender->requestSystemFontRefresh();
        _tabLabelRender->setSystemFontSize(_tabLabelFontSize);
        _fontType = FontType::SYSTEM;
    }
    _fontName = fontName;
    updateSizeAfterTitleChange();
}

std::string TabHeader::getTitleFontName() const
{
    // For system and TrueType fonts the label is asked, so the answer is what the label holds now.
    // For a bitmap font the name comes from the copy kept by setTitleFontName.
    switch (_fontType)
    {
    case FontType::SYSTEM:
        return _tabLabelRender->getSystemFontName();
    case FontType::TTF:
        return _tabLabelRender->getTTFConfig().fontFilePath;
    case FontType::BMFONT:
        return _fontName;
    }
    return {};
}

void TabHeader::onSizeChanged()
{
    AbstractCheckButton::onSizeChanged();
    // The label is placed at the middle of the new size: a 50 x 20 header puts it at (25, 10).
    _tabLabelRender->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

int TabHeader::getIndexInTabControl() const
{
    // The index is looked up on each call and not stored, so it stays right when a tab inserted
    // earlier in the list shifts this one.
    return _tabView != nullptr ? _tabView->indexOfTabHeader(this) : -1;
}

void TabHeader::notifyRelease()
{
    // The reference keeps the header alive to the end of the method. Callbacks run below may drop
    // the control's or the caller's reference, and _isSelected is read after the base call.
    const RefPtr<Ref> alive(this);
    AbstractCheckButton::notifyRelease();
    // A tap can select a header but not unselect it: on the selected one this does nothing
    // further. Otherwise the dispatch reaches the control through _tabSelectedEvent, and the
    // control then deactivates the tab selected before.
    if (!_isSelected)
    {
        setSelected(true);
        dispatchSelectChangedEvent(true);
    }
}

void TabHeader::dispatchSelectChangedEvent(bool selected)
{
    // A header outside a control reports nothing, not even to _eventCallback.
    if (_tabView == nullptr)
        return;
    const RefPtr<Ref> alive(this);
    const EventType type = selected ? EventType::SELECTED : EventType::UNSELECTED;
    const int index = _tabView->indexOfTabHeader(this);
    // The control is told first, so by the time _eventCallback runs the selection and the visible
    // container have already changed. The index is taken before either callback can alter the
    // list.
    if (_tabSelectedEvent && index >= 0)
        _tabSelectedEvent(index, type);
    if (_eventCallback)
        _eventCallback(this, static_cast<int>(type));
}

void TabHeader::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<TabHeader*>(widget);
    if (model == nullptr)
        return;
    AbstractCheckButton::copySpecialProperties(widget);
    _fontType = model->_fontType;
    _tabLabelFontSize = model->_tabLabelFontSize;
    // _tabView is not copied, so a clone dispatches nothing until it is inserted into a control,
    // and insertTab then replaces this handler with one bound to that control.
    _tabSelectedEvent = model->_tabSelectedEvent;
}

// ---- Control --------------------------------------------------------------------------------------------

TabControl* TabControl::create()
{
    auto* control = new TabControl();
    if (!control->init())
    {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

TabControl::TabControl()
{
    // Member initialisers have run before this body, so any layout triggered by the size already
    // sees the 50 x 20 header, the top dock and an empty tab list.
    setContentSize(Size(200, 200));
}

TabControl::~TabControl()
{
    // A header may outlive the control if someone else holds a reference. Its back pointer and its
    // handler, which captures this control, are cleared while the headers are still held as
    // children, which the base destructor releases later.
    for (const auto& item : _tabItems)
    {
        item->header->_tabView = nullptr;
        item->header->_tabSelectedEvent = nullptr;
    }
    _tabItems.clear();
    _tabChangedCallback = nullptr;
}

int TabControl::indexOfTabHeader(const TabHeader* header) const
{
    for (std::size_t i = 0; i < _tabItems.size(); ++i)
    {
        if (_tabItems[i]->header == header)
            return static_cast<int>(i);
    }
    return -1;
}

TabHeader* TabControl::getTabHeader(int index) const
{
    return index >= 0 && index < static_cast<int>(_tabItems.size()) ? _tabItems[index]->header : nullptr;
}

Layout* TabControl::getTabContainer(int index) const
{
    return index >= 0 && index < static_cast<int>(_tabItems.size()) ? _tabItems[index]->container : nullptr;
}

int TabControl::getSelectedTabIndex() const
{
    // The position is derived from the selected record. If tab 0 is selected and another is
    // inserted at 0, the record stays selected and this returns 1.
    return _selectedItem != nullptr ? indexOfTabHeader(_selectedItem->header) : -1;
}

Vec2 TabControl::getHeaderAnchorWithDock() const
{
    // The anchor is the middle of the header's edge that touches the containers. A zoomed header
    // thus grows away from the container: docked at the top it stands on its bottom edge, docked
    // left it is pinned at its right edge. initTabHeadersPos computes positions for these anchors,
    // so the two must change together.
    switch (_headerDockPlace)
    {
    case Dock::LEFT:
        return Vec2(1.0f, 0.5f);
    case Dock::BOTTOM:
        return Vec2(0.5f, 1.0f);
    case Dock::RIGHT:
        return Vec2(0.0f, 0.5f);
    default:
        return Vec2(0.5f, 0.0f);
    }
}

void TabControl::insertTab(int index, TabHeader* header, Layout* container)
{
    KILN_CHECK_RETURN(header != nullptr && container != nullptr, , logger,
                      "tab without a header or a container refused");
    const int count = static_cast<int>(_tabItems.size());
    // An index equal to the count is accepted and appends: with 3 tabs, 0 to 3 are valid.
    KILN_CHECK_RETURN(index >= 0 && index <= count, , logger, "tab at index {} of {} tabs refused", index,
                      count);
    addProtectedChild(container, CONTAINER_Z, RENDERER_TAG);
    addProtectedChild(header, HEADER_Z, RENDERER_TAG);
    // Records are allocated singly because _selectedItem is a raw pointer to one of them.
    // Inserting moves the owning pointers inside the vector, but the records keep their addresses.
    auto item = std::make_unique<TabItem>();
    item->header = header;
    item->container = container;
    TabItem* inserted = item.get();
    _tabItems.insert(_tabItems.begin() + index, std::move(item));

    // From here a tap on the header finds its way back: the handler passes the header's index and
    // event to dispatchSelectedTabChanged.
    header->_tabView = this;
    header->_tabSelectedEvent = [this](int tabIndex, TabHeader::EventType eventType)
    { dispatchSelectedTabChanged(tabIndex, eventType); };

    // The first tab is selected at once, so a listener is called from inside insertTab, before the
    // header and container get their geometry below. Later tabs start deactivated and leave the
    // selection alone.
    if (_tabItems.size() == 1)
        setSelectTab(0);
    else
        deactiveTabItem(inserted);

    const float w = static_cast<float>(_headerWidth);
    const float h = static_cast<float>(_headerHeight);
    header->setContentSize(Size(w, h));
    header->setAnchorPoint(getHeaderAnchorWithDock());
    // The two flags are meant to be opposites: when the control ignores texture sizes, the header
    // must not adapt to its content. Equal values therefore mean a mismatch. With both true, the
    // header's flag becomes false and the 50 x 20 size is applied again after the switch.
    if (header->isIgnoreContentAdaptWithSize() == _ignoreHeaderTextureSize)
    {
        header->ignoreContentAdaptWithSize(!_ignoreHeaderTextureSize);
        if (_ignoreHeaderTextureSize)
            header->setContentSize(Size(w, h));
        header->refitMarks();
    }
    // Headers before the new one keep their places, so positions are computed from its index on.
    initTabHeadersPos(index);
    // A zero size means the shared container area has not been worked out yet, so it is computed
    // and given to all containers. Otherwise the new container just takes the stored area.
    if (_containerSize.equals(Size::ZERO))
    {
        initContainers();
    }
    else
    {
        container->setPosition(_containerPosition);
        container->setContentSize(_containerSize);
    }
}

void TabControl::initTabHeadersPos(int startIndex)
{
    const float w = static_cast<float>(_headerWidth);
    const float h = static_cast<float>(_headerHeight);
    const float width = _contentSize.width;
    const float height = _contentSize.height;
    for (int i = std::max(0, startIndex); i < static_cast<int>(_tabItems.size()); ++i)
    {
        const float n = static_cast<float>(i);
        Vec2 position;
        // Headers run left to right along the top or bottom and downwards along the sides. In a
        // 200 x 200 control with 50 x 20 headers, tab 2 at the top lands at (25 + 100, 180) =
        // (125, 180), and tab 1 on the left at (50, 200 - 10 - 20) = (50, 170).
        switch (_headerDockPlace)
        {
        case Dock::TOP:
            position = Vec2(w / 2.0f + n * w, height - h);
            break;
        case Dock::LEFT:
            position = Vec2(w, height - h / 2.0f - n * h);
            break;
        case Dock::BOTTOM:
            position = Vec2(w / 2.0f + n * w, h);
            break;
        case Dock::RIGHT:
            position = Vec2(width - w, height - h / 2.0f - n * h);
            break;
        default:
            position = Vec2(w / 2.0f, height - h);
            break;
        }
        _tabItems[static_cast<std::size_t>(i)]->header->setPosition(position);
    }
}

void TabControl::initContainers()
{
    const float w = static_cast<float>(_headerWidth);
    const float h = static_cast<float>(_headerHeight);
    // The header band is cut from one side and the rest goes to the containers. For 200 x 200 and
    // 50 x 20 headers, top gives 200 x 180 at the origin, bottom the same size at (0, 20), and
    // left 150 x 200 at (50, 0). The result is kept for tabs inserted later.
    switch (_headerDockPlace)
    {
    case Dock::TOP:
        _containerPosition = Vec2::ZERO;
        _containerSize = Size(_contentSize.width, _contentSize.height - h);
        break;
    case Dock::LEFT:
        _containerPosition = Vec2(w, 0.0f);
        _containerSize = Size(_contentSize.width - w, _contentSize.height);
        break;
    case Dock::BOTTOM:
        _containerPosition = Vec2(0.0f, h);
        _containerSize = Size(_contentSize.width, _contentSize.height - h);
        break;
    case Dock::RIGHT:
        _containerPosition = Vec2::ZERO;
        _containerSize = Size(_contentSize.width - w, _contentSize.height);
        break;
    default:
        break;
    }
    for (const auto& item : _tabItems)
    {
        item->container->setPosition(_containerPosition);
        item->container->setContentSize(_containerSize);
    }
}

void TabControl::setSelectTab(int index)
{
    dispatchSelectedTabChanged(index, TabHeader::EventType::SELECTED);
}

void TabControl::activeTabItem(TabItem* item)
{
    item->header->setLocalZOrder(SELECTED_HEADER_Z);
    // The zoom is added to 1, so the default 0.1 shows the selected header at 1.1 times its size.
    item->header->setScale(1.0f + _currentHeaderZoom);
    item->header->setSelected(true);
    item->container->setVisible(true);
    _reorderProtectedChildDirty = true;
}

void TabControl::deactiveTabItem(TabItem* item)
{
    item->header->setLocalZOrder(HEADER_Z);
    item->header->setScale(1.0f);
    item->header->setSelected(false);
    item->container->setVisible(false);
    _reorderProtectedChildDirty = true;
}

void TabControl::dispatchSelectedTabChanged(int tabIndex, TabHeader::EventType eventType)
{
    const int count = static_cast<int>(_tabItems.size());
    const bool inRange = tabIndex >= 0 && tabIndex < count;
    if (eventType == TabHeader::EventType::SELECTED)
    {
        // The old tab is deactivated before the new one is activated. Selecting the current tab
        // again passes through both steps and ends active; an out-of-range index stops after the
        // first and leaves nothing selected.
        if (_selectedItem != nullptr)
            deactiveTabItem(_selectedItem);
        _selectedItem = nullptr;
        if (inRange)
        {
            _selectedItem = _tabItems[static_cast<std::size_t>(tabIndex)].get();
            activeTabItem(_selectedItem);
        }
    }
    else if (inRange && _selectedItem == _tabItems[static_cast<std::size_t>(tabIndex)].get())
    {
        deactiveTabItem(_selectedItem);
        _selectedItem = nullptr;
    }
    // The listener runs last, when the state is settled, and gets the resulting selection, not the
    // requested index: asking for 5 of 3 tabs reports -1. It is also called when the selection did
    // not change.
    if (_tabChangedCallback)
        _tabChangedCallback(getSelectedTabIndex(), EventType::SELECT_CHANGED);
}

void TabControl::setHeaderWidth(float headerWidth)
{
    _headerWidth = saturatingCast<int>(headerWidth);
    // Along the top or bottom the width is the spacing between headers: going from 50 to 80 moves
    // tab 1 from x = 75 to x = 120.
    if (_headerDockPlace == Dock::TOP || _headerDockPlace == Dock::BOTTOM)
        initTabHeadersPos(0);
    if (_headerDockPlace == Dock::LEFT || _headerDockPlace == Dock::RIGHT)
        initContainers();
}

void TabControl::setHeaderHeight(float headerHeight)
{
    _headerHeight = saturatingCast<int>(headerHeight);
    if (_headerDockPlace == Dock::LEFT || _headerDockPlace == Dock::RIGHT)
        initTabHeadersPos(0);
    // Here the height is the thickness of the band, so it changes what is left for the containers:
    // 30 instead of 20 leaves 170 of 200.
    if (_headerDockPlace == Dock::TOP || _headerDockPlace == Dock::BOTTOM)
        initContainers();
}

void TabControl::setHeaderDockPlace(Dock dockPlace)
{
    if (dockPlace == _headerDockPlace)
        return;
    _headerDockPlace = dockPlace;
    initTabHeadersPos(0);
    initContainers();
    const Vec2 anchor = getHeaderAnchorWithDock();
    for (const auto& item : _tabItems)
        item->header->setAnchorPoint(anchor);
}

void TabControl::setHeaderSelectedZoom(float zoom)
{
    if (zoom == _currentHeaderZoom)
        return;
    _currentHeaderZoom = zoom;
    // Just the selected header carries the zoom; the others take the new value in activeTabItem
    // when they are selected.
    if (_selectedItem != nullptr)
        _selectedItem->header->setScale(1.0f + zoom);
}

void TabControl::ignoreHeadersTextureSize(bool ignore)
{
    if (ignore == _ignoreHeaderTextureSize)
        return;
    _ignoreHeaderTextureSize = ignore;
    for (const auto& item : _tabItems)
    {
        item->header->ignoreContentAdaptWithSize(!ignore);
        if (ignore)
            item->header->setContentSize(
                Size(static_cast<float>(_headerWidth), static_cast<float>(_headerHeight)));
        item->header->refitMarks();
    }
}

void TabControl::onSizeChanged()
{
    // Both results depend on the control's size. Growing from 200 to 300 high with a top dock
    // moves the headers from y = 180 to 280 and the containers from 180 to 280 high.
    initTabHeadersPos(0);
    initContainers();
}

void TabControl::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<TabControl*>(widget);
    if (model == nullptr)
        return;
    Widget::copySpecialProperties(widget);
    _headerHeight = model->_headerHeight;
    _headerWidth = model->_headerWidth;
    _headerDockPlace = model->_headerDockPlace;
    _currentHeaderZoom = model->_currentHeaderZoom;
    // Settings are copied, but tabs and the selection are not, and the clone reports to a copy of
    // the model's callback.
    _tabChangedCallback = model->_tabChangedCallback;
}

} // namespace kiln::ui
