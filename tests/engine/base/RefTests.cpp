/*
 * Pins down the ownership rules of reference-counted objects, autorelease pools, ObjectArray and
 * RefPtr. Small Ref subclasses write to a log or a counter when destroyed, so the tests can see
 * when an object dies and in which order, next to its count while it lives. A new object starts
 * with one reference, and each test hands that reference to a pool, an array, a handle or an
 * explicit release. The pool tests share the PoolManager singleton, which the fixture rebuilds
 * around each of them.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ObjectArray.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kiln;

namespace
{
// Records its destruction in a shared log.
class Tracked : public Ref
{
public:
    // The log is borrowed and must outlive the object, since the destructor writes to it.
    Tracked(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    ~Tracked() override { _log->push_back(_name); }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

// Autoreleases another object from its destructor.
class AutoreleasesOnDestruction : public Ref
{
public:
    explicit AutoreleasesOnDestruction(Ref* other) : _other(other) {}
    // Hands the reference received at construction to the current pool. Since this runs inside a
    // release, it can add to a pool that is being drained.
    ~AutoreleasesOnDestruction() override { _other->autorelease(); }

private:
    Ref* _other;
};

// Holds the next link of a chain and releases it when destroyed.
class Link : public Ref
{
public:
    Link(Link* next, int* destroyed) : _next(next), _destroyed(destroyed) {}
    // Each link owns one reference to the next, so destroying the head sets off the destruction of
    // the whole chain.
    ~Link() override
    {
        ++*_destroyed;
        if (_next != nullptr)
            _next->release();
    }

private:
    Link* _next;
    int* _destroyed;
};

class RefTest : public ::testing::Test
{
protected:
    void SetUp() override { PoolManager::destroyInstance(); }
    // Runs before the log member is destroyed, so objects still waiting in a pool can record their
    // end in it.
    void TearDown() override { PoolManager::destroyInstance(); }
    static void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }

    std::vector<std::string> log;
};
} // namespace

TEST_F(RefTest, CountsAndConsecutiveIds)
{
    auto* a = new Tracked(&log, "a");
    auto* b = new Tracked(&log, "b");
    // Holds because no other Ref is created between the two objects.
    EXPECT_EQ(b->getObjectId(), a->getObjectId() + 1);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->retain();
    EXPECT_EQ(a->getReferenceCount(), 2u);
    a->release();
    EXPECT_TRUE(log.empty());
    a->release();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    b->release();
}

TEST_F(RefTest, DrainReleasesOncePerAutoreleaseInOrder)
{
    auto* fresh = new Tracked(&log, "fresh");
    auto* kept = new Tracked(&log, "kept");
    auto* twice = new Tracked(&log, "twice");
    EXPECT_EQ(fresh->autorelease(), fresh);
    // Reaches two references with one release pending, so the drain leaves one and the object
    // survives.
    kept->autorelease();
    kept->retain();
    // Two references and two autoreleases: the pool holds the object twice and releases it twice,
    // which destroys it during the same drain.
    twice->retain();
    twice->autorelease();
    twice->autorelease();
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool()->getName(), "kiln autorelease pool");
    EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(kept));

    drain();
    EXPECT_EQ(log, (std::vector<std::string>{"fresh", "twice"}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_FALSE(PoolManager::getInstance()->isObjectInPools(kept));
    kept->release();
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne)
{
    // The first drain destroys the wrapper, whose destructor autoreleases this object. The pool
    // then holds that one new entry, and the second drain releases it. Releasing it in the first
    // drain would mean working on a list that is still growing.
    auto* late = new Tracked(&log, "late");
    (new AutoreleasesOnDestruction(late))->autorelease();
    drain();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool()->size(), 1u);
    drain();
    EXPECT_EQ(log, std::vector<std::string>{"late"});
}

TEST_F(RefTest, NestedPoolsAndDestroyInstance)
{
    {
        // A pool becomes the current one when constructed. Its destructor releases its objects and
        // makes the outer pool current again.
        AutoreleasePool inner("inner");
        EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), &inner);
        (new Tracked(&log, "inner object"))->autorelease();
    }
    EXPECT_EQ(log, std::vector<std::string>{"inner object"});
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool()->getName(), "kiln autorelease pool");

    (new Tracked(&log, "outer object"))->autorelease();
    // Autoreleased during the final drain: still released before the pool goes.
    (new AutoreleasesOnDestruction(new Tracked(&log, "late object")))->autorelease();
    // The drain releases "outer object" first, then the wrapper, whose destructor adds "late
    // object" to the pool. One pass would leave that last entry behind, so destruction has to go
    // on until the pool is empty.
    PoolManager::destroyInstance();
    EXPECT_EQ(log, (std::vector<std::string>{"inner object", "outer object", "late object"}));
}

TEST_F(RefTest, LongReleaseChainsDoNotExhaustTheStack)
{
    int destroyed = 0;
    Link* head = nullptr;
    // Large enough that one nested destructor call per link would overflow a usual stack, so
    // release must unwind the chain without recursing link by link.
    constexpr int length = 200000;
    for (int i = 0; i < length; ++i)
        head = new Link(head, &destroyed);
    head->release();
    EXPECT_EQ(destroyed, length);
}

TEST(ObjectArrayTest, CapacityGrowthAndAppendRetains)
{
    std::vector<std::string> log;
    // A requested capacity of 0 is raised to 7.
    ObjectArray* array = ObjectArray::create(0);
    EXPECT_EQ(array->capacity, 7);
    // Eight extra slots do not fit into seven, so the capacity doubles to 14.
    ObjectArray::ensureExtraCapacity(array, 8);
    EXPECT_EQ(array->capacity, 14);

    std::vector<Tracked*> objects;
    for (int i = 0; i < 8; ++i)
    {
        objects.push_back(new Tracked(&log, std::to_string(i)));
        ObjectArray::append(array, objects.back());
        // Gives up the creator's reference. The array retained the object when it was appended,
        // which leaves a count of one.
        objects.back()->release();
    }
    EXPECT_EQ(array->count, 8);
    EXPECT_EQ(objects[0]->getReferenceCount(), 1u);
    EXPECT_EQ(ObjectArray::indexOf(array, objects[3]), 3);
    EXPECT_TRUE(ObjectArray::contains(array, objects[7]));

    // Appending past the capacity grows the array instead of writing past it.
    for (int i = 8; i < 30; ++i)
    {
        auto* extra = new Tracked(&log, std::to_string(i));
        ObjectArray::append(array, extra);
        extra->release();
    }
    EXPECT_EQ(array->count, 30);
    // Doubling goes 14, 28, 56, because 30 elements do not fit into 28.
    EXPECT_EQ(array->capacity, 56);

    // The true flag releases the array's reference, here the last one, so the object dies. Later
    // elements move down by one, which puts object 4 at index 3.
    ObjectArray::removeAt(array, 3, true);
    EXPECT_EQ(log, std::vector<std::string>{"3"});
    EXPECT_EQ(ObjectArray::indexOf(array, objects[4]), 3);
    EXPECT_EQ(ObjectArray::indexOf(array, objects[3]), -1);

    log.clear();
    ObjectArray::destroy(array);
    EXPECT_EQ(array, nullptr);
    // Thirty elements less the one removed. They are released from the last to the first, so "29"
    // comes first in the log.
    ASSERT_EQ(log.size(), 29u);
    EXPECT_EQ(log.front(), "29");
    EXPECT_EQ(log.back(), "0");
    // The first call set the pointer to null, and destroying a null array does nothing.
    ObjectArray::destroy(array);
}

TEST(ObjectArrayTest, RemovalEdgeCases)
{
    std::vector<std::string> log;
    ObjectArray* array = ObjectArray::create(4);
    auto* kept = new Tracked(&log, "kept");
    ObjectArray::append(array, kept);
    // A null slot with the release flag only shifts.
    array->elements[array->count++] = nullptr;
    // The same object may be stored twice, with one reference per slot: one from its creation and
    // two from the array make three.
    ObjectArray::append(array, kept);
    ObjectArray::removeAt(array, 1, true);
    EXPECT_EQ(array->count, 2);
    EXPECT_EQ(array->elements[1], kept);
    // Without the flag the reference passes to the caller.
    ObjectArray::removeAt(array, 1, false);
    // Still three: the slot is gone but its reference was not released, and the test now owns it.
    EXPECT_EQ(kept->getReferenceCount(), 3u);
    // Out-of-range indexes do nothing.
    ObjectArray::removeAt(array, 5, true);
    ObjectArray::removeAt(array, -1, true);
    EXPECT_EQ(array->count, 1);

    // Releases the one remaining slot, which takes the count from three to two, and keeps the
    // allocated capacity for reuse.
    ObjectArray::removeAll(array);
    EXPECT_EQ(array->count, 0);
    EXPECT_EQ(array->capacity, 4);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    // Two releases are due: one for the creation and one for the reference taken over from
    // removeAt.
    kept->release();
    kept->release();
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
    ObjectArray::destroy(array);
}

TEST_F(RefTest, RefPtrRetainsSharesAndReleasesOnce)
{
    auto* object = new Tracked(&log, "held");
    {
        // Takes over the existing reference without adding one, unlike the constructor from a raw
        // pointer used further down.
        auto owner = RefPtr<Tracked>::adopt(object);
        EXPECT_EQ(object->getReferenceCount(), 1u);
        RefPtr<Tracked> copy = owner;
        EXPECT_EQ(object->getReferenceCount(), 2u);
        // Moving into a handle of the base type transfers the reference: the source becomes null
        // and the count stays at two.
        RefPtr<Ref> base = std::move(copy);
        EXPECT_EQ(copy, nullptr);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        owner.reset(object); // the same object again: still alive
        EXPECT_EQ(object->getReferenceCount(), 2u);
        // Compares with a plain pointer, const or not, and with another handle.
        const Tracked* constObject = object;
        EXPECT_TRUE(owner == object);
        EXPECT_TRUE(owner == constObject);
        EXPECT_FALSE(owner != object);
        // The temporary handle retains the object and releases it within this statement, so the
        // counts checked afterwards are unaffected.
        EXPECT_TRUE(owner == RefPtr<Tracked>(object));
        base = nullptr;
        EXPECT_EQ(object->getReferenceCount(), 1u);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, std::vector<std::string>{"held"});

    // An autoreleased object: the handle's reference outlives the pool's.
    auto* pooled = new Tracked(&log, "pooled");
    pooled->autorelease();
    // Adds a second reference beside the one owed to the pool, so the drain brings the count down
    // to one instead of destroying the object.
    RefPtr<Tracked> holder{pooled};
    drain();
    EXPECT_EQ(pooled->getReferenceCount(), 1u);
    // Gives the reference to the caller without lowering the count, so the raw pointer needs its
    // own release.
    Tracked* raw = holder.release();
    EXPECT_EQ(holder.get(), nullptr);
    raw->release();
    EXPECT_EQ(log, (std::vector<std::string>{"held", "pooled"}));
}
