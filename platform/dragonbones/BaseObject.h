#pragma once

// Runtime objects come from a pool per class: borrowing takes a free one (or makes one), returning clears
// it through its clear hook and keeps it for the next borrower. Every pooled class names its pool key
// with DRAGONBONES_CLASS_TYPE. Main thread only: the pools are process-wide and not locked.

#include <cstddef>
#include <memory>

namespace dragonBones
{

class BaseObject
{
public:
    virtual ~BaseObject() = default;
    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;

    // A cleared object of the class: from its pool when one is free.
    template <typename T> static T* borrowObject()
    {
        if (std::unique_ptr<BaseObject> pooled = takePooled(T::getTypeIndex()))
            return static_cast<T*>(pooled.release());
        return std::make_unique<T>().release();
    }

    // Clears the object and keeps it in its class's pool; the caller's pointer is then dead.
    void returnToPool();

    // Frees every pooled object (the process ends, or a test wants a clean start).
    static void clearPool();
    // How many objects of the class wait in its pool.
    static std::size_t pooledCount(std::size_t typeIndex);

    virtual std::size_t getClassTypeIndex() const = 0;

protected:
    BaseObject() = default;
    // Puts every field back as a new object has it, freeing what the object owns.
    virtual void _onClear() = 0;

private:
    static std::unique_ptr<BaseObject> takePooled(std::size_t typeIndex);

    bool _pooled = false;
};

// The class's pool key: the address of a per-class object, unique for the process.
#define DRAGONBONES_CLASS_TYPE(CLASS)                                                                        \
public:                                                                                                      \
    static std::size_t getTypeIndex()                                                                        \
    {                                                                                                        \
        static const char key = 0;                                                                           \
        return reinterpret_cast<std::size_t>(&key);                                                          \
    }                                                                                                        \
    std::size_t getClassTypeIndex() const override                                                           \
    {                                                                                                        \
        return CLASS::getTypeIndex();                                                                        \
    }

} // namespace dragonBones
