/*
 * Drives the tutorial overlay of a screen by forwarding each request to the child that handles it.
 * OnLoad must run first, since it fills the child pointers and schedules the per-frame update that
 * keeps the shadow on a moving highlight. One flag, highlightShown_, links highlighting, clearing
 * and following. Requests for a dialog go through GetDialogLayer, which looks the dialog's own
 * layer up anew on each call. The free functions take their state as parameters so that more than
 * one layer can use them.
 */
#include "game/TutorialV3/Layer.h"

#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "engine/base/Log.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Tutorial/DialogSceneLayerImpl.h"
#include "game/Tutorial/ScreenControls.h"
#include "game/TutorialV3/DialogLayer.h"

namespace Velmora::Tutorial
{
// Explicit instantiation: the template's members are generated in this translation unit, where
// both Layer and DialogLayer are complete types.
template class DialogSceneLayer<TutorialV3::Layer, TutorialV3::DialogLayer, TutorialV3::MsgPosition,
                                TutorialV3::MessageType, TutorialV3::MessageBtnStyle>;
} // namespace Velmora::Tutorial

namespace Velmora::TutorialV3
{

namespace
{

constexpr kiln::Logger logger{"TUTORIAL"};
constexpr float kFadeSeconds = 0.25f;

} // namespace

std::vector<kiln::ui::Widget*> FindConfirmButtons(kiln::Node* root)
{
    std::vector<kiln::Node*> nodes;
    QethGames::Kiln::FindNodes(root, "ConfirmButton", nodes);
    std::vector<kiln::ui::Widget*> buttons;
    for (kiln::Node* node : nodes)
        if (auto* widget = dynamic_cast<kiln::ui::Widget*>(node))
            buttons.push_back(widget);
    return buttons;
}

// Each button gets its own copy of the action. An empty action turns touch off and drops the old
// listener, so nothing the earlier action captured is kept alive by the button.
void SetConfirmButtons(const std::vector<kiln::ui::Widget*>& buttons, const Action& action)
{
    for (kiln::ui::Widget* button : buttons)
    {
        button->setTouchEnabled(static_cast<bool>(action));
        if (action)
            button->addClickEventListener([action](kiln::Ref*) { action(); });
        else
            button->addClickEventListener(nullptr);
    }
}

// The target changes on every call, the visibility only on the first. Going from node A to node B
// without clearing swaps the target while the highlighter stays visible.
void HighlightOn(Highlighter* highlighter, Shadow* shadow, bool& shown, kiln::Node* node)
{
    if (highlighter != nullptr)
        highlighter->Set(node);
    if (shadow != nullptr)
        shadow->Set(node);
    if (shown)
        return;
    shown = true;
    if (highlighter != nullptr)
        highlighter->setVisible(true);
}

void ClearHighlightOn(Highlighter* highlighter, Shadow* shadow, bool& shown)
{
    if (!shown)
        return;
    // Lowered before Hide is called, because the callback reads it: a HighlightOn in between
    // raises it again, and the callback then leaves the highlighter visible.
    shown = false;
    // With no shadow to hide there is no callback to wait for, so the highlighter goes at once.
    if (shadow == nullptr)
    {
        if (highlighter != nullptr)
            highlighter->setVisible(false);
        return;
    }
    // The flag belongs to the layer that holds both; a highlight shown again meanwhile stays.
    shadow->Hide(
        [weak = WeakNode(highlighter), flag = &shown]
        {
            kiln::Node* node = weak.Get();
            if (node != nullptr && !*flag)
                node->setVisible(false);
        },
        true);
}

void FollowHighlight(const Highlighter* highlighter, Shadow* shadow, bool shown)
{
    if (!shown || highlighter == nullptr || shadow == nullptr)
        return;
    // Destroyed nodes are already left out here. When none is left, the shadow is not moved and
    // keeps its last place.
    const std::vector<kiln::Node*> nodes = highlighter->GetNodes();
    if (!nodes.empty())
        shadow->Follow(nodes.front());
}

// ---- Back actions ---------------------------------------------------------------------------------------

BackActionHandler::BackActionHandler(std::shared_ptr<Scene::BackActionDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher))
{
    if (dispatcher_)
        dispatcher_->Add(this);
}

BackActionHandler::~BackActionHandler()
{
    // The shared pointer keeps the dispatcher alive until here, so the raw pointer given to Add
    // can still be withdrawn before this object is gone.
    if (dispatcher_)
        dispatcher_->Remove(this);
}

// ---- Highlighter ----------------------------------------------------------------------------------------

Highlighter* Highlighter::create()
{
    return Kiln::Initialized(new (std::nothrow) Highlighter());
}

void Highlighter::Set(kiln::Node* node)
{
    // Emptied even for a null node, so Set(nullptr) leaves nothing to draw.
    nodes_.clear();
    if (node != nullptr)
        nodes_.emplace_back(node);
}

