/*
 * Teaches a layout loader the tutorial's node classes and component handlers, and builds overlays
 * from the layouts that use them. BindOverlayNodes has to fill a loader before AddOverlays loads
 * with it, because the casts there expect the registered classes. The registered functions run
 * later, while a layout loads, so they reach the scene context and the loader through weak
 * pointers and cope with either being gone. LoadItemPointer stands apart: it fills a short-lived
 * loader of its own with the small pointer vocabulary.
 */
#include "game/TutorialV3/OverlayNodes.h"

#include <functional>
#include <utility>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Character/CharacterAtlas.h"
#include "game/Character/CharacterComponent.h"
#include "game/SceneContext/SceneContext.h"
#include "game/TutorialV3/DialogLayer.h"
#include "game/TutorialV3/Layer.h"
#include "game/TutorialV3/MessageLayer.h"
#include "game/TutorialV3/Shadow.h"

namespace Velmora::TutorialV3
{

namespace
{

constexpr kiln::Logger logger{"TUTORIAL"};

// Gives a plain callable the Create() member that NodeFactory is built on, so that a lambda with
// captures can serve as a node factory.
struct Maker
{
    std::function<kiln::Node*()> make;
    kiln::Node* Create() const { return make(); }
};

template <class F> QethGames::KilnStudio::Context::NodeFactory Factory(F make)
{
    return QethGames::KilnStudio::Context::NodeFactory(Maker{std::move(make)});
}

} // namespace

void BindOverlayNodes(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                      const std::shared_ptr<const OverlayContext>& overlayContext,
                      const std::shared_ptr<SceneContext>& sceneContext)
{
    (void)Require(loader, "TutorialV3", "the tutorial's node loader");
    // Both requirements are checked before the first registration. The lambdas below capture this
    // wrapper by value, so they don't depend on the caller's pointer after the call.
    const RequiredOverlayContext context(overlayContext, "TutorialV3", "the overlay context");
    loader->RegisterFactory<Highlighter>("TutorialHighlighter");
    loader->RegisterFactory<Blocker>("TutorialBlocker");
    loader->RegisterFactory<Pointer>("TutorialPointer");
    loader->RegisterFactory<Shadow>("TutorialShadow");
    loader->RegisterFactory("TutorialStartLayer", Factory([context] { return StartLayer::create(context); }));
    loader->RegisterFactory("ShrampLayer", Factory([context] { return ShrampLayer::create(context); }));
    // Weak: the loader belongs to screen factories the scene context holds. A layer made after the scene
    // context went, or without one, has no back actions and no dialog overlay.
    const std::weak_ptr<SceneContext> scenes = sceneContext;
    loader->RegisterFactory("TutorialLayer",
                            Factory(
                                [scenes]
                                {
                                    // The local shared pointer keeps the scene context alive while
                                    // its dispatcher is read and the layer is created.
                                    const std::shared_ptr<SceneContext> locked = scenes.lock();
                                    return Layer::create(locked,
                                                         locked ? locked->backActionDispatcher : nullptr);
                                }));
    loader->RegisterFactory("DialogTutorialLayer",
                            Factory(
                                [scenes]
                                {
                                    const std::shared_ptr<SceneContext> locked = scenes.lock();
                                    return DialogLayer::create(locked ? locked->presenter : nullptr);
                                }));
    loader->RegisterHandler("DialogPanelComponent",
                            [context](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // Create may give null; the node then stays in the layout without
                                // the component.
                                if (DialogPanelComponent* panel = DialogPanelComponent::Create(context))
                                    (void)node->addComponent(panel);
                            });
    loader->RegisterHandler(
        "SmallCharacter",
        [atlas = DefaultCharacterAtlas::Create()](kiln::Node* node, std::string_view, std::string_view)
        {
            if (CharacterComponent* character = CharacterComponent::Create(atlas))
                (void)node->addComponent(character);
        });
    loader->RegisterHandler<kiln::Sprite>(
        "CharacterRed",
        [context](kiln::Sprite* sprite, std::string_view, std::string_view)
        {
            // The portrait is read when the sprite is loaded, not when the handler is bound, so
            // each newly loaded layout shows the current choice. No portrait, or a model other
            // than Marcus, selects Jordan_1.png.
            const std::optional<Portrait> portrait = context->CurrentPortrait();
            const bool marcus = portrait && portrait->model == CharacterModel::Marcus;
            // If the frame is not in the cache, the sprite keeps the frame its layout gave it.
            if (kiln::SpriteFrame* frame = kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                    marcus ? "Marcus_1.png" : "Jordan_1.png"))
                sprite->setSpriteFrame(frame);
        });
    loader->RegisterFactory(
        "TutorialMessageLayer",
        Factory(
            [weak = std::weak_ptr<QethGames::KilnStudio::NodeLoader>(loader)]() -> kiln::Node*
            {
                // Each message layer keeps the loader its panels load with; none is made once it is gone.
                std::shared_ptr<QethGames::KilnStudio::NodeLoader> kept = weak.lock();
                // The strong pointer moves on into the message layer's own function, so panels can
                // still be loaded after the other owners let go of the loader. If it was already
                // gone, the function gives null.
                return MessageLayer::create([kept]() -> kiln::Node*
                                            { return kept ? kept->Create(kDialogPanelLayout) : nullptr; });
            }));
}

