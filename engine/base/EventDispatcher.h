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

// Hands each event, synchronously, to the listeners of its listener id: negative fixed priorities
// first, then scene-graph listeners front to back, then positive fixed priorities.
class EventDispatcher : public Ref
{
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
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

    // Listener vectors of one listener id.
    class EventListenerVector
    {
    public:
        EventListenerVector() = default;
        ~EventListenerVector();
        EventListenerVector(const EventListenerVector&) = delete;
        EventListenerVector& operator=(const EventListenerVector&) = delete;

        size_t size() const;
        bool empty() const;
        void push_back(EventListener* item);
        void clearSceneGraphListeners();
        void clearFixedListeners();

        std::vector<EventListener*>* getFixedPriorityListeners() const { return _fixedListeners; }
        std::vector<EventListener*>* getSceneGraphPriorityListeners() const { return _sceneGraphListeners; }
        long long getGt0Index() const { return _gt0Index; }
        void setGt0Index(long long index) { _gt0Index = index; }

    private:
        std::vector<EventListener*>* _fixedListeners = nullptr;
        std::vector<EventListener*>* _sceneGraphListeners = nullptr;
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
    EventListenerVector* getListeners(const EventListener::ListenerID& listenerID) const;

    void dispatchTouchEvent(EventTouch* event);
    void dispatchToListeners(EventListenerVector* listeners,
                             const std::function<bool(EventListener*)>& onEvent);
    void dispatchToListenersByCamera(EventListenerVector* listeners,
                                     const std::function<bool(EventListener*)>& onEvent);
    void applyPendingChanges(Event* event);
    void removeAppliedListeners(const EventListener::ListenerID& listenerID);
    void dropPendingRemovals();
    void removeEmptyRecords();

    tsl::robin_map<EventListener::ListenerID, EventListenerVector*> _listenerMap;
    tsl::robin_map<EventListener::ListenerID, std::int32_t> _priorityDirtyFlagMap;
    tsl::robin_map<Node*, std::vector<EventListener*>*> _nodeListenersMap;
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
