/*
 * Feeds taps and direct calls to check boxes, radio button groups and tab controls and compares
 * what their listeners report. The listeners append strings to one shared events list, so a single
 * comparison covers both what was reported and the order between touch callbacks, buttons, groups
 * and tab controls. Tests clear that list wherever earlier steps have left entries that are not
 * their subject. The lifetime tests drop their own reference and then empty the autorelease pool,
 * since both have to let go before an object is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/TabControl.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The box is larger than the cross on both axes, so the expected 80 x 30 can only come from the
// background image.
const std::string BOX = std::string(VELMORA_FIXTURES_DIR) + "/button_pressed.png"; // 80 x 30
const std::string CROSS = std::string(VELMORA_FIXTURES_DIR) + "/ball.png";         // 16 x 16

class CheckBoxTest : public testing::UiTest
{
protected:
    // The empty names leave the box without a pressed background and without disabled images,
    // which is what the zoom and grey fallbacks need to show. Touch and click entries carry the
    // prefix "box:", state changes are logged bare.
    CheckBox* addCheckBox()
    {
        CheckBox* box = CheckBox::create(BOX, "", CROSS, "", "");
        box->setPosition(Vec2(200, 200));
        scene->addChild(box);
        recordCallbacks(box, "box");
        box->addEventListener(
            [this](Ref*, CheckBox::EventType type)
            { events.push_back(type == CheckBox::EventType::SELECTED ? "selected" : "unselected"); });
        return box;
    }

    RadioButton* addRadio(RadioButtonGroup* group, const std::string& name, float x)
    {
        RadioButton* button = RadioButton::create(BOX, "", CROSS, "", "");
        button->setName(name);
        button->setPosition(Vec2(x, 100));
        scene->addChild(button);
        // The name is captured by value because the listener outlives this call.
        button->addEventListener(
            [this, name](RadioButton*, RadioButton::EventType type) {
                events.push_back(name +
                                 (type == RadioButton::EventType::SELECTED ? ":selected" : ":unselected"));
            });
        // The button joins only after its listener is set, so an event caused by joining would be
        // recorded; this is how the silent first selection is proved. With a null group the button
        // stays on its own.
        if (group != nullptr)
            group->addRadioButton(button);
        return button;
    }

    RadioButtonGroup* makeGroup()
    {
        RadioButtonGroup* group = RadioButtonGroup::create();
        scene->addChild(group);
        // An entry reads "group:1:b", the index first and then the button's name, or "none" when
        // no button is passed.
        group->addEventListener(
            [this](RadioButton* selected, int index, RadioButtonGroup::EventType)
            {
                events.push_back("group:" + std::to_string(index) + ":" +
                                 (selected != nullptr ? selected->getName() : "none"));
            });
        return group;
    }
};

TEST_F(CheckBoxTest, TapsInsideToggleAfterTheTouchAndClickCallbacks)
{
    CheckBox* box = addCheckBox();
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    EXPECT_EQ(box->getContentSize(), Size(80, 30));
    // The state changes only once the touch has ended as a click, so its report comes last. A
    // click callback that reads isSelected still sees the old state.
    tap(200, 200);
    EXPECT_TRUE(box->isSelected());
    tap(200, 200);
    EXPECT_FALSE(box->isSelected());
    EXPECT_THAT(events, ElementsAre("box:began", "box:ended", "box:click", "selected", "box:began",
                                    "box:ended", "box:click", "unselected"));
    events.clear();
    press(200, 200);
    // The point lies far outside the 80 x 30 box. Letting go there ends the touch as canceled,
    // with neither a click nor a toggle.
    move(400, 400);
    release(400, 400);
    EXPECT_FALSE(box->isSelected());
    EXPECT_THAT(events, ElementsAre("box:began", "box:moved", "box:canceled"));
    events.clear();
    box->setSelected(true);
    EXPECT_THAT(events, IsEmpty()) << "setSelected is silent";
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
}

TEST_F(CheckBoxTest, PressedAndDisabledLooks)
{
    CheckBox* box = addCheckBox();
    press(200, 200);
    EXPECT_FLOAT_EQ(box->getRendererBackground()->getScaleX(), 1.1f) << "no pressed background: zoom";
    release(200, 200);
    EXPECT_FLOAT_EQ(box->getRendererBackground()->getScaleX(), 1.0f);
    // The press and release above amounted to a tap, so the box is selected here; the checks of
    // the cross below rely on that.
    ASSERT_TRUE(box->isSelected());
    box->setEnabled(false);
    EXPECT_EQ(box->getRendererBackground()->getState(), Scale9Sprite::State::GRAY);
    EXPECT_EQ(box->getRendererFrontCross()->getState(), Scale9Sprite::State::GRAY);
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    EXPECT_TRUE(box->getRendererFrontCrossDisabled()->isVisible()) << "selected: the (empty) disabled cross";
    box->setEnabled(true);
    EXPECT_EQ(box->getRendererBackground()->getState(), Scale9Sprite::State::NORMAL);
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
}

TEST_F(CheckBoxTest, ImagesAreFittedToTheContentSize)
{
    CheckBox* box = addCheckBox();
    // The custom size counts only with ignoring switched off. The frame then stretches each image
    // to it separately: the background by 160 / 80 = 2 and 15 / 30 = 0.5, the cross by 160 / 16 =
    // 10 across, centred at (80, 7.5).
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize(Size(160, 15));
    director->mainLoop(0.0f);
    EXPECT_FLOAT_EQ(box->getRendererBackground()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(box->getRendererBackground()->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(box->getRendererFrontCross()->getScaleX(), 10.0f);
    EXPECT_EQ(box->getRendererFrontCross()->getPosition(), Vec2(80, 7.5f));
}

TEST_F(CheckBoxTest, AGroupSelectsItsFirstButtonAndKeepsOneSelected)
{
    RadioButtonGroup* group = makeGroup();
    RadioButton* a = addRadio(group, "a", 100);
    RadioButton* b = addRadio(group, "b", 300);
    RadioButton* c = addRadio(group, "c", 500);
    EXPECT_TRUE(a->isSelected()) << "the first added, silently";
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);

    tap(300, 100);
    // A tap reports in a fixed order: the new button, then the one that lost the selection, then
    // the group.
    EXPECT_THAT(events, ElementsAre("b:selected", "a:unselected", "group:1:b"));
    EXPECT_FALSE(a->isSelected());
    events.clear();
    tap(300, 100);
    EXPECT_THAT(events, IsEmpty()) << "a tap on the selected button changes nothing";

    // Removing the selected button deselects it with an event and cuts its link to the group. The
    // first remaining button takes over, and neither it nor the group reports that.
    group->removeRadioButton(b);
    EXPECT_THAT(events, ElementsAre("b:unselected"));
    EXPECT_EQ(b->getGroup(), nullptr);
    EXPECT_TRUE(a->isSelected()) << "the new first, silently";

    events.clear();
    RadioButtonGroup* other = makeGroup();
    RadioButton* stranger = addRadio(other, "x", 700);
    events.clear();
    // A button of another group can't become the selection. The group keeps a and still calls its
    // listener, with the index and button it already had.
    group->setSelectedButton(stranger);
    EXPECT_THAT(events, ElementsAre("group:0:a")) << "unchanged, but reported";

    events.clear();
    // The buttons go from the front. Removing a deselects it and makes c the silent new selection,
    // so c, though never tapped, reports being unselected when its own turn comes.
    group->removeAllRadioButtons();
    EXPECT_THAT(events, ElementsAre("a:unselected", "c:unselected"));
    EXPECT_EQ(group->getSelectedButtonIndex(), -1);
    (void)c;
}

TEST_F(CheckBoxTest, EmptySelectionsAndIndexes)
{
    RadioButtonGroup* group = makeGroup();
    // This has to come before the buttons are added, otherwise the first one would be selected on
    // joining.
    group->setAllowedNoSelection(true);
    RadioButton* a = addRadio(group, "a", 100);
    RadioButton* b = addRadio(group, "b", 300);
    EXPECT_EQ(group->getSelectedButtonIndex(), -1);
    // A group that must have a selection and has none picks its first button at once. Here the
    // group reports it, unlike when a first button joins, and the button itself stays quiet.
    group->setAllowedNoSelection(false);
    EXPECT_THAT(events, ElementsAre("group:0:a"));
    events.clear();

    group->setAllowedNoSelection(true);
    // Only the group's own event is suppressed; the button that loses the selection still reports
    // it.
    group->setSelectedButtonWithoutEvent(nullptr);
    EXPECT_THAT(events, ElementsAre("a:unselected")) << "nothing from the group";
    events.clear();

    // The capture has to exist before the refused calls, whose log lines it collects.
    ScopedLogCapture capture;
    // A group of two has the indexes 0 and 1, so 2 is the first one past the end. A refused index
    // changes nothing and calls no listener, unlike a refused button.
    group->setSelectedButton(2);
    group->setSelectedButtonWithoutEvent(-1);
    EXPECT_TRUE(capture.contains("UI: setSelectedButton with index 2 of a group of 2 radio buttons refused"));
    EXPECT_TRUE(capture.contains(
        "UI: setSelectedButtonWithoutEvent with index -1 of a group of 2 radio buttons refused"));
    EXPECT_THAT(events, IsEmpty());
    group->setSelectedButton(1);
    // A selection made by index is reported by the group alone; b:selected appears after a tap,
    // not here.
    EXPECT_THAT(events, ElementsAre("group:1:b"));
    EXPECT_TRUE(b->isSelected());
    (void)a;
}

TEST_F(CheckBoxTest, ADestroyedGroupLeavesItsButtonsWithoutALink)
{
    RadioButton* survivor = nullptr;
    {
        // This group is not added to the scene, so apart from the pool only this pointer keeps it
        // alive.
        RefPtr<RadioButtonGroup> group(RadioButtonGroup::create());
        survivor = addRadio(group, "a", 100);
        EXPECT_EQ(survivor->getGroup(), group.get());
    }
    // Leaving the block is not enough, since the pool may still hold the group. Its destruction
    // has to clear the link in the button, which lives on in the scene.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(survivor->getGroup(), nullptr);
    tap(100, 100);
    EXPECT_TRUE(survivor->isSelected());
}

// ---- Tabs -----------------------------------------------------------------------------------------------

class TabControlTest : public testing::UiTest
{
protected:
    // The listener is attached before a tab exists, so the selection made by the first insert is
    // recorded as "changed:0".
    void SetUp() override
    {
        UiTest::SetUp();
        control = TabControl::create();
        scene->addChild(control);
        control->setTabChangedEventListener([this](int index, TabControl::EventType)
                                            { events.push_back("changed:" + std::to_string(index)); });
    }

    TabHeader* insert(int index)
    {
        TabHeader* header = TabHeader::create();
        // The header's event arrives as a plain int and is logged as a number; 0 is what a header
        // reports when a tap selects it.
        header->addEventListener([this](Ref*, int code)
                                 { events.push_back("header:" + std::to_string(code)); });
        control->insertTab(index, header, Layout::create());
        return header;
    }

    TabControl* control = nullptr;
};

TEST_F(TabControlTest, HeadersDockOnTopAndTheFirstTabIsSelected)
{
    EXPECT_EQ(control->getContentSize(), Size(200, 200));
    TabHeader* first = insert(0);
    // A header is 50 x 20 and stands on its bottom middle: x is 50 / 2 = 25 and y is 200 - 20 =
    // 180. The container gets the 180 left below; the next header follows at 50 + 25 = 75.
    EXPECT_EQ(first->getPosition(), Vec2(25, 180));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(first->getContentSize(), Size(50, 20));
    EXPECT_EQ(control->getTabContainer(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(control->getTabContainer(0)->getContentSize(), Size(200, 180));
    EXPECT_TRUE(first->isSelected());
    EXPECT_FLOAT_EQ(first->getScaleX(), 1.1f);

    TabHeader* second = insert(1);
    EXPECT_EQ(second->getPosition(), Vec2(75, 180));
    EXPECT_EQ(control->getSelectedTabIndex(), 0);
    EXPECT_FLOAT_EQ(second->getScaleX(), 1.0f);
    // The selected header has to lie on top: zoomed by 1.1 it is 55 wide and reaches 2.5 into its
    // neighbour.
    EXPECT_LT(second->getLocalZOrder(), first->getLocalZOrder());
    EXPECT_FALSE(control->getTabContainer(1)->isVisible());
    EXPECT_THAT(events, ElementsAre("changed:0"));
}

TEST_F(TabControlTest, SelectionChangesAndTheirReports)
{
    insert(0);
    insert(1);
    events.clear();
    control->setSelectTab(1);
    EXPECT_TRUE(control->getTabContainer(1)->isVisible());
    EXPECT_FALSE(control->getTabContainer(0)->isVisible());
    // Selecting the current tab again by a call is reported again, whereas a tap on its header is
    // not.
    control->setSelectTab(1);
    control->setSelectTab(-1);
    EXPECT_EQ(control->getSelectedTabIndex(), -1);
    // With two tabs, index 2 is out of range and ends as no selection, so it is reported as -1
    // too.
    control->setSelectTab(2);
    EXPECT_THAT(events, ElementsAre("changed:1", "changed:1", "changed:-1", "changed:-1"));
    EXPECT_FALSE(control->getTabContainer(1)->isVisible());

    ScopedLogCapture capture;
    // The index may be at most the number of tabs, which appends; a refused tab leaves the count
    // at 2.
    control->insertTab(5, TabHeader::create(), Layout::create());
    control->insertTab(0, nullptr, Layout::create());
    EXPECT_EQ(control->getTabCount(), 2);
    EXPECT_TRUE(capture.contains("UI: tab at index 5 of 2 tabs refused"));
    EXPECT_TRUE(capture.contains("UI: tab without a header or a container refused"));
}

TEST_F(TabControlTest, ATapOnAnUnselectedHeaderSelectsItsTab)
{
    // With the anchor at its corner, the control's local coordinates are those of the scene less
    // 100. The header at (75, 180) is then hit at its centre, (175, 290).
    control->setAnchorPoint(Vec2::ZERO);
    control->setPosition(Vec2(100, 100));
    insert(0);
    TabHeader* second = insert(1);
    recordCallbacks(second, "second");
    events.clear();
    tap(175, 290); // the second header spans x 150..200, y 280..300 of the scene
    // The control reports the new tab before the header reports its own selection.
    EXPECT_THAT(events, ElementsAre("second:began", "second:ended", "second:click", "changed:1", "header:0"));
    events.clear();
    tap(175, 290);
    EXPECT_THAT(events, ElementsAre("second:began", "second:ended", "second:click"));
}

TEST_F(TabControlTest, DocksAndHeaderSizes)
{
    insert(0);
    TabHeader* second = insert(1);
    // On the left the headers run down from the top, standing on their right middle at x = 50: the
    // second one is at 200 - 20 - 10 = 170. The container takes the remaining 150 of the width.
    control->setHeaderDockPlace(TabControl::Dock::LEFT);
    EXPECT_EQ(second->getPosition(), Vec2(50, 170));
    EXPECT_EQ(second->getAnchorPoint(), Vec2(1.0f, 0.5f));
    EXPECT_EQ(control->getTabContainer(1)->getPosition(), Vec2(50, 0));
    EXPECT_EQ(control->getTabContainer(1)->getContentSize(), Size(150, 200));

    control->setHeaderDockPlace(TabControl::Dock::TOP);
    // The fraction is dropped, leaving 30, and the container shrinks to 200 - 30 = 170.
    control->setHeaderHeight(30.7f);
    EXPECT_EQ(control->getHeaderHeight(), 30);
    EXPECT_EQ(second->getPosition(), Vec2(75, 180)) << "the headers stay";
    EXPECT_EQ(control->getTabContainer(1)->getContentSize(), Size(200, 170));

    // Sizes beyond the integer range (from a layout, say) are held at its bounds.
    const struct
    {
        float size;
        // Fractions are cut towards zero, so -7.9 gives -7, and NaN gives 0. INT_MAX itself rounds
        // up to 2147483648 as a float, one past the range, so even that entry needs the bound:
        // converting it straight back to int would be undefined.
        int held;
    } sizes[] = {{static_cast<float>(INT_MAX), INT_MAX},
                 {3e9f, INT_MAX},
                 {-1e20f, INT_MIN},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {-7.9f, -7}};
    for (const auto& c : sizes)
    {
        control->setHeaderWidth(c.size);
        // The width is read back as a float and the height as an int, hence the cast on this side
        // only.
        EXPECT_EQ(control->getHeaderWidth(), static_cast<float>(c.held)) << c.size;
        control->setHeaderHeight(c.size);
        EXPECT_EQ(control->getHeaderHeight(), c.held) << c.size;
    }
}

TEST_F(TabControlTest, HeadersForgetADestroyedControlAndClonesArePlainWidgets)
{
    RefPtr<Widget> copy(control->clone());
    EXPECT_EQ(copy->getDescription(), "Widget");

    RefPtr<TabHeader> header(TabHeader::create());
    {
        RefPtr<TabControl> doomed(TabControl::create());
        doomed->insertTab(0, header, Layout::create());
        EXPECT_EQ(header->getTabControl(), doomed.get());
        EXPECT_EQ(header->getIndexInTabControl(), 0);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(header->getTabControl(), nullptr);
    EXPECT_EQ(header->getIndexInTabControl(), -1);
    events.clear();
    // The header was selected as the first tab of the destroyed control. It is cleared here so
    // that the tap has something to change.
    header->setSelected(false);
    scene->addChild(header);
    header->setPosition(Vec2(300, 300));
    // The header stands on its bottom middle, so it spans y 300..320 and 310 is its middle.
    tap(300, 310);
    EXPECT_TRUE(header->isSelected()) << "it still works on its own, reporting nothing";
}

} // namespace
} // namespace kiln::ui
