#pragma once

// The node classes and handlers of the tutorial's layouts, and the loading of the two overlays a screen
// gets while the tutorial runs. Main thread only.

#include <memory>
#include <string_view>

#include "engine/math/Vec2.h"
#include "game/TutorialV3/OverlayContext.h"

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
}

namespace Velmora::TutorialV3
{

class Layer;
class DialogLayer;
class Pointer;

inline constexpr std::string_view kLayerLayout = "Scenes/TutorialV3/Layer.ksb";
inline constexpr std::string_view kDialogLayerLayout = "Scenes/TutorialV3/DialogLayer.ksb";
inline constexpr std::string_view kDialogPanelLayout = "Scenes/TutorialV3/DialogPanel.ksb";
inline constexpr std::string_view kPointerLayout = "Scenes/TutorialV3/Pointer.ksb";

// Registers on the loader "TutorialHighlighter", "TutorialBlocker", "TutorialPointer", "TutorialShadow",
// "TutorialStartLayer", "ShrampLayer", "TutorialLayer", "DialogTutorialLayer", the handlers
// "DialogPanelComponent", "SmallCharacter" and "CharacterRed" (sprites), and "TutorialMessageLayer",
// whose panels load with this loader (held weakly: each message layer keeps it alive). The script
// manager's handler "ScriptManagerComponent" is the tutorial context's to register. The loader and the
// context are required (MissingService); without a scene context (a layout check outside a
// play-through) the layers have no dialog overlay and no back actions.
void BindOverlayNodes(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                      const std::shared_ptr<const OverlayContext>& context,
                      const std::shared_ptr<SceneContext>& sceneContext);

// The screen's tutorial layer, added to the screen at local Z order 300, and a fresh dialog tutorial
// layer as the only child of the scene context's tutorial overlay. Nothing is added (logged) when a
// layout does not load or lacks a child the overlays drive; returns the screen's layer or null.
Layer* AddOverlays(const QethGames::KilnStudio::NodeLoader& loader,
                   const std::shared_ptr<SceneContext>& sceneContext, kiln::Node* screen, kiln::Vec2 size);

inline constexpr int kLayerZOrder = 300;

// The vocabulary of the item cells' pointer layout: "TutorialPointer" and the handler
// "PlayAnimation(<timeline>)", which plays the node's timeline looped.
void BindPointerNodes(QethGames::KilnStudio::NodeLoader& loader);
// The pointer of kPointerLayout, loaded on a loader of its own with that vocabulary and nodding ("Point");
// autoreleased, null (logged once) when the layout gives no pointer.
Pointer* LoadItemPointer();

} // namespace Velmora::TutorialV3
