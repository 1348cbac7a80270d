/*
 * Keeps text fields clear of the on-screen keyboard by sliding a node. Both keyboard notifications
 * lead to one calculation, which compares where the fields are now with where the keyboard will
 * end and starts a tagged move action. The component decides when the handler comes to exist: on
 * attachment if the fields are settled by then, otherwise in the load pass, when names can be
 * looked up.
 */
#include "framework/Kiln/KeyboardHandler.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/2d/PropertyActions.h"
#include "framework/Kiln/NodeUtils.h"

namespace QethGames::Kiln
{

// ---- Handler --------------------------------------------------------------------------------------------

KeyboardHandler::KeyboardHandler(std::vector<kiln::Node*> textFields, kiln::Node* movedNode)
    : textFields_(std::move(textFields)), movedNode_(movedNode)
{
}

KeyboardHandler::~KeyboardHandler() = default;

void KeyboardHandler::keyboardWillShow(kiln::IMEKeyboardNotificationInfo& info)
{
    MoveOutOfTheWay(info);
}

void KeyboardHandler::keyboardWillHide(kiln::IMEKeyboardNotificationInfo& info)
{
    MoveOutOfTheWay(info);
}

void KeyboardHandler::MoveOutOfTheWay(const kiln::IMEKeyboardNotificationInfo& info)
{
    if (movedNode_ == nullptr)
        return;
    // Recorded once, at the first notification, so that a position reached by a slide is not taken
    // for the rest position later.
    if (!restRecorded_)
    {
        restPosition_ = movedNode_->getPosition();
        restRecorded_ = true;
    }
    // The tag is derived from this handler's address, so only its own unfinished slide is stopped,
    // not other actions on the node.
    const int tag = ActionTagOf(this);
    movedNode_->stopActionByTag(tag);

    kiln::Node* parent = movedNode_->getParent();
    const float keyboardTop =
        parent != nullptr ? WorldRectToNode(parent, info.end).getMaxY() : info.end.getMaxY();
    float lowest = std::numeric_limits<float>::max();
    for (const kiln::Node* field : textFields_)
        lowest = std::min(lowest, GetBoundsInAncestor(field, parent).getMinY());
    if (textFields_.empty())
        lowest = movedNode_->getBoundingBox().getMinY();

    const kiln::Vec2& current = movedNode_->getPosition();
    // The fields move with the node, so it must rise by keyboardTop - lowest from where it stands.
    // With the keyboard top at 300, the node at y 100 and the lowest field at 220, the target is
    // 300 + 100 - 220 = 180. With the keyboard top back at 0 the sum is 0 + 180 - 300 = -120, and
    // max gives the rest height, 100.
    const kiln::Vec2 target(restPosition_.x, std::max(restPosition_.y, keyboardTop + current.y - lowest));
    if (target == current)
        return;
    kiln::MoveTo* move = kiln::MoveTo::create(info.duration, target);
    if (move == nullptr)
        return;
    move->setTag(tag);
    movedNode_->runAction(move);
}

// ---- Component ------------------------------------------------------------------------------------------

KeyboardHandlerComponent* KeyboardHandlerComponent::create()
{
    auto* component = new (std::nothrow) KeyboardHandlerComponent();
    if (component == nullptr)
        return nullptr;
    if (!component->init())
    {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

KeyboardHandlerComponent* KeyboardHandlerComponent::create(std::vector<std::string> textFieldNames)
{
    KeyboardHandlerComponent* component = create();
    if (component != nullptr)
        component->textFieldNames_ = std::move(textFieldNames);
    return component;
}

void KeyboardHandlerComponent::onAdd()
{
    Component::onAdd();
    if (!textFieldNodes_.empty())
        handler_ = std::make_unique<KeyboardHandler>(std::move(textFieldNodes_), getOwner());
    else if (textFieldNames_.empty() && sharedFieldName_.empty())
        handler_ = std::make_unique<KeyboardHandler>(std::vector<kiln::Node*>{getOwner()}, getOwner());
}

void KeyboardHandlerComponent::OnLoad()
{
    if (handler_ != nullptr)
        return;
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    std::vector<kiln::Node*> fields;
    if (!textFieldNames_.empty())
    {
        for (const std::string& name : textFieldNames_)
        {
            // A name without a match is skipped; if none matches, the handler gets an empty list
            // and measures the moved node's own bounding box.
            if (kiln::Node* field = FindNode(owner, name); field != nullptr)
                fields.push_back(field);
        }
    }
    else if (!sharedFieldName_.empty())
    {
        FindNodes(owner, sharedFieldName_, fields);
    }
    handler_ = std::make_unique<KeyboardHandler>(std::move(fields), owner);
}

} // namespace QethGames::Kiln
