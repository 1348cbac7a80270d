/*
 * Checks two independent pieces of user interface code. The first half builds small node trees,
 * runs a layout pass and compares the resulting sizes, anchors and positions with numbers worked
 * out from the margins, spacing and alignment. The second half presses and selects buttons in a
 * group of five and reads two records: what each button was told to show, and which changes the
 * group reported. Presses go through Toggle, which can be refused and is reported, whereas Select
 * and SetAll set the state directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "framework/Kiln/BoxLayout.h"
#include "framework/Kiln/Selectable.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace QethGames::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::Size;
using kiln::Vec2;
using kiln::ui::Margin;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- Box layout -----------------------------------------------------------------------------------------

class BoxLayoutTest : public kiln::testing::SceneGraphTest
{
protected:
    // The box owns the returned node through addChild, so the pointer is good only while the node
    // stays attached. Children are laid out in the order in which they are added here.
    Node* child(float width, float height)
    {
        Node* node = Node::create();
        node->setContentSize({width, height});
        box->addChild(node);
        return node;
    }

    RefPtr<Node> box{Node::create()};
    // The expected numbers below show the order as left 1, top 2, right 3, bottom 4. The four
    // values differ so that mixing up two sides changes a result.
    const Margin margin{1, 2, 3, 4};
};

TEST_F(BoxLayoutTest, AColumnStacksDownFromTheTopWithSpacingAndAlignment)
{
    Node* first = child(10, 20);
    Node* second = child(12, 30);
    ASSERT_TRUE(box->addComponent(BoxLayout::create(BoxLayout::kVertical, margin, 5, 0.5f)));
    RunLayoutPass(box.get());

    // Width is the widest child plus the side margins, 12 + 1 + 3 = 16. Height is 20 + 5 + 30 plus
    // 2 + 4, which gives 61.
    EXPECT_EQ(box->getContentSize(), Size(16, 61));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 1));
    // x is the left margin plus half the inner width, 1 + 0.5 x 12 = 7. y is the height less the
    // top margin, 61 - 2 = 59, where the child's top edge sits because its anchor is 1 vertically.
    EXPECT_EQ(first->getPosition(), Vec2(7, 59));
    EXPECT_EQ(second->getAnchorPoint(), Vec2(0.5f, 1));
    // One child height and one spacing lower: 59 - 20 - 5 = 34.
    EXPECT_EQ(second->getPosition(), Vec2(7, 34));
}

TEST_F(BoxLayoutTest, AReversedColumnGrowsUpFromTheBottom)
{
    Node* first = child(10, 20);
    Node* second = child(12, 30);
    box->addComponent(BoxLayout::create(BoxLayout::kVertical | BoxLayout::kReverse, margin, 5, 0.5f));
    RunLayoutPass(box.get());

    EXPECT_EQ(box->getContentSize(), Size(16, 61));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0));
    // Now the anchor is at the bottom edge, so the first child starts on the bottom margin at 4
    // and the second at 4 + 20 + 5 = 29. The box size does not depend on the direction.
    EXPECT_EQ(first->getPosition(), Vec2(7, 4));
    EXPECT_EQ(second->getPosition(), Vec2(7, 29));
}

TEST_F(BoxLayoutTest, RowsGrowRightOrLeftAndMeasureScaledChildren)
{
    Node* first = child(10, 20);
    Node* second = child(6, 5);
    second->setScale(2); // 12 by 10 in the box
    box->addComponent(BoxLayout::create(0, margin, 5, 0));
    RunLayoutPass(box.get());
    // 10 + 5 + 12 wide, 20 tall, plus the margins.
    EXPECT_EQ(box->getContentSize(), Size(31, 26));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(first->getPosition(), Vec2(1, 4));
    // 1 + 10 + 5 = 16: the left margin, the first child's width and one spacing.
    EXPECT_EQ(second->getPosition(), Vec2(16, 4));

    // A node accepts one component per key, so the old layout has to go before another can be
    // attached.
    box->removeComponent(BoxLayout::Key());
    box->addComponent(BoxLayout::create(BoxLayout::kReverse, margin, 5, 1));
    RunLayoutPass(box.get());
    EXPECT_EQ(first->getAnchorPoint(), Vec2(1, 1));
    // From the right edge 31 - 3 leftwards; aligned to the top: y = 4 + 1 x (26 - 6).
    EXPECT_EQ(first->getPosition(), Vec2(28, 24));
    // The anchor is at the right edge, so the step left is the first child's width and one
    // spacing: 28 - 10 - 5 = 13.
    EXPECT_EQ(second->getPosition(), Vec2(13, 24));
}

TEST_F(BoxLayoutTest, HiddenAndIgnoredChildrenAreNeitherCountedNorMoved)
{
    Node* hidden = child(50, 50);
    hidden->setVisible(false);
    hidden->setPosition(-3, -3);
    Node* ignored = child(40, 40);
    IgnoreInBoxLayout(ignored);
    ignored->setPosition(-4, -4);
    Node* counted = child(10, 20);
    box->addComponent(BoxLayout::create(BoxLayout::kVertical, margin, 5, 0));
    RunLayoutPass(box.get());

    // Only the 10 by 20 child counts: 10 + 1 + 3 = 14 wide and 20 + 2 + 4 = 26 tall. A skipped
    // child adds no spacing either.
    EXPECT_EQ(box->getContentSize(), Size(14, 26));
    EXPECT_EQ(counted->getPosition(), Vec2(1, 24));
    EXPECT_EQ(hidden->getPosition(), Vec2(-3, -3));
    EXPECT_EQ(ignored->getPosition(), Vec2(-4, -4));

    hidden->removeFromParent();
    ignored->removeFromParent();
    counted->removeFromParent();
    RunLayoutPass(box.get());
    EXPECT_EQ(box->getContentSize(), Size(4, 6)) << "no child: the margins";
}

// A box inside a box: the inner one is laid out (and sized) before the outer one measures it.
TEST_F(BoxLayoutTest, ChildrenAreLaidOutBeforeTheyAreMeasured)
{
    Node* inner = Node::create();
    box->addChild(inner);
    Node* leaf = Node::create();
    leaf->setContentSize({10, 10});
    inner->addChild(leaf);
    inner->addComponent(BoxLayout::create(0, Margin(1, 1, 1, 1), 0, 0));
    box->addComponent(BoxLayout::create(BoxLayout::kVertical, Margin(), 0, 0));
    RunLayoutPass(box.get());
    // The leaf's 10 plus a margin of 1 on both sides makes 12. The outer box has no margins or
    // spacing, so it takes exactly that size, which it can do only if the inner size is already
    // final.
    EXPECT_EQ(inner->getContentSize(), Size(12, 12));
    EXPECT_EQ(box->getContentSize(), Size(12, 12));
}

// ---- Selectable buttons and groups ----------------------------------------------------------------------

class Button : public ISelectable
{
public:
    explicit Button(std::vector<std::string>* log, int id) : log_(log), id_(id) {}
    void ShowSelected(bool selected, int mode) override
    {
        // An entry such as "2+1" reads: button 2 was shown as selected in mode 1. In the tests
        // below an accepted press arrives as mode 1 and a refused one as mode 2, while Select
        // passes on the mode it was given.
        log_->push_back(std::to_string(id_) + (selected ? "+" : "-") + std::to_string(mode));
    }

private:
    std::vector<std::string>* log_;
    int id_;
};

class ButtonsGroupTest : public ::testing::Test
{
protected:
    ButtonsGroupTest()
    {
        for (int i = 0; i < 5; ++i)
            buttons.emplace_back(&log, i);
        // The pointers are taken only after the loop, because growing the vector may move the
        // buttons. For the same reason no button may be added once the group exists.
        group = std::make_unique<ButtonsGroup>(pointers());
        group->SetOnChanged([this](int i, bool s)
                            { changes.push_back(std::to_string(i) + (s ? "+" : "-")); });
    }
    std::vector<ISelectable*> pointers()
    {
        std::vector<ISelectable*> list;
        for (Button& b : buttons)
            list.push_back(&b);
        return list;
    }

    std::vector<std::string> log;
    std::vector<std::string> changes;
    std::vector<Button> buttons;
    // Declared last so that it is destroyed first, while the buttons it points to still exist.
    std::unique_ptr<ButtonsGroup> group;
};

TEST_F(ButtonsGroupTest, ARadioGroupMovesTheSelectionAndRefusesToEmptyIt)
{
    group->Select(1, true, 0, false);
    EXPECT_THAT(log, ElementsAre("1+0"));
    log.clear();

    buttons[2].Toggle();
    // The pressed button is shown first, then the one that loses the selection. Only the press is
    // reported as a change; the cleared button is not.
    EXPECT_THAT(log, ElementsAre("2+1", "1-1"));
    EXPECT_THAT(changes, ElementsAre("2+"));
    EXPECT_EQ(group->GetSelected(), 2);
    log.clear();
    changes.clear();

    buttons[2].Toggle();
    EXPECT_THAT(log, ElementsAre("2+2")) << "refused, shown on the pressed button";
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_TRUE(buttons[2].IsSelected());
}

TEST_F(ButtonsGroupTest, AllowNoneLetsTheLastOneGo)
{
    group->SetAllowNone(true);
    group->Select(3, true, 0, false);
    buttons[3].Toggle();
    EXPECT_THAT(changes, ElementsAre("3-"));
    EXPECT_EQ(group->GetSelected(), std::nullopt);
}

TEST_F(ButtonsGroupTest, MultipleSelectsIndependently)
{
    group->SetMultiple(true);
    buttons[2].Toggle();
    buttons[4].Toggle();
    group->Select(0, true, 0, false);
    EXPECT_THAT(changes, ElementsAre("2+", "4+"));
    EXPECT_TRUE(buttons[2].IsSelected());
    EXPECT_TRUE(buttons[4].IsSelected());
    // GetSelected gives the lowest selected index, so 0 hides 2 and 4 until it is toggled off,
    // after which 2 is the answer. The Select of 0 left no entry in changes.
    EXPECT_EQ(group->GetSelected(), 0);
    buttons[0].Toggle();
    EXPECT_EQ(group->GetSelected(), 2);
}

TEST_F(ButtonsGroupTest, TheGroupsVetoBlocksPressesButNotSelectOrSetAll)
{
    group->SetCanChange([](int i, bool) { return i != 1; });
    buttons[1].Toggle();
    EXPECT_FALSE(buttons[1].IsSelected());
    // The refused button is shown again in its unchanged state, so a widget that already drew
    // itself as pressed can go back.
    EXPECT_THAT(log, ElementsAre("1-2"));
    group->Select(1, true, 0, false);
    EXPECT_TRUE(buttons[1].IsSelected());
    group->SetAll(false, 0, false);
    EXPECT_EQ(group->GetSelected(), std::nullopt);
    group->SetAll(true, 0, false);
    EXPECT_EQ(group->GetSelected(), 0);
}

TEST_F(ButtonsGroupTest, SelectClearsTheOthersInTheGivenModeAndForceShowsAgain)
{
    group->SetMultiple(true);
    group->SetAll(true, 0, false);
    // Leaving multiple mode does not clear anything by itself: all five stay selected until the
    // next Select sorts them out.
    group->SetMultiple(false);
    log.clear();
    group->Select(2, true, 0, false);
    EXPECT_THAT(log, ElementsAre("0-0", "1-0", "3-0", "4-0")) << "the button itself had that state already";
    log.clear();
    group->Select(2, true, 1, true);
    // The others are already off and are not shown again; force applies to the chosen button
    // alone.
    EXPECT_THAT(log, ElementsAre("2+1"));
    EXPECT_THAT(changes, IsEmpty());
}

TEST_F(ButtonsGroupTest, IndexesOutsideTheListAreRefused)
{
    kiln::ScopedLogCapture capture;
    group->Select(5, true, 0, false);
    group->Select(-1, true, 0, false);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_THAT(capture.lines(), ElementsAre("UI: buttons group: index 5 outside the 5 buttons refused",
                                             "UI: buttons group: index -1 outside the 5 buttons refused"));
}

TEST(Selectable, SetSelectedShowsOnlyChanges)
{
    std::vector<std::string> log;
    Button button(&log, 0);
    int notified = 0;
    button.SetOnChanged([&](bool) { ++notified; });
    button.SetCanChange([](bool) { return false; });
    // The button starts unselected, so this first call changes nothing and shows nothing. The veto
    // set above does not hold back SetSelected, and the callback is not called for it.
    button.SetSelected(false, 0, false);
    button.SetSelected(true, 0, false);
    button.SetSelected(true, 0, false);
    button.SetSelected(true, 1, true);
    EXPECT_THAT(log, ElementsAre("0+0", "0+1"));
    EXPECT_EQ(notified, 0);
}

} // namespace
} // namespace QethGames::Kiln
