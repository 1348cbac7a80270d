// The XML scene form of the image, bar, slider, atlas, text and text-field widgets: an object element
// written here converts into the reader's options table, which the reader then applies through the
// layout loader.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/2d/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextFieldEx.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/ImageViewReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/TextFieldReader.h"
#include "extensions/kilnstudio/reader/TextReader.h"
#include "tests/extensions/kilnstudio/ContentReaders.h"
#include "tests/extensions/kilnstudio/StudioTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
namespace ui = kiln::ui;

// The node reader that converts a class's XML form.
NodeReaderProtocol* readerFor(const std::string& className)
{
    // contentReaderFor returns the plain text field's reader for a name it does not know, so the
    // extended field must be caught here first. Without this test its XML would be converted into
    // the wrong table and no error would say so.
    if (className == "TextFieldEx")
        return TextFieldExReader::getInstance();
    return contentReaderFor(className);
}

// The three helpers build on each other and share the inherited builder. convert writes one
// options table into it, table closes the buffer to look at the raw values, and build hands the
// same table to the layout loader to get a live widget. Tests about defaults and text rules use
// table, and the test about widget properties uses build.
class ContentReaderXmlTest : public StudioTest
{
protected:
    // The object element of `xml` converted by the class's reader into `builder`.
    flatbuffers::Offset<flatbuffers::Table> convert(const std::string& className, const std::string& xml)
    {
        // The parsed XML lives only until convert returns. That is enough, because the result is
        // an offset into the FlatBuffers builder and not a pointer into this document.
        pugi::xml_document document;
        // EXPECT and not ASSERT: a fatal GoogleTest assertion returns without a value, so it
        // cannot be used in a function that returns one. After a parse failure the conversion
        // still runs, on whatever root element there is.
        EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
        return readerFor(className)->createOptionsFromXml(document.document_element(), &builder.fbb);
    }

    // The converted table alone, as the root of its own buffer, to read what was written.
    template <typename Option> const Option* table(const std::string& className, const std::string& xml)
    {
        // This is the builder that convert writes into. Finish has to follow the conversion, since
        // an offset only has a meaning inside the buffer that made it.
        flatbuffers::FlatBufferBuilder& fbb = builder.fbb;
        fbb.Finish(convert(className, xml));
        // GetRoot only reinterprets the bytes, so Option must be the schema type the class's
        // reader writes. The pointer leads into the builder's own memory, so read it before the
        // next conversion, which may move or change that memory.
        return flatbuffers::GetRoot<Option>(fbb.GetBufferPointer());
    }

    // The converted table as a one-entry layout document, loaded by the layout loader.
    RefPtr<Node> build(const std::string& className, const std::string& xml)
    {
        // The sheet goes along for every class, so that a case can name its frame "square" through
        // Plist="sheet.plist" without a setup of its own.
        return loadOne(className, convert(className, xml), {fixture("sheet.plist")});
    }

    // `{ball}` and `{panel}` in a test's XML stand for the fixture images.
    std::string withFixtures(std::string xml) const
    {
        // Each pass looks from the front again and replaces the first mark found, until none is
        // left. This ends only as long as the fixture's path does not contain the mark itself. A
        // mark used twice in one element is replaced in both places.
        for (const auto& [mark, name] :
             {std::pair<std::string, std::string>{"{ball}", "ball.png"}, {"{panel}", "panel.png"}})
            for (std::size_t at = xml.find(mark); at != std::string::npos; at = xml.find(mark))
                xml.replace(at, mark.size(), fixture(name));
        return xml;
    }
};

// One element and the check of the widget it becomes.
struct XmlCase
{
    // Picks the reader and also names the class to the layout loader, so it must be a name that
    // both know.
    const char* className;
    const char* xml;
    // Returns nothing, so a check may use ASSERT_NE to stop at a widget of the wrong type. That
    // leaves only this check, and the loop goes on with the next case.
    std::function<void(Node*)> check;
};

