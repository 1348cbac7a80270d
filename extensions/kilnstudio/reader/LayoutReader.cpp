#include "extensions/kilnstudio/reader/LayoutReader.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

namespace
{
using kiln::ui::Layout;

Layout::BackgroundColorType colorTypeOf(int index)
{
    return index >= 0 && index <= 2 ? static_cast<Layout::BackgroundColorType>(index)
                                    : Layout::BackgroundColorType::NONE;
}

// Fields 0 to 11 are the same in the layout, scroll view and list view tables. Steps before the common
// widget options: clipping, nine-slice flag, the colours (type before the colours, so that the layer that
// takes them exists), the background image, then the node's colour and opacity.
template <typename Option> void applyBackground(Layout* layout, const Option* option)
{
    layout->setClippingEnabled(option->clipAble());
    layout->setBackgroundImageScale9Enabled(option->scale9Enable());
    if (const auto* vector = option->colorVector())
        layout->setBackgroundColorVector(kiln::Vec2(vector->x(), vector->y()));
    layout->setBackgroundColorType(colorTypeOf(option->comboBoxIndex()));
    if (option->firstColor() != nullptr && option->endColor() != nullptr)
        layout->setBackgroundGradientColors(color3Of(*option->firstColor()), color3Of(*option->endColor()));
    if (const auto* single = option->singleColor())
        layout->setBackgroundColor(color3Of(*single));
    layout->setBackgroundColorOpacity(option->backColorAlpha());
    loadTexture(option->fileData(), [layout](const std::string& path, kiln::ui::Widget::TextureResType type)
                { layout->setBackgroundImage(path, type); });
    if (const schema::CommonNodeOption* common = option->nodeOptions())
    {
        if (const auto* color = common->color())
            layout->setColor(color3Of(*color));
        layout->setOpacity(common->alpha());
    }
}

// Last, so that it wins over the common size: the nine-slice size, or the common size unless the widget
// ignores its content size.
template <typename Option> void applySize(Layout* layout, const Option* option)
{
    if (option->scale9Enable())
    {
        if (const auto* insets = option->capInsets())
            layout->setBackgroundImageCapInsets(rectOf(*insets));
        if (const auto* size = option->scale9Size())
            layout->setContentSize(sizeOf(*size));
        return;
    }
    const schema::CommonNodeOption* common = option->nodeOptions();
    if (!layout->isIgnoreContentAdaptWithSize() && common != nullptr && common->size() != nullptr)
        layout->setContentSize(sizeOf(*common->size()));
}

kiln::ui::ScrollView::Direction directionOf(int type)
{
    return type >= 0 && type <= 3 ? static_cast<kiln::ui::ScrollView::Direction>(type)
                                  : kiln::ui::ScrollView::Direction::NONE;
}

void applyGravity(kiln::ui::ListView* list, bool vertical, const flatbuffers::String* alignment)
{
    using Gravity = kiln::ui::ListView::Gravity;
    const std::string_view text = alignment != nullptr ? alignment->string_view() : std::string_view();
    if (vertical)
    {
        if (text.empty())
            list->setGravity(Gravity::LEFT);
        else if (text == "Align_Right")
            list->setGravity(Gravity::RIGHT);
        else if (text == "Align_HorizontalCenter")
            list->setGravity(Gravity::CENTER_HORIZONTAL);
        return;
    }
    if (text.empty())
        list->setGravity(Gravity::TOP);
    else if (text == "Align_Bottom")
        list->setGravity(Gravity::BOTTOM);
    else if (text == "Align_VerticalCenter")
        list->setGravity(Gravity::CENTER_VERTICAL);
}
} // namespace

// ---- Layout
// --------------------------------------------------------------------------------------------------

LayoutReader* LayoutReader::getInstance()
{
    static auto* instance = new LayoutReader();
    return instance;
}

kiln::Ref* LayoutReader::createInstance()
{
    return getInstance();
}

void LayoutReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* layout = dynamic_cast<Layout*>(node);
    if (layout == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::LayoutOption>(options, "LayoutOption");
    if (option == nullptr)
        return;
    applyBackground(layout, option);
    applyCommonOptions(layout, option->nodeOptions());
    applySize(layout, option);
}

