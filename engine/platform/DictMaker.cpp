#include "engine/platform/DictMaker.h"

#include "engine/platform/XmlScanner.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace kiln
{
namespace
{
enum class Tag
{
    Other,
    Key,
    Dict,
    Integer,
    Real,
    String,
    Array,
    True,
    False,
};

// Element names are matched exactly; the first byte picks the one candidate.
Tag tagOf(const char* name, std::size_t length)
{
    auto is = [name, length](std::string_view full, Tag tag)
    { return length == full.size() && std::memcmp(name, full.data(), length) == 0 ? tag : Tag::Other; };
    switch (length == 0 ? '\0' : name[0])
    {
    case 'k':
        return is("key", Tag::Key);
    case 'd':
        return is("dict", Tag::Dict);
    case 'i':
        return is("integer", Tag::Integer);
    case 'r':
        return is("real", Tag::Real);
    case 's':
        return is("string", Tag::String);
    case 'a':
        return is("array", Tag::Array);
    case 't':
        return is("true", Tag::True);
    case 'f':
        return is("false", Tag::False);
    default:
        return Tag::Other;
    }
}

DictMaker::State stateOf(Tag tag)
{
    switch (tag)
    {
    case Tag::Key:
        return DictMaker::Key;
    case Tag::Dict:
        return DictMaker::Dict;
    case Tag::Integer:
        return DictMaker::Integer;
    case Tag::Real:
        return DictMaker::Real;
    case Tag::String:
        return DictMaker::String;
    case Tag::Array:
        return DictMaker::Array;
    default:
        return DictMaker::None;
    }
}

// Whether the text starts as a plain decimal number: a digit, or '-' and a digit, and no "0x" prefix.
// Such texts read the same through from_chars as through the C library, which handles the rest.
bool plainDecimal(std::string_view text)
{
    const std::size_t digit = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digit >= text.size() || text[digit] < '0' || text[digit] > '9')
        return false;
    return !(text[digit] == '0' && digit + 1 < text.size() && (text[digit + 1] | 0x20) == 'x');
}

// Decimal text to an integer value: leading white space is skipped, trailing text ignored, no digits
// give 0. Within the 32-bit range the value stays 32-bit; outside it becomes a 64-bit value (an unsigned
// one above the signed range, as the writer prints unsigned 64-bit values), saturated at the bounds.
Value integerValue(std::string_view text)
{
    long long value = 0;
    if (plainDecimal(text) &&
        std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc())
        return value >= INT_MIN && value <= INT_MAX ? Value(static_cast<int>(value)) : Value(value);
    const std::string terminated(text);
    errno = 0;
    value = std::strtoll(terminated.c_str(), nullptr, 10);
    if (errno == ERANGE && value == LLONG_MAX)
    {
        errno = 0;
        const unsigned long long wide = std::strtoull(terminated.c_str(), nullptr, 10);
        return Value::fromUnsigned64(errno == ERANGE ? ULLONG_MAX : wide);
    }
    if (value >= INT_MIN && value <= INT_MAX)
        return Value(static_cast<int>(value));
    return Value(value);
}

// Decimal text to a double as strtod reads it; out-of-range texts go through strtod for its bounds.
Value realValue(std::string_view text)
{
    double value = 0;
    if (plainDecimal(text) &&
        std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc())
        return Value(value);
    return Value(std::strtod(std::string(text).c_str(), nullptr));
}

// Adds the `pieces`-th piece to an element's text: the first is viewed where it lies, later ones are joined
// in `joined`.
void appendPiece(std::string_view& text, std::string& joined, int pieces, std::string_view piece)
{
    if (pieces == 0)
    {
        text = piece;
        return;
    }
    if (pieces == 1)
        joined.assign(text);
    joined.append(piece);
    text = joined;
}
} // namespace

void DictMaker::openContainer(State kind)
{
    bool live = true;
    std::string key;
    if (_levels.empty())
    {
        if (_outermostKind == None)
            _outermostKind = kind;
        live = kind == Dict ? _resultType == ResultDictionary : _resultType == ResultArray;
        if (!live)
            _valuesMisplaced = true;
    }
    else
    {
        live = _levels.back().live;
        if (live && _levels.back().kind == Dict)
            key = _curKey;
    }
    _levels.push_back(Level{kind, live, std::move(key), _entries.size()});
}

// Makes the innermost open container from its entries and hands it to its parent, or to the root.
void DictMaker::closeContainer()
{
    Level level = std::move(_levels.back());
    _levels.pop_back();
    if (!level.live)
        return;
    const auto first = _entries.begin() + static_cast<std::ptrdiff_t>(level.first);
    const std::size_t count = _entries.size() - level.first;
    const bool outermost = _levels.empty();
    Value made;
    if (level.kind == Dict)
    {
        ValueMap inner;
        ValueMap& map = outermost ? _rootDict : inner;
        map.reserve(map.size() + count);
        // Later entries under one key replace earlier ones.
        for (auto entry = first; entry != _entries.end(); ++entry)
            map.insert_or_assign(std::move(entry->key), std::move(entry->value));
        if (!outermost)
            made = Value(std::move(inner));
    }
    else
    {
        ValueVector inner;
        ValueVector& vector = outermost ? _rootArray : inner;
        vector.reserve(vector.size() + count);
        for (auto entry = first; entry != _entries.end(); ++entry)
            vector.push_back(std::move(entry->value));
        if (!outermost)
            made = Value(std::move(inner));
    }
    _entries.erase(first, _entries.end());
    if (!outermost)
        _entries.push_back(Entry{std::move(level.key), std::move(made)});
}

