// The event dispatcher: listener records per listener id, their sorting (fixed priorities, and
// scene-graph order from the running scene's drawing order and global Z), dispatch of events and of
// touches (one by one with claims and swallowing, then all at once), and the registrations and removals
// that wait for the outermost dispatch to end.
//
// Main thread only. The records own their listener vectors; each listener in them (or pending) holds one
// reference of the dispatcher's.

#include "engine/base/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"

namespace
{
constexpr kiln::Logger logger{"EVENT"};
} // namespace

namespace kiln
{

namespace
{

// Calls `apply` on each listener of `target`: the registered ones, then those waiting to be added.
template <class NodeListenersMap, class Apply>
void forEachListenerOfNode(const NodeListenersMap& nodeListeners, const std::vector<EventListener*>& pending,
                           Node* target, Apply apply)
{
    // Both lists are walked because a listener added during a dispatch is not in the node map
    // until registerListenerNow runs; without the second walk, pausing the node would miss it.
    auto found = nodeListeners.find(target);
    if (found != nodeListeners.end())
    {
        for (EventListener* listener : found->second)
        {
            apply(listener);
        }
    }
    for (EventListener* listener : pending)
    {
        if (listener->getAssociatedNode() == target)
        {
            apply(listener);
        }
    }
}

// Removes and releases every listener waiting to be added that `matches`, after `detach` unhooks it.
template <class Matches, class Detach>
void releasePendingListeners(std::vector<EventListener*>& pending, Matches matches, Detach detach)
{
    for (auto iter = pending.begin(); iter != pending.end();)
    {
        EventListener* listener = *iter;
        if (matches(listener))
        {
            // Detaching comes first and the release last, since the release may destroy the
            // listener. Erasing in between leaves no dangling pointer in the list while a
            // destructor runs.
            detach(listener);
            iter = pending.erase(iter);
            listener->release();
        }
        else
        {
            ++iter;
        }
    }
}

// Null without a director or while no scene runs. Sorting by scene graph is then postponed, and
// the walk by camera is skipped.
Scene* currentRunningScene()
{
    return Director::hasInstance() ? Director::getInstance()->getRunningScene() : nullptr;
}

const EventListener::ListenerID& listenerIdForEvent(Event* event)
{
    // The function returns references, so these ids must outlive the call; as static locals they
    // are built once and stay.
    static const EventListener::ListenerID acceleration = listener_ids::ACCELERATION;
    static const EventListener::ListenerID mouse = listener_ids::MOUSE;
    static const EventListener::ListenerID focus = listener_ids::FOCUS;
    static const EventListener::ListenerID controller = listener_ids::CONTROLLER;
    static const EventListener::ListenerID none;
    switch (event->getType())
    {
    case Event::Type::KEYBOARD:
        return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::ACCELERATION:
        return acceleration;
    case Event::Type::MOUSE:
        return mouse;
    case Event::Type::FOCUS:
        return focus;
    case Event::Type::GAME_CONTROLLER:
        return controller;
    case Event::Type::CUSTOM:
        return static_cast<EventCustom*>(event)->getEventName();
    // Touch events have two listener ids, not one. Both callers branch off for touches before
    // asking, so this case only completes the switch.
    case Event::Type::TOUCH:
        break;
    }
    return none;
}

// A NaN order would break the hash map and the sort; it counts as 0.
float sanitizedGlobalZ(float z)
{
    return std::isnan(z) ? 0.0f : z;
}

// Counts how deep dispatches are nested for as long as it lives, and counts down on every way out,
// early returns and exceptions included. A count left too high would make registrations and
// removals wait forever.
struct DispatchDepthGuard
{
    explicit DispatchDepthGuard(std::int32_t& depth) : _depth(depth) { ++_depth; }
    ~DispatchDepthGuard() { --_depth; }
    std::int32_t& _depth;
};

} // namespace

// ---- Listener records -----------------------------------------------------------------------------------

void EventDispatcher::EventListenerVector::push_back(EventListener* listener)
{
    // Priority 0 stands for scene-graph order and any other number for fixed order. The priority
    // must therefore be set before the listener gets here, and it decides which of the two vectors
    // holds it.
    Listeners& listeners = listener->getFixedPriority() == 0 ? _sceneGraphListeners : _fixedListeners;
    if (listeners.capacity() == 0)
    {
        // Room for 100 pointers is taken with the first listener rather than with the record, so a
        // list that stays unused costs no storage.
        listeners.reserve(100);
    }
    listeners.push_back(listener);
}

// ---- Registration and removal ---------------------------------------------------------------------------

EventDispatcher::EventDispatcher()
{
    // Keeps both maps at most half full, which spends memory on quicker lookups; they are
    // consulted for each event sent.
    _listenerMap.max_load_factor(0.5f);
    _priorityDirtyFlagMap.max_load_factor(0.5f);
    _toAddedListeners.reserve(50);
    _toRemovedListeners.reserve(50);
    // removeAllEventListeners passes over these three ids, so clearing everything else leaves the
    // listeners for foreground, background and renderer recreation in place.
    _internalCustomListenerIDs.insert(EVENT_COME_TO_FOREGROUND);
    _internalCustomListenerIDs.insert(EVENT_COME_TO_BACKGROUND);
    _internalCustomListenerIDs.insert(EVENT_RENDERER_RECREATED);
}

EventDispatcher::~EventDispatcher()
{
    // Every listener goes, the reserved ids' too.
    _internalCustomListenerIDs.clear();
    removeAllEventListeners();
}

// The pointer leads into the map and holds only until a record is added or erased. While callbacks
// run neither happens: registrations wait, and records are erased only outside a dispatch or at
// the end of the outermost one.
EventDispatcher::EventListenerVector*
EventDispatcher::getListeners(const EventListener::ListenerID& listenerID)
{
    auto found = _listenerMap.find(listenerID);
    return found != _listenerMap.end() ? &found.value() : nullptr;
}

bool EventDispatcher::hasListenersFor(const EventListener::ListenerID& listenerID) const
{
    auto found = _listenerMap.find(listenerID);
    // A record can exist and be empty, so finding it is not enough. Listeners still waiting to be
    // added do not count here.
    return found != _listenerMap.end() && !found->second.empty();
}

void EventDispatcher::associateNodeAndListener(Node* node, EventListener* listener)
{
    // Creates the node's entry on its first listener. The dispatcher reads the presence of an
    // entry as "this node has listeners", which is why dissociateNodeAndListener erases an entry
    // that runs empty.
    _nodeListenersMap[node].push_back(listener);
}

void EventDispatcher::dissociateNodeAndListener(Node* node, EventListener* listener)
{
    auto found = _nodeListenersMap.find(node);
    if (found == _nodeListenersMap.end())
    {
        return;
    }
    std::vector<EventListener*>& listeners = found.value();
    auto iter = std::find(listeners.begin(), listeners.end(), listener);
    if (iter != listeners.end())
    {
        listeners.erase(iter);
    }
    if (listeners.empty())
    {
        // An empty entry left behind would keep the node in the priority numbering and in the
        // dirty set, and would keep its pointer as a key after the node is gone.
        _nodeListenersMap.erase(found);
    }
}

// Takes the dispatcher's one reference, whether the listener is registered now or has to wait.
// registerListenerNow does not retain, because applyPendingChanges calls it for listeners whose
// reference was taken here.
void EventDispatcher::addEventListener(EventListener* listener)
{
    if (_inDispatch == 0)
    {
        registerListenerNow(listener);
    }
    else
    {
        // The vectors being walked must not grow under the walk. The listener therefore first
        // hears events sent after the outermost dispatch has ended.
        _toAddedListeners.push_back(listener);
    }
    listener->retain();
}

// Files the listener under its id and marks that id for sorting, which happens at the next
// dispatch of the id. A listener with priority 0 must have a live node, as the node is
// dereferenced here.
void EventDispatcher::registerListenerNow(EventListener* listener)
{
    const EventListener::ListenerID listenerID = listener->getListenerId();
    _listenerMap[listenerID].push_back(listener);

    if (listener->getFixedPriority() == 0)
    {
        markListenerIdDirty(listenerID, SCENE_GRAPH_PRIORITY);
        Node* node = listener->getAssociatedNode();
        associateNodeAndListener(node, listener);
        // For a listener that had to wait, the node is asked now, at the end of the dispatch, not
        // when the listener was added. Off a running scene it stays silent until
        // resumeEventListenersForNode clears the flag.
        if (!node->isRunning())
        {
            listener->_paused = true;
        }
    }
    else
    {
        markListenerIdDirty(listenerID, FIXED_PRIORITY);
    }
}

namespace
{
// Whether the listener may be registered; says why not.
bool acceptsRegistration(EventListener* listener)
{
    // The null check has to stay first, since the later checks and their messages use the
    // listener.
    KILN_CHECK_RETURN(listener != nullptr, false, logger, "null listener refused");
    KILN_CHECK_RETURN(!listener->isRegistered(), false, logger,
                      "listener \"{}\" is registered already, refused", listener->getListenerId());
    KILN_CHECK_RETURN(listener->checkAvailable(), false, logger, "listener \"{}\" has no callback, refused",
                      listener->getListenerId());
    return true;
}
} // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    // A listener is registered once; a scene-graph listener needs its node.
    if (!acceptsRegistration(listener))
    {
        return;
    }
    KILN_CHECK_RETURN(node != nullptr, , logger, "scene-graph listener \"{}\" without a node refused",
                      listener->getListenerId());
    // These fields are set before addEventListener because registration reads the priority and the
    // node. The registered flag is set even if the listener only waits, so a second add within the
    // same dispatch is refused.
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_isRegistered = true;
    addEventListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (!acceptsRegistration(listener))
    {
        return;
    }
    // With 0 let through, push_back would file the listener among the scene-graph ones and
    // registerListenerNow would dereference its null node.
    KILN_CHECK_RETURN(fixedPriority != 0, , logger,
                      "fixed priority 0 refused for listener \"{}\" (it marks "
                      "scene-graph listeners)",
                      listener->getListenerId());
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_isRegistered = true;
    // Pausing and resuming work through nodes, and this listener has none. A pause left over from
    // an earlier use on a node could not be lifted any more.
    listener->_paused = false;
    addEventListener(listener);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        const std::function<void(EventCustom*)>& callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 is above zero, so the callback runs after the negative priorities and after the
    // scene-graph listeners. The returned pointer is the handle for removeEventListener.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::markListenerIdDirty(const EventListener::ListenerID& listenerID, std::int32_t flag)
{
    // Flags are combined, not replaced: a fixed and a scene-graph listener added between two
    // dispatches leave both sorts due.
    _priorityDirtyFlagMap[listenerID] |= flag;
}

// Searches the records vector by vector until the listener turns up, then the waiting list.
// Outside a dispatch it goes at once; during one it is only marked and queued, because a walk
// further up the stack may still be reading the vector.
void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener == nullptr)
    {
        return;
    }
    // Already removed during this dispatch. Queuing it twice would release the dispatcher's single
    // reference twice.
    if (std::find(_toRemovedListeners.begin(), _toRemovedListeners.end(), listener) !=
        _toRemovedListeners.end())
    {
        return;
    }

    bool isFound = false;
    auto removeListenerInVector = [&](std::vector<EventListener*>& listeners)
    {
        for (auto iter = listeners.begin(); iter != listeners.end(); ++iter)
        {
            if (*iter != listener)
            {
                continue;
            }
            // Keeps the listener alive to the end of the function, as the release below may drop
            // the last other reference. The matching release follows the search.
            listener->retain();
            listener->_isRegistered = false;
            // The node link is cut at once, even during a dispatch: the node may be destroyed
            // before the dispatch ends, and a listener without a node is passed over in the walk
            // by camera.
            if (listener->_node != nullptr)
            {
                dissociateNodeAndListener(listener->_node, listener);
                listener->_node = nullptr;
            }
            if (_inDispatch == 0)
            {
                listeners.erase(iter);
                listener->release();
            }
            else
            {
                _toRemovedListeners.push_back(listener);
            }
            isFound = true;
            // The erase has invalidated the iterator, so the loop must end here.
            break;
        }
    };

    for (auto iter = _listenerMap.begin(); iter != _listenerMap.end();)
    {
        const EventListener::ListenerID listenerID = iter->first;
        EventListenerVector& listeners = iter.value();
        removeListenerInVector(listeners.getSceneGraphPriorityListeners());
        if (isFound)
        {
            markListenerIdDirty(listenerID, SCENE_GRAPH_PRIORITY);
        }
        else
        {
            removeListenerInVector(listeners.getFixedPriorityListeners());
            if (isFound)
            {
                // Also brings the count of negative priorities up to date. With -2, -1 and 3 the
                // count is 2; once -2 is gone, an unchanged count would offer 3 ahead of the
                // scene-graph listeners.
                markListenerIdDirty(listenerID, FIXED_PRIORITY);
            }
        }

        // During a dispatch an outer walk may still hold the record: empty ones wait for the end.
        if (_inDispatch == 0 && listeners.empty())
        {
            _priorityDirtyFlagMap.erase(listenerID);
            iter = _listenerMap.erase(iter);
        }
        else
        {
            ++iter;
        }
        if (isFound)
        {
            break;
        }
    }

    if (isFound)
    {
        // Balances the retain taken in the search. The listener may be destroyed by this call, so
        // it must not be touched afterwards.
        listener->release();
        return;
    }

    // A listener that is still waiting is in no record and no node entry, so dropping it from the
    // list and giving back its reference is all that is needed, even during a dispatch.
    auto pending = std::find(_toAddedListeners.begin(), _toAddedListeners.end(), listener);
    if (pending != _toAddedListeners.end())
    {
        listener->_isRegistered = false;
        _toAddedListeners.erase(pending);
        listener->release();
    }
}

