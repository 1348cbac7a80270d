#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/TextInput.h"

namespace kiln::ui
{

// ---- The engine side ------------------------------------------------------------------------------------

// How editing ended: 0 unknown (no return key, or done and default), 1 to the next input, 3 return.
enum class EditBoxEndAction : int
{
    UNKNOWN = 0,
    TAB_TO_NEXT = 1,
    RETURN = 3,
};

class EditBox;
class UIEditBoxImplIOS_objc;

// Told what the player does in an edit box.
class EditBoxDelegate
{
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) = 0;
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) = 0;
    virtual void editBoxReturn(EditBox* editBox) = 0;
    virtual void editBoxEditingDidEndWithAction(EditBox* editBox, EditBoxEndAction action) = 0;
};

// What an edit box offers its platform implementation: its delegate (borrowed, may be null) and its
// script handler (0 for none). Nothing in the game creates one.
class EditBox
{
public:
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }
    void registerScriptEditBoxHandler(int handler) { _scriptHandler = handler; }
    int getScriptEditBoxHandler() const { return _scriptHandler; }

private:
    EditBoxDelegate* _delegate = nullptr;
    int _scriptHandler = 0;
};

// The platform implementation of an edit box, which the native controller calls back: it keeps the
// current text and reports editing to the edit box's delegate. The edit box is borrowed. Script handlers
// are told nothing: this program has no script engine, so their events would be dropped.
class EditBoxImpl
{
public:
    explicit EditBoxImpl(EditBox* editBox) : _editBox(editBox) {}
    virtual ~EditBoxImpl() = default;
    EditBoxImpl(const EditBoxImpl&) = delete;
    EditBoxImpl& operator=(const EditBoxImpl&) = delete;

    EditBox* getEditBox() const { return _editBox; }
    const std::string& getText() const { return _text; }
    // In UTF-16 units; negative for none.
    virtual int getMaxLength() const = 0;
    // Shows the text again as it looks while not editing.
    virtual void refreshInactiveText() = 0;
    virtual void onEndEditing(const std::string& text) = 0;

    void editBoxEditingDidBegin();
    void editBoxEditingDidEnd(const std::string& text, EditBoxEndAction action);
    void editBoxEditingChanged(const std::string& text);

private:
    EditBox* _editBox;
    std::string _text;
};

// ---- The native inputs ----------------------------------------------------------------------------------

// One set of accessors over both kinds of native input; absent values are empty.
class KLUITextInput
{
public:
    virtual ~KLUITextInput() = default;
    virtual platform::uikit::UITextInputView& klui_view() = 0;
    std::optional<std::string> klui_text() { return klui_view().text(); }
    void klui_setText(std::optional<std::string> text) { klui_view().setText(std::move(text)); }
    virtual std::optional<std::string> klui_placeholder() const = 0;
    virtual void klui_setPlaceholder(std::optional<std::string> placeholder) = 0;
    std::optional<platform::uikit::UIColor> klui_textColor() { return klui_view().textColor(); }
    void klui_setTextColor(std::optional<platform::uikit::UIColor> color) { klui_view().setTextColor(color); }
    std::optional<platform::uikit::UIFont> klui_font() { return klui_view().font(); }
    void klui_setFont(std::optional<platform::uikit::UIFont> font) { klui_view().setFont(std::move(font)); }
    platform::uikit::NSTextAlignment klui_alignment() { return klui_view().textAlignment(); }
    void klui_setTextHorizontalAlignment(platform::uikit::NSTextAlignment alignment)
    {
        klui_view().setTextAlignment(alignment);
    }
    virtual std::optional<platform::uikit::UIColor> klui_placeholderTextColor() const = 0;
    virtual void klui_setPlaceholderTextColor(std::optional<platform::uikit::UIColor> color) = 0;
    virtual std::optional<platform::uikit::UIFont> klui_placeholderFont() const = 0;
    virtual void klui_setPlaceholderFont(std::optional<platform::uikit::UIFont> font) = 0;
    bool klui_secureTextEntry() { return klui_view().isSecureTextEntry(); }
    void klui_setSecureTextEntry(bool secure) { klui_view().setSecureTextEntry(secure); }
    virtual void klui_setDelegate(UIEditBoxImplIOS_objc* delegate) = 0;
};