void BindPointerNodes(QethGames::KilnStudio::NodeLoader& loader)
{
    // The name is the one BindOverlayNodes uses, so both vocabularies give the same class for it.
    loader.RegisterFactory<Pointer>("TutorialPointer");
    loader.RegisterHandler("PlayAnimation", [](kiln::Node* node, std::string_view, std::string_view timeline)
                           { QethGames::Kiln::PlayAnimation(node, timeline, true); });
}

Pointer* LoadItemPointer()
{
    // The loader dies at the end of this function; only the loaded node goes to the caller.
    QethGames::KilnStudio::NodeLoader loader;
    BindPointerNodes(loader);
    // The cast turns a failed load and a root node of another class into the same null, so one
    // check covers both.
    auto* pointer = dynamic_cast<Pointer*>(loader.Create(kPointerLayout));
    if (pointer == nullptr)
    {
        logger.warningOnce("no item pointer: {} did not give a tutorial pointer", kPointerLayout);
        return nullptr;
    }
    // The hand nods while it is shown, as the screen layer's pointer does.
    QethGames::Kiln::PlayAnimation(pointer, "Point", true);
    return pointer;
}

Layer* AddOverlays(const QethGames::KilnStudio::NodeLoader& loader,
                   const std::shared_ptr<SceneContext>& sceneContext, kiln::Node* screen, kiln::Vec2 size)
{
    KILN_CHECK_RETURN(screen != nullptr, nullptr, logger, "tutorial layer refused: no screen");
    kiln::Node* loaded = loader.Create(kLayerLayout, size);
    auto* layer = dynamic_cast<Layer*>(loaded);
    KILN_CHECK_RETURN(layer != nullptr && layer->IsComplete(), nullptr, logger,
                      "no tutorial layer: {} did not give a whole tutorial layer", kLayerLayout);
    // The screen does not own the layer until the end of the function. This reference holds it
    // while the dialog layout loads and the old overlay children are removed, and lets it go on an
    // early return.
    const kiln::RefPtr<kiln::Node> keptLayer(layer);
    // Without a scene context (gone, or a layout check outside a play-through) there is no dialog overlay.
    kiln::Node* overlay = sceneContext ? sceneContext->tutorialLayer : nullptr;
    if (overlay != nullptr)
    {
        auto* dialogLayer = dynamic_cast<DialogLayer*>(loader.Create(kDialogLayerLayout, size));
        // Checked before the overlay or the screen is touched: on failure the overlay keeps its
        // old children and the screen gets no layer.
        KILN_CHECK_RETURN(dialogLayer != nullptr && dialogLayer->IsComplete(), nullptr, logger,
                          "no tutorial layer: {} did not give a whole dialog tutorial layer",
                          kDialogLayerLayout);
        // A dialog layer left from an earlier screen goes first, so calling this again replaces it
        // instead of stacking a second one.
        overlay->removeAllChildren();
        overlay->addChild(dialogLayer);
    }
    screen->addChild(layer, kLayerZOrder);
    layer->SetScreenNode(screen);
    return layer;
}

} // namespace Velmora::TutorialV3
