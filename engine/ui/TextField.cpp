// The text field widget and its text node: keyboard attach and detach on touch, the maximum length in
// characters, the password display, font choice, and keyboard steps reported on the next frame.
//
// The text node is a protected child owned by the node tree; it is its own delegate once running.
// Main thread only.
#include "engine/ui/TextField.h"

#include <algorithm>
#include <cctype>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TextFieldInput.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/StringUtils.h"
#include "engine/math/AffineTransform.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutComponent.h"

namespace kiln::ui
{

namespace
{
const ObjectFactory::TypeRecord s_textFieldRecord("TextField",
                                                  [] { return static_cast<Ref*>(TextField::create()); });

// The selection's highlight: a light blue behind the letters, a little larger than they are.
const Color4B kSelectionColor(120, 170, 255, 110);
constexpr float kSelectionMargin = 2.f;

// Counts characters rather than bytes, as a signed wide number, so that it can be compared with
// and subtracted from the int limits without wrapping.
long long characters(const std::string& text)
{
    return static_cast<long long>(TextFieldInput::countCharacters(text));
}
} // namespace

// ---- Text node ----------------------------------------------------------------------------------------

UIKLTextField* UIKLTextField::create()
{
    auto* field = new UIKLTextField();
    if (!field->init())
    {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

void UIKLTextField::onEnter()
{
    TextFieldTTF::onEnter();
    // Set on entering a scene, replacing any delegate set before. From here on the hooks below
    // receive the keyboard steps and set the pending flags.
    setDelegate(this);
}

// Enforces the limit before the base class edits the text. A lone newline skips the limit, so that
// it can still close the keyboard when the field is full.
void UIKLTextField::insertText(const char* text, std::size_t length)
{
    if (text == nullptr)
        return;
    std::string part(text, length);
    if (part != "\n" && _maxLengthEnabled)
    {
        // A selected text is replaced.
        const long long current = isTextSelected() ? 0 : characters(getString());
        // Besides dropping input to a full field, this return guarantees that _maxLength - current
        // is at least 1 below, so the cast to an unsigned size cannot wrap, even for a negative
        // limit.
        if (current >= _maxLength)
        {
            if (isPasswordMode())
                setPasswordText(getString());
            return;
        }
        // With a limit of 5 and 3 characters present, "abcd" would make 7, so it is cut to its
        // first 2 characters, "ab".
        if (current + characters(part) > _maxLength)
            part = Helper::getSubStringOfUTF8String(part, 0, static_cast<std::size_t>(_maxLength - current));
    }
    TextFieldTTF::insertText(part.data(), part.size());
}

void UIKLTextField::setPasswordText(const std::string& text)
{
    long long count = characters(text);
    if (_maxLengthEnabled)
        count = std::min<long long>(count, std::max(_maxLength, 0));
    std::string shown;
    for (long long i = 0; i < count; ++i)
        shown += getPasswordMask();
    // Calls the Label version by name, so only the displayed letters change while getString still
    // returns the real text. With the mask "*", "abc" is shown as "***".
    Label::setString(shown);
}

void UIKLTextField::closeIME()
{
    (void)detachWithIME(); // nothing to release when not attached
}

bool UIKLTextField::onTextFieldAttachWithIME(TextFieldTTF*)
{
    // Only records the step; TextField::update reports it later. The flags are booleans, so
    // several steps of one kind between two updates become one event. Returning false lets the
    // step go ahead.
    _attachPending = true;
    return false;
}

bool UIKLTextField::onTextFieldDetachWithIME(TextFieldTTF*)
{
    _detachPending = true;
    return false;
}

bool UIKLTextField::onTextFieldInsertText(TextFieldTTF*, const char* text, std::size_t length)
{
    if (length == 1 && text != nullptr && text[0] == '\n')
        return false; // the text node goes on to close the keyboard
    _insertPending = true;
    // True refuses the insert. A selected text does not count against the limit, because the
    // insert will replace it.
    return _maxLengthEnabled && !isTextSelected() && static_cast<long long>(getCharCount()) >= _maxLength;
}

bool UIKLTextField::onTextFieldDeleteBackward(TextFieldTTF*, const char*, std::size_t)
{
    _deletePending = true;
    return false;
}

// ---- Widget -------------------------------------------------------------------------------------------

TextField* TextField::create()
{
    auto* widget = new TextField();
    if (!widget->init())
    {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize)
{
    TextField* widget = create();
    if (widget != nullptr)
    {
        // The name goes first, because setFontSize chooses how to apply the size from the font
        // type that setFontName determines.
        widget->setFontName(fontName);
        widget->setFontSize(fontSize);
        widget->setPlaceHolder(placeholder);
    }
    return widget;
}

bool TextField::init()
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    // Drawn at order -2, behind the text node at -1, and hidden until placeSelectionHighlight
    // finds a selection. The other code accepts a null highlight, so the field still works without
    // one.
    _selectionHighlight = RefPtr<LayerColor>(LayerColor::create(kSelectionColor, 0.f, 0.f));
    if (_selectionHighlight != nullptr)
    {
        _selectionHighlight->setVisible(false);
        addProtectedChild(_selectionHighlight.get(), -2, -1);
    }
    return true;
}

void TextField::initRenderer()
{
    _textFieldRenderer = UIKLTextField::create();
    addProtectedChild(_textFieldRenderer, -1, -1);
}

void TextField::onEnter()
{
    Widget::onEnter();
    // The per-frame update turns the pending flags into events and moves the highlight; without
    // it, listeners would hear nothing.
    scheduleUpdate();
}

// Follows changes that can alter the size of the text: it marks the layout stale and passes the
// renderer's current size to the widget.
void TextField::refit()
{
    _textFieldRendererAdaptDirty = true;
    updateContentSizeWithTextureSize(_textFieldRenderer->getContentSize());
}

// ---- Text ---------------------------------------------------------------------------------------------

void TextField::setString(const std::string& text)
{
    // Copied first, because setMaxLength and others pass getString(), a reference to the
    // renderer's own text, which the calls below change.
    std::string value = text;
    if (_textFieldRenderer->isMaxLengthEnabled() && characters(value) > _textFieldRenderer->getMaxLength())
        value = Helper::getSubStringOfUTF8String(
            value, 0, static_cast<std::size_t>(std::max(_textFieldRenderer->getMaxLength(), 0)));
    // In password mode the text is emptied and then inserted, so the new value replaces the old
    // one instead of being added to it. The insert goes through the hook once the node is its own
    // delegate, so the next update reports INSERT_TEXT.
    if (_textFieldRenderer->isPasswordMode())
    {
        _textFieldRenderer->setPasswordText(value);
        _textFieldRenderer->setString("");
        _textFieldRenderer->insertText(value.data(), value.size());
    }
    else
        _textFieldRenderer->setString(value);
    refit();
}

const std::string& TextField::getString() const
{
    return _textFieldRenderer->getString();
}

void TextField::setTextSelected(bool selected)
{
    _textFieldRenderer->setTextSelected(selected);
}

bool TextField::isTextSelected() const
{
    return _textFieldRenderer->isTextSelected();
}

void TextField::setPlaceHolder(const std::string& text)
{
    _textFieldRenderer->setPlaceholder(text);
    refit();
}

const std::string& TextField::getPlaceHolder() const
{
    return _textFieldRenderer->getPlaceholder();
}

void TextField::setFontName(const std::string& name)
{
    // Whether the file exists decides between a font file and a system font name, so a mistyped
    // path is treated as a system font.
    if (FileUtils::getInstance()->isFileExist(name))
    {
        std::string lower = name;
        // The characters go through unsigned char because tolower is undefined for negative values
        // other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The length check keeps size() - 4 from wrapping on short names. "a.FNT" has 5
        // characters, so the comparison starts at index 1 and finds ".fnt".
        if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".fnt") == 0)
        {
            (void)_textFieldRenderer->setBMFontFilePath(name, 0.f); // a bad font leaves the label empty
            _fontType = 2;
        }
        else
        {
            // Starts from the current configuration, so settings other than the path and size are
            // kept.
            TTFConfig config = _textFieldRenderer->getTTFConfig();
            config.fontFilePath = name;
            config.fontSize = static_cast<float>(_fontSize);
            (void)_textFieldRenderer->setTTFConfig(config); // as above
            _fontType = 1;
        }
    }
    else
    {
        _textFieldRenderer->setSystemFontName(name);
        // Tests the previous font type, so it has to come before _fontType is overwritten.
        if (_fontType == 1)
            _textFieldRenderer->requestSystemFontRefresh();
        _fontType = 0;
    }
    _fontName = name;
    refit();
}

void TextField::setFontSize(int size)
{
    if (_fontType == 2)
        _textFieldRenderer->setBMFontSize(static_cast<float>(size));
    else if (_fontType == 1)
    {
        TTFConfig config = _textFieldRenderer->getTTFConfig();
        config.fontSize = static_cast<float>(size);
        (void)_textFieldRenderer->setTTFConfig(config); // a bad font leaves the label empty
    }
    else
        _textFieldRenderer->setSystemFontSize(static_cast<float>(size));
    // Kept for the getter, for clones and for setFontName, which puts it into the configuration of
    // a TrueType font chosen later.
    _fontSize = size;
    refit();
}

void TextField::setTextColor(const Color4B& color)
{
    _textFieldRenderer->setTextColor(color);
}

void TextField::setTextHorizontalAlignment(TextHAlignment alignment)
{
    // The renderer takes both alignments in one call, so the other axis is read back and passed
    // unchanged.
    _textFieldRenderer->setAlignment(alignment, _textFieldRenderer->getVerticalAlignment());
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment)
{
    _textFieldRenderer->setAlignment(_textFieldRenderer->getHorizontalAlignment(), alignment);
}

void TextField::setCursorEnabled(bool enabled)
{
    _textFieldRenderer->enableCursor(enabled);
}

void TextField::setMaxLengthEnabled(bool enabled)
{
    // Changes only the flag: a text already over the limit stays until setString or setMaxLength
    // next runs.
    _textFieldRenderer->setMaxLengthEnabled(enabled);
}

bool TextField::isMaxLengthEnabled() const
{
    return _textFieldRenderer->isMaxLengthEnabled();
}

void TextField::setMaxLength(int length)
{
    _textFieldRenderer->setMaxLength(length);
    // Setting the text again applies the new limit, if limits are enabled: "hello" with a limit of
    // 3 becomes "hel". In password mode this also counts as an insert.
    setString(getString());
}

int TextField::getMaxLength() const
{
    return _textFieldRenderer->getMaxLength();
}

void TextField::setPasswordEnabled(bool enabled)
{
    _textFieldRenderer->setPasswordMode(enabled);
}

bool TextField::isPasswordEnabled() const
{
    return _textFieldRenderer->isPasswordMode();
}

void TextField::setPasswordStyleText(const std::string& text)
{
    _textFieldRenderer->setPasswordMask(text);
    // Setting the text again redraws it with the new mask when password mode is on.
    setString(getString());
}

const std::string& TextField::getPasswordStyleText() const
{
    return _textFieldRenderer->getPasswordMask();
}

void TextField::setTouchSize(const Size& size)
{
    _touchWidth = size.width;
    _touchHeight = size.height;
}

// ---- Keyboard and touches -----------------------------------------------------------------------------

void TextField::attachWithIME()
{
    (void)_textFieldRenderer->attachWithIME(); // refused when another delegate cannot let go
}

void TextField::didNotSelectSelf()
{
    (void)_textFieldRenderer->detachWithIME(); // nothing to release when not attached
}

bool TextField::hitTest(const Vec2& point, const Camera* camera, Vec3*) const
{
    if (!_useTouchArea)
        return Widget::hitTest(point, camera, nullptr);
    // Places the touch area so that its anchor point coincides with that of the content. With an
    // anchor of 0.5, a content width of 100 and a touch width of 140, x starts at 0.5 * (100 -
    // 140) = -20 and the area reaches 20 past both sides.
    const Vec2 origin(_anchorPoint.x * (_contentSize.width - _touchWidth),
                      _anchorPoint.y * (_contentSize.height - _touchHeight));
    return isScreenPointInRect(point, camera, getWorldToNodeTransform(),
                               Rect(origin, Size(_touchWidth, _touchHeight)), nullptr);
}

bool TextField::onTouchBegan(Touch* touch, Event* event)
{
    // Runs first, because _hitted is read right after it.
    const bool pass = Widget::onTouchBegan(touch, event);
    if (_hitted)
    {
        if (isFocusEnabled())
            requestFocus();
        // A touch into the field while it edits places the caret: the text stays, unselected.
        if (_textFieldRenderer->isAttached())
            _textFieldRenderer->setTextSelected(false);
        // Must follow the attached check: a first touch finds the field detached and keeps a
        // selection, so typing replaces the filled-in value. Attaching earlier would make that
        // same touch drop it.
        attachWithIME();
    }
    else
        didNotSelectSelf();
    return pass;
}

void TextField::dispatch(EventType type)
{
    RefPtr<TextField> keep(this); // a callback may remove the field from the scene
    if (_textFieldEventCallback)
        _textFieldEventCallback(this, type);
    if (_eventCallback)
        _eventCallback(this, static_cast<int>(type));
}

void TextField::placeSelectionHighlight()
{
    if (_selectionHighlight == nullptr)
        return;
    // An empty text has nothing to highlight, and without this test the whole-box case below would
    // apply to it.
    const bool selected = _textFieldRenderer->isTextSelected() && !_textFieldRenderer->getString().empty();
    _selectionHighlight->setVisible(selected);
    if (!selected)
        return;
    // The letters' boxes, less the caret mark (a backspace and the caret letter at the caret position).
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
    // The first letter's box sets the bounds directly; starting from the zeros would stretch the
    // result to the label's origin. Boxes spanning 5 to 15 and 16 to 24 in x give 5 to 24.
    bool found = false;
    const int length = _textFieldRenderer->getStringLength();
    const auto& info = _textFieldRenderer->getLayout().lettersInfo;
    const std::size_t caret = _textFieldRenderer->getCursorPosition();
    // The mark is present only while the caret is drawn, so the code at the caret position is
    // checked, after a bounds test. With the caret at 1, indices 1 and 2 are then skipped.
    const bool marked = caret < info.size() && info[caret].utf32Char == U'\b';
    for (int i = 0; i < length; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        if (marked && (at == caret || at == caret + 1))
            continue;
        const Sprite* letter = _textFieldRenderer->getLetter(i);
        if (letter == nullptr)
            continue;
        const Rect r = letter->getBoundingBox();
        left = found ? std::min(left, r.getMinX()) : r.getMinX();
        bottom = found ? std::min(bottom, r.getMinY()) : r.getMinY();
        right = found ? std::max(right, r.getMaxX()) : r.getMaxX();
        top = found ? std::max(top, r.getMaxY()) : r.getMaxY();
        found = true;
    }
    // A label drawn as one texture has no letters: its whole box.
    const Rect letters = found ? Rect(left, bottom, right - left, top - bottom)
                               : Rect(Vec2::ZERO, _textFieldRenderer->getContentSize());
    // The letter boxes are in the label's coordinates, while the highlight is a sibling of the
    // label, so the box is converted to the widget's coordinates.
    const Rect box = RectApplyTransform(letters, _textFieldRenderer->getNodeToParentTransform());
    // The margin is added on all four sides: a 40 by 12 box at (10, 5) becomes 44 by 16 at (8, 3).
    _selectionHighlight->setPosition(box.origin - Vec2(kSelectionMargin, kSelectionMargin));
    _selectionHighlight->setContentSize(
        Size(box.size.width + 2 * kSelectionMargin, box.size.height + 2 * kSelectionMargin));
}

void TextField::update(float)
{
    // Recomputed on each update, so the highlight follows edits, caret moves and layout changes
    // without being told about them.
    placeSelectionHighlight();
    if (_textFieldRenderer->getDetachWithIME())
    {
        // Here and below, the flag is cleared before the callback runs, so a step that the
        // callback itself causes is kept and reported rather than erased.
        _textFieldRenderer->setDetachWithIME(false);
        dispatch(EventType::DETACH_WITH_IME);
    }
    if (_textFieldRenderer->getAttachWithIME())
    {
        _textFieldRenderer->setAttachWithIME(false);
        dispatch(EventType::ATTACH_WITH_IME);
    }
    if (_textFieldRenderer->getDeleteBackward())
    {
        _textFieldRenderer->setDeleteBackward(false);
        // The size is refreshed before the event goes out, so that listeners see the widget
        // already matching the edited text.
        refit();
        dispatch(EventType::DELETE_BACKWARD);
    }
    if (_textFieldRenderer->getInsertText())
    {
        _textFieldRenderer->setInsertText(false);
        refit();
        dispatch(EventType::INSERT_TEXT);
    }
}

// ---- Sizes --------------------------------------------------------------------------------------------

Node* TextField::getVirtualRenderer()
{
    return _textFieldRenderer;
}

Size TextField::getVirtualRendererSize() const
{
    return _textFieldRenderer->getContentSize();
}

Size TextField::getAutoRenderSize()
{
    if (_ignoreSize)
        return _textFieldRenderer->getContentSize();
    // Zero dimensions lift the wrapping limits long enough to measure the text; the widget's size
    // is then put back, or the text would stay unwrapped.
    _textFieldRenderer->setDimensions(0, 0);
    const Size unwrapped = _textFieldRenderer->getContentSize();
    _textFieldRenderer->setDimensions(_contentSize.width, _contentSize.height);
    return unwrapped;
}

void TextField::onSizeChanged()
{
    Widget::onSizeChanged();
    _textFieldRendererAdaptDirty = true;
}

void TextField::adaptRenderers()
{
    if (!_textFieldRendererAdaptDirty)
        return;
    if (!_ignoreSize)
        _textFieldRenderer->setDimensions(_contentSize.width, _contentSize.height);
    // Centres the text node in the widget whether or not the size is ignored: a 200 by 40 widget
    // puts it at (100, 20).
    _textFieldRenderer->setPosition(Vec2(_contentSize.width / 2.f, _contentSize.height / 2.f));
    _textFieldRendererAdaptDirty = false;
}

// ---- Cloning ------------------------------------------------------------------------------------------

Widget* TextField::createCloneInstance()
{
    return TextField::create();
}

void TextField::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<TextField*>(widget);
    if (model == nullptr)
        return;
    UIKLTextField* source = model->_textFieldRenderer;
    setString(source->getString());
    setPlaceHolder(source->getPlaceholder());
    // The size goes before the name, because setFontName reads _fontSize when it builds a TrueType
    // configuration.
    setFontSize(model->_fontSize);
    setFontName(model->_fontName);
    _textFieldRenderer->setMaxLengthEnabled(source->isMaxLengthEnabled());
    _textFieldRenderer->setMaxLength(source->getMaxLength());
    // The two limit setters above act on the renderer directly and cut nothing, so the text is set
    // again to apply the copied limit.
    setString(getString());
    setPasswordEnabled(source->isPasswordMode());
    setPasswordStyleText(source->getPasswordMask());
    // The pending flags are copied after the last setString, because in password mode that call
    // can mark an insert on this field; copying now replaces such a mark with the model's state.
    _textFieldRenderer->setAttachWithIME(source->getAttachWithIME());
    _textFieldRenderer->setDetachWithIME(source->getDetachWithIME());
    _textFieldRenderer->setInsertText(source->getInsertText());
    _textFieldRenderer->setDeleteBackward(source->getDeleteBackward());
    _textFieldEventCallback = model->_textFieldEventCallback;
    _eventCallback = model->_eventCallback;
}

} // namespace kiln::ui
