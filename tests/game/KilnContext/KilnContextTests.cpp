// The layout vocabulary: its registrations in order, the node class of every factory and the effect of
// every handler on layouts written here as editor scenes and converted.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/BoxLayout.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/KeyboardHandler.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "framework/KilnStudio/ExtendedTextField.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Character/CharacterAtlas.h"
#include "game/Character/CharacterComponent.h"
#include "game/Kiln/AutoLayout.h"
#include "game/Kiln/ButtonsGroupComponent.h"
#include "game/Kiln/Canvas.h"
#include "game/Kiln/Constraints.h"
#include "game/Kiln/LabelComponents.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"
#include "game/Kiln/MaskComponent.h"
#include "game/Kiln/ScrollComponent.h"
#include "game/Kiln/ScrollTouchDispatcher.h"
#include "game/Kiln/ShaderComponents.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Kiln/StackLayer.h"
#include "game/KilnContext/KilnContext.h"
#include "game/KilnStudio/Backgrounds.h"
#include "game/KilnStudio/LayoutNodes.h"
#include "game/KilnStudio/SideLayout.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"
#include "tests/game/CharacterTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/KilnContextTestSupport.h"

namespace Velmora
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::Size;
using kiln::Vec2;
using QethGames::Kiln::GetComponent;
using QethGames::KilnStudio::NodeLoader;
using Testing::Button;
using Testing::Custom;
using Testing::Element;
using testing::ElementsAre;
using Testing::Field;
using Testing::Label;
using Testing::Of;
using Testing::Panel;
using Testing::Plain;
using Testing::Sprite;

// ---- The sequence ---------------------------------------------------------------------------------------

struct Registration
{
    // A plain string and not an enum, so a mismatch prints readably and the count below can filter
    // on "F" directly.
    std::string kind; // "F" factory, "H" handler, "TH" typed handler
    std::string name;
    // Set for "TH" entries and null for "F" and "H". It points at the object typeid yields, which
    // lives as long as the program, so copies of a Registration can share it freely.
    const std::type_info* nodeClass = nullptr;

    // Compares the type_info objects by value, since equal types are not promised to share one
    // address. Both pointers must agree on being null before either is dereferenced: "H" against
    // "TH" stops at the second line, and two nulls end at the third without reaching the
    // dereference.
    bool operator==(const Registration& other) const
    {
        return kind == other.kind && name == other.name &&
               (nodeClass == nullptr) == (other.nodeClass == nullptr) &&
               (nodeClass == nullptr || *nodeClass == *other.nodeClass);
    }
};

// Picked up by googletest when ContainerEq reports a mismatch; without it the differing elements
// would be printed as raw bytes. The class name comes from type_info::name(), whose spelling
// depends on the compiler, so it is for reading and not for comparing.
std::ostream& operator<<(std::ostream& out, const Registration& r)
{
    return out << r.kind << " " << r.name
               << (r.nodeClass != nullptr ? std::string(" ") + r.nodeClass->name() : "");
}

// Stands in for a real loader when the vocabulary is registered: it keeps the kind, the name and
// the node class of each call and drops the callables, so order can be checked without creating a
// node.
class RecordingRegistrar : public KilnContext::Registrar
{
public:
    // The factory itself is ignored; what it builds is checked through real layouts in the
    // fixture's tests. The name is copied because a string_view does not own its characters.
    void Factory(std::string_view name, QethGames::KilnStudio::Context::NodeFactory) override
    {
        made.push_back({"F", std::string(name)});
    }
    // One entry point serves both handler kinds. A null node class means the handler is registered
    // for nodes of whatever class, a non-null one ties it to that class, and the recorded kind is
    // derived from this alone.
    void Handler(std::string_view name, QethGames::KilnStudio::Context::Handler,
                 const std::type_info* nodeClass) override
    {
        made.push_back({nodeClass != nullptr ? "TH" : "H", std::string(name), nodeClass});
    }
    // In call order and without merging equal names: "Background" has to appear twice, once as a
    // typed handler and once as a factory.
    std::vector<Registration> made;
};

// These three helpers keep the expected table to one short entry per registration. F and H leave
// nodeClass at its null default, which is also what the recorder stores for those kinds.
Registration F(const char* name)
{
    return {"F", name};
}
Registration H(const char* name)
{
    return {"H", name};
}
// The class is a template argument, so a renamed or removed node class breaks the build here and
// not just the comparison at run time.
template <class T> Registration TH(const char* name)
{
    return {"TH", name, &typeid(T)};
}

// Every registration in order.
const std::vector<Registration>& ExpectedSequence()
{
    // Built on the first call and reused afterwards. The position of an entry matters as much as
    // its content, so a new registration has to be inserted here at the place where
    // RegisterVocabulary makes it, and the two totals in the test have to follow.
    static const std::vector<Registration> sequence = {
        // 1
        F("Button"), F("AnimatedButton"), F("AnimatedSelectableButton"), F("TextField"), F("Layout"),
        F("Canvas"), F("Widget"), F("TileSprite"), F("StackLayer"), F("RadialProgressBar"), F("TextColor"),
        // 2
        H("BoxLayout"), H("SideLayout"), H("Fit"), H("Fill"), H("FreeFit"), H("FreeFill"), H("MoveTo"),
        H("MoveBy"), H("MinMaxSize"), H("MinSize"), H("MaxSize"), H("MinMaxWidth"), H("MinMaxHeight"),
        H("MinWidth"), H("MinHeight"), H("MaxWidth"), H("MaxHeight"), H("ResizeAccordingToChild"),
        H("ResizeAccordingToChildWidth"), H("ResizeAccordingToChildHeight"), H("ResizeAccordingToNode"),
        H("ResizeAccordingToNodeWidth"), H("ResizeAccordingToNodeHeight"), H("ResizeAccordingToSiblingWidth"),
        H("ResizeAccordingToSiblingHeight"), H("SetGradientOpacity"), H("SetBlendFunc"),
        H("AutoResizeHeight"), H("MaxLinesCount"),
        // 3
        TH<Kiln::List>("List"), H("PlayAnimation"), H("PlayAnimationRecursive"), H("ButtonsGroup"),
        TH<KilnStudio::BackgroundWithTilesAndGradient>("Background"), F("Background"),
        // 4
        H("Character"), H("SmallCharacter"),
        // 5
        H("KeyboardHandler"), H("Scroll"), H("ScrollBar"), H("Layout"), H("IgnoreBoxLayout"),
        TH<QethGames::KilnStudio::ExtendedTextField>("NumbersKeyboard"), H("AutoLayout"), H("ColorShader"),
        H("GradientShader"), H("BlurShader"), H("ShortenLabel"), H("LabelWithEnding"), H("Marker"),
        H("ChangeParent"), H("SetZOrder"),
        // 6
        F("ScrollTouchDispatcher"), H("ScrollDetector"), F("GreyScaleEffect"), H("MaskComponent"),
        TH<kiln::ui::Text>("Outline")};
    return sequence;
}

