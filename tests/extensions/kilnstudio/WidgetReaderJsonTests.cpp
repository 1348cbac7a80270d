/*
 * Checks that the widget readers set the same properties from a JSON options object and from its
 * binary twin, and pins down where the two forms differ. The parameterised fixture runs its tests
 * once for each form: apply either parses the text and makes two reader calls, or converts the
 * text, loads the bytes and makes a single call. The plain fixture calls the readers directly, for
 * cases that concern one form or expect different values from each. The readers and GUIReader are
 * shared instances, so a file path set in one test has to be put back before the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/reader/ButtonReader.h"
#include "extensions/kilnstudio/reader/CheckBoxReader.h"
#include "extensions/kilnstudio/reader/LayoutReader.h"
#include "extensions/kilnstudio/reader/WidgetReader.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/extensions/kilnstudio/json/BinaryJsonFromJson.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::ui::Widget;

// The 1.x options of a widget, applied from JSON or from their binary twin.
class WidgetReaderJsonTest : public kiln::testing::DirectorTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        (void)startDirector();
        // Created after the director has been started, and held by a reference so that it lasts
        // for the whole test.
        widget = kiln::RefPtr<Widget>(Widget::create());
    }
    void TearDown() override
    {
        // Released by hand because fixture members are destroyed only after TearDown has returned,
        // which would leave the widget alive past the base tear-down.
        widget = nullptr;
        DirectorTest::TearDown();
    }

    // Applies the options object through the reader: the JSON steps (common, then colour) or the binary
    // operation.
    void apply(const std::string& options, WidgetReader* reader = WidgetReader::getInstance(),
               Widget* target = nullptr)
    {
        // Null stands for the fixture's own widget; a default argument cannot name a non-static
        // member, so the choice is made here.
        target = target != nullptr ? target : widget.get();
        if (!GetParam())
        {
            rapidjson::Document document;
            document.Parse(options.c_str());
            // A fatal failure here ends apply but not the test that called it, so expectations
            // after the call still run and may fail as well.
            ASSERT_FALSE(document.HasParseError());
            reader->applyJsonProperties(target, document);
            reader->applyJsonColorProperties(target, document);
            return;
        }
        bytes = BinaryJsonFromJson::convert(options);
        binary = std::make_unique<BinaryJsonDocument>();
        ASSERT_TRUE(binary->load(bytes.data(), bytes.size()));
        // The root comes back as a pointer to const while the reader takes a mutable one, hence
        // the cast.
        reader->applyBinaryProperties(target, binary.get(),
                                      const_cast<BinaryJsonNode*>(binary->getRootNode()));
    }

    kiln::RefPtr<Widget> widget;
    // Fields rather than locals, so the bytes and the document outlast apply. A further binary
    // apply in the same test replaces both, so keep no pointer into the earlier document.
    std::vector<unsigned char> bytes;
    std::unique_ptr<BinaryJsonDocument> binary;
};

TEST_P(WidgetReaderJsonTest, CommonOptionsApplyAlike)
{
    apply(
        R"({"name": "hero", "ignoreSize": false, "tag": 7, "actiontag": 70, "touchAble": true, "x": 12.5,
            "y": -4,
              "width": 64, "height": 32, "scaleX": 1.5, "scaleY": 0.5, "rotation": 30, "visible": false,
              "ZOrder": 9, "sizeType": 1, "positionType": 1, "sizePercentX": 0.25, "sizePercentY": 0.75,
              "positionPercentX": 0.4, "positionPercentY": 0.6, "opacity": 128, "colorR": 1, "colorG": 2,
              "colorB": 3, "anchorPointX": 0.2, "anchorPointY": 0.8, "flipX": true, "flipY": true,
              "layoutParameter": {"type": 2, "relativeName": "me", "relativeToName": "other", "align": 5,
                                  "marginLeft": 1, "marginTop": 2, "marginRight": 3, "marginDown": 4}})");
    EXPECT_EQ(widget->getName(), "hero");
    EXPECT_EQ(widget->getTag(), 7);
    EXPECT_EQ(widget->getActionTag(), 70);
    EXPECT_TRUE(widget->isTouchEnabled());
    EXPECT_EQ(widget->getPosition(), kiln::Vec2(12.5f, -4.0f));
    // The percent size and position types set below do not displace the absolute values here: the
    // widget has no parent, and it still reports 64 x 32 at (12.5, -4).
    EXPECT_EQ(widget->getContentSize(), kiln::Size(64, 32));
    EXPECT_FLOAT_EQ(widget->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(widget->getRotation(), 30.0f);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(widget->getLocalZOrder(), 9);
    EXPECT_EQ(widget->getSizeType(), Widget::SizeType::PERCENT);
    EXPECT_EQ(widget->getPositionType(), Widget::PositionType::PERCENT);
    EXPECT_EQ(widget->getSizePercent(), kiln::Vec2(0.25f, 0.75f));
    EXPECT_EQ(widget->getPositionPercent(), kiln::Vec2(0.4f, 0.6f));
    EXPECT_EQ(widget->getOpacity(), 128);
    // Different numbers per channel make swapped channels show; the margins and the background
    // colours further down are chosen the same way.
    EXPECT_EQ(widget->getColor(), kiln::Color3B(1, 2, 3));
    EXPECT_EQ(widget->getAnchorPoint(), kiln::Vec2(0.2f, 0.8f));
    EXPECT_TRUE(widget->isFlippedX());
    EXPECT_TRUE(widget->isFlippedY());

    auto* relative = dynamic_cast<kiln::ui::RelativeLayoutParameter*>(widget->getLayoutParameter());
    // Layout parameter type 2 must give the relative kind; for any other kind the cast is null and
    // the test stops before using it.
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->getRelativeName(), "me");
    EXPECT_EQ(relative->getRelativeToWidgetName(), "other");
    // The file stores the alignment as a number, so 5 has to keep meaning centre in parent or
    // stored layouts would change.
    EXPECT_EQ(relative->getAlign(), kiln::ui::RelativeLayoutParameter::RelativeAlign::CENTER_IN_PARENT);
    // The margin takes left, top, right, bottom; the file's key for the last one is "marginDown".
    EXPECT_TRUE(relative->getMargin().equals(kiln::ui::Margin(1, 2, 3, 4)));
}

TEST_P(WidgetReaderJsonTest, AbsentOptionsTakeTheirDefaults)
{
    // Start from values that no default would give, so that an option left alone can be told from
    // one that was reset.
    widget->setColor(kiln::Color3B(9, 9, 9));
    widget->setOpacity(40);
    widget->setAnchorPoint(kiln::Vec2(0.3f, 0.7f));
    widget->setScaleX(4.0f);
    apply(R"({"anchorPointY": 0.1})");
    // The two absent options behave differently: a missing colour counts as white and overwrites
    // the 9s, while a missing opacity leaves the 40 set above.
    EXPECT_EQ(widget->getColor(), kiln::Color3B::WHITE);
    EXPECT_EQ(widget->getOpacity(), 40);
    // A single anchor coordinate keeps the other.
    EXPECT_EQ(widget->getAnchorPoint(), kiln::Vec2(0.3f, 0.1f));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);
}

TEST_P(WidgetReaderJsonTest, LayoutParametersByType)
{
    // Type NONE in a row means that no parameter is expected on the widget. The last row shows
    // that a gravity without a type is not enough to make a linear parameter.
    const struct
    {
        const char* parameter;
        kiln::ui::LayoutParameter::Type type;
    } cases[] = {
        {R"({"type": 1, "gravity": 5, "marginLeft": 8})", kiln::ui::LayoutParameter::Type::LINEAR},
        {R"({"type": 2, "align": 1, "marginLeft": 8})", kiln::ui::LayoutParameter::Type::RELATIVE},
        {R"({"type": 0, "marginLeft": 8})", kiln::ui::LayoutParameter::Type::NONE},
        {R"({"gravity": 5, "marginLeft": 8})", kiln::ui::LayoutParameter::Type::NONE},
    };
    for (const auto& [parameter, type] : cases)
    {
        SCOPED_TRACE(parameter);
        // A new widget for each row, so a parameter set by an earlier row cannot satisfy a later
        // one.
        const kiln::RefPtr<Widget> target(Widget::create());
        // Wraps the row into a complete options object, for instance {"layoutParameter": {"type":
        // 0, "marginLeft": 8}}.
        apply(std::string(R"({"layoutParameter": )") + parameter + "}", WidgetReader::getInstance(),
              target.get());
        kiln::ui::LayoutParameter* set = target->getLayoutParameter();
        if (type == kiln::ui::LayoutParameter::Type::NONE)
        {
            // The reader sets nothing at all in this case, not an empty parameter object, so its
            // margin of 8 is dropped too.
            EXPECT_EQ(set, nullptr);
            continue;
        }
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->getLayoutType(), type);
        EXPECT_FLOAT_EQ(set->getMargin().left, 8.0f);
        if (auto* linear = dynamic_cast<kiln::ui::LinearLayoutParameter*>(set))
        {
            // Reached by the first row alone; gravity number 5 stands for CENTER_VERTICAL, as it
            // does for the list view's own gravity further down.
            EXPECT_EQ(linear->getGravity(), kiln::ui::LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
        }
    }
}

TEST_P(WidgetReaderJsonTest, FlagsAreTrueOnlyForOne)
{
    // JSON takes the literal true; binary texts convert to true only for the integer 1.
    apply(R"({"touchAble": 2, "visible": 1})");
    EXPECT_FALSE(widget->isTouchEnabled());
    // The parameter is true for the binary run, so it doubles as the expected value: the text "1"
    // shows the widget in binary, while the JSON number 1 hides it.
    EXPECT_EQ(widget->isVisible(), GetParam());
}

using kiln::ui::Layout;

TEST_P(WidgetReaderJsonTest, LayoutBackgroundsApplyAlike)
{
    const kiln::RefPtr<Layout> layout(Layout::create());
    // Solid, start and end colours are given together although colorType 2 selects the gradient,
    // since the reader has to store the three of them whichever type is chosen.
    apply(R"({"width": 120, "height": 80, "clipAble": true, "backGroundScale9Enable": true, "colorType": 2,
              "bgColorR": 1, "bgColorG": 2, "bgColorB": 3, "bgStartColorR": 4, "bgStartColorG": 5,
              "bgStartColorB": 6, "bgEndColorR": 7, "bgEndColorG": 8, "bgEndColorB": 9, "bgColorOpacity": 90,
              "vectorX": 1, "vectorY": 0.5, "capInsetsX": 1, "capInsetsY": 2, "capInsetsWidth": 3,
              "capInsetsHeight": 4, "layoutType": 1, "colorR": 20, "colorG": 30, "colorB": 40, "opacity":
                  150})",
          LayoutReader::getInstance(), layout.get());
    EXPECT_EQ(layout->getContentSize(), kiln::Size(120, 80));
    EXPECT_TRUE(layout->isClippingEnabled());
    EXPECT_TRUE(layout->isBackgroundImageScale9Enabled());
    EXPECT_EQ(layout->getBackgroundColorType(), Layout::BackgroundColorType::GRADIENT);
    EXPECT_EQ(layout->getBackgroundColor(), kiln::Color3B(1, 2, 3));
    EXPECT_EQ(layout->getBackgroundStartColor(), kiln::Color3B(4, 5, 6));
    EXPECT_EQ(layout->getBackgroundEndColor(), kiln::Color3B(7, 8, 9));
    // The fill has its own opacity key, so 90 must not be mixed up with the widget's opacity of
    // 150.
    EXPECT_EQ(layout->getBackgroundColorOpacity(), 90);
    // The vector is kept as given and not scaled to unit length: (1, 0.5) has a length of about
    // 1.118.
    EXPECT_EQ(layout->getBackgroundColorVector(), kiln::Vec2(1.0f, 0.5f));
    EXPECT_TRUE(layout->getBackgroundImageCapInsets().equals(kiln::Rect(1, 2, 3, 4)));
    EXPECT_EQ(layout->getLayoutType(), Layout::Type::VERTICAL);
    // The common colour and opacity reach two places, the background image and the layout itself,
    // so the same numbers are expected again below.
    EXPECT_EQ(layout->getBackgroundImageColor(), kiln::Color3B(20, 30, 40));
    EXPECT_EQ(layout->getBackgroundImageOpacity(), 150);
    EXPECT_EQ(layout->getColor(), kiln::Color3B(20, 30, 40));
    EXPECT_EQ(layout->getOpacity(), 150);
}

TEST_P(WidgetReaderJsonTest, ScrollAndListViewsApplyAlike)
{
    const kiln::RefPtr<kiln::ui::ScrollView> scroll(kiln::ui::ScrollView::create());
    apply(R"({"width": 100, "height": 100, "innerWidth": 300, "innerHeight": 400, "direction": 2,
              "bounceEnable": true})",
          ScrollViewReader::getInstance(), scroll.get());
    // The inner size exceeds the 100 x 100 view in both directions, so it is taken unchanged.
    EXPECT_EQ(scroll->getInnerContainerSize(), kiln::Size(300, 400));
    EXPECT_EQ(scroll->getDirection(), kiln::ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_TRUE(scroll->isBounceEnabled());

    // Without an inner size both forms take 200 x 200 (raised to the view's own size where smaller).
    const kiln::RefPtr<kiln::ui::ScrollView> bare(kiln::ui::ScrollView::create());
    apply(R"({"width": 100, "height": 250})", ScrollViewReader::getInstance(), bare.get());
    // Worked per axis: the width is the larger of 200 and 100, giving 200, and the height is the
    // larger of 200 and 250, giving 250.
    EXPECT_EQ(bare->getInnerContainerSize(), kiln::Size(200, 250));

    const kiln::RefPtr<kiln::ui::ListView> list(kiln::ui::ListView::create());
    apply(R"({"width": 100, "height": 100, "direction": 1, "gravity": 5, "itemMargin": 12})",
          ListViewReader::getInstance(), list.get());
    // The list view shares the scroll view's direction numbers: 1 is vertical here, and 2 was
    // horizontal above.
    EXPECT_EQ(list->getDirection(), kiln::ui::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(list->getGravity(), kiln::ui::ListView::Gravity::CENTER_VERTICAL);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 12.0f);
}

TEST_P(WidgetReaderJsonTest, ButtonsApplyAlike)
{
    const kiln::RefPtr<kiln::ui::Button> button(kiln::ui::Button::create());
    const std::string panel = std::string(VELMORA_FIXTURES_DIR) + "/panel.png";
    // The path is spliced into the JSON text as it stands, so it must not hold characters that
    // JSON would need escaped, such as backslashes or quotes.
    apply(R"({"ignoreSize": false, "width": 10, "height": 10, "scale9Enable": true,
              "normalData": {"path": ")" +
              panel + R"(", "plistFile": "", "resourceType": 0},
              "capInsetsX": 5, "capInsetsY": 6, "capInsetsWidth": 20, "capInsetsHeight": 10,
              "scale9Width": 60, "scale9Height": 30, "text": "Go", "textColorR": 10, "textColorG": 20,
              "textColorB": 30, "fontSize": 18})",
          ButtonReader::getInstance(), button.get());
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_TRUE(button->getCapInsetsNormalRenderer().equals(kiln::Rect(5, 6, 20, 10)));
    // With nine-slice on and both scale9 dimensions given, they win over the plain 10 x 10. With
    // one of them missing the plain size stays, as the test of the listed files shows.
    EXPECT_EQ(button->getContentSize(), kiln::Size(60, 30));
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleColor(), kiln::Color3B(10, 20, 30));
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 18.0f);
}

TEST_P(WidgetReaderJsonTest, CheckBoxesKeepTheirSelectedState)
{
    const kiln::RefPtr<kiln::ui::CheckBox> box(kiln::ui::CheckBox::create());
    // Selected beforehand because the options below do not mention the state. A reader that set it
    // to a default would clear it.
    box->setSelected(true);
    apply(
        R"({"name": "box", "x": 3, "backGroundBoxData": {"path": "box.png", "plistFile": "", "resourceType":
            0}})",
        CheckBoxReader::getInstance(), box.get());
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(box->getName(), "box");
    EXPECT_FLOAT_EQ(box->getPosition().x, 3.0f);
}

// Bool() yields false and true, and the lambda turns them into the suffixes Json and Binary,
// matching the branch in apply. A test is then listed as
// JsonAndBinary/WidgetReaderJsonTest.ButtonsApplyAlike/Json. Suffixes must be unique and hold no
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(JsonAndBinary, WidgetReaderJsonTest, ::testing::Bool(),
                         [](const auto& instance) { return instance.param ? "Binary" : "Json"; });

// For tests that are not run once per form. The director is still started, since widgets are
// created here and the window size is compared.
class WidgetReaderOneXTest : public kiln::testing::DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        (void)startDirector();
    }
};

TEST_F(WidgetReaderOneXTest, AdaptScreenSizesTheWidgetToTheWindow)
{
    const kiln::RefPtr<Widget> widget(Widget::create());
    rapidjson::Document document;
    document.Parse(R"({"adaptScreen": true, "width": 10, "height": 20})");
    WidgetReader::getInstance()->applyJsonProperties(widget.get(), document);
    // The window size replaces the 10 x 20 given in the same object.
    EXPECT_EQ(widget->getContentSize(), kiln::Director::getInstance()->getWinSize());
    // Parsing again replaces the document's content. The second pass goes through the same reader
    // and widget, so it also shows that the earlier adaptScreen does not stick.
    document.Parse(R"({"adaptScreen": false, "width": 10, "height": 20})");
    WidgetReader::getInstance()->applyJsonProperties(widget.get(), document);
    EXPECT_EQ(widget->getContentSize(), kiln::Size(10, 20));
}

TEST_F(WidgetReaderOneXTest, UnnamedWidgetsAreCalledDefault)
{
    const kiln::RefPtr<Widget> fromJson(Widget::create());
    // Set away from 1 to show that the JSON form resets a scale it is not given, unlike the
    // opacity, which keeps its value.
    fromJson->setScaleX(4.0f);
    rapidjson::Document document;
    document.Parse(R"({"x": 1})");
    WidgetReader::getInstance()->applyJsonProperties(fromJson.get(), document);
    EXPECT_EQ(fromJson->getName(), "default");
    EXPECT_FLOAT_EQ(fromJson->getScaleX(), 1.0f);

    const kiln::RefPtr<Widget> fromBinary(Widget::create());
    const auto bytes = BinaryJsonFromJson::convert(R"({"name": ""})");
    BinaryJsonDocument binary;
    ASSERT_TRUE(binary.load(bytes.data(), bytes.size()));
    WidgetReader::getInstance()->applyBinaryProperties(fromBinary.get(), &binary,
                                                       const_cast<BinaryJsonNode*>(binary.getRootNode()));
    EXPECT_EQ(fromBinary->getName(), "default");
}

// The two forms differ where their files did: these are the JSON form's defaults and the binary form's.
TEST_F(WidgetReaderOneXTest, ContainerDefaultsOfEachForm)
{
    // One row per container kind: how to make it, its reader, and the solid and end colours the
    // JSON form falls back to. The page view is the one row whose two colours differ, so they need
    // separate columns.
    const struct
    {
        // A plain function pointer, which captureless lambdas convert to. The return type has to
        // match exactly, so the derived views are cast to Layout* inside the lambdas.
        kiln::ui::Layout* (*create)();
        WidgetReader* reader;
        kiln::Color3B solid;
        kiln::Color3B end;
    } kinds[] = {
        {[] { return Layout::create(); }, LayoutReader::getInstance(), {150, 200, 255}, {150, 200, 255}},
        {[] { return static_cast<Layout*>(kiln::ui::ScrollView::create()); },
         ScrollViewReader::getInstance(),
         {255, 150, 100},
         {255, 150, 100}},
        {[] { return static_cast<Layout*>(kiln::ui::ListView::create()); },
         ListViewReader::getInstance(),
         {150, 150, 255},
         {150, 150, 255}},
        {[] { return static_cast<Layout*>(kiln::ui::PageView::create()); },
         PageViewReader::getInstance(),
         {150, 150, 100},
         {255, 150, 100}},
    };
    for (const auto& [create, reader, solid, end] : kinds)
    {
        const kiln::RefPtr<Layout> json(create());
        // Set to something other than the ABSOLUTE expected of the binary form, so that a kept
        // type and a reset one can be told apart at the end of the loop.
        json->setLayoutType(Layout::Type::HORIZONTAL);
        SCOPED_TRACE(GUIReader::getReaderNameForWidget(json.get()));
        rapidjson::Document document;
        document.Parse(R"({"direction": 2.9})");
        reader->applyJsonProperties(json.get(), document);
        // No colour key is present, so from here on these are pure JSON defaults: a solid fill, a
        // white start colour, opacity 100 and the vector (0, -0.5).
        EXPECT_EQ(json->getBackgroundColorType(), Layout::BackgroundColorType::SOLID);
        EXPECT_EQ(json->getBackgroundColor(), solid);
        EXPECT_EQ(json->getBackgroundEndColor(), end);
        EXPECT_EQ(json->getBackgroundStartColor(), kiln::Color3B::WHITE);
        EXPECT_EQ(json->getBackgroundColorOpacity(), 100);
        EXPECT_EQ(json->getBackgroundColorVector(), kiln::Vec2(0.0f, -0.5f));

        const kiln::RefPtr<Layout> binary(create());
        binary->setLayoutType(Layout::Type::HORIZONTAL);
        // Read before the reader runs: the binary form leaves an absent colour type alone, so the
        // expected value is whatever the new widget had.
        const Layout::BackgroundColorType before = binary->getBackgroundColorType();
        const auto bytes = BinaryJsonFromJson::convert(R"({"name": "x"})");
        BinaryJsonDocument binaryDocument;
        ASSERT_TRUE(binaryDocument.load(bytes.data(), bytes.size()));
        reader->applyBinaryProperties(binary.get(), &binaryDocument,
                                      const_cast<BinaryJsonNode*>(binaryDocument.getRootNode()));
        EXPECT_EQ(binary->getBackgroundColorType(), before);
        // The three absent colours become black in the binary form for each kind, where JSON has
        // per-kind colours and a white start.
        EXPECT_EQ(binary->getBackgroundColor(), kiln::Color3B(0, 0, 0));
        EXPECT_EQ(binary->getBackgroundStartColor(), kiln::Color3B(0, 0, 0));
        EXPECT_EQ(binary->getBackgroundEndColor(), kiln::Color3B(0, 0, 0));
        // Views derived from ScrollView are passed over, so the plain layout row is one that gets
        // here.
        if (dynamic_cast<kiln::ui::ScrollView*>(binary.get()) == nullptr)
        {
            // JSON keeps a layout type it is not given; binary sets the absolute one.
            EXPECT_EQ(json->getLayoutType(), Layout::Type::HORIZONTAL);
            EXPECT_EQ(binary->getLayoutType(), Layout::Type::ABSOLUTE);
        }
    }

    // A JSON direction is truncated; a list view without one is horizontal.
    const kiln::RefPtr<kiln::ui::ScrollView> scroll(kiln::ui::ScrollView::create());
    const kiln::RefPtr<kiln::ui::ListView> list(kiln::ui::ListView::create());
    rapidjson::Document document;
    // Truncation gives 2, which is horizontal; rounding would give 3 and a different direction.
    document.Parse(R"({"direction": 2.9})");
    ScrollViewReader::getInstance()->applyJsonProperties(scroll.get(), document);
    document.Parse(R"({})");
    ListViewReader::getInstance()->applyJsonProperties(list.get(), document);
    EXPECT_EQ(scroll->getDirection(), kiln::ui::ScrollView::Direction::HORIZONTAL);
    // Neither a view size nor an inner size is given, so the plain 200 x 200 default shows.
    EXPECT_EQ(scroll->getInnerContainerSize(), kiln::Size(200, 200));
    EXPECT_EQ(list->getDirection(), kiln::ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(list->getGravity(), kiln::ui::ListView::Gravity::TOP);
}

TEST_F(WidgetReaderOneXTest, AdaptScreenHoldsOnlyForTheObjectThatAsksForIt)
{
    const auto adapting = BinaryJsonFromJson::convert(R"({"adaptScreen": true, "width": 10, "height": 20})");
    const auto plain = BinaryJsonFromJson::convert(R"({"width": 30, "height": 40})");
    BinaryJsonDocument first;
    BinaryJsonDocument second;
    ASSERT_TRUE(first.load(adapting.data(), adapting.size()));
    ASSERT_TRUE(second.load(plain.data(), plain.size()));
    const kiln::RefPtr<Layout> full(Layout::create());
    const kiln::RefPtr<Layout> sized(Layout::create());
    // The order matters: the adapting object goes first through the same reader instance. If the
    // reader carried the flag over, the second layout would get the window size instead of 30 x
    // 40.
    LayoutReader::getInstance()->applyBinaryProperties(full.get(), &first,
                                                       const_cast<BinaryJsonNode*>(first.getRootNode()));
    LayoutReader::getInstance()->applyBinaryProperties(sized.get(), &second,
                                                       const_cast<BinaryJsonNode*>(second.getRootNode()));
    EXPECT_EQ(full->getContentSize(), kiln::Director::getInstance()->getWinSize());
    EXPECT_EQ(sized->getContentSize(), kiln::Size(30, 40));
}

TEST_F(WidgetReaderOneXTest, JsonButtonsAndCheckBoxesListTheirFiles)
{
    // The shared reader's file path is put in front of resource paths of type 0, which the
    // expected names below depend on.
    GUIReader::getInstance()->setFilePath("ui/");
    const kiln::RefPtr<kiln::ui::Button> button(kiln::ui::Button::create());
    rapidjson::Document document;
    document.Parse(
        R"({"ignoreSize": false, "width": 10, "height": 10, "scale9Enable": true, "scale9Width": 60,
                       "normalData": {"path": "up.png"}, "pressedData": {"path": "down.png", "resourceType":
                           1},
                       "disabledData": {"path": "off.png", "resourceType": 2}, "fontName": "Title"})");
    ButtonReader::getInstance()->applyJsonProperties(button.get(), document);
    // The user data is an untyped pointer, so this cast is right only while the reader stores
    // exactly a vector of strings there. Change both sides together.
    const auto* names = static_cast<const std::vector<std::string>*>(button->getUserData());
    ASSERT_NE(names, nullptr);
    // Slots are fixed: normal, pressed, disabled, font. An absent resourceType counts as 0 and
    // gets the prefix, type 1 keeps the path as written, and type 2 names no file but still takes
    // up its slot.
    EXPECT_EQ(*names, (std::vector<std::string>{"ui/up.png", "down.png", "", "Title"}));
    // One nine-slice dimension is no size; an absent font size is 14.
    EXPECT_EQ(button->getContentSize(), kiln::Size(10, 10));
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 14.0f);

    const kiln::RefPtr<kiln::ui::CheckBox> box(kiln::ui::CheckBox::create());
    document.Parse(R"({"frontCrossData": {"path": "cross.png"}, "frontCrossDisabledData": {"path": "x.png",
                       "resourceType": 1}})");
    CheckBoxReader::getInstance()->applyJsonProperties(box.get(), document);
    const auto* boxNames = static_cast<const std::vector<std::string>*>(box->getUserData());
    ASSERT_NE(boxNames, nullptr);
    // Five fixed slots, with the cross third and the disabled cross fifth. A slot without data
    // counts as type 0 with no path, which leaves the bare prefix "ui/", so the length of the list
    // does not tell how many images were given.
    EXPECT_EQ(*boxNames, (std::vector<std::string>{"ui/", "ui/", "ui/cross.png", "ui/", "x.png"}));
    // The path lives in an instance shared across tests, so the "ui/" prefix must not remain for
    // the ones that follow.
    GUIReader::getInstance()->setFilePath("");
}

TEST_F(WidgetReaderOneXTest, BinaryButtonsTakeTheirTitleColourAndInsetsAtTheEnd)
{
    const std::string panel = std::string(VELMORA_FIXTURES_DIR) + "/panel.png";
    // The insets and the text colour stand ahead of the image, the nine-slice size and
    // scale9Enable. The reader has to hold them until the other members have been read, so that
    // they are still in force at the end.
    const auto bytes = BinaryJsonFromJson::convert(
        R"({"capInsetsX": 2, "capInsetsY": 3, "capInsetsWidth": 4, "capInsetsHeight": 5, "textColorG": 7,
            "normalData": {"path": ")" +
        panel + R"(", "plistFile": "", "resourceType": 0},
            "scale9Width": 40, "scale9Height": 20, "scale9Enable": true})");
    BinaryJsonDocument document;
    ASSERT_TRUE(document.load(bytes.data(), bytes.size()));
    const kiln::RefPtr<kiln::ui::Button> button(kiln::ui::Button::create());
    ButtonReader::getInstance()->applyBinaryProperties(button.get(), &document,
                                                       const_cast<BinaryJsonNode*>(document.getRootNode()));
    // A single channel is enough to set the colour; the missing red and blue count as 255.
    EXPECT_EQ(button->getTitleColor(), kiln::Color3B(255, 7, 255));
    EXPECT_TRUE(button->getCapInsetsNormalRenderer().equals(kiln::Rect(2, 3, 4, 5)));
    EXPECT_EQ(button->getContentSize(), kiln::Size(40, 20));
    // Listing the files in the user data belongs to the JSON form; the binary form attaches
    // nothing.
    EXPECT_EQ(button->getUserData(), nullptr);
}

TEST_F(WidgetReaderOneXTest, ValueTextsConvertLikeTheirCFunctions)
{
    const WidgetReader* reader = WidgetReader::getInstance();
    // The integer column follows C parsing: leading blanks are skipped, reading stops at the first
    // character that does not fit ("  -7x" gives -7), a text without digits gives 0, and values
    // out of range stop at INT_MAX or INT_MIN.
    const struct
    {
        const char* text;
        int integer;
        bool flag;
    } integers[] = {{"12", 12, false},
                    {"  -7x", -7, false},
                    {"1", 1, true},
                    {"01", 1, true},
                    {"true", 0, false},
                    {"", 0, false},
                    {"99999999999", INT_MAX, false},
                    {"-99999999999", INT_MIN, false}};
    for (const auto& [text, integer, flag] : integers)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(reader->parseInt(text), integer);
        // The flag depends on the parsed number being 1, not on the text: "01" is true, whereas
        // "12" and even the word "true", which parses to 0, are false.
        EXPECT_EQ(reader->parseBool(text), flag);
    }
    EXPECT_FLOAT_EQ(reader->parseFloat("2.5"), 2.5f);
    // An exponent is accepted: -0.125 times 10 is -1.25.
    EXPECT_FLOAT_EQ(reader->parseFloat("-0.125e1"), -1.25f);
    // Overlong texts of 300 and 256 digits must convert alike; both numbers lie far above the
    // largest float, about 3.4e38.
    EXPECT_FLOAT_EQ(reader->parseFloat(std::string(300, '1')), reader->parseFloat(std::string(256, '1')));
}

TEST_F(WidgetReaderOneXTest, ResourcePathsByType)
{
    GUIReader::getInstance()->setFilePath("ui/");
    rapidjson::Document document;
    document.Parse(R"({"path": "ok.png", "short": "ab"})");
    const auto bytes = BinaryJsonFromJson::convert(
        R"({"long": {"path": "ok.png", "plistFile": "", "resourceType": 0}, "short": {"path": "ab"}})");
    BinaryJsonDocument binary;
    ASSERT_TRUE(binary.load(bytes.data(), bytes.size()));
    // These nodes belong to the loaded document and are used below while it is still in scope.
    const BinaryJsonNode* longPath = findBinaryMember(&binary, binary.getRootNode(), "long");
    const BinaryJsonNode* shortPath = findBinaryMember(&binary, binary.getRootNode(), "short");

    // Type 0 puts the reader's file path in front, type 1 takes the path as written, and type 2
    // yields no path.
    const struct
    {
        int type;
        const char* expected;
    } cases[] = {{0, "ui/ok.png"}, {1, "ok.png"}, {2, ""}};
    for (const auto& [type, expected] : cases)
    {
        SCOPED_TRACE(type);
        // The JSON overload gets the enclosing object and a key, while the binary one gets the
        // member's node, already looked up.
        EXPECT_EQ(WidgetReader::resourcePathFromJson(document, "path", type), expected);
        EXPECT_EQ(WidgetReader::resourcePathFromBinary(&binary, longPath, type), expected);
        // The binary form gives no path for the short entry whatever the type, type 1 included,
        // whereas JSON passes the same "ab" through below.
        EXPECT_EQ(WidgetReader::resourcePathFromBinary(&binary, shortPath, type), "");
    }
    // A missing key gives an empty path instead of failing, so callers need not check for it
    // first.
    EXPECT_EQ(WidgetReader::resourcePathFromJson(document, "missing", 1), "");
    EXPECT_EQ(WidgetReader::resourcePathFromJson(document, "short", 1), "ab");
    GUIReader::getInstance()->setFilePath("");
}

} // namespace
} // namespace kilnstudio::testing
