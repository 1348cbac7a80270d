/*
 * Keeps the actions that run on each node and steps them from update, which walks the targets in
 * the order they were added. Each target has one element, owned by a list and indexed by an
 * intrusive hash table whose links also give the walk its order. An action's step may call back
 * into these methods, so they share the element's actionIndex, currentAction and salvage and the
 * manager's _currentTarget. Removals adjust that state and leave an emptied element to update when
 * it is the one being walked; otherwise they free it through deleteElement.
 */
#include "engine/2d/ActionManager.h"

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"

// uthash's hash function marks its switch's fall-throughs with comments, which clang does not read.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#endif

namespace kiln
{

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    for (Element* element = _targets; element != nullptr;)
    {
        // Read before the removal, which may free this element together with its table links.
        auto* next = static_cast<Element*>(element->hh.next);
        removeAllActionsFromTarget(element->target.get());
        element = next;
    }
    // Elements that stayed (a pass never ends here) go with their targets.
    while (_targets != nullptr)
    {
        deleteElement(_targets);
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const
{
    Element* element = nullptr;
    // The key is the pointer value itself, so the macro takes the address of the variable that
    // holds it. A null target gives null, as addAction never stores a null key.
    HASH_FIND_PTR(_targets, &target, element);
    return element;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (action == nullptr || target == nullptr)
    {
        return;
    }
    Element* element = find(target);
    // paused counts only for a new element: an action added to a target that already has one
    // follows that element's state.
    if (element == nullptr)
    {
        _elements.emplace_back();
        element = &_elements.back();
        // Lets deleteElement erase the list node without searching for it.
        element->self = std::prev(_elements.end());
        element->paused = paused;
        element->target.reset(target);
        element->key = target;
        element->actions.reserve(4);
        HASH_ADD_PTR(_targets, key, element);
    }
    element->actions.emplace_back(action);
    // Comes last, when the action is already listed, so a start that calls back here finds it.
    action->startWithTarget(target);
}

void ActionManager::salvageIfCurrent(Element* element, const Action* action)
{
    // Without this extra reference, dropping the list's entry could destroy an action whose step
    // is still on the call stack. update reads the flag afterwards to know that it must not touch
    // the action again.
    if (element->currentAction == action && action != nullptr && !element->currentActionSalvaged)
    {
        element->salvage.reset(element->currentAction);
        element->currentActionSalvaged = true;
    }
}

void ActionManager::deleteIfEmptied(Element* element)
{
    if (!element->actions.empty())
    {
        return;
    }
    if (element == _currentTarget)
    {
        _currentTargetSalvaged = true;
    }
    else
    {
        deleteElement(element);
    }
}

void ActionManager::deleteElement(Element* element, std::vector<RefPtr<Node>>* released)
{
    while (!element->actions.empty())
    {
        // Taken out of the list before its reference is dropped, so the list is consistent if the
        // action's destruction calls back here.
        RefPtr<Action> last = std::move(element->actions.back());
        element->actions.pop_back();
    }
    HASH_DEL(_targets, element);
    // Released last: the target's destruction reaches back into this manager.
    RefPtr<Node> target = std::move(element->target);
    RefPtr<Action> salvage = std::move(element->salvage);
    // Frees the element. Only the locals are left, so when target is released on return, a
    // callback no longer finds this entry.
    _elements.erase(element->self);
    if (released != nullptr)
    {
        released->push_back(std::move(target));
    }
}

void ActionManager::removeAllActions()
{
    for (Element* element = _targets; element != nullptr;)
    {
        auto* next = static_cast<Element*>(element->hh.next);
        removeAllActionsFromTarget(element->target.get());
        element = next;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (target == nullptr)
    {
        return;
    }
    Element* element = find(target);
    if (element == nullptr)
    {
        return;
    }
    for (const RefPtr<Action>& action : element->actions)
    {
        if (action.get() == element->currentAction)
        {
            salvageIfCurrent(element, element->currentAction);
            break;
        }
    }
    // Moved out first: releasing an action may reach back into this element.
    std::vector<RefPtr<Action>> released = std::move(element->actions);
    element->actions.clear();
    element->actions.reserve(released.capacity());
    while (!released.empty())
    {
        released.pop_back();
    }
    deleteIfEmptied(element);
}

void ActionManager::removeActionAtIndex(Element* element, long long index)
{
    salvageIfCurrent(element, element->actions[static_cast<std::size_t>(index)].get());
    RefPtr<Action> removed = std::move(element->actions[static_cast<std::size_t>(index)]);
    element->actions.erase(element->actions.begin() + index);
    // With actions A, B, C and B (index 1) stepping, removing A lowers actionIndex to 0, and the
    // loop's increment then lands on C, now at 1. Removing the action at index 0 during its own
    // step gives -1, so the index has to be signed.
    if (element->actionIndex >= index)
    {
        --element->actionIndex;
    }
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr)
    {
        return;
    }
    Element* element = find(action->getOriginalTarget());
    if (element == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < element->actions.size(); ++i)
    {
        if (element->actions[i].get() == action)
        {
            removeActionAtIndex(element, static_cast<long long>(i));
            deleteIfEmptied(element);
            return;
        }
    }
}

template <class Matches> void ActionManager::removeActionsWhere(Node* target, bool firstOnly, Matches matches)
{
    Element* element = target != nullptr ? find(target) : nullptr;
    if (element == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < element->actions.size();)
    {
        Action* action = element->actions[i].get();
        if (action->getOriginalTarget() == target && matches(action))
        {
            // i stays as it is, because the next action has moved into this slot.
            removeActionAtIndex(element, static_cast<long long>(i));
            if (firstOnly)
            {
                break;
            }
        }
        else
        {
            ++i;
        }
    }
    deleteIfEmptied(element);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    removeActionsWhere(target, true, [tag](const Action* action) { return action->getTag() == tag; });
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    removeActionsWhere(target, false, [tag](const Action* action) { return action->getTag() == tag; });
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target)
{
    // A zero mask can match nothing, so the walk is skipped. With flags 6, an action flagged 4
    // goes and one flagged 1 stays.
    if (flags != 0)
    {
        removeActionsWhere(target, false,
                           [flags](const Action* action) { return (action->getFlags() & flags) != 0; });
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const Element* element = find(target))
    {
        for (const RefPtr<Action>& action : element->actions)
        {
            if (action->getTag() == tag)
            {
                return action.get();
            }
        }
    }
    return nullptr;
}

long long ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Element* element = find(target);
    return element != nullptr ? static_cast<long long>(element->actions.size()) : 0;
}

long long ActionManager::getNumberOfRunningActions() const
{
    long long count = 0;
    for (const Element* element = _targets; element != nullptr;
         element = static_cast<Element*>(element->hh.next))
    {
        count += static_cast<long long>(element->actions.size());
    }
    return count;
}

long long ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const
{
    long long count = 0;
    if (const Element* element = find(target))
    {
        for (const RefPtr<Action>& action : element->actions)
        {
            if (action->getTag() == tag)
            {
                ++count;
            }
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* element = find(target))
    {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* element = find(target))
    {
        element->paused = false;
    }
}

Vector<Node*> ActionManager::pauseAllRunningActions()
{
    Vector<Node*> paused;
    for (Element* element = _targets; element != nullptr; element = static_cast<Element*>(element->hh.next))
    {
        // Targets already paused are left out, so passing the result to resumeTargets does not
        // wake them.
        if (!element->paused)
        {
            element->paused = true;
            paused.pushBack(element->target.get());
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targets)
{
    for (Node* target : targets)
    {
        resumeTarget(target);
    }
}

void ActionManager::update(float dt)
{
    std::vector<RefPtr<Node>> released;
    for (Element* element = _targets; element != nullptr;)
    {
        _currentTarget = element;
        _currentTargetSalvaged = false;
        // Tested once per target: a pause made by one of its own actions takes effect in the next
        // pass.
        if (!element->paused)
        {
            // The count is read again at every turn: actions added meanwhile run in the same pass.
            for (element->actionIndex = 0;
                 element->actionIndex < static_cast<long long>(element->actions.size());
                 ++element->actionIndex)
            {
                element->currentAction =
                    element->actions[static_cast<std::size_t>(element->actionIndex)].get();
                if (element->currentAction == nullptr)
                {
                    continue;
                }
                element->currentActionSalvaged = false;
                element->currentAction->step(dt);
                if (element->currentActionSalvaged)
                {
                    // Removed during its own step: the salvage reference was the last one.
                    element->salvage = nullptr;
                }
                else if (element->currentAction->isDone())
                {
                    // currentAction is still set here, so an action removed from within its own
                    // stop is salvaged and the pointer used below stays valid.
                    element->currentAction->stop();
                    Action* action = element->currentAction;
                    // Cleared first so that removeAction does not salvage a finished action.
                    element->currentAction = nullptr;
                    removeAction(action);
                }
                element->currentAction = nullptr;
            }
        }
        // Read only now, because the steps may have added or removed other elements. A target
        // first added during the walk is appended and so still visited in this pass.
        auto* next = static_cast<Element*>(element->hh.next);
        // Emptiness is tested again, since an action may have been added after the list ran empty.
        // A count of 1 means that only this element holds the node.
        if ((_currentTargetSalvaged && element->actions.empty()) || element->target->getReferenceCount() == 1)
        {
            deleteElement(element, &released);
        }
        element = next;
    }
    _currentTarget = nullptr;
    // Nodes whose last owner was this manager go now, after the walk.
    released.clear();
}

} // namespace kiln
