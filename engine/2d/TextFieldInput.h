#pragma once

#include <cstddef>
#include <string>

namespace kiln
{

// The editing state of a keyboard text field: the typed text, its character count, the cursor and the
// password mask, and what the field's label shows. The field node asks its delegate before each step
// and applies what this answers to its label. Edits that would have to split a text that is not
// well-formed UTF-8 (or holds a zero byte) are refused: the text is kept as it is and the refusal is
// logged ("TEXTFIELD: ...").
class TextFieldInput
{
public:
    // What the label shows after a change: the (masked) text with the cursor mark, or the placeholder.
    struct Shown
    {
        std::string text;
        bool placeholder = false;
    };

    // The cursor mark starts with a backspace (a letter that does not advance) for atlas labels.
    explicit TextFieldInput(bool markWithBackspace = true) : _markWithBackspace(markWithBackspace) {}
    void setMarkWithBackspace(bool mark) { _markWithBackspace = mark; }

    // Replaces the text, not selected; the cursor moves to the end when the count changes.
    Shown setString(const std::string& text);
    // Shows the text again; the selection stays.
    Shown refresh() { return display(_inputText); }

    // Selects the whole text (an empty text has nothing to select), as a filled-in value is: typing
    // replaces it, a backspace or a forward deletion removes it, a caret step or move keeps the text and
    // drops the selection, and so does detaching. Attaching keeps it.
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }

    // Cuts the text at its first line feed; `lineFeed` tells whether there was one.
    static std::string cutAtLineFeed(const std::string& text, bool& lineFeed);
    // Inserts the text at the cursor (or appends it without a cursor), or replaces the selected text;
    // false when refused.
    bool insert(const std::string& text, Shown& shown);
    // The bytes of the last character (for the delegate): bounded by the start of the text.
    std::string lastCharacter() const;
    // Removes the character before the cursor (the last one without a cursor), or the selected text;
    // false when nothing was removed.
    bool deleteBackward(Shown& shown);

    // The control keys of a field with a cursor: 6 detaches (`detach` set), 21 and 36 go home, 23 and 46
    // delete forward, 24 goes to the end, 26 and 27 move left and right. False when nothing changed.
    bool controlKey(int code, Shown& shown, bool& detach);

    void setAttached(bool attached) { _attached = attached; }
    bool isAttached() const { return _attached; }
    // Attaching shows the cursor at the end for a second; false (nothing shown anew) when already
    // attached, resp. not attached.
    bool attach(Shown& shown);
    bool detach(Shown& shown);

    void enableCursor(bool enabled);
    bool isCursorEnabled() const { return _cursorEnabled; }
    // Within the text only; the display is not refreshed.
    void moveCursorTo(std::size_t position);
    std::size_t getCursorPosition() const { return _cursorPosition; }
    void setCursorChar(char c) { _cursorChar = c; }
    char getCursorChar() const { return _cursorChar; }
    // Advances the blink clock; true while the cursor is visible (1 s after an edit, then every 0.5 s).
    bool blink(float dt);
    float getBlinkTime() const { return _cursorShowingTime; }

    void setPasswordMode(bool on) { _passwordMode = on; }
    bool isPasswordMode() const { return _passwordMode; }
    // An empty mask is refused; false when nothing changed.
    bool setPasswordMask(const std::string& mask);
    const std::string& getPasswordMask() const { return _passwordMask; }

    const std::string& getInputText() const { return _inputText; }
    std::size_t getCharCount() const { return _charCount; }
    void setPlaceholder(const std::string& text) { _placeholder = text; }
    const std::string& getPlaceholder() const { return _placeholder; }

    // Characters of a text: bytes not of the form 10xxxxxx.
    static std::size_t countCharacters(const std::string& text);

private:
    Shown display(const std::string& text);
    std::string withCursorMark(const std::string& display);
    void clearText();

    std::size_t _charCount = 0;
    std::string _inputText;
    std::string _placeholder;
    bool _passwordMode = false;
    std::string _passwordMask = "\u2022";
    bool _cursorEnabled = false;
    std::size_t _cursorPosition = 0;
    char _cursorChar = '|';
    float _cursorShowingTime = 0.f;
    bool _attached = false;
    bool _markWithBackspace = true;
    bool _selected = false;
};

} // namespace kiln
