#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/base/Event.h"
#include "engine/base/EventListener.h"
#include "engine/base/Ref.h"

namespace kiln
{

class Node;
class EventTouch;
class Touch;

// Hands each event, synchronously, to the listeners of its listener id: negative fixed priorities
// first, then scene-graph listeners front to back, then positive fixed priorities.
//
// The dispatcher retains each listener from its registration until its removal takes effect; it does
// not retain nodes (a node removes its listeners as it goes). Registrations and removals made during a
// dispatch take effect when the outermost dispatch ends or its event is stopped; until then no record
// is added or erased. Main thread only. Refused registrations say why in the engine log ("EVENT: ...").
class EventDispatcher : public Ref
{
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Registers a listener once: a null, already registered or unavailable listener (see
    // checkAvailable), a null node or a fixed priority 0 (which marks scene-graph listeners) is refused
    // and logged, leaving everything as it was.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Registers a new custom listener at fixed priority 1; the dispatcher holds it (the result is
    // borrowed, for removeEventListener).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForNode(Node* target, bool recursive = false);
    void removeEventListenersForListenerId(const EventListener::ListenerID& listenerID);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    void pauseEventListenersForNode(Node* target, bool recursive = false);
    void resumeEventListenersForNode(Node* target, bool recursive = false);

    void markNodeDirty(Node* node);

    void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    bool isEnabled() const { return _isEnabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    // The listeners of one listener id: fixed-priority ones (sorted, negative ones before the index
    // getGt0Index) and scene-graph ones (sorted front to back).
    class EventListenerVector
    {
    public:
        using Listeners = std::vector<EventListener*>;

        size_t size() const { return _fixedListeners.size() + _sceneGraphListeners.size(); }
        bool empty() const { return _fixedListeners.empty() && _sceneGraphListeners.empty(); }
        void push_back(EventListener* item);
        // Forget the listeners and their storage (the dispatcher has released them).
        void clearSceneGraphListeners() { Listeners().swap(_sceneGraphListeners); }
        void clearFixedListeners() { Listeners().swap(_fixedListeners); }

        Listeners& getFixedPriorityListeners() { return _fixedListeners; }
        Listeners& getSceneGraphPriorityListeners() { return _sceneGraphListeners; }
        long long getGt0Index() const { return _gt0Index; }
        void setGt0Index(long long index) { _gt0Index = index; }

    private:
        Listeners _fixedListeners;
        Listeners _sceneGraphListeners;
        long long _gt0Index = 0;
    };

    // Introspection for diagnostics and tests.
    bool hasListenersFor(const EventListener::ListenerID& listenerID) const;
    size_t getPendingAdditionCount() const { return _toAddedListeners.size(); }

    // Ids whose listeners survive removeAllEventListeners.
    static constexpr const char* EVENT_COME_TO_FOREGROUND = "event_come_to_foreground";
    static constexpr const char* EVENT_COME_TO_BACKGROUND = "event_come_to_background";
    static constexpr const char* EVENT_RENDERER_RECREATED = "event_renderer_recreated";

private:
    enum DirtyFlag : std::int32_t
    {
        NONE = 0,
        FIXED_PRIORITY = 1,
        SCENE_GRAPH_PRIORITY = 2,
        ALL = FIXED_PRIORITY | SCENE_GRAPH_PRIORITY
    };

    void addEventListener(EventListener* listener);
    void registerListenerNow(EventListener* listener);
    void associateNodeAndListener(Node* node, EventListener* listener);
    void dissociateNodeAndListener(Node* node, EventListener* listener);
    void markListenerIdDirty(const EventListener::ListenerID& listenerID, std::int32_t flag);
    void markDirtyFromDirtyNodes();
    void sortEventListeners(const EventListener::ListenerID& listenerID);
    void sortFixedPriorityListeners(const EventListener::ListenerID& listenerID);
    void sortSceneGraphPriorityListeners(const EventListener::ListenerID& listenerID, Node* rootNode);
    void computeNodePriorities(Node* node, bool isRoot);
    // The record of a listener id; null when there is none. Valid until a record is added or erased.
    EventListenerVector* getListeners(const EventListener::ListenerID& listenerID);

    using OnEvent = std::function<bool(EventListener*)>;
    void dispatchTouchEvent(EventTouch* event);
    // The two touch steps. With `removeSwallowed`, the touches one-by-one listeners swallow leave
    // `touches`, which all-at-once listeners get next.
    void dispatchTouchesOneByOne(EventTouch* event, EventListenerVector& listeners, bool removeSwallowed,
                                 std::vector<Touch*>& touches);
    void dispatchTouchesAllAtOnce(EventTouch* event, EventListenerVector& listeners,
                                  const std::vector<Touch*>& touches);
    // Negative fixed priorities, then `sceneGraphStep` (true when it swallowed the event), then the rest.
    template <class SceneGraphStep>
    void dispatchInPriorityOrder(EventListenerVector& listeners, const OnEvent& onEvent,
                                 SceneGraphStep sceneGraphStep);
    void dispatchToListeners(EventListenerVector& listeners, const OnEvent& onEvent);
    void dispatchToListenersByCamera(EventListenerVector& listeners, const OnEvent& onEvent);
    void applyPendingChanges(Event* event);
    void removeAppliedListeners(const EventListener::ListenerID& listenerID);
    void dropPendingRemovals();
    void removeEmptyRecords();

    tsl::robin_map<EventListener::ListenerID, EventListenerVector> _listenerMap;
    tsl::robin_map<EventListener::ListenerID, std::int32_t> _priorityDirtyFlagMap;
    tsl::robin_map<Node*, std::vector<EventListener*>> _nodeListenersMap;
    tsl::robin_map<Node*, std::int32_t> _nodePriorityMap;
    tsl::robin_map<float, std::vector<Node*>> _globalZOrderNodeMap;
    std::vector<EventListener*> _toAddedListeners;
    std::vector<EventListener*> _toRemovedListeners;
    std::set<Node*> _dirtyNodes;
    std::int32_t _inDispatch = 0;
    bool _isEnabled = false;
    std::int32_t _nodePriorityIndex = 0;
    std::set<std::string> _internalCustomListenerIDs;
};

} // namespace kiln
