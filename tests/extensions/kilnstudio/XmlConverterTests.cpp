/*
 * Checks the conversion of XML scenes at three levels: single elements through single readers,
 * whole scenes through the converter and the binary loader, and the converter program run as a
 * process. The reader tests parse one element, let a reader write it into a FlatBuffers builder,
 * and read the table back in place. The scene tests pass converted bytes to the loader and inspect
 * the nodes or the raw tree. The converter is a singleton with a sheet list and a setting that
 * outlive a test, so the reader fixture resets them around its tests.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TabControl.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/components/ComAudio.h"
#include "extensions/kilnstudio/reader/ButtonReader.h"
#include "extensions/kilnstudio/reader/CheckBoxReader.h"
#include "extensions/kilnstudio/reader/ComAudioReader.h"
#include "extensions/kilnstudio/reader/LayoutReader.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ProjectNodeReader.h"
#include "extensions/kilnstudio/reader/SpriteReader.h"
#include "extensions/kilnstudio/reader/TabControlReader.h"
#include "extensions/kilnstudio/reader/WidgetReader.h"
#include "extensions/kilnstudio/schema/SceneNodes_generated.h"
#include "tests/extensions/kilnstudio/StudioTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Node;
using kiln::RefPtr;

// One XML element and the bytes of a buffer whose root is the table a converter wrote for it.
class XmlTable
{
public:
    // A parse failure is recorded without ending the test, and element() is then not the element
    // that was meant. pugixml copies the text, so a temporary string may be passed.
    explicit XmlTable(const std::string& text)
    {
        const pugi::xml_parse_result parsed = _document.load_string(text.c_str());
        EXPECT_TRUE(parsed) << parsed.description();
    }
    // The root element itself, past any XML declaration. It is a light handle into the document,
    // so it is good only as long as this object.
    pugi::xml_node element() const { return _document.document_element(); }

    // Runs a callable that writes one table and returns its offset, makes that table the root of
    // the buffer, and views it as T. The pointer refers to the builder's memory, so the next
    // conversion on the same object makes it stale; use two objects to compare two results.
    template <typename T, typename Convert> const T* convert(Convert&& convert)
    {
        // Drops the previous table, since a builder that has been finished cannot take another
        // one.
        _builder.Clear();
        const flatbuffers::Offset<flatbuffers::Table> offset = convert(element(), _builder);
        EXPECT_FALSE(offset.IsNull());
        // Only a finished buffer may be read; the builder asserts this when its pointer is asked
        // for.
        _builder.Finish(offset);
        flatbuffers::Verifier verifier(_builder.GetBufferPointer(), _builder.GetSize());
        const T* table = flatbuffers::GetRoot<T>(_builder.GetBufferPointer());
        // GetRoot merely casts. Verify checks that the fields of T, at their stored offsets, stay
        // inside the buffer, so a T that does not fit the written table is likely to be noticed
        // here, though this is no proof of the type.
        EXPECT_TRUE(table->Verify(verifier));
        return table;
    }
    // The common options as a plain node reader writes them, without the callback type and name.
    const schema::CommonNodeOption* nodeOptions()
    {
        return convert<schema::CommonNodeOption>(
            [](const pugi::xml_node& element, flatbuffers::FlatBufferBuilder& b)
            { return NodeReader::getInstance()->createOptionsFromXml(element, &b); });
    }
    // The element converted by the reader and viewed as its table T.
    template <typename T> const T* by(NodeReaderProtocol* reader)
    {
        return convert<T>([reader](const pugi::xml_node& element, flatbuffers::FlatBufferBuilder& b)
                          { return reader->createOptionsFromXml(element, &b); });
    }
    // The same table from the widget reader, which adds the callback type and name.
    const schema::CommonNodeOption* widgetOptions()
    {
        return convert<schema::CommonNodeOption>(
            [](const pugi::xml_node& element, flatbuffers::FlatBufferBuilder& b)
            { return WidgetReader::getInstance()->createOptionsFromXml(element, &b); });
    }

private:
    pugi::xml_document _document;
    // Holds the tables handed out by the methods above, one conversion at a time.
    flatbuffers::FlatBufferBuilder _builder;
};

// Keeps a string that was never written apart from one written empty, a difference that matters
// here because FlatBuffers gives null for the first and a zero-length string for the second.
std::string str(const flatbuffers::String* text)
{
    return text != nullptr ? text->str() : std::string("<absent>");
}

// ---- Common node options --------------------------------------------------------------------------------

TEST(XmlCommonOptions, AnEmptyElementTakesTheConverterDefaults)
{
    // The values below are those the converter falls back to, not simply those of the schema.
    XmlTable xml("<ObjectData/>");
    const schema::CommonNodeOption* options = xml.nodeOptions();
    EXPECT_EQ(str(options->name()), "");
    EXPECT_EQ(str(options->frameEvent()), "");
    EXPECT_EQ(str(options->userData()), "");
    EXPECT_EQ(str(options->callBackType()), "<absent>"); // the node form writes no callbacks
    EXPECT_TRUE(options->visible());
    EXPECT_EQ(options->alpha(), 255);
    EXPECT_EQ(options->actionTag(), 0);
    // Structs and tables that were not written read as null, so these assertions show that color,
    // scale, anchor and the others are written even when the XML has no such element.
    ASSERT_NE(options->color(), nullptr);
    EXPECT_EQ(options->color()->a(), 255);
    EXPECT_EQ(options->color()->r(), 255);
    EXPECT_EQ(options->color()->b(), 255);
    ASSERT_NE(options->scale(), nullptr);
    EXPECT_EQ(options->scale()->x(), 1.f);
    EXPECT_EQ(options->scale()->y(), 1.f);
    ASSERT_NE(options->anchorPoint(), nullptr);
    // A missing anchor element gives 0, not the center.
    EXPECT_EQ(options->anchorPoint()->x(), 0.f);
    ASSERT_NE(options->position(), nullptr);
    ASSERT_NE(options->size(), nullptr);
    ASSERT_NE(options->rotationSkew(), nullptr);
    // Flags missing from the XML are false, the cascade flags included: they are written as false.
    EXPECT_FALSE(options->cascadeColorEnabled());
    EXPECT_FALSE(options->cascadeOpacityEnabled());
    EXPECT_FALSE(options->touchEnabled());
    // The layout part is a table of its own and is present with empty edge names, even though no
    // layout attribute was given.
    ASSERT_NE(options->layoutComponent(), nullptr);
    EXPECT_EQ(str(options->layoutComponent()->horizontalEdge()), "");
    EXPECT_EQ(str(options->layoutComponent()->verticalEdge()), "");
}

// One element with nearly every common attribute, some of them out of range, misspelled in case or
// incomplete, to show how each is stored. It is then converted a second time by the widget reader.
TEST(XmlCommonOptions, AttributesAndRecordElementsFillTheirFields)
{
    XmlTable xml(R"xml(<ObjectData Name="title" ActionTag="4294967301" Tag="-12" ZOrder="3" Alpha="300"
        RotationSkewX="15.5" RotationSkewY="-5" VisibleForFrame="False" FlipX="True" FlipY="true"
        TouchEnable="True" FrameEvent="boom" UserData="Fit(parent)" CascadeColorEnabled="True"
        CascadeOpacityEnabled="False" Visible="False" Rotation="45"
        PositionPercentXEnabled="True" PercentHeightEnabled="True" StretchWidthEnable="True"
        HorizontalEdge="RightEdge" VerticalEdge="TopEdge" LeftMargin="1.5" RightMargin="2" TopMargin="3"
        BottomMargin="4" CallBackType="Click" CallBackName="onTitle">
      <Position X="10" Y="20.25"/>
      <Scale ScaleX="2"/>
      <AnchorPoint ScaleX="0.5" ScaleY="1"/>
      <CColor R="10" G="266"/>
      <Size X="300" Y="200"/>
      <PrePosition X="0.25" Y="0.75"/>
      <PreSize X="0.5"/>
      <Unknown X="99"/>
    </ObjectData>)xml");
    const schema::CommonNodeOption* options = xml.nodeOptions();
    EXPECT_EQ(str(options->name()), "title");
    // 4294967301 is 2^32 + 5, so the low 32 bits are 5.
    EXPECT_EQ(options->actionTag(), 5); // read as 64 bits, stored as the low 32
    EXPECT_EQ(options->tag(), -12);
    EXPECT_EQ(options->zOrder(), 3);
    // Color and alpha values are cut to one byte, not clamped: 300 becomes 44, and the green value
    // 266 below becomes 10.
    EXPECT_EQ(options->alpha(), 300 & 0xff);
    // The skew comes from its own two attributes; the "Rotation" of 45 in the same element has no
    // influence on it.
    EXPECT_FLOAT_EQ(options->rotationSkew()->x(), 15.5f);
    EXPECT_FLOAT_EQ(options->rotationSkew()->y(), -5.f);
    EXPECT_FALSE(options->visible());
    EXPECT_TRUE(options->flipX());
    EXPECT_FALSE(options->flipY()); // only the exact text "True" is true
    EXPECT_TRUE(options->touchEnabled());
    EXPECT_EQ(str(options->frameEvent()), "boom");
    EXPECT_EQ(str(options->userData()), "Fit(parent)");
    EXPECT_TRUE(options->cascadeColorEnabled());
    EXPECT_FALSE(options->cascadeOpacityEnabled());
    // The element does carry callback attributes, but the node form leaves them out.
    EXPECT_EQ(str(options->callBackType()), "<absent>");
    EXPECT_EQ(options->position()->x(), 10.f);
    EXPECT_EQ(options->position()->y(), 20.25f);
    EXPECT_EQ(options->scale()->x(), 2.f);
    EXPECT_EQ(options->scale()->y(), 1.f); // the missing attribute keeps its start value
    EXPECT_EQ(options->anchorPoint()->x(), 0.5f);
    EXPECT_EQ(options->anchorPoint()->y(), 1.f);
    EXPECT_EQ(options->color()->a(), 255);
    EXPECT_EQ(options->color()->r(), 10);
    EXPECT_EQ(options->color()->g(), 266 & 0xff);
    // "CColor" gives no blue and no alpha, so both keep the starting value 255.
    EXPECT_EQ(options->color()->b(), 255);
    EXPECT_EQ(options->size()->width(), 300.f);
    EXPECT_EQ(options->size()->height(), 200.f);

    const schema::LayoutComponentOption* layout = options->layoutComponent();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->positionPercentXEnabled());
    EXPECT_FALSE(layout->positionPercentYEnabled());
    EXPECT_FALSE(layout->percentWidthEnabled());
    EXPECT_TRUE(layout->percentHeightEnabled());
    EXPECT_TRUE(layout->stretchWidthEnable());
    EXPECT_FALSE(layout->stretchHeightEnable());
    EXPECT_EQ(layout->prePositionX(), 0.25f);
    EXPECT_EQ(layout->prePositionY(), 0.75f);
    EXPECT_EQ(layout->preSizeX(), 0.5f);
    // "PreSize" is there without "Y", which leaves that half at 0.
    EXPECT_EQ(layout->preSizeY(), 0.f);
    EXPECT_EQ(str(layout->horizontalEdge()), "RightEdge");
    EXPECT_EQ(str(layout->verticalEdge()), "TopEdge");
    EXPECT_EQ(layout->leftMargin(), 1.5f);
    EXPECT_EQ(layout->rightMargin(), 2.f);
    EXPECT_EQ(layout->topMargin(), 3.f);
    EXPECT_EQ(layout->bottomMargin(), 4.f);

    // The widget form is the same with the callback type and name.
    const schema::CommonNodeOption* widget = xml.widgetOptions();
    // Converting again cleared the builder, so `options` and `layout` from above must not be read
    // from here on.
    EXPECT_EQ(str(widget->name()), "title");
    EXPECT_EQ(str(widget->callBackType()), "Click");
    EXPECT_EQ(str(widget->callBackName()), "onTitle");
    EXPECT_FALSE(widget->visible());
}

// Shows that a malformed or oversized number never makes the conversion fail: it gives a value,
// taken from the leading part of the text or from the end of the type's range.
TEST(XmlCommonOptions, NumbersFollowTheCRulesAndSaturate)
{
    struct Case
    {
        const char* tag;
        int expected;
    };
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number, so "42abc" gives 42 and "3.9" gives 3. Text without digits gives 0. The smallest
    // int is written as a subtraction because 2147483648 does not fit an int.
    const std::vector<Case> cases = {
        {"42abc", 42},
        {"  -7", -7},
        {"abc", 0},
        {"", 0},
        {"99999999999999", 2147483647},
        {"-99999999999999", -2147483647 - 1},
        {"3.9", 3},
    };
    for (const Case& c : cases)
    {
        // The float texts are the same in every case. 1e300 and -1e39 are beyond the float range
        // of about 3.4e38 and end at its limits, and "nan" becomes 0 so that no such value gets
        // into a layout.
        XmlTable xml(std::string("<ObjectData Tag=\"") + c.tag +
                     "\" RotationSkewX=\"1e300\" RotationSkewY=\"nan\" LeftMargin=\"-1e39\"/>");
        const schema::CommonNodeOption* options = xml.nodeOptions();
        EXPECT_EQ(options->tag(), c.expected) << c.tag;
        EXPECT_EQ(options->rotationSkew()->x(), FLT_MAX);
        EXPECT_EQ(options->rotationSkew()->y(), 0.f);
        EXPECT_EQ(options->layoutComponent()->leftMargin(), -FLT_MAX);
    }
}

// ---- The readers' own tables ----------------------------------------------------------------------------

// Clears the converter's sheet list and setting around a test.
class XmlReaderTest : public ::testing::Test
{
protected:
    // The sheet list is kept by the converter singleton, so sheets noted by a test that ran
    // earlier would otherwise appear in the comparisons here.
    void SetUp() override { XmlLayoutConverter::getInstance()->clearTextures(); }
    void TearDown() override
    {
        // Leaves the singleton as other tests expect it: no sheets, and marked sub-images treated
        // as sheet frames.
        XmlLayoutConverter::getInstance()->clearTextures();
        XmlLayoutConverter::getInstance()->setMarkedSubImagesAsFiles(false);
    }
    static const std::vector<std::string>& sheets()
    {
        return XmlLayoutConverter::getInstance()->getTextures();
    }
};

// A resource element decides two things together: the type that is stored, and whether its sheet
// goes into the list that a document carries for preloading.
TEST_F(XmlReaderTest, ResourceTypesAndTheSheetList)
{
    struct Case
    {
        const char* attributes;
        // The converter setting in force for the case. It changes the outcome for "MarkedSubImage"
        // only.
        bool markedAsFiles;
        int type;
        bool recorded;
    };
    // Type 0 is given for "Default", "Normal" and a missing attribute. Other texts give type 1,
    // among them the lower-case "normal" and an empty value. In these cases the sheet is recorded
    // exactly when the type is 1.
    const std::vector<Case> cases = {
        {R"(Type="Default")", false, 0, false},
        {R"(Type="Normal")", false, 0, false},
        {R"(Type="MarkedSubImage")", false, 1, true},
        {R"(Type="MarkedSubImage")", true, 0, false},
        {R"(Type="PlistSubImage")", false, 1, true},
        {R"(Type="normal")", false, 1, true},
        {R"(Type="")", false, 1, true},
        {"", false, 0, false},
    };
    XmlLayoutConverter* converter = XmlLayoutConverter::getInstance();
    for (const Case& c : cases)
    {
        // The list collects over calls, so it is emptied for each case to make a size of 1 mean
        // that this very case recorded the sheet.
        converter->clearTextures();
        converter->setMarkedSubImagesAsFiles(c.markedAsFiles);
        XmlTable resource(std::string("<FileData Path=\"frame\" Plist=\"ui.plist\" ") + c.attributes + "/>");
        // The callable returns a typed offset turned into a plain table offset, which is the form
        // convert() expects.
        const auto* ref = resource.convert<schema::ResourceRef>(
            [converter](const pugi::xml_node& e, auto& b)
            { return xml::asTable(converter->createResourceRef(e, b)); });
        EXPECT_EQ(ref->resourceType(), c.type) << c.attributes;
        EXPECT_EQ(str(ref->path()), "frame");
        EXPECT_EQ(str(ref->plistFile()), "ui.plist");
        EXPECT_EQ(sheets().size(), c.recorded ? 1u : 0u) << c.attributes;
    }
    // A sheet is listed once, and not at all when the caller says so (fonts).
    converter->clearTextures();
    // Four references are written: the same sheet twice, one with recording turned off, and one
    // without a sheet name. Only the first may add an entry.
    XmlTable frame(R"(<FileData Type="PlistSubImage" Path="a" Plist="ui.plist"/>)");
    // This buffer is never finished or read. The tables written into it are a by-product, and the
    // sheet list is what counts.
    flatbuffers::FlatBufferBuilder builder;
    (void)converter->createResourceRef(frame.element(), builder);
    (void)converter->createResourceRef(frame.element(), builder);
    XmlTable other(R"(<FileData Type="PlistSubImage" Path="a" Plist="fonts.plist"/>)");
    (void)converter->createResourceRef(other.element(), builder, /*recordSheet*/ false);
    XmlTable noSheet(R"(<FileData Type="PlistSubImage" Path="a"/>)");
    (void)converter->createResourceRef(noSheet.element(), builder);
    EXPECT_EQ(sheets(), std::vector<std::string>{"ui.plist"});
}

