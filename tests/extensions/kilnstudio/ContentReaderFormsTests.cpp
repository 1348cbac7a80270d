// The 1.x forms of the image, bar, slider, atlas, text and text-field widgets: a JSON options object and
// the binary JSON node with the same members give the widget the same properties.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/2d/Label.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"
#include "extensions/kilnstudio/reader/ImageViewReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/TextFieldReader.h"
#include "extensions/kilnstudio/reader/TextReader.h"
#include "tests/extensions/kilnstudio/ContentReaders.h"
#include "tests/extensions/kilnstudio/StudioTestSupport.h"
#include "tests/extensions/kilnstudio/json/BinaryJsonWriter.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::RefPtr;
namespace ui = kiln::ui;

// A member of a 1.x options object: its key and its value as a JSON literal.
struct Member
{
    // Written between quotes as it stands, without escaping.
    std::string key;
    // A string value carries its own quotes, as in R"("photo")", while numbers and flags are bare,
    // as in 7 or true.
    std::string json;
};

// A resource member: "path" and "resourceType" in JSON; path, plist file and resource type in binary.
struct ResourceMember
{
    // The widget's name for the image, such as "fileNameData"; the path and type become members of
    // a nested object.
    std::string key;
    std::string path;
    // The cases use 0 for a file, named relative to the folder set on the GUIReader, and 1 for the
    // name of a sprite frame.
    int type = 0;
};

// The binary form's text of a JSON literal: strings without their quotes, true and false as 1 and 0.
std::string binaryText(const std::string& json)
{
    // The binary form stores every value as text, so the literal true becomes "1" while a number
    // such as 120 passes through unchanged.
    if (json == "true")
        return "1";
    if (json == "false")
        return "0";
    // The size test comes first because front() and back() need a non-empty string, and a lone
    // quote has no pair to strip. The literal "photo" with its quotes becomes photo; escapes
    // inside it are left as they are.
    if (json.size() >= 2 && json.front() == '"')
        return json.substr(1, json.size() - 2);
    return json;
}

// The member {"tag", "7"} gives {"tag":7}. The resource {"textureData", "ball.png", 0} gives
// {"textureData":{"path":"ball.png","resourceType":0}}.
std::string jsonObject(const std::vector<Member>& members, const std::vector<ResourceMember>& resources)
{
    std::string text = "{";
    for (const Member& member : members)
        text += "\"" + member.key + "\":" + member.json + ",";
    for (const ResourceMember& resource : resources)
        text += "\"" + resource.key + "\":{\"path\":\"" + resource.path +
                "\",\"resourceType\":" + std::to_string(resource.type) + "},";
    // Each entry ends in a comma, so the last one has to go. With both lists empty the text is
    // still "{", nothing is removed, and the result is "{}".
    if (text.back() == ',')
        text.pop_back();
    return text + "}";
}