// Runs the whole way from XML to the finished widget, so a value lost in the converter, in the
// table or in the reader that applies it shows up here.
TEST_F(ContentReaderXmlTest, ElementsGiveTheWidgetThePropertiesTheyName)
{
    const std::vector<XmlCase> cases = {
        {"ImageView",
         R"(<AbstractNodeData Name="photo" Tag="9" Scale9Enable="True" Scale9OriginX="4" Scale9OriginY="5"
             Scale9Width="6" Scale9Height="7">
              <Size X="120" Y="48"/><FileData Type="Normal" Path="{panel}" Plist=""/></AbstractNodeData>)",
         [](Node* node)
         {
             auto* image = dynamic_cast<ui::ImageView*>(node);
             ASSERT_NE(image, nullptr);
             EXPECT_EQ(image->getName(), "photo"); // the common options come along
             EXPECT_EQ(image->getTag(), 9);
             EXPECT_TRUE(image->isScale9Enabled());
             // The four Scale9 attributes make one rectangle: origin 4, 5 and size 6, 7.
             EXPECT_EQ(image->getCapInsets(), kiln::Rect(4.f, 5.f, 6.f, 7.f));
             // The Size child counts because Scale9Enable is "True". ValuesFollowTheXmlTextRules
             // covers the same child without that flag.
             EXPECT_EQ(image->getContentSize(), kiln::Size(120.f, 48.f));
             EXPECT_FALSE(image->isIgnoreContentAdaptWithSize());
         }},
        {"ImageView",
         R"(<AbstractNodeData><FileData Type="PlistSubImage" Path="square" Plist="sheet.plist"/>
             </AbstractNodeData>)",
         [](Node* node)
         {
             // With Type="PlistSubImage", Path is the name of a frame and Plist the sheet that
             // holds it, so no image file called "square" is needed.
             auto* image = dynamic_cast<ui::ImageView*>(node);
             ASSERT_NE(image, nullptr);
             EXPECT_EQ(image->getVirtualRendererSize(), kiln::Size(16.f, 12.f)); // the sheet's frame
             EXPECT_FALSE(image->isScale9Enabled());
         }},
        {"LoadingBar",
         R"(<AbstractNodeData ProgressType="Right_To_Left" ProgressInfo="35"><ImageFileData Type="Normal"
             Path="{ball}"/></AbstractNodeData>)",
         [](Node* node)
         {
             auto* bar = dynamic_cast<ui::LoadingBar*>(node);
             ASSERT_NE(bar, nullptr);
             // The table stores the direction as a number. Text other than the exact
             // "Left_To_Right" is stored as 1, which the loaded bar reports as RIGHT.
             EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
             EXPECT_FLOAT_EQ(bar->getPercent(), 35.f);
             // The size is that of the whole ball image. The 35 percent fill does not shrink it.
             EXPECT_EQ(bar->getVirtualRendererSize(), kiln::Size(16.f, 16.f));
         }},
        {"Slider",
         R"(<AbstractNodeData DisplayState="False" PercentInfo="65">
              <BackGroundData Type="Normal" Path="{panel}"/><BallNormalData Type="Normal" Path="{ball}"/>
              <ProgressBarData Type="PlistSubImage" Path="square" Plist="sheet.plist"/></AbstractNodeData>)",
         [](Node* node)
         {
             auto* slider = dynamic_cast<ui::Slider*>(node);
             ASSERT_NE(slider, nullptr);
             EXPECT_EQ(slider->getPercent(), 65);
             // The one DisplayState attribute drives two properties: "False" turns off both the
             // bright look and the enabled state.
             EXPECT_FALSE(slider->isBright());
             EXPECT_FALSE(slider->isEnabled());
             // Two of these images come from files of their own and the progress bar from a sheet
             // frame, so both kinds of resource are tried on one widget.
             EXPECT_NE(slider->getBarRenderer()->getTexture(), nullptr);
             EXPECT_NE(slider->getSlidBallNormalRenderer()->getTexture(), nullptr);
             EXPECT_NE(slider->getProgressBarRenderer()->getTexture(), nullptr);
         }},
        {"TextAtlas",
         R"(<AbstractNodeData LabelText="321" StartChar="0" CharWidth="4" CharHeight="8">
              <LabelAtlasFileImage_CNB Path="{ball}" Plist=""/></AbstractNodeData>)",
         [](Node* node)
         {
             auto* atlas = dynamic_cast<ui::TextAtlas*>(node);
             ASSERT_NE(atlas, nullptr);
             EXPECT_EQ(atlas->getString(), "321");
             EXPECT_EQ(atlas->getContentSize(), kiln::Size(12.f, 8.f)); // three cells of 4 x 8
         }},
        {"Text",
         R"(<AbstractNodeData FontSize="26" FontName="Thonburi" LabelText="Savings" AreaWidth="180"
             AreaHeight="40"
              HorizontalAlignmentType="HT_Right" VerticalAlignmentType="VT_Center" IsCustomSize="True"
              OutlineEnabled="True" OutlineSize="3" BoldEnabled="True" UnderlineEnabled="True"
                  TouchScaleChangeAble="True">
              <OutlineColor A="255" R="10" G="20" B="30"/></AbstractNodeData>)",
         [](Node* node)
         {
             auto* text = dynamic_cast<ui::Text*>(node);
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->getString(), "Savings");
             EXPECT_FLOAT_EQ(text->getFontSize(), 26.f);
             EXPECT_EQ(text->getFontName(), "Thonburi");
             EXPECT_EQ(text->getTextAreaSize(), kiln::Size(180.f, 40.f));
             EXPECT_EQ(text->getTextHorizontalAlignment(), kiln::TextHAlignment::RIGHT);
             EXPECT_EQ(text->getTextVerticalAlignment(), kiln::TextVAlignment::CENTER);
             EXPECT_TRUE(text->isTouchScaleChangeEnabled());
             // IsCustomSize="True" makes the text keep the given 180 x 40 area, so the flag to
             // follow the content's size must be off.
             EXPECT_FALSE(text->isIgnoreContentAdaptWithSize());
             kiln::Label* label = text->getLabel();
             ASSERT_NE(label, nullptr);
             // The XML names alpha first while Color4B takes it last: A=255 R=10 G=20 B=30 becomes
             // (10, 20, 30, 255).
             EXPECT_EQ(kiln::Color4B(label->getEffectColor()), kiln::Color4B(10, 20, 30, 255));
             EXPECT_FLOAT_EQ(label->getOutlineSize(), 3.f);
             EXPECT_TRUE(label->isBoldEnabled());
             EXPECT_TRUE(label->isUnderlineEnabled());
             // The element has no strikethrough attribute. This check catches a mix-up with the
             // bold and underline flags, which are both set.
             EXPECT_FALSE(label->isStrikethroughEnabled());
         }},
        {"TextBMFont",
         R"(<AbstractNodeData LabelText="x2" IsLocalized="False"><LabelBMFontFile_CNB Path="none.fnt"/>
             </AbstractNodeData>)",
         [](Node* node)
         {
             auto* text = dynamic_cast<ui::TextBMFont*>(node);
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->getString(), "x2");
             // "none.fnt" does not end up as the widget's font file, yet the text is still
             // applied. A font that is not taken must not cost the label its string.
             EXPECT_EQ(text->getFntFile(), "");
         }},
        {"RichText", R"(<AbstractNodeData XmlDefinition="&lt;b&gt;Rent&lt;/b&gt; due"/>)",
         [](Node* node)
         {
             auto* rich = dynamic_cast<ui::RichText*>(node);
             ASSERT_NE(rich, nullptr);
             // pugixml resolves the entities while parsing, so the reader gets <b>Rent</b> due as
             // markup. Unescaped angle brackets would not be well-formed inside an attribute.
             EXPECT_FALSE(rich->getElements().empty());
         }},
        {"TextField",
         R"(<AbstractNodeData FontSize="15" FontName="Thonburi" LabelText="Ada" PlaceHolderText="Name"
             PasswordEnable="True"
              PasswordStyleText="#" MaxLengthEnable="True" MaxLengthText="6"/>)",
         [](Node* node)
         {
             auto* field = dynamic_cast<ui::TextField*>(node);
             ASSERT_NE(field, nullptr);
             // Password mode changes what is displayed, not what is stored, so the plain text
             // comes back. Its three letters also fit the limit of 6, so nothing is cut.
             EXPECT_EQ(field->getString(), "Ada");
             EXPECT_EQ(field->getPlaceHolder(), "Name");
             EXPECT_EQ(field->getFontSize(), 15);
             EXPECT_TRUE(field->isPasswordEnabled());
             EXPECT_EQ(field->getPasswordStyleText(), "#");
             EXPECT_TRUE(field->isMaxLengthEnabled());
             EXPECT_EQ(field->getMaxLength(), 6);
         }},
        {"TextFieldEx",
         R"(<AbstractNodeData FontSize="14" LabelText="Bo" PlaceHolderText="Pet" MaxLengthText="4"
             Enabled="False" Editable="False">
              <TextColor A="200" R="1" G="2" B="3"/><PlaceholderColor R="9"/><CursorColor A="0" R="7" G="8"
                  B="9"/></AbstractNodeData>)",
         [](Node* node)
         {
             auto* field = dynamic_cast<ui::TextFieldEx*>(node);
             ASSERT_NE(field, nullptr);
             EXPECT_EQ(field->getString(), "Bo");
             EXPECT_EQ(field->getPlaceholderText(), "Pet");
             // This element has no switch for the limit, unlike the TextField above with its
             // MaxLengthEnable. The number alone sets it.
             EXPECT_EQ(field->getMaxLength(), 4);
             EXPECT_FALSE(field->isEnabled());
             EXPECT_FALSE(field->isEditable());
             EXPECT_EQ(field->getTextColor(), kiln::Color4B(1, 2, 3, 200));
             EXPECT_EQ(field->getPlaceholderColor(), kiln::Color4B(9, 0, 0, 0)); // missing letters stay 0
         }},
    };
    for (const XmlCase& c : cases)
    {
        // Names the case in each failure reported from inside its check. The XML is shown with its
        // marks still in place, which is the form to search for in the table above.
        SCOPED_TRACE(std::string(c.className) + ": " + c.xml);
        RefPtr<Node> node = build(c.className, withFixtures(c.xml));
        // A null node ends the whole test, since the checks would have nothing to look at.
        ASSERT_NE(node, nullptr);
        c.check(node.get());
    }
}