// The element without any sprite settings shows the defaults, the full one shows the values read.
// The single node reader then converts the first element again.
TEST_F(XmlReaderTest, SpriteSingleNodeAndBlendFunctions)
{
    XmlTable bare(R"(<ObjectData Name="s"/>)");
    const auto* sprite = bare.by<schema::SpriteOption>(SpriteReader::getInstance());
    EXPECT_EQ(str(sprite->nodeOptions()->name()), "s");
    ASSERT_NE(sprite->blendFunc(), nullptr);
    // The default pair 1 and 771 is written as a struct, so it is present even without a
    // "BlendFunc" element.
    EXPECT_EQ(sprite->blendFunc()->src(), 1);
    EXPECT_EQ(sprite->blendFunc()->dst(), 771);
    // Both vectors are written as zeros when their elements are missing.
    ASSERT_NE(sprite->hsv(), nullptr);
    ASSERT_NE(sprite->filterRGB(), nullptr);
    EXPECT_EQ(sprite->hsv()->x(), 0.f);
    EXPECT_FALSE(sprite->intelliShadingEnabled());

    XmlTable full(R"(<ObjectData IntelliShadingEnabled="True">
        <FileData Type="Normal" Path="coin.png"/>
        <BlendFunc Src="12345" Dst="1"/>
        <HSV X="0.5" Y="0.25" Z="2"/><FilterRGB Y="0.75"/>
      </ObjectData>)");
    // The pointer now refers to the buffer of `full`. That is why it would survive the later
    // conversion of `bare`, which clears the other buffer.
    sprite = full.by<schema::SpriteOption>(SpriteReader::getInstance());
    EXPECT_TRUE(sprite->intelliShadingEnabled());
    EXPECT_EQ(str(sprite->fileNameData()->path()), "coin.png");
    EXPECT_EQ(sprite->blendFunc()->src(), 1); // unknown constant: GL one
    EXPECT_EQ(sprite->blendFunc()->dst(), 1);
    EXPECT_EQ(sprite->hsv()->x(), 0.5f);
    EXPECT_EQ(sprite->hsv()->y(), 0.25f);
    EXPECT_EQ(sprite->hsv()->z(), 2.f);
    // "FilterRGB" gives only "Y", so the other components stay at 0.
    EXPECT_EQ(sprite->filterRGB()->x(), 0.f);
    EXPECT_EQ(sprite->filterRGB()->y(), 0.75f);

    const auto* single = bare.by<schema::SingleNodeOption>(SingleNodeReader::getInstance());
    EXPECT_EQ(str(single->nodeOptions()->name()), "s");
}

