// The engine's variant value: construction and conversion between its kinds (numbers saturate, NaN
// converts to 0), equality, and the text forms. A value owns its text and containers; short texts sit
// inside it, the rest in a string object.

#include "engine/base/Value.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/base/SaturatingCast.h"
#include "engine/base/StringUtils.h"

namespace kiln
{

const Value Value::Null;

namespace
{
// The const container accessors return references to these when the value is of another kind or
// has no container object, so reading never allocates.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Checked decimal parsing: leading blanks, an optional sign, digits; stops at the first other character.
long long parseSigned(const char* text)
{
    errno = 0;
    return std::strtoll(text, nullptr, 10); // saturates at the bounds on overflow
}

unsigned long long parseUnsigned(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    // strtoull accepts a minus sign and wraps the result, turning "-1" into 18446744073709551615,
    // so the sign is caught here; the blanks are skipped first so that " -1" is caught too.
    if (*p == '-')
    {
        // Negative text saturates at 0.
        return 0;
    }
    errno = 0;
    return std::strtoull(p, nullptr, 10); // saturates at the maximum on overflow
}

// The bounds are compared as long long, so T's range must fit in it: clampTo<int>(3000000000)
// gives 2147483647.
template <typename T> T clampTo(long long v)
{
    if (v < static_cast<long long>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (v > static_cast<long long>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

// An integer payload as T by its kind word: the signed words sign-extend, the unsigned ones zero-extend.
template <typename T> T integerAs(std::uint32_t type, std::uint64_t bits)
{
    // The same stored bits mean different numbers: 0xFFFFFFFF is -1 under Int32Word and 4294967295
    // under UnsignedInt32Word. The default case takes the unsigned 64-bit word.
    switch (type)
    {
    case Value::Int32Word:
        return static_cast<T>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
    case Value::UnsignedInt32Word:
        return static_cast<T>(static_cast<std::uint32_t>(bits));
    case Value::Int64Word:
        return static_cast<T>(static_cast<long long>(bits));
    default:
        return static_cast<T>(bits);
    }
}

template <typename T> std::string integerText(T v)
{
    // The longest 64-bit integers take 20 characters, and to_chars writes no terminator, so the
    // string is built from the end pointer.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof(buffer), v).ptr;
    return std::string(buffer, end);
}

// "%.*g" in the C locale, whatever locale the process runs in.
std::string floatingText(double v, int precision)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), v, std::chars_format::general, precision);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}
} // namespace

Value::Value(int v) noexcept : _type(Int32Word)
{
    // Going through uint32_t leaves the upper half of the word zero, so -1 is stored as
    // 0x00000000FFFFFFFF; integerAs extends the sign again when the value is read wider.
    _p.bits = static_cast<std::uint32_t>(v);
}

Value::Value(long long v) noexcept : _type(Int64Word)
{
    _p.bits = static_cast<std::uint64_t>(v);
}

Value::Value(float v) noexcept : _type(Float)
{
    _p.f = v;
}

Value::Value(double v) noexcept : _type(Double)
{
    _p.d = v;
}

Value::Value(bool v) noexcept : _type(Bool)
{
    _p.b = v;
}

Value::Value(const char* v) : _type(String)
{
    setText(v != nullptr ? std::string_view(v) : std::string_view());
}

Value::Value(std::string_view v) : _type(String)
{
    setText(v);
}

Value::Value(const std::string& v) : _type(String)
{
    setText(v);
}

Value::Value(std::string&& v) : _type(String)
{
    // A text kept in the string's own local room has no buffer to hand over.
    static const std::size_t localRoom = std::string().capacity();
    // A short text with a heap buffer is moved, not copied inline, so a String value with a string
    // object may still hold a short text. Test _inlineText, not the length, to learn where the
    // characters are.
    if (v.size() <= kInlineText && v.capacity() <= localRoom)
        setText(v);
    else
        _p.s = new std::string(std::move(v));
}

Value::Value(const ValueVector& v) : _type(Vector)
{
    // An empty vector or map is stored as a null pointer, so code that reads the payload has to
    // accept null for these two kinds.
    _p.vec = v.empty() ? nullptr : new ValueVector(v);
}

Value::Value(ValueVector&& v) : _type(Vector)
{
    _p.vec = v.empty() ? nullptr : new ValueVector(std::move(v));
}

Value::Value(const ValueMap& v) : _type(Map)
{
    _p.map = v.empty() ? nullptr : new ValueMap(v);
}

Value::Value(ValueMap&& v) : _type(Map)
{
    if (v.empty())
        return;
    _p.map = new ValueMap();
    _p.map->swap(v);
}

Value::Value(const ValueMapIntKey& v) : _type(IntKeyMap)
{
    // Unlike the other containers, this kind has an object even when empty; describe and
    // asIntKeyMap dereference the pointer without a check.
    _p.intMap = new ValueMapIntKey(v);
}

Value::Value(ValueMapIntKey&& v) : _type(IntKeyMap)
{
    _p.intMap = new ValueMapIntKey();
    _p.intMap->max_load_factor(1.0f);
    _p.intMap->swap(v);
}

Value::Value(const Value& other) : _type(other._type)
{
    switch (other.kind())
    {
    case String:
        if (other._inlineText != 0)
        {
            // The inline characters lie in the payload word, so copying the word copies the text.
            _p.bits = other._p.bits;
            _inlineText = other._inlineText;
        }
        else
            setText(other.asStringView());
        break;
    case Vector:
        _p.vec = other._p.vec == nullptr || other._p.vec->empty() ? nullptr : new ValueVector(*other._p.vec);
        break;
    case Map:
        _p.map = other._p.map == nullptr || other._p.map->empty() ? nullptr : new ValueMap(*other._p.map);
        break;
    case IntKeyMap:
        _p.intMap = new ValueMapIntKey();
        _p.intMap->max_load_factor(other._p.intMap->max_load_factor());
        *_p.intMap = *other._p.intMap;
        break;
    default:
        _p.bits = other._p.bits;
        break;
    }
}

Value Value::fromUnsigned(unsigned int v) noexcept
{
    Value value;
    // The word decides how the bits widen: fromUnsigned(4294967295) reads back through asInt64 as
    // 4294967295, while Value(-1), with the same bits, gives -1.
    value._type = UnsignedInt32Word;
    value._p.bits = v;
    return value;
}

Value Value::fromUnsigned64(unsigned long long v) noexcept
{
    Value value;
    value._type = UnsignedInt64Word;
    value._p.bits = v;
    return value;
}

void Value::clear() noexcept
{
    switch (kind())
    {
    case String:
        if (_inlineText == 0)
            delete _p.s;
        break;
    case Vector:
        if (_p.vec != nullptr)
        {
            // Elements go from last to first.
            while (!_p.vec->empty())
                _p.vec->pop_back();
            delete _p.vec;
        }
        break;
    case Map:
        delete _p.map;
        break;
    case IntKeyMap:
        delete _p.intMap;
        break;
    default:
        break;
    }
    // The zero payload and zero _inlineText are what setText, ownVector and ownMap take to mean
    // that no object exists yet.
    _p.bits = 0;
    _type = None;
    _inlineText = 0;
}

// Stores the characters only; the caller makes sure the kind is String, or the payload pointer
// would be taken for a string object. An existing string object is reused even for a short text,
// which keeps its buffer. Otherwise the text goes inline when it fits and into a new string object
// when it does not.
void Value::setText(std::string_view text)
{
    if (_inlineText == 0 && _p.s != nullptr)
    {
        _p.s->assign(text.data(), text.size()); // safe when the view points into the own text
        return;
    }
    if (text.size() <= kInlineText)
    {
        // `text` may view this value's own inline text, or nothing at all.
        char chars[kInlineText] = {};
        if (!text.empty())
            std::memcpy(chars, text.data(), text.size());
        std::memcpy(_p.chars, chars, kInlineText);
        // The stored number is the length plus one: 1 is an empty inline text, and 0 is left to
        // mean that the characters are in a string object.
        _inlineText = static_cast<std::uint32_t>(text.size()) + 1;
        return;
    }
    _p.s = new std::string(text);
    _inlineText = 0;
}

// Inline text has no terminator, so it is copied into the caller's room and closed there; a string
// object's own text is returned directly. The pointer is valid only while the room lives and the
// value stays unchanged.
const char* Value::terminatedText(char (&room)[kInlineText + 1]) const noexcept
{
    if (_inlineText == 0)
        return _p.s->c_str();
    const std::size_t size = _inlineText - 1;
    std::memcpy(room, _p.chars, size);
    room[size] = '\0';
    return room;
}

// Call only when the kind is Vector: another kind's payload would be taken for a vector pointer.
// Creates the object that an empty vector may not have yet.
ValueVector& Value::ownVector()
{
    if (_p.vec == nullptr)
        _p.vec = new ValueVector();
    return *_p.vec;
}

ValueMap& Value::ownMap()
{
    if (_p.map == nullptr)
        _p.map = new ValueMap();
    return *_p.map;
}

// Makes the kind word `type`: a different word releases the payload and starts the new kind empty; the
// same word keeps the payload for reuse.
void Value::reset(std::uint32_t type)
{
    // The whole word is compared, not just the kind, so going from a 64-bit integer to Int32Word
    // also starts from a cleared payload.
    if (_type == type)
        return;
    clear();
    switch (type & KindMask)
    {
    case String:
        _inlineText = 1; // the empty text
        break;
    case IntKeyMap:
        _p.intMap = new ValueMapIntKey();
        _p.intMap->max_load_factor(1.0f);
        break;
    default:
        break; // an empty vector or map has no object yet
    }
    // Set last: if allocating the map throws, the value is left as None and not as an IntKeyMap
    // without its object.
    _type = type;
}

Value& Value::operator=(int v)
{
    reset(Int32Word);
    _p.bits = static_cast<std::uint32_t>(v);
    return *this;
}

Value& Value::operator=(float v)
{
    reset(Float);
    // A float fills only part of the payload word, and copies carry the whole word, so the
    // remaining bytes are zeroed first.
    _p.bits = 0;
    _p.f = v;
    return *this;
}

Value& Value::operator=(double v)
{
    reset(Double);
    _p.d = v;
    return *this;
}

Value& Value::operator=(bool v)
{
    reset(Bool);
    _p.bits = 0;
    _p.b = v;
    return *this;
}

Value& Value::operator=(const char* v)
{
    return *this = std::string_view(v != nullptr ? v : "");
}

Value& Value::operator=(std::string_view v)
{
    if (_type == String)
    {
        setText(v); // safe when the view points into the own text
        return *this;
    }
    // The view may point into this value's payload: copy before releasing it.
    Value copy(v);
    return *this = std::move(copy);
}

Value& Value::operator=(const std::string& v)
{
    return *this = std::string_view(v);
}

Value& Value::operator=(std::string&& v)
{
    if (_type == String && _inlineText == 0)
    {
        *_p.s = std::move(v);
        return *this;
    }
    Value taken(std::move(v));
    return *this = std::move(taken);
}

// Container arguments may live inside this value's payload, so they are copied (or taken) before the
// payload changes; the payload object itself is kept when the kind does not change.
Value& Value::operator=(const ValueVector& v)
{
    if (_type == Vector && &v == _p.vec)
        return *this;
    ValueVector copy(v);
    return *this = std::move(copy);
}

Value& Value::operator=(ValueVector&& v)
{
    if (_type == Vector && &v == _p.vec)
        return *this;
    ValueVector taken(std::move(v));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. This has to come
    // before reset, which may destroy v when v belongs to an element of this value.
    v.clear();
    reset(Vector);
    if (_p.vec != nullptr)
        *_p.vec = std::move(taken);
    else if (!taken.empty())
        _p.vec = new ValueVector(std::move(taken));
    return *this;
}

Value& Value::operator=(const ValueMap& v)
{
    if (_type == Map && &v == _p.map)
        return *this;
    ValueMap copy(v);
    return *this = std::move(copy);
}

Value& Value::operator=(ValueMap&& v)
{
    if (_type == Map && &v == _p.map)
        return *this;
    ValueMap taken;
    taken.swap(v);
    v.clear();
    reset(Map);
    // No map is created for an empty argument. After the swap any old elements are in taken and
    // are destroyed on return, once the new ones are in place.
    if (_p.map != nullptr || !taken.empty())
        ownMap().swap(taken);
    return *this;
}

Value& Value::operator=(const Value& other)
{
    if (this == &other)
        return *this;
    // Text and same-kind containers reuse the storage this value already has; scalars copy the
    // payload word; the rest goes through a full copy at the end.
    switch (other.kind())
    {
    case String:
        if (_type == String)
        {
            setText(other.asStringView());
            return *this;
        }
        break;
    case Vector:
    case Map:
    case IntKeyMap:
        if (_type == other._type)
        {
            // `other` may be an element of this container: copy it out before assigning.
            Value copy(other);
            if (kind() == Vector)
            {
                if (copy._p.vec != nullptr)
                    ownVector() = std::move(*copy._p.vec);
                else if (_p.vec != nullptr)
                    _p.vec->clear();
            }
            else if (kind() == Map)
            {
                if (copy._p.map != nullptr)
                    ownMap().swap(*copy._p.map);
                else if (_p.map != nullptr)
                    _p.map->clear();
            }
            else
            {
                _p.intMap->max_load_factor(copy._p.intMap->max_load_factor());
                _p.intMap->swap(*copy._p.intMap);
            }
            return *this;
        }
        break;
    default:
    {
        // Scalars: the whole payload word. Read it before `clear`, which may release `other`.
        const std::uint64_t bits = other._p.bits;
        const std::uint32_t type = other._type;
        clear();
        _p.bits = bits;
        _type = type;
        return *this;
    }
    }
    // The copy is finished before the old payload is released, so an element of this value can be
    // assigned to it, and a throwing copy leaves it unchanged.
    Value copy(other);
    *this = std::move(copy);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this == &other)
        return *this;
    // Take the payload first: `other` may be owned by this value's payload.
    const Payload p = other._p;
    const std::uint32_t type = other._type;
    const std::uint32_t inlineText = other._inlineText;
    // `other` must be empty before clear runs: if it is an element of this value's container,
    // clear destroys it, and by then it must no longer own the payload held in p.
    other._p.bits = 0;
    other._type = None;
    other._inlineText = 0;
    clear();
    _p = p;
    _type = type;
    _inlineText = inlineText;
    return *this;
}

