#pragma once

// The application's root node: the services over the platform's pieces and the scene context on the
// node; the composition root above it is kept alive by the node and pushes the first scene. Main thread
// only.

#include <memory>
#include <string_view>

#include "engine/2d/Node.h"
#include "game/Application/ApplicationContext.h"

namespace Velmora
{

class SceneContext;

namespace FullVersion
{
class MultiApplicationContext;
}

// The node holds the scene context for as long as it lives; the scene context goes before the layers.
class RootWidget : public kiln::Node
{
public:
    static constexpr std::string_view kStartLayout = "Scenes/StartScene/LayerOneCharacter.ksb";

    // Null (logged) when the game's tables cannot be read or the scene context cannot load its layers.
    static RootWidget* create(const kiln::Size& size, ApplicationContext::Platform platform);
    ~RootWidget() override;

    const std::shared_ptr<SceneContext>& GetSceneContext() const { return sceneContext_; }
    // The composition root the node keeps alive (a component holds it); empty until it is set.
    std::shared_ptr<FullVersion::MultiApplicationContext> GetComposition() const
    {
        return composition_.lock();
    }
    // Keeps the composition for as long as the node lives.
    void SetComposition(const std::shared_ptr<FullVersion::MultiApplicationContext>& composition);

private:
    RootWidget() = default;

    std::shared_ptr<SceneContext> sceneContext_;
    std::weak_ptr<FullVersion::MultiApplicationContext> composition_;
};

} // namespace Velmora