// An embedded layout is stored under the name its converted file will have, so a scene can be
// converted before the layouts it embeds.
TEST_F(XmlReaderTest, ProjectNodesNameTheirConvertedFile)
{
    struct Case
    {
        const char* element;
        const char* fileName;
        float speed;
    };
    // Only what follows the last dot is exchanged: "a.b.c" becomes "a.b.ksb". A name without a dot
    // gets the extension added, and an empty path becomes ".ksb", whereas no "FileData" element at
    // all leaves the name empty. A speed of 0 is kept and not taken for a missing one, which would
    // be 1.
    const std::vector<Case> cases = {
        {R"(<ObjectData><FileData Path="ui/dialog.csd"/></ObjectData>)", "ui/dialog.ksb", 1.f},
        {R"(<ObjectData InnerActionSpeed="2.5"><FileData Path="a.b.c"/></ObjectData>)", "a.b.ksb", 2.5f},
        {R"(<ObjectData InnerActionSpeed="0"><FileData Path="plain"/></ObjectData>)", "plain.ksb", 0.f},
        {R"(<ObjectData><FileData Path=""/></ObjectData>)", ".ksb", 1.f},
        {R"(<ObjectData/>)", "", 1.f},
    };
    for (const Case& c : cases)
    {
        XmlTable xml(c.element);
        const auto* option = xml.by<schema::ProjectNodeOption>(ProjectNodeReader::getInstance());
        ASSERT_NE(option->nodeOptions(), nullptr);
        EXPECT_EQ(str(option->fileName()), c.fileName) << c.element;
        EXPECT_EQ(option->innerActionSpeed(), c.speed) << c.element;
    }
}

TEST_F(XmlReaderTest, AudioComponents)
{
    // Two "FileData" elements show how repeated ones are merged: "Path" comes from the second, and
    // "Plist", which only the first has, is kept.
    XmlTable xml(R"(<ObjectData Name="music" Loop="true" Volume="7.9">
        <FileData Type="PlistSubImage" Path="first.ogg" Plist="p"/>
        <FileData Path="last.ogg"/>
      </ObjectData>)");
    const auto* option = xml.by<schema::ComAudioOption>(ComAudioReader::getInstance());
    EXPECT_EQ(str(option->name()), "music");
    // The name is written twice, in the component's own field and in the common options.
    EXPECT_EQ(str(option->nodeOptions()->name()), "music");
    EXPECT_FALSE(option->loop()); // only "True"
    // The volume is a whole number and its fraction is cut off, so 7.9 gives 7 and 0.5 further
    // down gives 0.
    EXPECT_EQ(option->volume(), 7);
    EXPECT_EQ(str(option->fileData()->path()), "last.ogg");
    EXPECT_EQ(str(option->fileData()->plistFile()), "p"); // each attribute's last value
    // The type stays 0 and no sheet is recorded, although the first element says "PlistSubImage":
    // audio is treated as a plain file.
    EXPECT_EQ(option->fileData()->resourceType(), 0);
    EXPECT_TRUE(sheets().empty());

    XmlTable looped(R"(<ObjectData Loop="True" Volume="0.5"/>)");
    option = looped.by<schema::ComAudioOption>(ComAudioReader::getInstance());
    EXPECT_TRUE(option->loop());
    EXPECT_EQ(option->volume(), 0);
    EXPECT_EQ(str(option->fileData()->path()), "");
}

