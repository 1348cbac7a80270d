#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace kiln
{

// An ordered list of Ref objects that owns one reference to each entry: inserting retains, erasing,
// clearing and destroying release. T is a pointer type (Vector<Node*>). Iteration yields the raw
// pointers, borrowed for as long as the entry stays in the vector. Main thread only.
template <class T> class Vector
{
    static_assert(std::is_pointer_v<T>, "Vector holds pointers to Ref objects");

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> objects)
    {
        _data.reserve(objects.size());
        for (T object : objects)
        {
            pushBack(object);
        }
    }
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other)
    {
        if (this != &other)
        {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other)
        {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    void swap(Vector& other) noexcept { _data.swap(other._data); }

    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    std::size_t capacity() const { return _data.capacity(); }
    void reserve(std::size_t n) { _data.reserve(n); }

    T at(std::size_t index) const { return _data.at(index); }
    T operator[](std::size_t index) const { return _data[index]; }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    const std::vector<T>& data() const { return _data; }

    // Mutable iterators reorder entries (sorting); they must not store other objects into them.
    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    // The first index of the object, or -1.
    long long getIndex(const std::remove_pointer_t<T>* object) const
    {
        auto found = std::find(_data.begin(), _data.end(), object);
        return found == _data.end() ? -1 : static_cast<long long>(found - _data.begin());
    }
    bool contains(const std::remove_pointer_t<T>* object) const { return getIndex(object) >= 0; }

    // Appends and retains; a null pointer is stored as it is.
    void pushBack(T object)
    {
        _data.push_back(object);
        safeRetain(object);
    }
    void pushBack(const Vector& other)
    {
        for (T object : other._data)
        {
            pushBack(object);
        }
    }
    // Inserts before the index (at most size()) and retains.
    void insert(std::size_t index, T object)
    {
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), object);
        safeRetain(object);
    }
    // Replaces the entry at the index, retaining the new object before releasing the old one.
    void replace(std::size_t index, T object)
    {
        safeRetain(object);
        T old = std::exchange(_data[index], object);
        safeRelease(old);
    }
    // Removes the entry at the index (later entries move up) and releases it.
    void erase(std::size_t index)
    {
        T object = _data[index];
        _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
        safeRelease(object);
    }
    // Removes the first entry equal to the object (every one with removeAll); false when there is none.
    bool eraseObject(const std::remove_pointer_t<T>* object, bool removeAll = false)
    {
        bool found = false;
        for (std::size_t i = 0; i < _data.size();)
        {
            if (_data[i] == object)
            {
                erase(i);
                found = true;
                if (!removeAll)
                {
                    break;
                }
            }
            else
            {
                ++i;
            }
        }
        return found;
    }
    void popBack()
    {
        T object = _data.back();
        _data.pop_back();
        safeRelease(object);
    }
    void swap(std::size_t a, std::size_t b) { std::swap(_data[a], _data[b]); }
    // Releases every entry, last first; the capacity stays.
    void clear()
    {
        std::vector<T> released;
        released.swap(_data);
        for (auto it = released.rbegin(); it != released.rend(); ++it)
        {
            T object = *it;
            safeRelease(object);
        }
        released.clear();
        _data.swap(released);
    }

private:
    void retainAll()
    {
        for (T object : _data)
        {
            safeRetain(object);
        }
    }

    std::vector<T> _data;
};

} // namespace kiln
