#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace kiln
{

// Objects kept side by side in blocks that never move, handed out in the order they are asked for, so
// that sprites made one after the other have theirs one after the other and a walk over them reads
// memory in sequence. A freed object is the next one handed out, reset to a default-made one.
template <class T> class BlockPool
{
public:
    static constexpr std::size_t kBlockItems = 512;

    // A default-made object, valid until released.
    T* acquire()
    {
        const std::lock_guard lock(_mutex);
        ++_inUse;
        T* item = nullptr;
        if (!_free.empty())
        {
            item = _free.back();
            _free.pop_back();
            *item = T{};
            return item;
        }
        if (_usedInLast == kBlockItems)
        {
            _blocks.emplace_back(new T[kBlockItems]{});
            _usedInLast = 0;
        }
        return _blocks.back().get() + _usedInLast++;
    }

    void release(T* item)
    {
        if (item == nullptr)
            return;
        const std::lock_guard lock(_mutex);
        --_inUse;
        _free.push_back(item);
    }

    // Objects handed out and not released; blocks allocated.
    std::size_t inUse() const
    {
        const std::lock_guard lock(_mutex);
        return _inUse;
    }
    std::size_t blockCount() const
    {
        const std::lock_guard lock(_mutex);
        return _blocks.size();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::unique_ptr<T[]>> _blocks;
    std::size_t _usedInLast = kBlockItems; // objects taken from the last block
    std::vector<T*> _free;
    std::size_t _inUse = 0;
};

// An object of a shared pool, owned for the holder's life.
template <class Pool, class T> class Pooled
{
public:
    Pooled() : _item(Pool::shared().acquire()) {}
    ~Pooled() { Pool::shared().release(_item); }
    Pooled(const Pooled&) = delete;
    Pooled& operator=(const Pooled&) = delete;

    T& get() const { return *_item; }

private:
    T* _item;
};

} // namespace kiln
