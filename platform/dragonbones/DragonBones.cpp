/*
 * Spreads one time step over everything in the clock and puts off recycling discarded objects
 * until that step is over. DragonBones::advanceTime runs the clock first, then empties the buffer
 * that bufferObject fills. Entries may therefore be added, removed or buffered while the clock's
 * loop is still running.
 */
#include "platform/dragonbones/DragonBones.h"

#include <algorithm>
#include <cmath>

#include "platform/dragonbones/Armature.h"

namespace dragonBones
{

bool DragonBones::yDown = true;

// ---- The world clock ----------------------------------------------------------------------------------

void WorldClock::advanceTime(float passedTime)
{
    // The negated test also catches NaN; a bad or negative step becomes zero, and entries are
    // still advanced by it.
    if (!(passedTime > 0.0f) || !std::isfinite(passedTime))
        passedTime = 0.0f;
    passedTime *= timeScale;
    time += passedTime;
    _advancing = true;
    // By index: an armature may add others while it advances.
    for (std::size_t i = 0; i < _animatables.size(); ++i)
    {
        // The size is read again each pass, so an entry added during the loop is advanced in this
        // same step.
        if (IAnimatable* animatable = _animatables[i])
            animatable->advanceTime(passedTime);
    }
    _advancing = false;
    std::erase(_animatables, nullptr);
}

bool WorldClock::contains(const IAnimatable* value) const
{
    return value != nullptr &&
           std::find(_animatables.begin(), _animatables.end(), value) != _animatables.end();
}

void WorldClock::add(IAnimatable* value)
{
    if (value != nullptr && !contains(value))
        _animatables.push_back(value);
}

void WorldClock::remove(IAnimatable* value)
{
    const auto found = std::find(_animatables.begin(), _animatables.end(), value);
    if (found == _animatables.end())
        return;
    // Erasing here would shift the list: with A, B, C, if A removed itself at index 0, B would
    // move there and miss its turn.
    if (_advancing)
        *found = nullptr; // compacted after the advance
    else
        _animatables.erase(found);
}

std::size_t WorldClock::size() const
{
    return static_cast<std::size_t>(std::count_if(_animatables.begin(), _animatables.end(),
                                                  [](const IAnimatable* value) { return value != nullptr; }));
}

// ---- The instance -------------------------------------------------------------------------------------

DragonBones::DragonBones(IEventDispatcher* eventManager) : _eventManager(eventManager) {}

DragonBones::~DragonBones()
{
    // A copy, since removing entries changes the clock's own list during the loop.
    const std::vector<IAnimatable*> remaining = _clock.getAnimatables();
    for (IAnimatable* animatable : remaining)
    {
        if (auto* armature = dynamic_cast<Armature*>(animatable))
            armature->dispose();
        else
            _clock.remove(animatable);
    }
    returnBuffered();
}

void DragonBones::advanceTime(float passedTime)
{
    _clock.advanceTime(passedTime);
    returnBuffered();
}

void DragonBones::bufferObject(BaseObject* object)
{
    if (object != nullptr && std::find(_objects.begin(), _objects.end(), object) == _objects.end())
        _objects.push_back(object);
}

void DragonBones::returnBuffered()
{
    // Returning an armature disposes of its child armatures, which buffer themselves in turn.
    while (!_objects.empty())
    {
        std::vector<BaseObject*> objects;
        // The swap leaves _objects free to grow while this batch is returned; newcomers wait for
        // the next round.
        objects.swap(_objects);
        for (BaseObject* object : objects)
            object->returnToPool();
    }
}

} // namespace dragonBones
