/*
 * Keeps a set of enumeration values in one 64-bit word, so union, intersection and comparison are
 * plain word operations. Add, Remove and Contains test the range before they touch a bit, and
 * FromBits masks what it is given, so no bit at N or above gets set. Iteration works on a copy of
 * the word and visits members from the lowest value up.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>

namespace QethGames::Utils
{
// A set of the values 0 to N - 1 of an enumeration, value i held as bit i of one word. Values outside
// that range are never members: adding one does nothing.
template <class E, std::size_t N> class EnumSet
{
    static_assert(std::is_enum_v<E>, "an enumeration set holds enumeration values");
    static_assert(N > 0 && N <= 64, "an enumeration set holds up to 64 values");

public:
    using Word = std::uint64_t;

    // Holds the members not yet visited, as bits. Changes to the set during a loop therefore do
    // not show in an iterator already made.
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = E;
        using difference_type = std::ptrdiff_t;
        using pointer = const E*;
        using reference = E;

        Iterator() = default;
        explicit Iterator(Word rest_) : rest(rest_) {}
        // The lowest set bit is the current member; rest must not be 0, where the count would be
        // 64.
        E operator*() const { return static_cast<E>(std::countr_zero(rest)); }
        Iterator& operator++()
        {
            // Subtracting 1 flips the lowest set bit and the zeros below it: 0b1100 & 0b1011
            // leaves 0b1000.
            rest &= rest - 1; // drop the lowest member
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator previous = *this;
            ++*this;
            return previous;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.rest == b.rest; }

    private:
        Word rest = 0;
    };

    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> values)
    {
        for (E value : values)
            Add(value);
    }

    static constexpr EnumSet FromBits(Word bits)
    {
        EnumSet set;
        set.bits = bits & Mask;
        return set;
    }
    static constexpr EnumSet All() { return FromBits(Mask); }

    constexpr Word GetBits() const { return bits; }

    constexpr void Add(E value)
    {
        if (InRange(value))
            bits |= Bit(value);
    }
    constexpr void Remove(E value)
    {
        if (InRange(value))
            bits &= ~Bit(value);
    }
    constexpr bool Contains(E value) const { return InRange(value) && (bits & Bit(value)) != 0; }
    constexpr int GetCount() const { return std::popcount(bits & Mask); }
    constexpr bool IsEmpty() const { return (bits & Mask) == 0; }

    Iterator begin() const { return Iterator(bits & Mask); }
    Iterator end() const { return Iterator(0); }

    friend constexpr EnumSet operator|(EnumSet a, EnumSet b) { return FromBits(a.bits | b.bits); }
    friend constexpr EnumSet operator&(EnumSet a, EnumSet b) { return FromBits(a.bits & b.bits); }
    // The words compare directly because bits outside Mask are never set.
    friend constexpr bool operator==(EnumSet a, EnumSet b) { return a.bits == b.bits; }

private:
    // For N = 3 this is 0b111. N = 64 needs its own case, as shifting a 64-bit word by 64 is
    // undefined.
    static constexpr Word Mask = N == 64 ? ~Word{0} : (Word{1} << N) - 1;

    static constexpr bool InRange(E value)
    {
        using Underlying = std::underlying_type_t<E>;
        const auto raw = static_cast<Underlying>(value);
        if constexpr (std::is_signed_v<Underlying>)
        {
            if (raw < 0)
                return false;
        }
        return static_cast<std::make_unsigned_t<Underlying>>(raw) < N;
    }
    static constexpr Word Bit(E value)
    {
        // Callers check InRange first: a shift by 64 or more is undefined.
        return Word{1} << static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(value));
    }

    Word bits = 0;
};
} // namespace QethGames::Utils