// Panels, scroll views, lists and page views share one test because they share the background
// fields. `bare` and `panel` are each converted more than once, so a table pointer is read before
// the next conversion of its element.
TEST_F(XmlReaderTest, PanelsScrollViewsAndLists)
{
    XmlTable bare(R"(<ObjectData><Size X="50" Y="60"/></ObjectData>)");
    const auto* layout = bare.by<schema::LayoutOption>(LayoutReader::getInstance());
    // Without the attribute the background is opaque, and its color below is black, unlike the
    // node color, which defaults to white.
    EXPECT_EQ(layout->backColorAlpha(), 255);
    EXPECT_EQ(layout->singleColor()->a(), 255);
    EXPECT_EQ(layout->singleColor()->r(), 0); // black without the element
    EXPECT_EQ(layout->colorVector()->x(), 0.f);
    // The default gradient direction is (0, -0.5). The panel below gives only the x part and keeps
    // this y.
    EXPECT_EQ(layout->colorVector()->y(), -0.5f);
    EXPECT_EQ(layout->scale9Size()->width(), 0.f); // "Size" is the nine-slice size only with the flag
    EXPECT_EQ(layout->nodeOptions()->size()->width(), 50.f);
    EXPECT_EQ(str(layout->fileData()->path()), "");

    XmlTable panel(R"(<ObjectData ClipAble="True" Scale9Enable="True" ComboBoxIndex="2" BackColorAlpha="100"
        Scale9OriginX="1" Scale9OriginY="2" Scale9Width="3" Scale9Height="4">
        <Size X="50" Y="60"/><FirstColor R="1" G="2" B="3"/><EndColor B="9"/><ColorVector ScaleX="0.5"/>
        <FileData Type="PlistSubImage" Path="bg" Plist="ui.plist"/>
      </ObjectData>)");
    layout = panel.by<schema::LayoutOption>(LayoutReader::getInstance());
    EXPECT_TRUE(layout->clipAble());
    EXPECT_TRUE(layout->scale9Enable());
    EXPECT_EQ(layout->comboBoxIndex(), 2);
    EXPECT_EQ(layout->backColorAlpha(), 100);
    // The cap insets come from the four "Scale9" attributes: the origin gives x and y, the width
    // and height give the size.
    EXPECT_EQ(layout->capInsets()->x(), 1.f);
    EXPECT_EQ(layout->capInsets()->height(), 4.f);
    // With "Scale9Enable" set, the "Size" element is used twice, as the node's size and as the
    // nine-slice size.
    EXPECT_EQ(layout->scale9Size()->width(), 50.f);
    EXPECT_EQ(layout->scale9Size()->height(), 60.f);
    EXPECT_EQ(layout->firstColor()->g(), 2);
    // "EndColor" names only blue, and the components it leaves out are 0, not 255.
    EXPECT_EQ(layout->endColor()->r(), 0);
    EXPECT_EQ(layout->endColor()->b(), 9);
    EXPECT_EQ(layout->colorVector()->x(), 0.5f);
    EXPECT_EQ(layout->colorVector()->y(), -0.5f);
    EXPECT_EQ(layout->fileData()->resourceType(), 1);
    EXPECT_EQ(sheets(), std::vector<std::string>{"ui.plist"});

    struct Direction
    {
        const char* text;
        int direction;
    };
    // Three exact names are known. Anything else, such as "Both" or the lower-case "vertical",
    // gives 0.
    for (const Direction& d : std::vector<Direction>{
             {"Vertical", 1}, {"Horizontal", 2}, {"Vertical_Horizontal", 3}, {"Both", 0}, {"vertical", 0}})
    {
        XmlTable xml(std::string("<ObjectData ScrollDirectionType=\"") + d.text + "\"/>");
        EXPECT_EQ(xml.by<schema::ScrollViewOption>(ScrollViewReader::getInstance())->scrollDirectionType(),
                  d.direction)
            << d.text;
    }
    const auto* scroll = bare.by<schema::ScrollViewOption>(ScrollViewReader::getInstance());
    // Without "InnerNodeSize" the inner area is 200 by 300. An element with only a width changes
    // the width and keeps 300, as the next table shows.
    EXPECT_EQ(scroll->innerNodeSize()->width(), 200.f);
    EXPECT_EQ(scroll->innerNodeSize()->height(), 300.f);
    // Missing bar attributes mean true. This differs from most flags, so the converter has to tell
    // a missing attribute from a false one.
    EXPECT_TRUE(scroll->barEnabled());
    EXPECT_TRUE(scroll->barAutoHide());
    EXPECT_FLOAT_EQ(scroll->barAutoHideTime(), 0.2f);
    XmlTable bars(
        R"(<ObjectData BarEnabled="true" BarAutoHide="False" BarAutoHideTime="1.5" IsBounceEnabled="True">
        <InnerNodeSize Width="640"/></ObjectData>)");
    scroll = bars.by<schema::ScrollViewOption>(ScrollViewReader::getInstance());
    // A present attribute replaces the default and is compared exactly, so "true" in lower case
    // switches the bar off.
    EXPECT_FALSE(scroll->barEnabled());
    EXPECT_FALSE(scroll->barAutoHide());
    EXPECT_EQ(scroll->barAutoHideTime(), 1.5f);
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_EQ(scroll->innerNodeSize()->width(), 640.f);
    EXPECT_EQ(scroll->innerNodeSize()->height(), 300.f);

    XmlTable list(R"(<ObjectData DirectionType="Vertical" HorizontalType="Align_Right" ItemMargin="12"
        IsBounceEnabled="True"/>)");
    const auto* rows = list.by<schema::ListViewOption>(ListViewReader::getInstance());
    // List directions and alignments are stored as the text found in the XML, unlike the scroll
    // direction above, which is stored as a number. A missing one is an empty string.
    EXPECT_EQ(str(rows->directionType()), "Vertical");
    EXPECT_EQ(str(rows->horizontalType()), "Align_Right");
    EXPECT_EQ(str(rows->verticalType()), "");
    EXPECT_EQ(rows->itemMargin(), 12);
    EXPECT_TRUE(rows->isBounceEnabled());
    EXPECT_EQ(rows->innerNodeSize()->height(), 300.f);

    // A page view is converted as a layout.
    const auto* pages = panel.by<schema::LayoutOption>(PageViewReader::getInstance());
    // The second conversion of `panel` has replaced the table that `layout` pointed to.
    EXPECT_EQ(pages->comboBoxIndex(), 2);
}

// The bare button shows the defaults and the full one gives nearly every field a value that
// differs from them, so a field that is dropped or mixed up with another shows.
TEST_F(XmlReaderTest, Buttons)
{
    XmlTable bare(R"(<ObjectData DisplayState="true"><Size X="80" Y="30"/></ObjectData>)");
    const auto* button = bare.by<schema::ButtonOption>(ButtonReader::getInstance());
    EXPECT_EQ(button->fontSize(), 14); // the converter's default, written
    // "true" is not "True". A present but unknown text counts as false, so this button comes out
    // disabled although its attribute reads like the opposite.
    EXPECT_FALSE(button->displayState());
    // The element has a size, but without the nine-slice flag it is not used as the nine-slice
    // size.
    EXPECT_EQ(button->scale9Size()->width(), 0.f);
    EXPECT_EQ(button->textColor()->r(), 255);
    EXPECT_EQ(button->textColor()->a(), 255);
    // Outline color defaults to opaque black, text color above to opaque white.
    EXPECT_EQ(button->outlineColor()->a(), 255);
    EXPECT_EQ(button->outlineColor()->r(), 0);
    EXPECT_EQ(button->outlineSize(), 1);
    EXPECT_EQ(button->shadowOffsetX(), 2.f);
    EXPECT_EQ(button->shadowOffsetY(), -2.f);
    EXPECT_EQ(str(button->buttonText()), "");
    // The image and font references are written even when their elements are missing, with empty
    // paths, so reading them needs no null check.
    EXPECT_EQ(str(button->normalFileData()->path()), "");
    EXPECT_EQ(str(button->fontResource()->path()), "");

    XmlTable full(
        R"(<ObjectData ButtonText="Go" FontName="Arial" FontSize="22" Scale9Enable="True" Scale9Width="6"
        IsLocalized="True" OutlineEnabled="True" OutlineSize="3" ShadowEnabled="True" ShadowOffsetX="4"
        ShadowBlurRadius="2" GlowEnabled="True" BoldEnabled="True" UnderlineEnabled="True"
            ItalicsEnabled="True"
        StrikethroughEnabled="True" CallBackName="onGo">
        <Size X="80" Y="30"/><TextColor G="10"/><ShadowColor A="128" B="200"/>
        <NormalFileData Type="PlistSubImage" Path="n" Plist="buttons.plist"/>
        <PressedFileData Type="Normal" Path="p.png"/>
        <DisabledFileData Path="d.png"/>
        <FontResource Type="PlistSubImage" Path="f.ttf" Plist="fonts.plist"/>
      </ObjectData>)");
    button = full.by<schema::ButtonOption>(ButtonReader::getInstance());
    EXPECT_EQ(str(button->buttonText()), "Go");
    EXPECT_EQ(str(button->fontName()), "Arial");
    EXPECT_EQ(button->fontSize(), 22);
    EXPECT_TRUE(button->displayState());
    EXPECT_TRUE(button->scale9Enable());
    EXPECT_EQ(button->scale9Size()->width(), 80.f);
    EXPECT_EQ(button->capInsets()->width(), 6.f);
    EXPECT_TRUE(button->isLocalized());
    EXPECT_TRUE(button->outlineEnabled());
    EXPECT_EQ(button->outlineSize(), 3);
    EXPECT_TRUE(button->shadowEnabled());
    EXPECT_EQ(button->shadowOffsetX(), 4.f);
    // Only the x offset is given, so y keeps its default of -2.
    EXPECT_EQ(button->shadowOffsetY(), -2.f);
    EXPECT_EQ(button->shadowBlurRadius(), 2);
    EXPECT_TRUE(button->glowEnabled());
    EXPECT_TRUE(button->boldEnabled());
    EXPECT_TRUE(button->underlineEnabled());
    EXPECT_TRUE(button->italicsEnabled());
    EXPECT_TRUE(button->strikethroughEnabled());
    EXPECT_EQ(button->textColor()->r(), 255);
    // Missing parts of a color take that color's own default: red stays 255 for the text color,
    // while for the shadow color below it is 0.
    EXPECT_EQ(button->textColor()->g(), 10);
    EXPECT_EQ(button->shadowColor()->a(), 128);
    EXPECT_EQ(button->shadowColor()->r(), 0);
    EXPECT_EQ(button->shadowColor()->b(), 200);
    EXPECT_EQ(button->normalFileData()->resourceType(), 1);
    EXPECT_EQ(str(button->pressedFileData()->path()), "p.png");
    // "DisabledFileData" has no "Type" and counts as a plain file.
    EXPECT_EQ(button->disabledFileData()->resourceType(), 0);
    EXPECT_EQ(button->fontResource()->resourceType(), 1);
    EXPECT_EQ(str(button->nodeOptions()->callBackName()), "onGo");
    EXPECT_EQ(sheets(), std::vector<std::string>{"buttons.plist"}); // the font's sheet is not listed
}