// Has to run before a node with listeners is destroyed, since the maps, the dirty set and the
// listeners keep its plain pointer.
void EventDispatcher::removeEventListenersForNode(Node* target, bool recursive)
{
    if (target == nullptr)
    {
        return;
    }
    _nodePriorityMap.erase(target);
    _dirtyNodes.erase(target);

    auto found = _nodeListenersMap.find(target);
    if (found != _nodeListenersMap.end())
    {
        // A copy, because removeEventListener takes listeners out of this very vector and erases
        // the entry with the last of them.
        const std::vector<EventListener*> listenersCopy = found->second;
        for (EventListener* listener : listenersCopy)
        {
            removeEventListener(listener);
        }
    }

    // Waiting listeners must go too, or registerListenerNow would later dereference a node that
    // may no longer exist. Clearing the fields lets a caller who still holds the listener add it
    // again.
    releasePendingListeners(
        _toAddedListeners,
        [target](EventListener* listener) { return listener->getAssociatedNode() == target; },
        [](EventListener* listener)
        {
            listener->_node = nullptr;
            listener->_isRegistered = false;
        });

    if (recursive)
    {
        // Also a copy: releasing a listener can destroy its callbacks and whatever they captured,
        // so the walk does not rely on the live child list.
        const auto children = target->getChildren();
        for (Node* child : children)
        {
            removeEventListenersForNode(child, true);
        }
    }
}

