#pragma once

// The process's runtime instance: its world clock (which advances every armature added to it), its event
// manager, and objects waiting to go back to their pools. DragonBones::yDown says which way the host's y
// axis points (the data's points down). Main thread only.

#include <vector>

#include "platform/dragonbones/Events.h"

namespace dragonBones
{

class WorldClock : public IAnimatable
{
public:
    float time = 0.0f;
    float timeScale = 1.0f;

    // Advances everything added, in the order added; something removed meanwhile is skipped.
    void advanceTime(float passedTime) override;
    bool contains(const IAnimatable* value) const;
    // Once only.
    void add(IAnimatable* value);
    void remove(IAnimatable* value);
    std::size_t size() const;
    const std::vector<IAnimatable*>& getAnimatables() const { return _animatables; }

private:
    std::vector<IAnimatable*> _animatables;
    bool _advancing = false;
};

class DragonBones
{
public:
    // The host's y axis points down (false: up, as the engine's).
    static bool yDown;

    explicit DragonBones(IEventDispatcher* eventManager);
    // Disposes of every armature still in the clock and returns what waits for its pool.
    ~DragonBones();
    DragonBones(const DragonBones&) = delete;
    DragonBones& operator=(const DragonBones&) = delete;

    // The clock, then the objects disposed of meanwhile go back to their pools.
    void advanceTime(float passedTime);
    // Returned to its pool at the end of the next advance.
    void bufferObject(BaseObject* object);

    WorldClock* getClock() { return &_clock; }
    IEventDispatcher* getEventManager() const { return _eventManager; }

private:
    void returnBuffered();

    WorldClock _clock;
    IEventDispatcher* _eventManager;
    std::vector<BaseObject*> _objects;
};

} // namespace dragonBones
