#pragma once

#include <functional>

#include "engine/ui/TextField.h"
#include "framework/KilnStudio/ExtendedWidget.h"

namespace QethGames::KilnStudio
{

// The game's text field: the engine text field as an extended widget, with a keyboard type (1 asks for
// the number pad while this field holds the keyboard), a return handler, the caret following a moving
// finger, and the keyboard closed as the screen holding the field starts leaving. Main thread only.
class ExtendedTextField : public ExtendedWidget<kiln::ui::TextField>
{
public:
    class ExtendedUIKLTextField;

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ExtendedTextField* create();

    // Applies the next time the field attaches to the keyboard.
    void SetKeyboardType(int type);
    // Decides what the return key does: true keeps the keyboard open and inserts nothing.
    void SetReturnHandler(std::function<bool()> handler);

    // Closes the keyboard and does nothing else (no exit-transition callback, no children).
    void onExitTransitionStarted() override;
    // Then places the caret, letter by letter, where the finger is (while the caret is shown on letters
    // of an atlas font).
    void onTouchMoved(kiln::Touch* touch, kiln::Event* event) override;

    // The renderer (borrowed; the field's protected child).
    ExtendedUIKLTextField* GetExtendedRenderer() const { return extendedRenderer_; }

protected:
    ExtendedTextField() = default;

    void initRenderer() override;

private:
    ExtendedUIKLTextField* extendedRenderer_ = nullptr;
};

// The field's keyboard text node: its keyboard type and return handler.
class ExtendedTextField::ExtendedUIKLTextField : public kiln::ui::UIKLTextField
{
public:
    // Empty placeholder, system font, size 12; autoreleased, null when allocation fails.
    [[nodiscard]] static ExtendedUIKLTextField* create();

    bool init() override;
    // Sets the engine view's keyboard type from the stored type first; a refused attach sets it back.
    bool attachWithIME() override;
    // A detach that succeeds sets the engine view's keyboard type back to the default.
    bool detachWithIME() override;
    bool onTextFieldInsertText(kiln::TextFieldTTF* sender, const char* text, std::size_t length) override;

    void SetKeyboardType(int type) { keyboardType_ = type; }
    int GetKeyboardType() const { return keyboardType_; }
    void SetReturnHandler(std::function<bool()> handler) { returnHandler_ = std::move(handler); }

protected:
    ExtendedUIKLTextField() = default;

private:
    int keyboardType_ = 0;
    std::function<bool()> returnHandler_;
};

} // namespace QethGames::KilnStudio
