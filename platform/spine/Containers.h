#pragma once

// The runtime's small value types: strings, growable arrays whose storage comes from the extension,
// colours, and the renderer-object slot that hosts hang their own objects on.

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/spine/Extension.h"

namespace spine
{

// An owned text; a null C string reads as "".
class String
{
public:
    String() = default;
    String(const char* text) : _text(text != nullptr ? text : "") {}
    String(std::string_view text) : _text(text) {}
    String(std::string text) : _text(std::move(text)) {}

    const char* buffer() const { return _text.c_str(); }
    std::size_t length() const { return _text.size(); }
    bool isEmpty() const { return _text.empty(); }
    const std::string& str() const { return _text; }
    bool operator==(const String& other) const { return _text == other._text; }
    bool operator!=(const String& other) const { return _text != other._text; }

private:
    std::string _text;
};

// A growable array; storage from the extension (see Extension.h), elements constructed in place.
template <typename T> class Vector
{
public:
    Vector() = default;
    Vector(const Vector& other) { *this = other; }
    Vector& operator=(const Vector& other)
    {
        if (this != &other)
        {
            clear();
            ensureCapacity(other._size);
            for (std::size_t i = 0; i < other._size; ++i)
                add(other._buffer[i]);
        }
        return *this;
    }
    ~Vector()
    {
        clear();
        release(_buffer);
    }

    std::size_t size() const { return _size; }
    std::size_t getCapacity() const { return _capacity; }
    T* buffer() { return _buffer; }
    const T* buffer() const { return _buffer; }
    T& operator[](std::size_t index) { return _buffer[index]; }
    const T& operator[](std::size_t index) const { return _buffer[index]; }
    T* begin() { return _buffer; }
    T* end() { return _buffer + _size; }
    const T* begin() const { return _buffer; }
    const T* end() const { return _buffer + _size; }

    void ensureCapacity(std::size_t capacity)
    {
        if (capacity <= _capacity)
            return;
        T* grown = static_cast<T*>(allocate(capacity * sizeof(T)));
        for (std::size_t i = 0; i < _size; ++i)
        {
            ::new (static_cast<void*>(grown + i)) T(std::move(_buffer[i]));
            std::destroy_at(_buffer + i);
        }
        release(_buffer);
        _buffer = grown;
        _capacity = capacity;
    }
    void add(const T& value)
    {
        if (_size == _capacity)
        {
            // The value may live in this array: copied before the storage moves.
            T copy(value);
            ensureCapacity(_capacity < 8 ? 8 : _capacity * 2);
            ::new (static_cast<void*>(_buffer + _size)) T(std::move(copy));
        }
        else
        {
            ::new (static_cast<void*>(_buffer + _size)) T(value);
        }
        ++_size;
    }
    // Grows with copies of `value` or shrinks.
    void setSize(std::size_t size, const T& value)
    {
        if (size > _capacity)
            ensureCapacity(size);
        while (_size > size)
            std::destroy_at(_buffer + --_size);
        while (_size < size)
            ::new (static_cast<void*>(_buffer + _size++)) T(value);
    }
    void removeAt(std::size_t index)
    {
        for (std::size_t i = index; i + 1 < _size; ++i)
            _buffer[i] = std::move(_buffer[i + 1]);
        std::destroy_at(_buffer + --_size);
    }
    void clear()
    {
        while (_size > 0)
            std::destroy_at(_buffer + --_size);
    }
    void swap(Vector& other) noexcept
    {
        std::swap(_buffer, other._buffer);
        std::swap(_size, other._size);
        std::swap(_capacity, other._capacity);
    }

private:
    static void* allocate(std::size_t bytes);
    static void release(void* memory);

    T* _buffer = nullptr;
    std::size_t _size = 0;
    std::size_t _capacity = 0;
};

// Channels from 0 to 1.
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    Color& set(float red, float green, float blue, float alpha)
    {
        r = red;
        g = green;
        b = blue;
        a = alpha;
        return *this;
    }
    bool operator==(const Color& other) const = default;
};

// The slot on which a host hangs an object of its own (a texture on an atlas page, a node on an animation
// state), with the callback that disposes of the previous one when it is replaced.
class HasRendererObject
{
public:
    using DisposeRendererObject = void (*)(void* rendererObject);

    virtual ~HasRendererObject()
    {
        if (_dispose != nullptr && _rendererObject != nullptr)
            _dispose(_rendererObject);
    }

    void* getRendererObject() const { return _rendererObject; }
    // Disposes of the previous object first (with its callback, when it has one).
    void setRendererObject(void* rendererObject, DisposeRendererObject dispose = nullptr)
    {
        if (_dispose != nullptr && _rendererObject != nullptr && _rendererObject != rendererObject)
            _dispose(_rendererObject);
        _rendererObject = rendererObject;
        _dispose = dispose;
    }

private:
    void* _rendererObject = nullptr;
    DisposeRendererObject _dispose = nullptr;
};

template <typename T> void* Vector<T>::allocate(std::size_t bytes)
{
    return SpineExtension::allocate(bytes, __FILE__, __LINE__);
}
template <typename T> void Vector<T>::release(void* memory)
{
    SpineExtension::deallocate(memory, __FILE__, __LINE__);
}
} // namespace spine