int Value::asInt(int defaultValue) const
{
    // Text that is not a number gives 0, not the default, which is left for None and the
    // containers. The other numeric accessors follow the same rule.
    switch (kind())
    {
    case Int:
        return static_cast<int>(static_cast<std::uint32_t>(_p.bits));
    case Float:
        return saturatingCast<int>(_p.f);
    case Double:
        return saturatingCast<int>(_p.d);
    case Bool:
        return _p.b ? 1 : 0;
    case String:
    {
        char room[kInlineText + 1];
        return clampTo<int>(parseSigned(terminatedText(room)));
    }
    default:
        return defaultValue;
    }
}

unsigned int Value::asUnsignedInt(unsigned int defaultValue) const
{
    switch (kind())
    {
    case Int:
        return static_cast<std::uint32_t>(_p.bits);
    case Float:
        return saturatingCast<unsigned int>(_p.f);
    case Double:
        return saturatingCast<unsigned int>(_p.d);
    case Bool:
        return _p.b ? 1u : 0u;
    case String:
    {
        char room[kInlineText + 1];
        // Parsed at 64 bits and then limited: "5000000000" gives 4294967295 and "-3" gives 0.
        const unsigned long long v = parseUnsigned(terminatedText(room));
        return v > std::numeric_limits<unsigned int>::max() ? std::numeric_limits<unsigned int>::max()
                                                            : static_cast<unsigned int>(v);
    }
    default:
        return defaultValue;
    }
}