kiln::Node* LayoutReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::LayoutOption>(options, "LayoutOption"))
        return nullptr;
    Layout* layout = Layout::create();
    if (layout != nullptr)
        applyOptions(layout, options);
    return layout;
}

// ---- Scroll view
// ---------------------------------------------------------------------------------------------

ScrollViewReader* ScrollViewReader::getInstance()
{
    static auto* instance = new ScrollViewReader();
    return instance;
}

kiln::Ref* ScrollViewReader::createInstance()
{
    return getInstance();
}

void ScrollViewReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* scrollView = dynamic_cast<kiln::ui::ScrollView*>(node);
    if (scrollView == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::ScrollViewOption>(options, "ScrollViewOption");
    if (option == nullptr)
        return;
    applyBackground(scrollView, option);
    if (const auto* inner = option->innerNodeSize())
        scrollView->setInnerContainerSize(sizeOf(*inner));
    // The direction first: the bar settings go to the bars that exist then.
    scrollView->setDirection(directionOf(option->scrollDirectionType()));
    scrollView->setBounceEnabled(option->isBounceEnabled());
    scrollView->setScrollBarEnabled(option->barEnabled());
    if (option->barEnabled())
    {
        scrollView->setScrollBarAutoHideEnabled(option->barAutoHide());
        scrollView->setScrollBarAutoHideTime(option->barAutoHideTime());
    }
    applyCommonOptions(scrollView, option->nodeOptions());
    applySize(scrollView, option);
}

kiln::Node* ScrollViewReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::ScrollViewOption>(options, "ScrollViewOption"))
        return nullptr;
    kiln::ui::ScrollView* scrollView = kiln::ui::ScrollView::create();
    if (scrollView != nullptr)
        applyOptions(scrollView, options);
    return scrollView;
}

// ---- List view
// -----------------------------------------------------------------------------------------------

ListViewReader* ListViewReader::getInstance()
{
    static auto* instance = new ListViewReader();
    return instance;
}

kiln::Ref* ListViewReader::createInstance()
{
    return getInstance();
}

void ListViewReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* list = dynamic_cast<kiln::ui::ListView*>(node);
    if (list == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::ListViewOption>(options, "ListViewOption");
    if (option == nullptr)
        return;
    applyBackground(list, option);
    list->setBounceEnabled(option->isBounceEnabled());
    const std::string_view direction =
        option->directionType() != nullptr ? option->directionType()->string_view() : std::string_view();
    if (direction.empty())
    {
        list->setDirection(kiln::ui::ScrollView::Direction::HORIZONTAL);
        applyGravity(list, false, option->verticalType());
    }
    else if (direction == "Vertical")
    {
        list->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
        applyGravity(list, true, option->horizontalType());
    }
    list->setItemsMargin(static_cast<float>(option->itemMargin()));
    applyCommonOptions(list, option->nodeOptions());
    applySize(list, option);
}

kiln::Node* ListViewReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::ListViewOption>(options, "ListViewOption"))
        return nullptr;
    kiln::ui::ListView* list = kiln::ui::ListView::create();
    if (list != nullptr)
        applyOptions(list, options);
    return list;
}

// ---- Page view
// -----------------------------------------------------------------------------------------------

PageViewReader* PageViewReader::getInstance()
{
    static auto* instance = new PageViewReader();
    return instance;
}

kiln::Ref* PageViewReader::createInstance()
{
    return getInstance();
}

kiln::Node* PageViewReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::LayoutOption>(options, "LayoutOption"))
        return nullptr;
    kiln::ui::PageView* pageView = kiln::ui::PageView::create();
    if (pageView != nullptr)
        applyOptions(pageView, options);
    return pageView;
}

// ---- 1.x layouts ------------------------------------------------------------------------------------------