// A binary JSON document whose root object holds the resource members, then the members, in order.
std::vector<unsigned char> binaryObject(const std::vector<Member>& members,
                                        const std::vector<ResourceMember>& resources)
{
    // Nodes are written level by level: the root at index 0, then its children, then the three
    // children of each resource. A node names its first child by index, so the order of the add
    // calls below decides whether those indexes are right.
    BinaryJsonWriter writer;
    // A node finds its key by its position in this list, so the child nodes must be added in the
    // same order: resources first, then members.
    std::vector<std::pair<char, std::string>> attributes;
    for (const ResourceMember& resource : resources)
        attributes.push_back({'Q', resource.key});
    for (const Member& member : members)
        attributes.push_back({'S', member.key});
    const auto options = writer.descriptor("options", attributes);
    // All resource nodes share this descriptor; 0, 1 and 2 in their child nodes stand for path,
    // plist file and resource type.
    const auto file =
        writer.descriptor("fileData", {{'S', "path"}, {'S', "plistFile"}, {'T', "resourceType"}});
    // One empty text is shared by the nodes that have no value of their own and by the plist file
    // entries.
    const std::uint32_t empty = writer.text("");
    // The child count is one byte wide, so an object can hold at most 255 members and resources
    // together.
    const auto count = static_cast<std::uint8_t>(members.size() + resources.size());
    // The root has no parent to name it, hence no attribute. Its children start right after it, at
    // index 1.
    writer.add({options, BinaryJsonWriter::NoAttribute, count, empty, BinaryJsonWriter::at(1)});
    std::uint16_t attribute = 0;
    // Index of the first node behind the root's children. With the slider case's 3 resources and 5
    // members, count is 8, the children take 1 to 8, and the resources' own children start at 9,
    // 12 and 15.
    std::uint32_t next = 1 + count;
    for (std::size_t i = 0; i < resources.size(); ++i, next += 3)
        writer.add({options, attribute++, 3, empty, BinaryJsonWriter::at(next)});
    // The attribute counter runs on from the resource loop, so the first member gets the number
    // after the last resource. Members have no children, so their child count and index are 0.
    for (const Member& member : members)
        writer.add({options, attribute++, 0, writer.text(binaryText(member.json)), 0});
    // Must visit the resources in the same order as the first loop, which has already promised
    // each one its three places.
    for (const ResourceMember& resource : resources)
    {
        writer.add({file, 0, 0, writer.text(resource.path), 0});
        writer.add({file, 1, 0, empty, 0});
        writer.add({file, 2, 0, writer.text(std::to_string(resource.type)), 0});
    }
    return writer.document(false);
}

// Makes the widget type that the reader for the same class name expects. A name not tested here
// falls through to a text field, so a new class needs a branch of its own.
RefPtr<ui::Widget> widgetFor(const std::string& className)
{
    if (className == "ImageView")
        return RefPtr<ui::Widget>(ui::ImageView::create());
    if (className == "LoadingBar")
        return RefPtr<ui::Widget>(ui::LoadingBar::create());
    if (className == "Slider")
        return RefPtr<ui::Widget>(ui::Slider::create());
    if (className == "TextAtlas")
        return RefPtr<ui::Widget>(ui::TextAtlas::create());
    if (className == "Text")
        return RefPtr<ui::Widget>(ui::Text::create());
    if (className == "TextBMFont")
        return RefPtr<ui::Widget>(ui::TextBMFont::create());
    return RefPtr<ui::Widget>(ui::TextField::create());
}

// Gives the tests both forms of one options object: fromJson and fromBinary take the same members
// and resources, build the bytes or text, and hand them to the reader of the named class. The
// apply helpers do the same on a widget that already exists, for tests that set values beforehand.
class ContentReaderFormsTest : public StudioTest
{
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        // The folder of the 1.x layout being read: resources of type 0 are named relative to it.
        GUIReader::getInstance()->setFilePath(std::string(VELMORA_FIXTURES_DIR) + "/");
        // Resources of type 1 are looked up by frame name, so the sheet has to be in the cache
        // before a reader runs.
        kiln::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixture("sheet.plist"));
    }
    void TearDown() override
    {
        // The reader is one instance shared by all tests; a folder left behind would change how
        // later tests resolve their paths.
        GUIReader::getInstance()->setFilePath("");
        StudioTest::TearDown();
    }

    // A new widget of the class with the JSON object applied by the class's reader.
    RefPtr<ui::Widget> fromJson(const std::string& className, const std::vector<Member>& members,
                                const std::vector<ResourceMember>& resources = {})
    {
        // The RefPtr holds the widget through the reader's work and passes that hold on to the
        // test.
        RefPtr<ui::Widget> widget = widgetFor(className);
        applyJson(className, widget.get(), members, resources);
        return widget;
    }
    // Separate from fromJson because gtest's fatal ASSERT macros can only be used in a function
    // returning void. A failed one leaves just this helper, so fromJson still returns its widget,
    // without the properties.
    static void applyJson(const std::string& className, ui::Widget* widget,
                          const std::vector<Member>& members,
                          const std::vector<ResourceMember>& resources = {})
    {
        rapidjson::Document json;
        // Kept in a variable so that a parse failure can print the exact text.
        const std::string text = jsonObject(members, resources);
        json.Parse(text.c_str());
        ASSERT_FALSE(json.HasParseError()) << text;
        contentReaderFor(className)->applyJsonProperties(widget, json);
    }

    // A new widget of the class with the binary object applied by the class's reader.
    RefPtr<ui::Widget> fromBinary(const std::string& className, const std::vector<Member>& members,
                                  const std::vector<ResourceMember>& resources = {})
    {
        // Mirrors fromJson with the same arguments, so one table of members can drive both forms.
        RefPtr<ui::Widget> widget = widgetFor(className);
        applyBinary(className, widget.get(), members, resources);
        return widget;
    }
    static void applyBinary(const std::string& className, ui::Widget* widget,
                            const std::vector<Member>& members,
                            const std::vector<ResourceMember>& resources = {})
    {
        // The bytes and the document both stay in scope until the reader has returned, because the
        // nodes it walks belong to them.
        const std::vector<unsigned char> bytes = binaryObject(members, resources);
        BinaryJsonDocument document;
        ASSERT_TRUE(document.load(bytes.data(), bytes.size()));
        // The document hands out its root as const, while the reader's interface takes a plain
        // pointer.
        contentReaderFor(className)->applyBinaryProperties(
            widget, &document, const_cast<BinaryJsonNode*>(document.getRootNode()));
    }
};

