/*
 * Manages a growable array of reference-counted objects in malloc memory. The slots below count
 * are in use; append takes a reference and removal gives it back, unless removeAt is told not to.
 * Apart from create and destroy, the functions expect a non-null array.
 */
#include "engine/base/ObjectArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace kiln
{

namespace
{
Ref** allocateSlots(Ref** slots, long long capacity)
{
    const auto bytes = static_cast<std::size_t>(capacity) * sizeof(Ref*);
    // When realloc fails the old block stays valid, and the array still points to it because the
    // throw comes before the assignment in doubleCapacity.
    auto* result = static_cast<Ref**>(std::realloc(slots, bytes));
    if (result == nullptr)
        throw std::bad_alloc();
    return result;
}
} // namespace

ObjectArray* ObjectArray::create(long long capacity)
{
    if (capacity <= 0)
        capacity = 7;
    auto* array = static_cast<ObjectArray*>(std::malloc(sizeof(ObjectArray)));
    if (array == nullptr)
        throw std::bad_alloc();
    array->count = 0;
    array->capacity = capacity;
    array->elements = static_cast<Ref**>(std::calloc(static_cast<std::size_t>(capacity), sizeof(Ref*)));
    if (array->elements == nullptr)
    {
        std::free(array);
        throw std::bad_alloc();
    }
    return array;
}

void ObjectArray::destroy(ObjectArray*& array)
{
    if (array == nullptr)
        return;
    removeAll(array);
    std::free(array->elements);
    std::free(array);
    array = nullptr;
}

void ObjectArray::removeAll(ObjectArray* array)
{
    while (array->count > 0)
    {
        // Count drops before the release, so a destructor that looks at the array no longer finds
        // this object in range.
        Ref* object = array->elements[--array->count];
        if (object != nullptr)
            object->release();
    }
}

void ObjectArray::doubleCapacity(ObjectArray* array)
{
    const long long capacity = array->capacity > 0 ? array->capacity * 2 : 7;
    array->elements = allocateSlots(array->elements, capacity);
    // Clears just the new slots, 7 to 13 when 7 grow to 14; this needs the old capacity, so that
    // field is updated last.
    std::memset(array->elements + array->capacity, 0,
                static_cast<std::size_t>(capacity - array->capacity) * sizeof(Ref*));
    array->capacity = capacity;
}

void ObjectArray::ensureExtraCapacity(ObjectArray* array, long long extra)
{
    // With capacity 7, count 5 and extra 12, 17 slots are needed, so the capacity goes to 14 and
    // then 28.
    while (array->capacity < array->count + extra)
        doubleCapacity(array);
}

long long ObjectArray::indexOf(const ObjectArray* array, const Ref* object)
{
    for (long long i = 0; i < array->count; ++i)
        if (array->elements[i] == object)
            return i;
    return -1;
}

bool ObjectArray::contains(const ObjectArray* array, const Ref* object)
{
    return indexOf(array, object) != -1;
}

void ObjectArray::append(ObjectArray* array, Ref* object)
{
    // Writing past the slots would corrupt memory: grow instead.
    if (array->count >= array->capacity)
        doubleCapacity(array);
    // Growth comes first, so if it throws no reference has been taken. The object must not be
    // null.
    object->retain();
    array->elements[array->count++] = object;
}

void ObjectArray::removeAt(ObjectArray* array, long long index, bool releaseObject)
{
    if (index < 0 || index >= array->count)
        return;
    // The array is consistent before the release, which may run a destructor that looks at it.
    Ref* object = array->elements[index];
    --array->count;
    // With 4 objects and index 1, count is now 3 and two pointers move down.
    const long long remaining = array->count - index;
    if (remaining > 0)
        std::memmove(array->elements + index, array->elements + index + 1,
                     static_cast<std::size_t>(remaining) * sizeof(Ref*));
    array->elements[array->count] = nullptr;
    if (releaseObject && object != nullptr)
        object->release();
}

} // namespace kiln
