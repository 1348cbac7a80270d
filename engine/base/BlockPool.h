#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/base/HotHeap.h"

namespace kiln
{

// Objects kept side by side in blocks that never move, handed out in the order they are asked for, so
// that sprites made one after the other have theirs one after the other and a walk over them reads
// memory in sequence. A freed object is the next one handed out, reset to a default-made one.
template <class T> class BlockPool
{
public:
    using Item = T;
    static constexpr std::size_t kBlockItems = 512;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool()
    {
        for (std::size_t b = 0; b < _blocks.size(); ++b)
        {
            const std::size_t made = b + 1 < _blocks.size() ? kBlockItems : _usedInLast;
            for (std::size_t i = 0; i < made; ++i)
                _blocks[b].get()[i].~T();
        }
    }

    // A default-made object, valid until released.
    T* acquire()
    {
        const std::lock_guard lock(_mutex);
        ++_inUse;
        if (!_free.empty())
        {
            T* item = _free.back();
            _free.pop_back();
            *item = T{};
            return item;
        }
        // A block's memory is only touched as its objects are handed out.
        if (_usedInLast == kBlockItems)
        {
            static_assert(alignof(T) <= 64, "the hot heap aligns to cache lines");
            _blocks.emplace_back(static_cast<T*>(HotHeap::allocate(sizeof(T) * kBlockItems)));
            _usedInLast = 0;
        }
        return new (_blocks.back().get() + _usedInLast++) T{};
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
    struct BlockDeleter
    {
        void operator()(T* block) const { HotHeap::deallocate(block, sizeof(T) * kBlockItems); }
    };

    mutable std::mutex _mutex;
    std::vector<std::unique_ptr<T, BlockDeleter>> _blocks;
    std::size_t _usedInLast = kBlockItems; // objects made in the last block
    std::vector<T*> _free;
    std::size_t _inUse = 0;
};

// An object of a shared pool, owned for the holder's life.
template <class Pool> class Pooled
{
    using T = typename Pool::Item;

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
