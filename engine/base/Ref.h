#pragma once

#include <cstdint>

namespace kiln
{

// Intrusive reference-counted base of every shared engine object. Counts are main-thread only.
class Ref
{
public:
    virtual ~Ref();

    // Adds one reference.
    void retain();
    // Drops one reference; destroys the object when none is left.
    void release();
    // Hands one release to the current autorelease pool and returns this object.
    Ref* autorelease();
    unsigned int getReferenceCount() const;

    // Process-wide construction counter value of this object: the first object ever made has id 1.
    std::uint32_t getObjectId() const { return _id; }

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    std::int32_t _referenceCount;
    std::uint32_t _id;
};

// Releases a pointer (when not null) and clears it.
template <typename T> void safeRelease(T*& object)
{
    if (object != nullptr)
    {
        object->release();
        object = nullptr;
    }
}

// Retains a pointer when not null.
template <typename T> void safeRetain(T* object)
{
    if (object != nullptr)
        object->retain();
}

} // namespace kiln
