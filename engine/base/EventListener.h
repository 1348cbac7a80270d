/*
 * Declares what the dispatcher knows of a listener and the kinds that user code creates. The base
 * holds the identity set by init and the registration state, which the dispatcher writes directly
 * as a friend; other code gets read-only accessors. User code obtains a listener from create,
 * assigns its handlers where the kind has public ones, and then registers it, since registration
 * refuses a listener whose checkAvailable returns false.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"

namespace kiln
{

class Node;
class Touch;

// Receives events of one listener id. Registration state is kept here by the dispatcher.
class EventListener : public Ref
{
public:
    enum class Type : std::int32_t
    {
        UNKNOWN = 0,
        TOUCH_ONE_BY_ONE = 1,
        TOUCH_ALL_AT_ONCE = 2,
        KEYBOARD = 3,
        CUSTOM = 8,
    };

    using ListenerID = std::string;

    ~EventListener() override = default;

    // Pure, yet defined below: each concrete kind must give its own answer and may still call the
    // base check.
    virtual bool checkAvailable() = 0;
    // Overrides narrow the return type to their own class, so no cast is needed when the kind is
    // known.
    virtual EventListener* clone() = 0;

    Type getType() const { return _type; }
    const ListenerID& getListenerId() const { return _listenerID; }
    bool isRegistered() const { return _isRegistered; }
    int getFixedPriority() const { return _fixedPriority; }
    Node* getAssociatedNode() const { return _node; }
    bool isPaused() const { return _paused; }
    bool isEnabled() const { return _isEnabled; }

protected:
    EventListener() = default;
    bool init(Type type, const ListenerID& listenerID, std::function<void(Event*)> callback);

    friend class EventDispatcher;

    // Set for custom and keyboard listeners, empty for the touch kinds.
    std::function<void(Event*)> _onEvent;
    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isRegistered = false;
    // 0 marks a scene-graph listener; negative values are served before those, positive ones
    // after.
    int _fixedPriority = 0;
    // Not retained: the node removes its listeners as it goes, so the pointer must not be used
    // beyond that.
    Node* _node = nullptr;
    bool _paused = false;
    bool _isEnabled = true;
};

// The base check: the generic callback is set.
inline bool EventListener::checkAvailable()
{
    return static_cast<bool>(_onEvent);
}

class EventListenerCustom : public EventListener
{
public:
    [[nodiscard]] static EventListenerCustom* create(const std::string& eventName,
                                                     const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() override;
    EventListenerCustom* clone() override;

protected:
    // Hides the base init, which derived code therefore calls by its qualified name.
    bool init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback);

    // Kept beside the wrapper so that checkAvailable can test it and clone can pass it on.
    std::function<void(EventCustom*)> _onCustomEvent;
};

class EventListenerKeyboard : public EventListener
{
public:
    static const std::string LISTENER_ID;

    [[nodiscard]] static EventListenerKeyboard* create();

    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    // Assign at least one of the two before registering.
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

protected:
    bool init();
};

class EventListenerTouchOneByOne : public EventListener
{
public:
    static const std::string LISTENER_ID;

    [[nodiscard]] static EventListenerTouchOneByOne* create();

    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }
    const std::vector<Touch*>& getClaimedTouches() const { return _claimedTouches; }

    // The one touch handler here that returns a result, and the one a listener cannot be
    // registered without.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    bool init();

    // Repeated because friendship is not inherited: the base's declaration does not open members
    // declared in this class.
    friend class EventDispatcher;
    std::vector<Touch*> _claimedTouches;
    bool _needSwallow = false;
};

// Its handlers receive a list of touches per call, where the one-by-one kind gets a single touch.
class EventListenerTouchAllAtOnce : public EventListener
{
public:
    static const std::string LISTENER_ID;

    [[nodiscard]] static EventListenerTouchAllAtOnce* create();

    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

protected:
    bool init();
};

// Listener ids of the event kinds without a listener class of their own.
namespace listener_ids
{
// Plain literals, ready without run-time initialization, unlike the std::string ids of the classes
// above.
inline constexpr const char* ACCELERATION = "__kl_acceleration";
inline constexpr const char* MOUSE = "__kl_mouse";
inline constexpr const char* FOCUS = "__kl_focus_event";
inline constexpr const char* CONTROLLER = "__kl_controller";
} // namespace listener_ids

} // namespace kiln
