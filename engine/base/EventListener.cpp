/*
 * Builds the concrete listeners and decides when each may be registered. A factory allocates the
 * listener, runs its init and autoreleases it; init records the type and the listener id the
 * dispatcher groups listeners by. Custom and keyboard listeners wrap their typed handlers in the
 * generic callback, while the touch kinds leave it empty and expose only their own handlers.
 * Clones come from the same factories, so they take over handlers but not registration, node or
 * priority.
 */
#include "engine/base/EventListener.h"

namespace kiln
{

// All listeners of one of these classes share its id. A custom listener created with the event
// name "__kl_keyboard" would land under the same id, which is why the custom wrapper tests the
// event type.
const std::string EventListenerKeyboard::LISTENER_ID = "__kl_keyboard";
const std::string EventListenerTouchOneByOne::LISTENER_ID = "__kl_touch_one_by_one";
const std::string EventListenerTouchAllAtOnce::LISTENER_ID = "__kl_touch_all_at_once";

bool EventListener::init(Type type, const ListenerID& listenerID, std::function<void(Event*)> callback)
{
    // An empty callback is accepted here; it is checkAvailable that turns an unusable listener
    // away.
    _onEvent = std::move(callback);
    _type = type;
    _listenerID = listenerID;
    _isRegistered = false;
    _paused = false;
    _isEnabled = true;
    return true;
}

// ---- Custom ---------------------------------------------------------------------------------------------

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback)
{
    auto* listener = new EventListenerCustom();
    listener->init(eventName, callback);
    listener->autorelease();
    return listener;
}

bool EventListenerCustom::init(const ListenerID& listenerId,
                               const std::function<void(EventCustom*)>& callback)
{
    _onCustomEvent = callback;
    // The wrapper captures this, so it belongs to one object: copying _onEvent into another
    // listener would still call the first one's handler.
    auto listener = [this](Event* event)
    {
        // Only custom events are passed on: a listener under a reserved id never sees another kind as one.
        if (_onCustomEvent && event->getType() == Event::Type::CUSTOM)
        {
            _onCustomEvent(static_cast<EventCustom*>(event));
        }
    };
    return EventListener::init(Type::CUSTOM, listenerId, listener);
}

bool EventListenerCustom::checkAvailable()
{
    // The wrapper set by init is never empty, so the base check alone would let a listener with an
    // empty callback through.
    return EventListener::checkAvailable() && static_cast<bool>(_onCustomEvent);
}

EventListenerCustom* EventListenerCustom::clone()
{
    // Going through create gives the copy a wrapper bound to itself.
    return EventListenerCustom::create(_listenerID, _onCustomEvent);
}

// ---- Keyboard -------------------------------------------------------------------------------------------

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new EventListenerKeyboard();
    listener->init();
    listener->autorelease();
    return listener;
}

bool EventListenerKeyboard::init()
{
    auto listener = [this](Event* event)
    {
        // The cast is unchecked: only keyboard events may be dispatched under this id. The
        // handlers are read at each event, so they can be assigned or replaced after create.
        auto* keyboardEvent = static_cast<EventKeyboard*>(event);
        if (keyboardEvent->isPressed())
        {
            if (onKeyPressed)
            {
                onKeyPressed(keyboardEvent->getKeyCode(), event);
            }
        }
        else if (onKeyReleased)
        {
            onKeyReleased(keyboardEvent->getKeyCode(), event);
        }
    };
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, listener);
}

bool EventListenerKeyboard::checkAvailable()
{
    return static_cast<bool>(onKeyPressed) || static_cast<bool>(onKeyReleased);
}

EventListenerKeyboard* EventListenerKeyboard::clone()
{
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = onKeyPressed;
    listener->onKeyReleased = onKeyReleased;
    return listener;
}

// ---- Touch one by one -----------------------------------------------------------------------------------

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->init();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::init()
{
    _claimedTouches.clear();
    _needSwallow = false;
    // With no generic callback the base check would fail, so the override below tests the handler
    // instead of calling it.
    return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

bool EventListenerTouchOneByOne::checkAvailable()
{
    // The other three handlers may stay empty; a listener with only onTouchMoved set is not
    // available.
    return static_cast<bool>(onTouchBegan);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone()
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = onTouchBegan;
    listener->onTouchMoved = onTouchMoved;
    listener->onTouchEnded = onTouchEnded;
    listener->onTouchCancelled = onTouchCancelled;
    // Copies the pointers, not the touches: the clone starts with the same claims as the original.
    listener->_claimedTouches = _claimedTouches;
    listener->_needSwallow = _needSwallow;
    return listener;
}

// ---- Touch all at once ----------------------------------------------------------------------------------

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->init();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchAllAtOnce::init()
{
    return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr);
}

bool EventListenerTouchAllAtOnce::checkAvailable()
{
    // One handler of the four is enough.
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone()
{
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = onTouchesBegan;
    listener->onTouchesMoved = onTouchesMoved;
    listener->onTouchesEnded = onTouchesEnded;
    listener->onTouchesCancelled = onTouchesCancelled;
    return listener;
}

} // namespace kiln