// FlatBuffers does not store a scalar that equals its schema default unless forced to. The two
// tables have opposite defaults for these flags, so each value is written to make both read the
// same.
TEST_F(XmlReaderTest, CheckBoxesAndRadioButtonsDifferInTheirTableDefaults)
{
    XmlTable bare(R"(<ObjectData/>)");
    const auto* box = bare.by<schema::CheckBoxOption>(CheckBoxReader::getInstance());
    EXPECT_FALSE(box->checkedState()); // written, since the table's default is true
    EXPECT_TRUE(box->displayState());
    const auto* radio = bare.by<schema::RadioButtonOption>(RadioButtonReader::getInstance());
    EXPECT_FALSE(radio->checkedState());
    EXPECT_TRUE(radio->displayState()); // written, since this table's default is false
    EXPECT_EQ(str(radio->normalBackFileData()->path()), "");

    // The display state is "yes", which is not "True" and therefore reads as false, whereas a
    // missing attribute gave true above.
    const std::string full = R"(<ObjectData CheckedState="True" DisplayState="yes">
        <NormalBackFileData Path="1"/><PressedBackFileData Path="2"/><NodeNormalFileData Path="3"/>
        <DisableBackFileData Path="4"/><NodeDisableFileData Type="PlistSubImage" Path="5"
            Plist="boxes.plist"/>
      </ObjectData>)";
    // Both tables have the same fields in the same slots.
    auto expectFull = [](const auto* option)
    {
        EXPECT_TRUE(option->checkedState());
        EXPECT_FALSE(option->displayState());
        EXPECT_EQ(str(option->normalBackFileData()->path()), "1");
        EXPECT_EQ(str(option->pressedBackFileData()->path()), "2");
        EXPECT_EQ(str(option->nodeNormalFileData()->path()), "3");
        EXPECT_EQ(str(option->disableBackFileData()->path()), "4");
        EXPECT_EQ(option->nodeDisableFileData()->resourceType(), 1);
    };
    // One object per reader, although the text is the same, so that each table has a buffer of its
    // own.
    XmlTable boxXml(full), radioXml(full);
    expectFull(boxXml.by<schema::CheckBoxOption>(CheckBoxReader::getInstance()));
    expectFull(radioXml.by<schema::RadioButtonOption>(RadioButtonReader::getInstance()));
    // Two conversions named the same sheet, which is still listed once.
    EXPECT_EQ(sheets(), std::vector<std::string>{"boxes.plist"});

    XmlTable group(R"(<ObjectData AllowedNoSelection="True"/>)");
    EXPECT_TRUE(group.by<schema::RadioButtonGroupOption>(RadioButtonGroupReader::getInstance())
                    ->allowedNoSelection());
    EXPECT_FALSE(
        bare.by<schema::RadioButtonGroupOption>(RadioButtonGroupReader::getInstance())->allowedNoSelection());
}

TEST_F(XmlReaderTest, TabControlsTakeTheirItemsUntilAnotherClass)
{
    // Five children test where collecting stops. The one without "ctype" is skipped and does not
    // end the list, the "Panel" does, so page2 behind it is lost and two items remain.
    XmlTable xml(R"(<ObjectData HeaderPlace="RIGHT" SelectedTabIndex="1" SelectedTabZoom="0.25">
      <Children>
        <AbstractNodeData ctype="TabItemObjectData">
          <Header Name="h0" TitleText="One"><TextColor G="9"/>
            <FontResource Type="PlistSubImage" Path="f" Plist="fonts.plist"/>
            <NormalBackFileData Type="PlistSubImage" Path="tab" Plist="tabs.plist"/>
          </Header>
          <Container Name="page0"><Size X="100" Y="80"/></Container>
          <Children><AbstractNodeData Name="inside" ctype="SpriteObjectData"/></Children>
        </AbstractNodeData>
        <AbstractNodeData Name="no class"/>
        <AbstractNodeData ctype="TabItemObjectData"><Container Name="page1"/></AbstractNodeData>
        <AbstractNodeData ctype="Panel"/>
        <AbstractNodeData ctype="TabItemObjectData"><Container Name="page2"/></AbstractNodeData>
      </Children>
    </ObjectData>)");
    const auto* tabs = xml.by<schema::TabControlOption>(TabControlReader::getInstance());
    EXPECT_EQ(tabs->headerPlace(), 3);
    // Width, height and the flag below are not in the XML and show the defaults. A selected index
    // or zoom that is given is taken as it stands.
    EXPECT_EQ(tabs->headerWidth(), 50);
    EXPECT_EQ(tabs->headerHeight(), 20);
    EXPECT_EQ(tabs->selectedTabIndex(), 1);
    EXPECT_EQ(tabs->selectedTabZoom(), 0.25f);
    EXPECT_TRUE(tabs->ignoreHeaderTextureSize()); // true without the attribute
    ASSERT_NE(tabs->tabItems(), nullptr);
    ASSERT_EQ(tabs->tabItems()->size(), 2u);

    const schema::TabItemOption* first = tabs->tabItems()->Get(0);
    ASSERT_NE(first->header(), nullptr);
    EXPECT_EQ(str(first->header()->titleText()), "One");
    // A tab header's font size defaults to 12, a button's to 14.
    EXPECT_EQ(first->header()->fontSize(), 12);
    EXPECT_EQ(first->header()->textColor()->r(), 255);
    EXPECT_EQ(first->header()->textColor()->g(), 9);
    EXPECT_EQ(str(first->header()->nodeOptions()->name()), "h0");
    const schema::NodeTree* page = first->container();
    ASSERT_NE(page, nullptr);
    // The "Container" element becomes a tree entry of class "Panel", the same form a panel has in
    // a scene, so the loader can build it like any other node.
    EXPECT_EQ(str(page->classname()), "Panel");
    // The item's own children end up in its panel.
    ASSERT_EQ(page->children()->size(), 1u);
    EXPECT_EQ(str(page->children()->Get(0)->classname()), "Sprite");
    const schema::TabItemOption* second = tabs->tabItems()->Get(1);
    // An item without a "Header" element has no header table, so a reader of this field has to
    // expect null.
    EXPECT_EQ(second->header(), nullptr);
    // The stored options do not carry their type. The cast is right only because the entry's class
    // is "Panel", for which the layout reader writes the table; the same holds for the casts
    // further down.
    const auto* secondPanel =
        reinterpret_cast<const schema::LayoutOption*>(second->container()->options()->data());
    EXPECT_EQ(str(secondPanel->nodeOptions()->name()), "page1");
    EXPECT_EQ(sheets(), std::vector<std::string>{"tabs.plist"}); // not the header font's

    struct Place
    {
        const char* text;
        int place;
    };
    // Names are matched exactly, and unknown ones such as "right" fall back to 0, the same value
    // as "TOP".
    for (const Place& p : std::vector<Place>{{"TOP", 0}, {"LEFT", 1}, {"BOTTOM", 2}, {"right", 0}})
    {
        XmlTable placed(std::string("<ObjectData HeaderPlace=\"") + p.text +
                        "\" HeaderWidth=\"0\" IgnoreHeaderTextureSize=\"False\"/>");
        const auto* option = placed.by<schema::TabControlOption>(TabControlReader::getInstance());
        EXPECT_EQ(option->headerPlace(), p.place) << p.text;
        // A width of 0 that is given is kept and not replaced by the default of 50.
        EXPECT_EQ(option->headerWidth(), 0);
        EXPECT_FALSE(option->ignoreHeaderTextureSize());
        // Without "Children" the item vector is still written, only empty, so it can be asked for
        // its size.
        EXPECT_EQ(option->tabItems()->size(), 0u);
    }
}

// ---- Whole scenes through the binary loader -------------------------------------------------------------

