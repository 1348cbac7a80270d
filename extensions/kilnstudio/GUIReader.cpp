/*
 * Builds widget trees from 1.x layouts, in JSON or in the binary form. GUIReader registers readers
 * and widgets by name with the engine's object factory and keeps each file's design size.
 * WidgetPropertiesReader0300 loads the sprite sheets and walks the tree depth first: it creates a
 * widget by its class name, applies its options through a matching reader, reads the children and
 * attaches them. Both forms share the choice of reader, the attaching and the size rules. The
 * animations are loaded after the tree, because they are given its root.
 */
#include "extensions/kilnstudio/GUIReader.h"

#include <cfloat>
#include <cmath>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/StringUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/reader/ButtonReader.h"
#include "extensions/kilnstudio/reader/CheckBoxReader.h"
#include "extensions/kilnstudio/reader/ImageViewReader.h"
#include "extensions/kilnstudio/reader/LayoutReader.h"
#include "extensions/kilnstudio/reader/TextFieldReader.h"
#include "extensions/kilnstudio/reader/TextReader.h"
#include "extensions/kilnstudio/uiaction/ActionManagerEx.h"

namespace
{
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kilnstudio
{

using kiln::ui::Widget;

namespace
{
template <typename T> kiln::Ref* createWidgetOf()
{
    return T::create();
}

WidgetReaderProtocol* widgetReaderNamed(const std::string& name)
{
    return dynamic_cast<WidgetReaderProtocol*>(kiln::ObjectFactory::getInstance()->createObject(name));
}

// A JSON text parsed on its own; a text that does not parse gives a null document.
rapidjson::Document parseCustomProperty(std::string_view text)
{
    rapidjson::Document document;
    // The length is passed because the view need not end in a zero. The iterative flag makes the
    // parser use its own stack, so deeply nested text cannot exhaust the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError())
        document.SetNull();
    return document;
}
} // namespace

// ---- Registry
// -----------------------------------------------------------------------------------------------

GUIReader* GUIReader::getInstance()
{
    // Made once and never deleted. The test below runs on every call, so the classes are
    // registered again whenever the object factory lacks either of the two names.
    static auto* instance = new GUIReader();
    const kiln::ObjectFactory* factory = kiln::ObjectFactory::getInstance();
    if (!factory->isRegistered("ListViewReader") || !factory->isRegistered("ScrollView"))
        registerClasses();
    return instance;
}

// Readers are found by adding "Reader" to a class name, so a new widget type needs a record in
// both groups, and a test in getReaderNameForWidget ahead of its bases.
void GUIReader::registerClasses()
{
    using Record = kiln::ObjectFactory::TypeRecord;
    auto add = [](std::string_view name, kiln::ObjectFactory::Instance create)
    { Record(name.data(), name.size(), create); };
    add("ButtonReader", ButtonReader::createInstance);
    add("CheckBoxReader", CheckBoxReader::createInstance);
    add("SliderReader", SliderReader::createInstance);
    add("ImageViewReader", ImageViewReader::createInstance);
    add("LoadingBarReader", LoadingBarReader::createInstance);
    add("TextAtlasReader", TextAtlasReader::createInstance);
    add("TextReader", TextReader::createInstance);
    add("TextBMFontReader", TextBMFontReader::createInstance);
    add("TextFieldReader", TextFieldReader::createInstance);
    add("LayoutReader", LayoutReader::createInstance);
    add("PageViewReader", PageViewReader::createInstance);
    add("ScrollViewReader", ScrollViewReader::createInstance);
    add("ListViewReader", ListViewReader::createInstance);
    add("Button", createWidgetOf<kiln::ui::Button>);
    add("CheckBox", createWidgetOf<kiln::ui::CheckBox>);
    add("ImageView", createWidgetOf<kiln::ui::ImageView>);
    add("Text", createWidgetOf<kiln::ui::Text>);
    add("TextAtlas", createWidgetOf<kiln::ui::TextAtlas>);
    add("TextBMFont", createWidgetOf<kiln::ui::TextBMFont>);
    add("LoadingBar", createWidgetOf<kiln::ui::LoadingBar>);
    add("Slider", createWidgetOf<kiln::ui::Slider>);
    add("TextField", createWidgetOf<kiln::ui::TextField>);
    add("Layout", createWidgetOf<kiln::ui::Layout>);
    add("ListView", createWidgetOf<kiln::ui::ListView>);
    add("PageView", createWidgetOf<kiln::ui::PageView>);
    add("ScrollView", createWidgetOf<kiln::ui::ScrollView>);
}

void GUIReader::storeFileDesignSize(const std::string& fileName, const kiln::Size& size)
{
    // Two keys for each file: for "menu.json" they are "menu.jsonwidth" and "menu.jsonheight".
    // Storing the same name again replaces both.
    _fileDesignSizes[fileName + "width"] = kiln::Value(size.width);
    _fileDesignSizes[fileName + "height"] = kiln::Value(size.height);
}

kiln::Size GUIReader::getFileDesignSize(const std::string& fileName) const
{
    auto width = _fileDesignSizes.find(fileName + "width");
    auto height = _fileDesignSizes.find(fileName + "height");
    if (width == _fileDesignSizes.end() || height == _fileDesignSizes.end())
        return kiln::Size::ZERO;
    return kiln::Size(width->second.asFloat(), height->second.asFloat());
}

std::string_view GUIReader::getAliasedClassName(std::string_view className)
{
    // The editor's 1.x names are the layout loader's aliases.
    return kiln::StudioLoader::aliasClassName(className);
}

// Works on the name alone, so a class whose alias is "Button" gives "ButtonReader" whether or not
// such a reader is registered; applyThroughReader finds that out.
std::string GUIReader::getReaderNameForClass(std::string_view className)
{
    return std::string(getAliasedClassName(className)) + "Reader";
}

// Judges by the widget's actual type, for classes whose own name leads to no reader. The first
// match wins, so a base tested too early would take its derived widgets too: with Layout first, a
// page view would get "LayoutReader".
std::string GUIReader::getReaderNameForWidget(const Widget* widget)
{
    if (widget == nullptr)
        return {};
    // Derived kinds before their bases: a page view is a list view, a list view a scroll view, a scroll
    // view a layout.
    if (dynamic_cast<const kiln::ui::Button*>(widget) != nullptr)
        return "ButtonReader";
    if (dynamic_cast<const kiln::ui::CheckBox*>(widget) != nullptr)
        return "CheckBoxReader";
    if (dynamic_cast<const kiln::ui::ImageView*>(widget) != nullptr)
        return "ImageViewReader";
    if (dynamic_cast<const kiln::ui::TextAtlas*>(widget) != nullptr)
        return "TextAtlasReader";
    if (dynamic_cast<const kiln::ui::TextBMFont*>(widget) != nullptr)
        return "TextBMFontReader";
    if (dynamic_cast<const kiln::ui::Text*>(widget) != nullptr)
        return "TextReader";
    if (dynamic_cast<const kiln::ui::LoadingBar*>(widget) != nullptr)
        return "LoadingBarReader";
    if (dynamic_cast<const kiln::ui::Slider*>(widget) != nullptr)
        return "SliderReader";
    if (dynamic_cast<const kiln::ui::TextField*>(widget) != nullptr)
        return "TextFieldReader";
    if (dynamic_cast<const kiln::ui::PageView*>(widget) != nullptr)
        return "PageViewReader";
    if (dynamic_cast<const kiln::ui::ListView*>(widget) != nullptr)
        return "ListViewReader";
    if (dynamic_cast<const kiln::ui::ScrollView*>(widget) != nullptr)
        return "ScrollViewReader";
    if (dynamic_cast<const kiln::ui::Layout*>(widget) != nullptr)
        return "LayoutReader";
    return "WidgetReader";
}

// The cast gives null when the object made is not a widget; the tree readers go on with null
// rather than stop.
Widget* GUIReader::createWidgetByClassName(std::string_view className) const
{
    return dynamic_cast<Widget*>(
        kiln::ObjectFactory::getInstance()->createObject(getAliasedClassName(className)));
}

// ---- Whole trees
// --------------------------------------------------------------------------------------------

void WidgetPropertiesReader0300::storeDesignSize(const std::string& fileName, float width, float height)
{
    // Both sides have to be above 0, else the window's size is taken whole: 960 x 0 does not keep
    // its 960.
    const kiln::Size size = width > 0.0f && height > 0.0f ? kiln::Size(width, height)
                                                          : kiln::Director::getInstance()->getWinSize();
    GUIReader::getInstance()->storeFileDesignSize(fileName, size);
}

void WidgetPropertiesReader0300::adoptContentSize(Widget* widget, float width, float height)
{
    // A root without a size of its own takes the width and height the document gives (0 where absent).
    if (widget != nullptr && widget->getContentSize().equals(kiln::Size::ZERO))
        widget->setContentSize(kiln::Size(width, height));
}

// Sheets come first, so their frames are in the cache when the widgets are made. The design size
// is stored before the tree is read too, so getFileDesignSize already answers for this file while
// the readers run.
Widget* WidgetPropertiesReader0300::createWidget(const rapidjson::Value& root, const std::string& directory,
                                                 const std::string& fileName)
{
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    _filePath = directory;
    const int textures = json->getArrayCount(root, "textures");
    for (int i = 0; i < textures; ++i)
    {
        // Joined without a separator, so the directory has to end in one: "ui/" and "menu.plist"
        // give "ui/menu.plist". An entry that yields null is skipped.
        if (const char* sheet = json->getStringFromArray(root, "textures", i, nullptr))
            kiln::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(directory + sheet);
    }
    const float width = json->getFloat(root, "designWidth");
    const float height = json->getFloat(root, "designHeight");
    storeDesignSize(fileName, width, height);

    Widget* widget = widgetFromJson(json->getObject(root, "widgetTree"));
    adoptContentSize(widget, width, height);
    // Runs after the tree is built and gets its root, which is null when the root widget could not
    // be made.
    ActionManagerEx::getInstance()->loadFromJson(fileName, json->getObject(root, "animation"), widget, 1600);
    return widget;
}

Widget* WidgetPropertiesReader0300::widgetFromJson(const rapidjson::Value& object)
{
    return widgetFromJsonAt(object, 0);
}

// Tries the reader named after the class first. When there is one, the work ends there, even with
// a null widget, and no custom handler is called. Otherwise the widget's type picks the reader,
// its options are applied, and only then does the custom handler run, so it can change what the
// options set.
template <typename Apply>
void WidgetPropertiesReader0300::applyThroughReader(const std::string& className, Widget* widget,
                                                    Apply&& apply, std::string_view customProperty)
{
    if (WidgetReaderProtocol* reader = widgetReaderNamed(GUIReader::getReaderNameForClass(className)))
    {
        if (widget != nullptr)
            apply(reader, widget);
        return;
    }
    // A custom class: the reader of its widget type, then its own handler with the custom property.
    WidgetReaderProtocol* reader = widgetReaderNamed(GUIReader::getReaderNameForWidget(widget));
    if (reader == nullptr || widget == nullptr)
        return;
    apply(reader, widget);
    // Lives only until the handler returns, so a handler must copy what it wants to keep.
    const rapidjson::Document customOptions = parseCustomProperty(customProperty);
    applyCustomJsonOptions(className, widget, customOptions);
}

// Builds one widget and everything below it. The root is at depth 0 and depth MaxDepth is still
// read; a deeper node gives null, which the caller leaves out while it keeps the siblings.
Widget* WidgetPropertiesReader0300::widgetFromJsonAt(const rapidjson::Value& object, int depth)
{
    if (depth > MaxDepth)
    {
        logger.warning("1.x widget tree deeper than {} levels: the rest is not read", MaxDepth);
        return nullptr;
    }
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    const std::string className = json->getString(object, "classname", "");
    const rapidjson::Value& options = json->getObject(object, "options");
    Widget* widget = GUIReader::getInstance()->createWidgetByClassName(className);
    // Comes before the children, since attachChild reads the parent's anchor point, which the
    // options may set.
    applyThroughReader(
        className, widget,
        [&](WidgetReaderProtocol* reader, Widget* target) { applyJsonOptions(reader, target, options); },
        json->getString(options, "customProperty", ""));

    const int count = json->getArrayCount(object, "children");
    for (int i = 0; i < count; ++i)
    {
        // Each child is complete, with its own children, before it is attached. When this widget
        // is null the children are still read, and attachChild then drops them.
        Widget* child = widgetFromJsonAt(json->getArrayElement(object, "children", i), depth + 1);
        if (child != nullptr)
            attachChild(widget, child);
    }
    return widget;
}

void WidgetPropertiesReader0300::attachChild(Widget* parent, Widget* child)
{
    if (parent == nullptr)
        return;
    // Most derived type first: a page view also passes the tests for list view and layout, so in
    // another order its children would not go through addPage.
    if (auto* pageView = dynamic_cast<kiln::ui::PageView*>(parent))
        pageView->addPage(child);
    else if (auto* listView = dynamic_cast<kiln::ui::ListView*>(parent))
        listView->pushBackCustomItem(child);
    else if (dynamic_cast<kiln::ui::Layout*>(parent) != nullptr)
        parent->addChild(child);
    else
    {
        // A plain widget places its children from its anchor point.
        const kiln::Vec2& anchor = parent->getAnchorPoint();
        // With an anchor of (0.5, 0.5) and a size of 200 x 100, the anchor point is (100, 50): a
        // child at (-20, 10) moves to (80, 60), and a percent position of (-0.1, 0.1) becomes
        // (0.4, 0.6).
        if (child->getPositionType() == Widget::PositionType::PERCENT)
            child->setPositionPercent(child->getPositionPercent() + anchor);
        child->setPosition(child->getPosition() + parent->getAnchorPointInPoints());
        parent->addChild(child);
    }
}

void WidgetPropertiesReader0300::applyJsonOptions(WidgetReaderProtocol* reader, Widget* widget,
                                                  const rapidjson::Value& options)
{
    if (reader != nullptr && widget != nullptr)
        reader->applyJsonProperties(widget, options);
}

// Calls the handler registered for the class as a member function of its target; without either,
// the widget keeps just what its reader applied.
void WidgetPropertiesReader0300::applyCustomJsonOptions(const std::string& className, Widget* widget,
                                                        const rapidjson::Value& customOptions)
{
    GUIReader* registry = GUIReader::getInstance();
    kiln::Ref* target = registry->customHandlerTarget(className);
    const GUIReader::CustomHandler handler = registry->customHandler(className);
    if (target != nullptr && handler != nullptr)
        (target->*handler)(className, widget, customOptions);
}

Widget* WidgetPropertiesReader0300::createWidgetFromBinary(BinaryJsonDocument* document,
                                                           const BinaryJsonNode* root,
                                                           const std::string& fileName)
{
    if (document == nullptr)
        return nullptr;
    // Members in stored order: the design size counts only when it comes before the tree.
    float width = 0.0f;
    float height = 0.0f;
    Widget* widget = nullptr;
    forEachBinaryMember(document, root,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            if (name == "textures")
                            {
                                forEachBinaryMember(
                                    document, member,
                                    [&](const BinaryJsonNode* sheet, std::string_view) {
                                        // The path is used as stored, with no directory put in
                                        // front, unlike in createWidget.
                                        kiln::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                                            sheet->getValue(document));
                                    });
                            }
                            else if (name == "designWidth")
                                width = static_cast<float>(kiln::utils::atof(member->getValue(document)));
                            else if (name == "designHeight")
                                height = static_cast<float>(kiln::utils::atof(member->getValue(document)));
                            else if (name == "widgetTree")
                            {
                                // Uses the width and height met so far. A tree that is not an
                                // object leaves the widget null, yet the size is stored all the
                                // same.
                                storeDesignSize(fileName, width, height);
                                if (member->getType(document) == BinaryJsonObject)
                                    widget = widgetFromBinary(document, member);
                                adoptContentSize(widget, width, height);
                            }
                        });
    // Looked up after the walk, so the animation may stand anywhere in the document and the tree
    // is finished when it is loaded.
    if (const BinaryJsonNode* animation = findBinaryMember(document, root, "animation"))
        ActionManagerEx::getInstance()->loadFromBinary(fileName, widget, document, animation);
    return widget;
}

