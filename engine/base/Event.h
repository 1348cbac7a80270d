/*
 * Defines the messages the event dispatcher hands to listeners: a base carrying the kind, the stop
 * flag and the current target, and subclasses that add a payload. A sender fills an event in and
 * dispatches it; the dispatcher picks the listeners from the kind, sets the target before a
 * callback and reads the stop flag after it. Nodes, touches, widgets and user data are held as
 * plain pointers, so the sender must keep them alive for the whole dispatch.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace kiln
{

class Node;
class Touch;
namespace ui
{
class Widget;
}

// A reference-counted notification dispatched synchronously to the listeners of its listener id.
class Event : public Ref
{
public:
    // The kind decides which listener id the dispatcher looks up. CUSTOM uses the event's name
    // instead, and TOUCH is served to two ids, one by one and all at once.
    enum class Type : std::int32_t
    {
        TOUCH = 0,
        KEYBOARD = 1,
        ACCELERATION = 2,
        MOUSE = 3,
        FOCUS = 4,
        GAME_CONTROLLER = 5,
        CUSTOM = 6,
    };

    explicit Event(Type type) : _type(type) {}
    ~Event() override = default;

    Type getType() const { return _type; }
    // Only sets a flag, which the dispatcher reads once the callback has returned. Nothing here
    // clears it, so an event sent again after a stop ends at its first listener.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The scene-graph node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }

protected:
    friend class EventDispatcher;
    void setCurrentTarget(Node* target) { _currentTarget = target; }

    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

class EventCustom : public Event
{
public:
    explicit EventCustom(std::string eventName) : Event(Type::CUSTOM), _eventName(std::move(eventName)) {}

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    const std::string& getEventName() const { return _eventName; }

private:
    void* _userData = nullptr;
    // Doubles as the listener id: the dispatcher looks for listeners registered under exactly this
    // text.
    std::string _eventName;
};

class EventTouch : public Event
{
public:
    static constexpr int MAX_TOUCHES = 15;

    enum class EventCode : std::int32_t
    {
        BEGAN = 0,
        MOVED = 1,
        ENDED = 2,
        CANCELLED = 3,
    };

    EventTouch() : Event(Type::TOUCH) { _touches.reserve(MAX_TOUCHES); }

    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode code) { _eventCode = code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    // Copies the pointers without retaining the touches. Up to MAX_TOUCHES of them fit the
    // capacity the constructor reserved.
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event
{
public:
    // Key codes are signed 32-bit values; the scene framework sends KEY_BACK for the back key.
    enum class KeyCode : std::int32_t
    {
        KEY_NONE = 0,
        KEY_BACK = 6,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed)
        : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed)
    {
    }

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

class EventFocus : public Event
{
public:
    // Arguments in the order (losing, gaining).
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
        : Event(Type::FOCUS), _widgetGetFocus(widgetGetFocus), _widgetLoseFocus(widgetLoseFocus)
    {
    }

    ui::Widget* getWidgetGainingFocus() const { return _widgetGetFocus; }
    ui::Widget* getWidgetLosingFocus() const { return _widgetLoseFocus; }

private:
    ui::Widget* _widgetGetFocus;
    ui::Widget* _widgetLoseFocus;
};

class Acceleration : public Ref
{
public:
    Acceleration() = default;
    Acceleration(double ax, double ay, double az, double ts) : x(ax), y(ay), z(az), timestamp(ts) {}
    // Copying and assigning carry over the four values only; the Ref base is left out, so each
    // object keeps its own reference count.
    Acceleration(const Acceleration& other)
        : Ref(), x(other.x), y(other.y), z(other.z), timestamp(other.timestamp)
    {
    }
    Acceleration& operator=(const Acceleration& other)
    {
        x = other.x;
        y = other.y;
        z = other.z;
        timestamp = other.timestamp;
        return *this;
    }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class EventAcceleration : public Event
{
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}

    const Acceleration& getAcceleration() const { return _acc; }

private:
    // A copy, so the reading passed to the constructor may be a temporary.
    Acceleration _acc;
};

} // namespace kiln
