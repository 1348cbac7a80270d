/*
 * Checks Value, a variant that is empty or holds a number, a bool, a text, or a vector or map of
 * further values. A kind word returned by getType tells what is held, and the conversions depend
 * on it as well as on the stored data. The tests go from construction and conversion to ownership
 * under copy, move and assignment, then to containers, texts and the printed dump. Several compare
 * addresses as well as contents, to pin when storage is handed over, reused or duplicated.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace kiln
{
namespace
{

// The integer kinds share the low bit and differ in two flags: 0x20000 for unsigned and 0x40000
// for 64 bits, so the unsigned 64-bit word is 0x1 + 0x20000 + 0x40000 = 0x60001. They are spelled
// out as numbers so that a changed encoding fails the test.
constexpr std::uint32_t kWordInt = 0x1;
constexpr std::uint32_t kWordUnsigned = 0x20001;
constexpr std::uint32_t kWordInt64 = 0x40001;
constexpr std::uint32_t kWordUnsigned64 = 0x60001;

TEST(ValueKinds, ConstructorsGiveTheirKindWords)
{
    ValueVector vector{Value(1)};
    ValueMap map{{"a", Value(1)}};
    ValueMapIntKey intMap{{3, Value(1)}};
    const struct
    {
        Value value;
        std::uint32_t word;
    } cases[] = {
        {Value(), 0},
        {Value(-7), kWordInt},
        {Value(-7LL), kWordInt64},
        {Value::fromUnsigned(7u), kWordUnsigned},
        {Value::fromUnsigned64(7ull), kWordUnsigned64},
        {Value(1.5f), Value::Float},
        {Value(1.5), Value::Double},
        {Value(true), Value::Bool},
        {Value("text"), Value::String},
        {Value(static_cast<const char*>(nullptr)), Value::String},
        {Value(std::string_view("view")), Value::String},
        {Value(std::string("moved")), Value::String},
        {Value(vector), Value::Vector},
        {Value(map), Value::Map},
        {Value(intMap), Value::IntKeyMap},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.getType(), c.word) << c.value.getDescription();
    // A null character pointer makes an empty text, not an empty value: its kind is String.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).asString(), "");
    EXPECT_EQ(Value::Null.getType(), 0u);
}

TEST(ValueConversion, AsStringOfEveryKind)
{
    // A double is written with up to 17 significant digits, so 0.1 shows as 0.10000000000000001,
    // while the float 0.1f comes out as 0.1. The empty value and the containers have no text form
    // and give "".
    const struct
    {
        Value value;
        const char* text;
    } cases[] = {
        {Value(0), "0"},
        {Value(-42), "-42"},
        {Value::fromUnsigned(4294967295u), "4294967295"},
        {Value(std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {Value::fromUnsigned64(18446744073709551615ull), "18446744073709551615"},
        {Value(0.1f), "0.1"},
        {Value(0.1), "0.10000000000000001"},
        {Value(1e300), "1.0000000000000001e+300"},
        {Value(-std::numeric_limits<double>::infinity()), "-inf"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value("as is"), "as is"},
        {Value(), ""},
        {Value(ValueVector{Value(1)}), ""},
        {Value(ValueMap{{"a", Value(1)}}), ""},
        {Value(ValueMapIntKey{{1, Value(1)}}), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.asString(), c.text);
}

TEST(ValueConversion, IntegerWordsConvertByWidthAndSignedness)
{
    // 4294967297 = 2^32 + 1: the 32-bit conversions see only the low half.
    const Value big(4294967297LL);
    EXPECT_EQ(big.asInt(), 1);
    EXPECT_EQ(big.asUnsignedInt(), 1u);
    EXPECT_EQ(big.asInt64(), 4294967297LL);
    EXPECT_EQ(big.asDouble(), 4294967297.0);
    EXPECT_TRUE(big.asBool());
    EXPECT_TRUE(Value(4294967296LL).asBool()); // low half zero, 64-bit word tests all bits

    // Widening follows the signedness of the source: -1 is sign-extended to 64 one bits, while the
    // unsigned 4294967295 below is zero-extended and keeps its value.
    const Value minusOne(-1);
    EXPECT_EQ(minusOne.asUint64(), 18446744073709551615ull);
    EXPECT_EQ(minusOne.asInt64(), -1);
    EXPECT_EQ(minusOne.asUnsignedInt(), 4294967295u);
    EXPECT_EQ(minusOne.asDouble(), -1.0);

    const Value allOnes32 = Value::fromUnsigned(4294967295u);
    EXPECT_EQ(allOnes32.asInt(), -1);
    EXPECT_EQ(allOnes32.asInt64(), 4294967295LL);
    EXPECT_EQ(allOnes32.asUint64(), 4294967295ull);
    EXPECT_EQ(allOnes32.asDouble(), 4294967295.0);

    // The same 64 bits read as -1 through the signed conversions, but the floating-point ones
    // honour the unsigned kind and give about 1.8e19.
    const Value allOnes64 = Value::fromUnsigned64(18446744073709551615ull);
    EXPECT_EQ(allOnes64.asInt(), -1);
    EXPECT_EQ(allOnes64.asInt64(), -1);
    EXPECT_EQ(allOnes64.asDouble(), 18446744073709551615.0);
    EXPECT_FLOAT_EQ(allOnes64.asFloat(), 18446744073709551615.0f);
}

TEST(ValueConversion, FloatingPointTruncatesAndSaturates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions are cut toward zero, values out of range clamp to the nearest limit of the target,
    // and NaN gives 0. Each target clamps on its own: 2147483648.0 is one more than the largest
    // int, so asInt stops at 2147483647 while the other three hold it exactly. Negative input
    // gives 0 in the unsigned columns.
    const struct
    {
        double in;
        int asInt;
        unsigned asUnsigned;
        long long asInt64;
        unsigned long long asUint64;
    } cases[] = {
        {3.9, 3, 3u, 3, 3u},
        {-3.9, -3, 0u, -3, 0u},
        {nan, 0, 0u, 0, 0u},
        {1e20, std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max(),
         std::numeric_limits<long long>::max(), std::numeric_limits<unsigned long long>::max()},
        {-1e20, std::numeric_limits<int>::min(), 0u, std::numeric_limits<long long>::min(), 0u},
        {inf, std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max(),
         std::numeric_limits<long long>::max(), std::numeric_limits<unsigned long long>::max()},
        {2147483648.0, std::numeric_limits<int>::max(), 2147483648u, 2147483648LL, 2147483648ull},
        {4294967295.5, std::numeric_limits<int>::max(), 4294967295u, 4294967295LL, 4294967295ull},
    };
    for (const auto& c : cases)
    {
        // Each row runs twice, once as a Double value and once as a Float value.
        for (const Value& v : {Value(c.in), Value(static_cast<float>(c.in))})
        {
            // This drops the float form of the last two rows only. As a float, 4294967295.5
            // becomes 4294967296, which no longer matches the expected column. The 1e20, infinity
            // and NaN rows stay in, since their results do not depend on the lost digits.
            if (v.getType() == Value::Float && std::abs(c.in) > 1e9 && std::abs(c.in) < 1e19)
                continue; // a float cannot hold these exactly
            SCOPED_TRACE(v.asString());
            EXPECT_EQ(v.asInt(), c.asInt);
            EXPECT_EQ(v.asUnsignedInt(), c.asUnsigned);
            EXPECT_EQ(v.asInt64(), c.asInt64);
            EXPECT_EQ(v.asUint64(), c.asUint64);
        }
    }
    // NaN does not compare equal to zero and so counts as true; negative zero does compare equal
    // and counts as false.
    EXPECT_TRUE(Value(nan).asBool());
    EXPECT_FALSE(Value(0.0).asBool());
    EXPECT_FALSE(Value(-0.0f).asBool());
    // Widening keeps the rounding error of the float, so the expected value is 0.1f widened and
    // not the double 0.1.
    EXPECT_DOUBLE_EQ(Value(0.1f).asDouble(), static_cast<double>(0.1f));
    EXPECT_FLOAT_EQ(Value(0.1).asFloat(), 0.1f);
}

TEST(ValueConversion, TextToNumbers)
{
    // Parsing skips leading blanks, takes a sign and stops at the first character that does not
    // fit, so "12abc" is 12 and "3.9" is 3. Too large a number clamps for each target separately:
    // 99999999999 is beyond 32 bits but fits 64. A negative text gives 0 when read as unsigned.
    const struct
    {
        const char* text;
        int asInt;
        unsigned asUnsigned;
        long long asInt64;
        unsigned long long asUint64;
    } cases[] = {
        {"12abc", 12, 12u, 12, 12u},
        {"abc", 0, 0u, 0, 0u},
        {"", 0, 0u, 0, 0u},
        {"  -5", -5, 0u, -5, 0u},
        {"+7", 7, 7u, 7, 7u},
        {"99999999999", std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max(), 99999999999LL,
         99999999999ull},
        {"-99999999999", std::numeric_limits<int>::min(), 0u, -99999999999LL, 0u},
        {"18446744073709551615", std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max(),
         std::numeric_limits<long long>::max(), 18446744073709551615ull},
        {"99999999999999999999999", std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max(),
         std::numeric_limits<long long>::max(), std::numeric_limits<unsigned long long>::max()},
        {"3.9", 3, 3u, 3, 3u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Value v(c.text);
        EXPECT_EQ(v.asInt(), c.asInt);
        EXPECT_EQ(v.asUnsignedInt(), c.asUnsigned);
        EXPECT_EQ(v.asInt64(), c.asInt64);
        EXPECT_EQ(v.asUint64(), c.asUint64);
    }
    // Only seven fraction digits count and the rest are dropped; rounding would give 3.1415927.
    EXPECT_DOUBLE_EQ(Value("3.14159265358979").asDouble(), 3.1415926);
    EXPECT_FLOAT_EQ(Value("3.14159265358979").asFloat(), 3.1415926f);
    EXPECT_DOUBLE_EQ(Value("1.5e3").asDouble(), 1500.0);
    EXPECT_DOUBLE_EQ(Value("junk").asDouble(), 0.0);
}

TEST(ValueConversion, AsBoolOfText)
{
    // Only the exact texts "0" and "false" are false. Case, a leading blank or a second zero makes
    // the text true, and so does the empty text.
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"0", false}, {"false", false}, {"", true},   {"False", true}, {"FALSE", true},
                 {"00", true}, {"1", true},      {"no", true}, {" 0", true}};
    for (const auto& c : cases)
        EXPECT_EQ(Value(c.text).asBool(), c.expected) << '"' << c.text << '"';
}

TEST(ValueConversion, DefaultsForNoneAndContainers)
{
    // These kinds hold nothing to convert, so the caller's default comes back. asBool is asked
    // with both defaults to show that the answer is not a constant.
    for (const Value& v : {Value(), Value(ValueVector{Value(1)}), Value(ValueMap{{"k", Value(2)}}),
                           Value(ValueMapIntKey{{1, Value(3)}})})
    {
        EXPECT_EQ(v.asInt(-3), -3);
        EXPECT_EQ(v.asUnsignedInt(9u), 9u);
        EXPECT_EQ(v.asInt64(-4), -4);
        EXPECT_EQ(v.asUint64(5u), 5u);
        EXPECT_EQ(v.asFloat(1.5f), 1.5f);
        EXPECT_EQ(v.asDouble(2.5), 2.5);
        EXPECT_TRUE(v.asBool(true));
        EXPECT_FALSE(v.asBool(false));
        EXPECT_TRUE(v.asStringView().empty());
    }
    // The scalar kinds ignore the default.
    EXPECT_EQ(Value(false).asInt(7), 0);
    EXPECT_EQ(Value("x").asStringView(), "x");
}

TEST(ValueOwnership, MoveLeavesNoneAndEmptiesArguments)
{
    Value source(ValueMap{{"a", Value("x")}});
    Value target(std::move(source));
    // A moved-from value becomes the empty kind and stays usable: it returns the default 11 rather
    // than stale data.
    EXPECT_EQ(source.getType(), 0u);
    EXPECT_EQ(source.asInt(11), 11);
    EXPECT_EQ(target.asValueMap().at("a").asString(), "x");

    Value assigned(5);
    assigned = std::move(target);
    EXPECT_EQ(target.getType(), 0u);
    EXPECT_EQ(assigned.getType(), static_cast<std::uint32_t>(Value::Map));

    ValueMap map{{"k", Value(1)}, {"l", Value(2)}};
    Value fromMap(7);
    fromMap = std::move(map);
    // Assigning from a moved container leaves that container empty, so a caller can go on to
    // refill it.
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(fromMap.asValueMap().size(), 2u);

    ValueVector vector{Value(1), Value("two")};
    // The address must be taken before the move, because the vector no longer owns the buffer
    // afterwards.
    const Value* firstElement = vector.data();
    Value fromVector;
    fromVector = std::move(vector);
    EXPECT_TRUE(vector.empty());
    EXPECT_EQ(fromVector.asValueVector().data(), firstElement); // the buffer was handed over

    // A hundred characters are far too many for inline storage, so there is a separate buffer
    // whose address can survive the move.
    std::string text(100, 'q');
    const char* buffer = text.data();
    const Value fromString(std::move(text));
    EXPECT_EQ(fromString.asStringView().data(), buffer);
}

TEST(ValueOwnership, CopiesAreDeep)
{
    ValueMap inner{{"n", Value(1)}};
    Value original(ValueVector{Value(inner), Value(inner)});
    Value copy(original);
    // Changes the copy at two levels, an inner map entry and the outer size, so a payload shared
    // at either level would show up in the original.
    copy.asValueVector()[0].asValueMap()["n"] = 99;
    copy.asValueVector().emplace_back("extra");
    EXPECT_EQ(original.asValueVector().size(), 2u);
    EXPECT_EQ(original.asValueVector()[0].asValueMap().at("n").asInt(), 1);
    EXPECT_EQ(copy.asValueVector()[0].asValueMap().at("n").asInt(), 99);

    Value intKeys(ValueMapIntKey{{-4, Value("minus four")}});
    Value intKeysCopy;
    intKeysCopy = intKeys;
    EXPECT_EQ(intKeysCopy.asIntKeyMap().at(-4).asString(), "minus four");
    // Equal contents are not enough here; the two values must also own separate map objects.
    EXPECT_NE(&intKeysCopy.asIntKeyMap(), &intKeys.asIntKeyMap());
}

TEST(ValueOwnership, AssignmentReusesThePayloadOfTheSameKind)
{
    Value text("first value, long enough to live on the heap");
    // Only the address is used after the assignment, since the view's length no longer matches the
    // text.
    const std::string_view before = text.asStringView();
    const char* storage = before.data();
    text = "second";
    EXPECT_EQ(text.asString(), "second");
    EXPECT_EQ(text.asStringView().data(), storage); // overwritten in place

    Value vector(ValueVector{Value(1), Value(2)});
    // Points at the container object, not its elements: the assignment replaces the contents but
    // keeps the object itself.
    const ValueVector* vectorObject = &vector.asValueVector();
    vector = ValueVector{Value(3)};
    EXPECT_EQ(&vector.asValueVector(), vectorObject);
    ASSERT_EQ(vector.asValueVector().size(), 1u);
    EXPECT_EQ(vector.asValueVector()[0].asInt(), 3);

    Value number(4);
    number = "now text";
    EXPECT_EQ(number.getType(), static_cast<std::uint32_t>(Value::String));
    EXPECT_EQ(number.asString(), "now text");

    // The kind follows what is assigned, so the value narrows to the 32-bit word. Reading 3
    // through asInt64 shows that nothing of the old 2^40 is left behind.
    Value wide(1LL << 40);
    wide = 3;
    EXPECT_EQ(wide.getType(), kWordInt);
    EXPECT_EQ(wide.asInt64(), 3);

    Value flag(true);
    flag = 2.5f;
    EXPECT_EQ(flag.getType(), static_cast<std::uint32_t>(Value::Float));
    EXPECT_EQ(flag.asDouble(), 2.5);
    flag = static_cast<const char*>(nullptr);
    EXPECT_EQ(flag.asString(), "");
}

TEST(ValueOwnership, SelfAndNestedAssignment)
{
    Value v(ValueVector{Value("a"), Value(ValueVector{Value(2), Value(3)})});
    const std::string before = v.getDescription();
    // Copy and move assignment through this alias must both recognise the value itself; freeing
    // the old payload first would destroy the source.
    Value& same = v;
    v = same;
    EXPECT_EQ(v.getDescription(), before);
    v = std::move(same);
    EXPECT_EQ(v.getDescription(), before);

    // Assigning a value from inside its own payload keeps the element alive while it is copied.
    v = v.asValueVector()[1];
    ASSERT_EQ(v.asValueVector().size(), 2u);
    EXPECT_EQ(v.asValueVector()[1].asInt(), 3);

    // v is now the vector of 2 and 3, and its first element is assigned over the vector that owns
    // it. The 2 must be read before that vector goes away.
    v = v.asValueVector()[0];
    EXPECT_EQ(v.getType(), kWordInt);
    EXPECT_EQ(v.asInt(), 2);

    Value map(ValueMap{{"k", Value("inner text")}});
    // The view points at text inside the map that this assignment replaces, so the characters must
    // be taken before the map is freed.
    map = map.asValueMap().at("k").asStringView();
    EXPECT_EQ(map.asString(), "inner text");

    Value nested(ValueVector{Value(ValueVector{Value(1)})});
    // The source is an element of the payload being replaced, so the inner vector has to be moved
    // out before the outer one is destroyed.
    nested = std::move(nested.asValueVector()[0]);
    ASSERT_EQ(nested.asValueVector().size(), 1u);
    EXPECT_EQ(nested.asValueVector()[0].asInt(), 1);
}

TEST(ValueContainers, AccessorsOfAnotherKindAreSafe)
{
    // A const value cannot change its kind, so asking for a container it does not hold yields an
    // empty one.
    const Value number(3);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asIntKeyMap().empty());

    // On a non-const value the accessor converts instead: the 3 is dropped and the value becomes a
    // map that can be written through the reference.
    Value becomesMap(3);
    becomesMap.asValueMap()["k"] = "v";
    EXPECT_EQ(becomesMap.getType(), static_cast<std::uint32_t>(Value::Map));
    EXPECT_EQ(becomesMap.asValueMap().at("k").asString(), "v");

    // String-keyed maps start at a maximum load factor of 0.5, while integer-keyed ones have 1.0,
    // the standard default. The value must not change either when it creates or takes over a map.
    EXPECT_FLOAT_EQ(ValueMap().max_load_factor(), 0.5f);
    Value fresh;
    fresh = Value(ValueMapIntKey{});
    EXPECT_FLOAT_EQ(fresh.asIntKeyMap().max_load_factor(), 1.0f);
}

// Texts on both sides of what a value keeps inline, made every way a text arrives.
TEST(ValueText, TextsOfEveryLengthReadBackWhole)
{
    // Eight characters are the most that stay inline, so 7, 8 and 9 lie on both sides of the
    // switch to separate storage.
    for (const std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 40u})
    {
        SCOPED_TRACE(length);
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>('a' + i % 26);
        // A separate copy is given up to the move, so that text stays whole as the reference for
        // the checks below.
        std::string taken = text;
        const Value made[] = {Value(text.c_str()), Value(std::string_view(text)), Value(text),
                              Value(std::move(taken))};
        for (const Value& v : made)
        {
            EXPECT_EQ(v.getType(), static_cast<std::uint32_t>(Value::String));
            EXPECT_EQ(v.asStringView(), text);
            EXPECT_EQ(v.asString(), text);
            Value copy(v);
            Value moved(std::move(copy));
            EXPECT_EQ(moved.asStringView(), text);
            // The source of the move must read as empty at every length, whether its characters
            // were stored inline or not.
            EXPECT_TRUE(copy.asStringView().empty());
            Value assigned(5);
            // Starts from a number so that this assignment has to create a text; the next one
            // overwrites a text already there.
            assigned = v;
            EXPECT_EQ(assigned.asStringView(), text);
            assigned = moved; // onto a text of its own
            EXPECT_EQ(assigned.asStringView(), text);
        }
        // A view of the value's own text, whole or in part.
        Value whole(text);
        whole = whole.asStringView();
        EXPECT_EQ(whole.asString(), text);
        Value tail(text);
        // The source lies inside the storage being written. With length 16, the last eight
        // characters become a text that fits inline, so they must be saved before the old storage
        // is released.
        tail = tail.asStringView().substr(length / 2);
        EXPECT_EQ(tail.asString(), text.substr(length / 2));
    }

    // Growing past the inline room and shrinking back.
    Value v("short");
    v = std::string(30, 'x');
    EXPECT_EQ(v.asString(), std::string(30, 'x'));
    v = "tiny";
    EXPECT_EQ(v.asString(), "tiny");
    v = std::string("another long text, moved in");
    EXPECT_EQ(v.asString(), "another long text, moved in");

    // Conversions of texts that fill the inline room exactly.
    EXPECT_EQ(Value("12345678").asInt(), 12345678);
    EXPECT_EQ(Value("4294967x").asUint64(), 4294967u);
    EXPECT_DOUBLE_EQ(Value("-1.25e+2").asDouble(), -125.0);
    EXPECT_FALSE(Value("0").asBool());
}

TEST(ValueContainers, EmptyContainersReadCopyAndGrowLikeFullOnes)
{
    // An empty container keeps its own kind and is not the same as an empty value; getType still
    // says Vector.
    Value vector(ValueVector{});
    EXPECT_EQ(vector.getType(), static_cast<std::uint32_t>(Value::Vector));
    EXPECT_TRUE(std::as_const(vector).asValueVector().empty());
    const Value emptyCopy(vector);
    EXPECT_EQ(emptyCopy.getType(), static_cast<std::uint32_t>(Value::Vector));
    // The copy was made while both were empty, so this growth must stay out of it, as the check on
    // emptyCopy confirms.
    vector.asValueVector().emplace_back(1);
    ASSERT_EQ(vector.asValueVector().size(), 1u);
    EXPECT_TRUE(emptyCopy.asValueVector().empty());
    // Goes from full to empty, to full and to empty again, since each direction has to replace the
    // earlier contents and keep the kind.
    vector = emptyCopy;
    EXPECT_TRUE(vector.asValueVector().empty());
    vector = ValueVector{Value(2), Value(3)};
    EXPECT_EQ(vector.asValueVector().size(), 2u);
    vector = ValueVector{};
    EXPECT_TRUE(vector.asValueVector().empty());
    EXPECT_EQ(vector.getType(), static_cast<std::uint32_t>(Value::Vector));

    Value map(ValueMap{});
    Value mapCopy;
    // Copying an empty map must give the target a map of its own: the key added next may not
    // appear in the source.
    mapCopy = map;
    mapCopy.asValueMap()["k"] = 1;
    EXPECT_TRUE(map.asValueMap().empty());
    EXPECT_EQ(mapCopy.asValueMap().at("k").asInt(), 1);
    EXPECT_FLOAT_EQ(mapCopy.asValueMap().max_load_factor(), 0.5f);
    mapCopy = Value(ValueMap{});
    EXPECT_TRUE(mapCopy.asValueMap().empty());
    mapCopy = ValueMap{{"a", Value("x")}};
    EXPECT_EQ(mapCopy.asValueMap().at("a").asString(), "x");
    EXPECT_EQ(Value(ValueMap{}).getDescription(), "\n{\n}\n");
}

TEST(ValueContainers, MapsFindKeysByViewWithTheStandardHash)
{
    // The explicit length 8 keeps the NUL and the three letters after it as part of the key;
    // without it the key would end at "with".
    const std::string withNul("with\0nul", 8);
    const ValueMap map{{"alpha", Value(1)}, {withNul, Value(2)}};
    EXPECT_EQ(map.find(std::string_view("alpha"))->second.asInt(), 1);
    EXPECT_EQ(map.count("alpha"), 1u);
    EXPECT_EQ(map.find(std::string_view(withNul))->second.asInt(), 2);
    EXPECT_EQ(map.find(std::string_view("alph")), map.end());
    // Hashing a view and hashing a std::string must agree, or a lookup by view could search the
    // wrong bucket.
    EXPECT_EQ(ValueMapHash()("alpha"), std::hash<std::string>()("alpha"));
}

TEST(ValueDescription, DumpsNestedValues)
{
    // A dump starts and ends with a newline, even for the empty value.
    EXPECT_EQ(Value().getDescription(), "\n\n");
    EXPECT_EQ(Value(1.5).getDescription(), "\n1.5\n");
    // Maps here have a single entry, because an unordered map promises no order and a longer dump
    // could not be compared with a fixed text.
    EXPECT_EQ(Value(ValueMap{{"a", Value(1)}}).getDescription(), "\n{\n\ta: 1\n}\n");
    // Each level adds one tab. A nested container starts on a new line after its label, which
    // leaves the blank after "1:" at the end of that line.
    EXPECT_EQ(Value(ValueVector{Value(1), Value(ValueVector{Value(2)})}).getDescription(),
              "\n[\n\t0: 1\n\t1: \n\t[\n\t\t0: 2\n\t]\n]\n");
    EXPECT_EQ(Value(ValueMapIntKey{{-3, Value("x")}}).getDescription(), "\n{\n\t-3: x\n}\n");
    EXPECT_EQ(Value(ValueVector{Value(ValueMap{{"b", Value(true)}})}).getDescription(),
              "\n[\n\t0: \n\t{\n\t\tb: true\n\t}\n]\n");
    EXPECT_EQ(Value(ValueVector{}).getDescription(), "\n[\n]\n");
}

} // namespace
} // namespace kiln
