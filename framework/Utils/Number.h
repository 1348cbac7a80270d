/*
 * Wraps an arithmetic value in a type that differs for each tag, so quantities of different kinds
 * cannot be added or compared with each other. The arithmetic operators change a copy of their
 * operand through the compound assignments, which call the private Add, Subtract, Multiply and
 * Divide; the bounds are handled there alone. Floating-point values skip those checks and follow
 * the built-in operators.
 */
#pragma once

#include <compare>
#include <limits>
#include <type_traits>

namespace QethGames::Utils
{
// A number tagged with the kind of quantity it measures, stored and passed like the plain value.
// Numbers of different tags are different types and do not mix. Integer arithmetic saturates at the
// bounds of the value type and an integer division by zero gives 0.
template <class T, class Tag> class Number
{
    static_assert(std::is_arithmetic_v<T>, "a number holds an arithmetic value");

public:
    using ValueType = T;
    using TagType = Tag;

    constexpr Number() = default;
    constexpr explicit Number(T value_) : value(value_) {}

    constexpr T Get() const { return value; }
    constexpr explicit operator T() const { return value; }

    constexpr Number& operator+=(Number other)
    {
        value = Add(value, other.value);
        return *this;
    }
    constexpr Number& operator-=(Number other)
    {
        value = Subtract(value, other.value);
        return *this;
    }
    constexpr Number& operator*=(T factor)
    {
        value = Multiply(value, factor);
        return *this;
    }
    constexpr Number& operator/=(T divisor)
    {
        value = Divide(value, divisor);
        return *this;
    }

    friend constexpr Number operator+(Number a, Number b) { return a += b; }
    friend constexpr Number operator-(Number a, Number b) { return a -= b; }
    friend constexpr Number operator*(Number a, T factor) { return a *= factor; }
    friend constexpr Number operator*(T factor, Number a) { return a *= factor; }
    friend constexpr Number operator/(Number a, T divisor) { return a /= divisor; }
    // Negation is 0 minus the value, so it saturates too: the lowest int gives the highest, and
    // any unsigned value gives 0.
    friend constexpr Number operator-(Number a) { return Number(Subtract(T{}, a.value)); }

    friend constexpr bool operator==(Number a, Number b) { return a.value == b.value; }
    // The result type follows T: integers order strongly, floating-point values only partially,
    // since NaN is unordered.
    friend constexpr auto operator<=>(Number a, Number b) { return a.value <=> b.value; }

private:
    static constexpr T Saturated(bool positive)
    {
        return positive ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
    }

    static constexpr T Add(T a, T b)
    {
        if constexpr (std::is_integral_v<T>)
        {
            T result{};
            // A sum leaves the range only in the direction of b, so the sign of b picks the bound:
            // the highest int plus 1 stays the highest.
            if (__builtin_add_overflow(a, b, &result))
                return Saturated(b > T{});
            return result;
        }
        else
            return a + b;
    }

    static constexpr T Subtract(T a, T b)
    {
        if constexpr (std::is_integral_v<T>)
        {
            T result{};
            // Subtracting a negative b can only overflow upwards, anything else only downwards:
            // unsigned 3 - 5 gives 0.
            if (__builtin_sub_overflow(a, b, &result))
                return Saturated(b < T{});
            return result;
        }
        else
            return a - b;
    }

    static constexpr T Multiply(T a, T b)
    {
        if constexpr (std::is_integral_v<T>)
        {
            T result{};
            // An overflowing product is positive when both signs agree; neither factor can be 0
            // here.
            if (__builtin_mul_overflow(a, b, &result))
                return Saturated((a < T{}) == (b < T{}));
            return result;
        }
        else
            return a * b;
    }

    static constexpr T Divide(T a, T b)
    {
        if constexpr (std::is_integral_v<T>)
        {
            if (b == T{})
                return T{};
            if constexpr (std::is_signed_v<T>)
            {
                // The one signed quotient that does not fit: it would be one above the maximum,
                // and the plain division is undefined.
                if (a == std::numeric_limits<T>::min() && b == T{-1})
                    return std::numeric_limits<T>::max();
            }
            return a / b;
        }
        else
            return a / b;
    }

    T value{};
};
} // namespace QethGames::Utils
