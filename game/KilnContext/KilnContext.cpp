#include "game/KilnContext/KilnContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/BoxLayout.h"
#include "framework/Kiln/KeyboardHandler.h"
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
#include "game/Kiln/StackLayer.h"
#include "game/KilnStudio/Backgrounds.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/KilnStudio/LayoutNodes.h"
#include "game/KilnStudio/SideLayout.h"

namespace Velmora
{

namespace
{

using QethGames::KilnStudio::Context;
using QethGames::KilnStudio::NodeLoader;

// ---- Arguments ------------------------------------------------------------------------------------------

// The pieces of an argument; a piece that is not there reads as empty text.
class Pieces
{
public:
    explicit Pieces(std::string_view argument)
    {
        for (KilnStudio::PieceIterator it(argument); !it.AtEnd(); ++it)
            pieces_.push_back(*it);
    }

    bool Has(std::size_t index) const { return index < pieces_.size(); }
    std::string_view operator[](std::size_t index) const
    {
        return Has(index) ? pieces_[index] : std::string_view();
    }
    const std::vector<std::string_view>& All() const { return pieces_; }

private:
    std::vector<std::string_view> pieces_;
};

std::vector<std::string> Names(const Pieces& pieces)
{
    return {pieces.All().begin(), pieces.All().end()};
}

// Attaches the component when it was made; a node refuses a second component of a kind.
void Attach(kiln::Node* node, kiln::Component* component)
{
    if (node != nullptr && component != nullptr)
        (void)node->addComponent(component);
}

// The component of a layout target list: no names, one name (the whole text) or a list of names.
template <class Component> Component* CreateForTargets(std::string_view argument)
{
    if (argument.empty())
        return Component::Create();
    if (argument.find(',') != std::string_view::npos)
        return Component::Create(Names(Pieces(argument)));
    return Component::Create(std::string(argument));
}

// ---- Handlers -------------------------------------------------------------------------------------------

template <class Constraint> void ResizeToNode(kiln::Node* node, std::string_view argument, std::uint32_t axes)
{
    const Pieces pieces(argument);
    float width = 0.0f;
    float height = 0.0f;
    if (axes == Kiln::ResizeBoth)
    {
        if (pieces.Has(1) && pieces.Has(2))
        {
            width = KilnStudio::ParseFloatArgument(pieces[1]);
            height = KilnStudio::ParseFloatArgument(pieces[2]);
        }
    }
    else
        width = height = KilnStudio::ParseFloatArgument(pieces[1]);
    Attach(node, Constraint::Create(width, height, std::string(pieces[0]), axes));
}

template <class Constraint, std::uint32_t Axes>
void ResizeHandler(kiln::Node* node, std::string_view, std::string_view argument)
{
    ResizeToNode<Constraint>(node, argument, Axes);
}

template <std::int32_t Axis>
void ResizeToSibling(kiln::Node* node, std::string_view, std::string_view argument)
{
    const Pieces pieces(argument);
    Attach(node, Kiln::ResizeAccordingToSiblingConstraint::Create(
                     std::string(pieces[0]), KilnStudio::ParseFloatArgument(pieces[1]), Axis));
}

void HandleSetGradientOpacity(kiln::Node* node, std::string_view, std::string_view argument)
{
    const Pieces pieces(argument);
    if (pieces.Has(1))
        KilnStudio::SetGradientOpacity(node, KilnStudio::ParseIntArgument(pieces[0]),
                                       KilnStudio::ParseIntArgument(pieces[1]));
}

void HandleSetBlendFunc(kiln::Node* node, std::string_view, std::string_view argument)
{
    KilnStudio::PieceIterator pieces(argument);
    if (const std::optional<kiln::BlendFunc> blend = KilnStudio::ParseBlendFuncArgument(pieces))
        KilnStudio::SetBlendFunc(node, *blend);
}

void HandleList(Kiln::List* list, std::string_view, std::string_view argument)
{
    const Pieces pieces(argument);
    list->SetSpacing(KilnStudio::ParseFloatArgument(pieces[0]));
    if (pieces.Has(1))
        list->SetTopPadding(KilnStudio::ParseFloatArgument(pieces[1]));
    if (pieces.Has(2))
        list->SetBottomPadding(KilnStudio::ParseFloatArgument(pieces[2]));
    if (pieces.Has(3))
        list->SetScrollMargin(KilnStudio::ParseFloatArgument(pieces[3]));
}

void HandleButtonsGroup(kiln::Node* node, std::string_view, std::string_view argument)
{
    const Pieces pieces(argument);
    std::optional<int> selection;
    if (pieces.Has(1))
        selection = KilnStudio::ParseIntArgument(pieces[1]);
    Attach(node, Kiln::ButtonsGroupComponent::Create(std::string(pieces[0]), selection, false, false));
}

void HandleBackground(KilnStudio::BackgroundWithTilesAndGradient* node, std::string_view,
                      std::string_view argument)
{
    const Pieces pieces(argument);
    std::optional<kiln::Color4B> colors[4];
    for (std::size_t i = 0; i < 4; ++i)
        if (!(colors[i] = KilnStudio::ParseColor4BArgument(pieces[i])))
            return;
    node->SetColors(*colors[0], *colors[1], *colors[2], *colors[3]);
}

// The handler keeps the atlas alive and shares it with every node it attaches a portrait to.
Context::Handler CharacterHandler(std::shared_ptr<ICharacterAtlas> atlas)
{
    return [atlas = std::move(atlas)](kiln::Node* node, std::string_view, std::string_view)
    { Attach(node, CharacterComponent::Create(atlas)); };
}

void HandleScroll(kiln::Node* node, std::string_view, std::string_view argument)
{
    KilnStudio::PieceIterator pieces(argument);
    Attach(node, Kiln::ScrollComponent::Create(
                     KilnStudio::ParseMarginsArgument(pieces).value_or(kiln::ui::Margin())));
}

void HandleKeyboard(kiln::Node* node, std::string_view, std::string_view argument)
{
    Attach(node, argument.empty()
                     ? QethGames::Kiln::KeyboardHandlerComponent::create()
                     : QethGames::Kiln::KeyboardHandlerComponent::create(Names(Pieces(argument))));
}

void HandleColorShader(kiln::Node* node, std::string_view, std::string_view argument)
{
    Kiln::ColorShaderComponent* shader = Kiln::ColorShaderComponent::Create();
    if (shader == nullptr)
        return;
    if (const std::optional<kiln::Color3B> color = KilnStudio::ParseColor3BArgument(argument))
        shader->SetColor(*color);
    Attach(node, shader);
}

void HandleGradientShader(kiln::Node* node, std::string_view, std::string_view argument)
{
    Kiln::GradientShaderComponent* shader = Kiln::GradientShaderComponent::Create();
    if (shader == nullptr)
        return;
    const Pieces pieces(argument);
    const std::optional<kiln::Color3B> start = KilnStudio::ParseColor3BArgument(pieces[0]);
    const std::optional<kiln::Color3B> end = KilnStudio::ParseColor3BArgument(pieces[1]);
    if (start && end)
        shader->SetColors(*start, *end);
    Attach(node, shader);
}

void HandleBlurShader(kiln::Node* node, std::string_view, std::string_view argument)
{
    Kiln::BlurShaderComponent* shader = Kiln::BlurShaderComponent::Create();
    if (shader == nullptr)
        return;
    shader->SetRadius(KilnStudio::ParseFloatArgument(argument));
    Attach(node, shader);
}

void HandleChangeParent(kiln::Node* node, std::string_view, std::string_view argument)
{
    const Pieces pieces(argument);
    if (pieces.Has(1))
        KilnStudio::ChangeParent(node, pieces[0], pieces[1]);
}

void HandleOutline(kiln::ui::Text* node, std::string_view, std::string_view argument)
{
    const Pieces pieces(argument);
    if (const std::optional<kiln::Color4B> color = KilnStudio::ParseColor4BArgument(pieces[0]))
        node->enableOutline(*color, KilnStudio::ParseIntArgument(pieces[1]));
}

// A handler that attaches the component its creation makes, whatever the argument.
template <auto Create> void Attaching(kiln::Node* node, std::string_view, std::string_view)
{
    Attach(node, Create());
}

// ---- Registrations --------------------------------------------------------------------------------------

template <class T> Context::NodeFactory Standard()
{
    return Context::NodeFactory(QethGames::KilnStudio::StandardCreation<T>());
}

class Vocabulary
{
public:
    explicit Vocabulary(KilnContext::Registrar& registrar) : registrar_(registrar) {}

