#pragma once

// The application's root node: the services over the platform's pieces, the scene context on the node
// and the start screen pushed as the first scene. Main thread only.

#include <memory>
#include <string_view>

#include "engine/2d/Node.h"
#include "game/Application/ApplicationContext.h"

namespace Velmora
{

class SceneContext;

// The node holds the scene context for as long as it lives; the scene context goes before the layers.
class RootWidget : public kiln::Node
{
public:
    static constexpr std::string_view kStartLayout = "Scenes/StartScene/LayerOneCharacter.ksb";

    // Null (logged) when the game's tables cannot be read or the scene context cannot load its layers.
    static RootWidget* create(const kiln::Size& size, ApplicationContext::Platform platform);
    ~RootWidget() override;

    const std::shared_ptr<SceneContext>& GetSceneContext() const { return sceneContext_; }

private:
    RootWidget() = default;

    std::shared_ptr<SceneContext> sceneContext_;
};

// The root node of the director's visible size (the default surface's when that has no area). Null
// (logged) when a required table or layout is missing: the caller stops the program then.
RootWidget* CreateRootWidget(ApplicationContext::Platform platform = {});

} // namespace Velmora
