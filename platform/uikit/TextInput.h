#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/View.h"

// Native text inputs: a single-line text field and a multi-line text view over the system keyboard. They
// keep their text (UTF-8, measured in UTF-16 units as the platform counts), placeholder, colours, fonts
// and input traits, and ask their delegates as the platform would. Nothing is drawn; tests play the
// player: they focus an input, type (each typing asks the delegate first), compose marked text, paste or
// dictate (which arrive without asking), press return and end editing. Main thread only.
namespace platform::uikit
{

struct UIFont
{
    std::string fontName;
    double pointSize = 0;

    static UIFont systemFontOfSize(double size) { return {".SFUI-Regular", size}; }
    // The height of one line of text.
    double lineHeight() const { return pointSize * 1.2; }
    bool operator==(const UIFont&) const = default;
};

struct NSRange
{
    std::size_t location = 0;
    std::size_t length = 0;
};

// The number of UTF-16 units of a UTF-8 text; a malformed byte counts as one unit.
std::size_t utf16Length(std::string_view text);
// The longest start of the text of at most `units` UTF-16 units that does not split a character.
std::string utf16Prefix(std::string_view text, std::size_t units);

enum class UIKeyboardType : int
{
    Default = 0,
    URL = 3,
    PhonePad = 5,
    EmailAddress = 7,
    DecimalPad = 8,
};

enum class UIReturnKeyType : int
{
    Default = 0,
    Go = 1,
    Next = 4,
    Search = 6,
    Send = 7,
    Done = 9,
};

enum class UITextAutocorrectionType : int
{
    Default = 0,
    No = 1,
    Yes = 2,
};

enum class UITextAutocapitalizationType : int
{
    None = 0,
    Words = 1,
    Sentences = 2,
    AllCharacters = 3,
};

enum class NSTextAlignment : int
{
    Left = 0,
    Center = 1,
    Right = 2,
};

// Runs the changes at once and remembers the duration they were asked to take.
void animateWithDuration(double duration, const std::function<void()>& animations);
double lastAnimationDuration();

// What both kinds of input share: the text and its look, the input traits, the first-responder state
// (which shows and hides the system keyboard) and marked (composing) text.
class UITextInputView : public UIView
{
public:
    const std::optional<std::string>& text() const { return _text; }
    virtual void setText(std::optional<std::string> text) { _text = std::move(text); }
    const std::optional<UIColor>& textColor() const { return _textColor; }
    void setTextColor(std::optional<UIColor> color) { _textColor = color; }
    const std::optional<UIFont>& font() const { return _font; }
    void setFont(std::optional<UIFont> font) { _font = std::move(font); }
    NSTextAlignment textAlignment() const { return _textAlignment; }
    void setTextAlignment(NSTextAlignment alignment) { _textAlignment = alignment; }
    bool isSecureTextEntry() const { return _secureTextEntry; }
    void setSecureTextEntry(bool secure) { _secureTextEntry = secure; }
    UIKeyboardType keyboardType() const { return _keyboardType; }
    void setKeyboardType(UIKeyboardType type) { _keyboardType = type; }
    UIReturnKeyType returnKeyType() const { return _returnKeyType; }
    void setReturnKeyType(UIReturnKeyType type) { _returnKeyType = type; }
    UITextAutocorrectionType autocorrectionType() const { return _autocorrectionType; }
    void setAutocorrectionType(UITextAutocorrectionType type) { _autocorrectionType = type; }
    UITextAutocapitalizationType autocapitalizationType() const { return _autocapitalizationType; }
    void setAutocapitalizationType(UITextAutocapitalizationType type) { _autocapitalizationType = type; }

    // Asks the delegate; the first responder has the system keyboard.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return _firstResponder; }

