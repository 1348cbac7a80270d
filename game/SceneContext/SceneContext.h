#pragma once

// The root of the screen machinery: the application's services, its one layout loader, the four root
// layers and the scene framework on them (the dialog presenter, the standard dialogs, the scene stack,
// the activity indicator, the keyboard handler, the back-action chain and the money show). Built once
// per run over the application's root node. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/base/RefPtr.h"
#include "framework/Utils/Factory.h"
#include "game/Scene/ItemFocus.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora
{

class ApplicationContext;
class AnimationContext;

namespace Scene
{
class ActivityIndicator;
class BackActionDispatcher;
class DialogBackActionHandler;
class KeyboardHandler;
class PresentableNode;
class Presenter;
class SceneBackActionHandler;
class ScreenMemory;
class Stack;
class SystemBackActionPerformer;
} // namespace Scene

class SceneContext
{
public:
    using ConfirmDialogFactory =
        QethGames::Utils::Factory<Scene::PresentableNode*, std::string_view, std::string_view,
                                  std::function<void(std::optional<bool>)>>;
    using InfoDialogFactory = QethGames::Utils::Factory<Scene::PresentableNode*, std::string_view,
                                                        std::string_view, std::function<void()>>;

    static constexpr std::string_view kDialogLayerLayout = "Scenes/Dialog/Layer.ksb";
    static constexpr std::string_view kScenesLayerLayout = "Scenes/GUI/StackLayer.ksb";
    static constexpr std::string_view kIndicatorLayout = "Scenes/GUI/LoadIndicatorLayer.ksb";
    static constexpr std::string_view kGdprInfoDialogLayout = "Scenes/Dialog/GdprInfoDialog.ksb";

    // The root layers' local z-orders: a dialog covers the scene, a tutorial the dialogs, the activity
    // indicator everything.
    static constexpr int kScenesZ = 0;
    static constexpr int kDialogsZ = 100;
    static constexpr int kTutorialZ = 110;
    static constexpr int kIndicatorZ = 200;

    // Puts the layers on the root node (each at its size) over the services. Null (logged) when a layout
    // the layers need cannot be loaded; then nothing is added to the root.
    [[nodiscard]] static std::shared_ptr<SceneContext> Create(kiln::Node* root,
                                                              std::shared_ptr<ApplicationContext> services);
    ~SceneContext();
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    // Registers on the loader the vocabulary every layout of the application may use: the texts' readers
    // and handlers, the toolkit's classes and handlers and the class "PresentableNode". Returns the loader.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<ApplicationContext>& services,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // Confirmation dialogs of the presenter built with the loader.
    ConfirmDialogFactory
    CreateConfirmDialogFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader) const;
    // Information dialogs of the presenter with the consent layout, built with the loader.
    InfoDialogFactory
    CreateGdprInfoDialogFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader) const;

    // Released in reverse order: the back-action performer and handlers before the dispatchers, the
    // services last. The layers stay in the node tree.
    std::shared_ptr<ApplicationContext> applicationContext;
    std::shared_ptr<Scene::Presenter> presenter;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> nodeLoader;
    ConfirmDialogFactory confirmDialogFactory;
    InfoDialogFactory infoDialogFactory;
    std::shared_ptr<Scene::Stack> stack;
    std::unique_ptr<Scene::KeyboardHandler> keyboardHandler;
    // Lets go of what a screen left once the change has finished.
    std::unique_ptr<Scene::ScreenMemory> screenMemory;
    std::shared_ptr<Scene::ActivityIndicator> activityIndicator;
    std::shared_ptr<Scene::BackActionDispatcher> backActionDispatcher;
    std::shared_ptr<Scene::BackActionDispatcher> sceneBackActionDispatcher;
    std::unique_ptr<Scene::DialogBackActionHandler> dialogBackActionHandler;
    std::unique_ptr<Scene::SceneBackActionHandler> sceneBackActionHandler;
    std::unique_ptr<Scene::SystemBackActionPerformer> systemBackActionPerformer;
    std::shared_ptr<AnimationContext> animationContext;
    // The row the next screen of a location opens at, when another screen asked for one.
    std::shared_ptr<Scene::ItemFocus> itemFocus = std::make_shared<Scene::ItemFocus>();
    // The layer above the dialogs that tutorials show themselves in; held, so it outlives a root that
    // goes before the context.
    kiln::RefPtr<kiln::Node> tutorialLayer;

private:
    explicit SceneContext(std::shared_ptr<ApplicationContext> services);
    bool Build(kiln::Node* root);
};

} // namespace Velmora
