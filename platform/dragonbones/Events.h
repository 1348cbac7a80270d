#pragma once

// Armature events and the interfaces between the runtime and its host: the event dispatcher every
// armature proxy is, the proxy itself (the host's object standing for an armature) and anything the world
// clock advances.

#include <functional>
#include <string>
#include <string_view>

#include "platform/dragonbones/BaseObject.h"

namespace dragonBones
{

class Animation;
class AnimationState;
class Armature;

class EventObject : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(EventObject)

public:
    static constexpr const char* START = "start";
    static constexpr const char* LOOP_COMPLETE = "loopComplete";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* FRAME_EVENT = "frameEvent";

    std::string type;
    // The frame event's name ("" for the others).
    std::string name;
    // Seconds into the animation.
    float time = 0.0f;
    Armature* armature = nullptr;
    AnimationState* animationState = nullptr;

protected:
    void _onClear() override;
};

class IEventDispatcher
{
public:
    virtual ~IEventDispatcher() = default;

    // Asked before an event is built: false means nobody hears it, and it is not made.
    virtual bool hasDBEventListener(const std::string& type) const = 0;
    virtual void dispatchDBEvent(const std::string& type, EventObject* value) = 0;
    virtual void addDBEventListener(std::string_view type,
                                    const std::function<void(EventObject*)>& listener) = 0;
    virtual void removeDBEventListener(const std::string& type,
                                       const std::function<void(EventObject*)>& listener) = 0;
};

class IArmatureProxy : public IEventDispatcher
{
public:
    // The armature this proxy stands for, as it is initialised.
    virtual void initProxy(Armature* armature) = 0;
    // The armature is being cleared: the proxy lets go of it.
    virtual void clearProxy() = 0;
    // After each advance of the armature.
    virtual void updateProxy() = 0;
    virtual void dispose(bool disposeProxy) = 0;
    virtual Armature* getArmature() const = 0;
    virtual Animation* getAnimation() const = 0;
};

class IAnimatable
{
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(float passedTime) = 0;
};

} // namespace dragonBones