    // The player types at the end of the text: the delegate may refuse; accepted text reports a change.
    bool typeText(std::string_view text);
    // Text that arrives without asking the delegate (paste, dictation), then reports a change.
    void insertWithoutAsking(std::string_view text);
    // Composition: marked text is not part of the text until unmarked, which inserts it without asking.
    void setMarkedText(std::optional<std::string> text) { _markedText = std::move(text); }
    void unmarkText();
    bool hasMarkedText() const { return _markedText.has_value(); }

protected:
    virtual bool shouldBeginEditing() = 0;
    virtual bool shouldEndEditing() = 0;
    virtual bool shouldChangeText(NSRange range, const std::string& replacement) = 0;
    virtual void didChangeText() = 0;

private:
    std::optional<std::string> _text;
    std::optional<UIColor> _textColor;
    std::optional<UIFont> _font;
    NSTextAlignment _textAlignment = NSTextAlignment::Left;
    bool _secureTextEntry = false;
    UIKeyboardType _keyboardType = UIKeyboardType::Default;
    UIReturnKeyType _returnKeyType = UIReturnKeyType::Default;
    UITextAutocorrectionType _autocorrectionType = UITextAutocorrectionType::Default;
    UITextAutocapitalizationType _autocapitalizationType = UITextAutocapitalizationType::Sentences;
    std::optional<std::string> _markedText;
    bool _firstResponder = false;
};

class UITextField;
class UITextView;

class UITextFieldDelegate
{
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField* field) = 0;
    virtual bool textFieldShouldEndEditing(UITextField* field) = 0;
    virtual bool textFieldShouldReturn(UITextField* field) = 0;
    virtual bool textFieldShouldChangeCharactersInRange(UITextField* field, NSRange range,
                                                        const std::string& replacement) = 0;
};

class UITextViewDelegate
{
public:
    virtual ~UITextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(UITextView* view) = 0;
    virtual bool textViewShouldEndEditing(UITextView* view) = 0;
    virtual bool textViewShouldChangeTextInRange(UITextView* view, NSRange range,
                                                 const std::string& replacement) = 0;
    virtual void textViewDidChange(UITextView* view) = 0;
};

// The single-line input. Its editing-changed control event goes to the target set for it.
class UITextField : public UITextInputView
{
public:
    static constexpr unsigned int UIControlEventEditingChanged = 0x20000;

    const std::optional<std::string>& placeholder() const { return _placeholder; }
    void setPlaceholder(std::optional<std::string> placeholder) { _placeholder = std::move(placeholder); }
    void setDelegate(UITextFieldDelegate* delegate) { _delegate = delegate; }
    UITextFieldDelegate* delegate() const { return _delegate; }
    // 0 centre.
    void setContentVerticalAlignment(int alignment) { _contentVerticalAlignment = alignment; }
    int contentVerticalAlignment() const { return _contentVerticalAlignment; }
    void setBorderStyle(int style) { _borderStyle = style; }
    int borderStyle() const { return _borderStyle; }
    // One target for the events of the mask; a mask without the editing-changed bit is ignored.
    void addTarget(std::function<void(UITextField*)> action, unsigned int events);

    // The return key: asks the delegate.
    bool pressReturn();

    virtual CGRect textRectForBounds(CGRect bounds) const { return bounds; }
    virtual CGRect editingRectForBounds(CGRect bounds) const { return bounds; }

protected:
    bool shouldBeginEditing() override;
    bool shouldEndEditing() override;
    bool shouldChangeText(NSRange range, const std::string& replacement) override;
    void didChangeText() override;

private:
    std::optional<std::string> _placeholder;
    UITextFieldDelegate* _delegate = nullptr;
    std::function<void(UITextField*)> _editingChanged;
    int _contentVerticalAlignment = 0;
    int _borderStyle = 0;
};

// The multi-line input; a line feed is text. Changes also reach the text-did-change observer.
class UITextView : public UITextInputView
{
public:
    void setDelegate(UITextViewDelegate* delegate) { _delegate = delegate; }
    UITextViewDelegate* delegate() const { return _delegate; }
    // The text-did-change notification for this view; empty stops observing.
    void setTextDidChangeObserver(std::function<void()> observer) { _textDidChange = std::move(observer); }

protected:
    bool shouldBeginEditing() override;
    bool shouldEndEditing() override;
    bool shouldChangeText(NSRange range, const std::string& replacement) override;
    void didChangeText() override;

private:
    UITextViewDelegate* _delegate = nullptr;
    std::function<void()> _textDidChange;
};

// A text label (the multi-line input's placeholder).
class UILabel : public UIView
{
public:
    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    const std::optional<UIFont>& font() const { return _font; }
    void setFont(std::optional<UIFont> font) { _font = std::move(font); }
    const UIColor& textColor() const { return _textColor; }
    void setTextColor(const UIColor& color) { _textColor = color; }
    void setNumberOfLines(int lines) { _numberOfLines = lines; }
    int numberOfLines() const { return _numberOfLines; }
    // Keeps the width and takes the height of the text's lines (one line per line feed).
    void sizeToFit();

private:
    std::string _text;
    std::optional<UIFont> _font;
    UIColor _textColor;
    int _numberOfLines = 1;
};

} // namespace platform::uikit
