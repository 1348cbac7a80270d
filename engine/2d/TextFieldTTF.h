#pragma once

#include <string>

#include "engine/2d/Label.h"
#include "engine/2d/TextFieldInput.h"
#include "engine/base/IMEDispatcher.h"

namespace kiln
{

class TextFieldTTF;

// Lets the owner of a text field refuse or swallow each step; every hook answers false unless
// overridden.
class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    // True refuses attaching.
    virtual bool onAttachRequest(TextFieldTTF* sender)
    {
        (void)sender;
        return false;
    }
    // True refuses detaching.
    virtual bool onDetachRequest(TextFieldTTF* sender)
    {
        (void)sender;
        return false;
    }
    // True swallows the text.
    virtual bool onInsert(TextFieldTTF* sender, const char* text, std::size_t length)
    {
        (void)sender, (void)text, (void)length;
        return false;
    }
    // True swallows the backspace; `deleted` is the text's last character, or the whole text while selected.
    virtual bool onDeleteBackward(TextFieldTTF* sender, const char* deleted, std::size_t length)
    {
        (void)sender, (void)deleted, (void)length;
        return false;
    }
    // True skips drawing.
    virtual bool onVisit(TextFieldTTF* sender, Renderer* renderer, const Mat4& transform, std::uint32_t flags)
    {
        (void)sender, (void)renderer, (void)transform, (void)flags;
        return false;
    }
};

// A label the user edits with the keyboard while it is attached to the input-method dispatcher: typed
// text, backspaces and control keys arrive at it. It shows a placeholder in its own colour while empty,
// can mask the text for passwords and can show a cursor that moves with the control keys; a line feed
// ends editing. The delegate is not owned. Main thread only.
class TextFieldTTF : public Label, public IMEDelegate
{
public:
    // Autoreleased; a font file becomes a TrueType label, anything else a system font name.
    [[nodiscard]] static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder,
                                                                const std::string& fontName, float fontSize);
    bool initWithPlaceholder(const std::string& placeholder, const std::string& fontName, float fontSize);

    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return _delegate; }
    std::size_t getCharCount() const { return _input.getCharCount(); }

    bool attachWithIME() override;
    bool detachWithIME() override;

    void setString(const std::string& text) override;
    const std::string& getString() const override { return _input.getInputText(); }
    const std::string& getContentText() override { return _input.getInputText(); }
    void appendString(const std::string& text) { insertText(text.data(), text.size()); }
    void setTextColor(const Color4B& color) override;
    const Color4B& getTextColorOfField() const { return _colorText; }
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return _input.getPlaceholder(); }
    void setPlaceholderColor(const Color3B& color)
    {
        setPlaceholderColor(Color4B(color.r, color.g, color.b, 255));
    }
    void setPlaceholderColor(const Color4B& color);
    const Color4B& getPlaceholderColor() const { return _colorSpaceHolder; }
    void setPasswordMode(bool on);
    bool isPasswordMode() const { return _input.isPasswordMode(); }
    void setPasswordMask(const std::string& mask);
    const std::string& getPasswordMask() const { return _input.getPasswordMask(); }

    void enableCursor(bool enabled);
    // Drops the selection.
    void moveCursorTo(std::size_t position) { _input.moveCursorTo(position); }
    // The whole text selected, as a filled-in value: what is typed next replaces it (TextFieldInput).
    // setString drops the selection.
    void setTextSelected(bool selected);
    bool isTextSelected() const { return _input.isSelected(); }
    std::size_t getCursorPosition() const { return _input.getCursorPosition(); }
    bool isAttached() const { return _input.isAttached(); }
    // What the label shows now (text with the cursor mark, mask or placeholder).
    const std::string& getShownText() const { return Label::getString(); }
    // Shows the text again; the selection stays.
    void refreshDisplay();

    void update(float delta) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    using Label::visit;

    // Input-method calls while attached.
    void insertText(const char* text, std::size_t length) override;
    void deleteBackward() override;
    void controlKey(EventKeyboard::KeyCode keyCode) override;

protected:
    TextFieldTTF();
    ~TextFieldTTF() override = default;

    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void didAttachWithIME() override;
    void didDetachWithIME() override;

private:
    void show(const TextFieldInput::Shown& shown);
    void showText(const TextFieldInput::Shown& shown);
    void applyColor(const Color4B& color);
    void setKeyboardShown(bool shown);

    TextFieldDelegate* _delegate = nullptr;
    TextFieldInput _input;
    Color4B _colorSpaceHolder = Color4B(127, 127, 127, 255);
    Color4B _colorText = Color4B::WHITE;
};

} // namespace kiln