void EventDispatcher::removeEventListenersForListenerId(const EventListener::ListenerID& listenerIDRef)
{
    // Copied: the reference may point into a listener released below.
    const EventListener::ListenerID listenerID = listenerIDRef;
    auto found = _listenerMap.find(listenerID);
    if (found != _listenerMap.end())
    {
        EventListenerVector& listeners = found.value();
        auto removeAllListenersInVector = [&](std::vector<EventListener*>& listenerVector)
        {
            for (auto iter = listenerVector.begin(); iter != listenerVector.end();)
            {
                EventListener* listener = *iter;
                // Outside a dispatch the listener is erased and released here. During one the
                // cleared flag alone silences it, as isOfferable checks it, and the entry stays
                // until removeAppliedListeners meets it for this id.
                listener->_isRegistered = false;
                if (listener->_node != nullptr)
                {
                    dissociateNodeAndListener(listener->_node, listener);
                    listener->_node = nullptr;
                }
                if (_inDispatch == 0)
                {
                    iter = listenerVector.erase(iter);
                    listener->release();
                }
                else
                {
                    ++iter;
                }
            }
        };
        removeAllListenersInVector(listeners.getSceneGraphPriorityListeners());
        removeAllListenersInVector(listeners.getFixedPriorityListeners());
        _priorityDirtyFlagMap.erase(listenerID);

        if (_inDispatch == 0)
        {
            // The iterator from the top is still good, because the loops above change the two
            // vectors and the node map but not the listener map.
            _listenerMap.erase(found);
        }
    }

    releasePendingListeners(
        _toAddedListeners,
        [&listenerID](EventListener* listener) { return listener->getListenerId() == listenerID; },
        [](EventListener* listener) { listener->_isRegistered = false; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName)
{
    removeEventListenersForListenerId(customEventName);
}

void EventDispatcher::removeAllEventListeners()
{
    bool cleanMap = true;
    // The ids are collected first, since removing an id erases its record and would upset a walk
    // over the map.
    std::vector<EventListener::ListenerID> types;
    types.reserve(_listenerMap.size());
    for (const auto& entry : _listenerMap)
    {
        if (_internalCustomListenerIDs.count(entry.first) != 0)
        {
            cleanMap = false;
        }
        else
        {
            types.push_back(entry.first);
        }
    }
    for (const auto& type : types)
    {
        removeEventListenersForListenerId(type);
    }
    // The clear is allowed only if no reserved id was met, as it would otherwise throw away their
    // records without releasing the listeners.
    if (_inDispatch == 0 && cleanMap)
    {
        _listenerMap.clear();
    }
}

void EventDispatcher::pauseEventListenersForNode(Node* target, bool recursive)
{
    if (target == nullptr)
    {
        return;
    }
    // Only the flag changes, so the listeners keep their place in the vectors. isOfferable reads
    // it, which makes a pause from within a callback hold for listeners later in a plain walk.
    forEachListenerOfNode(_nodeListenersMap, _toAddedListeners, target,
                          [](EventListener* listener) { listener->_paused = true; });
    if (recursive)
    {
        for (Node* child : target->getChildren())
        {
            pauseEventListenersForNode(child, true);
        }
    }
}

void EventDispatcher::resumeEventListenersForNode(Node* target, bool recursive)
{
    if (target == nullptr)
    {
        return;
    }
    forEachListenerOfNode(_nodeListenersMap, _toAddedListeners, target,
                          [](EventListener* listener) { listener->_paused = false; });
    // The node's place in the drawing order may have changed while it was paused, so its listeners
    // are due for sorting before the next dispatch.
    markNodeDirty(target);
    if (recursive)
    {
        for (Node* child : target->getChildren())
        {
            resumeEventListenersForNode(child, true);
        }
    }
}

// Descends through the whole subtree, because a change to a node's place moves its descendants in
// the drawing order as well. Only nodes with listeners are recorded; the rest have nothing to
// sort.
void EventDispatcher::markNodeDirty(Node* node)
{
    if (node == nullptr)
    {
        return;
    }
    if (_nodeListenersMap.find(node) != _nodeListenersMap.end())
    {
        _dirtyNodes.insert(node);
    }
    for (Node* child : node->getChildren())
    {
        markNodeDirty(child);
    }
}

// Turns nodes marked dirty since the last dispatch into listener ids to sort. Gathering nodes in a
// set first means that a node changed many times between two events costs one pass.
void EventDispatcher::markDirtyFromDirtyNodes()
{
    if (_dirtyNodes.empty())
    {
        return;
    }
    for (Node* node : _dirtyNodes)
    {
        // Looked up again because the node may have lost its listeners since it was marked. The
        // node pointer serves only as a key here and is not dereferenced.
        auto found = _nodeListenersMap.find(node);
        if (found == _nodeListenersMap.end())
        {
            continue;
        }
        for (EventListener* listener : found->second)
        {
            markListenerIdDirty(listener->getListenerId(), SCENE_GRAPH_PRIORITY);
        }
    }
    _dirtyNodes.clear();
}

// ---- Sorting --------------------------------------------------------------------------------------------

void EventDispatcher::sortEventListeners(const EventListener::ListenerID& listenerID)
{
    auto found = _priorityDirtyFlagMap.find(listenerID);
    if (found == _priorityDirtyFlagMap.end() || found->second == NONE)
    {
        return;
    }
    const std::int32_t dirtyFlag = found->second;
    // The mark is cleared before sorting and put back below if the scene-graph part cannot be done
    // yet.
    found.value() = NONE;

    if ((dirtyFlag & FIXED_PRIORITY) != 0)
    {
        sortFixedPriorityListeners(listenerID);
    }
    if ((dirtyFlag & SCENE_GRAPH_PRIORITY) != 0)
    {
        if (Scene* rootNode = currentRunningScene())
        {
            sortSceneGraphPriorityListeners(listenerID, rootNode);
        }
        else
        {
            // Without a running scene there is no drawing order to sort by. The mark stays, so the
            // sort is tried again at the next dispatch of this id; the fixed part, if due, is
            // already done.
            _priorityDirtyFlagMap[listenerID] = SCENE_GRAPH_PRIORITY;
        }
    }
}

void EventDispatcher::sortFixedPriorityListeners(const EventListener::ListenerID& listenerID)
{
    EventListenerVector* listeners = getListeners(listenerID);
    if (listeners == nullptr)
    {
        return;
    }
    auto& fixedListeners = listeners->getFixedPriorityListeners();
    // Lower numbers are called first. The stable sort keeps listeners of equal priority in the
    // order they were added.
    std::stable_sort(fixedListeners.begin(), fixedListeners.end(),
                     [](EventListener* l1, EventListener* l2)
                     { return l1->getFixedPriority() < l2->getFixedPriority(); });
    // Counts the negative priorities, which come first after the sort. For -2, -1, 3, 5 the count
    // is 2, and dispatchInPriorityOrder calls those two ahead of the scene-graph listeners.
    long long index = 0;
    for (EventListener* listener : fixedListeners)
    {
        if (listener->getFixedPriority() >= 0)
        {
            break;
        }
        ++index;
    }
    listeners->setGt0Index(index);
}

void EventDispatcher::sortSceneGraphPriorityListeners(const EventListener::ListenerID& listenerID,
                                                      Node* rootNode)
{
    EventListenerVector* listeners = getListeners(listenerID);
    if (listeners == nullptr)
    {
        return;
    }
    auto& sceneGraphListeners = listeners->getSceneGraphPriorityListeners();
    if (sceneGraphListeners.empty())
    {
        return;
    }

    // The numbering is rebuilt from nothing each time, so numbers from an earlier scene or tree
    // shape cannot leak into this sort.
    _nodePriorityIndex = 0;
    _nodePriorityMap.clear();
    computeNodePriorities(rootNode, true);

    std::vector<std::pair<std::int32_t, EventListener*>> keyed;
    keyed.reserve(sceneGraphListeners.size());
    for (EventListener* listener : sceneGraphListeners)
    {
        // A node outside the running scene has no number and gets 0 here, as does the null node of
        // a listener removed during the dispatch. Real numbers start at 1, so these sort last.
        keyed.emplace_back(_nodePriorityMap[listener->getAssociatedNode()], listener);
    }
    // Higher numbers first: what is drawn last, on top, is offered the event first. Listeners on
    // the same node have equal keys and keep their relative order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
    {
        sceneGraphListeners[i] = keyed[i].second;
    }
}

// Walks the tree in drawing order (children with negative local Z, the node itself, the other
// children) and collects the nodes with listeners by global Z. Numbers are given out only by the
// root call, once the whole tree is collected.
void EventDispatcher::computeNodePriorities(Node* node, bool isRoot)
{
    // Must come first: the loop below stops at the first child whose local Z is not negative and
    // relies on the children being in ascending order.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    const size_t childrenCount = children.size();
    size_t i = 0;
    for (; i < childrenCount; ++i)
    {
        Node* child = children[i];
        if (child == nullptr || child->getLocalZOrder() >= 0)
        {
            break;
        }
        computeNodePriorities(child, false);
    }

    if (_nodeListenersMap.find(node) != _nodeListenersMap.end())
    {
        _globalZOrderNodeMap[sanitizedGlobalZ(node->getGlobalZOrder())].push_back(node);
    }

    // Continues where the first loop stopped. Null entries are skipped here, whereas in the first
    // loop one ends the loop.
    for (; i < childrenCount; ++i)
    {
        if (Node* child = children[i])
        {
            computeNodePriorities(child, false);
        }
    }

    if (isRoot)
    {
        std::vector<float> globalZOrders;
        globalZOrders.reserve(_globalZOrderNodeMap.size());
        for (const auto& entry : _globalZOrderNodeMap)
        {
            globalZOrders.push_back(entry.first);
        }
        // The map has no useful order, so its keys are sorted apart. Take a parent P with children
        // A (local Z -1) and B (local Z 1), all with listeners. At global Z 0 they get A 1, P 2, B
        // 3, and B hears an event first. With global Z 1 on A the numbers are P 1, B 2, A 3.
        std::sort(globalZOrders.begin(), globalZOrders.end());
        for (float globalZ : globalZOrders)
        {
            for (Node* n : _globalZOrderNodeMap[globalZ])
            {
                _nodePriorityMap[n] = ++_nodePriorityIndex;
            }
        }
        _globalZOrderNodeMap.clear();
    }
}

// ---- Dispatch -------------------------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event)
{
    // An event sent while the dispatcher is disabled is dropped, not kept for later.
    if (!_isEnabled || event == nullptr)
    {
        return;
    }
    // Must precede the sorting below, which looks only at marks on listener ids and knows nothing
    // of dirty nodes.
    markDirtyFromDirtyNodes();
    // From here on, additions and removals made by callbacks wait. The guard still counts when
    // applyPendingChanges runs, so the outermost dispatch is the one that sees a depth of 1.
    DispatchDepthGuard depth(_inDispatch);

    if (event->getType() == Event::Type::TOUCH)
    {
        // Touch events need two listener ids and apply the pending changes on their own path,
        // hence the return.
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }

    const EventListener::ListenerID listenerID = listenerIdForEvent(event);
    sortEventListeners(listenerID);

    if (EventListenerVector* listeners = getListeners(listenerID))
    {
        auto onEvent = [event](EventListener* listener) -> bool
        {
            // Set anew for each listener, so a callback sees the node it was registered with, or
            // null for a fixed priority.
            event->setCurrentTarget(listener->getAssociatedNode());
            if (listener->_onEvent)
            {
                listener->_onEvent(event);
            }
            return event->isStopped();
        };
        if (event->getType() == Event::Type::MOUSE)
        {
            // Mouse events reach a scene-graph listener only through a camera that sees its node;
            // the other kinds go to scene-graph listeners without regard to cameras.
            dispatchToListenersByCamera(*listeners, onEvent);
        }
        else
        {
            dispatchToListeners(*listeners, onEvent);
        }
    }

    applyPendingChanges(event);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData)
{
    // The event lives on this stack frame. Dispatch is synchronous, so listeners may use the
    // pointer during the callback but must not keep it.
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchEvent(&event);
}

namespace
{
// Asked right before the call in offerInOrder, so a listener disabled, paused or removed by an
// earlier callback is passed over although it is still in the vector.
bool isOfferable(EventListener* listener)
{
    return listener->isEnabled() && !listener->isPaused() && listener->isRegistered();
}

// Offers listeners[next], listeners[next + 1], ... before `end` (and the vector's end) in turn; true as
// soon as one swallows the event. `next` is left at the first listener not yet offered.
bool offerInOrder(const std::vector<EventListener*>& listeners, size_t& next, size_t end,
                  const std::function<bool(EventListener*)>& onEvent)
{
    for (; next < end && next < listeners.size(); ++next)
    {
        EventListener* listener = listeners[next];
        if (isOfferable(listener) && onEvent(listener))
        {
            return true;
        }
    }
    return false;
}
} // namespace

template <class SceneGraphStep>
void EventDispatcher::dispatchInPriorityOrder(EventListenerVector& listeners, const OnEvent& onEvent,
                                              SceneGraphStep sceneGraphStep)
{
    const std::vector<EventListener*>& fixedListeners = listeners.getFixedPriorityListeners();
    // With sorted priorities -2, -1, 3 the count is 2: the first call offers the first two, the
    // scene-graph step follows, and the last call goes on from index 2 with 3. A count below zero
    // is taken as 0.
    const size_t negativeCount = static_cast<size_t>(std::max(0LL, listeners.getGt0Index()));
    size_t next = 0;
    if (offerInOrder(fixedListeners, next, negativeCount, onEvent) || sceneGraphStep())
    {
        return;
    }
    offerInOrder(fixedListeners, next, SIZE_MAX, onEvent);
}

void EventDispatcher::dispatchToListeners(EventListenerVector& listeners, const OnEvent& onEvent)
{
    dispatchInPriorityOrder(listeners, onEvent,
                            [&]
                            {
                                size_t next = 0;
                                return offerInOrder(listeners.getSceneGraphPriorityListeners(), next,
                                                    SIZE_MAX, onEvent);
                            });
}

// Offers the event once per visible camera, to the scene-graph listeners whose node that camera
// sees. Fixed-priority listeners are called without a camera, before and after as usual.
void EventDispatcher::dispatchToListenersByCamera(EventListenerVector& listeners, const OnEvent& onEvent)
{
    dispatchInPriorityOrder(
        listeners, onEvent,
        [&]
        {
            Scene* scene = currentRunningScene();
            const std::vector<EventListener*>& sceneGraphListeners =
                listeners.getSceneGraphPriorityListeners();
            // False means "not swallowed", so the fixed listeners with positive priority still get
            // their turn.
            if (scene == nullptr || sceneGraphListeners.empty())
            {
                return false;
            }
            // The usable listeners are picked once for all cameras. The pointers stay good
            // although nothing is retained, because listeners removed during the walk are released
            // only when the outermost dispatch applies its changes.
            std::vector<EventListener*> sceneListeners;
            sceneListeners.reserve(sceneGraphListeners.size());
            for (EventListener* listener : sceneGraphListeners)
            {
                if (isOfferable(listener))
                {
                    sceneListeners.push_back(listener);
                }
            }

            // Held for the walk: a callback may change the scene's camera list.
            const std::vector<RefPtr<Camera>> cameras(scene->getCameras().begin(), scene->getCameras().end());
            bool stopped = false;
            // Walks from the last camera in the scene's list to the first, so the last one has
            // first claim on the event.
            for (auto iter = cameras.rbegin(); iter != cameras.rend() && !stopped; ++iter)
            {
                Camera* camera = iter->get();
                if (!camera->isVisible())
                {
                    continue;
                }
                // Lets callbacks that convert screen positions find the camera the event is being
                // offered through. It has to be reset after the walk, or later code would take
                // this camera for the current one.
                Camera::setVisitingCamera(camera);
                const unsigned int cameraFlag = static_cast<unsigned int>(camera->getCameraFlag());
                for (EventListener* listener : sceneListeners)
                {
                    Node* node = listener->getAssociatedNode();
                    // Removal clears the node, so a listener removed earlier in this walk is
                    // skipped here too. Otherwise one shared bit is enough: mask 3 passes for
                    // camera flag 2, mask 1 does not.
                    if (node == nullptr ||
                        (static_cast<unsigned int>(node->getCameraMask()) & cameraFlag) == 0)
                    {
                        continue;
                    }
                    if (onEvent(listener))
                    {
                        stopped = true;
                        break;
                    }
                }
            }
            Camera::setVisitingCamera(nullptr);
            return stopped;
        });
}

// ---- Touches --------------------------------------------------------------------------------------------

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    // Both ids are brought into order before any callback runs, since one touch event serves both.
    sortEventListeners(EventListenerTouchOneByOne::LISTENER_ID);
    sortEventListeners(EventListenerTouchAllAtOnce::LISTENER_ID);

    EventListenerVector* oneByOneListeners = getListeners(EventListenerTouchOneByOne::LISTENER_ID);
    EventListenerVector* allAtOnceListeners = getListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    if (oneByOneListeners == nullptr && allAtOnceListeners == nullptr)
    {
        return;
    }

    // A stopped event has applied the pending changes already.
    std::vector<Touch*> touches = event->getTouches();
    if (oneByOneListeners != nullptr)
    {
        // One-by-one listeners go first, because they decide which touches remain in the list for
        // the all-at-once listeners. Without a record of the latter there is no need to shorten
        // the list.
        dispatchTouchesOneByOne(event, *oneByOneListeners, allAtOnceListeners != nullptr, touches);
        if (event->isStopped())
        {
            return;
        }
    }
    allAtOnceListeners = getListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    // If every touch was swallowed, the all-at-once listeners are not called at all, rather than
    // called with an empty list.
    if (allAtOnceListeners != nullptr && !touches.empty())
    {
        dispatchTouchesAllAtOnce(event, *allAtOnceListeners, touches);
        if (event->isStopped())
        {
            return;
        }
    }
    applyPendingChanges(event);
}

namespace
{
// Calls a one-by-one listener for one touch (its claims are `claimed`); true when the listener claims it.
bool deliverTouch(EventListenerTouchOneByOne* listener, std::vector<Touch*>& claimed, Touch* touch,
                  EventTouch* event)
{
    const EventTouch::EventCode eventCode = event->getEventCode();
    if (eventCode == EventTouch::EventCode::BEGAN)
    {
        if (!listener->onTouchBegan)
        {
            return false;
        }
        const bool isClaimed = listener->onTouchBegan(touch, event);
        // A listener that removed itself inside its callback gets no claim, so it will not be tied
        // to a touch it can no longer follow.
        if (isClaimed && listener->isRegistered())
        {
            claimed.push_back(touch);
        }
        return isClaimed;
    }
    // Later phases go only to listeners that claimed the touch when it began. Claims are compared
    // by address, so the sender has to use the same Touch object from beginning to end.
    if (std::find(claimed.begin(), claimed.end(), touch) == claimed.end())
    {
        return false;
    }

    switch (eventCode)
    {
    case EventTouch::EventCode::MOVED:
        if (listener->onTouchMoved)
        {
            listener->onTouchMoved(touch, event);
        }
        break;
    case EventTouch::EventCode::ENDED:
    case EventTouch::EventCode::CANCELLED:
        if (eventCode == EventTouch::EventCode::ENDED && listener->onTouchEnded)
        {
            listener->onTouchEnded(touch, event);
        }
        else if (eventCode == EventTouch::EventCode::CANCELLED && listener->onTouchCancelled)
        {
            listener->onTouchCancelled(touch, event);
        }
        // The claim ends with the touch; a listener removed by its own callback keeps its claims.
        if (listener->isRegistered())
        {
            auto found = std::find(claimed.begin(), claimed.end(), touch);
            if (found != claimed.end())
            {
                claimed.erase(found);
            }
        }
        break;
    case EventTouch::EventCode::BEGAN:
        break;
    }
    // A claimed touch counts as claimed even if the listener has no callback for this phase, so a
    // swallowing listener keeps its later phases from others as well.
    return true;
}
} // namespace

void EventDispatcher::dispatchTouchesOneByOne(EventTouch* event, EventListenerVector& listeners,
                                              bool removeSwallowed, std::vector<Touch*>& touches)
{
    // Each touch in turn, from the event's own list: `touches` loses the swallowed ones on the way.
    const std::vector<Touch*> originalTouches = event->getTouches();
    // Position of the current touch in the shrinking list. With touches A, B, C and A swallowed,
    // the list becomes B, C and the index stays 0, which is now B; with A let through, the index
    // moves to 1, again B.
    size_t touchIndex = 0;
    for (Touch* touch : originalTouches)
    {
        bool isSwallowed = false;
        auto onTouchEvent = [&](EventListener* l) -> bool
        {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
            if (!listener->isRegistered())
            {
                return false;
            }
            event->setCurrentTarget(listener->getAssociatedNode());
            const bool isClaimed = deliverTouch(listener, listener->_claimedTouches, touch, event);
            if (event->isStopped())
            {
                // At the outermost level this may release listeners and erase the records being
                // walked. Returning true straight after it ends every surrounding loop before
                // those are read again.
                applyPendingChanges(event);
                return true;
            }
            // Claiming alone does not keep the touch from others. It goes on to the next listener
            // unless this one also swallows and is still registered after its callback.
            if (!isClaimed || !listener->isRegistered() || !listener->isSwallowTouches())
            {
                return false;
            }
            if (removeSwallowed && touchIndex < touches.size())
            {
                touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(touchIndex));
                isSwallowed = true;
            }
            // Ends the walk for this touch only; the remaining touches of the event are still
            // offered from the start.
            return true;
        };
        dispatchToListenersByCamera(listeners, onTouchEvent);
        if (event->isStopped())
        {
            return;
        }
        if (!isSwallowed)
        {
            ++touchIndex;
        }
    }
}