TEST(KilnContextSequenceTest, TheVocabularyIsRegisteredInItsOneOrder)
{
    // No fixture is needed: registration only talks to the registrar, so neither a view nor files
    // are involved.
    RecordingRegistrar registrar;
    KilnContext::RegisterVocabulary(registrar);
    EXPECT_THAT(registrar.made, testing::ContainerEq(ExpectedSequence()));
    // The totals guard the table itself. If an entry were dropped from the table and from the
    // vocabulary together, the comparison above would still pass but 14 factories and 54 handlers,
    // 68 entries in all, would no longer add up.
    const auto factories = std::count_if(registrar.made.begin(), registrar.made.end(),
                                         [](const Registration& r) { return r.kind == "F"; });
    EXPECT_EQ(factories, 14);
    // The count is cast because count_if returns a signed difference while size() is unsigned.
    EXPECT_EQ(registrar.made.size() - static_cast<std::size_t>(factories), 54u) << "handlers";
}

// ---- Layouts --------------------------------------------------------------------------------------------

// The game's root loader (texts, then the vocabulary) over fonts and texts in a temporary resource root,
// with a running scene on a 400 x 400 view.
class KilnContextTest : public kiln::testing::TextTest
{
protected:
    // The base fixture comes first, and the recording device is in place before the view is
    // attached with the same 400 x 400 size. A failed ASSERT here makes googletest skip the test
    // body but still run TearDown, which copes with a null loader and an empty touch list.
    void SetUp() override
    {
        TextTest::SetUp();
        kiln::test::useRecordingDevice(400, 400);
        ASSERT_TRUE(startup()->attachView({.kind = kiln::ViewKind::plain, .width = 400, .height = 400}));
        kiln::Director* director = startup()->director();
        scene = kiln::Scene::create();
        director->runWithScene(scene);
        // One tick of zero length follows runWithScene, so the tests start with the scene already
        // running and nodes added to it enter at once.
        director->mainLoop(0.f);

        root.write("Localization/en/texts.json", R"({"Title": "Velmora"})");
        // Shared by the loads of one test. Cases that need extra names copy it and register on the
        // copy, which leaves this one with the plain vocabulary.
        loader = Testing::GameLoader();
    }

    // Undoes SetUp from the inside out: the touches and the loader go while the engine still
    // exists, then the base fixture shuts down, and the recording device is released last. The
    // touch table of GLView is static, so it is reset to keep one test's touches out of the next.
    void TearDown() override
    {
        for (kiln::Touch* touch : touches)
            touch->release();
        loader = nullptr;
        TextTest::TearDown();
        kiln::GLView::resetTouches();
        kiln::test::releaseDevice();
    }

    // The layout of the element as the file's root, loaded and laid out by the loader.
    RefPtr<Node> Load(const Testing::Element& element, const NodeLoader* by = nullptr)
    {
        // The counter gives each load its own file, layout0.ksb, layout1.ksb and so on, so a test
        // that loads in a loop does not meet a file of an earlier round. A null loader argument
        // selects the fixture's own.
        return Testing::LoadScene(element, root.path() + "/layout" + std::to_string(files++) + ".ksb",
                                  by != nullptr ? *by : *loader);
    }

    // The first descendant of the name.
    template <class T = Node> static T* Find(const RefPtr<Node>& tree, const std::string& name)
    {
        // Null means either that no node has the name or that the first one found is of another
        // class. The search does not go on to a later namesake of the right class, so names a test
        // looks up this way should be unique or come first.
        return dynamic_cast<T*>(QethGames::Kiln::FindNode(tree.get(), name));
    }

    // Sends a complete press and release at one point, given in world coordinates. The handlers
    // run inside the call, so results can be checked right after it.
    void Tap(const Vec2& point)
    {
        auto* touch = new kiln::Touch();
        // World y grows upwards and touch y downwards, hence the flip against the view height of
        // 400: a point at y = 50 is sent as 350. The literal has to follow the size used in SetUp.
        touch->setTouchInfo(0, point.x, 400 - point.y);
        // The reference created by new belongs to the fixture until TearDown. The touch therefore
        // outlives the dispatch even if a node still remembers it.
        touches.push_back(touch);
        for (const auto code : {kiln::EventTouch::EventCode::BEGAN, kiln::EventTouch::EventCode::ENDED})
        {
            // Each phase gets a fresh event but the same touch object, so the end is matched to
            // the press that began it.
            kiln::EventTouch event;
            event.setEventCode(code);
            event.setTouches({touch});
            kiln::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        }
    }

    // The cases refuse inputs on purpose; each asserts the lines it expects.
    kiln::ScopedLogCapture logged;
    std::shared_ptr<NodeLoader> loader;
    // Borrowed: the fixture does not release it. Tests add a tree here when it has to receive
    // touches or enter the running scene.
    kiln::Scene* scene = nullptr;
    // One reference is held per entry, given back in TearDown.
    std::vector<kiln::Touch*> touches;
    int files = 0;
};

// ---- Factories ------------------------------------------------------------------------------------------