// A plain-node reader registered under a custom class name; remembers the names it was given.
class CustomNodeReader : public NodeReader
{
public:
    // Hands out the same object on each call. It is created at the first call and never deleted,
    // so the factory may be asked for it repeatedly.
    static kiln::Ref* createInstance()
    {
        static auto* instance = new CustomNodeReader();
        return instance;
    }
    // Notes the name instead of acting on it, which lets a test see that the loader chose this
    // reader and what it passed.
    void setCustomClassName(const char* className) override { given.emplace_back(className); }
    // Static, because a test has no access to the object the factory hands out. It keeps its
    // content between tests and is cleared in the fixture's SetUp.
    inline static std::vector<std::string> given;
};

// Converts whole scenes and has them loaded again. A custom reader is registered first, so that a
// scene can name the class "TitleNode" and the loader finds "TitleNodeReader" for it.
class XmlSceneTest : public StudioTest
{
protected:
    void SetUp() override
    {
        // The base fixture prepares its surroundings first; the registration builds on that and is
        // repeated for each test.
        StudioTest::SetUp();
        (void)kiln::ObjectFactory::TypeRecord("TitleNodeReader", 15, CustomNodeReader::createInstance);
        // Names noted by an earlier test would otherwise be compared along with this test's own.
        CustomNodeReader::given.clear();
    }

    std::vector<std::uint8_t> convert(const std::string& scene)
    {
        return XmlLayoutConverter::getInstance()->convertScene(scene);
    }
    // The converted scene's root table, verified.
    const schema::LayoutRoot* rootOf(const std::vector<std::uint8_t>& bytes)
    {
        // Verifies the bytes before giving access to them. The result points into `bytes`, so the
        // vector has to outlive it, and a temporary must not be passed.
        flatbuffers::Verifier verifier(bytes.data(), bytes.size());
        EXPECT_TRUE(schema::VerifyLayoutRootBuffer(verifier));
        return schema::GetLayoutRoot(bytes.data());
    }

    // Finds direct children only and gives null for an unknown name, which the callers that cast
    // the result assert on.
    static kiln::Node* child(kiln::Node* node, const std::string& name) { return node->getChildByName(name); }
};

// A shop screen: a panel holding a custom-class node, a button, a check box, a sprite from a sheet and a
// list with two rows, in the editor's scene file form.
std::string shopScene(const std::string& sheet)
{
    // The raw text is cut in two around the sheet path, which is placed into the sprite's "Plist"
    // attribute. The path goes in as it is, so it must not contain characters that XML would need
    // escaped.
    return R"xml(<?xml version="1.0" encoding="utf-8"?>
<GameFile>
  <PropertyGroup Name="Shop" Type="Layer" ID="shop" Version="3.10.0.0"/>
  <Content ctype="GameProjectContent">
    <Content>
      <Animation Duration="0" Speed="1.0"/>
      <ObjectData Name="shop" Tag="1" ctype="PanelObjectData" ClipAble="True" ComboBoxIndex="1"
          BackColorAlpha="128">
        <Size X="400" Y="300"/>
        <SingleColor R="10" G="20" B="30"/>
        <Children>
          <AbstractNodeData Name="title" Tag="7" ActionTag="42" ZOrder="2" CustomClassName="TitleNode"
                            UserData="Fit(parent)" CascadeColorEnabled="True" ctype="NodeObjectData">
            <Position X="10" Y="20"/>
            <Scale ScaleX="2" ScaleY="0.5"/>
            <CColor R="200" G="100" B="50"/>
            <Size X="64" Y="32"/>
          </AbstractNodeData>
          <AbstractNodeData Name="buy" Tag="8" TouchEnable="True" CallBackType="Click" CallBackName="onBuy"
                            ButtonText="Buy" FontSize="20" DisplayState="False" ctype="ButtonObjectData">
            <Size X="120" Y="40"/>
            <Position X="200" Y="40"/>
            <AnchorPoint ScaleX="0.5" ScaleY="0.5"/>
            <TextColor R="255" G="0" B="0"/>
          </AbstractNodeData>
          <AbstractNodeData Name="agree" CheckedState="False" ctype="CheckBoxObjectData">
            <Size X="30" Y="30"/>
          </AbstractNodeData>
          <AbstractNodeData Name="coin" VisibleForFrame="False" ctype="SpriteObjectData">
            <FileData Type="PlistSubImage" Path="square" Plist=")xml" +
           sheet + R"xml("/>
            <BlendFunc Src="770" Dst="1"/>
          </AbstractNodeData>
          <AbstractNodeData Name="rows" DirectionType="Vertical" ItemMargin="5" ctype="ListViewObjectData">
            <Size X="200" Y="100"/>
            <Children>
              <AbstractNodeData Name="row0" ctype="PanelObjectData"><Size X="200" Y="20"/></AbstractNodeData>
              <AbstractNodeData Name="row1" ctype="PanelObjectData"><Size X="200" Y="20"/></AbstractNodeData>
            </Children>
          </AbstractNodeData>
        </Children>
      </ObjectData>
    </Content>
  </Content>
</GameFile>
)xml";
}

// Goes from XML to bytes to nodes and checks the far end against the values in the scene, so a
// field that is written and read under different rules shows up here even if both sides work on
// their own.
TEST_F(XmlSceneTest, ASceneConvertsIntoADocumentTheLoaderBuildsBack)
{
    const std::vector<std::uint8_t> bytes = convert(shopScene(fixture("sheet.plist")));
    ASSERT_FALSE(bytes.empty());
    const schema::LayoutRoot* document = rootOf(bytes);
    // The document carries the loader's own version string, not the "Version" attribute of the
    // scene, which is 3.10.0.0.
    EXPECT_EQ(str(document->version()), std::string(kiln::StudioLoader::LOADER_VERSION));
    ASSERT_NE(document->textures(), nullptr);
    // The sheet comes from the sprite's file reference. It is in the document so that the loader
    // can have the frames ready before it builds the sprite.
    ASSERT_EQ(document->textures()->size(), 1u);
    EXPECT_EQ(document->textures()->Get(0)->str(), fixture("sheet.plist"));

    RefPtr<Node> root = load(bytes);
    ASSERT_NE(root, nullptr);
    auto* shop = dynamic_cast<kiln::ui::Layout*>(root.get());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getName(), "shop");
    EXPECT_EQ(shop->getTag(), 1);
    EXPECT_EQ(shop->getContentSize(), kiln::Size(400, 300));
    EXPECT_TRUE(shop->isClippingEnabled());
    // "ComboBoxIndex" 1 arrives as the solid background type, so the single color is the one that
    // counts.
    EXPECT_EQ(shop->getBackgroundColorType(), kiln::ui::Layout::BackgroundColorType::SOLID);
    EXPECT_EQ(shop->getBackgroundColor(), kiln::Color3B(10, 20, 30));
    EXPECT_EQ(shop->getBackgroundColorOpacity(), 128);

    // Children in document order.
    std::vector<std::string> names;
    for (kiln::Node* node : shop->getChildren())
        names.push_back(node->getName());
    // "title" has z-order 2 while the others have none, and it is still first.
    EXPECT_EQ(names, (std::vector<std::string>{"title", "buy", "agree", "coin", "rows"}));

    kiln::Node* title = child(shop, "title");
    // Exactly one entry: the custom reader was used for this node and for no other, and it was
    // given the class name without "Reader".
    EXPECT_EQ(CustomNodeReader::given, std::vector<std::string>{"TitleNode"});
    EXPECT_EQ(title->getTag(), 7);
    EXPECT_EQ(title->getLocalZOrder(), 2);
    EXPECT_EQ(title->getPosition(), kiln::Vec2(10, 20));
    EXPECT_FLOAT_EQ(title->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.5f);
    EXPECT_EQ(title->getContentSize(), kiln::Size(64, 32));
    EXPECT_EQ(title->getColor(), kiln::Color3B(200, 100, 50));
    EXPECT_TRUE(title->isCascadeColorEnabled());
    EXPECT_FALSE(title->isCascadeOpacityEnabled()); // a false cascade flag survives the conversion
    // The action tag and the user data are kept in an extension attached to the node, not in the
    // node itself.
    ASSERT_NE(extensionOf(title), nullptr);
    EXPECT_EQ(extensionOf(title)->getActionTag(), 42);
    EXPECT_EQ(extensionOf(title)->getCustomProperty(), "Fit(parent)");

    auto* buy = dynamic_cast<kiln::ui::Button*>(child(shop, "buy"));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getTitleText(), "Buy");
    EXPECT_FLOAT_EQ(buy->getTitleFontSize(), 20.f);
    EXPECT_EQ(buy->getTitleColor(), kiln::Color3B(255, 0, 0));
    // The button has no images, so this size can only come from its "Size" element.
    EXPECT_EQ(buy->getContentSize(), kiln::Size(120, 40));
    EXPECT_EQ(buy->getPosition(), kiln::Vec2(200, 40));
    EXPECT_EQ(buy->getAnchorPoint(), kiln::Vec2(0.5f, 0.5f));
    EXPECT_EQ(buy->getCallbackType(), "Click");
    EXPECT_EQ(buy->getCallbackName(), "onBuy");
    EXPECT_FALSE(buy->isEnabled()); // display state false

    auto* agree = dynamic_cast<kiln::ui::CheckBox*>(child(shop, "agree"));
    ASSERT_NE(agree, nullptr);
    EXPECT_FALSE(agree->isSelected()); // written explicitly: the table's own default is selected
    // "DisplayState" is missing for this box, which means enabled, while the button above says
    // "False".
    EXPECT_TRUE(agree->isEnabled());

    auto* coin = dynamic_cast<kiln::Sprite*>(child(shop, "coin"));
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->isVisible());
    ASSERT_NE(coin->getSpriteFrame(), nullptr);
    EXPECT_EQ(coin->getContentSize(), kiln::Size(16, 12)); // the sheet's frame
    // 770 and 1 in the XML are the constants for source alpha and one.
    EXPECT_EQ(coin->getBlendFunc(),
              (kiln::BlendFunc{kiln::backend::BlendFactor::SRC_ALPHA, kiln::backend::BlendFactor::ONE}));

    auto* rows = dynamic_cast<kiln::ui::ListView*>(child(shop, "rows"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->getDirection(), kiln::ui::ScrollView::Direction::VERTICAL);
    EXPECT_FLOAT_EQ(rows->getItemsMargin(), 5.f);
    // The rows are ordinary children in the XML, but the list has to take them in as items, since
    // otherwise its margin and order would not apply to them.
    ASSERT_EQ(rows->getItems().size(), 2u);
    EXPECT_EQ(rows->getItems().at(0)->getName(), "row0");
    EXPECT_EQ(rows->getItems().at(1)->getName(), "row1");
}