namespace
{
void deliverTouches(EventListenerTouchAllAtOnce* listener, const std::vector<Touch*>& touches,
                    EventTouch* event)
{
    // Points at the listener's own callback instead of copying it. It stays null for an event code
    // outside the four cases.
    const std::function<void(const std::vector<Touch*>&, Event*)>* callback = nullptr;
    switch (event->getEventCode())
    {
    case EventTouch::EventCode::BEGAN:
        callback = &listener->onTouchesBegan;
        break;
    case EventTouch::EventCode::MOVED:
        callback = &listener->onTouchesMoved;
        break;
    case EventTouch::EventCode::ENDED:
        callback = &listener->onTouchesEnded;
        break;
    case EventTouch::EventCode::CANCELLED:
        callback = &listener->onTouchesCancelled;
        break;
    }
    if (callback != nullptr && *callback)
    {
        (*callback)(touches, event);
    }
}
} // namespace

// Each listener gets all remaining touches in a single call. Its result cannot swallow anything,
// so only stopping the event keeps it from later listeners.
void EventDispatcher::dispatchTouchesAllAtOnce(EventTouch* event, EventListenerVector& listeners,
                                               const std::vector<Touch*>& touches)
{
    auto onTouchesEvent = [&](EventListener* l) -> bool
    {
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(l);
        if (!listener->isRegistered())
        {
            return false;
        }
        event->setCurrentTarget(listener->getAssociatedNode());
        deliverTouches(listener, touches, event);
        if (event->isStopped())
        {
            // As with single touches, the pending changes may invalidate the record, so the walk
            // has to end right here.
            applyPendingChanges(event);
            return true;
        }
        return false;
    };
    dispatchToListenersByCamera(listeners, onTouchesEvent);
}

