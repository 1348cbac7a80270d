// The native edit box: the engine-side callbacks, the two native inputs with their placeholder, and the
// controller with its mode, flag and return-type tables, length limit and delegate answers.

#include "engine/ui/UIEditBoxImplIOS.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "platform/uikit/EAGLView.h"

namespace kiln::ui
{

using platform::uikit::CGRect;
using platform::uikit::NSRange;
using platform::uikit::UIColor;
using platform::uikit::UIFont;
using platform::uikit::UIKeyboardType;
using platform::uikit::UIReturnKeyType;
using platform::uikit::UITextInputView;

namespace
{

// Joins native UIKit text inputs to the engine's edit box. The controller holds one current input,
// single-line or multi-line, and setInputMode swaps it through setTextInput, which carries text,
// fonts and colours over; the setters forward to whichever input is current. While the user edits,
// UIKit asks the controller, and both kinds of input end up in the same shouldBeginEditing,
// shouldChange, textChanged and shouldEndEditing. Starts, changes and ends are reported to
// EditBoxImpl, which stores changed text before it tells the edit box's delegate.
platform::uikit::KLEAGLView* engineView()
{
    GLView* view = Director::getInstance()->getOpenGLView();
    return view != nullptr ? static_cast<platform::uikit::KLEAGLView*>(view->getEAGLView()) : nullptr;
}

// The inset of the inputs' text: 5 points of the design in view points.
double textInset()
{
    const GLView* view = Director::getInstance()->getOpenGLView();
    // Without a view or a usable factor the plain 5 is taken, which also avoids a division by
    // zero. Otherwise a design scale of 3 with a content factor of 2 gives 5 * 3 / 2 = 7.5.
    if (view == nullptr || !(view->getContentScaleFactor() > 0.0f))
        return 5.0;
    return 5.0 * view->getScaleX() / view->getContentScaleFactor();
}

// Lets the engine view make room when another input takes the keyboard.
void moveForAnotherEdit()
{
    if (platform::uikit::KLEAGLView* view = engineView())
        view->doAnimationWhenAnotherEditBeClicked();
}

CGRect inset(CGRect rect, double d)
{
    // The size stops at 0 when the margins do not fit: a width of 8 with d = 5 gives 0, not -2.
    return platform::uikit::makeRect(rect.origin.x + d, rect.origin.y + d,
                                     std::max(0.0, rect.size.width - 2 * d),
                                     std::max(0.0, rect.size.height - 2 * d));
}

} // namespace

// ---- The engine side ------------------------------------------------------------------------------------

void EditBoxImpl::editBoxEditingDidBegin()
{
    if (_editBox != nullptr && _editBox->getDelegate() != nullptr)
        _editBox->getDelegate()->editBoxEditingDidBegin(_editBox);
}

void EditBoxImpl::editBoxEditingDidEnd(const std::string& text, EditBoxEndAction action)
{
    _text = text;
    if (_editBox != nullptr && _editBox->getDelegate() != nullptr)
    {
        EditBoxDelegate* delegate = _editBox->getDelegate();
        delegate->editBoxEditingDidEndWithAction(_editBox, action);
        delegate->editBoxReturn(_editBox);
    }
    // Tested again, since the delegate calls above may have detached the edit box. onEndEditing
    // runs without a delegate too.
    if (_editBox != nullptr)
        onEndEditing(_text);
}

void EditBoxImpl::editBoxEditingChanged(const std::string& text)
{
    _text = text;
    if (_editBox != nullptr && _editBox->getDelegate() != nullptr)
        _editBox->getDelegate()->editBoxTextChanged(_editBox, _text);
}

// ---- Single line ----------------------------------------------------------------------------------------

CGRect KLUISingleLineTextField::textRectForBounds(CGRect bounds) const
{
    // The same inset as in editingRectForBounds, so the text does not jump when editing starts.
    return inset(bounds, textInset());
}

CGRect KLUISingleLineTextField::editingRectForBounds(CGRect bounds) const
{
    return inset(bounds, textInset());
}

KLUISingleLineTextField::PlaceholderDrawing KLUISingleLineTextField::drawPlaceholderInRect(CGRect rect) const
{
    // Centres the placeholder vertically: a line height of 17 in a rect 40 high gives ceil(23 / 2)
    // = 12 points from the top. A line taller than the rect starts at its top, and without a font
    // the height counts as 0.
    const double textHeight = placeholderFont ? placeholderFont->lineHeight() : 0.0;
    const double y = rect.origin.y + std::ceil(std::max(rect.size.height - textHeight, 0.0) / 2.0);
    return {{rect.origin.x, y}, placeholderTextColor, placeholderFont};
}

void KLUISingleLineTextField::klui_setDelegate(UIEditBoxImplIOS_objc* delegate)
{
    setDelegate(delegate);
}

// ---- Multi-line -----------------------------------------------------------------------------------------

KLUIMultilineTextField::KLUIMultilineTextField(CGRect frame)
{
    setFrame(frame);
    // The observer holds a plain pointer to this object, so the destructor takes it away before
    // the base class part is destroyed.
    setTextDidChangeObserver([this] { textChanged(); });
}

KLUIMultilineTextField::~KLUIMultilineTextField()
{
    setTextDidChangeObserver(nullptr);
}

platform::uikit::UILabel& KLUIMultilineTextField::placeHolderLabel()
{
    // Built on first use. A line count of 0 means no limit, so sizeToFit can later grow the label
    // from its height of 0. It starts transparent; textChanged or drawRect makes it visible.
    if (!_placeHolderLabel)
    {
        const double d = textInset();
        _placeHolderLabel = std::make_shared<platform::uikit::UILabel>();
        _placeHolderLabel->setFrame(
            platform::uikit::makeRect(d, d, std::max(0.0, bounds().size.width - 2 * d), 0));
        _placeHolderLabel->setNumberOfLines(0);
        _placeHolderLabel->setFont(font());
        _placeHolderLabel->setBackgroundColor(UIColor::clearColor());
        _placeHolderLabel->setTextColor(UIColor::lightGrayColor());
        _placeHolderLabel->setAlpha(0.0f);
        addSubview(_placeHolderLabel);
    }
    return *_placeHolderLabel;
}

void KLUIMultilineTextField::setPlaceholder(const std::string& placeholder)
{
    platform::uikit::UILabel& label = placeHolderLabel();
    label.setText(placeholder);
    // Has to follow setText, as the height comes from the new text wrapped to the label's width.
    label.sizeToFit();
}

void KLUIMultilineTextField::setText(std::optional<std::string> text)
{
    UITextView::setText(std::move(text));
    // Called by hand so that text set by the program also fades the placeholder in or out.
    textChanged();
}

void KLUIMultilineTextField::textChanged()
{
    if (placeholder().empty())
        return;
    const bool empty = text().value_or("").empty();
    platform::uikit::animateWithDuration(PLACEHOLDER_FADE_DURATION,
                                         [this, empty] { placeHolderLabel().setAlpha(empty ? 1.0f : 0.0f); });
}

void KLUIMultilineTextField::drawRect()
{
    // Shows the placeholder at once, without the fade, when an empty input is drawn.
    if (text().value_or("").empty() && !placeholder().empty())
        placeHolderLabel().setAlpha(1.0f);
}

void KLUIMultilineTextField::layoutSubviews()
{
    if (!placeholder().empty())
        sendSubviewToBack(_placeHolderLabel.get());
}

CGRect KLUIMultilineTextField::textRectForBounds(CGRect bounds) const
{
    return inset(bounds, textInset());
}

std::optional<UIColor> KLUIMultilineTextField::klui_placeholderTextColor() const
{
    // Asking must not create the label, as placeHolderLabel() would; with no value, setTextInput
    // falls back to light gray.
    if (!_placeHolderLabel)
        return std::nullopt;
    return _placeHolderLabel->textColor();
}

void KLUIMultilineTextField::klui_setPlaceholderTextColor(std::optional<UIColor> color)
{
    if (color)
        placeHolderLabel().setTextColor(*color);
}

std::optional<UIFont> KLUIMultilineTextField::klui_placeholderFont() const
{
    if (!_placeHolderLabel)
        return std::nullopt;
    return _placeHolderLabel->font();
}

void KLUIMultilineTextField::klui_setPlaceholderFont(std::optional<UIFont> font)
{
    placeHolderLabel().setFont(std::move(font));
}

void KLUIMultilineTextField::klui_setDelegate(UIEditBoxImplIOS_objc* delegate)
{
    setDelegate(delegate);
}

// ---- The controller: set-up and inputs ------------------------------------------------------------------

UIEditBoxImplIOS_objc::UIEditBoxImplIOS_objc(CGRect frameRect, EditBoxImpl* editBox)
    : _editBox(editBox), _frameRect(frameRect)
{
    // Starts with the multi-line kind that mode 0 asks for, so setInputMode(0) on a new controller
    // replaces nothing.
    createMultiLineTextField();
}

UIEditBoxImplIOS_objc::~UIEditBoxImplIOS_objc()
{
    // Ends a running edit, clears the input's delegate and takes the input off the screen. The end
    // of an open edit is still reported to _editBox, which therefore has to be alive at this
    // point.
    setTextInput(nullptr);
}

void UIEditBoxImplIOS_objc::createSingleLineTextField()
{
    auto field = std::make_shared<KLUISingleLineTextField>(_frameRect);
    field->setContentVerticalAlignment(0);
    field->setBorderStyle(0);
    // Single-line input reports changes through this control event, multi-line input through
    // textViewDidChange; both arrive in textChanged.
    field->addTarget([this](platform::uikit::UITextField* sender) { textChanged(sender); },
                     platform::uikit::UITextField::UIControlEventEditingChanged);
    setTextInput(std::move(field));
}

void UIEditBoxImplIOS_objc::createMultiLineTextField()
{
    setTextInput(std::make_shared<KLUIMultilineTextField>(_frameRect));
}

void UIEditBoxImplIOS_objc::setTextInput(std::shared_ptr<UITextInputView> input)
{
    if (input == _textInput)
        return;
    KLUITextInput* old = klui();
    if (auto* next = dynamic_cast<KLUITextInput*>(input.get()))
    {
        input->setBackgroundColor(UIColor::clearColor());
        // A new input starts hidden, also after a change of mode, until setVisible(true).
        input->setHidden(true);
        input->setReturnKeyType(UIReturnKeyType::Default);
        next->klui_setDelegate(this);
        // Reads a property from the old input, or yields an empty optional when there is none, as
        // on the call from the constructor; each value_or below then supplies the default. This
        // has to happen before the old input is dropped further down.
        const auto from = [old](auto read) { return old != nullptr ? read(*old) : decltype(read(*old)){}; };
        next->klui_setTextColor(
            from([](KLUITextInput& o) { return o.klui_textColor(); }).value_or(UIColor::whiteColor()));
        next->klui_setText(from([](KLUITextInput& o) { return o.klui_text(); }).value_or(""));
        next->klui_setPlaceholder(from([](KLUITextInput& o) { return o.klui_placeholder(); }).value_or(""));
        // With no earlier font, the size is two thirds of the frame's height: 30 gives 20.
        next->klui_setFont(from([](KLUITextInput& o) { return o.klui_font(); })
                               .value_or(UIFont::systemFontOfSize(_frameRect.size.height * 2.0 / 3.0)));
        // Comes after klui_setFont, because the fallback is the font the new input has just
        // received.
        next->klui_setPlaceholderFont(
            from([](KLUITextInput& o) { return o.klui_placeholderFont(); }).value_or(*next->klui_font()));
        next->klui_setPlaceholderTextColor(
            from([](KLUITextInput& o) { return o.klui_placeholderTextColor(); })
                .value_or(UIColor::lightGrayColor()));
    }
    // _textInput still names the old input here, so the end of the edit reports the old input's
    // own text. The delegate is cleared after the resignation, or that report would be lost.
    if (_textInput)
    {
        (void)_textInput->resignFirstResponder(); // ending the edit is reported like any other
        old->klui_setDelegate(nullptr);
        _textInput->removeFromSuperview();
    }
    _textInput = std::move(input);
    if (_textInput)
    {
        // These two settings are kept by the controller rather than copied from the old input, so
        // they are applied afresh to the new one.
        setInputFlag(_dataInputMode);
        setReturnType(_keyboardReturnType);
    }
}

void UIEditBoxImplIOS_objc::setInputMode(int mode)
{
    UIKeyboardType keyboard = UIKeyboardType::Default;
    switch (mode)
    {
    case 1:
        keyboard = UIKeyboardType::EmailAddress;
        break;
    case 2:
    case 5:
        keyboard = UIKeyboardType::DecimalPad;
        break;
    case 3:
        keyboard = UIKeyboardType::PhonePad;
        break;
    case 4:
        keyboard = UIKeyboardType::URL;
        break;
    default:
        break;
    }
    // Mode 0 is the one multi-line mode; any other value, known or not, gets a single-line input.
    const bool multiLine = mode == 0;
    const bool isMultiLine = dynamic_cast<KLUIMultilineTextField*>(_textInput.get()) != nullptr;
    if (multiLine && !isMultiLine)
        createMultiLineTextField();
    else if (!multiLine && isMultiLine)
        createSingleLineTextField();
    // Set after the swap, since setTextInput does not carry the keyboard type over.
    _textInput->setKeyboardType(keyboard);
}

void UIEditBoxImplIOS_objc::setInputFlag(int flag)
{
    using platform::uikit::UITextAutocapitalizationType;
    _dataInputMode = flag;
    switch (flag)
    {
    case 0:
        _textInput->setSecureTextEntry(true);
        break;
    case 1:
        _textInput->setAutocorrectionType(platform::uikit::UITextAutocorrectionType::No);
        break;
    case 2:
        _textInput->setAutocapitalizationType(UITextAutocapitalizationType::Words);
        break;
    case 3:
        _textInput->setAutocapitalizationType(UITextAutocapitalizationType::Sentences);
        break;
    case 4:
        _textInput->setAutocapitalizationType(UITextAutocapitalizationType::AllCharacters);
        break;
    case 5:
        _textInput->setAutocapitalizationType(UITextAutocapitalizationType::None);
        break;
    default:
        break;
    }
}

void UIEditBoxImplIOS_objc::setReturnType(int type)
{
    // Used for more than the key's label: getEndAction and textViewShouldChangeTextInRange read
    // it, and setTextInput applies it again. A type outside 1 to 5 shows the default key.
    _keyboardReturnType = type;
    UIReturnKeyType key = UIReturnKeyType::Default;
    switch (type)
    {
    case 1:
        key = UIReturnKeyType::Done;
        break;
    case 2:
        key = UIReturnKeyType::Send;
        break;
    case 3:
        key = UIReturnKeyType::Search;
        break;
    case 4:
        key = UIReturnKeyType::Go;
        break;
    case 5:
        key = UIReturnKeyType::Next;
        break;
    default:
        break;
    }
    _textInput->setReturnKeyType(key);
}

EditBoxEndAction UIEditBoxImplIOS_objc::getEndAction() const
{
    // _returnPressed is set by textFieldShouldReturn, so leaving the input in another way, or
    // ending a multi-line edit, gives UNKNOWN. So does the return key with type 1.
    if (!_returnPressed)
        return EditBoxEndAction::UNKNOWN;
    switch (_keyboardReturnType)
    {
    case 5:
        return EditBoxEndAction::TAB_TO_NEXT;
    case 2:
    case 3:
    case 4:
        return EditBoxEndAction::RETURN;
    default:
        return EditBoxEndAction::UNKNOWN;
    }
}

// ---- Forwarders -----------------------------------------------------------------------------------------

void UIEditBoxImplIOS_objc::setFont(const UIFont& font)
{
    klui()->klui_setFont(font);
}

void UIEditBoxImplIOS_objc::setTextColor(const UIColor& color)
{
    klui()->klui_setTextColor(color);
}

void UIEditBoxImplIOS_objc::setPlaceholderFont(const UIFont& font)
{
    klui()->klui_setPlaceholderFont(font);
}

void UIEditBoxImplIOS_objc::setPlaceholderTextColor(const UIColor& color)
{
    klui()->klui_setPlaceholderTextColor(color);
}

void UIEditBoxImplIOS_objc::setTextHorizontalAlignment(platform::uikit::NSTextAlignment alignment)
{
    klui()->klui_setTextHorizontalAlignment(alignment);
}

void UIEditBoxImplIOS_objc::setText(const std::string& text)
{
    klui()->klui_setText(text);
}

void UIEditBoxImplIOS_objc::setPlaceHolder(const std::string& text)
{
    klui()->klui_setPlaceholder(text);
}

void UIEditBoxImplIOS_objc::setKeyboardType(UIKeyboardType type)
{
    _textInput->setKeyboardType(type);
}

void UIEditBoxImplIOS_objc::setVisible(bool visible)
{
    _textInput->setHidden(!visible);
}

void UIEditBoxImplIOS_objc::updateFrame(CGRect rect)
{
    _textInput->setFrame(rect);
}

std::string UIEditBoxImplIOS_objc::text() const
{
    return _textInput->text().value_or("");
}

std::string UIEditBoxImplIOS_objc::getDefaultFontName() const
{
    const std::optional<UIFont>& font = _textInput->font();
    return font ? font->fontName : std::string();
}

// ---- Keyboard -------------------------------------------------------------------------------------------

void UIEditBoxImplIOS_objc::openKeyboard()
{
    // UIKit lets a view become first responder only once it is in a window, so the input is added
    // first.
    if (platform::uikit::KLEAGLView* view = engineView())
        view->addSubview(_textInput);
    (void)_textInput->becomeFirstResponder(); // refused only by this controller's own answer
}

void UIEditBoxImplIOS_objc::closeKeyboard()
{
    (void)_textInput->resignFirstResponder(); // likewise
    _textInput->removeFromSuperview();
}

void UIEditBoxImplIOS_objc::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance)
{
    const GLView* glView = Director::getInstance()->getOpenGLView();
    if (platform::uikit::KLEAGLView* view = engineView(); view != nullptr && glView != nullptr)
        view->doAnimationWhenKeyboardMoveWithDuration(duration, distance, glView->getScaleY());
}

