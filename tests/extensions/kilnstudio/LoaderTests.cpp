/*
 * Checks how the loader turns layout documents into node trees: options and defaults, the choice
 * of reader, how containers take their children, callback binding, and the refusal of bad input.
 * Each test assembles a document with a LayoutBuilder, loads it from memory or from a file, and
 * inspects the nodes, the captured log or the list of reported children. HandlerNode and
 * HandlerNodeReader stand in for an application's own class, found by name through the object
 * factory. The loader keeps a handler stack and opened files between calls, so some tests load
 * twice to see what carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Text.h"
#include "extensions/kilnstudio/WidgetCallBackHandlerProtocol.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "tests/extensions/kilnstudio/StudioTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::StudioLoader;
namespace ui = kiln::ui;
using Common = LayoutBuilder::Common;

// A node class that supplies widget callbacks by name, recording which were asked for and fired.
class HandlerNode : public Node, public WidgetCallBackHandlerProtocol
{
public:
    // The node comes back autoreleased, so a test that keeps one has to hold a reference, here
    // through the RefPtr on the tree's root.
    static HandlerNode* create()
    {
        auto* node = new HandlerNode();
        (void)node->init();
        node->autorelease();
        return node;
    }
    // The name is recorded before it is judged, so asked also lists names that get no callback.
    // The returned lambda captures this and may run only while the node is alive. The other two
    // finders work the same way.
    ui::Widget::TouchCallback findTouchCallback(std::string_view name) override
    {
        asked.emplace_back(name);
        if (name != "onTouch")
            return nullptr;
        return [this](kiln::Ref*, ui::Widget::TouchEventType) { fired.push_back("touch"); };
    }
    ui::Widget::ClickCallback findClickCallback(std::string_view name) override
    {
        asked.emplace_back(name);
        if (name != "onClick")
            return nullptr;
        return [this](kiln::Ref*) { fired.push_back("click"); };
    }
    ui::Widget::EventCallback findEventCallback(std::string_view name) override
    {
        asked.emplace_back(name);
        if (name != "onEvent")
            return nullptr;
        return [this](kiln::Ref*, int code) { fired.push_back("event " + std::to_string(code)); };
    }
    // Names in the order the loader asked for them, shared by the three finders. It shows which
    // handler was consulted and how often.
    std::vector<std::string> asked;
    std::vector<std::string> fired;
};

// Reads a plain node's options onto a handler node (registered as "HandlerNodeReader").
class HandlerNodeReader : public NodeReader
{
public:
    // One reader is made on first use and returned on every later call; it is kept for the life of
    // the process.
    static kiln::Ref* createInstance()
    {
        static auto* reader = new HandlerNodeReader();
        return reader;
    }
    kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override
    {
        HandlerNode* node = HandlerNode::create();
        // The inherited applyOptions fills in the common options, so this reader differs from a
        // plain node's only in the class it creates.
        applyOptions(node, options);
        return node;
    }
};

// A registered object that is not a node reader.
kiln::Ref* createNotAReader()
{
    // The lambda runs once, on the first call. Node::create returns an autoreleased object, so the
    // extra retain keeps the static pointer valid after the pool is drained.
    static kiln::Node* object = []
    {
        kiln::Node* node = kiln::Node::create();
        node->retain();
        return node;
    }();
    return object;
}

// Adds to the shared fixture the factory entries that these tests look up. The loader forms a
// reader's name by adding "Reader" to the class name, so the class "NotAReader" leads to the entry
// "NotAReaderReader".
class LoaderTest : public StudioTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the registrations, whose second argument is the length
        // of the name: "HandlerNodeReader" has 17 characters.
        StudioTest::SetUp();
        (void)kiln::ObjectFactory::TypeRecord("HandlerNodeReader", 17, HandlerNodeReader::createInstance);
        (void)kiln::ObjectFactory::TypeRecord("NotAReaderReader", 16, createNotAReader);
    }

    // A widget entry with a callback.
    flatbuffers::Offset<schema::NodeTree> button(const std::string& name, const std::string& type,
                                                 const std::string& callback)
    {
        Common c;
        c.name = name;
        c.callBackType = type;
        c.callBackName = callback;
        // The common table must be finished before the button's table is opened on the next line.
        auto common = builder.common(c);
        schema::ButtonOptionBuilder option(builder.fbb);
        option.add_nodeOptions(common);
        return builder.node("Button", option.Finish());
    }
};

// Nearly every value differs from its default, and the x and y of each pair differ too, so a
// skipped field or a swapped pair fails a check.
TEST_F(LoaderTest, PlainNodesCarryTheirCommonOptionsAndChildrenInOrder)
{
    Common root;
    root.name = "root";
    root.tag = 7;
    root.actionTag = 1001;
    root.x = 10.f;
    root.y = 20.f;
    root.scaleX = 2.f;
    root.scaleY = 0.5f;
    root.skewX = 15.f;
    root.skewY = -5.f;
    root.anchorX = 0.5f;
    root.anchorY = 1.f;
    root.zOrder = 3;
    root.alpha = 128;
    // The alpha byte 200 differs from the alpha field's 128, so the opacity check below tells
    // which of the two was used.
    root.color = schema::ColorValue(200, 10, 20, 30);
    root.width = 300.f;
    root.height = 200.f;
    root.userData = "Fit(parent);AutoLayout";
    root.cascadeColor = false;
    Common first;
    first.name = "first";
    first.visible = false;
    Common second;
    second.name = "second";
    Common grandchild;
    grandchild.name = "grandchild";
    auto tree =
        builder.plain(root, {builder.plain(first), builder.plain(second, {builder.plain(grandchild)})});
    RefPtr<Node> node = load(builder.finish(tree));

    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "root");
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_EQ(node->getPosition(), kiln::Vec2(10.f, 20.f));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 15.f);
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), -5.f);
    EXPECT_EQ(node->getAnchorPoint(), kiln::Vec2(0.5f, 1.f));
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getColor(), kiln::Color3B(10, 20, 30)); // the colour's alpha byte is not used
    EXPECT_EQ(node->getContentSize(), kiln::Size(300.f, 200.f));
    EXPECT_FALSE(node->isCascadeColorEnabled());
    EXPECT_TRUE(node->isCascadeOpacityEnabled());
    // The user data and the action tag have no place on the node itself; they are read from an
    // extension component attached to it.
    ComExtensionData* extension = extensionOf(node.get());
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->getCustomProperty(), "Fit(parent);AutoLayout");
    EXPECT_EQ(extension->getActionTag(), 1001);

    ASSERT_EQ(node->getChildrenCount(), 2);
    EXPECT_EQ(node->getChildren().at(0)->getName(), "first");
    EXPECT_FALSE(node->getChildren().at(0)->isVisible());
    EXPECT_EQ(node->getChildren().at(1)->getName(), "second");
    EXPECT_TRUE(node->getChildren().at(1)->isVisible());
    // The callback sees every attached child, depth first, never the root.
    ASSERT_EQ(reported.size(), 3u);
    // The grandchild comes before its parent "second": a node is reported after its own children,
    // so its subtree is already built by then.
    EXPECT_EQ(reported[0]->getName(), "first");
    EXPECT_EQ(reported[1]->getName(), "grandchild");
    EXPECT_EQ(reported[2]->getName(), "second");
}

// Covers two kinds of absence: a common table with no fields at all, and one that has strings and
// scalars but none of the struct records. Both must give the same node as the defaults.
TEST_F(LoaderTest, AbsentFieldsReadAsTheirDefaults)
{
    // A table with nothing in it, and one without the six records.
    auto empty = schema::CreateCommonNodeOption(builder.fbb);
    Common bare;
    bare.withoutRecords = true;
    bare.name = "bare";
    auto tree = builder.node("Node", empty, {builder.plain(bare)});
    RefPtr<Node> node = load(builder.finish(tree));

    ASSERT_NE(node, nullptr);
    for (Node* each : {node.get(), node->getChildren().at(0)})
    {
        EXPECT_TRUE(each->isVisible());
        EXPECT_EQ(each->getOpacity(), 255);
        EXPECT_TRUE(each->isCascadeColorEnabled());
        EXPECT_TRUE(each->isCascadeOpacityEnabled());
        EXPECT_EQ(each->getPosition(), kiln::Vec2::ZERO);
        EXPECT_FLOAT_EQ(each->getScaleX(), 1.f);
        // The extension component is expected even when the document gives it nothing to hold,
        // whereas the layout component below appears only if its table was written.
        EXPECT_EQ(extensionOf(each)->getCustomProperty(), "");
        EXPECT_EQ(extensionOf(each)->getActionTag(), 0);
        EXPECT_EQ(each->getComponent(ui::LayoutComponent::COMPONENT_NAME), nullptr);
    }
    EXPECT_EQ(node->getName(), "");
    EXPECT_EQ(node->getChildren().at(0)->getName(), "bare");

    // An entry without class name or options reads as a node with no reader: no node, no crash.
    kiln::ScopedLogCapture capture;
    // This entry has a class name but no options table, and a bare node without children is
    // expected. The builder is finished a second time: flatbuffers grows its buffer towards the
    // front, so the new root goes ahead of the first document, whose bytes stay behind
    // unreferenced.
    auto cls = builder.fbb.CreateString("Node");
    auto noOptions = schema::CreateNodeTree(builder.fbb, cls);
    RefPtr<Node> plain = load(builder.finish(noOptions));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getChildrenCount(), 0);
}

// The percent position is applied before the edge, so "RightEdge" must switch it off again. The
// vertical side has no such conflict and keeps its percent height of 0.5.
TEST_F(LoaderTest, LayoutComponentTakesTheRulesInOrder)
{
    LayoutBuilder::Layout rules;
    rules.positionPercentX = true;
    rules.prePositionX = 0.25f;
    rules.horizontalEdge = "RightEdge"; // clears the percent position it follows
    rules.percentHeight = true;
    rules.preSizeY = 0.5f;
    // "BothEdge" is the document's word for what the component calls Center.
    rules.verticalEdge = "BothEdge";
    // Four different margins, so that no two sides can be exchanged unnoticed.
    rules.left = 1.f;
    rules.right = 2.f;
    rules.top = 3.f;
    rules.bottom = 4.f;
    Common c;
    c.layout = rules;
    RefPtr<Node> node = load(builder.finish(builder.plain(c)));

    auto* layout =
        dynamic_cast<ui::LayoutComponent*>(node->getComponent(ui::LayoutComponent::COMPONENT_NAME));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getHorizontalEdge(), ui::LayoutComponent::HorizontalEdge::Right);
    EXPECT_FALSE(layout->isPositionPercentXEnabled());
    EXPECT_EQ(layout->getVerticalEdge(), ui::LayoutComponent::VerticalEdge::Center);
    EXPECT_TRUE(layout->isPercentHeightEnabled());
    EXPECT_FLOAT_EQ(layout->getPercentHeight(), 0.5f);
    EXPECT_FLOAT_EQ(layout->getLeftMargin(), 1.f);
    EXPECT_FLOAT_EQ(layout->getRightMargin(), 2.f);
    EXPECT_FLOAT_EQ(layout->getTopMargin(), 3.f);
    EXPECT_FLOAT_EQ(layout->getBottomMargin(), 4.f);

    // Edge texts outside the table map to no edge.
    for (const char* text : {"", "leftedge", "TopEdge"})
    {
        // A component is still created for each of these texts; only its edge stays None. The
        // lower-case spelling shows that the match is exact.
        LayoutBuilder::Layout other;
        other.horizontalEdge = text;
        Common d;
        d.layout = other;
        LayoutBuilder fresh;
        RefPtr<Node> each =
            kiln::RefPtr<Node>(StudioLoader::createNode(toData(fresh.finish(fresh.plain(d)))));
        auto* component =
            dynamic_cast<ui::LayoutComponent*>(each->getComponent(ui::LayoutComponent::COMPONENT_NAME));
        EXPECT_EQ(component->getHorizontalEdge(), ui::LayoutComponent::HorizontalEdge::None) << text;
    }
}

// First the alias table by itself, then the lookup through whole documents, where an alias or a
// custom class name decides which reader builds the entry.
TEST_F(LoaderTest, ReadersAreFoundByAliasAndCustomClassName)
{
    EXPECT_EQ(StudioLoader::aliasClassName("Panel"), "Layout");
    EXPECT_EQ(StudioLoader::aliasClassName("Label"), "Text");
    EXPECT_EQ(StudioLoader::aliasClassName("TextArea"), "Text");
    EXPECT_EQ(StudioLoader::aliasClassName("TextButton"), "Button");
    EXPECT_EQ(StudioLoader::aliasClassName("LabelAtlas"), "TextAtlas");
    EXPECT_EQ(StudioLoader::aliasClassName("LabelBMFont"), "TextBMFont");
    // A name outside the table comes back unchanged, and letter case counts.
    EXPECT_EQ(StudioLoader::aliasClassName("panel"), "panel");

    auto layout = schema::CreateLayoutOption(builder.fbb, builder.common({}));
    auto text = schema::CreateTextOption(builder.fbb, builder.common({}));
    auto handler = builder.common({});
    // The third entry is a "Node" by class, but its custom class name takes precedence and leads
    // to "HandlerNodeReader".
    auto tree = builder.node("Node", builder.common({}),
                             {builder.node("Panel", layout), builder.node("Label", text),
                              builder.node("Node", handler, {}, "HandlerNode")});
    RefPtr<Node> node = load(builder.finish(tree));

    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildrenCount(), 3);
    EXPECT_NE(dynamic_cast<ui::Layout*>(node->getChildren().at(0)), nullptr);
    EXPECT_NE(dynamic_cast<ui::Text*>(node->getChildren().at(1)), nullptr);
    EXPECT_NE(dynamic_cast<HandlerNode*>(node->getChildren().at(2)), nullptr);
}

// One class has no factory entry and the other has an entry that is not a reader. Both must be
// logged in the same way and skipped without stopping the siblings that follow.
TEST_F(LoaderTest, MissingReaderGivesALoggedNullSubtree)
{
    kiln::ScopedLogCapture capture;
    Common kept;
    kept.name = "kept";
    // Gizmo is given a child to show that the whole subtree goes with it: one node is left under
    // the root, and the child is not moved up.
    auto tree = builder.plain({}, {builder.node("Gizmo", builder.common({}), {builder.plain({})}),
                                   builder.node("NotAReader", builder.common({})), builder.plain(kept)});
    RefPtr<Node> node = load(builder.finish(tree));

    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildrenCount(), 1);
    EXPECT_EQ(node->getChildren().at(0)->getName(), "kept");
    EXPECT_TRUE(capture.contains("error: Missing custom reader class name:GizmoReader, please config"));
    EXPECT_TRUE(capture.contains("<item>NotAReaderReader</item>"));

    // With a "CustomRootNodeReader" the unknown class is built by it.
    (void)kiln::ObjectFactory::TypeRecord("CustomRootNodeReader", 20, HandlerNodeReader::createInstance);
    // The fallback is registered only after the first load, because that load needs it to be
    // absent.
    LayoutBuilder again;
    RefPtr<Node> custom = kiln::RefPtr<Node>(
        StudioLoader::createNode(toData(again.finish(again.node("Gizmo", again.common({}))))));
    EXPECT_NE(dynamic_cast<HandlerNode*>(custom.get()), nullptr);
}

// Each container takes only the children it understands. A page view and a list view leave a plain
// node out, while a radio group counts its buttons separately and keeps the plain node as an
// ordinary child.
TEST_F(LoaderTest, ChildrenAttachByTheirContainer)
{
    auto page = schema::CreateLayoutOption(builder.fbb, builder.common({}));
    Common stray;
    stray.name = "stray";
    auto strayNode = builder.plain(stray);
    auto pageView = builder.node("PageView", schema::CreateLayoutOption(builder.fbb, builder.common({})),
                                 {builder.node("Layout", page), strayNode});
    auto item = schema::CreateImageViewOption(builder.fbb, builder.common({}));
    auto listView = builder.node("ListView", schema::CreateListViewOption(builder.fbb, builder.common({})),
                                 {builder.node("ImageView", item), builder.plain({})});
    auto radio = schema::CreateRadioButtonOption(builder.fbb, builder.common({}));
    auto group = builder.node("RadioButtonGroup",
                              schema::CreateRadioButtonGroupOption(builder.fbb, builder.common({})),
                              {builder.node("RadioButton", radio), builder.plain({})});
    RefPtr<Node> root = load(builder.finish(builder.plain({}, {pageView, listView, group})));

    ASSERT_NE(root, nullptr);
    auto* pages = dynamic_cast<ui::PageView*>(root->getChildren().at(0));
    ASSERT_NE(pages, nullptr);
    // Two entries were written, and only the Layout became a page; "stray" is looked for among the
    // reported nodes below.
    EXPECT_EQ(pages->getItems().size(), 1u);
    auto* list = dynamic_cast<ui::ListView*>(root->getChildren().at(1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 1u); // the plain node is no widget
    auto* radios = dynamic_cast<ui::RadioButtonGroup*>(root->getChildren().at(2));
    ASSERT_NE(radios, nullptr);
    // One of the two children is a radio button, hence one button but two children.
    EXPECT_EQ(radios->getNumberOfRadioButtons(), 1);
    EXPECT_EQ(radios->getChildrenCount(), 2);
    // Unattached children still reach the callback.
    ASSERT_EQ(reported.size(), 9u);
    // Nine reports are three containers with two children each, plus the containers: 3 x 2 + 3.
    // Children come first, so index 0 is the page and index 1 the stray node, which was built and
    // reported but has no parent.
    EXPECT_EQ(reported[1]->getName(), "stray");
    EXPECT_EQ(reported[1]->getParent(), nullptr);
}

// Two handlers are nested, and the buttons sit in the inner one. Only that one may be asked, even
// for a name it does not supply: there is no second try with the outer handler.
TEST_F(LoaderTest, WidgetCallbacksBindToTheInnermostHandler)
{
    auto inner = builder.node("Node", builder.common({}),
                              {button("click", "Click", "onClick"), button("touch", "Touch", "onTouch"),
                               button("event", "Event", "onEvent"), button("unknown", "Click", "onNothing"),
                               button("wrongType", "Press", "onClick")},
                              "HandlerNode");
    RefPtr<Node> root =
        load(builder.finish(builder.node("Node", builder.common({}), {inner}, "HandlerNode")));

    ASSERT_NE(root, nullptr);
    auto* outer = dynamic_cast<HandlerNode*>(root.get());
    auto* handler = dynamic_cast<HandlerNode*>(root->getChildren().at(0));
    ASSERT_NE(handler, nullptr);
    // Five buttons give four questions. The type "Press" is rejected before the handler is
    // consulted, so "onClick" is not asked for a second time.
    EXPECT_EQ(handler->asked, (std::vector<std::string>{"onClick", "onTouch", "onEvent", "onNothing"}));
    EXPECT_TRUE(outer->asked.empty());
    auto* click = dynamic_cast<ui::Button*>(handler->getChildByName("click"));
    // The widget keeps the type and name it was given, beside the bound callback.
    EXPECT_EQ(click->getCallbackType(), "Click");
    EXPECT_EQ(click->getCallbackName(), "onClick");

    // Calls the binding step directly. It succeeds only with a known type, a name that the handler
    // supplies and an object that implements the handler protocol; a missing handler or an empty
    // name gives false.
    EXPECT_TRUE(StudioLoader::bindWidgetCallback("onClick", "Click", click, handler));
    EXPECT_TRUE(StudioLoader::bindWidgetCallback("onEvent", "Event", click, handler));
    EXPECT_FALSE(StudioLoader::bindWidgetCallback("onClick", "Click", click, nullptr));
    EXPECT_FALSE(StudioLoader::bindWidgetCallback("", "Click", click, handler));
    EXPECT_FALSE(StudioLoader::bindWidgetCallback("onClick", "Click", click, click)); // no handler class
    EXPECT_FALSE(StudioLoader::bindWidgetCallback("onNothing", "Click", click, handler));
    EXPECT_FALSE(StudioLoader::bindWidgetCallback("onClick", "Press", click, handler));
    // Both handlers were pushed during the load and must be gone after it.
    EXPECT_EQ(StudioLoader::getInstance()->getHandlerDepth(), 0u);
    EXPECT_EQ(StudioLoader::getInstance()->getCurrentHandler(), nullptr);
}

// The stack is judged at two moments: within a document, where a handler outlasts its own subtree,
// and after the load, where it must be empty.
TEST_F(LoaderTest, EachLoadLeavesTheHandlerStackAsItFoundIt)
{
    // A handler below the root stays current for the rest of its own document only.
    auto inner = builder.node("Node", builder.common({}), {}, "HandlerNode");
    // The button is a sibling that follows the handler, not its child, and still has its callback
    // looked up there.
    RefPtr<Node> first =
        load(builder.finish(builder.plain({}, {inner, button("after", "Click", "onClick")})));
    ASSERT_NE(first, nullptr);
    auto* handler = dynamic_cast<HandlerNode*>(first->getChildren().at(0));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->asked, std::vector<std::string>{"onClick"});
    EXPECT_EQ(StudioLoader::getInstance()->getHandlerDepth(), 0u);

    // A later document without a handler binds nothing to the earlier one.
    LayoutBuilder later;
    Common c;
    c.callBackType = "Click";
    c.callBackName = "onClick";
    auto common = later.common(c);
    schema::ButtonOptionBuilder option(later.fbb);
    option.add_nodeOptions(common);
    RefPtr<Node> second =
        RefPtr<Node>(StudioLoader::createNode(toData(later.finish(later.node("Button", option.Finish())))));
    ASSERT_NE(second, nullptr);
    // The count stays at the one question from the first document; first keeps that handler alive,
    // so it can still be read here.
    EXPECT_EQ(handler->asked.size(), 1u);
    EXPECT_EQ(StudioLoader::getInstance()->getCurrentHandler(), nullptr);
}

// The document as a whole is well formed, since the wrapper does not record the type of its
// options. The mismatch shows only when the table is verified as a ButtonOption.
TEST_F(LoaderTest, OptionsTablesThatFailVerificationGiveNoNode)
{
    kiln::ScopedLogCapture capture;
    // A CommonNodeOption is no ButtonOption: its field 1 is an integer, not a table offset.
    Common c;
    // Read as an offset, this value points about 2 GB ahead, far beyond the buffer. Zero would not
    // do: a default is left out of the table, and field 1 would then simply be absent.
    c.actionTag = 0x7ffffff0;
    auto broken = builder.node("Button", builder.common(c), {builder.plain({})});
    Common kept;
    kept.name = "kept";
    RefPtr<Node> root = load(builder.finish(builder.plain({}, {broken, builder.plain(kept)})));
    ASSERT_NE(root, nullptr);
    // The refused entry takes its child with it, and its sibling still loads.
    ASSERT_EQ(root->getChildrenCount(), 1);
    EXPECT_EQ(root->getChildren().at(0)->getName(), "kept");
    EXPECT_TRUE(capture.contains("STUDIO: ButtonOption table refused: it does not verify"));
}

// Damaged bytes must give null and a log line, while empty data gives null without any message.
TEST_F(LoaderTest, DocumentsThatFailVerificationGiveNull)
{
    kiln::ScopedLogCapture capture;
    Common c;
    // The long name adds bytes, so that the cut at half the size loses a real part of the
    // document.
    c.name = "some node with a long enough name";
    const std::vector<std::uint8_t> good = builder.finish(builder.plain(c, {builder.plain({})}));
    EXPECT_EQ(StudioLoader::createNode(kiln::Data()), nullptr);
    EXPECT_TRUE(capture.lines().empty());
    // Four bytes hold no more than the root offset, which then points past the end; one byte is
    // too short even for that.
    for (std::size_t size : {std::size_t{1}, std::size_t{4}, std::size_t{12}, good.size() / 2})
    {
        const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(size));
        EXPECT_EQ(StudioLoader::createNode(toData(truncated)), nullptr) << size;
    }
    // With every byte 0xff the root offset is the largest 32-bit value, again outside the buffer.
    std::vector<std::uint8_t> garbage(good.size(), 0xff);
    EXPECT_EQ(StudioLoader::createNode(toData(garbage)), nullptr);
    EXPECT_TRUE(capture.contains("STUDIO: layout document  refused: it does not verify"));
    // The untouched bytes must load, which shows that the refusals above come from the damage and
    // not from the document.
    RefPtr<Node> intact = RefPtr<Node>(StudioLoader::createNode(toData(good)));
    EXPECT_NE(intact, nullptr);
}

// Covers the two gates a file passes on opening: its name must end in the expected extension, and
// its build number must not exceed the loader's own.
TEST_F(LoaderTest, FilesAreOpenedByExtensionAndVersion)
{
    EXPECT_EQ(StudioLoader::buildNumber("10.0.3000.0"), 3000);
    EXPECT_EQ(StudioLoader::buildNumber("10.0.3000"), 3000);
    EXPECT_EQ(StudioLoader::buildNumber("2.1"), 0);
    // Empty parts between dots are skipped, so the parts are 10, 0 and 3001x. The third counts,
    // read up to its first non-digit: 3001. With fewer than three parts, or no leading digit in
    // the third, the result is 0.
    EXPECT_EQ(StudioLoader::buildNumber("..10..0..3001x"), 3001);
    EXPECT_EQ(StudioLoader::buildNumber("1.2.x"), 0);

    Common c;
    c.name = "from file";
    const std::string same = writeFile(folder / "same.ksb", builder.finish(builder.plain(c)));
    LayoutBuilder older;
    // Version "2.1" has build number 0, which is below 3000, so the older file loads. The next one
    // has 3001 and is refused.
    const std::string old = writeFile(folder / "old.ksb", older.finish(older.plain(c), {}, "2.1"));
    LayoutBuilder newer;
    const std::string next = writeFile(folder / "next.ksb", newer.finish(newer.plain(c), {}, "10.0.3001.0"));

    RefPtr<Node> fromSame = RefPtr<Node>(StudioLoader::createNodeFromFile(same));
    ASSERT_NE(fromSame, nullptr);
    EXPECT_EQ(fromSame->getName(), "from file");
    EXPECT_NE(RefPtr<Node>(StudioLoader::createNodeFromFile(old)), nullptr);

    kiln::ScopedLogCapture capture;
    EXPECT_EQ(StudioLoader::createNodeFromFile(next), nullptr);
    EXPECT_TRUE(capture.contains("error: The studioloader version not match, require version is:10.0.3001.0, "
                                 "but 10.0.3000.0 provided!"));
    // The version is not compared for documents held in memory.
    EXPECT_NE(RefPtr<Node>(StudioLoader::createNode(toData(newer.finish(newer.plain(c), {}, "10.0.3001.0")))),
              nullptr);

    // Copies of a file that has just loaded, so the name alone can be the cause of the refusal.
    std::filesystem::copy_file(same, folder / "upper.KSB");
    std::filesystem::copy_file(same, folder / "noextension");
    EXPECT_EQ(StudioLoader::createNodeFromFile(temporary("upper.KSB")), nullptr);
    EXPECT_EQ(StudioLoader::createNodeFromFile(temporary("noextension")), nullptr);
    EXPECT_EQ(StudioLoader::createNodeFromFile(temporary("missing.ksb")), nullptr);
    EXPECT_TRUE(capture.contains("cannot be read"));
}

// Opened files are kept by the loader, so a change on disk stays unseen until purgeDocuments is
// called.
TEST_F(LoaderTest, ALayoutFileIsReadOnceUntilTheKeptFilesArePurged)
{
    Common c;
    c.name = "first";
    const std::string path = writeFile(folder / "kept.ksb", builder.finish(builder.plain(c)));
    // Gives a string even when the load fails, so a failure shows up as a mismatch in the checks
    // below instead of a null dereference.
    const auto nameOfLoaded = [&]
    {
        RefPtr<Node> node(StudioLoader::createNodeFromFile(path));
        return node != nullptr ? node->getName() : std::string("(none)");
    };
    EXPECT_EQ(nameOfLoaded(), "first");
    LayoutBuilder rewritten;
    // The same path is overwritten with another name. The next load must still say "first", which
    // proves that the disk was not read again.
    c.name = "second";
    (void)writeFile(folder / "kept.ksb", rewritten.finish(rewritten.plain(c)));
    EXPECT_EQ(nameOfLoaded(), "first");
    // The pointers are compared, not the contents: both calls must return the same kept block.
    EXPECT_EQ(StudioLoader::documentData(path), StudioLoader::documentData(path));
    StudioLoader::purgeDocuments();
    EXPECT_EQ(nameOfLoaded(), "second");

    // A file that could not be read is read again the next time.
    const std::string later = temporary("later.ksb");
    // This failure must not be remembered. The file appears on the next line, and the same path
    // then has to give data without a purge in between.
    EXPECT_EQ(StudioLoader::documentData(later), nullptr);
    std::filesystem::copy_file(path, folder / "later.ksb");
    ASSERT_NE(StudioLoader::documentData(later), nullptr);
    EXPECT_EQ(StudioLoader::documentData(later)->getSize(), StudioLoader::documentData(path)->getSize());
}

} // namespace
} // namespace kilnstudio::testing