// What an element without attributes or child elements writes: the converter's defaults, which are
// not always the table's.
TEST_F(ContentReaderXmlTest, MissingAttributesTakeTheConvertersDefaults)
{
    // Each block below has a scope of its own because its option pointer is only good until the
    // next call of table.
    const std::string empty = "<AbstractNodeData/>";
    {
        const auto* option = table<schema::ImageViewOption>("ImageView", empty);
        // FlatBuffers returns null for a struct or table field that was not written. These checks
        // therefore prove that the converter wrote the fields, and they guard the reads that
        // follow.
        ASSERT_NE(option->capInsets(), nullptr);
        ASSERT_NE(option->scale9Size(), nullptr);
        EXPECT_EQ(option->capInsets()->width(), 0.f);
        EXPECT_EQ(option->scale9Size()->width(), 0.f);
        EXPECT_FALSE(option->scale9Enable());
        ASSERT_NE(option->fileNameData(), nullptr);
        EXPECT_EQ(option->fileNameData()->path()->str(), "");
        EXPECT_EQ(option->fileNameData()->plistFile()->str(), "");
        EXPECT_EQ(option->fileNameData()->resourceType(), 0);
    }
    {
        const auto* option = table<schema::LoadingBarOption>("LoadingBar", empty);
        EXPECT_EQ(option->percent(), 80);
        // A missing ProgressType gives 0, but one with unknown text gives 1, so leaving the
        // attribute out is not the same as getting it wrong.
        EXPECT_EQ(option->direction(), 0);
    }
    {
        // 0, written explicitly: the table's own default would be 50.
        const auto* option = table<schema::SliderOption>("Slider", empty);
        // FlatBuffers hands back the schema's default for a number that was not stored, so a
        // converter that skipped this field would be read as 50.
        EXPECT_EQ(option->percent(), 0);
        EXPECT_TRUE(option->displayState());
        // The element names no image at all, yet each of the five fields must hold a reference
        // with an empty path and not be null.
        for (const schema::ResourceRef* image :
             {option->barFileNameData(), option->ballNormalData(), option->ballPressedData(),
              option->ballDisabledData(), option->progressBarData()})
        {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->path()->str(), "");
        }
    }
    {
        const auto* option = table<schema::TextAtlasOption>("TextAtlas", empty);
        EXPECT_EQ(option->stringValue()->str(), "0123456789");
        EXPECT_EQ(option->startCharMap()->str(), "");
        EXPECT_EQ(option->itemWidth(), 0);
    }
    {
        const auto* option = table<schema::TextOption>("Text", empty);
        EXPECT_EQ(option->fontSize(), 20);
        EXPECT_EQ(option->labelText()->str(), "Text Label");
        EXPECT_EQ(option->fontName()->str(), "");
        EXPECT_EQ(option->outlineSize(), 1);
        EXPECT_FLOAT_EQ(option->shadowOffsetX(), 2.f);
        EXPECT_FLOAT_EQ(option->shadowOffsetY(), -2.f);
        // The three effect colors start as opaque black. The extended text field's text color
        // below starts fully transparent instead.
        for (const schema::ColorValue* color :
             {option->outlineColor(), option->shadowColor(), option->glowColor()})
        {
            ASSERT_NE(color, nullptr);
            EXPECT_EQ(color4Of(*color), kiln::Color4B(0, 0, 0, 255));
        }
    }
    {
        const auto* option = table<schema::TextBMFontOption>("TextBMFont", empty);
        EXPECT_EQ(option->labelText()->str(), "Fnt Text Label");
        EXPECT_NE(option->fileNameData(), nullptr);
    }
    {
        const auto* option = table<schema::RichTextOption>("RichText", empty);
        EXPECT_EQ(option->xmlDefinition()->str(), "RichText");
    }
    {
        const auto* option = table<schema::TextFieldOption>("TextField", empty);
        EXPECT_EQ(option->fontSize(), 20);
        EXPECT_EQ(option->placeHolderText()->str(), "Text Field");
        EXPECT_EQ(option->passwordStyleText()->str(), "*");
        EXPECT_EQ(option->labelText()->str(), "");
        // The limit of 10 is written although its switch is off, so an element that only sets
        // MaxLengthEnable="True" would get a limit of 10.
        EXPECT_EQ(option->maxLengthText(), 10);
        EXPECT_FALSE(option->maxLengthEnable());
    }
    {
        const auto* option = table<schema::TextFieldExOption>("TextFieldEx", empty);
        EXPECT_EQ(option->placeHolderText()->str(), "Text Field Extend");
        // Both switches are on when their attributes are missing, though any text other than
        // "True" turns them off.
        EXPECT_TRUE(option->enabled());
        EXPECT_TRUE(option->editable());
        ASSERT_NE(option->textColor(), nullptr);
        EXPECT_EQ(color4Of(*option->textColor()), kiln::Color4B(0, 0, 0, 0));
        EXPECT_EQ(color4Of(*option->cursorColor()), kiln::Color4B(0, 0, 0, 255));
    }
}

