/*
 * Drives the overlay nodes drawn over an open dialog. OnLoad resolves them by name once the node
 * tree is there, and the other methods pass their calls on to those nodes, doing nothing for a
 * message layer or blocker that was not found. The highlight flag is shared by Highlight,
 * ClearHighlights and the per-frame update. Searches for marked nodes go through the presenter to
 * the dialog on top at the moment of the call, not through this layer's own children.
 */
#include "game/TutorialV3/DialogLayer.h"

#include <utility>

#include "engine/base/Log.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Presenter.h"

namespace Velmora::TutorialV3
{

DialogLayer* DialogLayer::create(std::shared_ptr<Scene::Presenter> presenter)
{
    return Kiln::Creation::Make<DialogLayer>(std::move(presenter));
}

void DialogLayer::OnLoad()
{
    confirmButtons_ = FindConfirmButtons(this);
    // The casts also give null for a node that has the right name but another type, so both cases
    // count as missing below.
    shadow_ = dynamic_cast<Shadow*>(QethGames::Kiln::FindNode(this, "Shadow"));
    highlighter_ = dynamic_cast<Highlighter*>(QethGames::Kiln::FindNode(this, "Highlighter"));
    messageLayer_ = dynamic_cast<MessageLayer*>(QethGames::Kiln::FindNode(this, "MessageLayer"));
    blocker_ = dynamic_cast<Blocker*>(QethGames::Kiln::FindNode(this, "Blocker"));
    // Off until BlockTouches(true), so that a freshly loaded layer does not take the touches meant
    // for the dialog.
    if (blocker_ != nullptr)
        blocker_->setTouchEnabled(false);
    if (highlighter_ != nullptr)
        highlighter_->setVisible(false);
    // An incomplete layer is only logged and keeps running with the parts it has.
    if (!IsComplete())
        kiln::log("TUTORIAL: dialog tutorial layer \"{}\" lacks one of Shadow, Highlighter, MessageLayer, "
                  "Blocker",
                  getName());
    scheduleUpdate();
}

void DialogLayer::update(float dt)
{
    kiln::Node::update(dt);
    FollowHighlight(highlighter_, shadow_, highlightShown_);
}

bool DialogLayer::IsComplete() const
{
    return shadow_ != nullptr && highlighter_ != nullptr && messageLayer_ != nullptr && blocker_ != nullptr;
}

void DialogLayer::Highlight(kiln::Node* node)
{
    HighlightOn(highlighter_, shadow_, highlightShown_, node);
}

void DialogLayer::ClearHighlights()
{
    ClearHighlightOn(highlighter_, shadow_, highlightShown_);
}

void DialogLayer::SetConfirmAction(const Action& action)
{
    // The layer's own buttons and the message's button get the same action: whichever is pressed,
    // the script goes on alike.
    SetConfirmButtons(confirmButtons_, action);
    if (messageLayer_ != nullptr)
        messageLayer_->SetConfirmAction(action);
}

void DialogLayer::SetBlockerTarget(kiln::ui::Widget* widget, const Action& action)
{
    if (blocker_ != nullptr)
        blocker_->SetTarget(widget, action);
}

void DialogLayer::BlockTouches(bool block)
{
    if (blocker_ != nullptr)
        blocker_->setTouchEnabled(block);
}

void DialogLayer::ShowMessage(const std::string& key, MsgPosition position, MessageType type,
                              MessageBtnStyle style)
{
    if (messageLayer_ != nullptr)
        messageLayer_->ShowMessage(key, position, type, style);
}

void DialogLayer::HideMessage()
{
    if (messageLayer_ != nullptr)
        messageLayer_->Hide(nullptr);
}

kiln::Node* DialogLayer::GetTopDialog() const
{
    // No presenter for a layer made without a scene context; no top while no dialog is open.
    Scene::DialogComponent* top = presenter_ ? presenter_->GetTop() : nullptr;
    return top != nullptr ? top->getOwner() : nullptr;
}

kiln::Node* DialogLayer::FindMarkedNode(const std::string_view* markers, std::size_t count) const
{
    kiln::Node* top = GetTopDialog();
    if (top == nullptr)
        return nullptr;
    // The views are copied into the vector but not their characters, so the caller's strings must
    // last through the call.
    return Kiln::FindMarkedNode(top, std::vector<std::string_view>(markers, markers + count));
}

} // namespace Velmora::TutorialV3