long long Value::asInt64(long long defaultValue) const
{
    switch (kind())
    {
    case Int:
        return integerAs<long long>(_type, _p.bits);
    case Float:
        return saturatingCast<long long>(_p.f);
    case Double:
        return saturatingCast<long long>(_p.d);
    case Bool:
        return _p.b ? 1 : 0;
    case String:
    {
        char room[kInlineText + 1];
        return parseSigned(terminatedText(room));
    }
    default:
        return defaultValue;
    }
}

unsigned long long Value::asUint64(unsigned long long defaultValue) const
{
    switch (kind())
    {
    case Int:
        return integerAs<unsigned long long>(_type, _p.bits);
    case Float:
        return saturatingCast<unsigned long long>(_p.f);
    case Double:
        return saturatingCast<unsigned long long>(_p.d);
    case Bool:
        return _p.b ? 1u : 0u;
    case String:
    {
        char room[kInlineText + 1];
        return parseUnsigned(terminatedText(room));
    }
    default:
        return defaultValue;
    }
}

double Value::asDouble(double defaultValue) const
{
    switch (kind())
    {
    case Int:
        return integerAs<double>(_type, _p.bits);
    case Float:
        return _p.f;
    case Double:
        return _p.d;
    case Bool:
        return _p.b ? 1.0 : 0.0;
    case String:
    {
        char room[kInlineText + 1];
        // utils::atof cuts the fraction after 7 digits, so the text "0.123456789" gives 0.1234567.
        return utils::atof(terminatedText(room));
    }
    default:
        return defaultValue;
    }
}