// Covers how single attribute texts are read. Each table is checked before the next conversion,
// because the pointers lead into the shared builder.
TEST_F(ContentReaderXmlTest, ValuesFollowTheXmlTextRules)
{
    struct Case
    {
        const char* xml;
        int direction;
        int percent;
    };
    // Only the exact "Left_To_Right" fills from the left; numbers read as atoi does.
    for (const Case& c :
         {Case{R"(<AbstractNodeData ProgressType="Left_To_Right" ProgressInfo="12abc"/>)", 0, 12},
          Case{R"(<AbstractNodeData ProgressType="left_to_right" ProgressInfo="x"/>)", 1, 0},
          Case{R"(<AbstractNodeData ProgressType=""/>)", 1, 80}})
    {
        SCOPED_TRACE(c.xml);
        const auto* option = table<schema::LoadingBarOption>("LoadingBar", c.xml);
        EXPECT_EQ(option->direction(), c.direction);
        // "12abc" gives 12, because reading stops at the first character that is no digit, and "x"
        // gives 0. The default of 80 is used only when ProgressInfo is missing, not when its text
        // is no number.
        EXPECT_EQ(option->percent(), c.percent);
    }
    // A flag is true only for "True"; the extended field's switches fall to false for any other text.
    const auto* field = table<schema::TextFieldExOption>(
        "TextFieldEx",
        R"(<AbstractNodeData Enabled="true" Editable="True"><CursorColor A="0" R="7" G="8" B="9"/>
            </AbstractNodeData>)");
    // The comparison is case-sensitive: "true" counts as false here.
    EXPECT_FALSE(field->enabled());
    EXPECT_TRUE(field->editable());
    EXPECT_EQ(color4Of(*field->cursorColor()), kiln::Color4B(7, 8, 9, 255)); // the cursor stays opaque
    // An unknown alignment name keeps the value before it.
    const auto* text = table<schema::TextOption>(
        "Text", R"(<AbstractNodeData HorizontalAlignmentType="HT_Center" VerticalAlignmentType="Middle"/>)");
    EXPECT_EQ(text->horizontalAlignmentType(), 1);
    // "Middle" is not a known name, so the field keeps its 0, while "HT_Center" beside it is
    // recognized and gives 1.
    EXPECT_EQ(text->verticalAlignmentType(), 0);
    // Nine-slice size only with nine-slice on.
    const auto* image = table<schema::ImageViewOption>(
        "ImageView", R"(<AbstractNodeData><Size X="5" Y="6"/></AbstractNodeData>)");
    // The width would be 5 if the Size child were copied without looking at the Scale9 flag.
    EXPECT_EQ(image->scale9Size()->width(), 0.f);
}

