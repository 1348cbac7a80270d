#include "engine/platform/DictMaker.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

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
Tag tagOf(const char* name)
{
    auto is = [name](const char* rest, Tag tag)
    { return std::strcmp(name + 1, rest) == 0 ? tag : Tag::Other; };
    switch (name[0])
    {
    case 'k':
        return is("ey", Tag::Key);
    case 'd':
        return is("ict", Tag::Dict);
    case 'i':
        return is("nteger", Tag::Integer);
    case 'r':
        return is("eal", Tag::Real);
    case 's':
        return is("tring", Tag::String);
    case 'a':
        return is("rray", Tag::Array);
    case 't':
        return is("rue", Tag::True);
    case 'f':
        return is("alse", Tag::False);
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

// Decimal text to an integer value: leading white space is skipped, trailing text ignored, no digits
// give 0. Within the 32-bit range the value stays 32-bit; outside it becomes a 64-bit value (an unsigned
// one above the signed range, as the writer prints unsigned 64-bit values), saturated at the bounds.
Value integerValue(const std::string& text)
{
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE && value == LLONG_MAX)
    {
        errno = 0;
        const unsigned long long wide = std::strtoull(text.c_str(), nullptr, 10);
        return Value::fromUnsigned64(errno == ERANGE ? ULLONG_MAX : wide);
    }
    if (value >= INT_MIN && value <= INT_MAX)
        return Value(static_cast<int>(value));
    return Value(value);
}
} // namespace

void DictMaker::resetCurrentToRoot()
{
    _curDict = _resultType == ResultDictionary ? &_rootDict : nullptr;
    _curArray = _resultType == ResultArray ? &_rootArray : nullptr;
}

void DictMaker::startElement(void*, const char* name, const char**)
{
    const State state = stateOf(tagOf(name));
    if (_skippedDepth > 0)
    {
        if (state == Dict || state == Array)
            ++_skippedDepth;
        _state = None;
        return;
    }
    if ((state == Dict || state == Array) && static_cast<int>(_stateStack.size()) >= _maxNesting)
    {
        _nestingExceeded = true;
        _skippedDepth = 1;
        _state = None;
        return;
    }
    _state = state;
    if (state == Key)
        _curKey.clear(); // an empty key element is the empty key, not the previous one

    if ((state == Dict || state == Array) && _stateStack.empty())
    {
        if (_outermostKind == None)
            _outermostKind = state;
        const bool wanted = state == Dict ? _resultType == ResultDictionary : _resultType == ResultArray;
        if (!wanted)
            _valuesMisplaced = true;
    }

    if (state == Dict)
    {
        if (_resultType == ResultDictionary && _rootDict.empty() && _stateStack.empty())
            _curDict = &_rootDict;
        else if (_stateStack.empty())
            _curDict = _resultType == ResultDictionary ? &_rootDict : nullptr;
        if (!_stateStack.empty())
        {
            if (_stateStack.back() == Dict)
            {
                ValueMap* parent = _dictStack.back();
                if (parent != nullptr)
                {
                    Value& slot = (*parent)[_curKey];
                    slot = Value(ValueMap());
                    _curDict = &slot.asValueMap();
                }
                else
                    _curDict = nullptr;
            }
            else
            {
                if (_curArray != nullptr)
                {
                    _curArray->emplace_back(ValueMap());
                    _curDict = &_curArray->back().asValueMap();
                }
                else
                    _curDict = nullptr;
            }
        }
        _stateStack.push_back(Dict);
        _dictStack.push_back(_curDict);
    }
    else if (state == Array)
    {
        if (_stateStack.empty())
            _curArray = _resultType == ResultArray ? &_rootArray : nullptr;
        if (!_stateStack.empty())
        {
            if (_stateStack.back() == Array)
            {
                ValueVector* parent = _arrayStack.back();
                if (parent != nullptr)
                {
                    parent->emplace_back(ValueVector());
                    _curArray = &parent->back().asValueVector();
                }
                else
                    _curArray = nullptr;
            }
            else
            {
                if (_curDict != nullptr)
                {
                    Value& slot = (*_curDict)[_curKey];
                    slot = Value(ValueVector());
                    _curArray = &slot.asValueVector();
                }
                else
                    _curArray = nullptr;
            }
        }
        _stateStack.push_back(Array);
        _arrayStack.push_back(_curArray);
    }
}

void DictMaker::store(Value value)
{
    // A value outside any container has nowhere to go and is dropped.
    if (_stateStack.empty())
    {
        _valuesMisplaced = true;
        return;
    }
    if (_stateStack.back() == Dict)
    {
        if (_curDict != nullptr)
            (*_curDict)[_curKey] = std::move(value);
    }
    else if (_curArray != nullptr)
        _curArray->push_back(std::move(value));
}

void DictMaker::endElement(void*, const char* name)
{
    const Tag tag = tagOf(name);
    const State state = stateOf(tag);
    if (_skippedDepth > 0)
    {
        if (state == Dict || state == Array)
            --_skippedDepth;
        _state = None;
        return;
    }
    if (state == Dict)
    {
        if (!_stateStack.empty() && !_dictStack.empty())
        {
            _stateStack.pop_back();
            _dictStack.pop_back();
        }
        if (!_dictStack.empty())
            _curDict = _dictStack.back();
        else if (_stateStack.empty())
            resetCurrentToRoot();
    }
    else if (state == Array)
    {
        if (!_stateStack.empty() && !_arrayStack.empty())
        {
            _stateStack.pop_back();
            _arrayStack.pop_back();
        }
        if (!_arrayStack.empty())
            _curArray = _arrayStack.back();
        else if (_stateStack.empty())
            resetCurrentToRoot();
    }
    else if (tag == Tag::True)
        store(Value(true));
    else if (tag == Tag::False)
        store(Value(false));
    else if (state == String || state == Integer || state == Real)
    {
        if (state == String)
            store(Value(std::move(_curValue)));
        else if (state == Integer)
            store(integerValue(_curValue));
        else
            store(Value(std::strtod(_curValue.c_str(), nullptr)));
        _curValue.clear();
    }
    _state = None;
}

void DictMaker::characters(void*, const char* text, std::size_t length)
{
    if (_skippedDepth > 0)
        return;
    switch (_state)
    {
    case Key:
        _curKey.append(text, length);
        break;
    case Integer:
    case Real:
    case String:
        _curValue.append(text, length);
        break;
    default:
        break;
    }
}

} // namespace kiln
