#pragma once

// The overlay a tutorial puts on a screen: the shadow, the highlighter that draws the highlighted node
// again above it, the blocker that passes touches to one widget only, the pointer, the message layer, the
// start panel and the confirm buttons, with a back-action handler that can swallow back actions. The
// dialog-scene operations reach the dialog tutorial layer in the scene context's tutorial overlay.
// Children are found by name on load and live as the layer's children. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/BackAction.h"
#include "game/Tutorial/DialogSceneLayer.h"
#include "game/Tutorial/OverlayParts.h"
#include "game/Tutorial/ScreenControls.h"
#include "game/Tutorial/TouchBlocker.h"
#include "game/TutorialV3/MessageLayer.h"
#include "game/TutorialV3/Shadow.h"
#include "game/TutorialV3/WeakNode.h"

namespace Velmora
{
class SceneContext;
}

namespace Velmora::TutorialV3
{

class DialogLayer;

using Action = std::function<void()>;

// The side of the target the arrow stands on; it always points at the target.
enum class PointerEdge : int
{
    Left = 0,
    Top = 1,
    Right = 2,
    Bottom = 3,
};

// Swallows every back action while blocking; registered at the front of the dispatcher while it lives.
class BackActionHandler : public Scene::IBackActionHandler
{
public:
    explicit BackActionHandler(std::shared_ptr<Scene::BackActionDispatcher> dispatcher);
    ~BackActionHandler() override;
    BackActionHandler(const BackActionHandler&) = delete;
    BackActionHandler& operator=(const BackActionHandler&) = delete;

    bool HandleBackAction() override { return block_; }
    void SetBlock(bool block) { block_ = block; }
    bool IsBlocking() const { return block_; }

private:
    std::shared_ptr<Scene::BackActionDispatcher> dispatcher_;
    bool block_ = false;
};

// Draws the highlighted node a second time, in its own drawing order. A node destroyed meanwhile, and one
// that holds the highlighter itself, is skipped.
class Highlighter : public Tutorial::LitNodesWidget
{
public:
    [[nodiscard]] static Highlighter* create();

    // Empties the list, then holds the node when it is not null.
    void Set(kiln::Node* node);
    // The nodes still alive, in order (borrowed).
    std::vector<kiln::Node*> GetNodes() const;

private:
    Highlighter() = default;
    std::vector<kiln::Node*> LitNodes() const override { return GetNodes(); }

    std::vector<WeakNode> nodes_;
};

// Takes every touch while its touch is on; passes it only to the target, and a press released on the
// target runs the tap action.
class Blocker : public Tutorial::TouchBlocker
{
public:
    [[nodiscard]] static Blocker* create();

    // The target (may be null) and a copy of the action (may be empty).
    void SetTarget(kiln::ui::Widget* target, const Action& action) { SetTargetAndTap(target, action); }
    kiln::ui::Widget* GetTarget() const { return Target(); }

private:
    Blocker()
        : TouchBlocker(
              {.claimsEveryTouch = true, .newTargetEndsGesture = true, .tapKeepsActionOfPress = true})
    {
    }
};

// An arrow (the descendant "Pointer") that fades in next to a node and points at it.
class Pointer : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static Pointer* create();

    void OnLoad() override;
    // Puts the arrow on the edge of the node's bounds, or on the opposite edge when the arrow would leave the
    // screen there and fits on that side; fades it in when hidden. Nothing for a null node.
    void SetPointer(kiln::Node* node, PointerEdge edge);
    void Remove(bool animated);

    bool IsShown() const { return shown_ > 0; }
    kiln::Node* GetArrow() const { return arrow_; }

private:
    Pointer() = default;

    kiln::Node* arrow_ = nullptr;
    int shown_ = 0;
};