void UIEditBoxImplIOS_objc::animationSelector()
{
    moveForAnotherEdit();
}

// ---- Delegate answers -----------------------------------------------------------------------------------

bool UIEditBoxImplIOS_objc::shouldBeginEditing()
{
    _editState = true;
    // Cleared at each start, so a return key from an earlier edit does not decide the end action
    // of this one.
    _returnPressed = false;
    // A keyboard already on screen means that another input was being edited, so the engine view
    // is asked to make room.
    if (platform::uikit::KLEAGLView* view = engineView(); view != nullptr && view->isKeyboardShown())
    {
        // On the next pass, when this controller may be gone: only the engine view is touched.
        Director::getInstance()->getScheduler()->runOnMainThread(moveForAnotherEdit);
    }
    _editBox->editBoxEditingDidBegin();
    return true;
}

bool UIEditBoxImplIOS_objc::shouldEndEditing(bool textView)
{
    _editState = false;
    if (textView)
        _editBox->refreshInactiveText();
    // Reads the action while _returnPressed still describes this edit. The answer that follows is
    // true in each case, which closeKeyboard and setTextInput rely on when they drop the result of
    // resigning.
    _editBox->editBoxEditingDidEnd(text(), getEndAction());
    return true;
}

bool UIEditBoxImplIOS_objc::shouldChange(UITextInputView* input, NSRange range,
                                         const std::string& replacement) const
{
    // Lengths and ranges count UTF-16 units, so most emoji take two or more. A negative maximum
    // means no limit.
    const int maxLength = _editBox->getMaxLength();
    if (maxLength < 0)
        return true;
    const std::size_t length = platform::uikit::utf16Length(input->text().value_or(""));
    // Refuses a range that lies outside the text. The location is tested first, so length -
    // range.location cannot wrap below zero.
    if (range.location > length || range.length > length - range.location)
        return false;
    // With "hello", a maximum of 6 and two characters selected, typing "xyz" gives 5 - 2 + 3 = 6
    // and is accepted; "wxyz" would give 7 and is refused.
    const std::size_t after = length - range.length + platform::uikit::utf16Length(replacement);
    return static_cast<std::size_t>(maxLength) >= after;
}