std::vector<kiln::Node*> Highlighter::GetNodes() const
{
    return Tutorial::LiveNodes(nodes_);
}

// ---- Blocker --------------------------------------------------------------------------------------------

Blocker* Blocker::create()
{
    return Kiln::Initialized(new (std::nothrow) Blocker());
}

// ---- Pointer --------------------------------------------------------------------------------------------

Pointer* Pointer::create()
{
    return Kiln::Initialized(new (std::nothrow) Pointer());
}

void Pointer::OnLoad()
{
    // The arrow starts hidden, which is what a zero shown_ stands for; SetPointer fades it in only
    // from that state.
    arrow_ = Tutorial::HideArrowOf(this);
    shown_ = 0;
}

void Pointer::SetPointer(kiln::Node* node, PointerEdge edge)
{
    if (arrow_ == nullptr || node == nullptr || arrow_->getParent() == nullptr)
        return;
    // Measured in the space of the arrow's parent, because setPosition takes coordinates of that
    // space; the target may sit anywhere else in the tree.
    const kiln::Rect bounds = QethGames::Kiln::GetBoundsIn(node, arrow_->getParent());
    // An arrow that would stand off the screen's edge stands on the target's other side.
    edge = static_cast<PointerEdge>(Tutorial::SideOnScreen(*arrow_, bounds, static_cast<int>(edge)));
    // The arrow points up at rotation 0 and turns clockwise. For bounds of x 100 to 200 and y 40
    // to 80, Top puts it at (150, 80) turned by 180 degrees, so it stands on the upper edge and
    // points down.
    switch (edge)
    {
    case PointerEdge::Left:
        arrow_->setPosition(bounds.getMinX(), bounds.getMidY());
        arrow_->setRotation(90.0f);
        break;
    case PointerEdge::Top:
        arrow_->setPosition(bounds.getMidX(), bounds.getMaxY());
        arrow_->setRotation(180.0f);
        break;
    case PointerEdge::Right:
        arrow_->setPosition(bounds.getMaxX(), bounds.getMidY());
        arrow_->setRotation(-90.0f);
        break;
    case PointerEdge::Bottom:
        arrow_->setPosition(bounds.getMidX(), bounds.getMinY());
        arrow_->setRotation(0.0f);
        break;
    // A value outside the four sides centres the arrow on the target and keeps its last rotation.
    default:
        arrow_->setPosition(bounds.getMidX(), bounds.getMidY());
        break;
    }
    // An arrow already shown is only moved; a second fade would make it blink at each new target.
    if (shown_ != 0)
        return;
    shown_ = 1;
    Tutorial::FadeArrowIn(*arrow_, kFadeSeconds);
}

void Pointer::Remove(bool animated)
{
    // shown_ is 0 or 1 here, so a second Remove in a row does nothing and the next SetPointer
    // fades the arrow in again.
    if (shown_ < 1 || arrow_ == nullptr)
        return;
    --shown_;
    Tutorial::HideArrow(*arrow_, animated, kFadeSeconds);
}

// ---- Layer ----------------------------------------------------------------------------------------------

Layer* Layer::create(std::shared_ptr<SceneContext> sceneContext,
                     std::shared_ptr<Scene::BackActionDispatcher> dispatcher)
{
    return Kiln::Creation::Make<Layer>(std::move(sceneContext), std::move(dispatcher));
}

Layer::Layer(std::shared_ptr<SceneContext> sceneContext,
             std::shared_ptr<Scene::BackActionDispatcher> dispatcher)
    : sceneContext_(std::move(sceneContext)),
      backActionHandler_(std::make_unique<BackActionHandler>(std::move(dispatcher)))
{
}

void Layer::OnLoad()
{
    parts_.Find(this);
    startPanel_ = QethGames::Kiln::Find<ShrampLayer>(this, "StartStepLayer");
    // Brings the child in line with highlightShown_, which starts false; otherwise the first
    // HighlightOn would not be what makes it visible.
    if (parts_.highlighter != nullptr)
        parts_.highlighter->setVisible(false);
    // A missing child is logged but does not stop loading; the methods that use the child check
    // for null.
    if (!IsComplete())
        logger.warning(
            "tutorial layer \"{}\" lacks one of Shadow, Highlighter, Blocker, Pointer, MessageLayer, "
            "StartStepLayer",
            getName());
    scheduleUpdate();
}

void Layer::update(float dt)
{
    // The script manager component ticks here too.
    kiln::Node::update(dt);
    FollowHighlight(parts_.highlighter, parts_.shadow, highlightShown_);
}

// Confirm buttons are not part of the test, so a layout without them still counts as complete.
bool Layer::IsComplete() const
{
    return parts_.shadow != nullptr && parts_.highlighter != nullptr && parts_.blocker != nullptr &&
           parts_.pointer != nullptr && parts_.messageLayer != nullptr && startPanel_ != nullptr;
}

void Layer::Highlight(kiln::Node* node)
{
    HighlightOn(parts_.highlighter, parts_.shadow, highlightShown_, node);
}

