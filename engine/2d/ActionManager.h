#pragma once

#include <list>
#include <vector>

#include <uthash.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace kiln
{

class Action;
class Node;

// Runs every action of the program: per target node the actions started on it, stepped once per frame
// (the director schedules update before every other per-frame update), stopped and dropped when done.
//
// Ownership: one element per target, holding the target (retained) and its actions (one reference per
// entry). An element goes when it is emptied (at the end of its own pass when that happens during it),
// or at the end of a pass in which the manager holds the target's last reference, which releases the
// node. Callbacks of stepped actions may call anything here, removals of the action being stepped and
// of its own target included: the action and the element survive until their step or pass ends.
// Main thread only.
class ActionManager : public Ref
{
public:
    ActionManager();
    ~ActionManager() override;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action, appends it to the target's list (a new list takes `paused`) and starts it at
    // once. Nothing for a null action or target.
    virtual void addAction(Action* action, Node* target, bool paused);
    virtual void removeAllActions();
    // Releases the target's actions without stopping them.
    virtual void removeAllActionsFromTarget(Node* target);
    // Releases the action without stopping it (found through its original target).
    virtual void removeAction(Action* action);
    // The first action of the target with the tag.
    virtual void removeActionByTag(int tag, Node* target);
    virtual void removeAllActionsByTag(int tag, Node* target);
    // Every action of the target whose flags share a bit with `flags`.
    virtual void removeActionsByFlags(unsigned int flags, Node* target);
    // Borrowed; null when the target has no action with the tag.
    virtual Action* getActionByTag(int tag, const Node* target) const;
    virtual long long getNumberOfRunningActionsInTarget(const Node* target) const;
    virtual long long getNumberOfRunningActions() const;
    virtual long long getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    virtual void pauseTarget(Node* target);
    virtual void resumeTarget(Node* target);
    // Pauses every running target and returns them (retained by the vector), in insertion order.
    virtual Vector<Node*> pauseAllRunningActions();
    virtual void resumeTargets(const Vector<Node*>& targets);
    virtual void update(float dt);

private:
    struct Element
    {
        std::vector<RefPtr<Action>> actions;
        RefPtr<Node> target;
        // The key of the table: the target's address.
        const Node* key = nullptr;
        long long actionIndex = 0;
        Action* currentAction = nullptr;
        bool currentActionSalvaged = false;
        // The extra reference that keeps a removed action alive until its step returns.
        RefPtr<Action> salvage;
        bool paused = false;
        std::list<Element>::iterator self;
        UT_hash_handle hh;
    };

    Element* find(const Node* target) const;
    // Keeps the element's current action alive when it is about to be removed.
    void salvageIfCurrent(Element* element, const Action* action);
    // Releases the action at the index and closes the gap.
    void removeActionAtIndex(Element* element, long long index);
    // Removes the target's actions that match (only the first with firstOnly), then the emptied rule.
    template <class Matches> void removeActionsWhere(Node* target, bool firstOnly, Matches matches);
    // The emptied-element rule: delete at once, or at the end of its pass when it is the current one.
    void deleteIfEmptied(Element* element);
    // Unlinks and frees the element. Its target is released here, or handed to `released` so that a
    // pass can release it after its walk (a node's destruction may reach back into the table).
    void deleteElement(Element* element, std::vector<RefPtr<Node>>* released = nullptr);

    // The elements (stable addresses); the uthash table indexes them by target, in insertion order.
    std::list<Element> _elements;
    Element* _targets = nullptr;
    Element* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
};

} // namespace kiln
