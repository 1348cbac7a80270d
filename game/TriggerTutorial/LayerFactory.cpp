/*
 * Wraps a base screen factory so that a screen comes out with tutorial layers on it while the
 * context has unfinished stages. The constructor fills a loader with the node factories and
 * handlers that the tutorial layouts refer to by name, so it has to finish before a layout is
 * loaded. Create then builds the screen, loads the two tutorial layouts through that loader and
 * attaches one to the screen and the other to the overlay node. Each failure on the tutorial side
 * still returns the screen.
 */
#include "game/TriggerTutorial/LayerFactory.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Character/CharacterAtlas.h"
#include "game/Character/CharacterComponent.h"
#include "game/FullVersion/GameState.h"
#include "game/SceneContext/SceneContext.h"
#include "game/TriggerTutorial/Blocker.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TriggerTutorial/Highlighter.h"
#include "game/TriggerTutorial/MessageLayer.h"
#include "game/TriggerTutorial/PointerAndShadow.h"
#include "game/TriggerTutorial/ScriptManagerComponent.h"
#include "game/Tutorial/IMainTutorialContext.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

namespace
{
using QethGames::KilnStudio::NodeLoader;

// A node factory over a function.
struct Make
{
    std::function<kiln::Node*()> make;
    kiln::Node* Create() const { return make(); }
};

// Panels built through the tutorial's loader while it lives.
struct PanelMaker
{
    // Weak because the loader itself stores the factory that holds this maker: a shared pointer
    // here would make the loader keep itself alive.
    std::weak_ptr<NodeLoader> loader;
    std::string path;

    kiln::Node* Create() const
    {
        // The loader goes with the tutorial; a panel asked for after that is not made.
        const auto locked = loader.lock();
        return locked ? locked->Create(path) : nullptr;
    }
};
} // namespace

LayerServices MakeLayerServices(const SceneContext& sceneContext)
{
    // The values go in by position. Both dispatchers have the same type, so swapping them here or
    // reordering the fields of LayerServices would still compile and exchange their roles.
    return {sceneContext.presenter, sceneContext.backActionDispatcher, sceneContext.sceneBackActionDispatcher,
            NodeHandle<kiln::Node>(sceneContext.tutorialLayer.get())};
}

LayerFactory::LayerFactory(std::shared_ptr<Context> context,
                           std::shared_ptr<TutorialV3::ITutorialContext> mainTutorial, LayerServices services,
                           std::shared_ptr<FullVersion::PortraitValue> portrait,
                           const std::shared_ptr<NodeLoader>& loader, BaseFactory base, LayerLayouts layouts)
    : ScreenDecorator(*loader, std::move(base)), services_(std::move(services)), context_(std::move(context)),
      mainTutorial_(std::move(mainTutorial)), layouts_(std::move(layouts))
{
    loader_->RegisterFactory<Highlighter>("TutorialHighlighter");
    loader_->RegisterFactory<Blocker>("TutorialBlocker");
    loader_->RegisterFactory<Pointer>("TutorialPointer");
    loader_->RegisterFactory<Shadow>("TutorialShadow");
    loader_->RegisterFactory<kiln::Node>("TutorialStartLayer");
    loader_->RegisterFactory<kiln::Node>("ShrampLayer");
    // The lambda captures a copy of the services instead of this, so a layer can be made without
    // reaching back into the factory object. The cast to Layer in Create relies on the layout's
    // root coming from this registration.
    loader_->RegisterFactory(
        "TutorialLayer", Make{[services = services_]() -> kiln::Node* { return Layer::create(services); }});
    loader_->RegisterFactory("DialogTutorialLayer", Make{[presenter = services_.presenter]() -> kiln::Node*
                                                         { return DialogLayer::create(presenter); }});
    ScriptManagerComponent::BindOn(*loader_, context_);
    // Both are held weakly and locked anew for each panel. The factory stores no portrait member,
    // so once its other owners let go, new panels get a null portrait and keep the picture of
    // their layout.
    loader_->RegisterHandler(
        "DialogPanelComponent",
        [context = std::weak_ptr<Context>(context_),
         portrait = std::weak_ptr<FullVersion::PortraitValue>(portrait)](kiln::Node* node, std::string_view,
                                                                         std::string_view)
        {
            if (auto* component = DialogPanelComponent::Create(context.lock(), portrait.lock()))
                node->addComponent(component);
        });
    loader_->RegisterHandler("SmallCharacter",
                             [](kiln::Node* node, std::string_view, std::string_view)
                             {
                                 if (auto* component =
                                         CharacterComponent::Create(DefaultCharacterAtlas::Create()))
                                     node->addComponent(component);
                             });
    // Decided once, when the factory is built: a later change of character does not reach the
    // frame name captured below. Without a context or a character the Jordan frame is used.
    const bool marcus = context_ && context_->GetCharacter() &&
                        context_->GetCharacter()->GetModel() == CharacterModel::Marcus;
    loader_->RegisterHandler<kiln::Sprite>(
        "CharacterRed",
        [frame = std::string(marcus ? "Marcus_1.png" : "Jordan_1.png")](kiln::Sprite* sprite,
                                                                        std::string_view, std::string_view)
        {
            // A frame missing from the cache leaves the sprite as the layout made it.
            if (kiln::SpriteFrame* found = kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
                sprite->setSpriteFrame(found);
        });
    // The message layer receives the panel maker as its own factory and calls it for every
    // message, so the panel layout is loaded at that moment and not here.
    loader_->RegisterFactory("TutorialMessageLayer",
                             Make{[panels = PanelMaker{loader_, layouts_.dialogPanel}]() -> kiln::Node*
                                  { return MessageLayer::create(MessageLayer::PanelFactory(panels)); }});
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    kiln::Node* screen = CreateScreen(size);
    if (screen == nullptr || !context_ || !context_->HasUnfinishedStages())
        return screen;
    // While the main tutorial is active the screen comes back plain. This is checked only when a
    // screen is built, so the triggered layer appears with the next screen built after the main
    // tutorial ends.
    if (mainTutorial_ && mainTutorial_->IsActive())
        return screen;
    // The cast gives null both when nothing was loaded and when the layout's root is of another
    // type, so one check covers the two cases.
    auto* layer = dynamic_cast<Layer*>(loader_->Create(layouts_.layer, size));
    if (layer == nullptr)
    {
        kiln::log("TriggerTutorial: no tutorial layer from \"{}\"", layouts_.layer);
        return screen;
    }
    screen->addChild(layer, kLayerZ);
    layer->SetRoot(screen);
    // A layout without the script handler still plays the tutorials.
    if (QethGames::Kiln::GetComponent<ScriptManagerComponent>(layer) == nullptr)
        if (auto* component = ScriptManagerComponent::Create(context_->GetScriptManager()))
            layer->addComponent(component);
    // Without an overlay node the scene layer is already in place and works alone; only the dialog
    // layer is left out.
    kiln::Node* overlay = services_.overlay.Get();
    if (overlay == nullptr)
        return screen;
    kiln::Node* dialogLayer = loader_->Create(layouts_.dialogLayer, size);
    // Clears the dialog layer of an earlier screen before the new one is judged, so a layout that
    // fails to load leaves the overlay empty and not with a layer from a previous screen.
    overlay->removeAllChildren();
    if (dynamic_cast<DialogLayer*>(dialogLayer) != nullptr)
        overlay->addChild(dialogLayer);
    else
        kiln::log("TriggerTutorial: no dialog tutorial layer from \"{}\"", layouts_.dialogLayer);
    return screen;
}

} // namespace Velmora::TriggerTutorial