float Value::asFloat(float defaultValue) const
{
    switch (kind())
    {
    case Int:
        return integerAs<float>(_type, _p.bits);
    case Float:
        return _p.f;
    case Double:
        return static_cast<float>(_p.d);
    case Bool:
        return _p.b ? 1.0f : 0.0f;
    case String:
    {
        char room[kInlineText + 1];
        return static_cast<float>(utils::atof(terminatedText(room)));
    }
    default:
        return defaultValue;
    }
}

bool Value::asBool(bool defaultValue) const
{
    switch (kind())
    {
    case Int:
        // A 32-bit integer is judged by its low half alone, a 64-bit one by the full word, so
        // 4294967296 is true.
        if (_type & Int64Flag)
            return _p.bits != 0;
        return static_cast<std::uint32_t>(_p.bits) != 0;
    case Float:
        return _p.f != 0.0f;
    case Double:
        return _p.d != 0.0;
    case Bool:
        return _p.b;
    case String:
    {
        const std::string_view text = asStringView();
        // Any text but these two exact spellings is true, including the empty text, "False" and
        // "0.0".
        return !(text == "0" || text == "false");
    }
    default:
        return defaultValue;
    }
}

std::string Value::asString() const
{
    // Switches on the full word and not on kind(), since each integer word prints its bits
    // differently. None and containers give an empty text.
    switch (_type)
    {
    case Int32Word:
        return integerText(static_cast<std::int32_t>(static_cast<std::uint32_t>(_p.bits)));
    case UnsignedInt32Word:
        return integerText(static_cast<std::uint32_t>(_p.bits));
    case Int64Word:
        return integerText(static_cast<long long>(_p.bits));
    case UnsignedInt64Word:
        return integerText(static_cast<unsigned long long>(_p.bits));
    case Float:
        // 7 and 17 are significant digits, so a float 0.1 prints as "0.1" but a double 0.1 as
        // "0.10000000000000001".
        return floatingText(static_cast<double>(_p.f), 7);
    case Double:
        return floatingText(_p.d, 17);
    case Bool:
        return _p.b ? "true" : "false";
    case String:
        return std::string(asStringView());
    default:
        return std::string();
    }
}