void UIEditBoxImplIOS_objc::textChanged(UITextInputView* input)
{
    // Marked text is still being composed by the input method, and cutting it now would disturb
    // the composition.
    if (input->hasMarkedText())
        return;
    const int maxLength = _editBox->getMaxLength();
    const std::string current = input->text().value_or("");
    // The limit is enforced here as well, for text that grew past it during composition.
    if (maxLength >= 0 && platform::uikit::utf16Length(current) > static_cast<std::size_t>(maxLength))
        input->setText(platform::uikit::utf16Prefix(current, static_cast<std::size_t>(maxLength)));
    // Read from the input again, so the edit box receives the shortened text.
    _editBox->editBoxEditingChanged(input->text().value_or(""));
}

bool UIEditBoxImplIOS_objc::textFieldShouldBeginEditing(platform::uikit::UITextField*)
{
    return shouldBeginEditing();
}

bool UIEditBoxImplIOS_objc::textFieldShouldEndEditing(platform::uikit::UITextField*)
{
    return shouldEndEditing(false);
}

bool UIEditBoxImplIOS_objc::textFieldShouldReturn(platform::uikit::UITextField* field)
{
    if (field == _textInput.get())
    {
        // Set before resigning, which leads to shouldEndEditing and so to getEndAction.
        _returnPressed = true;
        (void)field->resignFirstResponder(); // this controller agrees to end editing
    }
    return false;
}

bool UIEditBoxImplIOS_objc::textFieldShouldChangeCharactersInRange(platform::uikit::UITextField* field,
                                                                   NSRange range,
                                                                   const std::string& replacement)
{
    return shouldChange(field, range, replacement);
}

bool UIEditBoxImplIOS_objc::textViewShouldBeginEditing(platform::uikit::UITextView*)
{
    return shouldBeginEditing();
}

bool UIEditBoxImplIOS_objc::textViewShouldEndEditing(platform::uikit::UITextView*)
{
    return shouldEndEditing(true);
}

bool UIEditBoxImplIOS_objc::textViewShouldChangeTextInRange(platform::uikit::UITextView* view, NSRange range,
                                                            const std::string& replacement)
{
    // In a multi-line input the return key arrives as the replacement "\n". Comparing the whole
    // string keeps a longer pasted text with line breaks in it from closing the keyboard.
    if (_keyboardReturnType == 1 && replacement == "\n")
        closeKeyboard();
    return shouldChange(view, range, replacement);
}

void UIEditBoxImplIOS_objc::textViewDidChange(platform::uikit::UITextView* view)
{
    textChanged(view);
}

} // namespace kiln::ui
