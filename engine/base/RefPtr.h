#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/base/Ref.h"

namespace kiln
{

// An owning handle on a Ref object: retains on construction and copy, releases on destruction.
//
//   RefPtr<Sprite> sprite{Sprite::create("a.png")};    // create() results are autoreleased: retained here
//   auto scheduler = RefPtr<Scheduler>::adopt(new Scheduler());  // takes over the reference `new` made
//
// Main-thread only, like the counts it adjusts.
template <typename T> class RefPtr
{
public:
    RefPtr() noexcept = default;
    RefPtr(std::nullptr_t) noexcept {}
    // Shares the object: one more reference.
    explicit RefPtr(T* object) noexcept : _object(object) { safeRetain(_object); }
    RefPtr(const RefPtr& other) noexcept : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <typename U> RefPtr(const RefPtr<U>& other) noexcept : RefPtr(other.get()) {}
    template <typename U> RefPtr(RefPtr<U>&& other) noexcept : _object(other.release()) {}
    ~RefPtr() { safeRelease(_object); }

    // Takes over a reference the caller owns (an object made with `new`), without retaining.
    [[nodiscard]] static RefPtr adopt(T* object) noexcept
    {
        RefPtr result;
        result._object = object;
        return result;
    }

    RefPtr& operator=(const RefPtr& other) noexcept
    {
        reset(other._object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other)
        {
            T* old = std::exchange(_object, std::exchange(other._object, nullptr));
            safeRelease(old);
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) noexcept
    {
        reset();
        return *this;
    }

    // Holds `object` (retained) instead; the old one is released after, so resetting to the same object
    // is safe.
    void reset(T* object = nullptr) noexcept
    {
        safeRetain(object);
        T* old = std::exchange(_object, object);
        safeRelease(old);
    }

    // Gives up ownership without releasing: the caller now owns the reference.
    [[nodiscard]] T* release() noexcept { return std::exchange(_object, nullptr); }

    T* get() const noexcept { return _object; }
    T* operator->() const noexcept { return _object; }
    T& operator*() const noexcept { return *_object; }
    explicit operator bool() const noexcept { return _object != nullptr; }
    operator T*() const noexcept { return _object; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) noexcept { return a._object == b._object; }
    friend bool operator==(const RefPtr& a, T* b) noexcept { return a._object == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) noexcept { return a._object == nullptr; }

private:
    T* _object = nullptr;
};

} // namespace kiln

template <typename T> struct std::hash<kiln::RefPtr<T>>
{
    std::size_t operator()(const kiln::RefPtr<T>& p) const noexcept { return std::hash<T*>{}(p.get()); }
};