// ---- Changes at the end of a dispatch -------------------------------------------------------------------

namespace
{
// Drops the storage of a listener vector that became empty.
void forgetEmptyVectors(EventDispatcher::EventListenerVector& listeners)
{
    if (listeners.getSceneGraphPriorityListeners().empty())
    {
        listeners.clearSceneGraphListeners();
    }
    if (listeners.getFixedPriorityListeners().empty())
    {
        listeners.clearFixedListeners();
    }
}
} // namespace

// Erases and releases the listeners of one id that lost their registration during the dispatch. It
// goes by the flag, since removal by listener id clears that flag without queuing the listener.
void EventDispatcher::removeAppliedListeners(const EventListener::ListenerID& listenerID)
{
    EventListenerVector* listeners = getListeners(listenerID);
    if (listeners == nullptr)
    {
        return;
    }
    auto onRemoveListeners = [this](std::vector<EventListener*>& listenerVector)
    {
        for (auto iter = listenerVector.begin(); iter != listenerVector.end();)
        {
            EventListener* listener = *iter;
            if (!listener->isRegistered())
            {
                auto pending = std::find(_toRemovedListeners.begin(), _toRemovedListeners.end(), listener);
                // Taken off the queue before the release below; left there, dropPendingRemovals
                // would release the same listener a second time.
                if (pending != _toRemovedListeners.end())
                {
                    _toRemovedListeners.erase(pending);
                }
                iter = listenerVector.erase(iter);
                listener->release();
            }
            else
            {
                ++iter;
            }
        }
    };
    onRemoveListeners(listeners->getSceneGraphPriorityListeners());
    onRemoveListeners(listeners->getFixedPriorityListeners());
    forgetEmptyVectors(*listeners);
}