class Layer : public kiln::Node,
              public QethGames::Kiln::ILoadable,
              public Tutorial::DialogSceneLayer<Layer, DialogLayer, MsgPosition, MessageType, MessageBtnStyle>
{
public:
    // Autoreleased; null when init fails. Either pointer may be null (no dialog layer, no back handler).
    [[nodiscard]] static Layer* create(std::shared_ptr<SceneContext> sceneContext,
                                       std::shared_ptr<Scene::BackActionDispatcher> dispatcher);

    void OnLoad() override;
    // Whether the layout gave every child the layer drives.
    bool IsComplete() const;
    void update(float dt) override;

    void SetScreenNode(kiln::Node* screen) { screen_ = WeakNode(screen); }
    kiln::Node* GetScreenNode() const { return screen_.Get(); }

    void Highlight(kiln::Node* node);
    void ClearHighlights();
    void SetConfirmAction(const Action& action);
    void SetBlockerTarget(kiln::ui::Widget* widget, const Action& action);
    // The widget's next released touch calls the action once; the listener goes with it.
    void TouchActionControl(kiln::ui::Widget* widget, const Action& action);
    void BlockBackActions(bool block);
    void BlockTouches(bool block);
    void ShowMessage(const std::string& key, MsgPosition position, MessageType type, MessageBtnStyle style);
    void HideMessage();
    void ShowStartLayer();
    void ShowStartPanelMessage(const std::string& key, StartDialogType type);
    void HideStartPanelMessage();
    void HideStartLayer();
    void SetPointer(kiln::Node* node, PointerEdge edge);
    void RemovePointer();
    void ListFocusOn(int index, bool animated);
    void SetCloseBtnsEnabled(bool enabled);

    void DialogSceneHighlight(kiln::Node* node);
    // In the topmost dialog; null without a dialog or a dialog tutorial layer (borrowed).
    kiln::Node* DialogSceneFindMarkedNode(const std::string_view* markers, std::size_t count) const;
    void DialogSceneSetConfirmAction(const Action& action);
    void DialogSceneSetBlockerTarget(kiln::ui::Widget* widget, const Action& action);
    // The first child of the scene context's tutorial overlay; null when it is empty (borrowed).
    DialogLayer* GetDialogLayer() const;

    Shadow* GetShadow() const { return parts_.shadow; }
    Highlighter* GetHighlighter() const { return parts_.highlighter; }
    Blocker* GetBlocker() const { return parts_.blocker; }
    Pointer* GetPointer() const { return parts_.pointer; }
    MessageLayer* GetMessageLayer() const { return parts_.messageLayer; }
    ShrampLayer* GetStartPanel() const { return startPanel_; }
    const BackActionHandler* GetBackActionHandler() const { return backActionHandler_.get(); }
    bool IsHighlightShown() const { return highlightShown_; }

private:
    friend struct Kiln::Creation;
    Layer(std::shared_ptr<SceneContext> sceneContext,
          std::shared_ptr<Scene::BackActionDispatcher> dispatcher);

    std::shared_ptr<SceneContext> sceneContext_;
    std::unique_ptr<BackActionHandler> backActionHandler_;
    WeakNode screen_;
    Tutorial::OverlayParts<Shadow, Highlighter, Blocker, Pointer, MessageLayer> parts_;
    ShrampLayer* startPanel_ = nullptr;
    bool highlightShown_ = false;
};

// Shared by both tutorial layers: the confirm buttons take touches and call the action exactly when it
// is set.
void SetConfirmButtons(const std::vector<kiln::ui::Widget*>& buttons, const Action& action);
// Every descendant named "ConfirmButton" that is a widget.
std::vector<kiln::ui::Widget*> FindConfirmButtons(kiln::Node* root);

// Highlighting on either layer: the highlighter and the shadow's window on the node, the highlighter made
// visible on the first; clearing hides the shadow and then the highlighter.
void HighlightOn(Highlighter* highlighter, Shadow* shadow, bool& shown, kiln::Node* node);
void ClearHighlightOn(Highlighter* highlighter, Shadow* shadow, bool& shown);
// Every frame while shown: the shadow's window stays on the highlighted node where it moves.
void FollowHighlight(const Highlighter* highlighter, Shadow* shadow, bool shown);

} // namespace Velmora::TutorialV3
