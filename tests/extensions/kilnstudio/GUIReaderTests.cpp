/*
 * Reads small UI documents with WidgetPropertiesReader0300, as JSON text and as binary JSON, and
 * checks that both forms give the same widgets. fromJson parses the text directly, while
 * fromBinary turns the same text into bytes, loads them and reads from the root node. describe and
 * shape flatten a tree into a string, so two trees can be compared in one step. Reading also
 * leaves results in shared objects, design sizes in GUIReader and actions in ActionManagerEx,
 * which tests look up by file name. The remaining tests cover damaged, too deep and circular
 * documents and the choice of readers by class name.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"
#include "extensions/kilnstudio/reader/WidgetReaderProtocol.h"
#include "extensions/kilnstudio/uiaction/ActionManagerEx.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/extensions/kilnstudio/json/BinaryJsonFromJson.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::ui::Widget;

// A panel with a button (holding a percent-placed badge), a page view of two pages, a list view of two
// rows and a widget of an unknown class.
const char* const TreeDocument = R"({
  "textures": [],
  "designWidth": 480, "designHeight": 320,
  "widgetTree": {
    "classname": "Panel",
    "options": {"name": "root", "width": 400, "height": 300, "tag": 1, "actiontag": 10,
                "colorR": 10, "colorG": 20, "colorB": 30, "opacity": 200},
    "children": [
      {"classname": "Button",
       "options": {"name": "ok", "ignoreSize": false, "x": 20, "y": 30, "width": 80, "height": 40,
           "anchorPointX": 0.5,
                   "anchorPointY": 0.25, "actiontag": 11, "touchAble": true, "scaleX": 2, "rotation": 45,
                   "ZOrder": 3, "flipX": true, "visible": false},
       "children": [
         {"classname": "Panel",
          "options": {"name": "badge", "positionType": 1, "positionPercentX": 0.1, "positionPercentY": 0.2,
                      "x": 5, "y": 6, "width": 10, "height": 10}}]},
      {"classname": "PageView", "options": {"name": "pages", "touchAble": true, "width": 200, "height": 100},
       "children": [
         {"classname": "Panel", "options": {"name": "page1", "width": 200, "height": 100}},
         {"classname": "Panel", "options": {"name": "page2", "width": 200, "height": 100}}]},
      {"classname": "ListView", "options": {"name": "list", "touchAble": true, "width": 100, "height": 200,
                                            "direction": 1, "itemMargin": 4},
       "children": [
         {"classname": "Label", "options": {"name": "row1", "ignoreSize": false, "width": 100, "height": 20}},
         {"classname": "Label", "options": {"name": "row2", "ignoreSize": false, "width": 100, "height":
             20}}]},
      {"classname": "NoSuchWidget", "options": {"name": "lost"}}
    ]
  },
  "animation": {"actionlist": []}
})";

// Provides a started director, the two ways of reading a document and the two ways of writing a
// widget tree as text.
class GUIReaderTest : public kiln::testing::DirectorTest
{
protected:
    // The base class must be set up before the director is started. Tests that expect the fallback
    // design size compare it with this director's window size.
    void SetUp() override
    {
        DirectorTest::SetUp();
        (void)startDirector();
    }

    // The directory stays "ui/" whatever the file name is. The file name matters more here: it is
    // the key under which the design size and the actions are found afterwards.
    kiln::RefPtr<Widget> fromJson(const std::string& text, const std::string& fileName = "ui/tree.json")
    {
        rapidjson::Document document;
        document.Parse(text.c_str());
        WidgetPropertiesReader0300 reader;
        return kiln::RefPtr<Widget>(reader.createWidget(document, "ui/", fileName));
    }

    // Takes JSON text like fromJson, so one document can be given to both. Only the latest binary
    // document is kept, in the members bytes and binary.
    kiln::RefPtr<Widget> fromBinary(const std::string& text, const std::string& fileName = "ui/tree.kjb")
    {
        bytes = BinaryJsonFromJson::convert(text, true);
        binary = std::make_unique<BinaryJsonDocument>();
        // A failed load is reported but does not stop the helper, as a fatal assertion cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(binary->load(bytes.data(), bytes.size()));
        WidgetPropertiesReader0300 reader;
        return kiln::RefPtr<Widget>(
            reader.createWidgetFromBinary(binary.get(), binary->getRootNode(), fileName));
    }

    // What the readers set on a widget and its subtree, one line per widget. Tags are left out: the binary
    // form sets none where the JSON form sets 0.
    static void describe(kiln::Node* node, std::ostringstream& out, int depth = 0)
    {
        // A node that is no widget is skipped together with everything below it, so only widgets
        // reach the text.
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget == nullptr)
            return;
        const kiln::Color3B color = widget->getColor();
        // A line starts with two spaces per level, so the button one level below the root begins "
        // ButtonReader ok action tag 11 at 20,30 size 80x40". The int{} conversions make the color
        // parts and the opacity print as numbers, since a stream writes a byte as a character.
        out << std::string(depth * 2, ' ') << GUIReader::getReaderNameForWidget(widget) << " "
            << widget->getName() << " action tag " << widget->getActionTag() << " at "
            << widget->getPosition().x << "," << widget->getPosition().y << " size "
            << widget->getContentSize().width << "x" << widget->getContentSize().height << " anchor "
            << widget->getAnchorPoint().x << "," << widget->getAnchorPoint().y << " scale "
            << widget->getScaleX() << "," << widget->getScaleY() << " rot " << widget->getRotation() << " z "
            << widget->getLocalZOrder() << " rgb " << int{color.r} << "," << int{color.g} << ","
            << int{color.b} << " a " << int{widget->getOpacity()} << " touch " << widget->isTouchEnabled()
            << " visible " << widget->isVisible() << " flip " << widget->isFlippedX() << " percent "
            << static_cast<int>(widget->getPositionType()) << ":" << widget->getPositionPercent().x << ","
            << widget->getPositionPercent().y << "\n";
        // A list view is walked by its rows, and the early return keeps the general walk over its
        // children from running as well.
        if (auto* list = dynamic_cast<kiln::ui::ListView*>(widget))
        {
            for (Widget* item : list->getItems())
                describe(item, out, depth + 1);
            return;
        }
        for (kiln::Node* child : widget->getChildren())
            describe(child, out, depth + 1);
    }
    static std::string describe(kiln::Node* node)
    {
        std::ostringstream out;
        describe(node, out);
        return out.str();
    }

    // The reader kinds of the tree, depth first.
    static std::string shape(kiln::Node* node)
    {
        // The cast also turns a null node into a null widget, so shape(nullptr) is an empty string
        // and not a crash. A panel that holds one button gives "LayoutReader(ButtonReader())".
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget == nullptr)
            return "";
        std::string out = GUIReader::getReaderNameForWidget(widget) + "(";
        if (auto* list = dynamic_cast<kiln::ui::ListView*>(widget))
        {
            for (Widget* item : list->getItems())
                out += shape(item);
        }
        else
        {
            for (kiln::Node* child : widget->getChildren())
                out += shape(child);
        }
        return out + ")";
    }

    // Kept as members so that the data outlasts fromBinary: load is given only a pointer and a
    // size.
    std::vector<unsigned char> bytes;
    // Declared after bytes on purpose to be kept in this order: members are destroyed in reverse,
    // so the document goes before the data it was loaded from.
    std::unique_ptr<BinaryJsonDocument> binary;
};

// The first comparison shows that the two forms agree with each other. The loop then shows that
// what they agree on is what the document says.
TEST_F(GUIReaderTest, JsonAndBinaryDocumentsBecomeTheSameWidgetTree)
{
    const kiln::RefPtr<Widget> json = fromJson(TreeDocument);
    const kiln::RefPtr<Widget> fromBytes = fromBinary(TreeDocument);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(describe(json.get()), describe(fromBytes.get()));

    for (Widget* root : {json.get(), fromBytes.get()})
    {
        // Prints the whole tree with each failure, which shows at once whether one value or the
        // entire structure is off.
        SCOPED_TRACE(describe(root));
        EXPECT_NE(dynamic_cast<kiln::ui::Layout*>(root), nullptr);
        EXPECT_EQ(root->getName(), "root");
        // Tags are not part of describe, so they need this check. The document names a tag for the
        // root, so both forms give the same one here.
        EXPECT_EQ(root->getTag(), 1);
        EXPECT_EQ(root->getActionTag(), 10);
        EXPECT_EQ(root->getColor(), kiln::Color3B(10, 20, 30));
        EXPECT_EQ(root->getOpacity(), 200);
        // The unknown class is left out.
        ASSERT_EQ(root->getChildrenCount(), 3);

        // Children are looked up by name, so these checks do not depend on their order.
        auto* button = dynamic_cast<kiln::ui::Button*>(root->getChildByName("ok"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), kiln::Vec2(20, 30));
        // The document sets ignoreSize to false for this button, so its own 80 x 40 applies.
        EXPECT_EQ(button->getContentSize(), kiln::Size(80, 40));
        EXPECT_EQ(button->getAnchorPoint(), kiln::Vec2(0.5f, 0.25f));
        EXPECT_FLOAT_EQ(button->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(button->getRotation(), 45.0f);
        EXPECT_EQ(button->getLocalZOrder(), 3);
        EXPECT_TRUE(button->isTouchEnabled());
        EXPECT_TRUE(button->isFlippedX());
        EXPECT_FALSE(button->isVisible());

        // A plain widget places its children from its anchor: percent and points.
        auto* badge = dynamic_cast<Widget*>(button->getChildByName("badge"));
        ASSERT_NE(badge, nullptr);
        // The button's anchor is added to the percents in the document: 0.1 + 0.5 = 0.6 across and
        // 0.2 + 0.25 = 0.45 up.
        EXPECT_FLOAT_EQ(badge->getPositionPercent().x, 0.6f);
        EXPECT_FLOAT_EQ(badge->getPositionPercent().y, 0.45f);
        // In points the shift is the anchor times the button's size: 5 + 0.5 * 80 = 45 and 6 +
        // 0.25 * 40 = 16.
        EXPECT_EQ(badge->getPosition(), kiln::Vec2(5 + 40, 6 + 10));

        auto* pages = dynamic_cast<kiln::ui::PageView*>(root->getChildByName("pages"));
        ASSERT_NE(pages, nullptr);
        // Pages must arrive as items of the page view. Counting its plain children would not prove
        // that.
        ASSERT_EQ(pages->getItems().size(), 2u);
        EXPECT_EQ(pages->getItems().at(1)->getName(), "page2");

        auto* list = dynamic_cast<kiln::ui::ListView*>(root->getChildByName("list"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItems().size(), 2u);
        // The document calls this row a "Label", an alias that leads to the Text widget.
        EXPECT_NE(dynamic_cast<kiln::ui::Text*>(list->getItems().at(0)), nullptr);
        EXPECT_EQ(list->getItems().at(0)->getName(), "row1");
    }
    // The design size is stored under the name exactly as it was passed in, directory included.
    EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize("ui/tree.json"), kiln::Size(480, 320));
}

TEST_F(GUIReaderTest, TheFuzzSeedsReadAlikeInBothForms)
{
    const std::string corpus = std::string(VELMORA_FIXTURES_DIR) + "/../../../../fuzz/ui_document/corpus/";
    // Binary mode keeps the bytes as they are, with no change of line ends. A file that cannot be
    // opened gives an empty vector, which the assertions after each read turn into a failure.
    const auto read = [](const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
    };
    const std::vector<unsigned char> text = read(corpus + "tree.json");
    ASSERT_FALSE(text.empty());
    const kiln::RefPtr<Widget> json = fromJson(std::string(text.begin(), text.end()));
    ASSERT_NE(json, nullptr);
    // Spelling out the expected tree makes sure that the comparison below is not between two trees
    // that are wrong in the same way.
    EXPECT_EQ(shape(json.get()), "LayoutReader(ButtonReader(LayoutReader())PageViewReader(LayoutReader())"
                                 "ListViewReader(TextReader())ScrollViewReader()CheckBoxReader())");
    for (const char* name : {"tree.kjb", "tree-stored.kjb"})
    {
        SCOPED_TRACE(name);
        // The member can be used again for each file, because the document loaded from it is local
        // to the loop and gone before the next read.
        bytes = read(corpus + name);
        BinaryJsonDocument document;
        ASSERT_TRUE(document.load(bytes.data(), bytes.size()));
        WidgetPropertiesReader0300 reader;
        // Calls the reader directly, since these files are binary already and fromBinary would try
        // to convert them from JSON text.
        const kiln::RefPtr<Widget> fromBinary(
            reader.createWidgetFromBinary(&document, document.getRootNode(), name));
        ASSERT_NE(fromBinary, nullptr);
        // The forms differ in their defaults (names, touch), not in the tree.
        EXPECT_EQ(shape(fromBinary.get()), shape(json.get()));
    }
}

// A design size with a zero side is treated in two ways: the registry falls back to the window,
// while the root without a size of its own takes the numbers as read.
TEST_F(GUIReaderTest, MissingDesignSizeTakesTheWindowAndAnEmptyRootTakesTheReadSize)
{
    const std::string document = R"({"designWidth": 0, "designHeight": 480,
        "widgetTree": {"classname": "Panel", "options": {"name": "root"}}})";
    for (bool asBinary : {false, true})
    {
        // Each form gets its own name, so the size stored by one run cannot hide a missing entry
        // from the other.
        const std::string fileName = asBinary ? "sized.kjb" : "sized.json";
        const kiln::RefPtr<Widget> root =
            asBinary ? fromBinary(document, fileName) : fromJson(document, fileName);
        ASSERT_NE(root, nullptr);
        // The raw numbers are used here, zero width included, and not the window size expected
        // just below.
        EXPECT_EQ(root->getContentSize(), kiln::Size(0, 480));
        EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize(fileName),
                  kiln::Director::getInstance()->getWinSize());
    }
}

// The binary form is read from front to back, so values that follow the tree come too late for it.
// The order of the members in a binary document therefore matters.
TEST_F(GUIReaderTest, BinaryDesignSizeCountsOnlyBeforeTheTree)
{
    const kiln::RefPtr<Widget> root = fromBinary(R"({"widgetTree": {"classname": "Panel", "options": {}},
        "designWidth": 300, "designHeight": 200})",
                                                 "late.kjb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize("late.kjb"),
              kiln::Director::getInstance()->getWinSize());
    // The root has no size of its own and takes the size read so far. That is still 0 x 0, not the
    // 300 x 200 that follows.
    EXPECT_EQ(root->getContentSize(), kiln::Size(0, 0));
}

// A wrong type in one place must not spoil the rest. The class name decides: without a string
// there is no widget, and with "Panel" there is one, even when the options, children, textures and
// actions all have the wrong type.
TEST_F(GUIReaderTest, BrokenDocumentsReadWhatTheyCan)
{
    const struct
    {
        const char* text;
        bool givesWidget;
    } cases[] = {
        {R"({})", false},
        {R"([1, 2])", false},
        {R"({"widgetTree": 3})", false},
        {R"({"widgetTree": {"classname": 7}})", false},
        {R"({"widgetTree": {"classname": "Panel", "options": [1], "children": {"a": 1}}, "textures": 5,
             "animation": {"actionlist": [3, {"actionnodelist": "x"}]}})",
         true},
    };
    for (const auto& [text, givesWidget] : cases)
    {
        SCOPED_TRACE(text);
        // Both forms must come to the same verdict, so a check added to one reading path is needed
        // in the other too.
        EXPECT_EQ(fromJson(text) != nullptr, givesWidget);
        EXPECT_EQ(fromBinary(text) != nullptr, givesWidget);
    }
}

TEST_F(GUIReaderTest, TreesDeeperThanTheLimitAreCut)
{
    // Ten levels more than allowed, so that the cut really happens. Deriving it from MaxDepth
    // keeps the test valid when the limit changes.
    const int levels = WidgetPropertiesReader0300::MaxDepth + 10;
    std::string deep = R"({"widgetTree": )";
    // Each level opens an object and its children array, and the second loop closes them as "]}"
    // the same number of times. The last brace closes the outer document.
    for (int i = 0; i < levels; ++i)
        deep += R"({"classname": "Panel", "options": {}, "children": [)";
    for (int i = 0; i < levels; ++i)
        deep += "]}";
    deep += "}";
    const kiln::RefPtr<Widget> root = fromJson(deep);
    // Too deep a document is shortened, not refused: the root still comes back.
    ASSERT_NE(root, nullptr);
    int depth = 0;
    // Following the first child is enough, because each level has just one. The loop counts steps
    // and not widgets, so the root is at depth 0 and MaxDepth levels hang below it.
    for (kiln::Node* node = root.get(); node->getChildrenCount() > 0; node = node->getChildren().at(0))
        ++depth;
    EXPECT_EQ(depth, WidgetPropertiesReader0300::MaxDepth);
}

TEST_F(GUIReaderTest, BinaryTreesThatPointBackAtThemselvesStop)
{
    // Two panels whose children are the two panels again.
    BinaryJsonWriter writer;
    // Gives the entries two attributes by position: 0 is the class name, a string, and 1 is the
    // children.
    const auto panel = writer.descriptor("panel", {{'S', "classname"}, {'R', "children"}});
    const std::uint32_t empty = writer.text("");
    // Entries 0 and 1 are the two panels. Both point at entry 2 as the first of their two
    // attributes, so they share one class name and one list of children.
    writer.add({panel, BinaryJsonWriter::NoAttribute, 2, empty, BinaryJsonWriter::at(2)});
    writer.add({panel, BinaryJsonWriter::NoAttribute, 2, empty, BinaryJsonWriter::at(2)});
    writer.add({panel, 0, 0, writer.text("Panel"), 0});
    // This closes the circle: the children list has two members starting at entry 0, which are the
    // panels that own the list.
    writer.add({panel, 1, 2, empty, BinaryJsonWriter::at(0)});
    bytes = writer.document(false);
    BinaryJsonDocument document;
    ASSERT_TRUE(document.load(bytes.data(), bytes.size()));
    WidgetPropertiesReader0300 reader;
    // The root entry is itself a panel, with no "widgetTree" around it, so the widget function is
    // called directly and not the one for whole documents.
    const kiln::RefPtr<Widget> root(reader.widgetFromBinary(&document, document.getRootNode()));
    ASSERT_NE(root, nullptr);
    // Held in a std::function so that the lambda can call itself by name. The count includes the
    // node it starts from.
    std::function<int(kiln::Node*)> count = [&](kiln::Node* node)
    {
        int widgets = 1;
        for (kiln::Node* child : node->getChildren())
            widgets += count(child);
        return widgets;
    };
    // Each panel holds two more, so the levels grow as 1, 2, 4, 8 and so on. A depth limit alone
    // would still allow a huge tree, which is why the total number of widgets is limited as well.
    EXPECT_EQ(count(root.get()), WidgetPropertiesReader0300::MaxBinaryWidgets);
}

TEST_F(GUIReaderTest, ClassNamesAliasAndPickTheirReaders)
{
    // "panel" shows that aliases are case-sensitive and "ImageView" that a name without an alias
    // comes back unchanged.
    const struct
    {
        const char* className;
        const char* aliased;
    } aliases[] = {{"Panel", "Layout"},      {"Label", "Text"},           {"TextArea", "Text"},
                   {"TextButton", "Button"}, {"LabelAtlas", "TextAtlas"}, {"LabelBMFont", "TextBMFont"},
                   {"panel", "panel"},       {"ImageView", "ImageView"}};
    for (const auto& [className, aliased] : aliases)
    {
        EXPECT_EQ(GUIReader::getAliasedClassName(className), aliased);
        // The reader's name is built from the alias and not from the given name: "Panel" becomes
        // "Layout" and then "LayoutReader".
        EXPECT_EQ(GUIReader::getReaderNameForClass(className), std::string(aliased) + "Reader");
    }

    GUIReader* registry = GUIReader::getInstance();
    const struct
    {
        const char* className;
        const char* readerName;
    } widgets[] = {{"Button", "ButtonReader"},         {"CheckBox", "CheckBoxReader"},
                   {"ImageView", "ImageViewReader"},   {"TextAtlas", "TextAtlasReader"},
                   {"TextBMFont", "TextBMFontReader"}, {"Label", "TextReader"},
                   {"LoadingBar", "LoadingBarReader"}, {"Slider", "SliderReader"},
                   {"TextField", "TextFieldReader"},   {"PageView", "PageViewReader"},
                   {"ListView", "ListViewReader"},     {"ScrollView", "ScrollViewReader"},
                   {"Panel", "LayoutReader"}};
    for (const auto& [className, readerName] : widgets)
    {
        SCOPED_TRACE(className);
        const kiln::RefPtr<Widget> widget(registry->createWidgetByClassName(className));
        ASSERT_NE(widget, nullptr);
        // This lookup goes by the type of the created widget, whereas the one above goes by the
        // class name. The two have to agree, or a widget would be read by the wrong reader.
        EXPECT_EQ(GUIReader::getReaderNameForWidget(widget.get()), readerName);
        // A reader's name is only useful if the object factory can create it. An unregistered
        // name, or one for something other than a widget reader, gives null here.
        EXPECT_NE(
            dynamic_cast<WidgetReaderProtocol*>(kiln::ObjectFactory::getInstance()->createObject(readerName)),
            nullptr);
    }
    const kiln::RefPtr<Widget> plain(Widget::create());
    EXPECT_EQ(GUIReader::getReaderNameForWidget(plain.get()), "WidgetReader");
    EXPECT_EQ(GUIReader::getReaderNameForWidget(nullptr), "");
    EXPECT_EQ(registry->createWidgetByClassName("NoSuchWidget"), nullptr);
    // A registered object that is no widget is none.
    EXPECT_EQ(registry->createWidgetByClassName("ButtonReader"), nullptr);
}

// A game widget class: a page view of its own, with a handler for its custom property.
class CustomPages : public kiln::ui::PageView
{
public:
    // The new object is handed to the autorelease pool, so a caller that wants to keep it must
    // take a reference.
    static CustomPages* create()
    {
        auto* pages = new CustomPages();
        pages->init();
        pages->autorelease();
        return pages;
    }
};

class CustomHandlerTarget : public kiln::Ref
{
public:
    // Notes each call as "class:name:speed", for example "CustomPages:good:3". The order of the
    // conditions matters: RapidJSON allows HasMember only on an object, and the member must exist
    // before its type is asked.
    void handle(const std::string& className, Widget* widget, const rapidjson::Value& options)
    {
        calls.push_back(className + ":" + widget->getName() + ":" +
                        (options.IsObject() && options.HasMember("speed") && options["speed"].IsInt()
                             ? std::to_string(options["speed"].GetInt())
                             : std::string(options.IsNull() ? "null" : "other")));
    }
    std::vector<std::string> calls;
};

TEST_F(GUIReaderTest, CustomClassesReadThroughTheirWidgetTypeAndTheirHandler)
{
    // The constructor of this temporary does the registering, so the object itself need not be
    // kept.
    kiln::ObjectFactory::TypeRecord("CustomPages",
                                    [] { return static_cast<kiln::Ref*>(CustomPages::create()); });
    CustomHandlerTarget target;
    GUIReader* registry = GUIReader::getInstance();
    // Target and handler are stored separately under the same class name, and both must be set.
    // The target has to be of the class whose method is registered, because the cast below drops
    // that information from the type.
    registry->customHandlerTarget("CustomPages") = &target;
    registry->customHandler("CustomPages") =
        static_cast<GUIReader::CustomHandler>(&CustomHandlerTarget::handle);

    const std::string document = R"({"widgetTree": {"classname": "Panel", "options": {}, "children": [
        {"classname": "CustomPages", "options": {"name": "good", "width": 50, "height": 60,
                                                 "customProperty": "{\"speed\": 3}"},
         "children": [{"classname": "Panel", "options": {"name": "page"}}]},
        {"classname": "CustomPages", "options": {"name": "bad", "customProperty": "{speed"}}]}})";
    const kiln::RefPtr<Widget> json = fromJson(document);
    const kiln::RefPtr<Widget> fromBytes = fromBinary(document);
    // Each document gives its calls in tree order, the JSON form first. The text "{speed" cannot
    // be parsed, yet the handler is still called, with a null value, so handlers must be ready for
    // that.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"CustomPages:good:3", "CustomPages:bad:null",
                                                      "CustomPages:good:3", "CustomPages:bad:null"}));
    for (Widget* root : {json.get(), fromBytes.get()})
    {
        auto* good = dynamic_cast<CustomPages*>(root->getChildByName("good"));
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(good->getContentSize(), kiln::Size(50, 60));
        // The custom class has no reader of its own. As it derives from PageView it is read by
        // PageViewReader, which is also why its child panel becomes a page.
        EXPECT_EQ(GUIReader::getReaderNameForWidget(good), "PageViewReader");
        EXPECT_EQ(good->getItems().size(), 1u);
    }
    // The target lives on this test's stack while the registry lives on, so both entries are reset
    // before the test ends.
    registry->customHandlerTarget("CustomPages") = nullptr;
    registry->customHandler("CustomPages") = nullptr;
}

TEST_F(GUIReaderTest, TheAnimationBlockGoesToTheActionManagerUnderTheFileName)
{
    const std::string document = R"({"widgetTree": {"classname": "Panel", "options": {"actiontag": 4}},
        "animation": {"actionlist": [{"name": "Blink", "loop": true, "unittime": 0.5, "actionnodelist": [
            {"ActionTag": 4, "actionframelist": [{"frameid": 0, "opacity": 0}, {"frameid": 4, "opacity":
                255}]}]}]}})";
    // Both trees are held to the end of the test, so the widgets the actions refer to still exist
    // when the targets are checked.
    const kiln::RefPtr<Widget> json = fromJson(document, "screens/blink.json");
    const kiln::RefPtr<Widget> fromBytes = fromBinary(document, "screens/blink.kjb");
    for (const char* fileName : {"blink.json", "blink.kjb"})
    {
        SCOPED_TRACE(fileName);
        // The actions are found under the bare file name: "screens/blink.json" was read,
        // "blink.json" is asked for. Two files of the same name in different directories would
        // therefore share a key.
        const auto* actions = ActionManagerEx::getInstance()->getActions(fileName);
        ASSERT_NE(actions, nullptr);
        ASSERT_EQ(actions->size(), 1u);
        const ActionObject* blink = actions->at(0);
        EXPECT_EQ(blink->getName(), "Blink");
        EXPECT_TRUE(blink->getLoop());
        // The last frame is number 4 and one frame lasts 0.5, so the action takes 4 * 0.5 = 2.
        EXPECT_FLOAT_EQ(blink->getTotalTime(), 2.0f);
        ASSERT_EQ(blink->getActionNodes().size(), 1u);
        // The action node finds its widget by number: its ActionTag 4 matches the actiontag 4 in
        // the root's options.
        EXPECT_NE(blink->getActionNodes().at(0)->getTargetNode(), nullptr);
    }
    EXPECT_EQ(ActionManagerEx::getInstance()->getStudioVersion(), 1600);
}

} // namespace
} // namespace kilnstudio::testing