void DictMaker::finish()
{
    while (!_levels.empty())
        closeContainer();
}

void DictMaker::startElement(void*, const char* name, const char**)
{
    start(name, std::strlen(name));
}

void DictMaker::endElement(void*, const char* name)
{
    end(name, std::strlen(name));
}

// Delivers the scanner's events straight to the maker, attributes ignored. As through the SAX parser, an
// element starts once its attributes are read, so a tag that fails inside them starts nothing.
struct DictMaker::Scan
{
    DictMaker& maker;
    char* name = nullptr;
    std::size_t length = 0;

    void startElement(char* n, std::size_t l)
    {
        name = n;
        length = l;
    }
    void attribute(char*, std::size_t, char*, std::size_t) {}
    void endAttributes() { maker.start(name, length); }
    void endElement(char* n, std::size_t l) { maker.end(n, l); }
    void text(char* t, std::size_t l) { maker.text(t, l); }
};

bool DictMaker::parse(char* bytes, std::size_t size, xsxml::parse_error* error)
{
    // Spaces kept; a string of blanks is a value, white space between elements reaches no value.
    Scan scan{*this};
    _buffer = bytes;
    const bool ok = xsxml::scan(bytes, size, SAXParser::KeepSpaces, scan, error, true);
    _buffer = nullptr;
    _curKey = {}; // the texts viewed the buffer
    _curValue = {};
    return ok;
}

void DictMaker::start(const char* name, std::size_t length)
{
    if (_elementDepth++ == 0 && _rootEnded && !_contentAfterRoot)
    {
        _contentAfterRoot = true;
        // The name follows its '<'.
        if (_buffer != nullptr && name > _buffer)
            _contentAfterRootOffset = name - 1 - _buffer;
    }
    if (_contentAfterRoot)
        return;
    const Tag tag = tagOf(name, length);
    _openTag = static_cast<int>(tag);
    const State state = stateOf(tag);
    if (_skippedDepth > 0)
    {
        if (state == Dict || state == Array)
            ++_skippedDepth;
        _state = None;
        return;
    }
    if ((state == Dict || state == Array) && static_cast<int>(_levels.size()) >= _maxNesting)
    {
        _nestingExceeded = true;
        _skippedDepth = 1;
        _state = None;
        return;
    }
    _state = state;
    _pieces = 0;
    if (state == Key)
        _curKey = {}; // an empty key element is the empty key, not the previous one
    else if (state == Dict || state == Array)
        openContainer(state);
}

void DictMaker::store(Value value)
{
    // A value outside any container has nowhere to go and is dropped.
    if (_levels.empty())
    {
        _valuesMisplaced = true;
        return;
    }
    const Level& level = _levels.back();
    if (!level.live)
        return;
    // A value without a key of its own goes under the last key read.
    // The key is made here, well before its container hashes it.
    _entries.push_back(Entry{level.kind == Dict ? std::string(_curKey) : std::string(), std::move(value)});
}

void DictMaker::end(const char* name, std::size_t length)
{
    if (_elementDepth > 0 && --_elementDepth == 0)
        _rootEnded = true;
    if (_contentAfterRoot)
        return;
    // An element without children ends right after it started: its tag is known.
    const Tag tag = _openTag >= 0 ? static_cast<Tag>(_openTag) : tagOf(name, length);
    _openTag = -1;
    const State state = stateOf(tag);
    if (_skippedDepth > 0)
    {
        if (state == Dict || state == Array)
            --_skippedDepth;
        _state = None;
        return;
    }
    if (state == Dict || state == Array)
    {
        if (!_levels.empty())
            closeContainer();
    }
    else if (tag == Tag::True)
        store(Value(true));
    else if (tag == Tag::False)
        store(Value(false));
    else if (state == String || state == Integer || state == Real)
    {
        if (state == String)
            store(Value(_curValue));
        else if (state == Integer)
            store(integerValue(_curValue));
        else
            store(realValue(_curValue));
        _curValue = {};
        _pieces = 0;
    }
    _state = None;
}

void DictMaker::characters(void*, const char* text, std::size_t length)
{
    DictMaker::text(text, length);
}

// A text in several pieces (around a comment, say) is joined.
void DictMaker::text(const char* text, std::size_t length)
{
    if (_skippedDepth > 0 || _contentAfterRoot)
        return;
    switch (_state)
    {
    case Key:
        appendPiece(_curKey, _joinedKey, _pieces++, std::string_view(text, length));
        break;
    case Integer:
    case Real:
    case String:
        appendPiece(_curValue, _joined, _pieces++, std::string_view(text, length));
        break;
    default:
        break;
    }
}

} // namespace kiln
