/*
 * Checks that studio layouts stored as FlatBuffers load into UI widgets with the expected
 * properties. A test writes an option table for one widget type into a builder, wraps it in a node
 * under a class name, loads the finished buffer and compares the widget's getters with the values
 * written. Fields left out of a table test the defaults. FlatBuffers dictates the order of the
 * writes: strings, resources and common options must exist before the option table that refers to
 * them is started. Tests with several widgets put them under one plain parent and reach them by
 * child index. The localization manager is a shared instance, so the test that fills it empties it
 * again before its checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TabControl.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextFieldEx.h"
#include "extensions/kilnstudio/LocalizationManager.h"
#include "extensions/kilnstudio/schema/Localization_generated.h"
#include "tests/extensions/kilnstudio/StudioTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
namespace ui = kiln::ui;
using Common = LayoutBuilder::Common;
using flatbuffers::Offset;

// Adds two small helpers to the shared studio fixture. GoogleTest constructs a new fixture object
// for each TEST_F, so tables written into the member builder by one test do not reach the next
// one.
class WidgetReaderTest : public StudioTest
{
protected:
    // Casts the loaded node to the expected widget type. The result is a borrowed pointer, so the
    // caller has to keep its RefPtr alive while using it. A wrong type gives null as well as a
    // recorded failure.
    template <typename T> T* as(const RefPtr<Node>& node)
    {
        auto* widget = dynamic_cast<T*>(node.get());
        // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions that
        // return void. The test therefore runs on after a failed cast, and callers need their own
        // ASSERT_NE before they dereference the pointer.
        EXPECT_NE(widget, nullptr);
        return widget;
    }
    // Fills in only the size and leaves the other common options at their defaults, so a test can
    // add a name or colour to the result before writing it.
    static Common sized(float width, float height)
    {
        Common c;
        c.width = width;
        c.height = height;
        return c;
    }
};

// ---- Containers
// ------------------------------------------------------------------------------------------------

TEST_F(WidgetReaderTest, LayoutsTakeClippingColoursImageAndSize)
{
    Common c = sized(200.f, 100.f);
    // The schema colour puts alpha first: 77 is the alpha and 10, 20, 30 are the red, green and
    // blue that getColor() must return below.
    c.color = schema::ColorValue(77, 10, 20, 30);
    auto common = builder.common(c);
    auto image = builder.resource(fixture("panel.png"));
    // The three colours share no channel value, so a reader that swapped the single, start and end
    // colours would fail the checks below. These values are FlatBuffers structs, which are copied
    // inline into the table, so the locals need to live only until the create call returns.
    const schema::ColorValue single(255, 1, 2, 3), first(255, 4, 5, 6), end(255, 7, 8, 9);
    const schema::Vec2Value vector(0.f, 1.f);
    const schema::RectValue insets(1.f, 2.f, 3.f, 4.f);
    const schema::SizeValue scale9(300.f, 150.f);
    // The 2 selects the gradient colour type and the 90 is the background opacity. The nine-slice
    // insets and size are written too, but the final false switches nine-slicing off, so they must
    // have no effect on the size.
    auto plain = schema::CreateLayoutOption(builder.fbb, common, image, true, &single, &first, &end, 2, 90,
                                            &vector, &insets, &scale9, false);
    // "Panel" and the "Layout" used further down both have to produce a ui::Layout. Other widgets
    // are also loaded under two names, such as "TextButton" and "Button" or "Label" and "Text", so
    // a change to the name lookup must keep both.
    RefPtr<Node> node = loadOne("Panel", plain);
    auto* layout = as<ui::Layout>(node);
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isClippingEnabled());
    EXPECT_EQ(layout->getBackgroundColorType(), ui::Layout::BackgroundColorType::GRADIENT);
    EXPECT_EQ(layout->getBackgroundColor(), kiln::Color3B(1, 2, 3));
    EXPECT_EQ(layout->getBackgroundStartColor(), kiln::Color3B(4, 5, 6));
    EXPECT_EQ(layout->getBackgroundEndColor(), kiln::Color3B(7, 8, 9));
    EXPECT_EQ(layout->getBackgroundColorOpacity(), 90);
    EXPECT_EQ(layout->getBackgroundColorVector(), kiln::Vec2(0.f, 1.f));
    EXPECT_EQ(layout->getBackgroundImageFileName(), fixture("panel.png"));
    EXPECT_FALSE(layout->isBackgroundImageScale9Enabled());
    // With nine-slicing off the common size applies: 200 by 100, not the 300 by 150 that the table
    // also carries.
    EXPECT_EQ(layout->getContentSize(), kiln::Size(200.f, 100.f));
    EXPECT_EQ(layout->getColor(), kiln::Color3B(10, 20, 30));
    EXPECT_EQ(layout->getAnchorPoint(), kiln::Vec2::ZERO);

    // Nine-slice: the insets and the nine-slice size win over the common size; absent fields are defaults.
    LayoutBuilder other;
    // A zero offset or a null struct pointer leaves that field out of the table, so the image, the
    // three colours and the colour vector are absent here. A separate builder is used because a
    // FlatBufferBuilder takes no further objects once its buffer is finished, unless it is
    // cleared.
    auto nine = schema::CreateLayoutOption(other.fbb, other.common(sized(200.f, 100.f)), 0, false, nullptr,
                                           nullptr, nullptr, 0, 255, nullptr, &insets, &scale9, true);
    RefPtr<Node> nineNode(kiln::StudioLoader::createNode(toData(other.finish(other.node("Layout", nine)))));
    auto* nineLayout = dynamic_cast<ui::Layout*>(nineNode.get());
    ASSERT_NE(nineLayout, nullptr);
    EXPECT_TRUE(nineLayout->isBackgroundImageScale9Enabled());
    EXPECT_EQ(nineLayout->getBackgroundImageCapInsets(), kiln::Rect(1.f, 2.f, 3.f, 4.f));
    EXPECT_EQ(nineLayout->getContentSize(), kiln::Size(300.f, 150.f));
    EXPECT_EQ(nineLayout->getBackgroundColorType(), ui::Layout::BackgroundColorType::NONE);
    EXPECT_EQ(nineLayout->getBackgroundImageFileName(), "");
}

TEST_F(WidgetReaderTest, ScrollViewsTakeInnerSizeDirectionBounceAndBars)
{
    // Written before the option builder below is created: FlatBuffers cannot nest tables, and it
    // asserts if a second one is started while the first is still open.
    auto common = builder.common(sized(100.f, 100.f));
    schema::ScrollViewOptionBuilder option(builder.fbb);
    const schema::SizeValue inner(100.f, 400.f);
    option.add_nodeOptions(common);
    // The inner size is taller than the 100 by 100 view, and the check below expects it back
    // exactly as written.
    option.add_innerNodeSize(&inner);
    // Direction type 1 must come out as VERTICAL, which is also why the checks below ask for the
    // vertical bar.
    option.add_scrollDirectionType(1);
    option.add_isBounceEnabled(true);
    option.add_barAutoHide(false);
    option.add_barAutoHideTime(1.5f);
    RefPtr<Node> node = loadOne("ScrollView", option.Finish());
    auto* scroll = as<ui::ScrollView>(node);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), kiln::Size(100.f, 400.f));
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::VERTICAL);
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_TRUE(scroll->isScrollBarEnabled()); // absent: on
    // Stops the test here if there is no bar, since the next two checks call through this pointer.
    ASSERT_NE(scroll->getVerticalScrollBar(), nullptr);
    EXPECT_FALSE(scroll->getVerticalScrollBar()->isAutoHideEnabled());
    EXPECT_FLOAT_EQ(scroll->getVerticalScrollBar()->getAutoHideTime(), 1.5f);
}

TEST_F(WidgetReaderTest, ListViewsTakeDirectionGravityAndMargin)
{
    using Gravity = ui::ListView::Gravity;
    using Direction = ui::ScrollView::Direction;
    // One row of the table: the three strings written to the layout, then the direction and
    // gravity that the loaded list must report.
    struct Case
    {
        const char* direction;
        const char* horizontal;
        const char* vertical;
        Direction expectedDirection;
        Gravity expectedGravity;
    };
    // A new list view is vertical with its own gravity; "Horizontal" and unknown alignments change nothing.
    const Gravity initial = ui::ListView::create()->getGravity();
    // The direction decides which alignment counts. "Vertical" with "Align_Right" gives RIGHT from
    // the horizontal column, while the horizontal lists take BOTTOM or CENTER_VERTICAL from the
    // vertical column. "Align_HorizontalCenter" in the vertical column is not recognised there, so
    // the gravity stays as created. The "Horizontal" row carries two valid alignments and still
    // ends up vertical with the initial gravity.
    const Case cases[] = {
        {"", "", "", Direction::HORIZONTAL, Gravity::TOP},
        {"", "Align_HorizontalCenter", "Align_Bottom", Direction::HORIZONTAL, Gravity::BOTTOM},
        {"", "", "Align_VerticalCenter", Direction::HORIZONTAL, Gravity::CENTER_VERTICAL},
        {"", "", "Align_HorizontalCenter", Direction::HORIZONTAL, initial},
        {"Vertical", "", "", Direction::VERTICAL, Gravity::LEFT},
        {"Vertical", "Align_Right", "", Direction::VERTICAL, Gravity::RIGHT},
        {"Vertical", "Align_HorizontalCenter", "", Direction::VERTICAL, Gravity::CENTER_HORIZONTAL},
        {"Horizontal", "Align_Right", "Align_Bottom", Direction::VERTICAL, initial},
    };
    for (const Case& each : cases)
    {
        // Each row gets its own builder, so its buffer holds one finished layout and nothing from
        // the row before.
        LayoutBuilder b;
        auto common = b.common({});
        // The strings are written ahead of the option builder, because a FlatBuffers string cannot
        // be created while a table is open. The table then stores only their offsets.
        auto direction = b.fbb.CreateString(each.direction);
        auto horizontal = b.fbb.CreateString(each.horizontal);
        auto vertical = b.fbb.CreateString(each.vertical);
        schema::ListViewOptionBuilder option(b.fbb);
        option.add_nodeOptions(common);
        option.add_directionType(direction);
        option.add_horizontalType(horizontal);
        option.add_verticalType(vertical);
        option.add_itemMargin(12);
        option.add_isBounceEnabled(true);
        RefPtr<Node> node(
            kiln::StudioLoader::createNode(toData(b.finish(b.node("ListView", option.Finish())))));
        auto* list = dynamic_cast<ui::ListView*>(node.get());
        ASSERT_NE(list, nullptr);
        // Names the row in a failure message, for example "Vertical/Align_Right/". The first part
        // has to be a std::string, as two plain character pointers cannot be joined with +.
        const std::string label = std::string(each.direction) + "/" + each.horizontal + "/" + each.vertical;
        EXPECT_EQ(list->getDirection(), each.expectedDirection) << label;
        EXPECT_EQ(list->getGravity(), each.expectedGravity) << label;
        EXPECT_FLOAT_EQ(list->getItemsMargin(), 12.f);
        EXPECT_TRUE(list->isBounceEnabled());
    }
}

TEST_F(WidgetReaderTest, TabControlsBuildTheirTabsThenTakeTheirCommonOptions)
{
    // Holds offsets into the builder's buffer, not the items themselves, so they are valid only
    // for tables written with this same builder.
    std::vector<Offset<schema::TabItemOption>> items;
    for (const char* title : {"Home", "Shop", "Bank"})
    {
        Common content;
        content.name = std::string(title) + " page";
        // The page is a complete node of its own with a name such as "Bank page". The check on tab
        // container 2 uses that name to show that the page ended up under the right header.
        auto page = builder.node("Layout", schema::CreateLayoutOption(builder.fbb, builder.common(content)));
        auto titleText = builder.fbb.CreateString(title);
        const schema::ColorValue color(255, 200, 100, 50);
        auto header =
            schema::CreateTabHeaderOption(builder.fbb, builder.common({}), builder.resource("no font.ttf"),
                                          18, titleText, &color, builder.resource(fixture("panel.png")));
        items.push_back(schema::CreateTabItemOption(builder.fbb, header, page));
    }
    Common c;
    c.name = "tabs";
    auto common = builder.common(c);
    // The vector of offsets has to be written before the tab control table that refers to it, and
    // after all the items it lists.
    auto tabItems = builder.fbb.CreateVector(items);
    // The 0.25 is the extra scale of the selected tab and the 1 after it is the selected index.
    // Tab 1 is therefore expected at 1 + 0.25 = 1.25, while tab 0 stays at 1.
    RefPtr<Node> node = loadOne("TabControl", schema::CreateTabControlOption(builder.fbb, common, 0, 60, 20,
                                                                             0.25f, 1, true, tabItems));
    auto* tabs = as<ui::TabControl>(node);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getName(), "tabs");
    // An ASSERT, because the checks below index headers and containers up to 2 and need all three
    // tabs to be there.
    ASSERT_EQ(tabs->getTabCount(), 3);
    EXPECT_EQ(tabs->getSelectedTabIndex(), 1);
    EXPECT_EQ(tabs->getTabHeader(0)->getTitleText(), "Home");
    EXPECT_EQ(tabs->getTabHeader(2)->getTitleText(), "Bank");
    EXPECT_FLOAT_EQ(tabs->getTabHeader(1)->getTitleFontSize(), 18.f);
    EXPECT_EQ(tabs->getTabHeader(1)->getTitleColor(), kiln::Color4B(200, 100, 50, 255));
    EXPECT_FLOAT_EQ(tabs->getTabHeader(1)->getScale(), 1.25f);
    EXPECT_FLOAT_EQ(tabs->getTabHeader(0)->getScale(), 1.f);
    EXPECT_EQ(tabs->getTabContainer(2)->getName(), "Bank page");
    EXPECT_TRUE(tabs->isIgnoreHeadersTextureSize());
    EXPECT_EQ(tabs->getChildrenCount(), 0); // tabs are protected children, not loader children
}

// ---- Buttons and check buttons
// ---------------------------------------------------------------------------------

TEST_F(WidgetReaderTest, ButtonsTakeImagesTitleAndStates)
{
    Common c = sized(120.f, 40.f);
    auto common = builder.common(c);
    auto normal = builder.resource("square", 0); // no such file: falls back to the frame
    auto pressed = builder.resource(fixture("panel.png"));
    auto disabled = builder.resource("square", 0); // no fallback for the other two
    auto font = builder.resource(temporary("missing.ttf"));
    auto text = builder.fbb.CreateString("Play");
    auto fontName = builder.fbb.CreateString("Thonburi");
    // Alpha comes first and is 0 here, but getTitleColor() is compared as a Color3B, so only 9, 8,
    // 7 matter to the check.
    const schema::ColorValue textColor(0, 9, 8, 7);
    const schema::ColorValue outline(255, 0, 0, 0);
    schema::ButtonOptionBuilder option(builder.fbb);
    option.add_nodeOptions(common);
    option.add_normalFileData(normal);
    option.add_pressedFileData(pressed);
    option.add_disabledFileData(disabled);
    option.add_fontResource(font);
    option.add_buttonText(text);
    option.add_fontName(fontName);
    option.add_fontSize(22);
    option.add_textColor(&textColor);
    // This one flag drives two properties of the widget: false must leave the button both not
    // bright and not enabled.
    option.add_displayState(false);
    option.add_outlineEnabled(true);
    option.add_outlineColor(&outline);
    option.add_outlineSize(3);
    option.add_boldEnabled(true);
    option.add_underlineEnabled(true);
    // The sprite sheet is listed with the layout so that its frames are available while the button
    // is read. Without it the normal image "square" would have no frame to fall back to.
    RefPtr<Node> node = loadOne("TextButton", option.Finish(), {fixture("sheet.plist")});
    auto* button = as<ui::Button>(node);
    ASSERT_NE(button, nullptr);
    // 16 by 12 is the size of the "square" frame. It differs from the 120 by 40 common size, so
    // the check proves that the frame was found and that the texture size is reported separately
    // from the widget size.
    EXPECT_EQ(button->getNormalTextureSize(), kiln::Size(16.f, 12.f));
    EXPECT_TRUE(button->getRendererClicked()->hasImage());
    EXPECT_FALSE(button->getRendererDisabled()->hasImage());
    EXPECT_EQ(button->getTitleText(), "Play");
    EXPECT_EQ(button->getTitleColor(), kiln::Color3B(9, 8, 7));
    EXPECT_EQ(button->getTitleFontName(), "Thonburi");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 22.f);
    EXPECT_FALSE(button->isBright());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getContentSize(), kiln::Size(120.f, 40.f));
    kiln::Label* title = button->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getOutlineSize(), 3.f);
    EXPECT_TRUE(title->isBoldEnabled());
    EXPECT_TRUE(title->isUnderlineEnabled());
    // Strikethrough was never added to the table, so it must stay off. This catches a reader that
    // mixes up the style flags, since bold and underline are on.
    EXPECT_FALSE(title->isStrikethroughEnabled());
}

TEST_F(WidgetReaderTest, NineSlicedButtonsTakeTheNineSliceSize)
{
    const schema::RectValue insets(2.f, 3.f, 4.f, 5.f);
    const schema::SizeValue size(300.f, 90.f);
    // The common size is 10 by 10 and the nine-slice size below is 300 by 90, so the content size
    // check shows which of the two wins once nine-slicing is on.
    auto common = builder.common(sized(10.f, 10.f));
    auto normal = builder.resource(fixture("panel.png"));
    schema::ButtonOptionBuilder option(builder.fbb);
    option.add_nodeOptions(common);
    option.add_normalFileData(normal);
    option.add_scale9Enable(true);
    option.add_capInsets(&insets);
    option.add_scale9Size(&size);
    RefPtr<Node> node = loadOne("Button", option.Finish());
    auto* button = as<ui::Button>(node);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_EQ(button->getContentSize(), kiln::Size(300.f, 90.f));
    EXPECT_EQ(button->getCapInsetsNormalRenderer(), kiln::Rect(2.f, 3.f, 4.f, 5.f));
    EXPECT_TRUE(button->isBright()); // displayState absent: true
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(WidgetReaderTest, CheckBoxesAndRadioButtonsTakeImagesAndTheirOwnDefaults)
{
    // Builds the same five image references for either widget type and passes them to the given
    // create function, so the two differ only in the table they are stored in. The selected and
    // display states are not passed, which leaves them to the defaults of each type.
    auto images = [this](auto create)
    {
        auto common = builder.common({});
        // The second argument of resource() tells a file (0) from a sprite frame (1). "dot"
        // therefore loads as a frame but not as a file, and neither the missing file nor the
        // unknown frame "gone" gives an image.
        return create(builder.fbb, common, builder.resource(fixture("panel.png")), builder.resource("dot", 1),
                      builder.resource("dot", 0), builder.resource(temporary("missing.png")),
                      builder.resource("gone", 1));
    };
    auto checkBox =
        images([](auto& fbb, auto... fields) { return schema::CreateCheckBoxOption(fbb, fields...); });
    auto radio =
        images([](auto& fbb, auto... fields) { return schema::CreateRadioButtonOption(fbb, fields...); });
    auto group = schema::CreateRadioButtonGroupOption(builder.fbb, builder.common({}), true);
    // The radio button is a child node of the group, not a sibling, because the test expects the
    // group to have registered it by the time loading ends. The check box is child 0 of the root
    // and the group is child 1.
    auto tree =
        builder.plain({}, {builder.node("CheckBox", checkBox),
                           builder.node("RadioButtonGroup", group, {builder.node("RadioButton", radio)})});
    RefPtr<Node> root = load(builder.finish(tree, {fixture("sheet.plist")}));
    ASSERT_NE(root, nullptr);

    auto* box = dynamic_cast<ui::CheckBox*>(root->getChildren().at(0));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected()); // check box defaults: selected, bright and enabled
    EXPECT_TRUE(box->isBright());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->getRendererBackground()->hasImage());
    EXPECT_TRUE(box->getRendererBackgroundSelected()->hasImage());
    EXPECT_FALSE(box->getRendererFrontCross()->hasImage()); // type 0 never falls back to a frame
    EXPECT_FALSE(box->getRendererBackgroundDisabled()->hasImage());
    EXPECT_FALSE(box->getRendererFrontCrossDisabled()->hasImage());

    auto* radios = dynamic_cast<ui::RadioButtonGroup*>(root->getChildren().at(1));
    ASSERT_NE(radios, nullptr);
    EXPECT_TRUE(radios->isAllowedNoSelection());
    ASSERT_EQ(radios->getNumberOfRadioButtons(), 1);
    ui::RadioButton* button = radios->getRadioButtonByIndex(0);
    EXPECT_FALSE(button->isSelected()); // radio defaults: unselected and disabled
    EXPECT_FALSE(button->isBright());
    EXPECT_FALSE(button->isEnabled());
    // Membership has to hold in both directions: the group lists the button and the button points
    // back to the group.
    EXPECT_EQ(button->getGroup(), radios);
}

// ---- Images and bars
// -------------------------------------------------------------------------------------------

TEST_F(WidgetReaderTest, ImageViewsTakeTheImageAndTheNineSliceSizeOnlyWhenOn)
{
    const schema::RectValue insets(10.f, 10.f, 20.f, 20.f);
    const schema::SizeValue nineSize(300.f, 50.f);
    // This view and the next get identical sizes and insets and differ only in the last flag. With
    // it off the result is 64 by 32 and an empty cap rectangle; with it on, 300 by 50 and the
    // written insets.
    auto plain =
        schema::CreateImageViewOption(builder.fbb, builder.common(sized(64.f, 32.f)),
                                      builder.resource(fixture("panel.png")), &insets, &nineSize, false);
    auto nine =
        schema::CreateImageViewOption(builder.fbb, builder.common(sized(64.f, 32.f)),
                                      builder.resource(fixture("panel.png")), &insets, &nineSize, true);
    auto frameAsFile =
        schema::CreateImageViewOption(builder.fbb, builder.common({}), builder.resource("dot", 0));
    RefPtr<Node> root = load(
        builder.finish(builder.plain({}, {builder.node("ImageView", plain), builder.node("ImageView", nine),
                                          builder.node("ImageView", frameAsFile)}),
                       {fixture("sheet.plist")}));
    ASSERT_NE(root, nullptr);
    auto* first = dynamic_cast<ui::ImageView*>(root->getChildren().at(0));
    EXPECT_EQ(first->getFileName(), fixture("panel.png"));
    EXPECT_EQ(first->getContentSize(), kiln::Size(64.f, 32.f));
    EXPECT_EQ(first->getCapInsets(), kiln::Rect());
    auto* second = dynamic_cast<ui::ImageView*>(root->getChildren().at(1));
    EXPECT_EQ(second->getContentSize(), kiln::Size(300.f, 50.f));
    EXPECT_EQ(second->getCapInsets(), kiln::Rect(10.f, 10.f, 20.f, 20.f));
    EXPECT_FALSE(second->isIgnoreContentAdaptWithSize());
    auto* third = dynamic_cast<ui::ImageView*>(root->getChildren().at(2));
    EXPECT_EQ(third->getFileName(), "");
}

TEST_F(WidgetReaderTest, BarsAndSlidersTakeTheirValues)
{
    // The 80 is the percentage and the 1 is the direction, which must read as RIGHT.
    auto bar =
        schema::CreateLoadingBarOption(builder.fbb, builder.common({}), builder.resource("square", 0), 80, 1);
    auto barCommon = builder.common({});
    schema::LoadingBarOptionBuilder defaults(builder.fbb);
    defaults.add_nodeOptions(barCommon);
    // The table has to be finished here, before the slider's common options and resources are
    // written into the same builder.
    auto barDefaults = defaults.Finish();
    // The three zeros are absent image references. After them come the percentage, 70, and the
    // display state, false, which must turn off both brightness and input as it does for buttons.
    auto slider =
        schema::CreateSliderOption(builder.fbb, builder.common({}), builder.resource(fixture("panel.png")),
                                   builder.resource(fixture("ball.png")), 0, 0, 0, 70, false);
    auto sliderDefaults = schema::CreateSliderOption(builder.fbb, builder.common({}));
    RefPtr<Node> root = load(builder.finish(
        builder.plain({}, {builder.node("LoadingBar", bar), builder.node("LoadingBar", barDefaults),
                           builder.node("Slider", slider), builder.node("Slider", sliderDefaults)}),
        {fixture("sheet.plist")}));
    ASSERT_NE(root, nullptr);
    auto* first = dynamic_cast<ui::LoadingBar*>(root->getChildren().at(0));
    EXPECT_EQ(first->getDirection(), ui::LoadingBar::Direction::RIGHT);
    EXPECT_FLOAT_EQ(first->getPercent(), 80.f);
    EXPECT_EQ(first->getVirtualRendererSize(),
              kiln::Size(16.f, 12.f)); // the frame, by the loading bar's fallback
    auto* second = dynamic_cast<ui::LoadingBar*>(root->getChildren().at(1));
    // An absent percentage also reads as 80, the same as the first bar's value, so it is the
    // direction that tells the two bars apart: RIGHT when written as 1, LEFT when absent.
    EXPECT_FLOAT_EQ(second->getPercent(), 80.f);
    EXPECT_EQ(second->getDirection(), ui::LoadingBar::Direction::LEFT);
    auto* third = dynamic_cast<ui::Slider*>(root->getChildren().at(2));
    EXPECT_EQ(third->getPercent(), 70);
    EXPECT_FALSE(third->isBright());
    EXPECT_FALSE(third->isEnabled());
    EXPECT_NE(third->getBarRenderer()->getTexture(), nullptr);
    EXPECT_NE(third->getSlidBallNormalRenderer()->getTexture(), nullptr);
    auto* fourth = dynamic_cast<ui::Slider*>(root->getChildren().at(3));
    // A slider table with nothing but common options gives 50 percent and an enabled widget. The
    // loading bar's default of 80 does not carry over.
    EXPECT_EQ(fourth->getPercent(), 50);
    EXPECT_TRUE(fourth->isEnabled());
}

TEST_F(WidgetReaderTest, TextAtlasesNeedAnImageFile)
{
    // Writes an atlas node for the given character map. The two 4s are the cell width and height,
    // so "123" should measure 3 * 4 = 12 by 4, far from the 500 by 500 of the common options.
    auto make = [this](flatbuffers::Offset<schema::ResourceRef> map)
    {
        auto common = builder.common(sized(500.f, 500.f));
        auto text = builder.fbb.CreateString("123");
        auto start = builder.fbb.CreateString("0");
        return builder.node("LabelAtlas",
                            schema::CreateTextAtlasOption(builder.fbb, common, map, text, start, 4, 4));
    };
    // Both atlases name the same existing image and differ only in the resource type, so whatever
    // differs between them comes from the type. The second widget is still created and keeps its
    // place as child 1.
    RefPtr<Node> root = load(builder.finish(builder.plain(
        {}, {make(builder.resource(fixture("ball.png"))), make(builder.resource(fixture("ball.png"), 1))})));
    ASSERT_NE(root, nullptr);
    auto* shown = dynamic_cast<ui::TextAtlas*>(root->getChildren().at(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), "123");
    EXPECT_TRUE(shown->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(shown->getContentSize(), kiln::Size(12.f, 4.f)); // three cells, not the common size
    auto* frame = dynamic_cast<ui::TextAtlas*>(root->getChildren().at(1));
    EXPECT_EQ(frame->getString(), "");
}

// ---- Texts
// -------------------------------------------------------------------------------------------------------

TEST_F(WidgetReaderTest, TextsTakeFontAreaAlignmentColourAndStyles)
{
    Common c = sized(300.f, 80.f);
    // Half-transparent red with alpha first. Color4B puts alpha last, so the text colour is
    // expected as (255, 0, 0, 128).
    c.color = schema::ColorValue(128, 255, 0, 0);
    auto common = builder.common(c);
    auto font = builder.resource(temporary("missing.ttf"));
    auto fontName = builder.fbb.CreateString("Thonburi");
    auto label = builder.fbb.CreateString("Balance");
    const schema::ColorValue shadow(255, 0, 0, 0);
    schema::TextOptionBuilder option(builder.fbb);
    option.add_nodeOptions(common);
    option.add_fontResource(font);
    option.add_fontName(fontName);
    option.add_fontSize(24);
    option.add_labelText(label);
    // Only the width of the text area is written. The absent height reads as 0, which gives the
    // expected area of 200 by 0.
    option.add_areaWidth(200);
    option.add_horizontalAlignmentType(1);
    option.add_verticalAlignmentType(2);
    option.add_touchScaleChangeAble(true);
    // Makes the 300 by 80 common size stick. The second text further down omits this flag and must
    // not keep that size.
    option.add_isCustomSize(true);
    option.add_shadowEnabled(true);
    option.add_shadowColor(&shadow);
    option.add_italicsEnabled(true);
    option.add_strikethroughEnabled(true);
    RefPtr<Node> node = loadOne("Label", option.Finish());
    auto* text = as<ui::Text>(node);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Balance");
    EXPECT_EQ(text->getFontName(), "Thonburi"); // the font file is missing
    EXPECT_FLOAT_EQ(text->getFontSize(), 24.f);
    EXPECT_EQ(text->getTextAreaSize(), kiln::Size(200.f, 0.f));
    EXPECT_EQ(text->getTextHorizontalAlignment(), kiln::TextHAlignment::CENTER);
    EXPECT_EQ(text->getTextVerticalAlignment(), kiln::TextVAlignment::BOTTOM);
    EXPECT_TRUE(text->isTouchScaleChangeEnabled());
    // The layout colour colours the letters; the node keeps white and takes the common opacity.
    EXPECT_EQ(text->getTextColor(), kiln::Color4B(255, 0, 0, 128));
    EXPECT_EQ(text->getColor(), kiln::Color3B::WHITE);
    EXPECT_FALSE(text->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(text->getContentSize(), kiln::Size(300.f, 80.f));
    ASSERT_NE(text->getLabel(), nullptr);
    EXPECT_TRUE(text->getLabel()->isShadowEnabled());
    EXPECT_TRUE(text->getLabel()->isStrikethroughEnabled());
    EXPECT_FALSE(text->getLabel()->isBoldEnabled());

    // Without the custom size the widget follows its label.
    LayoutBuilder other;
    auto plainCommon = other.common(sized(300.f, 80.f));
    auto plainLabel = other.fbb.CreateString("x");
    schema::TextOptionBuilder plain(other.fbb);
    plain.add_nodeOptions(plainCommon);
    plain.add_labelText(plainLabel);
    plain.add_fontSize(20);
    RefPtr<Node> fitted(
        kiln::StudioLoader::createNode(toData(other.finish(other.node("Text", plain.Finish())))));
    auto* fittedText = dynamic_cast<ui::Text*>(fitted.get());
    ASSERT_NE(fittedText, nullptr);
    EXPECT_TRUE(fittedText->isIgnoreContentAdaptWithSize());
    // Compared with "not equal" because the fitted size depends on the metrics of whichever font
    // is used, so no exact value can be expected.
    EXPECT_NE(fittedText->getContentSize(), kiln::Size(300.f, 80.f));
}

TEST_F(WidgetReaderTest, LocalizedTextsComeFromTheCurrentManager)
{
    // The translation table is a separate FlatBuffer with its own root, so it gets its own builder
    // instead of sharing the layout's.
    flatbuffers::FlatBufferBuilder fbb;
    std::vector<Offset<schema::LocalizationEntry>> entries{
        schema::CreateLocalizationEntryDirect(fbb, "menu.play", "Spielen"),
        schema::CreateLocalizationEntryDirect(fbb, "menu.name", "Name\nzweite Zeile")};
    schema::FinishLocalizationTableBuffer(fbb,
                                          schema::CreateLocalizationTable(fbb, fbb.CreateVector(entries)));
    // The buffer can be read only after the finish call above, and the pointers belong to fbb, so
    // the bytes are written to disk while it is still alive.
    const std::string table =
        writeFile(folder / "texts.klt", {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()});
    // The table must be in the manager before the layout is loaded, because the widgets look up
    // their text while they are being built.
    ASSERT_TRUE(BinLocalizationManager::getInstance()->load(table));

    auto buttonCommon = builder.common({});
    auto key = builder.fbb.CreateString("menu.play");
    schema::ButtonOptionBuilder button(builder.fbb);
    button.add_nodeOptions(buttonCommon);
    button.add_buttonText(key);
    button.add_isLocalized(true);
    auto buttonNode = builder.node("Button", button.Finish());
    auto textCommon = builder.common({});
    auto missing = builder.fbb.CreateString("menu.none");
    schema::TextOptionBuilder text(builder.fbb);
    text.add_nodeOptions(textCommon);
    text.add_labelText(missing);
    text.add_isLocalized(true);
    auto textNode = builder.node("Text", text.Finish());
    auto fieldCommon = builder.common({});
    auto nameKey = builder.fbb.CreateString("menu.name");
    schema::TextFieldOptionBuilder field(builder.fbb);
    field.add_nodeOptions(fieldCommon);
    field.add_labelText(nameKey);
    field.add_isLocalized(true);
    auto fieldNode = builder.node("TextField", field.Finish());
    auto bmCommon = builder.common({});
    auto bmKey = builder.fbb.CreateString("menu.name");
    // The 0 leaves out the font and the final true marks the text as a localization key. The key
    // is the one the text field uses, so the two widgets can be compared on the same two-line
    // entry.
    auto bmNode =
        builder.node("TextBMFont", schema::CreateTextBMFontOption(builder.fbb, bmCommon, 0, bmKey, true));
    RefPtr<Node> root = load(builder.finish(builder.plain({}, {buttonNode, textNode, fieldNode, bmNode})));
    {
        // Leave the shared manager empty for the other tests.
        kiln::ScopedLogCapture quiet;
        (void)BinLocalizationManager::getInstance()->load(temporary("none.klt"));
    }

    // The checks come after the manager has been emptied, so that a failing ASSERT cannot leave
    // entries behind for other tests. The widgets still show the translations because they hold
    // the text they were given during loading.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(dynamic_cast<ui::Button*>(root->getChildren().at(0))->getTitleText(), "Spielen");
    EXPECT_EQ(dynamic_cast<ui::Text*>(root->getChildren().at(1))->getString(),
              "menu.none"); // no entry: the key
    EXPECT_EQ(dynamic_cast<ui::TextField*>(root->getChildren().at(2))->getString(),
              "Name"); // first line only
    // The bitmap font text keeps the line break, while the text field above cuts the same entry at
    // its first line.
    EXPECT_EQ(dynamic_cast<ui::TextBMFont*>(root->getChildren().at(3))->getString(), "Name\nzweite Zeile");
}

TEST_F(WidgetReaderTest, TextFieldsTakePlaceholderLimitsAndPasswordMode)
{
    auto common = builder.common(sized(240.f, 40.f));
    auto fontName = builder.fbb.CreateString("Thonburi");
    auto label = builder.fbb.CreateString("Mia");
    auto placeholder = builder.fbb.CreateString("Your name");
    auto password = builder.fbb.CreateString("#");
    schema::TextFieldOptionBuilder option(builder.fbb);
    option.add_nodeOptions(common);
    option.add_fontName(fontName);
    option.add_fontSize(18);
    option.add_labelText(label);
    option.add_placeHolderText(placeholder);
    option.add_passwordEnable(true);
    // The mask only affects what is drawn: getString() must still return "Mia", not a row of "#".
    option.add_passwordStyleText(password);
    // A plain text field has a separate switch for its length limit, and the test checks the
    // switch and the value 12 one by one.
    option.add_maxLengthEnable(true);
    option.add_maxLengthText(12);
    RefPtr<Node> node = loadOne("TextField", option.Finish());
    auto* field = as<ui::TextField>(node);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "Your name");
    EXPECT_EQ(field->getString(), "Mia");
    EXPECT_EQ(field->getFontSize(), 18);
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 12);
    EXPECT_TRUE(field->isPasswordEnabled());
    EXPECT_EQ(field->getPasswordStyleText(), "#");
    EXPECT_EQ(field->getContentSize(), kiln::Size(240.f, 40.f));
    EXPECT_FALSE(field->isIgnoreContentAdaptWithSize());
}

TEST_F(WidgetReaderTest, ExtendedTextFieldsAreBuiltFromTheirTable)
{
    Common c = sized(200.f, 30.f);
    c.name = "nickname";
    auto common = builder.common(c);
    auto fontName = builder.fbb.CreateString("Thonburi");
    auto label = builder.fbb.CreateString("key line\nrest");
    auto placeholder = builder.fbb.CreateString("Nickname");
    const schema::ColorValue textColor(200, 1, 2, 3), placeholderColor(255, 4, 5, 6), cursor(255, 7, 8, 9);
    schema::TextFieldExOptionBuilder option(builder.fbb);
    option.add_nodeOptions(common);
    option.add_fontName(fontName);
    option.add_fontSize(16);
    option.add_labelText(label);
    option.add_placeHolderText(placeholder);
    // No enabling flag is written here, unlike for the plain text field, and the limit of 8 must
    // apply all the same.
    option.add_maxLengthText(8);
    option.add_passwordEnable(true);
    option.add_textColor(&textColor);
    option.add_placeholderColor(&placeholderColor);
    option.add_cursorColor(&cursor);
    // Turns off editing only. The widget must remain enabled, so the checks below look at the two
    // states separately.
    option.add_editable(false);
    option.add_isLocalized(true);
    RefPtr<Node> node = loadOne("TextFieldEx", option.Finish());
    auto* field = dynamic_cast<ui::TextFieldEx*>(node.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getName(), "nickname");
    EXPECT_EQ(field->getString(), "key line"); // localized: the first line only (the key is its own text)
    EXPECT_EQ(field->getPlaceholderText(), "Nickname");
    EXPECT_EQ(field->getMaxLength(), 8);
    EXPECT_TRUE(field->isPasswordEnabled());
    EXPECT_EQ(field->getTextColor(), kiln::Color4B(1, 2, 3, 200));
    EXPECT_EQ(field->getPlaceholderColor(), kiln::Color4B(4, 5, 6, 255));
    EXPECT_TRUE(field->isEnabled());
    EXPECT_FALSE(field->isEditable());
    EXPECT_EQ(field->getContentSize(), kiln::Size(200.f, 30.f));
}

TEST_F(WidgetReaderTest, BitmapFontTextsSetTheTextWithoutAReadableFont)
{
    std::filesystem::path notAFont = folder / "broken.fnt";
    // Three bytes that exist as a file but cannot be parsed as a font, which is a different case
    // from a missing file.
    writeFile(notAFont, {'n', 'o', 't'});
    auto make = [this](flatbuffers::Offset<schema::ResourceRef> font)
    {
        auto common = builder.common(sized(400.f, 400.f));
        auto text = builder.fbb.CreateString("1,000");
        // The last argument marks the text as a localization key. "1,000" has no entry, so it must
        // come back unchanged, like "menu.none" in the localization test.
        return builder.node("LabelBMFont",
                            schema::CreateTextBMFontOption(builder.fbb, common, font, text, true));
    };
    // Created before the load so that it covers whatever is logged while the broken font is being
    // read.
    kiln::ScopedLogCapture capture;
    RefPtr<Node> root = load(builder.finish(builder.plain(
        {}, {make(builder.resource(notAFont.string())), make(builder.resource(notAFont.string(), 1))})));
    ASSERT_NE(root, nullptr);
    // Both variants, the file reference and the frame reference, must end the same way: the widget
    // exists, shows its text and follows its content instead of keeping the 400 by 400 common
    // size.
    for (Node* child : root->getChildren())
    {
        auto* text = dynamic_cast<ui::TextBMFont*>(child);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getFntFile(), "");
        EXPECT_EQ(text->getString(), "1,000");
        EXPECT_TRUE(text->isIgnoreContentAdaptWithSize());
    }
}

TEST_F(WidgetReaderTest, RichTextsComeFromTheirMarkup)
{
    Common c = sized(320.f, 60.f);
    c.name = "rich";
    // The nested calls are evaluated before CreateRichTextOption starts its table, so the common
    // options and the string are already complete by then. Their order relative to each other does
    // not matter, as each just returns an offset.
    auto good = schema::CreateRichTextOption(builder.fbb, builder.common(c),
                                             builder.fbb.CreateString("<b>Bold</b> and <i>slanted</i>"));
    // The <b> tag is never closed, which makes the markup invalid. The node built from it also
    // gets a child, so the child count below shows whether the subtree is dropped with it.
    auto bad =
        schema::CreateRichTextOption(builder.fbb, builder.common({}), builder.fbb.CreateString("<b>open"));
    // Has to exist before the load, since the last check searches it for the parse message.
    kiln::ScopedLogCapture capture;
    RefPtr<Node> root = load(builder.finish(builder.plain(
        {}, {builder.node("RichText", good), builder.node("RichText", bad, {builder.plain({})})})));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1); // markup that does not parse gives no node and no subtree
    auto* rich = dynamic_cast<ui::RichText*>(root->getChildren().at(0));
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->getName(), "rich");
    EXPECT_EQ(rich->getContentSize(), kiln::Size(320.f, 60.f));
    EXPECT_FALSE(rich->getElements().empty());
    // The two spaces in the message are intended: the failing node was given no name, so nothing
    // is printed between "of" and "cannot".
    EXPECT_TRUE(capture.contains("STUDIO: RichTextReader: the markup of  cannot be parsed"));
}

} // namespace
} // namespace kilnstudio::testing