// Gives a view without converting: other kinds yield an empty view. Inline text is viewed inside
// the Value itself, so the view ends when the value is moved, changed or destroyed.
std::string_view Value::asStringView() const
{
    if (kind() != String)
        return {};
    if (_inlineText != 0)
        return std::string_view(_p.chars, _inlineText - 1);
    return *_p.s;
}

// The non-const accessor converts: a value of another kind loses its content and becomes an empty
// vector. The object is created even if nothing is added, so that a reference can be returned; use
// the const overload to look without changing.
ValueVector& Value::asValueVector()
{
    if (kind() != Vector)
        reset(Vector);
    return ownVector();
}

const ValueVector& Value::asValueVector() const
{
    return kind() == Vector && _p.vec != nullptr ? *_p.vec : kEmptyVector;
}

ValueMap& Value::asValueMap()
{
    if (kind() != Map)
        reset(Map);
    return ownMap();
}

const ValueMap& Value::asValueMap() const
{
    return kind() == Map && _p.map != nullptr ? *_p.map : kEmptyMap;
}

const ValueMapIntKey& Value::asIntKeyMap() const
{
    return kind() == IntKeyMap ? *_p.intMap : kEmptyIntKeyMap;
}

void Value::describe(std::string& out, int depth) const
{
    const auto tabs = [&out](int n) { out.append(static_cast<std::size_t>(n), '\t'); };
    const auto open = [&](char bracket)
    {
        // A nested container follows its "key: " on the same line, so it moves to a new line
        // first; at depth 0 getDescription has already written the line break.
        if (depth > 0)
        {
            out += '\n';
            tabs(depth);
        }
        out += bracket;
        out += '\n';
    };
    const auto close = [&](char bracket)
    {
        tabs(depth);
        out += bracket;
        out += '\n';
    };
    const auto entry = [&](std::string_view key, const Value& element)
    {
        tabs(depth + 1);
        out += key;
        out += ": ";
        element.describe(out, depth + 1);
    };
    switch (kind())
    {
    case Vector:
    {
        open('[');
        std::size_t i = 0;
        for (const Value& element : asValueVector())
            entry(integerText(i++), element);
        close(']');
        break;
    }
    case Map:
        open('{');
        for (const auto& [key, element] : asValueMap())
            entry(key, element);
        close('}');
        break;
    case IntKeyMap:
        open('{');
        for (const auto& [key, element] : *_p.intMap)
            entry(integerText(key), element);
        close('}');
        break;
    default:
        out += asString();
        out += '\n';
        break;
    }
}

std::string Value::getDescription() const
{
    // A vector of 1 and true gives "\n[\n\t0: 1\n\t1: true\n]\n".
    std::string out = "\n";
    describe(out, 0);
    return out;
}

} // namespace kiln
