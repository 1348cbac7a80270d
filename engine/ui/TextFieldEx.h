#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/base/RefPtr.h"

namespace kiln
{
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;
} // namespace kiln

namespace kiln::ui
{

// A single-line text input that draws its own caret: a touch inside opens the keyboard and puts the
// caret at the touched character, the arrow keys move it, and text is inserted and deleted at it. The
// label and the caret are children; the two listeners live until the field is destroyed. Caret
// positions are kept in characters, in bytes of the text and in bytes of what the label shows; in
// password mode the label shows one bullet per character. Main thread only.
class TextFieldEx : public Node, public IMEDelegate
{
public:
    using Callback = std::function<void()>;
    using PointCallback = std::function<void(const Vec2& scenePoint)>;

    // Autoreleased; never null.
    [[nodiscard]] static TextFieldEx* create(const std::string& placeholder, const std::string& fontName,
                                             float fontSize, float cursorWidth = 2.f,
                                             const Color4B& cursorColor = Color4B::WHITE);
    // Always true.
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize,
                             float cursorWidth, const Color4B& cursorColor);

    // Registers the touch and key listeners once; the control node's rectangle (this field's when null)
    // counts as inside.
    void enableIME(Node* control);

    virtual void setPlaceholderColor(const Color4B& color);
    virtual const Color4B& getPlaceholderColor() const { return _colorSpaceHolder; }
    virtual void setTextColor(const Color4B& color);
    virtual const Color4B& getTextColor() const { return _colorText; }
    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _inputText; }
    virtual void setPlaceholderText(const std::string& text);
    virtual const std::string& getPlaceholderText() const { return _placeHolder; }
    virtual void setPasswordEnabled(bool enabled);
    virtual bool isPasswordEnabled() const { return _secureTextEntry; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    // In characters; 0 means no limit.
    virtual long long getMaxLength() const { return _charLimit; }
    virtual void setMaxLength(long long limit) { _charLimit = limit; }

    // Keyboard input.
    void insertText(const char* text, size_t length) override;
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void deleteBackward() override;
    const std::string& getContentText() override { return _inputText; }
    bool attachWithIME() override;
    bool detachWithIME() override;
    void keyboardDidShow(IMEKeyboardNotificationInfo& info) override;
    void keyboardDidHide(IMEKeyboardNotificationInfo& info) override;

    void setEditable(bool editable) { _editable = editable; }
    bool isEditable() const { return _editable; }
    void setCursorColor(const Color3B& color);

    // Starts editing: keyboard, blinking caret, onOpenIME.
    void openIME();
    // Ends editing: caret hidden, keyboard released, onCloseIME.
    void closeIME();

    // Removes the character after the caret (the Delete keys).
    void handleDeleteKeyEvent();
    // Moves the caret one character left (-1) or right (+1); nothing past either end.
    void moveCursor(int direction);
    // Puts the caret before the first character whose end lies right of x (in the label's space).
    void moveCursorTo(float x);

    void setTextModifiedCallback(Callback callback) { _onTextModified = std::move(callback); }
    void setOpenIMECallback(Callback callback) { _onOpenIME = std::move(callback); }
    void setCloseIMECallback(Callback callback) { _onCloseIME = std::move(callback); }
    void setContinuousTouchCallback(PointCallback callback)
    {
        _continuousTouchCallback = std::move(callback);
    }
    void setContinuousTouchDelayTime(float seconds) { _continuousTouchDelayTime = seconds; }
    void setTouchCursorControlEnabled(bool enabled) { _touchCursorControlEnabled = enabled; }

    long long getCharCount() const { return _charCount; }
    int getInsertPosition() const { return _insertPos; }
    int getInsertPositionUtf8() const { return _insertPosUtf8; }
    int getCursorPositionInDisplay() const { return _cursorPos; }
    bool isCursorVisible() const { return _cursorVisible; }
    Label* getRenderLabel() const { return _renderLabel; }
    Sprite* getCursor() const { return _cursor; }
    // Shared by every field: set while the platform reports the keyboard on screen.
    static bool isKeyboardShown() { return s_keyboardShown; }
    static void setKeyboardShownForTesting(bool shown) { s_keyboardShown = shown; }

protected:
    TextFieldEx() = default;
    ~TextFieldEx() override;

private:
    std::string displayedText() const;
    // The shown text the caret moves over: what the label shows in password mode, else the text.
    std::string caretText() const;
    float textWidth(const std::string& text) const;
    void showPlaceholder();
    void placeCursorAtEnd();
    void placeCursorAtStart();
    void makeCursor(int width, int height, const Color4B& color);
    bool isInside(Touch* touch) const;
    bool onTouchBegan(Touch* touch);
    void onTouchEnded(Touch* touch);
    void cancelLongPress();

    long long _charLimit = 2147483647;
    Callback _onTextModified;
    Callback _onOpenIME;
    Callback _onCloseIME;
    std::string _fontName;
    float _fontSize = 24.f;
    bool _editable = true;
    Label* _renderLabel = nullptr; // a child
    long long _charCount = 0;
    std::string _inputText;
    std::string _placeHolder;
    Color4B _colorSpaceHolder = Color4B(166, 166, 166, 255);
    Color4B _colorText = Color4B(255, 255, 255, 255);
    bool _secureTextEntry = false;
    Sprite* _cursor = nullptr; // a child
    bool _cursorVisible = false;
    int _insertPos = 0;
    int _insertPosUtf8 = 0;
    int _cursorPos = 0;
    bool _enabled = true;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    RefPtr<EventListenerKeyboard> _kbdListener;
    Node* _control = nullptr; // not owned: the field itself or an ancestor
    bool _touchCursorControlEnabled = true;
    std::uint64_t _continuousTouchDelayTimerID = 0;
    float _continuousTouchDelayTime = 0.6f;
    PointCallback _continuousTouchCallback;

    static inline bool s_keyboardShown = false;
};

} // namespace kiln::ui
