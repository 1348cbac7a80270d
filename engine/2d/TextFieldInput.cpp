#include "engine/2d/TextFieldInput.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"

namespace
{
constexpr kiln::Logger logger{"TEXTFIELD"};
} // namespace

namespace kiln
{

namespace
{
bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The characters of a text, or false when splitting would lose some of its bytes.
bool split(const std::string& text, StringUtils::UTF8Text& out)
{
    out.replace(text);
    return out.toString() == text;
}
} // namespace

std::size_t TextFieldInput::countCharacters(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

std::string TextFieldInput::withCursorMark(const std::string& display)
{
    const std::string mark =
        _markWithBackspace ? std::string("\b") + _cursorChar : std::string(1, _cursorChar);
    if (display.empty())
        return mark;
    StringUtils::UTF8Text chars;
    if (!split(display, chars))
        return display + mark;
    _cursorPosition = std::min(_cursorPosition, chars.length());
    chars.insert(_cursorPosition, mark);
    return chars.toString();
}

TextFieldInput::Shown TextFieldInput::setString(const std::string& text)
{
    _selected = false;
    return display(text);
}

TextFieldInput::Shown TextFieldInput::display(const std::string& text)
{
    std::string display;
    std::size_t count = 0;
    _inputText = text;
    if (!text.empty())
    {
        display = text;
        count = countCharacters(text);
        if (_passwordMode)
        {
            display.clear();
            for (std::size_t i = 0; i < count; ++i)
                display += _passwordMask;
        }
    }
    if (_cursorEnabled && count != _charCount)
        _cursorPosition = count;
    Shown shown;
    if (!_inputText.empty() || (_cursorEnabled && _attached))
    {
        shown.text = _cursorEnabled && _attached ? withCursorMark(display) : display;
    }
    else
    {
        shown.text = _placeholder;
        shown.placeholder = true;
    }
    _charCount = count;
    return shown;
}

std::string TextFieldInput::cutAtLineFeed(const std::string& text, bool& lineFeed)
{
    const std::size_t at = text.find('\n');
    lineFeed = at != std::string::npos;
    return lineFeed ? text.substr(0, at) : text;
}

bool TextFieldInput::insert(const std::string& text, Shown& shown)
{
    if (text.empty())
        return false;
    StringUtils::UTF8Text inserted;
    KILN_CHECK_RETURN(split(text, inserted), false, logger, "typed text is not well-formed UTF-8, refused");
    const std::size_t count = countCharacters(text);
    if (_selected)
        clearText();
    if (_cursorEnabled)
    {
        StringUtils::UTF8Text chars;
        KILN_CHECK_RETURN(split(_inputText, chars), false, logger,
                          "the text is not well-formed UTF-8, kept as it is and the insertion refused");
        _charCount += count;
        chars.insert(_cursorPosition, text);
        if (_cursorPosition + count <= _charCount)
        {
            _cursorPosition += count;
            _cursorShowingTime = 1.f;
        }
        shown = display(chars.toString());
    }
    else
    {
        _charCount += count;
        shown = display(_inputText + text);
    }
    return true;
}

std::string TextFieldInput::lastCharacter() const
{
    const std::size_t size = _inputText.size();
    std::size_t continuation = 0;
    while (continuation < size && isContinuation(_inputText[size - 1 - continuation]))
        ++continuation;
    return _inputText.substr(size - std::min(continuation + 1, size));
}

void TextFieldInput::clearText()
{
    _selected = false;
    _inputText.clear();
    _charCount = 0;
    if (_cursorEnabled)
    {
        _cursorPosition = 0;
        _cursorShowingTime = 1.f;
    }
}

bool TextFieldInput::deleteBackward(Shown& shown)
{
    if (_inputText.empty())
        return false;
    if (_selected)
    {
        clearText();
        shown = display(std::string());
        return true;
    }
    const std::size_t n = lastCharacter().size();
    if (_inputText.size() > n)
    {
        if (!_cursorEnabled)
        {
            shown = display(_inputText.substr(0, _inputText.size() - n));
            return true;
        }
        if (_cursorPosition == 0)
            return false;
        StringUtils::UTF8Text chars;
        KILN_CHECK_RETURN(split(_inputText, chars), false, logger,
                          "the text is not well-formed UTF-8, kept as it is and the deletion refused");
        if (_cursorPosition - 1 <= _charCount)
        {
            --_cursorPosition;
            _cursorShowingTime = 1.f;
        }
        chars.eraseAt(_cursorPosition);
        _charCount = chars.length();
        shown = display(chars.toString());
        return true;
    }
    clearText();
    shown = display(std::string());
    return true;
}

bool TextFieldInput::controlKey(int code, Shown& shown, bool& detach)
{
    detach = false;
    if (!_cursorEnabled)
        return false;
    if (_selected && code != 6)
    {
        // A step over the selection collapses it to its start or end; a deletion removes it.
        switch (code)
        {
        case 21:
        case 36:
        case 26:
            _selected = false;
            _cursorPosition = 0;
            _cursorShowingTime = 1.f;
            shown = display(_inputText);
            return true;
        case 24:
        case 27:
            _selected = false;
            _cursorPosition = _charCount;
            _cursorShowingTime = 1.f;
            shown = display(_inputText);
            return true;
        case 23:
        case 46:
            clearText();
            shown = display(std::string());
            return true;
        default:
            return false;
        }
    }
    switch (code)
    {
    case 6:
        detach = true;
        return true;
    case 21:
    case 36:
        _cursorPosition = 0;
        _cursorShowingTime = 1.f;
        shown = display(_inputText);
        return true;
    case 23:
    case 46:
    {
        if (_cursorPosition >= _charCount)
            return false;
        StringUtils::UTF8Text chars;
        KILN_CHECK_RETURN(split(_inputText, chars), false, logger,
                          "the text is not well-formed UTF-8, kept as it is and the deletion refused");
        chars.eraseAt(_cursorPosition);
        _cursorShowingTime = 1.f;
        _charCount = chars.length();
        shown = display(chars.toString());
        return true;
    }
    case 24:
        _cursorPosition = _charCount;
        _cursorShowingTime = 1.f;
        shown = display(_inputText);
        return true;
    case 26:
        if (_cursorPosition == 0)
            return false;
        if (_cursorPosition - 1 <= _charCount)
        {
            --_cursorPosition;
            _cursorShowingTime = 1.f;
        }
        shown = display(_inputText);
        return true;
    case 27:
        if (_cursorPosition >= _charCount)
            return false;
        ++_cursorPosition;
        _cursorShowingTime = 1.f;
        shown = display(_inputText);
        return true;
    default:
        return false;
    }
}

bool TextFieldInput::attach(Shown& shown)
{
    if (_attached)
        return false;
    _attached = true;
    if (_cursorEnabled)
    {
        _cursorPosition = _charCount;
        _cursorShowingTime = 1.f;
    }
    shown = display(_inputText);
    return true;
}

bool TextFieldInput::detach(Shown& shown)
{
    if (!_attached)
        return false;
    _attached = false;
    _selected = false;
    shown = display(_inputText);
    return true;
}

void TextFieldInput::enableCursor(bool enabled)
{
    if (enabled == _cursorEnabled)
        return;
    _cursorEnabled = enabled;
    _cursorPosition = enabled ? _charCount : 0;
}

void TextFieldInput::setSelected(bool selected)
{
    _selected = selected && !_inputText.empty();
}

void TextFieldInput::moveCursorTo(std::size_t position)
{
    _selected = false;
    if (_cursorEnabled && position <= _charCount)
    {
        _cursorPosition = position;
        _cursorShowingTime = 1.f;
    }
}

bool TextFieldInput::blink(float dt)
{
    if (_cursorEnabled && _attached)
    {
        _cursorShowingTime -= dt;
        if (_cursorShowingTime < -0.5f)
            _cursorShowingTime = 0.5f;
    }
    return _cursorShowingTime >= 0.f;
}

bool TextFieldInput::setPasswordMask(const std::string& mask)
{
    if (mask.empty() || mask == _passwordMask)
        return false;
    _passwordMask = mask;
    return true;
}

} // namespace kiln
