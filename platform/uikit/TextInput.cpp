/*
 * Edits text and moves focus for both kinds of input. Typing first asks the subclass hooks, which
 * pass the question to the delegate and agree when there is none; pasted and unmarked text skips
 * the question, but both paths end in insertWithoutAsking and so in didChangeText. One shared
 * pointer names the focused input, so focusing another makes the previous one resign first. Text
 * is stored as UTF-8 while ranges and limits count UTF-16 units, which sequenceAt works out
 * character by character.
 */
#include "platform/uikit/TextInput.h"

#include "platform/uikit/Keyboard.h"

namespace platform::uikit
{

namespace
{

// The byte length of the UTF-8 sequence a lead byte starts, and its UTF-16 units; 1 and 1 for a byte
// that starts none.
struct Sequence
{
    std::size_t bytes;
    std::size_t units;
};

// Needs i < text.size(). A sequence cut off by the end of the text or lacking a continuation byte
// counts as one byte and one unit, so callers always advance. F0 9F 98 80 gives 4 bytes and 2
// units (a surrogate pair); a final E2 82 gives 1 and 1 for each of its bytes.
Sequence sequenceAt(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t bytes = 1;
    if (lead >= 0xF0 && lead < 0xF8)
        bytes = 4;
    else if (lead >= 0xE0)
        bytes = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0)
        bytes = 2;
    if (i + bytes > text.size())
        return {1, 1};
    for (std::size_t k = 1; k < bytes; ++k)
    {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return {1, 1};
    }
    return {bytes, bytes == 4 ? 2u : 1u};
}

double& animationDuration()
{
    static double duration = 0;
    return duration;
}

UITextInputView*& currentFirstResponder()
{
    static UITextInputView* responder = nullptr;
    return responder;
}

} // namespace

std::size_t utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const Sequence sequence = sequenceAt(text, i);
        i += sequence.bytes;
        units += sequence.units;
    }
    return units;
}

std::string utf16Prefix(std::string_view text, std::size_t units)
{
    std::size_t i = 0;
    std::size_t counted = 0;
    while (i < text.size())
    {
        const Sequence sequence = sequenceAt(text, i);
        // Stops before a character that would pass the limit: with a one-byte letter, then a
        // four-byte character, and a limit of 2, 1 + 2 > 2 ends the loop and only the letter is
        // returned.
        if (counted + sequence.units > units)
            break;
        counted += sequence.units;
        i += sequence.bytes;
    }
    return std::string(text.substr(0, i));
}

void animateWithDuration(double duration, const std::function<void()>& animations)
{
    // Set before the changes run, so they can already read it; a nested call leaves the inner
    // duration behind.
    animationDuration() = duration;
    if (animations)
        animations();
}

double lastAnimationDuration()
{
    return animationDuration();
}

// ---- Text inputs ----------------------------------------------------------------------------------------

bool UITextInputView::becomeFirstResponder()
{
    if (_firstResponder)
        return true;
    if (!shouldBeginEditing())
        return false;
    // The previous input may refuse to end, and then it keeps the focus. If it agrees, it hides
    // the keyboard before this input shows it again, so observers see a hide followed by a show.
    if (UITextInputView* previous = currentFirstResponder();
        previous != nullptr && !previous->resignFirstResponder())
        return false;
    _firstResponder = true;
    currentFirstResponder() = this;
    showSystemKeyboard();
    return true;
}

bool UITextInputView::resignFirstResponder()
{
    if (!_firstResponder)
        return true;
    if (!shouldEndEditing())
        return false;
    _firstResponder = false;
    if (currentFirstResponder() == this)
        currentFirstResponder() = nullptr;
    hideSystemKeyboard();
    return true;
}

bool UITextInputView::typeText(std::string_view text)
{
    const std::string replacement(text);
    // An insertion at the end of the text: the length is 0 and the location is in UTF-16 units,
    // not bytes.
    const NSRange caret{utf16Length(_text.value_or("")), 0};
    if (!shouldChangeText(caret, replacement))
        return false;
    insertWithoutAsking(text);
    return true;
}

void UITextInputView::insertWithoutAsking(std::string_view text)
{
    _text = _text.value_or("") + std::string(text);
    didChangeText();
}

void UITextInputView::unmarkText()
{
    if (!_markedText)
        return;
    const std::string committed = *_markedText;
    // Cleared before inserting, so change callbacks find no marked text and a nested unmarkText
    // cannot insert it twice.
    _markedText.reset();
    insertWithoutAsking(committed);
}

// ---- Single line ----------------------------------------------------------------------------------------

void UITextField::addTarget(std::function<void(UITextField*)> action, unsigned int events)
{
    // There is a single slot, so a later target replaces the earlier one.
    if ((events & UIControlEventEditingChanged) != 0)
        _editingChanged = std::move(action);
}

bool UITextField::pressReturn()
{
    return _delegate == nullptr || _delegate->textFieldShouldReturn(this);
}

bool UITextField::shouldBeginEditing()
{
    return _delegate == nullptr || _delegate->textFieldShouldBeginEditing(this);
}

bool UITextField::shouldEndEditing()
{
    return _delegate == nullptr || _delegate->textFieldShouldEndEditing(this);
}

bool UITextField::shouldChangeText(NSRange range, const std::string& replacement)
{
    return _delegate == nullptr ||
           _delegate->textFieldShouldChangeCharactersInRange(this, range, replacement);
}

void UITextField::didChangeText()
{
    if (_editingChanged)
        _editingChanged(this);
}

// ---- Multi-line -----------------------------------------------------------------------------------------

bool UITextView::shouldBeginEditing()
{
    return _delegate == nullptr || _delegate->textViewShouldBeginEditing(this);
}

bool UITextView::shouldEndEditing()
{
    return _delegate == nullptr || _delegate->textViewShouldEndEditing(this);
}

bool UITextView::shouldChangeText(NSRange range, const std::string& replacement)
{
    return _delegate == nullptr || _delegate->textViewShouldChangeTextInRange(this, range, replacement);
}

void UITextView::didChangeText()
{
    if (_textDidChange)
        _textDidChange();
    if (_delegate != nullptr)
        _delegate->textViewDidChange(this);
}

void UILabel::sizeToFit()
{
    // One line plus one for each line feed: "a\nb" in a 10 point font gives 2 * 12 = 24. Empty
    // text or a missing font gives height 0.
    int lines = _text.empty() ? 0 : 1;
    for (const char c : _text)
        lines += c == '\n' ? 1 : 0;
    const double lineHeight = _font ? _font->lineHeight() : 0;
    CGRect frame = this->frame();
    frame.size.height = lines * lineHeight;
    setFrame(frame);
}

} // namespace platform::uikit
