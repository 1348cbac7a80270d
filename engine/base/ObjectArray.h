#pragma once

#include "engine/base/Ref.h"

namespace kiln
{

// Growable C-style array holding one reference on each element in use.
struct ObjectArray
{
    long long count = 0;
    long long capacity = 0;
    Ref** elements = nullptr;

    // A capacity of 0 becomes 7; the slots are zero-filled.
    [[nodiscard]] static ObjectArray* create(long long capacity);
    // Releases the elements last to first, frees the array and clears the pointer.
    static void destroy(ObjectArray*& array);
    // Releases the elements last to first; the capacity stays.
    static void removeAll(ObjectArray* array);
    static void doubleCapacity(ObjectArray* array);
    // Doubles until count + extra fits.
    static void ensureExtraCapacity(ObjectArray* array, long long extra);
    static long long indexOf(const ObjectArray* array, const Ref* object);
    static bool contains(const ObjectArray* array, const Ref* object);
    // Retains and stores after the last element; grows the array when it is full.
    static void append(ObjectArray* array, Ref* object);
    // Releases the element when asked and not null, then shifts the followers down.
    static void removeAt(ObjectArray* array, long long index, bool releaseObject);
};

} // namespace kiln