// The single-line input: its text inset from the bounds, its placeholder drawn in its own colour and font.
class KLUISingleLineTextField : public platform::uikit::UITextField, public KLUITextInput
{
public:
    struct PlaceholderDrawing
    {
        platform::uikit::CGPoint origin;
        std::optional<platform::uikit::UIColor> color;
        std::optional<platform::uikit::UIFont> font;
    };

    explicit KLUISingleLineTextField(platform::uikit::CGRect frame) { setFrame(frame); }

    std::optional<platform::uikit::UIColor> placeholderTextColor;
    std::optional<platform::uikit::UIFont> placeholderFont;

    platform::uikit::CGRect textRectForBounds(platform::uikit::CGRect bounds) const override;
    platform::uikit::CGRect editingRectForBounds(platform::uikit::CGRect bounds) const override;
    // Where and how the placeholder is drawn: vertically centred in the rectangle.
    PlaceholderDrawing drawPlaceholderInRect(platform::uikit::CGRect rect) const;

    platform::uikit::UITextInputView& klui_view() override { return *this; }
    std::optional<std::string> klui_placeholder() const override { return placeholder(); }
    void klui_setPlaceholder(std::optional<std::string> text) override { setPlaceholder(std::move(text)); }
    std::optional<platform::uikit::UIColor> klui_placeholderTextColor() const override
    {
        return placeholderTextColor;
    }
    void klui_setPlaceholderTextColor(std::optional<platform::uikit::UIColor> color) override
    {
        placeholderTextColor = color;
    }
    std::optional<platform::uikit::UIFont> klui_placeholderFont() const override { return placeholderFont; }
    void klui_setPlaceholderFont(std::optional<platform::uikit::UIFont> font) override
    {
        placeholderFont = std::move(font);
    }
    void klui_setDelegate(UIEditBoxImplIOS_objc* delegate) override;
};

// The multi-line input: a placeholder label that fades out while there is text.
class KLUIMultilineTextField : public platform::uikit::UITextView, public KLUITextInput
{
public:
    static constexpr double PLACEHOLDER_FADE_DURATION = 0.25;

    explicit KLUIMultilineTextField(platform::uikit::CGRect frame);
    ~KLUIMultilineTextField() override;

    // Made on first use.
    platform::uikit::UILabel& placeHolderLabel();
    bool hasPlaceHolderLabel() const { return _placeHolderLabel != nullptr; }
    void setPlaceholder(const std::string& placeholder);
    std::string placeholder() const { return _placeHolderLabel ? _placeHolderLabel->text() : std::string(); }
    void setText(std::optional<std::string> text) override;
    void textChanged();
    void drawRect();
    void layoutSubviews();
    platform::uikit::CGRect textRectForBounds(platform::uikit::CGRect bounds) const;

    platform::uikit::UITextInputView& klui_view() override { return *this; }
    std::optional<std::string> klui_placeholder() const override { return placeholder(); }
    void klui_setPlaceholder(std::optional<std::string> text) override { setPlaceholder(text.value_or("")); }
    std::optional<platform::uikit::UIColor> klui_placeholderTextColor() const override;
    void klui_setPlaceholderTextColor(std::optional<platform::uikit::UIColor> color) override;
    std::optional<platform::uikit::UIFont> klui_placeholderFont() const override;
    void klui_setPlaceholderFont(std::optional<platform::uikit::UIFont> font) override;
    void klui_setDelegate(UIEditBoxImplIOS_objc* delegate) override;

private:
    std::shared_ptr<platform::uikit::UILabel> _placeHolderLabel;
};

// ---- The controller -------------------------------------------------------------------------------------