// One options object and the properties it must give. The same check runs on a widget read from
// JSON and on one read from binary, so it may only expect what both forms agree on.
struct FormCase
{
    // Picks both the widget type and the reader.
    const char* className;
    std::vector<Member> members;
    std::vector<ResourceMember> resources;
    // Gets the plain widget and casts it without a test, so the cast has to match className.
    std::function<void(ui::Widget*)> check;
};

// Every case gives its members in full; what happens when keys are missing differs between the
// forms and is tested separately below.
TEST_F(ContentReaderFormsTest, JsonObjectsAndBinaryNodesGiveTheSameProperties)
{
    const std::vector<FormCase> cases = {
        {"ImageView",
         {{"name", R"("photo")"},
          {"tag", "7"},
          {"width", "120"},
          {"height", "40"},
          {"scale9Enable", "true"},
          {"scale9Width", "120"},
          {"scale9Height", "40"},
          {"capInsetsX", "1"},
          {"capInsetsY", "2"},
          {"capInsetsWidth", "3"},
          {"capInsetsHeight", "4"}},
         {{"fileNameData", "panel.png", 0}},
         [](ui::Widget* widget)
         {
             auto* image = static_cast<ui::ImageView*>(widget);
             EXPECT_EQ(image->getName(), "photo");
             EXPECT_EQ(image->getTag(), 7);
             // A resource of type 0 comes back with the folder from SetUp in front of its name.
             EXPECT_EQ(image->getFileName(), StudioTest::fixture("panel.png"));
             EXPECT_TRUE(image->isScale9Enabled());
             // The four inset members become x, y, width and height in that order; their distinct
             // values would show a swap.
             EXPECT_EQ(image->getCapInsets(), kiln::Rect(1.f, 2.f, 3.f, 4.f));
             EXPECT_EQ(image->getContentSize(), kiln::Size(120.f, 40.f));
         }},
        {"ImageView",
         {{"scale9Enable", "false"}},
         {{"fileNameData", "square", 1}},
         [](ui::Widget* widget)
         {
             auto* image = static_cast<ui::ImageView*>(widget);
             EXPECT_EQ(image->getFileName(), "square"); // a frame keeps its name, without the folder
             // The size of the frame in the sheet, which shows that the name was resolved and not
             // just stored.
             EXPECT_EQ(image->getVirtualRendererSize(), kiln::Size(16.f, 12.f));
             EXPECT_FALSE(image->isScale9Enabled());
         }},
        {"LoadingBar",
         {{"direction", "1"},
          {"percent", "40"},
          {"width", "16"},
          {"height", "16"},
          {"scale9Enable", "true"},
          {"capInsetsX", "2"},
          {"capInsetsY", "2"},
          {"capInsetsWidth", "8"},
          {"capInsetsHeight", "8"}},
         {{"textureData", "ball.png", 0}},
         [](ui::Widget* widget)
         {
             auto* bar = static_cast<ui::LoadingBar*>(widget);
             // Direction is stored as a number, and 1 stands for RIGHT.
             EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
             EXPECT_FLOAT_EQ(bar->getPercent(), 40.f);
             EXPECT_TRUE(bar->isScale9Enabled());
             EXPECT_EQ(bar->getCapInsets(), kiln::Rect(2.f, 2.f, 8.f, 8.f));
             EXPECT_EQ(bar->getContentSize(), kiln::Size(16.f, 16.f));
         }},
        {"Slider",
         {{"width", "200"}, {"height", "30"}, {"scale9Enable", "true"}, {"percent", "30"}, {"length", "200"}},
         {{"barFileNameData", "panel.png", 0},
          {"ballNormalData", "ball.png", 0},
          {"progressBarData", "square", 1}},
         [](ui::Widget* widget)
         {
             auto* slider = static_cast<ui::Slider*>(widget);
             EXPECT_EQ(slider->getPercent(), 30);
             EXPECT_TRUE(slider->isScale9Enabled());
             EXPECT_FLOAT_EQ(slider->getContentSize().width, 200.f);
             // The bar and the ball come from files and the progress bar from a sprite frame, so
             // one widget covers both resource types.
             EXPECT_NE(slider->getBarRenderer()->getTexture(), nullptr);
             EXPECT_NE(slider->getSlidBallNormalRenderer()->getTexture(), nullptr);
             EXPECT_NE(slider->getProgressBarRenderer()->getTexture(), nullptr);
         }},
        {"TextAtlas",
         {{"stringValue", R"("2024")"}, {"itemWidth", "4"}, {"itemHeight", "8"}, {"startCharMap", R"("0")"}},
         {{"charMapFileData", "ball.png", 0}},
         [](ui::Widget* widget)
         {
             auto* atlas = static_cast<ui::TextAtlas*>(widget);
             EXPECT_EQ(atlas->getString(), "2024");
             EXPECT_EQ(atlas->getVirtualRendererSize(), kiln::Size(16.f, 8.f)); // four cells of 4 x 8
         }},
        {"Text",
         {{"text", R"("Rent")"},
          {"fontSize", "22"},
          {"fontName", R"("Thonburi")"},
          {"areaWidth", "150"},
          {"areaHeight", "60"},
          {"hAlignment", "2"},
          {"vAlignment", "1"},
          {"touchScaleEnable", "true"}},
         {},
         [](ui::Widget* widget)
         {
             auto* text = static_cast<ui::Text*>(widget);
             EXPECT_EQ(text->getString(), "Rent");
             EXPECT_FLOAT_EQ(text->getFontSize(), 22.f);
             EXPECT_EQ(text->getTextAreaSize(), kiln::Size(150.f, 60.f));
             // Alignments are numbers too: 2 across is RIGHT and 1 down is CENTER.
             EXPECT_EQ(text->getTextHorizontalAlignment(), kiln::TextHAlignment::RIGHT);
             EXPECT_EQ(text->getTextVerticalAlignment(), kiln::TextVAlignment::CENTER);
             EXPECT_TRUE(text->isTouchScaleChangeEnabled());
         }},
        {"TextBMFont",
         {{"text", R"("1,000")"}},
         {{"fileNameData", "digits.fnt", 0}},
         [](ui::Widget* widget)
         {
             auto* text = static_cast<ui::TextBMFont*>(widget);
             EXPECT_EQ(text->getString(), "1,000");
             // Handed over without a test: the folder's name, although no such file exists.
             EXPECT_EQ(text->getFntFile(), StudioTest::fixture("digits.fnt"));
         }},
        {"TextField",
         {{"placeHolder", R"("Your name")"},
          {"text", R"("Ada")"},
          {"fontSize", "17"},
          {"fontName", R"("Thonburi")"},
          {"touchSizeWidth", "90"},
          {"touchSizeHeight", "30"},
          {"maxLengthEnable", "true"},
          {"maxLength", "5"},
          {"passwordEnable", "true"},
          {"passwordStyleText", R"("#")"}},
         {},
         [](ui::Widget* widget)
         {
             auto* field = static_cast<ui::TextField*>(widget);
             EXPECT_EQ(field->getPlaceHolder(), "Your name");
             // "Ada" has three characters, within the limit of 5, so it is not cut. Password mode
             // leaves getString() with the real text.
             EXPECT_EQ(field->getString(), "Ada");
             EXPECT_EQ(field->getFontSize(), 17);
             EXPECT_EQ(field->getTouchSize(), kiln::Size(90.f, 30.f));
             EXPECT_TRUE(field->isMaxLengthEnabled());
             EXPECT_EQ(field->getMaxLength(), 5);
             EXPECT_TRUE(field->isPasswordEnabled());
             EXPECT_EQ(field->getPasswordStyleText(), "#");
         }},
    };
    kiln::ScopedLogCapture capture;
    for (const FormCase& c : cases)
    {
        // The JSON text in the trace tells apart cases of the same class, such as the two for
        // ImageView.
        SCOPED_TRACE(std::string(c.className) + " " + jsonObject(c.members, c.resources));
        {
            SCOPED_TRACE("JSON");
            // Each form gets a widget of its own. On a shared one, a property set from JSON would
            // still be there and hide one the binary reader had missed.
            RefPtr<ui::Widget> widget = fromJson(c.className, c.members, c.resources);
            c.check(widget.get());
        }
        {
            SCOPED_TRACE("binary");
            RefPtr<ui::Widget> widget = fromBinary(c.className, c.members, c.resources);
            c.check(widget.get());
        }
    }
}

// Keys missing from a JSON object take the JSON form's defaults.
TEST_F(ContentReaderFormsTest, JsonObjectsWithoutKeysTakeTheirDefaults)
{
    {
        // Nine-slice is on, but neither the size nor the inset members are given.
        RefPtr<ui::Widget> widget =
            fromJson("ImageView", {{"scale9Enable", "true"}}, {{"fileNameData", "panel.png", 0}});
        auto* image = static_cast<ui::ImageView*>(widget.get());
        // The nine-slice size falls back to 80 x 80, whatever the image measures.
        EXPECT_EQ(image->getContentSize(), kiln::Size(80.f, 80.f));
        EXPECT_EQ(image->getCapInsets(), kiln::Rect(0.f, 0.f, 1.f, 1.f));
        // No "scale9Enable": nine-slice goes off even when it was on.
        applyJson("ImageView", image, {});
        EXPECT_FALSE(image->isScale9Enabled());
    }
    {
        // The inset is given without "scale9Enable", so it has to be ignored.
        RefPtr<ui::Widget> widget = fromJson("LoadingBar", {{"capInsetsX", "3"}});
        auto* bar = static_cast<ui::LoadingBar*>(widget.get());
        // A missing "percent" means a full bar in this form; the binary form keeps the widget's
        // own value instead.
        EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);
        EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::LEFT);
        EXPECT_EQ(bar->getContentSize(), kiln::Size(0.f, 0.f));
        EXPECT_EQ(bar->getCapInsets(), kiln::Rect()); // insets only with nine-slice on
    }
    {
        RefPtr<ui::Widget> widget = fromJson("Slider", {{"scale9Enable", "true"}});
        auto* slider = static_cast<ui::Slider*>(widget.get());
        // The default bar length, used because nine-slice is on and "length" is missing.
        EXPECT_FLOAT_EQ(slider->getContentSize().width, 290.f);
        EXPECT_EQ(slider->getPercent(), 0);
    }
    {
        // Gives only the image and the first character; the text and the cell size come from the
        // defaults.
        RefPtr<ui::Widget> widget =
            fromJson("TextAtlas", {{"startCharMap", R"("0")"}}, {{"charMapFileData", "panel.png", 0}});
        auto* atlas = static_cast<ui::TextAtlas*>(widget.get());
        EXPECT_EQ(atlas->getString(), "12345678");
        EXPECT_FLOAT_EQ(atlas->getVirtualRendererSize().height, 32.f); // cells of 24 x 32
    }
    {
        RefPtr<ui::Widget> widget = fromJson("Text", {{"areaWidth", "100"}, {"fontName", R"("Thonburi")"}});
        auto* text = static_cast<ui::Text*>(widget.get());
        // The label's default text, which the bitmap font widget below shares.
        EXPECT_EQ(text->getString(), "Text Label");
        EXPECT_FLOAT_EQ(text->getFontSize(), 20.f);
        // The width of 100 is dropped because the height is missing: the area is set from the pair
        // or not at all.
        EXPECT_EQ(text->getTextAreaSize(), kiln::Size(0.f, 0.f)); // a width alone sets no area
    }
    {
        // With no members or resources the reader gets the object "{}".
        RefPtr<ui::Widget> widget = fromJson("TextBMFont", {});
        EXPECT_EQ(static_cast<ui::TextBMFont*>(widget.get())->getString(), "Text Label");
        EXPECT_EQ(static_cast<ui::TextBMFont*>(widget.get())->getFntFile(), "");
    }
    {
        RefPtr<ui::Widget> widget = fromJson("TextField", {{"touchSizeWidth", "50"}, {"maxLength", "3"}});
        auto* field = static_cast<ui::TextField*>(widget.get());
        // All ten characters of the default text stay although "maxLength" is 3, because the limit
        // only counts with "maxLengthEnable" on.
        EXPECT_EQ(field->getString(), "Text Tield");
        EXPECT_EQ(field->getFontSize(), 20);
        // Compared with a new field's size instead of fixed numbers, so the test does not depend
        // on what that size is.
        EXPECT_EQ(field->getTouchSize(),
                  ui::TextField::create()->getTouchSize()); // one side alone changes nothing
        EXPECT_FALSE(field->isMaxLengthEnabled());
        EXPECT_FALSE(field->isPasswordEnabled());
    }
}