namespace
{
std::uint8_t byteOf(int value)
{
    return static_cast<std::uint8_t>(value);
}

// A float value truncated toward zero, held to the int range.
int truncated(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

struct JsonColorDefaults
{
    kiln::Color3B solid;
    kiln::Color3B end;
};

// The editor's default background colours, by the most derived kind of layout.
JsonColorDefaults jsonColorDefaultsOf(const Layout* layout)
{
    if (dynamic_cast<const kiln::ui::PageView*>(layout) != nullptr)
        return {{150, 150, 100}, {255, 150, 100}};
    if (dynamic_cast<const kiln::ui::ListView*>(layout) != nullptr)
        return {{150, 150, 255}, {150, 150, 255}};
    if (dynamic_cast<const kiln::ui::ScrollView*>(layout) != nullptr)
        return {{255, 150, 100}, {255, 150, 100}};
    return {{150, 200, 255}, {150, 200, 255}};
}

kiln::Color3B jsonColor(const rapidjson::Value& options, const char* r, const char* g, const char* b,
                        const kiln::Color3B& defaults)
{
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    return {byteOf(json->getInt(options, r, defaults.r)), byteOf(json->getInt(options, g, defaults.g)),
            byteOf(json->getInt(options, b, defaults.b))};
}

constexpr kiln::Vec2 DefaultInnerSize{200.0f, 200.0f};
} // namespace

void LayoutReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::applyJsonProperties(widget, options);
    auto* layout = dynamic_cast<Layout*>(widget);
    if (layout == nullptr)
        return;
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    if (json->getBool(options, "adaptScreen"))
        layout->setContentSize(kiln::Director::getInstance()->getWinSize());
    else
        layout->setContentSize(
            kiln::Size(json->getFloat(options, "width"), json->getFloat(options, "height")));
    layout->setClippingEnabled(json->getBool(options, "clipAble"));
    const bool scale9 = json->getBool(options, "backGroundScale9Enable");
    layout->setBackgroundImageScale9Enabled(scale9);

    const JsonColorDefaults defaults = jsonColorDefaultsOf(layout);
    const kiln::Color3B solid = jsonColor(options, "bgColorR", "bgColorG", "bgColorB", defaults.solid);
    const kiln::Color3B start =
        jsonColor(options, "bgStartColorR", "bgStartColorG", "bgStartColorB", kiln::Color3B::WHITE);
    const kiln::Color3B end = jsonColor(options, "bgEndColorR", "bgEndColorG", "bgEndColorB", defaults.end);
    layout->setBackgroundColorVector(
        kiln::Vec2(json->getFloat(options, "vectorX"), json->getFloat(options, "vectorY", -0.5f)));
    const int opacity = json->getInt(options, "bgColorOpacity", 100);
    layout->setBackgroundColorType(colorTypeOf(json->getInt(options, "colorType", 1)));
    layout->setBackgroundGradientColors(start, end);
    layout->setBackgroundColor(solid);
    layout->setBackgroundColorOpacity(byteOf(opacity));

    const rapidjson::Value& image = json->getObject(options, "backGroundImageData");
    const int imageType = json->getInt(image, "resourceType");
    layout->setBackgroundImage(resourcePathFromJson(image, "path", imageType),
                               static_cast<kiln::ui::Widget::TextureResType>(imageType));
    if (scale9)
    {
        layout->setBackgroundImageCapInsets(kiln::Rect(json->getFloat(options, "capInsetsX"),
                                                       json->getFloat(options, "capInsetsY"),
                                                       json->getFloat(options, "capInsetsWidth", 1.0f),
                                                       json->getFloat(options, "capInsetsHeight", 1.0f)));
    }
    if (json->hasKey(options, "layoutType"))
        layout->setLayoutType(static_cast<Layout::Type>(json->getInt(options, "layoutType")));
    layout->setBackgroundImageColor(jsonColor(options, "colorR", "colorG", "colorB", kiln::Color3B::WHITE));
    layout->setBackgroundImageOpacity(byteOf(json->getInt(options, "opacity", 255)));
    applyJsonColorProperties(widget, options);
}

void LayoutReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                         BinaryJsonNode* options)
{
    WidgetReader::applyBinaryProperties(widget, document, options);
    auto* layout = dynamic_cast<Layout*>(widget);
    if (layout == nullptr || document == nullptr)
        return;

    // The working colour and opacity start as white and the widget's opacity: the image takes those when
    // the walk has no colour keys.
    beginBinaryProperties(widget);
    kiln::Color3B solid(0, 0, 0);
    kiln::Color3B start(0, 0, 0);
    kiln::Color3B end(0, 0, 0);
    int colorOpacity = layout->getBackgroundColorOpacity();
    int layoutType = 0;
    kiln::Vec2 vector;
    kiln::Rect insets;
    forEachBinaryMember(document, options,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            if (applyCommonBinaryMember(widget, document, member))
                                return;
                            const std::string_view value = member->getValue(document);
                            if (name == "adaptScreen")
                                _workingAdaptScreen = parseBool(value);
                            else if (name == "clipAble")
                                layout->setClippingEnabled(parseBool(value));
                            else if (name == "backGroundScale9Enable")
                                layout->setBackgroundImageScale9Enabled(parseBool(value));
                            else if (name == "colorType")
                                layout->setBackgroundColorType(colorTypeOf(parseInt(value)));
                            else if (name == "backGroundImageData")
                            {
                                const int imageType = resourceTypeFromBinary(document, member);
                                layout->setBackgroundImage(
                                    resourcePathFromBinary(document, member, imageType),
                                    static_cast<kiln::ui::Widget::TextureResType>(imageType));
                            }
                            else if (name == "bgColorR")
                                solid.r = byteOf(parseInt(value));
                            else if (name == "bgColorG")
                                solid.g = byteOf(parseInt(value));
                            else if (name == "bgColorB")
                                solid.b = byteOf(parseInt(value));
                            else if (name == "bgStartColorR")
                                start.r = byteOf(parseInt(value));
                            else if (name == "bgStartColorG")
                                start.g = byteOf(parseInt(value));
                            else if (name == "bgStartColorB")
                                start.b = byteOf(parseInt(value));
                            else if (name == "bgEndColorR")
                                end.r = byteOf(parseInt(value));
                            else if (name == "bgEndColorG")
                                end.g = byteOf(parseInt(value));
                            else if (name == "bgEndColorB")
                                end.b = byteOf(parseInt(value));
                            else if (name == "bgColorOpacity")
                                colorOpacity = parseInt(value);
                            else if (name == "layoutType")
                                layoutType = parseInt(value);
                            else if (name == "vectorX")
                                vector.x = parseFloat(value);
                            else if (name == "vectorY")
                                vector.y = parseFloat(value);
                            else
                                (void)readBinaryCapInset(name, value, insets);
                        });
    layout->setBackgroundGradientColors(start, end);
    layout->setBackgroundColor(solid);
    layout->setBackgroundColorVector(vector);
    layout->setBackgroundColorOpacity(byteOf(colorOpacity));
    layout->setBackgroundImageColor(_workingColor);
    layout->setBackgroundImageOpacity(byteOf(_workingOpacity));
    if (layout->isBackgroundImageScale9Enabled())
        layout->setBackgroundImageCapInsets(insets);
    layout->setLayoutType(static_cast<Layout::Type>(layoutType));
    endBinaryProperties(widget);
}

void ScrollViewReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    LayoutReader::applyJsonProperties(widget, options);
    auto* scrollView = dynamic_cast<kiln::ui::ScrollView*>(widget);
    if (scrollView == nullptr)
        return;
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    scrollView->setInnerContainerSize(kiln::Size(json->getFloat(options, "innerWidth", DefaultInnerSize.x),
                                                 json->getFloat(options, "innerHeight", DefaultInnerSize.y)));
    scrollView->setDirection(
        static_cast<kiln::ui::ScrollView::Direction>(truncated(json->getFloat(options, "direction", 1.0f))));
    scrollView->setBounceEnabled(json->getBool(options, "bounceEnable"));
    applyJsonColorProperties(widget, options);
}

void ScrollViewReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                             BinaryJsonNode* options)
{
    LayoutReader::applyBinaryProperties(widget, document, options);
    auto* scrollView = dynamic_cast<kiln::ui::ScrollView*>(widget);
    if (scrollView == nullptr || document == nullptr)
        return;
    // An absent inner width or height takes the JSON form's default.
    kiln::Vec2 inner = DefaultInnerSize;
    forEachBinaryMember(document, options,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            const std::string_view value = member->getValue(document);
                            if (name == "innerWidth")
                                inner.x = parseFloat(value);
                            else if (name == "innerHeight")
                                inner.y = parseFloat(value);
                            else if (name == "direction")
                                scrollView->setDirection(
                                    static_cast<kiln::ui::ScrollView::Direction>(parseInt(value)));
                            else if (name == "bounceEnable")
                                scrollView->setBounceEnabled(parseBool(value));
                        });
    scrollView->setInnerContainerSize(kiln::Size(inner.x, inner.y));
}

void ListViewReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    ScrollViewReader::applyJsonProperties(widget, options);
    auto* listView = dynamic_cast<kiln::ui::ListView*>(widget);
    if (listView == nullptr)
        return;
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    listView->setDirection(
        static_cast<kiln::ui::ScrollView::Direction>(truncated(json->getFloat(options, "direction", 2.0f))));
    listView->setGravity(static_cast<kiln::ui::ListView::Gravity>(json->getInt(options, "gravity", 3)));
    listView->setItemsMargin(json->getFloat(options, "itemMargin"));
}

void ListViewReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                           BinaryJsonNode* options)
{
    ScrollViewReader::applyBinaryProperties(widget, document, options);
    auto* listView = dynamic_cast<kiln::ui::ListView*>(widget);
    if (listView == nullptr || document == nullptr)
        return;
    forEachBinaryMember(
        document, options,
        [&](const BinaryJsonNode* member, std::string_view name)
        {
            const std::string_view value = member->getValue(document);
            if (name == "direction")
                listView->setDirection(static_cast<kiln::ui::ScrollView::Direction>(parseInt(value)));
            else if (name == "gravity")
                listView->setGravity(static_cast<kiln::ui::ListView::Gravity>(parseInt(value)));
            else if (name == "itemMargin")
                listView->setItemsMargin(parseFloat(value));
        });
}

// ---- XML form
// -------------------------------------------------------------------------------------------------

namespace
{
// What the layout, scroll view and list view elements share: fields 0 to 11 of their tables, and the
// inner size of the two scrolling ones.
struct XmlPanel
{
    flatbuffers::Offset<schema::CommonNodeOption> nodeOptions;
    flatbuffers::Offset<schema::ResourceRef> fileData;
    bool clipAble = false;
    bool scale9Enable = false;
    int comboBoxIndex = 0;
    std::uint8_t backColorAlpha = 255;
    schema::RectValue capInsets{0, 0, 0, 0};
    schema::ColorValue singleColor{255, 0, 0, 0};
    schema::ColorValue firstColor{255, 0, 0, 0};
    schema::ColorValue endColor{255, 0, 0, 0};
    schema::Vec2Value colorVector{0, -0.5f};
    schema::SizeValue scale9Size{0, 0};
    schema::SizeValue innerNodeSize{200, 300};
};

schema::ColorValue opaqueColorOf(const pugi::xml_node& element)
{
    return schema::ColorValue(255, xml::byte(element.attribute("R")), xml::byte(element.attribute("G")),
                              xml::byte(element.attribute("B")));
}

// Attributes are read before the child elements: the nine-slice size needs the flag.
XmlPanel readXmlPanel(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder)
{
    XmlPanel panel;
    panel.nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, builder);
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view key = attribute.name();
        if (key == "ClipAble")
            panel.clipAble = xml::flag(attribute);
        else if (key == "Scale9Enable")
            panel.scale9Enable = xml::flag(attribute);
        else if (key == "ComboBoxIndex")
            panel.comboBoxIndex = xml::integer(attribute);
        else if (key == "BackColorAlpha")
            panel.backColorAlpha = xml::byte(attribute);
    }
    panel.capInsets = xml::capInsets(objectData);

    pugi::xml_node fileData;
    for (const pugi::xml_node& child : objectData.children())
    {
        const std::string_view element = child.name();
        if (element == "SingleColor")
            panel.singleColor = opaqueColorOf(child);
        else if (element == "FirstColor")
            panel.firstColor = opaqueColorOf(child);
        else if (element == "EndColor")
            panel.endColor = opaqueColorOf(child);
        else if (element == "ColorVector")
            panel.colorVector = schema::Vec2Value(xml::number(child.attribute("ScaleX")),
                                                  xml::number(child.attribute("ScaleY"), -0.5f));
        else if (element == "Size" && panel.scale9Enable)
            panel.scale9Size =
                schema::SizeValue(xml::number(child.attribute("X")), xml::number(child.attribute("Y")));
        else if (element == "InnerNodeSize")
            panel.innerNodeSize = schema::SizeValue(xml::number(child.attribute("Width"), 200),
                                                    xml::number(child.attribute("Height"), 300));
        else if (element == "FileData")
            fileData = child;
    }
    // Without the element the reference is there with an empty path.
    panel.fileData = XmlLayoutConverter::getInstance()->createResourceRef(fileData, builder);
    return panel;
}