Widget* WidgetPropertiesReader0300::widgetFromBinary(BinaryJsonDocument* document, const BinaryJsonNode* node)
{
    // Filled again for each tree. The depth limit alone does not bound a wide tree; this count
    // covers all of its nodes together.
    _binaryWidgetsLeft = MaxBinaryWidgets;
    return document != nullptr ? widgetFromBinaryAt(document, node, 0) : nullptr;
}

Widget* WidgetPropertiesReader0300::widgetFromBinaryAt(BinaryJsonDocument* document,
                                                       const BinaryJsonNode* node, int depth)
{
    if (depth > MaxDepth)
    {
        logger.warning("1.x widget tree deeper than {} levels: the rest is not read", MaxDepth);
        return nullptr;
    }
    if (_binaryWidgetsLeft == 0)
        return nullptr;
    // The node that takes the last place is still built. With 3 places, the warning comes at the
    // third node and a fourth gives null, so it is logged at most once for each tree.
    if (--_binaryWidgetsLeft == 0)
        logger.warning("1.x binary widget tree of more than {} widgets: the rest is not read",
                       MaxBinaryWidgets);
    std::string className;
    Widget* widget = nullptr;
    const BinaryJsonNode* options = nullptr;
    const BinaryJsonNode* children = nullptr;
    // Only notes where the options and children are, and uses them after the walk: the widget must
    // exist before its options are applied, and the options come before the children, whatever the
    // stored order.
    forEachBinaryMember(document, node,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            if (name == "classname")
                            {
                                const std::string_view value = member->getValue(document);
                                if (!value.empty())
                                {
                                    className = value;
                                    widget = GUIReader::getInstance()->createWidgetByClassName(className);
                                }
                            }
                            else if (name == "options")
                                options = member;
                            else if (name == "children")
                                children = member;
                        });

    const BinaryJsonNode* customProperty = findBinaryMember(document, options, "customProperty");
    applyThroughReader(
        className, widget,
        [&](WidgetReaderProtocol* reader, Widget* target)
        { applyBinaryOptions(reader, target, document, options); },
        customProperty != nullptr ? customProperty->getValue(document) : "");

    if (children != nullptr && children->getType(document) == BinaryJsonArray)
    {
        // Array elements are walked like members, with the name ignored; an element that is not an
        // object is passed over.
        forEachBinaryMember(document, children,
                            [&](const BinaryJsonNode* element, std::string_view)
                            {
                                if (element->getType(document) != BinaryJsonObject)
                                    return;
                                if (Widget* child = widgetFromBinaryAt(document, element, depth + 1))
                                    attachChild(widget, child);
                            });
    }
    return widget;
}

void WidgetPropertiesReader0300::applyBinaryOptions(WidgetReaderProtocol* reader, Widget* widget,
                                                    BinaryJsonDocument* document,
                                                    const BinaryJsonNode* options)
{
    // The reader's interface takes a non-const node, hence the cast. options is null when the node
    // has none, and goes to the reader as it is.
    if (reader != nullptr && widget != nullptr)
        reader->applyBinaryProperties(widget, document, const_cast<BinaryJsonNode*>(options));
}

} // namespace kilnstudio
