#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tsl/robin_map.h>

namespace kiln
{
class Value;

// The key hash of value maps: the standard library's string hash, taken over a view so that a map finds
// a text view or a C string without making a key.
struct ValueMapHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
};

// Insertion-ordered list of values.
using ValueVector = std::vector<Value>;
// String-keyed dictionary; the default maximum load factor of the robin map is 0.5 and it never shrinks.
using ValueMap = tsl::robin_map<std::string, Value, ValueMapHash, std::equal_to<>>;
// Dictionary keyed by a signed 32-bit integer.
using ValueMapIntKey = std::unordered_map<int, Value>;

// The engine's variant: nothing, a number, a boolean, a text, or a container of values.
//
// Texts of up to eight bytes that arrive as views live inside the value; longer ones, and every text the
// value already keeps in a string object, live in an owned heap string. An empty vector or map allocates
// nothing until it is opened for change. Heap payloads stay where they are while the value moves; a view
// of an inline text lasts only as long as the value stays in place.
//
// The kind word holds the kind in its low 16 bits; an integer also carries flags in the high half
// (UnsignedFlag, Int64Flag), so the four integer words are 0x1, 0x20001, 0x40001 and 0x60001.
class Value
{
public:
    enum Kind : std::uint32_t
    {
        None = 0,
        Int = 1,
        Float = 2,
        Double = 3,
        Bool = 4,
        String = 5,
        Vector = 6,
        Map = 7,
        IntKeyMap = 8,
    };

    static constexpr std::uint32_t UnsignedFlag = 0x20000;
    static constexpr std::uint32_t Int64Flag = 0x40000;
    static constexpr std::uint32_t KindMask = 0xFFFF;

    static constexpr std::uint32_t Int32Word = Int;
    static constexpr std::uint32_t UnsignedInt32Word = Int | UnsignedFlag;
    static constexpr std::uint32_t Int64Word = Int | Int64Flag;
    static constexpr std::uint32_t UnsignedInt64Word = Int | UnsignedFlag | Int64Flag;

    // The shared value of kind None that look-ups return for an absent key.
    static const Value Null;

    Value() noexcept = default;
    Value(int v) noexcept;
    Value(long long v) noexcept;
    Value(float v) noexcept;
    Value(double v) noexcept;
    Value(bool v) noexcept;
    Value(const char* v); // null gives the empty string
    Value(std::string_view v);
    Value(const std::string& v);
    Value(std::string&& v);
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);
    Value(const ValueMapIntKey& v);
    Value(ValueMapIntKey&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept : _p(other._p), _type(other._type), _inlineText(other._inlineText)
    {
        other._p.bits = 0;
        other._type = None;
        other._inlineText = 0;
    }
    ~Value()
    {
        if (kind() >= String)
            clear();
    }

    // Integers of the unsigned words (the constructors above make only the signed ones).
    static Value fromUnsigned(unsigned int v) noexcept;
    static Value fromUnsigned64(unsigned long long v) noexcept;

    Value& operator=(int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    Value& operator=(std::string_view v);
    Value& operator=(const std::string& v);
    Value& operator=(std::string&& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(ValueVector&& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(ValueMap&& v);
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    // Numeric and boolean conversions; `defaultValue` is returned for None and the container kinds.
    int asInt(int defaultValue = 0) const;
    unsigned int asUnsignedInt(unsigned int defaultValue = 0) const;
    long long asInt64(long long defaultValue = 0) const;
    unsigned long long asUint64(unsigned long long defaultValue = 0) const;
    float asFloat(float defaultValue = 0.0f) const;
    double asDouble(double defaultValue = 0.0) const;
    bool asBool(bool defaultValue = false) const;

    std::string asString() const;
    // The text of a String value; empty for every other kind.
    std::string_view asStringView() const;

    // Container access. Callers test the kind first. A read-only accessor of another kind returns a
    // shared empty container; a mutable accessor of another kind first turns the value into an empty
    // container of the asked kind.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;

    // The whole kind word.
    std::uint32_t getType() const noexcept { return _type; }

    // Multi-line dump for logs.
    std::string getDescription() const;

    // Releases the payload; the value becomes None.
    void clear() noexcept;

private:
    static constexpr std::size_t kInlineText = 8;

    union Payload
    {
        std::uint64_t bits;
        float f;
        double d;
        bool b;
        char chars[kInlineText];
        std::string* s;
        ValueVector* vec; // null until made: an empty vector needs none
        ValueMap* map;    // null until made, likewise
        ValueMapIntKey* intMap;
    };

    std::uint32_t kind() const noexcept { return _type & KindMask; }
    void reset(std::uint32_t type);
    void describe(std::string& out, int depth) const;
    // Text payload: stores `text` (which may view this value's own text) as the whole text; a string
    // object already held is assigned into.
    void setText(std::string_view text);
    // The text with a NUL after it: the string object's own, or an inline text copied into `room`.
    const char* terminatedText(char (&room)[kInlineText + 1]) const noexcept;
    // The container payloads, made when still absent.
    ValueVector& ownVector();
    ValueMap& ownMap();

    Payload _p{0};
    std::uint32_t _type = None;
    // For a text: its size plus one when it is inline, 0 when it is a string object.
    std::uint32_t _inlineText = 0;
};

} // namespace kiln