    template <class T> void Factory(std::string_view name) { registrar_.Factory(name, Standard<T>()); }
    void Handler(std::string_view name, Context::Handler handler)
    {
        registrar_.Handler(name, std::move(handler), nullptr);
    }
    // Through the loader's typed form: a node of another class skips it.
    template <class T, class F> void TypedHandler(std::string_view name, F handler)
    {
        registrar_.Handler(name, NodeLoader::TypedHandler<T>(std::move(handler)), &typeid(T));
    }

private:
    KilnContext::Registrar& registrar_;
};

// Registers on a loader.
class LoaderRegistrar : public KilnContext::Registrar
{
public:
    explicit LoaderRegistrar(NodeLoader& loader) : loader_(loader) {}
    void Factory(std::string_view name, Context::NodeFactory factory) override
    {
        loader_.RegisterFactory(name, std::move(factory));
    }
    void Handler(std::string_view name, Context::Handler handler, const std::type_info*) override
    {
        loader_.RegisterHandler(name, std::move(handler));
    }

private:
    NodeLoader& loader_;
};

} // namespace

std::shared_ptr<NodeLoader> KilnContext::BindNodeLoader(const std::shared_ptr<NodeLoader>& loader)
{
    KILN_CHECK_RETURN(loader != nullptr, nullptr, "LAYOUT: no loader to bind the vocabulary to");
    LoaderRegistrar registrar(*loader);
    RegisterVocabulary(registrar);
    return loader;
}

void KilnContext::RegisterVocabulary(Registrar& registrar)
{
    Vocabulary v(registrar);
    using namespace KilnStudio;
    using Kiln::ResizeAccordingToChildConstraint;
    using Kiln::ResizeAccordingToNodeConstraint;

    // 1. Node classes.
    v.Factory<ExtendedButton>("Button");
    v.Factory<QethGames::KilnStudio::AnimatedButton>("AnimatedButton");
    v.Factory<QethGames::KilnStudio::AnimatedSelectableButton>("AnimatedSelectableButton");
    v.Factory<QethGames::KilnStudio::ExtendedTextField>("TextField");
    v.Factory<ExtendedLayout>("Layout");
    v.Factory<Kiln::Canvas>("Canvas");
    v.Factory<kiln::ui::Widget>("Widget");
    v.Factory<TileSprite>("TileSprite");
    v.Factory<Kiln::LoadableStackLayer>("StackLayer");
    v.Factory<kiln::Node>("RadialProgressBar");
    v.Factory<LabelTextColor>("TextColor");

    // 2. Layouts, constraints, node operations and label constraints.
    v.Handler("BoxLayout", [](kiln::Node* node, std::string_view, std::string_view argument)
              { Attach(node, CreateBoxLayout(argument)); });
    v.Handler("SideLayout", [](kiln::Node* node, std::string_view, std::string_view argument)
              { Attach(node, CreateSideLayout(argument)); });
    const auto fit = [](kiln::Node* node, std::string_view name, std::string_view argument)
    { Attach(node, CreateFitBoundsConstraint(name, argument)); };
    for (const char* name : {"Fit", "Fill", "FreeFit", "FreeFill"})
        v.Handler(name, fit);
    const auto move = [](kiln::Node* node, std::string_view name, std::string_view argument)
    { Attach(node, CreateMoveToBoundsConstraint(name, argument)); };
    for (const char* name : {"MoveTo", "MoveBy"})
        v.Handler(name, move);
    const auto minMax = [](kiln::Node* node, std::string_view name, std::string_view argument)
    { Attach(node, CreateMinMaxSizeConstraint(name, argument)); };
    for (const char* name : {"MinMaxSize", "MinSize", "MaxSize", "MinMaxWidth", "MinMaxHeight", "MinWidth",
                             "MinHeight", "MaxWidth", "MaxHeight"})
        v.Handler(name, minMax);
    v.Handler("ResizeAccordingToChild", ResizeHandler<ResizeAccordingToChildConstraint, Kiln::ResizeBoth>);
    v.Handler("ResizeAccordingToChildWidth",
              ResizeHandler<ResizeAccordingToChildConstraint, Kiln::ResizeWidth>);
    v.Handler("ResizeAccordingToChildHeight",
              ResizeHandler<ResizeAccordingToChildConstraint, Kiln::ResizeHeight>);
    v.Handler("ResizeAccordingToNode", ResizeHandler<ResizeAccordingToNodeConstraint, Kiln::ResizeBoth>);
    v.Handler("ResizeAccordingToNodeWidth",
              ResizeHandler<ResizeAccordingToNodeConstraint, Kiln::ResizeWidth>);
    v.Handler("ResizeAccordingToNodeHeight",
              ResizeHandler<ResizeAccordingToNodeConstraint, Kiln::ResizeHeight>);
    v.Handler("ResizeAccordingToSiblingWidth",
              ResizeToSibling<Kiln::ResizeAccordingToSiblingConstraint::WidthAxis>);
    v.Handler("ResizeAccordingToSiblingHeight",
              ResizeToSibling<Kiln::ResizeAccordingToSiblingConstraint::HeightAxis>);
    v.Handler("SetGradientOpacity", HandleSetGradientOpacity);
    v.Handler("SetBlendFunc", HandleSetBlendFunc);
    v.Handler("AutoResizeHeight", Attaching<&Kiln::AutoResizeHeightLabelConstraint::Create>);
    v.Handler("MaxLinesCount", [](kiln::Node* node, std::string_view, std::string_view argument)
              { Attach(node, Kiln::MaxLinesCountLabelConstraint::Create(ParseIntArgument(argument))); });

    // 3. Lists, animations, button groups and backgrounds.
    v.TypedHandler<Kiln::List>("List", HandleList);
    v.Handler("PlayAnimation", [](kiln::Node* node, std::string_view, std::string_view argument)
              { QethGames::Kiln::PlayAnimation(node, argument, true); });
    v.Handler("PlayAnimationRecursive", [](kiln::Node* node, std::string_view, std::string_view argument)
              { PlayAnimationRecursive(node, argument); });
    v.Handler("ButtonsGroup", HandleButtonsGroup);
    v.TypedHandler<BackgroundWithTilesAndGradient>("Background", HandleBackground);
    v.Factory<BackgroundWithTilesAndGradient>("Background");

    // 4. Character portraits, each handler over one atlas made here and shared by all its nodes.
    v.Handler("Character", CharacterHandler(DefaultCharacterAtlas::CreateFromTextures()));
    v.Handler("SmallCharacter", CharacterHandler(DefaultCharacterAtlas::Create()));

    // 5. Keyboard, scrolling, layout passes, shaders, labels and tree changes.
    v.Handler("KeyboardHandler", HandleKeyboard);
    v.Handler("Scroll", HandleScroll);
    v.Handler("ScrollBar", Attaching<&Kiln::ScrollBarComponent::Create>);
    v.Handler("Layout", [](kiln::Node* node, std::string_view, std::string_view argument)
              { Attach(node, CreateForTargets<Kiln::LayoutChildrenComponent>(argument)); });
    v.Handler("IgnoreBoxLayout", [](kiln::Node* node, std::string_view, std::string_view)
              { QethGames::Kiln::IgnoreInBoxLayout(node); });
    v.TypedHandler<QethGames::KilnStudio::ExtendedTextField>(
        "NumbersKeyboard", [](QethGames::KilnStudio::ExtendedTextField* field, std::string_view,
                              std::string_view) { field->SetKeyboardType(1); });
    v.Handler("AutoLayout", [](kiln::Node* node, std::string_view, std::string_view argument)
              { Attach(node, CreateForTargets<Kiln::AutoLayoutComponent>(argument)); });
    v.Handler("ColorShader", HandleColorShader);
    v.Handler("GradientShader", HandleGradientShader);
    v.Handler("BlurShader", HandleBlurShader);
    v.Handler("ShortenLabel", Attaching<&Kiln::LabelShortenerComponent::Create>);
    v.Handler("LabelWithEnding", Attaching<&Kiln::LabelWithEndingComponent::Create>);
    v.Handler("Marker", [](kiln::Node* node, std::string_view, std::string_view argument)
              { Attach(node, Kiln::Marker::Create(Names(Pieces(argument)))); });
    v.Handler("ChangeParent", HandleChangeParent);
    v.Handler("SetZOrder", [](kiln::Node* node, std::string_view, std::string_view argument)
              { node->setLocalZOrder(ParseIntArgument(argument)); });

    // 6. Scroll dispatch, effects, masks and outlines.
    v.Factory<ScrollTouchDispatcher>("ScrollTouchDispatcher");
    v.Handler("ScrollDetector", Attaching<&ScrollRegistrar::Create>);
    v.Factory<GreyScaleEffect>("GreyScaleEffect");
    v.Handler("MaskComponent", Attaching<&Kiln::MaskComponent::Create>);
    v.TypedHandler<kiln::ui::Text>("Outline", HandleOutline);
}

} // namespace Velmora
