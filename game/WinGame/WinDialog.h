#pragma once

// The last screen of a won play-through: the character's final state, the cross-promotion's start button
// and the close button back to the start screen.

#include <memory>
#include <string_view>

#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"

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
class SceneContext;
class SharedResources;
} // namespace Velmora
namespace Velmora::Scene
{
class Stack;
}

namespace Velmora::WinDialog
{

class WinDialogComponent : public QethGames::Kiln::Component<WinDialogComponent>,
                           public QethGames::Kiln::ILoadable
{
public:
    static constexpr const char* kLayout = "Scenes/Dialog/WinDialog.ksb";

    // Autoreleased; null when allocation fails. Without a stack the close button does nothing.
    [[nodiscard]] static WinDialogComponent* Create(std::shared_ptr<Scene::Stack> stack,
                                                    std::shared_ptr<SharedResources> resources);

    void OnLoad() override;
    // The item's picture from its category's folder; nothing for an item without a sheet.
    void ShowItemIcon(kiln::Node* node, std::string_view item) const;

private:
    WinDialogComponent(std::shared_ptr<Scene::Stack> stack, std::shared_ptr<SharedResources> resources);

    std::shared_ptr<Scene::Stack> stack_;
    std::shared_ptr<SharedResources> resources_;
};

class LayerFactory
{
public:
    // Application scope: the stack and the scene context are held weakly by the loader's handler.
    LayerFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                 const std::shared_ptr<SceneContext>& scenes, const std::shared_ptr<Scene::Stack>& stack);
    // Play-through scope: the scene context's stack.
    LayerFactory(const std::shared_ptr<SceneContext>& scenes,
                 std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora::WinDialog