// Three kinds of node that are more than a table of their own: tabs keep their pages in their
// options, audio becomes a component on a node, and an embedded layout refers to another file.
TEST_F(XmlSceneTest, TabsAudioAndEmbeddedLayoutsLoadFromTheirConversions)
{
    const std::string scene = R"xml(<ObjectData Name="root">
      <Children>
        <AbstractNodeData Name="tabs" SelectedTabIndex="1" ctype="TabControlObjectData">
          <Size X="300" Y="200"/>
          <Children>
            <AbstractNodeData ctype="TabItemObjectData">
              <Header Name="h0" TitleText="One"/>
              <Container Name="page0"><Size X="300" Y="180"/></Container>
              <Children><AbstractNodeData Name="inside" ctype="SpriteObjectData"/></Children>
            </AbstractNodeData>
            <AbstractNodeData ctype="TabItemObjectData">
              <Header Name="h1" TitleText="Two"/>
              <Container Name="page1"/>
            </AbstractNodeData>
          </Children>
        </AbstractNodeData>
        <AbstractNodeData Name="music" Loop="True" ctype="SimpleAudioObjectData">
          <FileData Path="music.ogg"/>
        </AbstractNodeData>
        <AbstractNodeData Name="nested" ctype="ProjectNodeObjectData"><FileData
            Path="missing.csd"/></AbstractNodeData>
      </Children>
    </ObjectData>)xml";
    const std::vector<std::uint8_t> bytes = convert(scene);
    ASSERT_FALSE(bytes.empty());
    // The capture starts after the conversion, so it holds only what the loader logs.
    kiln::ScopedLogCapture capture;
    RefPtr<Node> root = load(bytes);
    ASSERT_NE(root, nullptr);
    // The tab items live in the tab control's options only: no tree entry of a class nothing builds.
    EXPECT_FALSE(capture.contains("Missing custom reader class name"));

    auto* tabs = dynamic_cast<kiln::ui::TabControl*>(child(root.get(), "tabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->getTabCount(), 2);
    // The second tab is selected, so the index has to be applied after the tabs have been added
    // and not be left at the first.
    EXPECT_EQ(tabs->getSelectedTabIndex(), 1);
    EXPECT_EQ(tabs->getTabHeader(0)->getTitleText(), "One");
    EXPECT_EQ(tabs->getTabHeader(1)->getTitleText(), "Two");
    ASSERT_NE(tabs->getTabContainer(0), nullptr);
    EXPECT_EQ(tabs->getTabContainer(0)->getName(), "page0");
    EXPECT_NE(tabs->getTabContainer(0)->getChildByName("inside"), nullptr); // the item's children
    EXPECT_EQ(tabs->getTabContainer(1)->getName(), "page1");

    kiln::Node* music = child(root.get(), "music");
    ASSERT_NE(music, nullptr);
    // Audio is not a node class. The loader makes a plain node named "music" and attaches the
    // component under this fixed name.
    auto* audio = dynamic_cast<ComAudio*>(music->getComponent("playable_extension"));
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->getFile(), "music.ogg");
    EXPECT_TRUE(audio->isLoop());

    // The embedded layout's converted file does not exist: a plain node with its common options.
    kiln::Node* nested = child(root.get(), "nested");
    ASSERT_NE(nested, nullptr);
    // A missing embedded file does not make the load of the outer scene fail. The node is there,
    // only without children.
    EXPECT_EQ(nested->getChildrenCount(), 0);
}

// Looks at the tree as stored, without the loader, since some entries here have classes that
// nothing would build. The class name is the "ctype" without its "ObjectData" ending:
// "GizmoObjectData" gives "Gizmo".
TEST_F(XmlSceneTest, TreeEntriesFollowTheClassTypes)
{
    const std::string scene = R"xml(<ObjectData Name="root" ctype="PanelObjectData" CustomClassName="">
      <Children>
        <AbstractNodeData Name="plain"/>
        <AbstractNodeData Name="gizmo" ctype="GizmoObjectData">
          <Children><AbstractNodeData Name="inner" ctype="SpriteObjectData"/></Children>
        </AbstractNodeData>
        <AbstractNodeData Name="twice" ctype="NodeObjectData">
          <Children><AbstractNodeData Name="first"/></Children>
          <Children><AbstractNodeData Name="second"/></Children>
        </AbstractNodeData>
        <AbstractNodeData Name="label" ctype="Label"/>
        <AbstractNodeData Name="sparks" ctype="ParticleObjectData"><FileData Type="Normal"
            Path="sparks.plist"/></AbstractNodeData>
        <AbstractNodeData Name="map" ctype="GameMapObjectData"><FileData Type="Normal"
            Path="town.tmx"/></AbstractNodeData>
      </Children>
    </ObjectData>)xml";
    const std::vector<std::uint8_t> bytes = convert(scene);
    ASSERT_FALSE(bytes.empty());
    // The root element is the "ObjectData" itself, without the "GameFile" around it, and is
    // accepted as a scene all the same.
    const schema::NodeTree* root = rootOf(bytes)->nodeTree();
    ASSERT_NE(root, nullptr);

    // "PanelObjectData" keeps its class name and takes the layout reader's table.
    EXPECT_EQ(str(root->classname()), "Panel");
    EXPECT_EQ(str(root->customClassName()), "");
    ASSERT_NE(root->options(), nullptr);
    const auto* layout = reinterpret_cast<const schema::LayoutOption*>(root->options()->data());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(str(layout->nodeOptions()->name()), "root");
    ASSERT_NE(layout->colorVector(), nullptr);
    EXPECT_EQ(layout->colorVector()->y(), -0.5f);
    ASSERT_NE(layout->fileData(), nullptr);
    // The panel has no "FileData", yet the reference is present with an empty path.
    EXPECT_EQ(str(layout->fileData()->path()), "");

    ASSERT_NE(root->children(), nullptr);
    ASSERT_EQ(root->children()->size(), 6u);
    // Without "ctype" a child is a plain node: a CommonNodeOption table of its own.
    const schema::NodeTree* plain = root->children()->Get(0);
    EXPECT_EQ(str(plain->classname()), "Node");
    const auto* plainOptions = reinterpret_cast<const schema::CommonNodeOption*>(plain->options()->data());
    EXPECT_EQ(str(plainOptions->name()), "plain");
    ASSERT_NE(plain->children(), nullptr);
    // The child vector is written even when there is nothing to put in it, so walking the tree
    // needs no null check for it.
    EXPECT_EQ(plain->children()->size(), 0u);

    // An unregistered class has no options, but its children.
    const schema::NodeTree* gizmo = root->children()->Get(1);
    EXPECT_EQ(str(gizmo->classname()), "Gizmo");
    // No reader was found, so there is nothing to describe the node itself. Its children are still
    // converted, and the entry keeps its place among its siblings.
    EXPECT_EQ(gizmo->options(), nullptr);
    ASSERT_EQ(gizmo->children()->size(), 1u);
    EXPECT_EQ(str(gizmo->children()->Get(0)->classname()), "Sprite");

    // Only the first "Children" element is read.
    const schema::NodeTree* twice = root->children()->Get(2);
    ASSERT_EQ(twice->children()->size(), 1u);
    const auto* first =
        reinterpret_cast<const schema::CommonNodeOption*>(twice->children()->Get(0)->options()->data());
    EXPECT_EQ(str(first->name()), "first");

    // A class type without "ObjectData" is the class name itself, looked up by its alias.
    const schema::NodeTree* label = root->children()->Get(3);
    EXPECT_EQ(str(label->classname()), "Label");
    EXPECT_NE(label->options(), nullptr);

    // Particle systems and tile maps take the tables of their own readers.
    const schema::NodeTree* sparks = root->children()->Get(4);
    EXPECT_EQ(str(sparks->classname()), "Particle");
    ASSERT_NE(sparks->options(), nullptr);
    // The class name decides the type of the cast: particle systems and tile maps have tables that
    // differ from each other and from the common one.
    const auto* particle = reinterpret_cast<const schema::ParticleOption*>(sparks->options()->data());
    EXPECT_EQ(str(particle->nodeOptions()->name()), "sparks");
    ASSERT_NE(particle->fileNameData(), nullptr);
    EXPECT_EQ(str(particle->fileNameData()->path()), "sparks.plist");
    const schema::NodeTree* map = root->children()->Get(5);
    EXPECT_EQ(str(map->classname()), "GameMap");
    ASSERT_NE(map->options(), nullptr);
    const auto* tiles = reinterpret_cast<const schema::GameMapOption*>(map->options()->data());
    EXPECT_EQ(str(tiles->nodeOptions()->name()), "map");
    ASSERT_NE(tiles->fileNameData(), nullptr);
    EXPECT_EQ(str(tiles->fileNameData()->path()), "town.tmx");
}