// Several blocks make the widget first and set a value before calling applyBinary, because
// fromBinary's new widget could not show whether a missing member keeps or replaces what was
// there.
TEST_F(ContentReaderFormsTest, BinaryNodesKeepPendingValuesAndTakeTheirOwnDefaults)
{
    {
        // Cell sizes cut toward zero; missing ones are 24 x 32.
        RefPtr<ui::Widget> atlas = fromBinary(
            "TextAtlas", {{"stringValue", R"("12")"}, {"startCharMap", R"("0")"}, {"itemWidth", "20.7"}},
            {{"charMapFileData", "panel.png", 0}});
        // The width 20.7 is cut to 20, so two characters take 40; rounding up would give 42. The
        // height is the default 32.
        EXPECT_EQ(atlas->getVirtualRendererSize(), kiln::Size(40.f, 32.f));
    }
    {
        // Without "percent" the bar keeps its percentage, cut to a whole number.
        RefPtr<ui::Widget> widget = widgetFor("LoadingBar");
        auto* bar = static_cast<ui::LoadingBar*>(widget.get());
        // The fraction makes the cut visible: 55.6 becomes 55, where rounding would give 56.
        bar->setPercent(55.6f);
        // Only the direction is given, so any change to the percentage comes from the missing
        // member.
        applyBinary("LoadingBar", bar, {{"direction", "1"}});
        EXPECT_FLOAT_EQ(bar->getPercent(), 55.f);
        EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    }
    {
        RefPtr<ui::Widget> widget = widgetFor("Slider");
        auto* slider = static_cast<ui::Slider*>(widget.get());
        slider->setPercent(64);
        // A "0" passes through binaryText unchanged and is the same text that false would give, so
        // the flag reads as off.
        applyBinary("Slider", slider, {{"scale9Enable", "0"}});
        // A whole percentage comes through as it was.
        EXPECT_EQ(slider->getPercent(), 64);
    }
    {
        // Nine-slice on without inset members: insets (0, 0, 0, 0), not the JSON form's (0, 0, 1, 1).
        RefPtr<ui::Widget> widget = widgetFor("ImageView");
        auto* image = static_cast<ui::ImageView*>(widget.get());
        // Set to something other than zero first, so that the zero insets below must have been
        // written by the reader.
        image->setCapInsets(kiln::Rect(5.f, 5.f, 5.f, 5.f));
        applyBinary("ImageView", image, {{"scale9Enable", "1"}});
        // The "1" is the same text that true would give, so this flag reads as on.
        EXPECT_TRUE(image->isScale9Enabled());
        EXPECT_EQ(image->getCapInsets(), kiln::Rect());
    }
    {
        // "2" is no true flag; a text-field font name is taken as written.
        RefPtr<ui::Widget> widget =
            fromBinary("TextField", {{"passwordEnable", "2"}, {"fontName", R"("Thonburi")"}});
        auto* field = static_cast<ui::TextField*>(widget.get());
        // "1" switches the flag on in the other cases; another non-zero number does not.
        EXPECT_FALSE(field->isPasswordEnabled());
        EXPECT_EQ(field->getFontName(), "Thonburi");
    }
}