int scrollDirectionOf(std::string_view type)
{
    if (type == "Vertical")
        return 1;
    if (type == "Horizontal")
        return 2;
    if (type == "Vertical_Horizontal")
        return 3;
    return 0;
}
} // namespace

flatbuffers::Offset<flatbuffers::Table>
LayoutReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    const XmlPanel panel = readXmlPanel(objectData, *builder);
    return xml::asTable(schema::CreateLayoutOption(
        *builder, panel.nodeOptions, panel.fileData, panel.clipAble, &panel.singleColor, &panel.firstColor,
        &panel.endColor, panel.comboBoxIndex, panel.backColorAlpha, &panel.colorVector, &panel.capInsets,
        &panel.scale9Size, panel.scale9Enable));
}

flatbuffers::Offset<flatbuffers::Table>
ScrollViewReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                       flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    const XmlPanel panel = readXmlPanel(objectData, *builder);
    const bool bounce = xml::flag(objectData.attribute("IsBounceEnabled"));
    const int direction = scrollDirectionOf(xml::text(objectData.attribute("ScrollDirectionType")));
    const bool barEnabled = xml::flag(objectData.attribute("BarEnabled"), true);
    const bool barAutoHide = xml::flag(objectData.attribute("BarAutoHide"), true);
    const float barAutoHideTime = xml::number(objectData.attribute("BarAutoHideTime"), 0.2f);
    return xml::asTable(schema::CreateScrollViewOption(
        *builder, panel.nodeOptions, panel.fileData, panel.clipAble, &panel.singleColor, &panel.firstColor,
        &panel.endColor, panel.comboBoxIndex, panel.backColorAlpha, &panel.colorVector, &panel.capInsets,
        &panel.scale9Size, panel.scale9Enable, &panel.innerNodeSize, direction, bounce, barEnabled,
        barAutoHide, barAutoHideTime));
}

flatbuffers::Offset<flatbuffers::Table>
ListViewReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                     flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    const XmlPanel panel = readXmlPanel(objectData, *builder);
    const bool bounce = xml::flag(objectData.attribute("IsBounceEnabled"));
    const int itemMargin = xml::integer(objectData.attribute("ItemMargin"));
    const auto directionType = xml::createString(*builder, xml::text(objectData.attribute("DirectionType")));
    const auto horizontalType =
        xml::createString(*builder, xml::text(objectData.attribute("HorizontalType")));
    const auto verticalType = xml::createString(*builder, xml::text(objectData.attribute("VerticalType")));
    return xml::asTable(schema::CreateListViewOption(
        *builder, panel.nodeOptions, panel.fileData, panel.clipAble, &panel.singleColor, &panel.firstColor,
        &panel.endColor, panel.comboBoxIndex, panel.backColorAlpha, &panel.colorVector, &panel.capInsets,
        &panel.scale9Size, panel.scale9Enable, &panel.innerNodeSize, bounce, itemMargin, directionType,
        horizontalType, verticalType));
}

} // namespace kilnstudio