void EventDispatcher::removeEmptyRecords()
{
    for (auto iter = _listenerMap.begin(); iter != _listenerMap.end();)
    {
        if (iter->second.empty())
        {
            // The flag goes first because the key is read from the record that the next line
            // erases.
            _priorityDirtyFlagMap.erase(iter->first);
            iter = _listenerMap.erase(iter);
        }
        else
        {
            ++iter;
        }
    }
}

// Carries out what callbacks asked for during the dispatch: removals for the event's own ids, then
// empty records, then additions, then the queued removals that are left.
void EventDispatcher::applyPendingChanges(Event* event)
{
    // A nested dispatch leaves everything to the outermost one, whose loops may still be walking
    // these vectors. For instance, a custom event sent from a touch callback runs at depth 2 and
    // changes nothing here.
    if (_inDispatch > 1)
    {
        return;
    }

    if (event->getType() == Event::Type::TOUCH)
    {
        removeAppliedListeners(EventListenerTouchOneByOne::LISTENER_ID);
        removeAppliedListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    }
    else
    {
        removeAppliedListeners(listenerIdForEvent(event));
    }

    // Runs before the additions, so a waiting listener whose id has just lost its record starts a
    // fresh one.
    removeEmptyRecords();

    if (!_toAddedListeners.empty())
    {
        // Registration may add further pending work only through callbacks, which do not run here.
        std::vector<EventListener*> toAdd;
        // The references taken when the listeners were added simply pass on to the records, so
        // there is no retain or release here.
        toAdd.swap(_toAddedListeners);
        for (EventListener* listener : toAdd)
        {
            registerListenerNow(listener);
        }
        // The swap left a vector without storage, so the usual room is reserved again for the next
        // dispatch.
        _toAddedListeners.reserve(50);
    }

    // What is still queued was removed by a callback from an id other than this event's, such as a
    // custom listener removed while a touch was handled.
    if (!_toRemovedListeners.empty())
    {
        dropPendingRemovals();
    }
}

void EventDispatcher::dropPendingRemovals()
{
    std::vector<EventListener*> toRemove;
    toRemove.swap(_toRemovedListeners);
    for (EventListener* listener : toRemove)
    {
        if (EventListenerVector* listeners = getListeners(listener->getListenerId()))
        {
            auto eraseFrom = [listener](std::vector<EventListener*>& listenerVector)
            {
                auto found = std::find(listenerVector.begin(), listenerVector.end(), listener);
                if (found == listenerVector.end())
                {
                    return false;
                }
                listenerVector.erase(found);
                return true;
            };
            // A listener is filed in one of the two vectors according to its priority, so the
            // fixed ones are searched only when the scene-graph ones do not hold it.
            if (!eraseFrom(listeners->getSceneGraphPriorityListeners()))
            {
                eraseFrom(listeners->getFixedPriorityListeners());
            }
            forgetEmptyVectors(*listeners);
        }
        // Gives back the reference the dispatcher held since the listener was added. It comes
        // after the erase, so no vector is left pointing at a destroyed listener.
        listener->release();
    }
    _toRemovedListeners.reserve(50);
}

} // namespace kiln
