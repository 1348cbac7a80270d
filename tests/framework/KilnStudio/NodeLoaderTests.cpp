/*
 * Builds small binary layout files in a temporary folder, loads them through node loaders and
 * checks the resulting trees, handler calls, log lines and component passes. A loader looks up
 * factories and handlers in its own context and then in its parent's, while the readers sit in one
 * object factory shared by the whole process, so some tests destroy that factory to start from an
 * empty one. Handlers and probes append to vectors, which makes the order of the work visible.
 * Several tests also check that the loading depth is back at 0 and the layout system is on after a
 * load, failed or not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/2d/TextFieldTTF.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "extensions/kilnstudio/reader/ButtonReader.h"
#include "extensions/kilnstudio/reader/CheckBoxReader.h"
#include "extensions/kilnstudio/reader/ImageViewReader.h"
#include "extensions/kilnstudio/reader/LayoutReader.h"
#include "extensions/kilnstudio/reader/ParticleReader.h"
#include "extensions/kilnstudio/reader/SpriteReader.h"
#include "extensions/kilnstudio/reader/TextReader.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/LayoutComponent.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/KilnStudio/Reader.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace QethGames::KilnStudio
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kilnstudio::testing::LayoutBuilder;
using Common = LayoutBuilder::Common;
namespace schema = kilnstudio::schema;
namespace ui = kiln::ui;

// A node factory from any function.
struct MakeWith
{
    // The context's factory type is built from an object with a const Create method, so this
    // struct lends that shape to any callable.
    std::function<Node*()> make;
    Node* Create() const { return make(); }
};
Context::NodeFactory FactoryOf(std::function<Node*()> make)
{
    return Context::NodeFactory(MakeWith{std::move(make)});
}

// T's standard creation: allocate, construct, init, autorelease; null when init fails.
template <class T> T* Created()
{
    auto* made = new T();
    if (!made->init())
    {
        // Nothing else can hold the object yet, so it is deleted directly and does not go through
        // the autorelease pool.
        delete made;
        return nullptr;
    }
    // From here the caller has no reference of its own: the object lasts only if a parent or a
    // RefPtr takes it before the pool is drained.
    made->autorelease();
    return made;
}

// Adds no behaviour. Being a type of its own, it lets a dynamic_cast tell whether the game's
// factory or the engine's made a button.
class GameButton : public ui::Button
{
public:
    static GameButton* create() { return Created<GameButton>(); }
};

class GamePageView : public ui::PageView
{
public:
    static GamePageView* create() { return Created<GamePageView>(); }
};

// Records its load and layout calls, by node name, into a shared journal.
class Probe : public Kiln::Component<Probe>, public Kiln::ILoadable, public Kiln::ILayout
{
public:
    static Probe* create(std::vector<std::string>* journal)
    {
        // The probe keeps only the pointer, so the journal has to outlive the nodes that carry
        // probes.
        auto* probe = new Probe(journal);
        (void)probe->init();
        probe->autorelease();
        return probe;
    }
    void OnLoad() override { journal_->push_back("load " + getOwner()->getName()); }
    bool Layout() override
    {
        // Sizes are cut to whole numbers, so a node of 500 by 30 named root gives "layout root
        // 500x30".
        journal_->push_back("layout " + getOwner()->getName() + " " +
                            std::to_string(static_cast<int>(getOwner()->getContentSize().width)) + "x" +
                            std::to_string(static_cast<int>(getOwner()->getContentSize().height)));
        return true;
    }

private:
    explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
    std::vector<std::string>* journal_;
};

// A running director, a temporary folder for the layout files and a layout builder.
class NodeLoaderTest : public kiln::testing::DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        (void)startDirector();
    }

    std::string temporary(const std::string& name) const { return (folder / name).string(); }

    static kilnstudio::ComExtensionData* extensionOf(Node* node)
    {
        // Gives null both when the node has no such component and when another type sits under
        // that name.
        return dynamic_cast<kilnstudio::ComExtensionData*>(
            node->getComponent(kilnstudio::ComExtensionData::Name));
    }

    // Every handler records "<handler>(<argument>)@<node>" and whether the node had a parent and children.
    void RecordHandler(NodeLoader& target, const std::string& name)
    {
        // The views are copied into strings because the vectors are read after the load, when the
        // text behind the views may be gone. Each call adds one entry to both vectors, so calls[i]
        // and shapes[i] describe the same run; "1/2" means a parent and two children.
        target.RegisterHandler(name,
                               [this](Node* node, std::string_view handler, std::string_view argument)
                               {
                                   calls.push_back(std::string(handler) + "(" + std::string(argument) + ")@" +
                                                   node->getName());
                                   shapes.push_back(std::to_string(node->getParent() != nullptr) + "/" +
                                                    std::to_string(node->getChildrenCount()));
                               });
    }

    // A node of class "Node", 40 by 30, whose user data carries the handler text. A custom class
    // name, when given, picks the factory in place of "Node".
    flatbuffers::Offset<schema::NodeTree>
    Plain(const std::string& name, const std::string& handlers,
          const std::vector<flatbuffers::Offset<schema::NodeTree>>& children = {},
          const std::string& customClass = "")
    {
        Common c;
        c.name = name;
        c.userData = handlers;
        c.width = 40.f;
        c.height = 30.f;
        return builder.node("Node", builder.common(c), children, customClass);
    }

    flatbuffers::Offset<schema::NodeTree> Button(const std::string& name, const std::string& title,
                                                 const std::string& handlers = "")
    {
        Common c;
        c.name = name;
        c.userData = handlers;
        c.width = 120.f;
        c.height = 44.f;
        // The common options and the title are written before the option table is begun, because
        // FlatBuffers does not allow a string or another table to be started while one is open.
        auto common = builder.common(c);
        auto text = builder.fbb.CreateString(title);
        schema::ButtonOptionBuilder option(builder.fbb);
        option.add_nodeOptions(common);
        option.add_buttonText(text);
        return builder.node("Button", option.Finish());
    }

    flatbuffers::Offset<schema::NodeTree>
    Panel(const std::string& className, const std::string& name, const std::string& handlers,
          const std::vector<flatbuffers::Offset<schema::NodeTree>>& children = {})
    {
        Common c;
        c.name = name;
        c.userData = handlers;
        c.width = 300.f;
        c.height = 200.f;
        return builder.node(className, schema::CreateLayoutOption(builder.fbb, builder.common(c)), children);
    }

    std::string Write(const std::string& name, flatbuffers::Offset<schema::NodeTree> root)
    {
        std::string path = kilnstudio::testing::writeFile(temporary(name), builder.finish(root));
        // A finished buffer takes no more nodes, so a new builder replaces it. Offsets made
        // earlier belong to the old buffer: build all nodes of one file, write it, and only then
        // begin the next.
        builder = LayoutBuilder();
        return path;
    }

    // Direct children only, in child order; deeper nodes do not appear.
    static std::vector<std::string> NamesOf(Node* node)
    {
        std::vector<std::string> names;
        for (Node* child : node->getChildren())
            names.push_back(child->getName());
        return names;
    }

    // Declared before the folder, which is initialised from its path; members are built in order
    // of declaration.
    kiln::testing::TempFolder temp;
    std::filesystem::path folder{temp.path()};
    LayoutBuilder builder;
    NodeLoader loader;
    std::vector<std::string> calls;
    std::vector<std::string> shapes;
};

// ---- Handler text ---------------------------------------------------------------------------------------

TEST(HandlerTextTest, AcceptedTextsGiveTheirEntriesInOrder)
{
    struct Case
    {
        std::string_view text;
        std::vector<std::string> entries;
    };
    // Blanks around names and parentheses are dropped, but an argument is kept as written, with
    // its spaces, semicolons and inner parentheses. Only the outer pair goes, so "7_up((()))"
    // leaves "(())". No argument and an empty one look the same, and a single semicolon may end
    // the text.
    const std::vector<Case> cases = {
        {"A;B(x(y)z);C", {"A:", "B:x(y)z", "C:"}},
        {" \tA ( a; b ) ;\nB\r", {"A: a; b ", "B:"}},
        {"Fit;", {"Fit:"}},
        {"Fit()", {"Fit:"}},
        {"7_up((()))", {"7_up:(())"}},
        {"A(\v)\f", {"A:\v"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> entries;
        for (const HandlerEntry& entry : ParseHandlerText(c.text))
            entries.push_back(std::string(entry.name) + ":" + std::string(entry.argument));
        EXPECT_EQ(entries, c.entries) << c.text;
    }
}

TEST(HandlerTextTest, AnyViolationRejectsTheWholeText)
{
    // "A; " fails although "Fit;" passes, because the blank after the semicolon begins another
    // entry, which has no name. In "A;B(" the first entry is well formed and is still lost with
    // the rest. The last text ends in the two UTF-8 bytes of an accented letter, which a name does
    // not accept.
    for (std::string_view text : {"A; ", "A;;B", ";A", "A B", "A)", "A(", "A(b", "A(b))", "A-B", "A;B(", " ",
                                  "(x)", "A()B", "A\xC3\xA9"})
        EXPECT_TRUE(ParseHandlerText(text).empty()) << text;
}

TEST_F(NodeLoaderTest, HandlersRunInTextOrderOnceThroughTheChainAndEmptyTheText)
{
    auto parent = std::make_shared<Context>();
    Context child(parent);
    std::vector<std::string> seen;
    auto record = [&seen](const std::string& who)
    {
        return [&seen, who](Node*, std::string_view name, std::string_view argument)
        { seen.push_back(who + ":" + std::string(name) + "(" + std::string(argument) + ")"); };
    };
    // Both contexts handle "Bind" and only the parent handles "Fit", so the recorded prefix shows
    // where each name was found.
    parent->SetHandler("Fit", record("parent"));
    parent->SetHandler("Bind", record("parent"));
    child.SetHandler("Bind", record("child"));

    auto nodeWith = [](const std::string& text)
    {
        Node* node = Node::create();
        kilnstudio::ComExtensionData* data = kilnstudio::ComExtensionData::create();
        data->setCustomProperty(text);
        node->addComponent(data);
        return node;
    };
    // "Bind" stops at the child and "Fit" is found in the parent. "fit" matches nothing, as names
    // are case sensitive, and "Unknown" has no handler; both are passed over without stopping the
    // entries behind them.
    Node* node = nodeWith("Bind(money);fit;Unknown;Fit(width)");
    child.ApplyHandlers(node);
    EXPECT_EQ(seen, (std::vector<std::string>{"child:Bind(money)", "parent:Fit(width)"}));
    EXPECT_EQ(extensionOf(node)->getCustomProperty(), "");
    // What the chain runs, each name once: "Unknown" and "fit" are not among them.
    EXPECT_EQ(child.HandlerNames(), (std::vector<std::string>{"Bind", "Fit"}));
    EXPECT_EQ(parent->HandlerNames(), (std::vector<std::string>{"Bind", "Fit"}));
    // The first run emptied the text, so a second finds nothing to do and the count stays at 2.
    child.ApplyHandlers(node);
    EXPECT_EQ(seen.size(), 2u);

    kiln::ScopedLogCapture capture;
    seen.clear();
    // The empty entry between the semicolons rejects all of the text, so "Fit" does not run
    // either. The text is emptied all the same, and a line is logged.
    Node* rejected = nodeWith("Fit;;Bind");
    child.ApplyHandlers(rejected);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(extensionOf(rejected)->getCustomProperty(), "");
    EXPECT_TRUE(capture.contains("LOADER: handlers of node"));
}

TEST_F(NodeLoaderTest, FactoriesResolveThroughTheChainAndTheNearestWins)
{
    auto parent = std::make_shared<Context>();
    auto child = std::make_shared<Context>(parent);
    parent->SetFactory("Panel", FactoryOf([] { return static_cast<Node*>(ui::Layout::create()); }));
    parent->SetFactory("Button", FactoryOf([] { return static_cast<Node*>(ui::Button::create()); }));
    child->SetFactory("Button", FactoryOf([] { return static_cast<Node*>(GameButton::create()); }));
    // A factory may return null. CreateNode passes that on, so the caller sees the same result as
    // for a name with no factory.
    child->SetFactory("Nothing", FactoryOf([] { return static_cast<Node*>(nullptr); }));

    EXPECT_NE(dynamic_cast<GameButton*>(child->CreateNode("Button")), nullptr);
    // The child's entry hides the parent's only for lookups that start at the child; asked
    // directly, the parent still makes the engine's button.
    Node* parentButton = parent->CreateNode("Button");
    EXPECT_NE(dynamic_cast<ui::Button*>(parentButton), nullptr);
    EXPECT_EQ(dynamic_cast<GameButton*>(parentButton), nullptr);
    EXPECT_NE(dynamic_cast<ui::Layout*>(child->CreateNode("Panel")), nullptr);
    EXPECT_EQ(child->CreateNode("Nothing"), nullptr);
    EXPECT_EQ(child->CreateNode("panel"), nullptr);
    // The lookup goes from child to parent and not back, so the parent does not see a name
    // registered in the child.
    EXPECT_EQ(parent->CreateNode("Nothing"), nullptr);
}

// ---- Loading --------------------------------------------------------------------------------------------

TEST_F(NodeLoaderTest, FileBuildsThroughFactoriesWithTheFileOptionsAndPostOrderHandlers)
{
    loader.RegisterFactory<GameButton>("Button");
    RecordHandler(loader, "Mark");
    // The tree is root with panel and sell, and panel with buy and icon. It mixes plain nodes with
    // classes that have readers of their own, because the two kinds run their handlers at
    // different moments.
    const std::string path =
        Write("screen.ksb", Plain("root", "Mark(root)",
                                  {Panel("Layout", "panel", "Mark(panel)",
                                         {Button("buy", "Buy", "Mark(buy)"), Plain("icon", "Mark(icon)")}),
                                   Button("sell", "Sell", " Mark ( s ) ")}));

    RefPtr<Node> root(loader.Load(path));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(NamesOf(root.get()), (std::vector<std::string>{"panel", "sell"}));
    auto* buy = dynamic_cast<GameButton*>(root->getChildByName("panel")->getChildByName("buy"));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getTitleText(), "Buy");
    EXPECT_EQ(buy->getContentSize(), kiln::Size(120.f, 44.f));
    EXPECT_NE(dynamic_cast<ui::Layout*>(root->getChildByName("panel")), nullptr);

    // The root and plain nodes run theirs at creation, before they have a parent or children; the others
    // as they are added, descendants first.
    EXPECT_EQ(calls, (std::vector<std::string>{"Mark(root)@root", "Mark(buy)@buy", "Mark(icon)@icon",
                                               "Mark(panel)@panel", "Mark( s )@sell"}));
    // Read beside the calls: root and icon are still alone, buy is already in the panel, the panel
    // is in the root with both its children, and sell is in the root with none.
    EXPECT_EQ(shapes, (std::vector<std::string>{"0/0", "1/0", "0/0", "1/2", "1/0"}));
    EXPECT_EQ(extensionOf(root.get())->getCustomProperty(), "");
}

TEST_F(NodeLoaderTest, TheHandlersOfARootWithATableReaderNeverRun)
{
    RecordHandler(loader, "Mark");
    RefPtr<Node> root(
        loader.Load(Write("panel.ksb", Panel("Layout", "panel", "Mark", {Plain("inner", "Mark")}))));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"Mark()@inner"}));
    // A node of such a class runs its handlers when it is added to its parent. The loader adds the
    // root to nothing, so the text stays in place, while the plain inner node ran its own at
    // creation.
    EXPECT_EQ(extensionOf(root.get())->getCustomProperty(), "Mark");
}

TEST_F(NodeLoaderTest, ACustomClassIsMadeByItsFactoryWithPlainOptionsLayoutComponentAndHandlers)
{
    RecordHandler(loader, "Mark");
    loader.RegisterFactory("Tile", FactoryOf([] { return static_cast<Node*>(ui::Layout::create()); }));
    Common c;
    c.name = "tile";
    c.x = 12.f;
    c.userData = "Mark(tile)";
    // Layout data in the file is what gives the node an engine layout component, and with it the
    // studio one checked below.
    c.layout = LayoutBuilder::Layout{};
    c.layout->horizontalEdge = "RightEdge";
    c.layout->right = 10.f;
    const std::string path =
        Write("tile.ksb", Plain("root", "", {builder.node("Node", builder.common(c), {}, "Tile")}));

    RefPtr<Node> root(loader.Load(path));
    ASSERT_NE(root, nullptr);
    Node* tile = root->getChildByName("tile");
    ASSERT_NE(dynamic_cast<ui::Layout*>(tile), nullptr);
    // Load runs no layout pass, so x is still the 12 from the file and not a value worked out from
    // the right margin of 10.
    EXPECT_FLOAT_EQ(tile->getPositionX(), 12.f);
    EXPECT_NE(Kiln::GetComponent<LayoutComponent>(tile), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"Mark(tile)@tile"}));
    EXPECT_EQ(shapes, (std::vector<std::string>{"0/0"}));
}

TEST_F(NodeLoaderTest, AChildLoaderOverridesOneNameAndFindsTheRestThroughItsParent)
{
    const std::string path =
        Write("pages.ksb", Plain("root", "", {Panel("PageView", "pages", ""), Button("b", "B")}));
    {
        // The child loader ends with this block. The second load of the same file then shows that
        // its page view factory was registered in the child alone and did not change the parent.
        NodeLoader child(loader);
        child.RegisterFactory<GamePageView>("PageView");
        RefPtr<Node> root(child.Load(path));
        ASSERT_NE(root, nullptr);
        EXPECT_NE(dynamic_cast<GamePageView*>(root->getChildByName("pages")), nullptr);
        EXPECT_NE(dynamic_cast<ui::Button*>(root->getChildByName("b")), nullptr);
    }
    RefPtr<Node> root(loader.Load(path));
    ASSERT_NE(root, nullptr);
    Node* pages = root->getChildByName("pages");
    EXPECT_NE(dynamic_cast<ui::PageView*>(pages), nullptr);
    EXPECT_EQ(dynamic_cast<GamePageView*>(pages), nullptr);
}

TEST_F(NodeLoaderTest, ALaterRegistrationReplacesTheFactoryButTheReaderStaysProcessWide)
{
    // The object factory hands out one shared reader for the name, so comparing pointers further
    // down shows whether a later registration or another loader replaced it.
    kiln::Ref* reader = kiln::ObjectFactory::getInstance()->createObject("ButtonReader");
    ASSERT_NE(dynamic_cast<Reader<kilnstudio::ButtonReader>*>(reader), nullptr);
    loader.RegisterFactory<GameButton>("Button");
    NodeLoader other;
    EXPECT_EQ(kiln::ObjectFactory::getInstance()->createObject("ButtonReader"), reader);

    RefPtr<Node> root(loader.Load(Write("button.ksb", Plain("root", "", {Button("b", "B")}))));
    ASSERT_NE(root, nullptr);
    // The reader was registered before the game's factory. It still gives a GameButton, so it
    // looks the factory up at load time and does not keep the one it first met.
    EXPECT_NE(dynamic_cast<GameButton*>(root->getChildByName("b")), nullptr);
}

// A text reader of the game's kind: counts the nodes it reads.
class CountingTextReader : public Reader<kilnstudio::TextReader>
{
public:
    using Reader::Reader;
    // Counts and then hands over to the wrapped reader, so the node is built as usual and only the
    // count tells which instance was used.
    kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override
    {
        ++read;
        return Reader::createNodeFromOptions(options);
    }
    int read = 0;
};

TEST_F(NodeLoaderTest, AFactoryWithItsOwnReaderKeepsTheFirstReaderOfTheName)
{
    auto first = RefPtr<CountingTextReader>::adopt(new CountingTextReader("Text"));
    auto second = RefPtr<CountingTextReader>::adopt(new CountingTextReader("Text"));
    // The lambda holds its own RefPtr, which keeps the reader alive for as long as the
    // registration can ask for it.
    loader.RegisterFactoryWithReader("Text", FactoryOf([] { return static_cast<Node*>(ui::Text::create()); }),
                                     [reader = first]() -> kiln::Ref* { return reader.get(); });
    NodeLoader child(loader);
    // The name already has a reader in the process, so this one is not taken: the child's load
    // counts on the first reader and leaves the second at 0.
    child.RegisterFactoryWithReader("Text", FactoryOf([] { return static_cast<Node*>(ui::Text::create()); }),
                                    [reader = second]() -> kiln::Ref* { return reader.get(); });
    Common c;
    c.name = "label";
    const std::string path = Write("text.ksb", Plain("root", "", {builder.text(c, "Hello", 20)}));

    RefPtr<Node> root(child.Load(path));
    ASSERT_NE(root, nullptr);
    auto* text = dynamic_cast<ui::Text*>(root->getChildByName("label"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_EQ(first->read, 1);
    EXPECT_EQ(second->read, 0);
}

TEST_F(NodeLoaderTest, TheFirstFreshLoaderEmptiedTheEngineObjectFactory)
{
    // The test makes no loader itself, as the fixture's member is built before the body runs. The
    // engine's entry for "Button" is gone by then, while the readers' entries are there.
    kiln::ObjectFactory* objects = kiln::ObjectFactory::getInstance();
    EXPECT_EQ(objects->createObject("Button"), nullptr);
    for (std::string_view name :
         {"NodeReader", "SingleNodeReader", "SpriteReader", "ButtonReader", "CheckBoxReader",
          "ImageViewReader", "TextBMFontReader", "TextAtlasReader", "LoadingBarReader", "SliderReader",
          "LayoutReader", "ScrollViewReader", "PageViewReader", "ListViewReader"})
        EXPECT_TRUE(objects->isRegistered(name)) << name;
    EXPECT_NE(dynamic_cast<RootNodeReader*>(objects->createObject("NodeReader")), nullptr);
}

TEST_F(NodeLoaderTest, ALoaderAfterTheObjectFactoryWentWithItsDirectorRegistersItsReadersAgain)
{
    // A later run in the process: the director took the factory, and the engine's loader registered a
    // reader of its own first.
    kiln::ObjectFactory::destroyInstance();
    // A bare engine reader now holds the name in the new, otherwise empty object factory. The
    // lambda's copy of the RefPtr keeps it alive.
    const auto engineReader = RefPtr<kiln::Ref>::adopt(new kilnstudio::ButtonReader());
    (void)kiln::ObjectFactory::TypeRecord("ButtonReader", [engineReader] { return engineReader.get(); });
    // Built after the factory was destroyed, so that its own registration has to notice the new
    // one. The wrapper takes the place of the bare reader; if the bare one stayed, the cast below
    // would give null.
    NodeLoader fresh;
    fresh.RegisterFactory<GameButton>("Button");
    EXPECT_NE(dynamic_cast<Reader<kilnstudio::ButtonReader>*>(
                  kiln::ObjectFactory::getInstance()->createObject("ButtonReader")),
              nullptr);

    RefPtr<Node> root(fresh.Load(Write("again.ksb", Plain("root", "", {Button("b", "B")}))));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<GameButton*>(root->getChildByName("b")), nullptr);
}

TEST_F(NodeLoaderTest, AGameWidgetClassRegisteredBeforeTheFirstLoadLeavesTheTableReadersToCome)
{
    kiln::ObjectFactory::destroyInstance();
    // The loader was made before the factory was destroyed, so this registration is the first to
    // reach the new one. It adds "WidgetReader" and no table reader, as the two assertions below
    // confirm.
    loader.RegisterFactory<ui::Widget>("Widget");
    kiln::ObjectFactory* objects = kiln::ObjectFactory::getInstance();
    ASSERT_TRUE(objects->isRegistered("WidgetReader"));
    ASSERT_FALSE(objects->isRegistered("ParticleReader"));

    RefPtr<Node> root(loader.Load(Write("plain.ksb", Plain("root", ""))));
    ASSERT_NE(root, nullptr);
    // The load filled in the table readers, so the presence of one reader is not taken as a sign
    // that the others are registered.
    for (std::string_view name : {"ParticleReader", "TabControlReader", "RichTextReader"})
        EXPECT_TRUE(objects->isRegistered(name)) << name;
}

TEST_F(NodeLoaderTest, NodesWithoutAFactoryOrWithANullOneAreLeftOutWithTheirSubtrees)
{
    // "Gem" has its reader from a child loader that is gone; "Void" has a factory that makes nothing.
    {
        // When the child goes, its "Gem" factory goes with it, but the reader it registered stays
        // in the process-wide object factory. The load therefore finds a reader for "Gem" and no
        // factory.
        NodeLoader child(loader);
        child.RegisterFactory("Gem", FactoryOf([] { return Node::create(); }));
    }
    loader.RegisterFactory("Void", FactoryOf([] { return static_cast<Node*>(nullptr); }));
    // The gaps lie between "a" and "z", so the result also shows that the siblings behind a
    // missing node are still loaded, and that the "inside" nodes are not moved up to the root.
    const std::string path =
        Write("gaps.ksb", Plain("root", "",
                                {Plain("a", "", {}), Plain("gem", "", {Plain("inside", "")}, "Gem"),
                                 Plain("void", "", {Plain("inside", "")}, "Void"), Plain("z", "")}));
    RefPtr<Node> root(loader.Load(path));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(NamesOf(root.get()), (std::vector<std::string>{"a", "z"}));
}

TEST_F(NodeLoaderTest, AnUnknownClassGivesALoggedNullSubtreeAndTheLoadEndsClean)
{
    kiln::ScopedLogCapture capture;
    // "Mystery" has not even a reader, unlike a class whose factory is gone, so the engine's own
    // error is logged. The node is left out and the load still returns the root.
    RefPtr<Node> root(loader.Load(
        Write("unknown.ksb", Plain("root", "", {Plain("a", ""), Plain("x", "", {}, "Mystery")}))));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(NamesOf(root.get()), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(capture.contains("error: Missing custom reader class name:MysteryReader"));
    EXPECT_EQ(LoadingDepth(), 0u);
    EXPECT_TRUE(ui::Helper::isLayoutSystemActive());
}

TEST_F(NodeLoaderTest, AnExceptionFromAFactoryLeavesTheStackAndTheLayoutSwitchAsTheyWere)
{
    // A default-made factory holds no function, so calling it throws std::bad_function_call in the
    // middle of the load.
    loader.RegisterFactory("Broken", Context::NodeFactory());
    bool activeDuringLoad = true;
    std::size_t depthDuringLoad = 0;
    loader.RegisterHandler("Look",
                           [&](Node*, std::string_view, std::string_view)
                           {
                               activeDuringLoad = ui::Helper::isLayoutSystemActive();
                               depthDuringLoad = LoadingDepth();
                           });
    // The plain root runs "Look" at its creation, before the child with the broken factory is
    // reached, so both values are recorded although the load fails.
    const std::string path = Write("broken.ksb", Plain("root", "Look", {Plain("x", "", {}, "Broken")}));

    EXPECT_THROW((void)loader.Load(path), std::bad_function_call);
    // Seen from inside the load: the layout system is off and one context is on the stack. Both
    // must be undone on the way out, also when an exception ends the load.
    EXPECT_FALSE(activeDuringLoad);
    EXPECT_EQ(depthDuringLoad, 1u);
    EXPECT_EQ(LoadingDepth(), 0u);
    EXPECT_TRUE(ui::Helper::isLayoutSystemActive());
    kiln::ScopedLogCapture capture;
    // With no load running there is no context to look the name up in, so even "Node" gives null
    // and a logged line.
    EXPECT_EQ(CreateRegisteredNode("Node"), nullptr);
    EXPECT_TRUE(capture.contains("LOADER: \"Node\" not created: no layout is being loaded"));
}

TEST_F(NodeLoaderTest, ANestedLoadRestoresTheOuterContextWhenItReturns)
{
    // Written first because its path goes into the handler text of the outer file, and because
    // each write starts a new builder.
    const std::string inner = Write("inner.ksb", Plain("inner", "", {Plain("leaf", "")}));
    loader.RegisterFactory("OuterOnly", FactoryOf([] { return Node::create(); }));
    std::vector<std::string> seen;
    loader.RegisterHandler(
        "Nest",
        [&](Node* node, std::string_view, std::string_view file)
        {
            NodeLoader child(loader);
            Node* sub = child.Load(file);
            seen.push_back(sub != nullptr ? sub->getChildByName("leaf") != nullptr ? "built" : "empty"
                                          : "null");
            // The loaded root is not held by anything here, so adding it to the slot is what keeps
            // it alive after the handler returns.
            if (sub != nullptr)
                node->addChild(sub);
            // The nested load has returned, so the depth is 1 again, for the outer load alone. A
            // stack that was cleared and not popped would give 0, and "OuterOnly" would not be
            // found.
            seen.push_back(std::to_string(LoadingDepth()));
            seen.push_back(CreateRegisteredNode("OuterOnly") != nullptr ? "outer innermost" : "lost");
        });
    RefPtr<Node> root(
        loader.Load(Write("outer.ksb", Plain("root", "", {Plain("slot", "Nest(" + inner + ")")}))));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"built", "1", "outer innermost"}));
    EXPECT_NE(root->getChildByName("slot")->getChildByName("inner"), nullptr);
    EXPECT_EQ(LoadingDepth(), 0u);
}

TEST_F(NodeLoaderTest, TypedHandlersRunOnlyOnNodesOfTheirClass)
{
    std::vector<std::string> titles;
    loader.RegisterHandler<ui::Button>("Title", [&](ui::Button* button, std::string_view, std::string_view)
                                       { titles.push_back(button->getTitleText()); });
    kiln::ScopedLogCapture capture;
    // Both nodes name the same handler. The button runs it, while "p" is a plain node: the handler
    // is skipped with a logged line that names the node.
    RefPtr<Node> root(loader.Load(
        Write("typed.ksb", Plain("root", "", {Button("b", "Buy", "Title"), Plain("p", "Title")}))));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(titles, (std::vector<std::string>{"Buy"}));
    EXPECT_TRUE(capture.contains("LOADER: handler \"Title\" skipped: node \"p\" is not a"));
}

TEST_F(NodeLoaderTest, CreateSizesTheRootThenRunsTheLayoutPassAfterTheLoadPass)
{
    std::vector<std::string> journal;
    // The handler puts a probe on its node while the tree is being built, so the passes that
    // follow find the probes in place.
    loader.RegisterHandler("Probe", [&journal](Node* node, std::string_view, std::string_view)
                           { node->addComponent(Probe::create(&journal)); });
    const std::string path =
        Write("passes.ksb", Plain("root", "Probe", {Plain("a", "Probe"), Plain("b", "Probe")}));

    struct Case
    {
        std::function<Node*()> create;
        std::vector<std::string> journal;
    };
    // The load pass goes from the children up, so the root comes last although its handler ran
    // first. The layout pass goes from the root down and is run by Create only. A single number
    // sets the root's width, giving 500x30; a Vec2 sets both sides, giving 500x600. The children
    // keep 40x30, as no edges are set on them.
    const std::vector<Case> cases = {
        {[&] { return loader.Load(path); }, {"load a", "load b", "load root"}},
        {[&] { return loader.Create(path); },
         {"load a", "load b", "load root", "layout root 40x30", "layout a 40x30", "layout b 40x30"}},
        {[&] { return loader.Create(path, 500.f); },
         {"load a", "load b", "load root", "layout root 500x30", "layout a 40x30", "layout b 40x30"}},
        {[&] { return loader.Create(path, kiln::Vec2(500.f, 600.f)); },
         {"load a", "load b", "load root", "layout root 500x600", "layout a 40x30", "layout b 40x30"}},
    };
    for (const Case& c : cases)
    {
        // The handler writes to this one vector in every case, so it is emptied before each load.
        // The case's own journal is the expected one.
        journal.clear();
        RefPtr<Node> root(c.create());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(journal, c.journal);
    }
}

TEST_F(NodeLoaderTest, MissingEmptyOrTruncatedFilesGiveNullFromEveryOperation)
{
    const std::string empty = kilnstudio::testing::writeFile(temporary("empty.ksb"), {});
    // Half of a well-formed file: it can be read and is not empty, so it passes the first check
    // and has to be refused by the verification.
    std::vector<std::uint8_t> bytes = builder.finish(Plain("root", "", {Plain("child", "")}));
    bytes.resize(bytes.size() / 2);
    const std::string truncated = kilnstudio::testing::writeFile(temporary("truncated.ksb"), bytes);
    struct Case
    {
        std::string path;
        std::string line;
    };
    // An absent file and an empty one share a message. The truncated one gets further and is
    // reported as giving no node.
    const std::vector<Case> cases = {
        {temporary("absent.ksb"),
         "LOADER: layout " + temporary("absent.ksb") + " cannot be read or is empty"},
        {empty, "LOADER: layout " + empty + " cannot be read or is empty"},
        {truncated, "LOADER: layout " + truncated + " gave no node"},
    };
    kiln::ScopedLogCapture capture;
    for (const Case& c : cases)
    {
        EXPECT_EQ(loader.Load(c.path), nullptr);
        EXPECT_EQ(loader.Create(c.path), nullptr);
        EXPECT_EQ(loader.Create(c.path, 10.f), nullptr);
        EXPECT_EQ(loader.Create(c.path, kiln::Vec2(10.f, 10.f)), nullptr);
        EXPECT_TRUE(capture.contains(c.line)) << c.path;
    }
    EXPECT_TRUE(capture.contains("refused: it does not verify"));
    EXPECT_EQ(LoadingDepth(), 0u);
    EXPECT_TRUE(ui::Helper::isLayoutSystemActive());
}

TEST_F(NodeLoaderTest, TheFileTimelineAndNestedTimelinesBecomeAnimationComponents)
{
    RecordHandler(loader, "Mark");
    // A builder of its own, because offsets are valid only within the buffer they were made in and
    // the fixture's builder holds the outer file.
    LayoutBuilder nested;
    nested.action = schema::CreateTimelineActionOption(
        nested.fbb, 30, 1.f,
        nested.fbb.CreateVector(std::vector<flatbuffers::Offset<schema::TimelineOption>>{}));
    Common leaf;
    // The leaf has a class with its own reader, so its handler runs as it is added, inside the
    // nested file's load.
    leaf.name = "leaf";
    leaf.userData = "Mark";
    const std::string inner = kilnstudio::testing::writeFile(
        temporary("inner.ksb"),
        nested.finish(nested.plain(
            {}, {nested.node("Layout", schema::CreateLayoutOption(nested.fbb, nested.common(leaf)))})));

    Common project;
    project.name = "project";
    auto common = builder.common(project);
    auto file = builder.fbb.CreateString(inner);
    auto projectNode =
        builder.node("ProjectNode", schema::CreateProjectNodeOption(builder.fbb, common, file, 1.f));
    // The timeline has a length and no tracks, which is enough for a duration. At 60 frames a
    // second, 120 frames last 2 seconds and the nested 30 last 0.5.
    builder.action = schema::CreateTimelineActionOption(
        builder.fbb, 120, 1.f,
        builder.fbb.CreateVector(std::vector<flatbuffers::Offset<schema::TimelineOption>>{}));
    RefPtr<Node> root(loader.Load(Write("animated.ksb", Plain("root", "", {projectNode}))));
    ASSERT_NE(root, nullptr);

    EXPECT_NE(Kiln::GetComponent<Kiln::AnimationComponent>(root.get()), nullptr);
    EXPECT_FLOAT_EQ(Kiln::GetAnimationDuration(root.get(), "-- ALL --"), 2.0f);
    // The root of the nested file stands in the outer tree under the project node's name, and
    // carries the nested timeline.
    Node* nestedRoot = root->getChildByName("project");
    ASSERT_NE(nestedRoot, nullptr);
    EXPECT_NE(Kiln::GetComponent<Kiln::AnimationComponent>(nestedRoot), nullptr);
    EXPECT_FLOAT_EQ(Kiln::GetAnimationDuration(nestedRoot, "-- ALL --"), 0.5f);
    // Loading only attaches the animation; nothing is playing yet.
    EXPECT_EQ(nestedRoot->getNumberOfRunningActions(), 0);
    // The nested file's nodes reach the same per-node work.
    EXPECT_EQ(calls, (std::vector<std::string>{"Mark()@leaf"}));
}

// ---- Readers --------------------------------------------------------------------------------------------

class TextFieldReaderTest : public NodeLoaderTest
{
protected:
    std::string FieldFile(const std::string& name, schema::ColorValue color)
    {
        Common c;
        c.name = "field";
        c.color = color;
        c.width = 200.f;
        c.height = 40.f;
        // As with the button, the common options and the placeholder are written before the
        // field's table is begun.
        auto common = builder.common(c);
        auto placeholder = builder.fbb.CreateString("Name");
        schema::TextFieldOptionBuilder option(builder.fbb);
        option.add_nodeOptions(common);
        option.add_placeHolderText(placeholder);
        option.add_fontSize(20);
        return Write(name, Plain("root", "", {builder.node("TextField", option.Finish())}));
    }
};

TEST_F(TextFieldReaderTest, TheFileColourBecomesTheTextColourAndTheNodeTurnsWhite)
{
    loader.RegisterFactory<ui::TextField>("TextField");
    // The file's colour lists alpha first, so 255, 255, 0, 0 is opaque red. It comes back as 255,
    // 0, 0, 255 because Color4B puts alpha last.
    RefPtr<Node> root(loader.Load(FieldFile("field.ksb", schema::ColorValue(255, 255, 0, 0))));
    ASSERT_NE(root, nullptr);
    auto* field = dynamic_cast<ui::TextField*>(root->getChildByName("field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getColor(), kiln::Color3B(255, 255, 255));
    // The text colour is kept by the renderer inside the field, so it is read there; the node's
    // own colour is the white checked above.
    auto* renderer = dynamic_cast<kiln::TextFieldTTF*>(field->getVirtualRenderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getTextColorOfField(), kiln::Color4B(255, 0, 0, 255));
    EXPECT_EQ(field->getPlaceHolder(), "Name");
}

TEST_F(TextFieldReaderTest, ANodeThatIsNotATextFieldIsLeftAsTheFactoryMadeIt)
{
    // Registers a class that is no text field under the text field's name, so the reader gets a
    // node it cannot set up. It keeps the node and logs a line.
    loader.RegisterFactory<ui::Layout>("TextField");
    kiln::ScopedLogCapture capture;
    RefPtr<Node> root(loader.Load(FieldFile("wrong.ksb", schema::ColorValue(255, 255, 0, 0))));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1);
    // Fetched by position and not by name, since the node stays as the factory made it and need
    // not carry the file's name.
    EXPECT_NE(dynamic_cast<ui::Layout*>(root->getChildren().at(0)), nullptr);
    EXPECT_TRUE(capture.contains("is not a text field: its colour stays"));
}

TEST_F(NodeLoaderTest, EveryTableNameGetsTheWrapperOfItsEngineReaderAndOtherNamesTheRootReader)
{
    struct Case
    {
        std::string_view name;
        std::function<bool(kiln::Ref*)> is;
    };
    // Takes a null pointer for its static type alone and never follows it. The lambda it returns
    // tests whether a reader can be cast to that type.
    auto of = [](auto* typed)
    { return [](kiln::Ref* r) { return dynamic_cast<decltype(typed)>(r) != nullptr; }; };
    // The first rows pair each table name with its wrapper; "TextField" has a reader class of its
    // own. "button" differs from "Button" only in case and already falls through to the root
    // reader, as "Node" does.
    const std::vector<Case> cases = {
        {"SingleNode", of(static_cast<Reader<kilnstudio::SingleNodeReader>*>(nullptr))},
        {"Sprite", of(static_cast<Reader<kilnstudio::SpriteReader>*>(nullptr))},
        {"Particle", of(static_cast<Reader<kilnstudio::ParticleReader>*>(nullptr))},
        {"Button", of(static_cast<Reader<kilnstudio::ButtonReader>*>(nullptr))},
        {"CheckBox", of(static_cast<Reader<kilnstudio::CheckBoxReader>*>(nullptr))},
        {"ImageView", of(static_cast<Reader<kilnstudio::ImageViewReader>*>(nullptr))},
        {"TextBMFont", of(static_cast<Reader<kilnstudio::TextBMFontReader>*>(nullptr))},
        {"Text", of(static_cast<Reader<kilnstudio::TextReader>*>(nullptr))},
        {"TextField", of(static_cast<TextFieldReader*>(nullptr))},
        {"TextAtlas", of(static_cast<Reader<kilnstudio::TextAtlasReader>*>(nullptr))},
        {"LoadingBar", of(static_cast<Reader<kilnstudio::LoadingBarReader>*>(nullptr))},
        {"Slider", of(static_cast<Reader<kilnstudio::SliderReader>*>(nullptr))},
        {"Layout", of(static_cast<Reader<kilnstudio::LayoutReader>*>(nullptr))},
        {"ScrollView", of(static_cast<Reader<kilnstudio::ScrollViewReader>*>(nullptr))},
        {"PageView", of(static_cast<Reader<kilnstudio::PageViewReader>*>(nullptr))},
        {"ListView", of(static_cast<Reader<kilnstudio::ListViewReader>*>(nullptr))},
        {"Node", of(static_cast<RootNodeReader*>(nullptr))},
        {"button", of(static_cast<RootNodeReader*>(nullptr))},
    };
    for (const Case& c : cases)
    {
        // CreateReader gives a new object whose reference is adopted here, so each reader is freed
        // at the end of its round.
        auto reader = RefPtr<kiln::Ref>::adopt(CreateReader(c.name));
        EXPECT_TRUE(c.is(reader.get())) << c.name;
        if (auto* root = dynamic_cast<RootNodeReader*>(reader.get()); root != nullptr)
        {
            // One class serves many names, so a root reader has to remember the one it was made
            // for: here "Node" and "button", spelled as asked.
            EXPECT_EQ(root->GetName(), c.name);
        }
    }
}

} // namespace
} // namespace QethGames::KilnStudio