TEST_F(XmlSceneTest, BadScenesGiveNoDocument)
{
    struct Case
    {
        const char* what;
        std::string scene;
        // A part of the expected message, which tells a text that could not be parsed from a
        // well-formed one that has no scene in it.
        const char* logged;
    };
    // The truncated scene does contain an "ObjectData" element, but the parse error comes first
    // and nothing of the incomplete text is converted.
    const std::vector<Case> cases = {
        {"not XML", "not <xml at all", "XML scene:"},
        {"truncated", "<GameFile><Content><ObjectData Name=\"a\"><Children>", "XML scene:"},
        {"no object element", "<GameFile><Content/></GameFile>", "without an \"ObjectData\" element"},
        {"empty", "", "XML scene:"},
    };
    for (const Case& c : cases)
    {
        // One capture per case, so that each has to log its own message.
        kiln::ScopedLogCapture capture;
        EXPECT_TRUE(convert(c.scene).empty()) << c.what;
        EXPECT_TRUE(capture.contains(c.logged)) << c.what;
    }
    // The converter is left ready for the next scene.
    EXPECT_EQ(XmlLayoutConverter::getInstance()->getBuilder(), nullptr);
    EXPECT_FALSE(convert("<ObjectData ctype=\"NodeObjectData\"/>").empty());
}

// Excess depth is handled differently from other errors: the scene is cut and the rest is kept,
// with an error in the log. The limit keeps the recursion over the tree bounded.
TEST_F(XmlSceneTest, NestingBeyondTheLimitIsCutWithALoggedError)
{
    std::string scene;
    // Ten levels more than allowed, so the cut falls inside the scene and not at its end.
    const int levels = XmlLayoutConverter::MAX_TREE_DEPTH + 10;
    for (int i = 0; i < levels; ++i)
        scene += "<ObjectData Name=\"n" + std::to_string(i) + "\"><Children>";
    for (int i = 0; i < levels; ++i)
        scene += "</Children></ObjectData>";
    kiln::ScopedLogCapture capture;
    const std::vector<std::uint8_t> bytes = convert(scene);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(capture.contains("deeper than"));
    int depth = 0;
    // Follows the first child down to the entry without children. Only the size is tested, which
    // relies on the child vector being written for the entry at the cut as well.
    for (const schema::NodeTree* tree = rootOf(bytes)->nodeTree(); tree != nullptr;
         tree = tree->children()->size() > 0 ? tree->children()->Get(0) : nullptr)
        ++depth;
    // The root is level 0 and does not count toward the limit, so one more entry than
    // MAX_TREE_DEPTH remains.
    EXPECT_EQ(depth, XmlLayoutConverter::MAX_TREE_DEPTH + 1);
    // What is written still loads.
    RefPtr<Node> root = load(bytes);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "n0");
}

// ---- The converter program ------------------------------------------------------------------------------

int runTool(const std::string& arguments)
{
    // The command line goes through the shell, so callers put single quotes around their paths.
    // Output is thrown away, because only the exit code and the written files are checked.
    const int status =
        std::system((std::string("\"") + VELMORA_XML2KSB + "\" " + arguments + " >/dev/null 2>&1").c_str());
    // std::system returns a wait status, not the exit code itself. A program ended by a signal
    // gives -1, which is none of the codes the test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(XmlSceneTest, TheProgramWritesTheLayoutBesideTheScene)
{
    // The name has two dots to show that only the last extension is exchanged: "shop.scene.xml"
    // becomes "shop.scene.ksb".
    const std::string scene = temporary("shop.scene.xml");
    {
        // The inner scope closes the file, so its content is on disk before the program reads it.
        // The later scopes are there for the same reason.
        std::ofstream file(scene);
        file << shopScene(fixture("sheet.plist"));
    }
    ASSERT_EQ(runTool("'" + scene + "'"), 0);
    const std::string layout = temporary("shop.scene.ksb");
    ASSERT_TRUE(std::filesystem::exists(layout));

    // The file written by the separate process is loaded here, which shows that the program and
    // the library agree on the format.
    RefPtr<Node> root(kiln::StudioLoader::createNodeFromFile(layout));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "shop");
    EXPECT_EQ(root->getChildrenCount(), 5);

    // An explicit output name; then the failures, which write nothing.
    EXPECT_EQ(runTool("'" + scene + "' '" + temporary("other.ksb") + "'"), 0);
    EXPECT_TRUE(std::filesystem::exists(temporary("other.ksb")));
    // Exit code 1 stands for a scene that could not be converted, be it missing, broken or
    // refused. Code 2, at the end, stands for a wrong command line.
    EXPECT_EQ(runTool("'" + temporary("missing.xml") + "'"), 1);
    EXPECT_FALSE(std::filesystem::exists(temporary("missing.ksb")));
    {
        std::ofstream file(temporary("broken.xml"));
        // Both elements are left open, so the parser rejects the text.
        file << "<GameFile><Content>";
    }
    EXPECT_EQ(runTool("'" + temporary("broken.xml") + "'"), 1);
    // No file may be left behind, since a later load would take an empty or partial one for a
    // finished layout.
    EXPECT_FALSE(std::filesystem::exists(temporary("broken.ksb")));
    // A timeline naming a node tag that no node carries refuses the scene: nothing is written.
    {
        std::ofstream file(temporary("untagged.xml"));
        // The node "still" has no "ActionTag", so the 7 of the timeline matches nothing.
        file << R"(<GameFile><Content><Content><Animation Duration="10">
          <Timeline ActionTag="7" Property="Alpha"><Frame Index="0" Value="0"/></Timeline></Animation>
          <ObjectData Name="still"/></Content></Content></GameFile>)";
    }
    EXPECT_EQ(runTool("'" + temporary("untagged.xml") + "'"), 1);
    EXPECT_FALSE(std::filesystem::exists(temporary("untagged.ksb")));
    // No scene at all and an unknown option are both usage errors. The second call names a valid
    // scene, so the option alone is what makes it fail.
    EXPECT_EQ(runTool(""), 2);
    EXPECT_EQ(runTool("--no-such-option '" + scene + "'"), 2);
}

} // namespace
} // namespace kilnstudio::testing