TEST_F(KilnContextTest, EveryLayoutClassBecomesTheGamesNodeClass)
{
    // Each child carries a different name, so that every lookup below can only meet the node made
    // for that class. No handlers are given; the node classes come from the factories alone.
    const RefPtr<Node> tree =
        Load(Panel("screen", "",
                   {Button("button"), Custom("AnimatedButton", "animated"),
                    Custom("AnimatedSelectableButton", "selectable"), Field("field", ""), Panel("panel"),
                    Custom("Canvas", "canvas"), Custom("Widget", "widget"), Custom("TileSprite", "tiles"),
                    Custom("StackLayer", "stack"), Custom("RadialProgressBar", "progress"),
                    Custom("TextColor", "color"), Custom("Background", "background"),
                    Custom("ScrollTouchDispatcher", "dispatcher"), Custom("GreyScaleEffect", "grey")}));
    // Fatal, because the lookups that follow start from this tree and the typeid checks
    // dereference what they find.
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(dynamic_cast<KilnStudio::ExtendedLayout*>(tree.get()), nullptr) << "\"Panel\" is \"Layout\"";
    EXPECT_NE(Find<QethGames::KilnStudio::ExtendedWidget<kiln::ui::Button>>(tree, "button"), nullptr);
    EXPECT_NE(Find<QethGames::KilnStudio::AnimatedButton>(tree, "animated"), nullptr);
    EXPECT_NE(Find<QethGames::KilnStudio::AnimatedSelectableButton>(tree, "selectable"), nullptr);
    auto* field = Find<QethGames::KilnStudio::ExtendedTextField>(tree, "field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "Name") << "read by the text context's reader";
    EXPECT_NE(Find<KilnStudio::ExtendedLayout>(tree, "panel"), nullptr);
    EXPECT_NE(Find<Kiln::Canvas>(tree, "canvas"), nullptr);
    Node* widget = Find(tree, "widget");
    ASSERT_NE(widget, nullptr);
    // An exact type check. A dynamic_cast to Widget would also accept buttons, layouts and the
    // other widget subclasses, and so would not notice the wrong factory.
    EXPECT_EQ(typeid(*widget), typeid(kiln::ui::Widget));
    EXPECT_NE(Find<KilnStudio::TileSprite>(tree, "tiles"), nullptr);
    EXPECT_NE(Find<Kiln::LoadableStackLayer>(tree, "stack"), nullptr);
    Node* progress = Find(tree, "progress");
    ASSERT_NE(progress, nullptr);
    // Exact for the same reason: each node class derives from Node, so only typeid can show that
    // nothing more specific was made.
    EXPECT_EQ(typeid(*progress), typeid(Node)) << "a placeholder under the root loader";
    EXPECT_NE(Find<KilnStudio::LabelTextColor>(tree, "color"), nullptr);
    EXPECT_NE(Find<KilnStudio::BackgroundWithTilesAndGradient>(tree, "background"), nullptr);
    EXPECT_NE(Find<KilnStudio::ScrollTouchDispatcher>(tree, "dispatcher"), nullptr);
    EXPECT_NE(Find<KilnStudio::GreyScaleEffect>(tree, "grey"), nullptr);
}

TEST_F(KilnContextTest, AScreensOwnFactoryOverridesTheVocabularyForItsLayoutsOnly)
{
    // The copy has its own registrations. Registering "Background" again replaces the entry in the
    // copy, and the second load, made through the fixture's loader, shows that the source of the
    // copy was left alone.
    NodeLoader screenLoader(*loader);
    screenLoader.RegisterFactory<kiln::Sprite>("Background");
    const Element layout = Panel("screen", "", {Custom("Background", "background")});
    EXPECT_NE(Find<kiln::Sprite>(Load(layout, &screenLoader), "background"), nullptr);
    EXPECT_NE(Find<KilnStudio::BackgroundWithTilesAndGradient>(Load(layout), "background"), nullptr);
}

TEST_F(KilnContextTest, PlainReadNodesRunTheirHandlersBeforeTheirChildrenExist)
{
    // Pins down when handlers run, which other handlers rely on: one that searches for children
    // can only work on a node whose children are already there.
    NodeLoader probing(*loader);
    std::vector<std::string> seen;
    // Records the name, the number of children and whether there is a parent at the moment of the
    // call. The lambda refers to the local vector, which is fine since handlers are called only
    // during the load below.
    probing.RegisterHandler("Probe",
                            [&seen](Node* node, std::string_view, std::string_view)
                            {
                                seen.push_back(node->getName() + ":" +
                                               std::to_string(node->getChildrenCount()) +
                                               (node->getParent() != nullptr ? ":parent" : ":alone"));
                            });
    // Only "panel" and "animated" carry the probe. The panel sees its two children and its parent,
    // giving "panel:2:parent"; the animated button is not yet attached and its child "c" does not
    // exist yet, giving "animated:0:alone".
    const RefPtr<Node> tree = Load(Panel("screen", "",
                                         {Panel("panel", "Probe", {Plain("a"), Plain("b")}),
                                          Custom("AnimatedButton", "animated", "Probe", {Plain("c")})}),
                                   &probing);
    ASSERT_NE(tree, nullptr);
    EXPECT_THAT(seen, ElementsAre("panel:2:parent", "animated:0:alone"))
        << "in the order the nodes are finished";
}

TEST_F(KilnContextTest, AButtonsReleaseHandlersRunAroundItsClickByOrder)
{
    const RefPtr<Node> tree = Load(Panel("screen", "", {Button("button")}));
    auto* button = Find<QethGames::KilnStudio::ExtendedWidget<kiln::ui::Button>>(tree, "button");
    ASSERT_NE(button, nullptr);
    // Touches are delivered to nodes of the running scene, so the tree has to be added before the
    // tap.
    scene->addChild(tree.get());
    std::vector<std::string> log;
    button->addClickEventListener([&log](kiln::Ref*) { log.push_back("click"); });
    // Added in the opposite order to the one expected. The number decides: the handler with 0 runs
    // before the click listener and the one with 1 after it, although 1 was registered first.
    button->AddReleaseHandler([&log] { log.push_back("after"); }, 1);
    button->AddReleaseHandler([&log] { log.push_back("before"); }, 0);
    Tap(button->convertToWorldSpace(Vec2(50, 50)));
    EXPECT_THAT(log, ElementsAre("before", "click", "after"));
}

// ---- Handlers: constraints and layouts ------------------------------------------------------------------

TEST_F(KilnContextTest, LayoutHandlersAttachTheirComponentsAndLayTheTreeOut)
{
    Element column = Panel("column", "BoxLayout(v,10)", {Plain("a"), Plain("b")});
    // Squares of different size make both axes tell. The vertical layout takes the widest child,
    // max(20, 30) = 30, and adds up the heights with the spacing, 20 + 10 + 30 = 60.
    column.children[0].width = column.children[0].height = 20;
    column.children[1].width = column.children[1].height = 30;
    const RefPtr<Node> tree = Load(Panel("screen", "", {column, Panel("side", "SideLayout(h)")}));
    Node* stacked = Find(tree, "column");
    EXPECT_NE(GetComponent<QethGames::Kiln::BoxLayout>(stacked), nullptr);
    EXPECT_EQ(stacked->getContentSize(), Size(30, 60)) << "two children and the spacing";
    // Here only the attachment is checked, not the resulting positions.
    EXPECT_NE(GetComponent<KilnStudio::SideLayout>(Find(tree, "side")), nullptr);
}

TEST_F(KilnContextTest, FitMoveAndSizeHandlersTakeTheirVariantFromTheNameAndTheFirstOfAKindWins)
{
    struct Case
    {
        std::string handlers;
        Kiln::FitMode mode;
    };
    // The four names differ in two independent flags, keepAspect and fill, and the loop compares
    // both. The last row lists three handlers that make the same component; the first, "Fill",
    // stays and the later two change nothing.
    const Case fits[] = {{"Fit", Kiln::FitMode::AspectFit},
                         {"Fill", Kiln::FitMode::AspectFill},
                         {"FreeFit", Kiln::FitMode::FreeFit},
                         {"FreeFill(parent)", Kiln::FitMode::FreeFill},
                         {"Fill;Fit;FreeFit", Kiln::FitMode::AspectFill}};
    for (const Case& c : fits)
    {
        const RefPtr<Node> tree = Load(Panel("screen", "", {Plain("node", c.handlers)}));
        const auto* fit = GetComponent<Kiln::FitBoundsConstraint>(Find(tree, "node"));
        ASSERT_NE(fit, nullptr) << c.handlers;
        EXPECT_EQ(fit->GetMode().keepAspect, c.mode.keepAspect) << c.handlers;
        EXPECT_EQ(fit->GetMode().fill, c.mode.fill) << c.handlers;
    }

    // "by" names both variants. They share one component class, so the mode of the first, MoveBy,
    // is the one left.
    const RefPtr<Node> moved =
        Load(Panel("screen", "", {Plain("to", "MoveTo(parent(l))"), Plain("by", "MoveBy;MoveTo")}));
    EXPECT_EQ(GetComponent<Kiln::MoveToBoundsConstraint>(Find(moved, "to"))->GetMode(),
              Kiln::MoveToBoundsConstraint::Mode::MoveTo);
    EXPECT_EQ(GetComponent<Kiln::MoveToBoundsConstraint>(Find(moved, "by"))->GetMode(),
              Kiln::MoveToBoundsConstraint::Mode::MoveBy);

    // Stands for "no upper limit" in the table below; the missing lower limit is 0.
    constexpr float largest = std::numeric_limits<float>::max();
    struct Limits
    {
        std::string handlers;
        Size minimum;
        Size maximum;
    };
    // Arguments come as minimum before maximum and width before height, so (1,2,3,4) is a minimum
    // of 1 x 2 and a maximum of 3 x 4. A handler for one axis leaves the other open. In the last
    // row the two halves are not merged: both handlers make the same component, so MaxWidth(5) is
    // dropped and the width stays unlimited upwards.
    const Limits limits[] = {
        {"MinMaxSize(1,2,3,4)", {1, 2}, {3, 4}},
        {"MinSize(5,6)", {5, 6}, {largest, largest}},
        {"MaxSize(7,8)", {0, 0}, {7, 8}},
        {"MinMaxWidth(1,9)", {1, 0}, {9, largest}},
        {"MinMaxHeight(2,8)", {0, 2}, {largest, 8}},
        {"MinWidth(3)", {3, 0}, {largest, largest}},
        {"MinHeight(4)", {0, 4}, {largest, largest}},
        {"MaxWidth(5)", {0, 0}, {5, largest}},
        {"MaxHeight(6)", {0, 0}, {largest, 6}},
        {"MinWidth(3);MaxWidth(5)", {3, 0}, {largest, largest}},
    };
    for (const Limits& c : limits)
    {
        const RefPtr<Node> tree = Load(Panel("screen", "", {Plain("node", c.handlers)}));
        const auto* clamp = GetComponent<Kiln::MinMaxSizeConstraint>(Find(tree, "node"));
        ASSERT_NE(clamp, nullptr) << c.handlers;
        EXPECT_EQ(clamp->GetMinimum(), c.minimum) << c.handlers;
        EXPECT_EQ(clamp->GetMaximum(), c.maximum) << c.handlers;
    }

    // In string order: a fit, then the clamp of its result.
    Element big = Plain("node", "FreeFit;MaxWidth(50)");
    // Unlike the pairs above, these two handlers make components of different kinds, so both are
    // kept and take part in the result.
    const RefPtr<Node> clamped = Load(Panel("screen", "", {big}));
    EXPECT_FLOAT_EQ(Find(clamped, "node")->getContentSize().width, 50);
}

TEST_F(KilnContextTest, ResizeHandlersReadNameAndMarginsWithAbsentPiecesAsZero)
{
    struct Case
    {
        std::string handler;
        Size margins;
        std::uint32_t axes;
    };
    // The number of margins a handler needs depends on its axes. The two-axis form wants both, so
    // a lone 20 counts as none and gives (0, 0), not (20, 0). The one-axis forms read a single
    // number and store it for both axes, so 5 becomes (5, 5).
    const Case cases[] = {
        {"ResizeAccordingToChild(Label,20,10)", {20, 10}, Kiln::ResizeBoth},
        {"ResizeAccordingToChild(Label,20)", {0, 0}, Kiln::ResizeBoth},
        {"ResizeAccordingToChildWidth(Label,5)", {5, 5}, Kiln::ResizeWidth},
        {"ResizeAccordingToChildHeight(Label)", {0, 0}, Kiln::ResizeHeight},
    };
    for (const Case& c : cases)
    {
        const RefPtr<Node> tree = Load(Panel("screen", "", {Plain("node", c.handler)}));
        const auto* resize = GetComponent<Kiln::ResizeAccordingToChildConstraint>(Find(tree, "node"));
        ASSERT_NE(resize, nullptr) << c.handler;
        // The name is kept as written; no node called "Label" exists in this layout, and the
        // component is attached all the same.
        EXPECT_EQ(resize->GetNodeName(), "Label");
        EXPECT_EQ(resize->GetMargins(), c.margins) << c.handler;
        EXPECT_EQ(resize->GetAxes(), c.axes) << c.handler;
    }

    // "node" and "sibling" each list two handlers of one kind with different axes, which shows
    // that the later one neither adds its axis nor overwrites the margin. "empty" has no arguments
    // at all and ends with an empty name.
    const RefPtr<Node> tree = Load(
        Panel("screen", "",
              {Plain("node", "ResizeAccordingToNodeHeight(Other,4);ResizeAccordingToNode(x,1,2)"),
               Plain("sibling", "ResizeAccordingToSiblingHeight(node,7);ResizeAccordingToSiblingWidth(node)"),
               Plain("empty", "ResizeAccordingToSiblingWidth")}));
    // From ResizeAccordingToNodeHeight(Other,4): the height axis only, with the single margin
    // stored as (4, 4). Had the second handler won, the name would be "x" and the margins (1, 2).
    const auto* byNode = GetComponent<Kiln::ResizeAccordingToNodeConstraint>(Find(tree, "node"));
    ASSERT_NE(byNode, nullptr);
    EXPECT_EQ(byNode->GetNodeName(), "Other") << "the first of the kind";
    EXPECT_EQ(byNode->GetMargins(), Size(4, 4));
    EXPECT_EQ(byNode->GetAxes(), Kiln::ResizeHeight);
    const auto* bySibling = GetComponent<Kiln::ResizeAccordingToSiblingConstraint>(Find(tree, "sibling"));
    ASSERT_NE(bySibling, nullptr);
    EXPECT_EQ(bySibling->GetSiblingName(), "node");
    EXPECT_FLOAT_EQ(bySibling->GetMargin(), 7);
    EXPECT_EQ(bySibling->GetAxis(), Kiln::ResizeAccordingToSiblingConstraint::HeightAxis);
    const auto* empty = GetComponent<Kiln::ResizeAccordingToSiblingConstraint>(Find(tree, "empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSiblingName(), "");
    EXPECT_EQ(empty->GetAxis(), Kiln::ResizeAccordingToSiblingConstraint::WidthAxis);
}

TEST_F(KilnContextTest, LayoutAndAutoLayoutTakeNoNameOneNameOrAList)
{
    const RefPtr<Node> tree =
        Load(Panel("screen", "",
                   {Plain("none", "Layout;AutoLayout"), Plain("one", "Layout(a b);AutoLayout(a b)"),
                    Plain("list", "Layout(a,,b);AutoLayout(a,b)"), Plain("ignored", "IgnoreBoxLayout")}));
    // Flattens both components of a node into one list so that a single matcher covers them: the
    // name list of Layout, its single name between bars, then the same two for AutoLayout. The
    // bars keep an empty single name visible.
    const auto names = [&](const char* node)
    {
        const auto* children = GetComponent<Kiln::LayoutChildrenComponent>(Find(tree, node));
        const auto* automatic = GetComponent<Kiln::AutoLayoutComponent>(Find(tree, node));
        // EXPECT and not ASSERT, because the lambda returns a value and googletest's fatal
        // assertions need a void function.
        EXPECT_NE(children, nullptr) << node;
        EXPECT_NE(automatic, nullptr) << node;
        std::vector<std::string> all = children->GetNames();
        all.push_back("|" + children->GetName() + "|");
        for (const std::string& name : automatic->GetNames())
            all.push_back(name);
        all.push_back("|" + automatic->GetName() + "|");
        return all;
    };
    // The comma alone decides which form is used. Without one, the whole argument, spaces
    // included, is the single name: "a b" stays one piece. With one, the pieces go to the list and
    // the single name stays empty; the empty piece in "a,,b" is kept as a name of its own.
    EXPECT_THAT(names("none"), ElementsAre("||", "||"));
    EXPECT_THAT(names("one"), ElementsAre("|a b|", "|a b|"));
    EXPECT_THAT(names("list"), ElementsAre("a", "", "b", "||", "a", "b", "||"));
    // The handler leaves a flag on the node's master component rather than attaching a component
    // of its own.
    EXPECT_TRUE(QethGames::Kiln::MasterComponent::Of(Find(tree, "ignored"))->IsSkippedInBoxLayout());
}

TEST_F(KilnContextTest, TheListHandlerSetsTheSpacingAlwaysAndEachLaterNumberWhenGiven)
{
    // The vocabulary has a typed handler for "List" but no factory of that name, so a loader that
    // meets the class in a layout needs one registered first.
    NodeLoader screen(*loader);
    screen.RegisterFactory(
        "List",
        Testing::FactoryOf([] { return Kiln::List::Create(std::make_shared<Testing::RowSource>(0)); }));
    struct Case
    {
        std::string handler;
        float spacing, top, bottom, margin;
    };
    // Each list starts with every setting at 7.
    const Case cases[] = {{"List", 0, 7, 7, 7},
                          {"List()", 0, 7, 7, 7},
                          {"List(4)", 4, 7, 7, 7},
                          {"List(4,10)", 4, 10, 7, 7},
                          {"List(4,10,20,30)", 4, 10, 20, 30},
                          {"List(x, 2,,3)", 0, 2, 0, 3}};
    // A copy of a copy: it inherits the "List" factory from the loader above and adds the handler
    // that makes untouched settings recognisable.
    NodeLoader presetting(screen);
    presetting.RegisterHandler("Preset",
                               [](Node* node, std::string_view, std::string_view)
                               {
                                   // The cast is unchecked, so "Preset" may only be put on nodes
                                   // of the class "List", as the loop below does.
                                   auto* list = static_cast<Kiln::List*>(node);
                                   list->SetSpacing(7);
                                   list->SetTopPadding(7);
                                   list->SetBottomPadding(7);
                                   list->SetScrollMargin(7);
                               });
    for (const Case& c : cases)
    {
        const RefPtr<Node> tree =
            Load(Panel("screen", "", {Custom("List", "list", "Preset;" + c.handler)}), &presetting);
        const auto* list = Find<Kiln::List>(tree, "list");
        ASSERT_NE(list, nullptr) << c.handler;
        EXPECT_FLOAT_EQ(list->GetSpacing(), c.spacing) << c.handler;
        EXPECT_FLOAT_EQ(list->GetTopPadding(), c.top) << c.handler;
        EXPECT_FLOAT_EQ(list->GetBottomPadding(), c.bottom) << c.handler;
        EXPECT_FLOAT_EQ(list->GetScrollMargin(), c.margin) << c.handler;
    }

    // A typed handler on a node of another class is skipped with a log line, and the rest of the
    // string still runs: the z order becomes 2.
    const RefPtr<Node> plain = Load(Panel("screen", "", {Plain("node", "List(3);SetZOrder(2)")}));
    EXPECT_EQ(Find(plain, "node")->getLocalZOrder(), 2);
    EXPECT_TRUE(logged.contains("LOADER: handler \"List\" skipped: node \"node\""));
}

TEST_F(KilnContextTest, ScrollHandlersConnectAViewItsContentItsBarsAndItsDispatcher)
{
    // The scroll component finds its parts by name, so "VerticalBar", "Handle", "Scroll" and
    // "Content" are part of what is tested and cannot be renamed freely.
    Element bar = Panel("VerticalBar", "ScrollBar", {Plain("Handle")});
    bar.width = 10;
    Element view = Of("ScrollViewObjectData", "Scroll", "ScrollDetector", {Plain("Content")});
    view.attributes = "ScrollDirectionType=\"Vertical\"";
    // The dispatcher has to be an ancestor of the view here, since the view's registrar is later
    // expected to find it. "few" and "none" have no scroll view inside and serve the margin and
    // log checks.
    const RefPtr<Node> tree = Load(Panel("screen", "",
                                         {Custom("ScrollTouchDispatcher", "dispatcher", "",
                                                 {Panel("scroller", "Scroll(4,6,8,10)", {view, bar})}),
                                          Panel("few", "Scroll(4,6,8)"), Panel("none", "Scroll")}));
    ASSERT_NE(tree, nullptr);
    auto* scroller = GetComponent<Kiln::ScrollComponent>(Find(tree, "scroller"));
    ASSERT_NE(scroller, nullptr);
    const kiln::ui::Margin margins = scroller->GetMargins();
    // The four fields are listed in the order of the text, so 4, 6, 8, 10 land in left, right,
    // bottom and top. Four different values make a swapped pair visible.
    EXPECT_EQ(std::vector<float>({margins.left, margins.right, margins.bottom, margins.top}),
              std::vector<float>({4, 6, 8, 10}))
        << "the text order is left, right, bottom, top";
    auto* scroll = Find<kiln::ui::ScrollView>(tree, "Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroller->GetScrollView(), scroll);
    EXPECT_EQ(scroller->GetContent(), Find(tree, "Content"));
    auto* scrollBar = GetComponent<Kiln::ScrollBarComponent>(Find(tree, "VerticalBar"));
    ASSERT_NE(scrollBar, nullptr);
    EXPECT_EQ(scroller->GetVerticalBar(), scrollBar);
    EXPECT_EQ(scrollBar->GetHandle(), Find(tree, "Handle"));
    // Margins are taken as a whole or not at all: the three numbers of "few" leave every side at
    // zero instead of filling the first three.
    for (const char* name : {"few", "none"})
    {
        const kiln::ui::Margin zero = GetComponent<Kiln::ScrollComponent>(Find(tree, name))->GetMargins();
        EXPECT_TRUE(zero.equals(kiln::ui::Margin::ZERO)) << name << ": fewer than four numbers";
        EXPECT_TRUE(
            logged.contains(std::string("TOOLKIT: scroll component of \"") + name + "\" has no scroll view"));
    }

    // The "ScrollDetector" handler attached this to the view. It does nothing visible at load; the
    // dispatcher's list stays empty until the tree enters the scene.
    auto* registrar = GetComponent<KilnStudio::ScrollRegistrar>(scroll);
    ASSERT_NE(registrar, nullptr);
    auto* dispatcher = Find<KilnStudio::ScrollTouchDispatcher>(tree, "dispatcher");
    EXPECT_TRUE(dispatcher->GetRegisteredViews().empty()) << "registered only in the running scene";
    // Entering the running scene triggers the registration, and leaving it below takes the view
    // off the list again. Both directions matter, since the dispatcher holds plain references to
    // the views.
    scene->addChild(tree.get());
    EXPECT_EQ(registrar->GetDispatcher(), dispatcher);
    EXPECT_THAT(dispatcher->GetRegisteredViews(), ElementsAre(scroll));
    EXPECT_FALSE(scroll->isTouchEnabled()) << "the dispatcher feeds it its touches";
    // The tree is still held by the local RefPtr, so the dispatcher can be read after the removal.
    tree->removeFromParent();
    EXPECT_TRUE(dispatcher->GetRegisteredViews().empty());
}

TEST_F(KilnContextTest, MarkerHandlersTagNodesWithTheirNameLists)
{
    const RefPtr<Node> tree =
        Load(Panel("screen", "",
                   {Plain("bare", "Marker"), Plain("empty", "Marker()"),
                    Plain("named", "Marker(Shop, Tutor,Shop)"), Plain("first", "Marker(A);Marker(B)")}));
    const auto names = [&](const char* node)
    { return GetComponent<Kiln::Marker>(Find(tree, node))->GetNames(); };
    // No brackets means no names, while empty brackets mean one name that is empty. Names are not
    // trimmed, so " Tutor" keeps its blank and sorts before "Shop"; the repeated "Shop" is kept
    // twice. Of two markers on one node only the first remains.
    EXPECT_THAT(names("bare"), ElementsAre());
    EXPECT_THAT(names("empty"), ElementsAre(""));
    EXPECT_THAT(names("named"), ElementsAre(" Tutor", "Shop", "Shop")) << "untrimmed, sorted, counted";
    EXPECT_THAT(names("first"), ElementsAre("A"));
    // The lookup compares whole names, blank included: " Tutor" helps to find the node, "Tutor"
    // finds nothing.
    EXPECT_EQ(Kiln::FindMarkedNode(tree.get(), {"Shop", " Tutor"}), Find(tree, "named"));
    EXPECT_EQ(Kiln::FindMarkedNode(tree.get(), {"Tutor"}), nullptr);
}

TEST_F(KilnContextTest, PortraitHandlersShareOneAtlasEachOverImageFilesOrTheSheet)
{
    // Must run before the load, as the handlers and the portraits draw on these files.
    Testing::WriteCharacterFiles(root);
    // A panel with the three named parts a portrait is made of. Its children exist when its
    // handlers run, unlike those of a plainly read node.
    const auto portrait = [](const char* name, const char* handlers)
    {
        Element head = Sprite("Head", "");
        Element clothes = Sprite("Clothes", "");
        return Panel(name, handlers, {head, Sprite("Body", ""), clothes});
    };
    // Two panels use the same handler so that sharing can be seen, and "both" names the two
    // handlers in turn to show which one wins.
    const RefPtr<Node> tree =
        Load(Panel("screen", "",
                   {portrait("large", "Character"), portrait("again", "Character"),
                    portrait("small", "SmallCharacter"), portrait("both", "SmallCharacter;Character")}));
    ASSERT_NE(tree, nullptr);
    const auto component = [&](const char* name)
    { return GetComponent<CharacterComponent>(Find(tree, name)); };
    // Returns the frame source behind a portrait's atlas. The static cast assumes both handlers
    // build a DefaultCharacterAtlas; the raw pointer stays valid because the component goes on
    // holding the atlas.
    const auto framesOf = [&](const char* name) {
        return std::static_pointer_cast<DefaultCharacterAtlas>(component(name)->GetAtlas())
            ->GetFrames()
            .get();
    };
    // Pointer equality, so this is about one shared object and not about two atlases with equal
    // content.
    EXPECT_EQ(component("large")->GetAtlas(), component("again")->GetAtlas()) << "one atlas per handler";
    EXPECT_NE(component("large")->GetAtlas(), component("small")->GetAtlas());
    EXPECT_NE(dynamic_cast<Kiln::TextureSpriteAtlas*>(framesOf("large")), nullptr);
    EXPECT_NE(dynamic_cast<QethGames::Kiln::SpriteAtlas*>(framesOf("small")), nullptr);
    EXPECT_EQ(component("both")->GetAtlas(), component("small")->GetAtlas()) << "the first of the kind";

    // Jordan, 25, happy, no clothes: the head and the clothes of the files, then of the sheet.
    const Portrait jordan = Testing::PortraitOf(CharacterModel::Jordan, 25, 85.0);
    component("large")->SetPortrait(jordan);
    kiln::TextureCache* cache = kiln::Director::getInstance()->getTextureCache();
    // Textures are cached under their full path, so comparing with the cache entry tells which
    // image file the head came from.
    EXPECT_EQ(component("large")->GetHead()->getTexture(),
              cache->getTextureForKey(
                  kiln::FileUtils::getInstance()->fullPathForFilename("HeadJordanYoungHappy.png")));
    EXPECT_EQ(
        component("large")->GetClothes()->getTexture(),
        cache->getTextureForKey(kiln::FileUtils::getInstance()->fullPathForFilename("JordanClothes0.png")));
    component("small")->SetPortrait(jordan);
    // With the sheet, head and clothes share one texture and differ only in their rectangle: the 4
    // x 4 cells at x = 0 and x = 8.
    EXPECT_EQ(component("small")->GetHead()->getTextureRect(), kiln::Rect(0, 0, 4, 4));
    EXPECT_EQ(component("small")->GetClothes()->getTextureRect(), kiln::Rect(8, 0, 4, 4));
    EXPECT_EQ(component("small")->GetHead()->getTexture(),
              cache->getTextureForKey(kiln::FileUtils::getInstance()->fullPathForFilename("Character.png")));
}

// ---- Handlers: node operations --------------------------------------------------------------------------

TEST_F(KilnContextTest, NodeOperationsChangeOnlyWhatTheirArgumentsAllow)
{
    // 300 does not fit into a byte, and the handler wraps it instead of clamping: 300 - 256 = 44.
    // The second value, 64, is stored as it is.
    Element gradient = Panel("gradient", "SetGradientOpacity(300,64)");
    gradient.attributes = "ComboBoxIndex=\"2\"";
    gradient.records = "<FirstColor R=\"255\"/><EndColor B=\"255\"/>";
    // Same attributes and colours as "gradient", so the missing second number is the only
    // difference. With one number the handler changes nothing and the end opacity stays 255.
    Element half = Panel("half", "SetGradientOpacity(10)");
    half.attributes = gradient.attributes;
    half.records = gradient.records;
    Element blended = Sprite("blended", "SetBlendFunc(GL_ONE,GL_ONE)");
    // One unknown factor name is enough for the whole call to be ignored; the valid GL_ONE is not
    // applied on its own.
    Element unblended = Sprite("unblended", "SetBlendFunc(GL_ONE,GL_TWO)");
    // Each child isolates one way an operation can fail to apply: wrong node class, unknown
    // handler, missing bracket, a move into the node's own subtree, a missing argument. SetZOrder
    // at the end of three strings reveals whether the rest of the string was still run.
    const RefPtr<Node> tree = Load(Panel(
        "screen", "",
        {gradient, half, Plain("plain", "SetGradientOpacity(1,2);SetBlendFunc(GL_ONE,GL_ONE);SetZOrder(7)"),
         blended, unblended, Plain("unknown", "Nope(1);SetZOrder(3)"), Plain("malformed", "SetZOrder(3"),
         Panel("mover", "ChangeParent(a,b)", {Plain("a", "", {Plain("inner")}), Plain("b")}),
         Panel("cycle", "ChangeParent(a,inner)", {Plain("a", "", {Plain("inner")})}),
         Panel("half move", "ChangeParent(a)", {Plain("a"), Plain("b")})}));
    ASSERT_NE(tree, nullptr);

    const kiln::LayerGradient* colors =
        Find<kiln::ui::Layout>(tree, "gradient")->getBackgroundGradientRenderer();
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->getStartOpacity(), 44) << "300 modulo 256";
    EXPECT_EQ(colors->getEndOpacity(), 64);
    EXPECT_EQ(Find<kiln::ui::Layout>(tree, "half")->getBackgroundGradientRenderer()->getEndOpacity(), 255);

    const kiln::BlendFunc additive{kiln::backend::BlendFactor::ONE, kiln::backend::BlendFactor::ONE};
    EXPECT_EQ(Find<kiln::Sprite>(tree, "blended")->getBlendFunc(), additive);
    EXPECT_NE(Find<kiln::Sprite>(tree, "unblended")->getBlendFunc(), additive);
    EXPECT_EQ(Find(tree, "plain")->getLocalZOrder(), 7)
        << "handlers that do not apply leave the rest running";
    EXPECT_EQ(Find(tree, "unknown")->getLocalZOrder(), 3) << "an unknown name is ignored";
    // The unclosed bracket is found before a handler is started, so the string is refused as a
    // whole and the z order keeps its default of 0.
    EXPECT_EQ(Find(tree, "malformed")->getLocalZOrder(), 0) << "a malformed string runs none of its handlers";
    EXPECT_TRUE(logged.contains("LOADER: handlers of node \"malformed\" refused"));

    Node* mover = Find(tree, "mover");
    // Three panels contain an "a". This relies on the search going through the branch of "mover"
    // before the later panels; after the move its "a" sits one level deeper than theirs. The other
    // two are therefore reached through their own parents.
    EXPECT_EQ(Find(tree, "a")->getParent(), mover->getChildByName("b"));
    Node* cycle = Find(tree, "cycle");
    // Carrying out this move would detach "a" together with "inner" and leave a loop cut off from
    // the tree, so the old parent link has to be intact.
    EXPECT_EQ(cycle->getChildByName("a")->getChildByName("inner")->getParent(), cycle->getChildByName("a"))
        << "a move into its own subtree is refused";
    EXPECT_TRUE(
        logged.contains("LAYOUT: ChangeParent(a,inner) refused: the new parent lies inside the child"));
    EXPECT_NE(Find(tree, "half move")->getChildByName("a"), nullptr) << "no second piece, no move";
}

TEST_F(KilnContextTest, AnimationHandlersPlayTheNamedTimeline)
{
    // "Clips" gives a node a timeline with the clips Idle and Open. It precedes PlayAnimation in
    // the strings because the clips must exist by the time one is started.
    NodeLoader animated(*loader);
    animated.RegisterHandler("Clips",
                             [](Node* node, std::string_view, std::string_view) {
                                 Testing::AttachTimeline(node, {"Idle", "Open"}, 10);
                             });
    // The recursive handler sits on a panel, whose children are finished before its own handlers
    // run, so it can reach "first" and the nested "deep". "bare" has no timeline and shows that
    // such a node is tolerated.
    const RefPtr<Node> tree = Load(
        Panel("screen", "",
              {Plain("looped", "Clips;PlayAnimation(Open)"), Plain("missing", "Clips;PlayAnimation(Gone)"),
               Panel("group", "PlayAnimationRecursive(Idle)",
                     {Plain("first", "Clips", {Plain("deep", "Clips")}), Plain("bare")})}),
        &animated);
    Node* looped = Find(tree, "looped");
    EXPECT_EQ(Testing::Playing(looped), "Open");
    // The same 40 steps are used for both handlers and separate them: a clip started by
    // PlayAnimation goes on, one started by PlayAnimationRecursive has ended.
    Testing::StepClips(looped, 40);
    EXPECT_EQ(Testing::Playing(looped), "Open") << "looped";
    // A name the timeline does not have starts nothing; it does not fall back to another clip.
    EXPECT_EQ(Testing::Playing(Find(tree, "missing")), "");
    EXPECT_EQ(Testing::Playing(Find(tree, "first")), "Idle");
    EXPECT_EQ(Testing::Playing(Find(tree, "deep")), "Idle");
    Testing::StepClips(Find(tree, "deep"), 40);
    EXPECT_EQ(Testing::Playing(Find(tree, "deep")), "") << "once";
}

// ---- Handlers: components of the game ------------------------------------------------------------------

TEST_F(KilnContextTest, AButtonsGroupSelectsItsInitialIndexAndNothingOutsideIt)
{
    // Three children share the name "Tab", but only two of them are selectable buttons, so the
    // group must pick by class as well as by name.
    const auto group = [](const char* name, const char* handler)
    {
        return Panel(name, handler,
                     {Custom("AnimatedSelectableButton", "Tab"), Custom("AnimatedSelectableButton", "Tab"),
                      Plain("Tab")});
    };
    const RefPtr<Node> tree =
        Load(Panel("screen", "",
                   {group("second", "ButtonsGroup(Tab,1,7)"), group("outside", "ButtonsGroup(Tab,2)"),
                    group("none", "ButtonsGroup(Tab)"), group("empty", "ButtonsGroup")}));
    const auto selected = [&](const char* name)
    { return GetComponent<Kiln::ButtonsGroupComponent>(Find(tree, name))->GetSelected(); };
    // Indices count from 0, so 1 is the second button; the extra 7 is ignored. The index 2 of
    // "outside" equals the number of buttons and is the first one refused, which leaves the group
    // with no selection rather than the last button.
    EXPECT_EQ(selected("second"), 1);
    EXPECT_EQ(GetComponent<Kiln::ButtonsGroupComponent>(Find(tree, "second"))->GetButtons().size(), 2u)
        << "the plain node of the name is no button";
    EXPECT_EQ(selected("outside"), std::nullopt);
    EXPECT_TRUE(logged.contains("UI: buttons group: index 2 outside the 2 buttons refused"));
    EXPECT_EQ(selected("none"), std::nullopt);
    EXPECT_EQ(GetComponent<Kiln::ButtonsGroupComponent>(Find(tree, "empty"))->GetButtonName(), "");
}

TEST_F(KilnContextTest, TheBackgroundHandlerNeedsFourColoursAndABackground)
{
    // The handler works on the children "Color" and "Tiles" of the background, so the test
    // supplies both, and "Color" has a gradient to recolour.
    Element color = Panel("Color");
    color.attributes = "ComboBoxIndex=\"2\"";
    const auto background = [&](const char* name, const char* handler) {
        return Custom("Background", name, handler, {color, Custom("TileSprite", "Tiles")});
    };
    // Opened just before the load, so the line looked up at the end comes from this layout.
    kiln::ScopedLogCapture log;
    const RefPtr<Node> tree =
        Load(Panel("screen", "",
                   {background("coloured", "Background(FF000080,0000FFFF,00FF00FF,FFFFFFFF)"),
                    background("three", "Background(FF000080,0000FFFF,00FF00FF)"),
                    Plain("plain", "Background(1,2,3,4)")}));
    // Colours are read as red, green, blue, alpha in hex pairs: FF000080 is pure red with alpha
    // 0x80 = 128, and 0000FFFF is opaque blue. The first two of the four arguments become the
    // start and the end of this gradient.
    const kiln::LayerGradient* gradient =
        dynamic_cast<kiln::ui::Layout*>(Find(tree, "coloured")->getChildByName("Color"))
            ->getBackgroundGradientRenderer();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), kiln::Color3B(255, 0, 0));
    EXPECT_EQ(gradient->getStartOpacity(), 128);
    EXPECT_EQ(gradient->getEndColor(), kiln::Color3B(0, 0, 255));
    // With three colours nothing is applied, not even the first, so the start colour must not have
    // turned red.
    const kiln::LayerGradient* untouched =
        dynamic_cast<kiln::ui::Layout*>(Find(tree, "three")->getChildByName("Color"))
            ->getBackgroundGradientRenderer();
    EXPECT_NE(untouched->getStartColor(), kiln::Color3B(255, 0, 0));
    EXPECT_TRUE(log.contains("LOADER: handler \"Background\" skipped: node \"plain\""));
}

TEST_F(KilnContextTest, LabelHandlersAttachOneLabelComponentAndTheLineAndOutlineSettings)
{
    // "plain" has a colour that is no hex number, and "node" is not a text at all; the first
    // leaves the text without an outline, the second must simply not disturb the load.
    const RefPtr<Node> tree = Load(
        Panel("screen", "",
              {Label("short", "ShortenLabel;LabelWithEnding"), Label("ended", "LabelWithEnding;ShortenLabel"),
               Label("lines", "MaxLinesCount(3);AutoResizeHeight", "Two words"),
               Label("unlimited", "MaxLinesCount", "Two words"), Label("outlined", "Outline(FF000080,2)"),
               Label("thin", "Outline(FF0000)"), Label("plain", "Outline(red,2)"),
               Plain("node", "Outline(FF0000,2)")}));
    // Looked up through the common base class, which is why shortener and ending exclude each
    // other: whichever handler comes first occupies the slot, and the cast shows which one it was.
    EXPECT_NE(
        dynamic_cast<Kiln::LabelShortenerComponent*>(GetComponent<Kiln::LabelComponent>(Find(tree, "short"))),
        nullptr);
    EXPECT_NE(dynamic_cast<Kiln::LabelWithEndingComponent*>(
                  GetComponent<Kiln::LabelComponent>(Find(tree, "ended"))),
              nullptr);
    // MaxLinesCount and AutoResizeHeight make components of different kinds and so can stand on
    // the same label. Without an argument the count is 0.
    EXPECT_EQ(GetComponent<Kiln::MaxLinesCountLabelConstraint>(Find(tree, "lines"))->GetMaxLines(), 3);
    EXPECT_NE(GetComponent<Kiln::AutoResizeHeightLabelConstraint>(Find(tree, "lines")), nullptr);
    EXPECT_EQ(GetComponent<Kiln::MaxLinesCountLabelConstraint>(Find(tree, "unlimited"))->GetMaxLines(), 0);

    const kiln::Label* outlined = Find<kiln::ui::Text>(tree, "outlined")->getLabel();
    // Eight hex digits carry an alpha, six do not, and both are accepted as colours; it is the
    // missing width that leaves "thin" without an effect.
    EXPECT_EQ(outlined->getLabelEffectType(), kiln::LabelEffect::OUTLINE);
    EXPECT_FLOAT_EQ(outlined->getOutlineSize(), 2);
    EXPECT_EQ(Find<kiln::ui::Text>(tree, "thin")->getLabel()->getLabelEffectType(), kiln::LabelEffect::NORMAL)
        << "no width: an outline of 0";
    EXPECT_EQ(Find<kiln::ui::Text>(tree, "plain")->getLabel()->getLabelEffectType(),
              kiln::LabelEffect::NORMAL);
}

TEST_F(KilnContextTest, ShaderKeyboardAndMaskHandlersAttachTheirComponentsWithTheirArguments)
{
    // The field gets both keyboard handlers, the first typed for text fields. The same typed
    // handler on the label below is out of place and must not stop the load.
    const Element field = Field("numbers", "NumbersKeyboard;KeyboardHandler");
    const RefPtr<Node> tree = Load(
        Panel("screen", "SetZOrder(5)",
              {Panel("form", "KeyboardHandler(numbers,)"), Sprite("tinted", "ColorShader(FF8000)"),
               Sprite("white", "ColorShader(orange)"), Sprite("duotone", "GradientShader(FF0000,0000FF)"),
               Sprite("default", "GradientShader(FF0000)"), Sprite("blurred", "BlurShader(2.5)"), field,
               Label("label", "NumbersKeyboard"),
               Panel("masked", "MaskComponent", {Plain("Mask"), Plain("Content")})}));
    const auto* tint = GetComponent<Kiln::ColorShaderComponent>(Find(tree, "tinted"));
    ASSERT_NE(tint, nullptr);
    // FF8000 gives 255, 0x80 = 128 and 0. The component is attached switched off, so loading a
    // layout alone does not tint the sprite.
    EXPECT_EQ(tint->GetColor(), kiln::Color3B(255, 128, 0));
    EXPECT_FALSE(tint->IsEnabled());
    // A word that is no hex colour falls back to white instead of leaving the component out.
    EXPECT_EQ(GetComponent<Kiln::ColorShaderComponent>(Find(tree, "white"))->GetColor(),
              kiln::Color3B::WHITE);
    const auto* duotone = GetComponent<Kiln::GradientShaderComponent>(Find(tree, "duotone"));
    EXPECT_EQ(duotone->GetStartColor(), kiln::Color3B(255, 0, 0));
    EXPECT_EQ(duotone->GetEndColor(), kiln::Color3B(0, 0, 255));
    EXPECT_EQ(Find(tree, "duotone")->getProgramState()->getProgram(), Kiln::GetDuotoneProgram()) << "loaded";
    // One colour is not enough for a gradient, and the given red is dropped too: the start is
    // white, not red.
    EXPECT_EQ(GetComponent<Kiln::GradientShaderComponent>(Find(tree, "default"))->GetStartColor(),
              kiln::Color3B::WHITE);
    EXPECT_FLOAT_EQ(GetComponent<Kiln::BlurShaderComponent>(Find(tree, "blurred"))->GetRadius(), 2.5f);

    auto* numbers = Find<QethGames::KilnStudio::ExtendedTextField>(tree, "numbers");
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->GetExtendedRenderer()->GetKeyboardType(), 1);
    EXPECT_NE(GetComponent<QethGames::Kiln::KeyboardHandlerComponent>(numbers), nullptr);
    EXPECT_NE(GetComponent<QethGames::Kiln::KeyboardHandlerComponent>(Find(tree, "form")), nullptr);
    // The root asked for 5 and kept 0. This is why the layouts in these tests wrap the nodes under
    // test in an outer "screen" panel instead of putting handlers on the root.
    EXPECT_EQ(tree->getLocalZOrder(), 0) << "a panel at the file's root runs no handlers";

    Node* masked = Find(tree, "masked");
    EXPECT_NE(GetComponent<Kiln::MaskComponent>(masked), nullptr);
    // The handler consumes the "Mask" child while the layout is loaded, so code that runs later
    // cannot look it up by name.
    EXPECT_EQ(masked->getChildByName("Mask"), nullptr) << "baked at load";
}

} // namespace
} // namespace Velmora
