#pragma once

#include <functional>
#include <string>

#include "engine/2d/LabelLayout.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/TextFieldTTF.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

namespace kiln::ui
{

// The keyboard text node of a text field widget: a maximum length in characters, the password display
// and four flags that record the keyboard's steps until the widget reports them on the next frame. It
// becomes its own delegate once it is in a running scene. Main thread only.
class UIKLTextField : public TextFieldTTF, public TextFieldDelegate
{
public:
    // An autoreleased text node without a font applied.
    [[nodiscard]] static UIKLTextField* create();

    void onEnter() override;
    // Cut to the maximum length (whole characters) before the text node inserts it.
    void insertText(const char* text, std::size_t length) override;

    // Shows one password style text per character of the text (at most the maximum length), leaving
    // the edited text as it is.
    void setPasswordText(const std::string& text);
    void closeIME();

    void setMaxLengthEnabled(bool enabled) { _maxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }

    bool getAttachWithIME() const { return _attachPending; }
    void setAttachWithIME(bool pending) { _attachPending = pending; }
    bool getDetachWithIME() const { return _detachPending; }
    void setDetachWithIME(bool pending) { _detachPending = pending; }
    bool getInsertText() const { return _insertPending; }
    void setInsertText(bool pending) { _insertPending = pending; }
    bool getDeleteBackward() const { return _deletePending; }
    void setDeleteBackward(bool pending) { _deletePending = pending; }

    // The hooks the text node asks (true refuses), in the text field's own names.
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender);
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender);
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, std::size_t length);
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* deleted, std::size_t length);

    bool onAttachRequest(TextFieldTTF* sender) override { return onTextFieldAttachWithIME(sender); }
    bool onDetachRequest(TextFieldTTF* sender) override { return onTextFieldDetachWithIME(sender); }
    bool onInsert(TextFieldTTF* sender, const char* text, std::size_t length) override
    {
        return onTextFieldInsertText(sender, text, length);
    }
    bool onDeleteBackward(TextFieldTTF* sender, const char* deleted, std::size_t length) override
    {
        return onTextFieldDeleteBackward(sender, deleted, length);
    }

protected:
    UIKLTextField() = default;
    ~UIKLTextField() override = default;

private:
    bool _maxLengthEnabled = false;
    int _maxLength = 0;
    bool _attachPending = false;
    bool _detachPending = false;
    bool _insertPending = false;
    bool _deletePending = false;
};

// A widget for typing text: a touch inside attaches the keyboard through the input-method dispatcher,
// a touch outside detaches it; the text node edits and draws the text (a protected child). Keyboard
// steps are reported one frame later, from the per-frame update: detach, attach, delete, insert.
// Main thread only.
class TextField : public Widget
{
public:
    enum class EventType
    {
        ATTACH_WITH_IME = 0,
        DETACH_WITH_IME = 1,
        INSERT_TEXT = 2,
        DELETE_BACKWARD = 3,
    };
    using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

    [[nodiscard]] static TextField* create();
    // With a placeholder, font name (a file or a system font) and size; null on failure.
    [[nodiscard]] static TextField* create(const std::string& placeholder, const std::string& fontName,
                                           int fontSize);

    std::string getDescription() const override { return "TextField"; }
    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    bool hitTest(const Vec2& point, const Camera* camera, Vec3* hit) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    // Cut to the maximum length; in password mode the text is inserted, which is reported as an insert.
    void setString(const std::string& text);
    const std::string& getString() const;
    // Selects the whole text, as a filled-in value: what is typed next replaces it. Attaching keeps the
    // selection; a touch into the attached field, a caret move, detaching or setString drops it. While
    // selected, a highlight lies behind the text's letters (from the next frame on).
    void setTextSelected(bool selected);
    bool isTextSelected() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const;
    // An existing file is a bitmap font (".fnt", in any case) or a TrueType font; anything else a system
    // font name.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }
    // 0 system font, 1 TrueType file, 2 bitmap font file.
    int getFontType() const { return _fontType; }
    void setTextColor(const Color4B& color);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    void setCursorEnabled(bool enabled);
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const;
    // Cuts the current text to the new limit at once.
    void setMaxLength(int length);
    int getMaxLength() const;
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const;
    void setPasswordStyleText(const std::string& text);
    const std::string& getPasswordStyleText() const;
    // The touch area around the anchor point, used instead of the content rectangle when enabled.
    void setTouchSize(const Size& size);
    Size getTouchSize() const { return Size(_touchWidth, _touchHeight); }
    void setTouchAreaEnabled(bool enabled) { _useTouchArea = enabled; }
    void attachWithIME();
    // The text-field events; the widget's generic callback follows with the same code.
    void addEventListener(const ccTextFieldCallback& callback) { _textFieldEventCallback = callback; }
    using Widget::addEventListener;

    // The touch began outside: the keyboard is detached.
    virtual void didNotSelectSelf();
    // The unwrapped size of the text (the renderer's own size when ignoring the custom size).
    virtual Size getAutoRenderSize();

    UIKLTextField* getRenderer() const { return _textFieldRenderer; }
    // The selection's highlight (borrowed; a protected child), shown while the text is selected.
    Node* getSelectionHighlight() const { return _selectionHighlight.get(); }

protected:
    TextField() = default;
    ~TextField() override = default;

    void onSizeChanged() override;
    void initRenderer() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // A protected child; a subclass that makes its own renderer in `initRenderer` stores it here.
    UIKLTextField* _textFieldRenderer = nullptr;

private:
    void refit();
    void dispatch(EventType type);
    void placeSelectionHighlight();

    float _touchWidth = 0.f;
    float _touchHeight = 0.f;
    bool _useTouchArea = false;
    ccTextFieldCallback _textFieldEventCallback;
    bool _textFieldRendererAdaptDirty = true;
    std::string _fontName = "Thonburi";
    int _fontSize = 10;
    int _fontType = 0; // 0 system font, 1 TrueType file, 2 bitmap font file
    RefPtr<LayerColor> _selectionHighlight;
};

} // namespace kiln::ui
