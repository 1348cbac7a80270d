#pragma once

#include "game/TriggerTutorial/NodeHandle.h"
#include "game/TriggerTutorial/Overlay.h"
#include "game/Tutorial/DialogSceneLayer.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Scene
{
class BackActionDispatcher;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::TriggerTutorial
{

class BackActionHandler;
class DialogLayer;

// What the tutorial layers use of the screen machinery: the dialogs' presenter, the two back-action
// dispatchers and the overlay node above the dialogs that holds the dialog tutorial layer.
struct LayerServices
{
    std::shared_ptr<Scene::Presenter> presenter;
    std::shared_ptr<Scene::BackActionDispatcher> backActions;
    std::shared_ptr<Scene::BackActionDispatcher> nestedBackActions;
    NodeHandle<kiln::Node> overlay;
};

// The dialog tutorial layer: the same parts above the open dialogs, finding its targets in the top dialog.
class DialogLayer : public Overlay
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static DialogLayer* create(std::shared_ptr<Scene::Presenter> presenter);

    // An empty list finds the first node of the top dialog that carries a marker.
    kiln::Node* FindInTopDialog(const std::vector<std::string>& names) const;

private:
    explicit DialogLayer(std::shared_ptr<Scene::Presenter> presenter);

    std::shared_ptr<Scene::Presenter> presenter_;
};

// The scene's tutorial layer, above the scene layer under which it was placed. Scripts drive it; the
// dialog-scene operations reach the dialog layer in the overlay node and do nothing without one.
class Layer : public Overlay,
              public Tutorial::DialogSceneLayer<Layer, DialogLayer, MsgPosition, MessageType, MessageBtnStyle>
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static Layer* create(LayerServices services);
    ~Layer() override;

    void SetRoot(kiln::Node* root) { root_ = root; }
    kiln::Node* GetRoot() const { return root_.Get(); }
    DialogLayer* GetDialogLayer() const;

    void TouchActionControl(kiln::ui::Widget* widget, const std::function<void()>& action);
    void BlockBackActions(bool blocked);
    bool AreBackActionsBlocked() const;
    void ListFocusOn(int index, bool animated);
    void SetCloseBtnsEnabled(bool enabled);

    void DialogSceneHighlight(kiln::Node* node);
    kiln::Node* DialogSceneFind(const std::vector<std::string>& names) const;
    void DialogSceneSetConfirmAction(const std::function<void()>& action);
    void DialogSceneBlockerInsertTarget(kiln::ui::Widget* target, std::function<void()> onTap);

    // Null for an empty list or when no dialog is open.
    kiln::Node* FindInTopDialog(const std::vector<std::string>& names) const;
    void ZDialogSceneHighlight(const std::vector<std::string>& names);
    void ZDialogScenePoint(const std::vector<std::string>& names, PointerEdge edge);
    // A found node that is no widget counts as not found.
    void ZDialogSceneWait(const std::vector<std::string>& names, std::function<void()> onTap);

private:
    explicit Layer(LayerServices services);

    LayerServices services_;
    std::unique_ptr<BackActionHandler> backActionHandler_;
    NodeHandle<kiln::Node> root_;
};

// The top dialog's node, or null.
kiln::Node* GetTopDialogNode(const Scene::Presenter* presenter);

} // namespace Velmora::TriggerTutorial