// A reader given a widget of another type applies the common properties and leaves its own alone; the
// text-field reader's table form does not take another node for a text field either.
TEST_F(ContentReaderFormsTest, ReadersCheckTheWidgetTypeBeforeUsingIt)
{
    // Collects the messages of the whole loop, which are searched by class name.
    kiln::ScopedLogCapture capture;
    for (const char* className :
         {"ImageView", "LoadingBar", "Slider", "TextAtlas", "Text", "TextBMFont", "TextField"})
    {
        SCOPED_TRACE(className);
        // A plain widget has a name but no text, image or bar, so it can take the common
        // properties and nothing else.
        RefPtr<ui::Widget> plain(ui::Widget::create());
        applyJson(className, plain.get(), {{"name", R"("json")"}, {"text", R"("x")"}},
                  {{"fileNameData", "panel.png", 0}});
        // The two forms set different names, so each check proves that its own call applied the
        // common properties and that the name is not left over from the other.
        EXPECT_EQ(plain->getName(), "json");
        applyBinary(className, plain.get(), {{"name", R"("binary")"}, {"text", R"("x")"}});
        EXPECT_EQ(plain->getName(), "binary");
        // The class name is part of the searched text, so a message from an earlier round of the
        // loop cannot satisfy a later one.
        EXPECT_TRUE(capture.contains(std::string("STUDIO: ") + className + "Reader: widget \""));
    }

    // A text widget is close to a text field, and it has a string that would show if the reader
    // treated it as one.
    RefPtr<ui::Widget> text(ui::Text::create());
    // FlatBuffers does not allow a string or table to be created while another table is being
    // built, so the common options and the label are made before the option builder starts.
    auto common = builder.common({});
    auto label = builder.fbb.CreateString("typed");
    schema::TextFieldOptionBuilder option(builder.fbb);
    option.add_nodeOptions(common);
    option.add_labelText(label);
    // The inner Finish closes the table and the outer one makes it the root. The buffer pointer
    // and size may only be read after that.
    builder.fbb.Finish(option.Finish());
    // Made over the finished bytes before the reader runs, and in scope until the test ends.
    const OptionsDocument document(builder.fbb.GetBufferPointer(), builder.fbb.GetSize());
    // The reader takes its options as a general table, so the root is fetched as
    // flatbuffers::Table and not as its own type.
    TextFieldReader::getInstance()->applyOptions(
        text.get(), flatbuffers::GetRoot<flatbuffers::Table>(builder.fbb.GetBufferPointer()));
    // The label "typed" must not have reached the text widget.
    EXPECT_EQ(static_cast<ui::Text*>(text.get())->getString(), "");
}

} // namespace
} // namespace kilnstudio::testing
