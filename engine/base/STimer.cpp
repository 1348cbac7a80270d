/*
 * Implements one-shot delayed calls on top of the main-thread scheduler. delay puts the callback
 * into a pooled, reference-counted record and schedules a Holder on it under a key made from a
 * fresh id; kill rebuilds the same key and pseudo-target to unschedule it. Once the last Holder
 * copy is gone, the record goes back to the free list.
 */
#include "engine/base/STimer.h"

#include "engine/base/Scheduler.h"

#include <cinttypes>
#include <cstdio>
#include <new>

namespace kiln::stimer
{

struct TimerObject::Pool::Block
{
    TimerObject records[BLOCK_SIZE];
    Block* next = nullptr;
};

TimerObject::Pool::~Pool()
{
    while (_blocks != nullptr)
    {
        Block* next = _blocks->next;
        delete _blocks;
        _blocks = next;
    }
}

TimerObject* TimerObject::Pool::take()
{
    if (_free == nullptr)
    {
        auto* block = new Block();
        block->next = _blocks;
        _blocks = block;
        // Linking from the back leaves records[0] at the head, so a new block is handed out in
        // address order.
        for (std::size_t i = BLOCK_SIZE; i > 0; --i)
        {
            block->records[i - 1]._nextFree = _free;
            _free = &block->records[i - 1];
        }
    }
    TimerObject* object = _free;
    _free = object->_nextFree;
    object->_nextFree = nullptr;
    return object;
}

void TimerObject::Pool::give(TimerObject* object)
{
    // Clearing the callback here frees what it captured now, not when the record is next reused.
    object->_callback = nullptr;
    object->_referenceCount = 0;
    object->_nextFree = _free;
    _free = object;
}

std::size_t TimerObject::Pool::blockCount() const
{
    std::size_t count = 0;
    for (const Block* block = _blocks; block != nullptr; block = block->next)
        ++count;
    return count;
}

std::size_t TimerObject::Pool::freeCount() const
{
    std::size_t count = 0;
    for (const TimerObject* object = _free; object != nullptr; object = object->_nextFree)
        ++count;
    return count;
}

TimerObject::Pool& TimerObject::get_pool()
{
    static Pool pool;
    return pool;
}

TimerObject* TimerObject::create(std::function<void()> callback)
{
    TimerObject* object = get_pool().take();
    object->_callback = std::move(callback);
    object->_referenceCount = 1;
    return object;
}

void TimerObject::release()
{
    if (--_referenceCount == 0)
        get_pool().give(this);
}

namespace
{
std::uint64_t idCounter = 0;

// Holds one reference on its timer object for as long as the scheduler keeps the callback.
class Holder
{
public:
    explicit Holder(TimerObject* object) : _object(object) { _object->retain(); }
    Holder(const Holder& other) : _object(other._object) { _object->retain(); }
    Holder& operator=(const Holder&) = delete;
    ~Holder() { _object->release(); }
    void operator()(float) const { (*_object)(); }

private:
    TimerObject* _object;
};
} // namespace

std::string keyOf(std::uint64_t id)
{
    // The longest key takes 24 characters: a prefix of 7, 16 hex digits and the terminator. Id 255
    // gives STMR#0xff.
    char key[40];
    std::snprintf(key, sizeof(key), "STMR#0x%" PRIx64, id);
    return key;
}

void* targetOf(bool flag)
{
    // Non-null because the scheduler refuses a null target; the values serve as lookup keys and
    // are not dereferenced.
    return reinterpret_cast<void*>(flag ? ~static_cast<std::uintptr_t>(0) : ~static_cast<std::uintptr_t>(1));
}

std::uint64_t delay(float seconds, std::function<void()> callback, bool flag)
{
    // Also refuses NaN.
    if (!(seconds > 0.0f))
        return 0;
    Scheduler* scheduler = Scheduler::getMainThreadScheduler();
    if (scheduler == nullptr)
        return 0;

    TimerObject* object = TimerObject::create(std::move(callback));
    const std::uint64_t id = ++idCounter;
    // A repeat of 0 means one run: after it the count of 1 exceeds 0 and the timer cancels itself.
    scheduler->schedule(Holder(object), targetOf(flag), 0.0f, 0, seconds, false, keyOf(id));
    // Drops the reference from create, leaving the record to the Holder copies inside the
    // scheduler.
    object->release();
    return id;
}

void kill(std::uint64_t id, bool flag)
{
    Scheduler* scheduler = Scheduler::getMainThreadScheduler();
    if (scheduler == nullptr || id == 0)
        return;
    scheduler->unschedule(keyOf(id), targetOf(flag));
}

} // namespace kiln::stimer
