/*
 * Covers the free helpers around nodes: lookup by name, ancestors, rectangles moved between node
 * spaces, action tags, the keyboard type, comment stripping and text areas. The geometry tests
 * build tiny trees whose offsets and scales can be followed by hand. The lookup tests share one
 * named panel and capture the log, because a failed lookup is told apart by its return value and
 * by whether it leaves a line in the log. The setters by name follow the same pattern: they change
 * a node of the right kind or leave everything as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/framework/Kiln/NativeViewTestSupport.h"

namespace QethGames::Kiln
{
namespace
{

using kiln::Node;
using kiln::Rect;
using kiln::RefPtr;
using kiln::Vec2;
using ::testing::ElementsAre;
using testing::NativeGLView;

class NodeUtilsTest : public kiln::testing::SceneGraphTest
{
protected:
    static Node* named(const char* name)
    {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }
};

// Compares part by part with a float tolerance, so a failure names the one number that is off.
void ExpectRect(const Rect& actual, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(actual.origin.x, x);
    EXPECT_FLOAT_EQ(actual.origin.y, y);
    EXPECT_FLOAT_EQ(actual.size.width, w);
    EXPECT_FLOAT_EQ(actual.size.height, h);
}

// The root is itself named "x" and must not turn up in the results. The deep grandchild is
// expected ahead of b, although b is a direct child of the root.
TEST_F(NodeUtilsTest, FindingIsDepthFirstOverDescendantsOnly)
{
    RefPtr<Node> root(named("x"));
    Node* a = named("a");
    Node* a1 = named("a1");
    Node* grandchild = named("x");
    Node* b = named("x");
    Node* unnamed = named("");
    root->addChild(a);
    a->addChild(a1);
    a1->addChild(grandchild);
    root->addChild(b);
    root->addChild(unnamed);

    EXPECT_EQ(FindNode(root.get(), "x"), grandchild)
        << "the first child's subtree comes before the second child";
    // An empty name is an ordinary name here: it finds the node whose name is empty.
    EXPECT_EQ(FindNode(root.get(), ""), unnamed);
    EXPECT_EQ(FindNode(root.get(), "missing"), nullptr);
    EXPECT_EQ(FindNode(root.get(), "X"), nullptr) << "byte for byte";
    std::vector<Node*> all;
    // Collecting every match keeps the same depth-first order as the single lookup, so the first
    // entry equals what FindNode returns.
    EXPECT_THAT(FindNodes(root.get(), "x", all), ElementsAre(grandchild, b));

    EXPECT_EQ(GetRoot(grandchild), root.get());
    // A node without a parent is its own root.
    EXPECT_EQ(GetRoot(root.get()), root.get());
}

TEST_F(NodeUtilsTest, CommonAncestors)
{
    RefPtr<Node> root(Node::create());
    Node* a = Node::create();
    Node* a1 = Node::create();
    Node* a2 = Node::create();
    Node* b = Node::create();
    root->addChild(a);
    a->addChild(a1);
    a->addChild(a2);
    root->addChild(b);
    RefPtr<Node> other(Node::create());

    EXPECT_EQ(GetCommonAncestor(a1, a2), a);
    EXPECT_EQ(GetCommonAncestor(a1, b), root.get());
    // Swapping the arguments, which stand at different depths, must not change the answer.
    EXPECT_EQ(GetCommonAncestor(b, a1), root.get());
    EXPECT_EQ(GetCommonAncestor(a1, a1), a1);
    EXPECT_EQ(GetCommonAncestor(a, a2), a) << "a node is its own ancestor";
    // Nodes of two separate trees share no ancestor, so callers have to expect null.
    EXPECT_EQ(GetCommonAncestor(a1, other.get()), nullptr);
}

TEST_F(NodeUtilsTest, BoundsInAnotherNodesSpace)
{
    RefPtr<Node> parent(Node::create());
    Node* node = Node::create();
    node->setContentSize({4, 4});
    node->setAnchorPoint({0, 0});
    node->setScale(2);
    node->setPosition(10, 10);
    Node* sibling = Node::create();
    sibling->setAnchorPoint({0, 0});
    sibling->setPosition(5, 0);
    parent->addChild(node);
    parent->addChild(sibling);

    // The 4x4 node at scale 2 covers 8x8 at (10, 10) in the parent. The sibling's origin is at (5,
    // 0), so seen from there the x becomes 10 - 5 = 5.
    ExpectRect(GetBoundsIn(node, sibling), 5, 10, 8, 8);
    ExpectRect(GetBoundsIn(node, parent.get()), 10, 10, 8, 8);
    // Going down into a scaled node divides: the parent's origin is at (0 - 10) / 2 = -5, and its
    // size is zero because none was set.
    ExpectRect(GetBoundsIn(parent.get(), node), -5, -5, 0, 0);
    ExpectRect(GetBoundsInAncestor(node, parent.get()), 10, 10, 8, 8);
    // The parent's own offset counts once the walk goes past it: 100 + 10 = 110.
    parent->setPosition(100, 0);
    ExpectRect(GetBoundsInAncestor(node, nullptr), 110, 10, 8, 8); // null: the whole way up
}

TEST_F(NodeUtilsTest, RectanglesMoveBetweenSpacesByTheirTwoCorners)
{
    RefPtr<Node> parent(Node::create());
    parent->setPosition(100, 50);
    Node* node = Node::create();
    node->setAnchorPoint({0, 0});
    node->setPosition(10, 20);
    node->setScale(2);
    parent->addChild(node);

    // Into the node the offset is taken away and the scale divided out: x is (10 - 10) / 2 = 0 and
    // the width 8 / 2 = 4. The next line runs the same numbers backwards.
    ExpectRect(ParentRectToNode(node, Rect(10, 20, 8, 4)), 0, 0, 4, 2);
    ExpectRect(NodeRectToAncestor(node, parent.get(), Rect(0, 0, 4, 2)), 10, 20, 8, 4);
    // From the world the parent's offset comes off as well: 110 - 100 - 10 = 0 and 70 - 50 - 20 =
    // 0.
    ExpectRect(WorldRectToNode(node, Rect(110, 70, 8, 4)), 0, 0, 4, 2);

    // A quarter turn: the two corners span a rectangle, not the bounding box of all four.
    node->setScale(1);
    node->setRotation(90); // clockwise: (x, y) -> (y, -x)
    // Corner (0, 0) lands on (10, 20). Corner (4, 2) turns into (2, -4) and lands on (12, 16). The
    // span runs from 10 to 12 and from 16 to 20, so width and height change places.
    ExpectRect(NodeRectToAncestor(node, parent.get(), Rect(0, 0, 4, 2)), 10, 16, 2, 4);
}

TEST_F(NodeUtilsTest, IntersectionsAreNotClamped)
{
    ExpectRect(IntersectRects(Rect(0, 0, 10, 10), Rect(5, 5, 10, 10)), 5, 5, 5, 5);
    // Disjoint rectangles give the larger origin, 3, and the smaller far edge, 1, hence a size of
    // 1 - 3 = -2. A caller who wants to know whether two rectangles overlap must check the sign of
    // the size.
    ExpectRect(IntersectRects(Rect(0, 0, 1, 1), Rect(3, 3, 1, 1)), 3, 3, -2, -2);
    ExpectRect(IntersectRects(Rect(0, 0, 10, 10), Rect(2, 3, 4, 5)), 2, 3, 4, 5);
}

TEST_F(NodeUtilsTest, ActionTagsAreTheLowBitsOfTheAddress)
{
    // Static, so that there is a real address to take; its value is not used.
    static int marker;
    EXPECT_EQ(ActionTagOf(&marker),
              static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&marker))));
    // Bit 32 is cut off and the low 32 bits, 7, remain.
    EXPECT_EQ(ActionTagOf(reinterpret_cast<const void*>(std::uintptr_t{0x1'0000'0007})), 7);
}

TEST_F(NodeUtilsTest, TheKeyboardTypeGoesToTheNativeView)
{
    // Without a view the call must be harmless and leave nothing behind for the getter to report.
    SetKeyboardType(1);
    EXPECT_EQ(GetKeyboardType(), 0) << "no view: nothing to tell";
    // This view hands out a non-null native pointer, which is what lets the type be set and read
    // back.
    attachView(960, 640, RefPtr<kiln::GLView>::adopt(new NativeGLView()));
    SetKeyboardType(1);
    // The getter answers with the native view's value, not with the number passed in: 1 reads back
    // as 11, while 2 and 0 both read back as 0.
    EXPECT_EQ(GetKeyboardType(), 11);
    SetKeyboardType(2);
    EXPECT_EQ(GetKeyboardType(), 0);
    // Set to 1 again first, so that the 0 read afterwards proves a change and is not left over
    // from the step before.
    SetKeyboardType(1);
    SetKeyboardType(0);
    EXPECT_EQ(GetKeyboardType(), 0);
}

TEST(StripLineComments, BlanksCommentsUpToTheLineFeed)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // A comment that ends in a line feed is overwritten with as many spaces, so "//c" becomes
    // three and later text keeps its line and column. A comment on the last line has no line feed
    // to reach and is cut off instead: "x // y" becomes "x ". Quotes give no protection, and a
    // single slash is left alone.
    for (const Case& c : std::vector<Case>{
             {"a/b//c\nd", "a/b   \nd"},
             {"x // y", "x "},
             {"\"u//v\"\nw", "\"u    \nw"},
             {"//a\n//b\nc//", "   \n   \nc"},
             {"/", "/"},
             {"", ""},
             {"no comment", "no comment"},
         })
    {
        std::string text = c.in;
        StripLineComments(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

using TextAreaTest = kiln::testing::TextTest;

TEST_F(TextAreaTest, TheSizeChoosesTheLabelsOverflow)
{
    RefPtr<kiln::ui::Text> text(kiln::ui::Text::create("Velmora says hello", "Arial", 20));
    ASSERT_NE(text, nullptr);
    // The overflow mode and dimensions live on the label that draws the text, so the test looks
    // through the widget at its renderer.
    auto* label = dynamic_cast<kiln::Label*>(text->getVirtualRenderer());
    ASSERT_NE(label, nullptr);

    // A width with height 0 wraps the lines at 200 and lets the height follow the text.
    SetTextAreaSize(text.get(), {200, 0});
    EXPECT_EQ(label->getOverflow(), kiln::Label::Overflow::RESIZE_HEIGHT);
    EXPECT_EQ(label->getDimensions(), kiln::Size(200, 0));
    EXPECT_TRUE(text->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(text->getContentSize(), label->getContentSize()) << "the label decides the size";

    // With both sides given the box is fixed, and the widget takes that size instead of the
    // label's.
    SetTextAreaSize(text.get(), {120, 40});
    EXPECT_EQ(label->getOverflow(), kiln::Label::Overflow::CLAMP);
    EXPECT_EQ(label->getDimensions(), kiln::Size(120, 40));
    EXPECT_FALSE(text->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(text->getContentSize(), kiln::Size(120, 40));

    // A width of 0 switches the area off altogether: the height of 40 is dropped too, and the
    // dimensions return to 0x0. The string survives all three changes.
    SetTextAreaSize(text.get(), {0, 40});
    EXPECT_EQ(label->getOverflow(), kiln::Label::Overflow::NONE);
    EXPECT_EQ(label->getDimensions(), kiln::Size(0, 0));
    EXPECT_EQ(text->getString(), "Velmora says hello");
}

// A panel as a layout gives it: a title inside a box, a widget and a plain node.
class NamedLookupTest : public kiln::testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        panel = RefPtr<Node>(Node::create());
        panel->setName("Panel");
        Node* box = Node::create();
        box->setName("Box");
        title = kiln::ui::Text::create("Old", "Arial", 20);
        title->setName("Title");
        button = kiln::ui::Widget::create();
        button->setName("Button");
        Node* plain = Node::create();
        plain->setName("Plain");
        panel->addChild(box);
        // One level deeper than the other named nodes, so finding the title requires a search
        // below the direct children.
        box->addChild(title);
        panel->addChild(button);
        panel->addChild(plain);
    }
    RefPtr<Node> panel;
    // Plain pointers into the tree that panel owns; they are valid as long as panel is.
    kiln::ui::Text* title = nullptr;
    kiln::ui::Widget* button = nullptr;
};

TEST_F(NamedLookupTest, FindGivesTheTypedDescendantAndTheTestBuildSaysWhyNot)
{
    struct Case
    {
        const char* what;
        bool nullRoot;
        const char* name;
        bool found;
        const char* logged; // what the one line says, or nothing
    };
    // A missing name and a wrong type both give null but log different reasons. A null root gives
    // null without a line.
    const Case cases[] = {
        {"present, below a child", false, "Title", true, nullptr},
        {"missing", false, "Titel", false, "NODES: \"Titel\" is not under \"Panel\""},
        {"of another type", false, "Plain", false, "NODES: \"Plain\" under \"Panel\" is not a "},
        {"the root itself is not searched", false, "Panel", false, "NODES: \"Panel\" is not under \"Panel\""},
        {"null root", true, "Title", false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new capture for each row, so the count below belongs to this row's lookups.
        kiln::ScopedLogCapture log;
        const Node* root = c.nullRoot ? nullptr : panel.get();
        EXPECT_EQ(Find<kiln::ui::Text>(root, c.name), c.found ? title : nullptr);
        // The repeat must return the same result without a second line; the single element
        // expected below proves it.
        EXPECT_EQ(Find<kiln::ui::Text>(root, c.name), c.found ? title : nullptr) << "asked twice";
        if (c.logged == nullptr)
        {
            EXPECT_THAT(log.lines(), ::testing::IsEmpty());
        }
        else
        {
            // Compared by its beginning because the wrong-type message goes on after "is not a ".
            EXPECT_THAT(log.lines(), ElementsAre(::testing::StartsWith(c.logged))) << "once";
        }
    }
    // The optional lookup follows the same rules for its result, but the caller accepts absence,
    // so these failures leave the log empty.
    kiln::ScopedLogCapture log;
    EXPECT_EQ(FindOptional<kiln::ui::Text>(panel.get(), "Titel"), nullptr) << "optional: not logged";
    EXPECT_EQ(FindOptional<kiln::ui::Text>(panel.get(), "Plain"), nullptr);
    EXPECT_EQ(FindOptional<kiln::ui::Text>(panel.get(), "Title"), title);
    EXPECT_EQ(Find<Node>(panel.get(), "Plain")->getName(), "Plain") << "any node is a kiln::Node";
    EXPECT_EQ(Find<kiln::ui::Widget>(panel.get(), "Button"), button);
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());
}

TEST_F(NamedLookupTest, SettersChangeOnlyANodeOfTheirKindAndSkipTheRest)
{
    // Bundles one setter with a way to undo it and a way to see its effect, so a single loop can
    // run all three. The changed function watches a fixed node, the title or the button, whatever
    // name the row passes.
    struct Setter
    {
        const char* what;
        std::function<void(const Node* root, std::string_view name)> set;
        std::function<void()> reset;
        std::function<bool()> changed;
    };
    const Setter text{"SetText", [](const Node* root, std::string_view name) { SetText(root, name, "New"); },
                      [this] { title->setString("Old"); }, [this] { return title->getString() == "New"; }};
    const Setter enabled{"SetEnabled",
                         [](const Node* root, std::string_view name) { SetEnabled(root, name, false); },
                         [this] { button->setEnabled(true); }, [this] { return !button->isEnabled(); }};
    const Setter visible{"SetVisible",
                         [](const Node* root, std::string_view name) { SetVisible(root, name, false); },
                         [this] { title->setVisible(true); }, [this] { return !title->isVisible(); }};
    struct Case
    {
        // Points at the setters declared above, which have to outlive the table.
        const Setter* setter;
        const char* name;
        bool nullRoot;
        bool changes;
        bool logs;
    };
    // Each setter by name on the node it needs, a missing name, a node of another kind and a null root;
    // any node shows and hides.
    const Case cases[] = {
        {&text, "Title", false, true, false},     {&text, "Titel", false, false, true},
        {&text, "Button", false, false, true},    {&text, "Title", true, false, false},
        {&enabled, "Button", false, true, false}, {&enabled, "Buton", false, false, true},
        {&enabled, "Plain", false, false, true},  {&enabled, "Button", true, false, false},
        {&visible, "Title", false, true, false},  {&visible, "Titel", false, false, true},
        {&visible, "Title", true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.setter->what) + " " + c.name + (c.nullRoot ? " on a null root" : ""));
        // Rows share the fixture's nodes. Without the reset, "New" from the first row would still
        // be there in the null-root row and read as a change. It runs before the capture starts,
        // so the captured lines come from the setter.
        c.setter->reset();
        kiln::ScopedLogCapture log;
        c.setter->set(c.nullRoot ? nullptr : panel.get(), c.name);
        EXPECT_EQ(c.setter->changed(), c.changes);
        EXPECT_EQ(log.lines().size(), c.logs ? 1u : 0u);
    }

    // By node: null and other kinds are left alone, silently.
    kiln::ScopedLogCapture log;
    SetText(nullptr, "New");
    SetVisible(nullptr, false);
    SetEnabled(nullptr, false);
    // The button is a widget but not a text, so this must do nothing.
    SetText(button, "New");
    SetText(title, "By node");
    EXPECT_EQ(title->getString(), "By node");
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());
}

} // namespace
} // namespace QethGames::Kiln
