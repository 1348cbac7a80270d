// Feeds arbitrary text to the layout handlers: as a handler string on every node of a small tree that
// holds the node classes and the parts the handlers look for, as the argument of every handler of the
// vocabulary on every node, and to every argument parser. The load pass, entering the scene, the layout
// pass and leaving it then run over the tree. Nothing may crash or hang, and the tree must stay a tree.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "framework/KilnStudio/Context.h"
#include "framework/KilnStudio/ExtendedTextField.h"
#include "fuzz/support/HeadlessDirector.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/Kiln/List.h"
#include "game/Kiln/ScrollTouchDispatcher.h"
#include "game/Kiln/StackLayer.h"
#include "game/KilnContext/KilnContext.h"
#include "game/KilnStudio/Backgrounds.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/KilnStudio/LayoutNodes.h"
#include "tests/game/VocabularyContext.h"

namespace
{

using Velmora::Testing::VocabularyContext;

kiln::Node* Add(kiln::Node* parent, kiln::Node* child, const char* name)
{
    if (child == nullptr)
        std::abort();
    child->setName(name);
    child->setContentSize(kiln::Size(40, 30));
    parent->addChild(child);
    return child;
}

// Five rows of widgets.
class Rows : public Velmora::Kiln::IListItemsSource
{
public:
    int GetCount() override { return 5; }
    kiln::ui::Widget* CreateItem(int, float width) override
    {
        kiln::ui::Widget* row = kiln::ui::Widget::create();
        if (row != nullptr)
            row->setContentSize(kiln::Size(width, 20));
        return row;
    }
    float GetHeight(int from, int to) override { return 20.0f * static_cast<float>(to - from); }
};

kiln::ui::ScrollView* AddScrollView(kiln::Node* parent)
{
    auto* view = static_cast<kiln::ui::ScrollView*>(Add(parent, kiln::ui::ScrollView::create(), "Scroll"));
    view->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
    return view;
}

// The tree: a panel holding a background with its two parts, a label, two buttons, a mask and its
// content, a text field, a sprite, a group with a deep child, a list with its scroll view, a stack layer
// with its two containers, a scroll touch dispatcher over a scroll view with a content and a bar, and a
// portrait's three sprites.
kiln::RefPtr<kiln::Node> MakeTree()
{
    kiln::RefPtr<kiln::Node> root(Velmora::KilnStudio::ExtendedLayout::create());
    root->setName("Root");
    root->setContentSize(kiln::Size(200, 200));
    kiln::Node* background =
        Add(root.get(), Velmora::KilnStudio::BackgroundWithTilesAndGradient::create(), "Background");
    Add(background, Velmora::KilnStudio::ExtendedLayout::create(), "Color");
    Add(background, Velmora::KilnStudio::TileSprite::create(), "Tiles");
    Add(root.get(), kiln::ui::Text::create("A label to fit", "Arial", 12), "Label");
    Add(root.get(), QethGames::KilnStudio::AnimatedSelectableButton::create(), "Button");
    Add(root.get(), QethGames::KilnStudio::AnimatedSelectableButton::create(), "Button");
    Add(root.get(), kiln::Node::create(), "Mask");
    kiln::Node* content = Add(root.get(), kiln::Node::create(), "Content");
    Add(content, kiln::Node::create(), "Inner");
    Add(root.get(), QethGames::KilnStudio::ExtendedTextField::create(), "Field");
    Add(root.get(), kiln::Sprite::create(), "Sprite");
    kiln::Node* group = Add(root.get(), kiln::Node::create(), "Group");
    Add(group, kiln::Node::create(), "Deep");
    kiln::Node* list = Add(root.get(), Velmora::Kiln::List::Create(std::make_shared<Rows>()), "List");
    AddScrollView(list);
    kiln::Node* stack = Add(root.get(), Velmora::Kiln::LoadableStackLayer::create(), "Stack");
    Add(stack, kiln::Node::create(), "PushContent");
    Add(stack, kiln::Node::create(), "PopContent");
    kiln::Node* dispatcher =
        Add(root.get(), Velmora::KilnStudio::ScrollTouchDispatcher::create(), "Dispatcher");
    Add(AddScrollView(dispatcher), kiln::Node::create(), "Content");
    Add(Add(dispatcher, kiln::Node::create(), "VerticalBar"), kiln::Node::create(), "Handle");
    kiln::Node* portrait = Add(root.get(), kiln::Node::create(), "Portrait");
    for (const char* part : {"Head", "Body", "Clothes"})
        Add(portrait, kiln::Sprite::create(), part);
    return root;
}

// Every node of the subtree, each before its children; aborts when a node is met twice or a child does
// not name its parent (a scroll view's children are those of its inner container).
void Collect(kiln::Node* node, std::unordered_set<kiln::Node*>& seen,
             std::vector<kiln::RefPtr<kiln::Node>>& all)
{
    if (!seen.insert(node).second || seen.size() > 10000)
        std::abort();
    all.emplace_back(node);
    const auto* scroll = dynamic_cast<const kiln::ui::ScrollView*>(node);
    const kiln::Node* parent = scroll != nullptr ? scroll->getInnerContainer() : node;
    for (kiln::Node* child : node->getChildren())
    {
        if (child->getParent() != parent)
            std::abort();
        Collect(child, seen, all);
    }
}

std::vector<kiln::RefPtr<kiln::Node>> Nodes(kiln::Node* root)
{
    std::unordered_set<kiln::Node*> seen;
    std::vector<kiln::RefPtr<kiln::Node>> all;
    Collect(root, seen, all);
    return all;
}

void SetHandlerText(kiln::Node* node, std::string_view text)
{
    auto* data =
        dynamic_cast<kilnstudio::ComExtensionData*>(node->getComponent(kilnstudio::ComExtensionData::Name));
    if (data == nullptr)
    {
        data = kilnstudio::ComExtensionData::create();
        if (data == nullptr || !node->addComponent(data))
            return;
    }
    data->setCustomProperty(text);
}

// Every parser over the text; each loop over the pieces must end.
void Parse(std::string_view text)
{
    using namespace Velmora::KilnStudio;
    const auto walk = [text](auto parse)
    {
        PieceIterator pieces(text);
        for (std::size_t steps = 0; !pieces.AtEnd(); ++steps)
        {
            if (steps > text.size() + 1)
                std::abort();
            const PieceIterator before = pieces;
            parse(pieces);
            if (pieces.Rest().data() == before.Rest().data() && !pieces.AtEnd())
                ++pieces;
        }
    };
    (void)ParseFloatArgument(text);
    (void)ParseIntArgument(text);
    (void)ParseHexColor(text);
    (void)ParseColor4BArgument(text);
    (void)ParseColor3BArgument(text);
    (void)ParseBlendFactor(text);
    walk([](PieceIterator& p) { (void)ParsePairArgument(p); });
    walk([](PieceIterator& p) { (void)ParseMarginsArgument(p); });
    walk([](PieceIterator& p) { (void)ParseBlendFuncArgument(p); });
    walk([](PieceIterator& p) { (void)ParseCallArgument(p); });
    walk([](PieceIterator& p) { (void)ParseMarginValues(p); });
    walk([](PieceIterator& p) { (void)ParseMargins(p); });
    walk([](PieceIterator& p) { (void)ParseBoundsTarget(p); });
    walk([](PieceIterator& p) { (void)ParseScaleOption(p); });
    (void)ParseBoxLayoutArguments(text);
    for (const char* name : {"Fit", "Fill", "FreeFit", "FreeFill"})
        (void)ParseFitBoundsArguments(name, text);
    for (const char* name : {"MoveTo", "MoveBy"})
        (void)ParseMoveToBoundsArguments(name, text);
    for (const char* name : {"MinMaxSize", "MinSize", "MaxSize", "MinMaxWidth", "MinMaxHeight", "MinWidth",
                             "MinHeight", "MaxWidth", "MaxHeight"})
        (void)ParseMinMaxSizeArguments(name, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    static const VocabularyContext vocabulary;
    kiln::ScopedLogCapture quiet;
    const std::string text(reinterpret_cast<const char*>(data), data != nullptr ? size : 0);
    Parse(text);
    {
        const kiln::RefPtr<kiln::Node> root = MakeTree();
        // As a handler string, children before parents as the loader finishes them.
        std::vector<kiln::RefPtr<kiln::Node>> nodes = Nodes(root.get());
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        {
            SetHandlerText(it->get(), text);
            vocabulary.context.ApplyHandlers(it->get());
        }
        // As the argument of every handler, on every node still in the tree.
        for (const std::string& name : vocabulary.names)
            for (const kiln::RefPtr<kiln::Node>& node : Nodes(root.get()))
                vocabulary.context.CallHandler(node.get(), name, text);
        QethGames::Kiln::RunLoadPass(root.get());
        root->onEnter();
        QethGames::Kiln::RunLayoutPass(root.get());
        (void)Nodes(root.get());
        velmora::fuzz::drawFrame(*root);
        root->onExit();
    }
    velmora::fuzz::finishInput();
    return 0;
}