// Owns one native input laid over the engine view and acts as its delegate: applies the input mode (the
// kind of input and its keyboard), the input flag and the return type, limits the length in UTF-16 units,
// and reports editing to the engine-side implementation (borrowed). Frames are in the engine view's
// coordinates. Main thread only.
class UIEditBoxImplIOS_objc : public platform::uikit::UITextFieldDelegate,
                              public platform::uikit::UITextViewDelegate
{
public:
    UIEditBoxImplIOS_objc(platform::uikit::CGRect frameRect, EditBoxImpl* editBox);
    ~UIEditBoxImplIOS_objc() override;
    UIEditBoxImplIOS_objc(const UIEditBoxImplIOS_objc&) = delete;
    UIEditBoxImplIOS_objc& operator=(const UIEditBoxImplIOS_objc&) = delete;

    bool isEditState() const { return _editState; }
    bool isReturnPressed() const { return _returnPressed; }
    int getDataInputMode() const { return _dataInputMode; }
    int getKeyboardReturnType() const { return _keyboardReturnType; }
    EditBoxImpl* getEditBox() const { return _editBox; }
    const platform::uikit::CGRect& getFrameRect() const { return _frameRect; }
    // The current native input.
    platform::uikit::UITextInputView* getTextInput() const { return _textInput.get(); }

    void createSingleLineTextField();
    void createMultiLineTextField();
    // Hands the look and text of the current input to the new one (null: none), which becomes current.
    void setTextInput(std::shared_ptr<platform::uikit::UITextInputView> input);

    // 0 multi-line; 1 e-mail, 2 and 5 decimal, 3 phone, 4 URL, others plain single-line.
    void setInputMode(int mode);
    // 0 secure, 1 no autocorrection, 2 words, 3 sentences, 4 all capitalised, 5 none; others only stored.
    void setInputFlag(int flag);
    // 1 done, 2 send, 3 search, 4 go, 5 next, others default.
    void setReturnType(int type);
    EditBoxEndAction getEndAction() const;

    void setFont(const platform::uikit::UIFont& font);
    void setTextColor(const platform::uikit::UIColor& color);
    void setPlaceholderFont(const platform::uikit::UIFont& font);
    void setPlaceholderTextColor(const platform::uikit::UIColor& color);
    void setTextHorizontalAlignment(platform::uikit::NSTextAlignment alignment);
    void setText(const std::string& text);
    void setPlaceHolder(const std::string& text);
    void setKeyboardType(platform::uikit::UIKeyboardType type);
    void setVisible(bool visible);
    void updateFrame(platform::uikit::CGRect rect);
    std::string text() const;
    std::string getDefaultFontName() const;

    // Puts the input on the engine view as first responder, and takes it off again.
    void openKeyboard();
    void closeKeyboard();
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    void animationSelector();

    // The inputs' delegate answers.
    bool textFieldShouldBeginEditing(platform::uikit::UITextField* field) override;
    bool textFieldShouldEndEditing(platform::uikit::UITextField* field) override;
    bool textFieldShouldReturn(platform::uikit::UITextField* field) override;
    bool textFieldShouldChangeCharactersInRange(platform::uikit::UITextField* field,
                                                platform::uikit::NSRange range,
                                                const std::string& replacement) override;
    void textChanged(platform::uikit::UITextInputView* input);
    bool textViewShouldBeginEditing(platform::uikit::UITextView* view) override;
    bool textViewShouldEndEditing(platform::uikit::UITextView* view) override;
    bool textViewShouldChangeTextInRange(platform::uikit::UITextView* view, platform::uikit::NSRange range,
                                         const std::string& replacement) override;
    void textViewDidChange(platform::uikit::UITextView* view) override;

private:
    bool shouldBeginEditing();
    bool shouldEndEditing(bool textView);
    bool shouldChange(platform::uikit::UITextInputView* input, platform::uikit::NSRange range,
                      const std::string& replacement) const;
    KLUITextInput* klui() const { return dynamic_cast<KLUITextInput*>(_textInput.get()); }

    bool _editState = false;
    bool _returnPressed = false;
    int _dataInputMode = 5;
    int _keyboardReturnType = 0;
    std::shared_ptr<platform::uikit::UITextInputView> _textInput;
    EditBoxImpl* _editBox;
    platform::uikit::CGRect _frameRect;
};

} // namespace kiln::ui
