#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kiln::stimer
{

// Runs the callback once after the delay on the main-thread scheduler; returns its id, or 0 (nothing
// scheduled) when the delay is not greater than 0 or no scheduler runs the main loop.
std::uint64_t delay(float seconds, std::function<void()> callback, bool flag = true);
// Cancels a pending call; the flag must be the one given to delay.
void kill(std::uint64_t id, bool flag = true);

// The scheduler key of a call id.
std::string keyOf(std::uint64_t id);
// The pseudo-target of a flag.
void* targetOf(bool flag);

// A pending call's callback, recycled through a process-wide pool of 128-record blocks.
class TimerObject
{
public:
    class Pool;
    static Pool& get_pool();

    [[nodiscard]] static TimerObject* create(std::function<void()> callback);
    void retain() { ++_referenceCount; }
    // Returns the record to the pool when the count drops to 0.
    void release();
    void operator()() const
    {
        if (_callback)
            _callback();
    }
    int referenceCount() const { return _referenceCount; }

private:
    friend class Pool;
    std::function<void()> _callback;
    std::int32_t _referenceCount = 0;
    TimerObject* _nextFree = nullptr;
};

class TimerObject::Pool
{
public:
    static constexpr std::size_t BLOCK_SIZE = 128;
    Pool() = default;
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    TimerObject* take();
    void give(TimerObject* object);
    std::size_t blockCount() const;
    std::size_t freeCount() const;

private:
    struct Block;
    Block* _blocks = nullptr;
    TimerObject* _free = nullptr;
};

} // namespace kiln::stimer