void Layer::ClearHighlights()
{
    ClearHighlightOn(parts_.highlighter, parts_.shadow, highlightShown_);
}

// The action goes to two places, the layer's own confirm buttons and the message layer, so an
// empty one has to be passed to switch both off.
void Layer::SetConfirmAction(const Action& action)
{
    SetConfirmButtons(parts_.confirmButtons, action);
    if (parts_.messageLayer != nullptr)
        parts_.messageLayer->SetConfirmAction(action);
}

void Layer::SetBlockerTarget(kiln::ui::Widget* widget, const Action& action)
{
    if (parts_.blocker != nullptr)
        parts_.blocker->SetTarget(widget, action);
}

void Layer::TouchActionControl(kiln::ui::Widget* widget, const Action& action)
{
    if (widget == nullptr)
        return;
    widget->addTouchEventListener(
        [widget, action](kiln::Ref*, kiln::ui::Widget::TouchEventType type)
        {
            if (type != kiln::ui::Widget::TouchEventType::ENDED)
                return;
            // Copied first: clearing the listener destroys this closure.
            const Action call = action;
            kiln::ui::Widget* self = widget;
            // Cleared before the call, so the action may put a new listener on the same widget,
            // for example for the next step, without it being wiped afterwards.
            self->addTouchEventListener(nullptr);
            if (call)
                call();
        });
}

void Layer::BlockBackActions(bool block)
{
    backActionHandler_->SetBlock(block);
}

void Layer::BlockTouches(bool block)
{
    parts_.BlockTouches(block);
}

void Layer::ShowMessage(const std::string& key, MsgPosition position, MessageType type, MessageBtnStyle style)
{
    if (parts_.messageLayer != nullptr)
        parts_.messageLayer->ShowMessage(key, position, type, style);
}

void Layer::HideMessage()
{
    parts_.HideMessage();
}

// Undoes HideStartLayer: the panel has to be visible again for the animation to be seen.
void Layer::ShowStartLayer()
{
    if (startPanel_ == nullptr)
        return;
    startPanel_->setVisible(true);
    QethGames::Kiln::PlayAnimation(startPanel_, "PreStart", false);
}

void Layer::ShowStartPanelMessage(const std::string& key, StartDialogType type)
{
    if (startPanel_ != nullptr)
        startPanel_->SetMessage(key, type);
}

void Layer::HideStartPanelMessage()
{
    if (startPanel_ != nullptr)
        startPanel_->Hide(nullptr);
}

// Switches the whole panel off at once, while HideStartPanelMessage leaves the hiding to the
// panel's own Hide.
void Layer::HideStartLayer()
{
    if (startPanel_ != nullptr)
        startPanel_->setVisible(false);
}

void Layer::SetPointer(kiln::Node* node, PointerEdge edge)
{
    if (parts_.pointer != nullptr)
        parts_.pointer->SetPointer(node, edge);
}

void Layer::RemovePointer()
{
    parts_.RemovePointer(true);
}

// Works on the node from SetScreenNode, not on this layer's children; the screen is held weakly,
// so it may be destroyed before the layer.
void Layer::ListFocusOn(int index, bool animated)
{
    Tutorial::FocusListRow(screen_.Get(), index, animated);
}

void Layer::SetCloseBtnsEnabled(bool enabled)
{
    Tutorial::SetBackButtonsEnabled(screen_.Get(), enabled);
}

DialogLayer* Layer::GetDialogLayer() const
{
    // Null for a layer made without a scene context (gone, or outside a play-through): no dialog overlay.
    kiln::Node* overlay = sceneContext_ ? sceneContext_->tutorialLayer : nullptr;
    if (overlay == nullptr || overlay->getChildrenCount() == 0)
        return nullptr;
    // A first child of another type gives null, just as an empty overlay does.
    return dynamic_cast<DialogLayer*>(overlay->getChildren().front());
}

// Like the other DialogScene calls, this is dropped when no dialog layer is up and is not kept for
// later, so the dialog has to be open before the call.
void Layer::DialogSceneHighlight(kiln::Node* node)
{
    if (DialogLayer* layer = GetDialogLayer())
        layer->Highlight(node);
}

kiln::Node* Layer::DialogSceneFindMarkedNode(const std::string_view* markers, std::size_t count) const
{
    // No dialog tutorial layer while no dialog is over the screen.
    DialogLayer* layer = GetDialogLayer();
    return layer != nullptr ? layer->FindMarkedNode(markers, count) : nullptr;
}

void Layer::DialogSceneSetConfirmAction(const Action& action)
{
    if (DialogLayer* layer = GetDialogLayer())
        layer->SetConfirmAction(action);
}

void Layer::DialogSceneSetBlockerTarget(kiln::ui::Widget* widget, const Action& action)
{
    if (DialogLayer* layer = GetDialogLayer())
        layer->SetBlockerTarget(widget, action);
}

} // namespace Velmora::TutorialV3