// Resource type 0 stands for a file and 1 for a frame of a sheet. The test goes from elements that
// obey Type to elements that can only name a file, and in between checks which of them report a
// sheet to the converter.
TEST_F(ContentReaderXmlTest, ResourceTypesFollowTheTypeTextAndFileOnlyElementsIgnoreIt)
{
    struct Case
    {
        // Holds the whole attribute, name included, because it is pasted into the element as it
        // stands.
        const char* type;
        int expected;
    };
    for (const Case& c : {Case{R"(Type="Normal")", 0}, Case{R"(Type="Default")", 0}, Case{"", 0},
                          Case{R"(Type="PlistSubImage")", 1}, Case{R"(Type="MarkedSubImage")", 1}})
    {
        SCOPED_TRACE(c.type);
        // Path and Plist stay the same in each case, so only the Type text can change the result.
        const std::string xml = std::string("<AbstractNodeData><FileData Path=\"p\" Plist=\"s.plist\" ") +
                                c.type + "/></AbstractNodeData>";
        const auto* option = table<schema::ImageViewOption>("ImageView", xml);
        EXPECT_EQ(option->fileNameData()->resourceType(), c.expected);
        EXPECT_EQ(option->fileNameData()->path()->str(), "p");
        // The sheet name is kept even when the type is 0, so a filled plistFile does not by itself
        // mean a frame.
        EXPECT_EQ(option->fileNameData()->plistFile()->str(), "s.plist");
    }
    // Frames of a sheet record the sheet in the converter's texture list; file-only elements never do.
    XmlLayoutConverter* converter = XmlLayoutConverter::getInstance();
    // The converter is a shared instance, and the loop above has already recorded "s.plist" in it.
    // Without this call the exact comparison below would fail.
    converter->clearTextures();
    (void)convert(
        "ImageView",
        R"(<AbstractNodeData><FileData Type="PlistSubImage" Path="a" Plist="x.plist"/></AbstractNodeData>)");
    (void)convert("Text",
                  R"(<AbstractNodeData><FontResource Type="PlistSubImage" Path="f" Plist="y.plist"/>
            </AbstractNodeData>)");
    // Comparing the whole list proves two things: "x.plist" is there once, and "y.plist" is absent
    // although its element also says PlistSubImage.
    EXPECT_EQ(converter->getTextures(), std::vector<std::string>{"x.plist"});
    // Leaves no entry behind for later users of the shared converter.
    converter->clearTextures();

    const auto* atlas = table<schema::TextAtlasOption>(
        "TextAtlas",
        R"(<AbstractNodeData><LabelAtlasFileImage_CNB Type="PlistSubImage" Path="a.png" Plist="s.plist"/>
            </AbstractNodeData>)");
    // The element asks for PlistSubImage, but an atlas image can only be a file, so the type stays
    // 0.
    EXPECT_EQ(atlas->charMapFileData()->resourceType(), 0);
    const auto* text = table<schema::TextOption>(
        "Text",
        R"(<AbstractNodeData><FontResource Type="PlistSubImage" Path="f.ttf" Plist="s.plist"/>
            </AbstractNodeData>)");
    EXPECT_EQ(text->fontResource()->resourceType(), 0);
    // Only the Type is ignored. The path is still taken from the element.
    EXPECT_EQ(text->fontResource()->path()->str(), "f.ttf");
}

} // namespace
} // namespace kilnstudio::testing
