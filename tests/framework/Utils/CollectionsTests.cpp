/*
 * Exercises the small collection helpers: a bit set over an enum, a bounds-checked list seen
 * through its interface, the list change notifications, and a uniform random source. The
 * randomizer tests replay the expected draws on a standard twister with the same seed, so they fix
 * the exact sequence and not just the range. The seed source is global state, so the test that
 * sets it also has to reset it.
 */
#include "framework/Utils/EnumSet.h"
#include "framework/Utils/List.h"
#include "framework/Utils/Randomizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using namespace QethGames::Utils;

enum class Category
{
    A,
    B,
    C,
    D,
    E,
};
using Categories = EnumSet<Category, 5>;

std::vector<Category> Members(Categories set)
{
    // Iteration follows the enum's order, not the order of insertion, so the result can be
    // compared with a plain vector.
    return std::vector<Category>(set.begin(), set.end());
}

TEST(EnumSet, CountsAndIteratesMembersInOrder)
{
    const Categories none;
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_TRUE(Members(none).empty());

    Categories set{Category::D, Category::B};
    EXPECT_EQ(set.GetCount(), 2);
    EXPECT_EQ(Members(set), (std::vector<Category>{Category::B, Category::D}));
    EXPECT_TRUE(set.Contains(Category::B));
    EXPECT_FALSE(set.Contains(Category::C));
    set.Remove(Category::B);
    // B is bit 1 and D is bit 3; with B removed only 0b01000 is left.
    EXPECT_EQ(set.GetBits(), 0b01000u);

    // Only the values 0..N-1 are members; bits above and values outside the range are ignored.
    const Categories fromBits = Categories::FromBits(0xFFFF);
    EXPECT_EQ(fromBits.GetCount(), 5);
    EXPECT_EQ(fromBits, Categories::All());
    Categories outside;
    outside.Add(static_cast<Category>(9));
    outside.Add(static_cast<Category>(-1));
    EXPECT_TRUE(outside.IsEmpty());
    // 70 is more than the width of a 64-bit word, so the range has to be tested before any shift
    // by the value.
    EXPECT_FALSE(outside.Contains(static_cast<Category>(70)));
    EXPECT_EQ((Categories{Category::A} | Categories{Category::E}).GetCount(), 2);
}

TEST(VectorList, CountsAndGetsElementsInTheirAccessType)
{
    const VectorList<std::string, std::string_view> list(std::vector<std::string>{"a", "bc"});
    const IList<std::string_view>& view = list;
    EXPECT_EQ(view.GetCount(), 2);
    EXPECT_EQ(view.Get(1), "bc");
    EXPECT_EQ(view.Get(1).data(), list.GetItems()[1].data()); // a view of the stored element
    EXPECT_THROW(view.Get(2), std::out_of_range);
    // The index is a signed int, so a negative one must be refused as well as one past the end.
    EXPECT_THROW(view.Get(-1), std::out_of_range);

    const VectorList<int> empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_THROW(empty.Get(0), std::out_of_range);
}

// A handler that mirrors a list by index, as a display list mirrors the journal.
class MirrorHandler : public IListHandler
{
public:
    // The stored number is the index itself, because only the length of the mirror matters to the
    // test.
    void OnInserted(int index) override { mirror.insert(mirror.begin() + index, index); }
    void OnRemoved(int index) override { mirror.erase(mirror.begin() + index); }
    std::vector<int> mirror;
};

TEST(ListHandler, UnusedNotificationsHaveEmptyDefaults)
{
    MirrorHandler handler;
    IListHandler& base = handler;
    // The calls go through the interface because the handler overrides only two of its
    // notifications; the other four must do nothing.
    base.OnReloaded();
    base.OnChanged(0);
    base.OnMoved(0, 1);
    base.OnCleared();
    base.OnInserted(0);
    base.OnInserted(0);
    base.OnRemoved(1);
    // Two insertions and one removal leave one element, so the four default notifications changed
    // nothing.
    EXPECT_EQ(handler.mirror.size(), 1u);
}

TEST(UniformRandomizer, StaysInItsRangeAndMatchesTheTwisterDraws)
{
    UniformDefaultRandomizer unit(0.0, 1.0);
    for (int i = 0; i < 2000; ++i)
    {
        const double x = unit.Next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }

    // With equal bounds the width is 0, so any fraction gives exactly 3.5 and an exact comparison
    // is fine.
    UniformDefaultRandomizer fixed(3.5, 3.5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fixed.Next(), 3.5);

    // Two 32-bit draws, low then high half of a 64-bit fraction scaled by 2^-64.
    UniformDefaultRandomizer seeded(10.0, 20.0, 1234u);
    std::mt19937 twister(1234u);
    for (int i = 0; i < 5; ++i)
    {
        // The order of the two draws matters: the first is the low half. Swapping them would give
        // another fraction from the same seed.
        const double low = twister();
        const double high = twister();
        // The constants are 2^32, which lifts the second draw into the high half, and 2^64, which
        // scales the sum to a fraction of one.
        const double fraction = (low + high * 4294967296.0) / 18446744073709551616.0;
        EXPECT_DOUBLE_EQ(seeded.Next(), 10.0 + 10.0 * fraction);
    }

    UniformDefaultRandomizer reversed(5.0, 1.0, 7u); // reversed bounds are taken in order
    for (int i = 0; i < 100; ++i)
    {
        const double x = reversed.Next();
        ASSERT_GE(x, 1.0);
        ASSERT_LT(x, 5.0);
    }
}

// While a seed source is set, randomizers made without a seed take theirs from it in turn; once it is
// reset, from the device again.
TEST(UniformRandomizer, TakesItsSeedFromTheSourceWhileOneIsSet)
{
    std::vector<std::mt19937::result_type> given{41u, 42u};
    std::size_t next = 0;
    // The lambda refers to locals of this test, so the source must be reset before they go out of
    // scope.
    SetSeedSource([&] { return given[next++ % given.size()]; });
    UniformDefaultRandomizer first(0.0, 1.0);
    UniformDefaultRandomizer second(0.0, 1.0);
    // This is the third request: index 2 % 2 is 0, so the list starts over at 41. A direct call
    // uses the source just as the constructors do.
    EXPECT_EQ(DeviceSeed(), 41u);
    SetSeedSource(nullptr);
    EXPECT_EQ(next, 3u);
    UniformDefaultRandomizer fromDevice(0.0, 1.0);
    EXPECT_EQ(next, 3u) << "the reset source is not asked";

    UniformDefaultRandomizer seeded41(0.0, 1.0, 41u);
    UniformDefaultRandomizer seeded42(0.0, 1.0, 42u);
    for (int i = 0; i < 5; ++i)
    {
        // Equal sequences show that the first randomizer got 41 and the second 42, in order of
        // construction.
        EXPECT_EQ(first.Next(), seeded41.Next());
        EXPECT_EQ(second.Next(), seeded42.Next());
    }
}
} // namespace
