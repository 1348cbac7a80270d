// The text input with its own caret: typing, backspace and forward delete at the caret, caret moves
// by key and by touch, the character limit, the placeholder and password display, and the listeners
// that open and close editing.
//
// The caret indices always name the same character boundary in the text (bytes), in what the label
// shows (bytes) and in characters; text widths are measured with a temporary label of the field's
// font. The label and the caret are children owned by the node tree; the listeners are held here and
// removed from the dispatcher on destruction. Main thread only.
#include "engine/ui/TextFieldEx.h"

#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/Label.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Log.h"
#include "engine/base/STimer.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"

namespace
{
// Draws a text input inside the scene and edits its text at a movable caret. Typed text arrives
// through insertText and deleteBackward, keys and touches through the listeners that enableIME
// registers. An edit that leaves some text builds a new string and hands it to setString, which
// refreshes the label and the character count but leaves the caret sprite where it is; moveCursor,
// moveCursorTo and the two place functions move that. The key listener reacts after openIME has
// raised the flag that marks editing as open, until closeIME clears it.
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{
constexpr const char* BULLET = "\u2022";
constexpr auto KEY_DELETE = static_cast<EventKeyboard::KeyCode>(23);
constexpr auto KEY_LEFT_ARROW = static_cast<EventKeyboard::KeyCode>(26);
constexpr auto KEY_RIGHT_ARROW = static_cast<EventKeyboard::KeyCode>(27);
constexpr auto KEY_KP_DELETE = static_cast<EventKeyboard::KeyCode>(46);

// UTF-8 bytes of the form 10xxxxxx continue a character. For "é", stored as C3 A9, C3 & C0 gives
// C0, a lead byte, while A9 & C0 gives 80, a continuation.
bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts lead bytes, so "aé" is 3 bytes but 2 characters. A letter followed by a separate
// combining accent counts as two, and the caret can stop between them.
long long countCharacters(const std::string& text)
{
    long long count = 0;
    for (char c : text)
        if (!isContinuation(c))
            ++count;
    return count;
}

// The byte offset of the character boundary before `offset` (its lead byte).
std::size_t previousBoundary(const std::string& text, std::size_t offset)
{
    if (offset > text.size())
        offset = text.size();
    while (offset > 0)
    {
        --offset;
        if (!isContinuation(text[offset]))
            break;
    }
    return offset;
}

// The byte offset after the character that starts at `offset`.
std::size_t nextBoundary(const std::string& text, std::size_t offset)
{
    if (offset >= text.size())
        return text.size();
    ++offset;
    while (offset < text.size() && isContinuation(text[offset]))
        ++offset;
    return offset;
}

// The byte offset of character `index` (the length for an index at or past the end).
std::size_t byteOffsetOfCharacter(const std::string& text, long long index)
{
    // Walks from the start, because characters differ in byte length: index 2 in "aéb" passes 1
    // and gives 3. A zero or negative index gives 0.
    std::size_t offset = 0;
    for (long long i = 0; i < index && offset < text.size(); ++i)
        offset = nextBoundary(text, offset);
    return offset;
}

// The first `count` characters of a text.
std::string firstCharacters(const std::string& text, long long count)
{
    return text.substr(0, byteOffsetOfCharacter(text, count));
}

Label* makeLabel(const std::string& text, const std::string& fontName, float fontSize, TextHAlignment h,
                 TextVAlignment v)
{
    if (FileUtils::getInstance()->isFileExist(fontName))
    {
        if (Label* label = Label::createWithTTF(text, fontName, fontSize, Size::ZERO, h, v))
            return label;
    }
    return Label::createWithSystemFont(text, fontName, fontSize, Size::ZERO, h, v);
}
} // namespace

// ---- Creation -----------------------------------------------------------------------------------------

TextFieldEx* TextFieldEx::create(const std::string& placeholder, const std::string& fontName, float fontSize,
                                 float cursorWidth, const Color4B& cursorColor)
{
    // The placeholder is set afterwards through setPlaceholderText, so that showPlaceholder also
    // gives the label its placeholder colour; initWithPlaceHolder sets none.
    auto* field = new TextFieldEx();
    (void)field->initWithPlaceHolder("", fontName, fontSize, cursorWidth, cursorColor); // always true
    field->autorelease();
    if (!placeholder.empty())
        field->setPlaceholderText(placeholder);
    return field;
}

bool TextFieldEx::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                      float fontSize, float cursorWidth, const Color4B& cursorColor)
{
    _placeHolder = placeholder;
    _renderLabel = makeLabel(placeholder, fontName, fontSize, TextHAlignment::CENTER, TextVAlignment::CENTER);
    // With the anchor at the left middle and the label at x = 0, a width measured in the label is
    // also the caret's x in the field.
    _renderLabel->setAnchorPoint(Vec2(0.f, 0.5f));
    addChild(_renderLabel);

    // The creator sets the content size after creation: place the label once it has.
    RefPtr<TextFieldEx> self(this);
    Director::getInstance()->getScheduler()->runOnMainThread(
        [self] { self->_renderLabel->setPosition(Vec2(0.f, self->getContentSize().height / 2.f)); });

    makeCursor(static_cast<int>(cursorWidth), static_cast<int>(fontSize), cursorColor);
    _fontName = fontName;
    _fontSize = fontSize;
    return true;
}

void TextFieldEx::makeCursor(int width, int height, const Color4B& color)
{
    // An opaque white block the caret colour tints.
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    // The size arrives cut to whole pixels, so a cursorWidth of 0.5 becomes 0. The texture then
    // gets no data, but the sprite is still created.
    if (width > 0 && height > 0)
    {
        const std::vector<unsigned char> white(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
        if (!texture->initWithData(white.data(), white.size(), backend::PixelFormat::RGBA8,
                                   backend::PixelFormat::RGBA8, width, height, false))
            logger.warning("the caret texture of {}x{} could not be made", width, height);
    }
    _cursor = Sprite::createWithTexture(texture.get());
    _cursor->setColor(Color3B(color.r, color.g, color.b));
    _cursor->setOpacity(color.a);
    addChild(_cursor);
    _cursor->setPosition(Vec2(0.f, getContentSize().height / 2.f));
    _cursor->setVisible(false);
    if (_insertPos == _charCount)
        placeCursorAtEnd();
}

TextFieldEx::~TextFieldEx()
{
    // The pending timer and both listeners hold a plain pointer to this field in their lambdas, so
    // they must go before the field does.
    cancelLongPress();
    if (!Director::hasInstance())
        return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (_kbdListener)
        dispatcher->removeEventListener(_kbdListener.get());
    if (_touchListener)
        dispatcher->removeEventListener(_touchListener.get());
}

void TextFieldEx::enableIME(Node* control)
{
    // An existing touch listener marks the set-up as done: a second call changes nothing, not even
    // the control node.
    if (_touchListener)
        return;
    _control = control != nullptr ? control : this;

    _touchListener = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    _touchListener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };

    _kbdListener = RefPtr<EventListenerKeyboard>(EventListenerKeyboard::create());
    _kbdListener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*)
    {
        // Other fields may hear the same key; a field whose caret is hidden ignores it.
        if (!_cursorVisible)
            return;
        if (code == KEY_DELETE || code == KEY_KP_DELETE)
            handleDeleteKeyEvent();
        else if (code == KEY_LEFT_ARROW)
            moveCursor(-1);
        else if (code == KEY_RIGHT_ARROW)
            moveCursor(1);
    };

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    dispatcher->addEventListenerWithSceneGraphPriority(_kbdListener.get(), this);
}

// ---- Text and looks -----------------------------------------------------------------------------------

std::string TextFieldEx::displayedText() const
{
    if (_inputText.empty())
        return _placeHolder;
    if (!_secureTextEntry)
        return _inputText;
    std::string bullets;
    // One bullet per character, not per byte: "aé" shows two bullets, which take 6 bytes in the
    // label against 3 in the text. This is why _cursorPos and _insertPosUtf8 are kept apart.
    for (long long i = countCharacters(_inputText); i > 0; --i)
        bullets += BULLET;
    return bullets;
}

std::string TextFieldEx::caretText() const
{
    // With no text the label shows the placeholder, which the caret must not walk through.
    if (_inputText.empty())
        return std::string();
    return _secureTextEntry ? _renderLabel->getString() : _inputText;
}

void TextFieldEx::showPlaceholder()
{
    _renderLabel->setTextColor(_colorSpaceHolder);
    _renderLabel->setString(_placeHolder);
}

void TextFieldEx::setString(const std::string& text)
{
    // The character limit is not applied here and the modified callback is not run; insertText
    // does both around its call.
    _inputText = text;
    if (_inputText.empty())
        showPlaceholder();
    else
    {
        _renderLabel->setTextColor(_colorText);
        _renderLabel->setString(displayedText());
    }

    const long long count = countCharacters(_inputText);
    // _charCount is still the old count here. A caret at the end stays at the end: for the
    // password "ab" its three indices become 2, 2 and 6. A caret further left keeps its indices,
    // so the text before it has to stay the same.
    if (_charCount == _insertPos)
    {
        _insertPos = static_cast<int>(count);
        _insertPosUtf8 = static_cast<int>(_inputText.size());
        _cursorPos = static_cast<int>(_renderLabel->getString().size());
        // The label holds the placeholder now, and its byte length says nothing about the caret.
        if (_inputText.empty())
            _cursorPos = 0;
    }
    _charCount = count;
}

void TextFieldEx::setPlaceholderText(const std::string& text)
{
    _placeHolder = text;
    if (_inputText.empty())
        showPlaceholder();
}

void TextFieldEx::setPlaceholderColor(const Color4B& color)
{
    _colorSpaceHolder = color;
    if (_inputText.empty())
        _renderLabel->setTextColor(color);
}

void TextFieldEx::setTextColor(const Color4B& color)
{
    _colorText = color;
    if (!_inputText.empty())
        _renderLabel->setTextColor(color);
}

void TextFieldEx::setPasswordEnabled(bool enabled)
{
    if (_secureTextEntry == enabled)
        return;
    _secureTextEntry = enabled;
    // At the end the sprite can go to the label's new width; elsewhere the text before the caret
    // is measured again, since bullets and letters differ in width.
    const bool atEnd = _insertPos == _charCount;
    setString(getString());
    if (atEnd)
        placeCursorAtEnd();
    else
        moveCursor(0); // the caret keeps its character; its byte offset in the display changed
}

void TextFieldEx::setEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    if (!enabled)
        closeIME();
    _enabled = enabled;
}

void TextFieldEx::setCursorColor(const Color3B& color)
{
    _cursor->setColor(color);
}

float TextFieldEx::textWidth(const std::string& text) const
{
    if (text.empty())
        return 0.f;
    Label* label = makeLabel(text, _fontName, _fontSize, TextHAlignment::LEFT, TextVAlignment::TOP);
    return label->getContentSize().width;
}

void TextFieldEx::placeCursorAtEnd()
{
    // Callers have checked that the caret is at the end. The test on _insertPos covers empty text,
    // where the label's width is that of the placeholder.
    const float x = _insertPos != 0 ? _renderLabel->getContentSize().width : 0.f;
    _cursor->setPosition(Vec2(x, getContentSize().height / 2.f));
}

void TextFieldEx::placeCursorAtStart()
{
    _cursor->setPosition(Vec2(0.f, getContentSize().height / 2.f));
    _insertPos = 0;
    _insertPosUtf8 = 0;
    _cursorPos = 0;
}

// ---- Editing ------------------------------------------------------------------------------------------

void TextFieldEx::insertText(const char* text, size_t length)
{
    if (!_editable || !_enabled || text == nullptr)
        return;
    if (_charLimit != 0 && _charCount >= _charLimit)
        return;

    std::string part(text, length);
    // Cut by characters, not bytes, to the room left: with a limit of 5 and 3 characters present,
    // "añb" is reduced to "añ".
    if (_charLimit != 0)
        part = firstCharacters(part, _charLimit - _charCount);
    bool lineFeed = false;
    // Input ends at the first line feed: "ab\ncd" inserts "ab", drops the rest and closes editing
    // after the modified callback.
    const std::size_t feed = part.find('\n');
    if (feed != std::string::npos)
    {
        part.resize(feed);
        lineFeed = true;
    }

    if (!part.empty())
    {
        const long long inserted = countCharacters(part);
        // With "ab" and the caret at 2, inserting "c" makes this 3, so setString leaves the
        // indices at 2 and moveCursor brings them and the sprite to 3. Had setString moved the
        // indices itself, moveCursor would refuse the step as past the end and the sprite would
        // stay behind.
        _charCount += inserted; // so the caret is not taken for one at the end
        std::string updated = _inputText;
        updated.insert(static_cast<std::size_t>(_insertPosUtf8), part);
        setString(updated);
        for (long long i = 0; i < inserted; ++i)
            moveCursor(1);
        if (_onTextModified)
            _onTextModified();
    }
    if (lineFeed)
        closeIME();
}

void TextFieldEx::deleteBackward()
{
    if (!_editable || !_enabled || _charCount == 0 || _inputText.empty() || _insertPosUtf8 == 0)
        return;
    const auto end = static_cast<std::size_t>(_insertPosUtf8);
    const std::size_t start = previousBoundary(_inputText, end);
    if (start == 0 && end == _inputText.size())
    {
        moveCursor(-1);
        _inputText.clear();
        _charCount = 0;
        showPlaceholder();
    }
    else
    {
        // The order matters. With "abc" and the caret at the end, the caret goes to 2 while
        // _charCount is still 3, so setString leaves it there. The other way round, setString
        // would put it at 2 and moveCursor would take it on to 1.
        std::string updated = _inputText;
        updated.erase(start, end - start);
        moveCursor(-1); // on the old text, whose prefix is unchanged
        setString(updated);
    }
    if (_onTextModified)
        _onTextModified();
}

void TextFieldEx::handleDeleteKeyEvent()
{
    if (!_editable || !_enabled || _charCount == 0 || _inputText.empty() || _insertPos == _charCount)
        return;
    const auto start = static_cast<std::size_t>(_insertPosUtf8);
    const std::size_t end = nextBoundary(_inputText, start);
    if (start == 0 && end == _inputText.size())
    {
        _inputText.clear();
        _charCount = 0;
        showPlaceholder();
        placeCursorAtStart();
    }
    else
    {
        // The caret stands before the removed character, so neither its indices nor the sprite
        // need to move: "a|bc" becomes "a|c" with _insertPos still 1.
        std::string updated = _inputText;
        updated.erase(start, end - start);
        setString(updated);
    }
    if (_onTextModified)
        _onTextModified();
}

void TextFieldEx::moveCursor(int direction)
{
    const long long p = static_cast<long long>(_insertPos) + direction;
    if (p == 0)
    {
        placeCursorAtStart();
        return;
    }
    if (p < 0 || p > _charCount)
        return;

    // Each offset advances by one character in its own string: with the password "éa" and the
    // caret at 0, a step right takes _insertPosUtf8 to 2 and _cursorPos to 3.
    const std::string shown = caretText();
    std::size_t textOffset = static_cast<std::size_t>(_insertPosUtf8);
    std::size_t shownOffset = static_cast<std::size_t>(_cursorPos);
    if (direction < 0)
    {
        textOffset = previousBoundary(_inputText, textOffset);
        shownOffset = previousBoundary(shown, shownOffset);
    }
    else if (direction > 0)
    {
        textOffset = nextBoundary(_inputText, textOffset);
        shownOffset = nextBoundary(shown, shownOffset);
    }
    else
    {
        // Re-derive both offsets from the character index (the display changed).
        textOffset = byteOffsetOfCharacter(_inputText, p);
        shownOffset = byteOffsetOfCharacter(shown, p);
    }
    const std::string prefix = shown.substr(0, shownOffset);
    _cursor->setPosition(Vec2(textWidth(prefix), getContentSize().height / 2.f));
    _insertPosUtf8 = static_cast<int>(textOffset);
    _cursorPos = static_cast<int>(prefix.size());
    _insertPos = static_cast<int>(p);
}

void TextFieldEx::moveCursorTo(float x)
{
    const std::string shown = caretText();
    if (shown.empty())
    {
        placeCursorAtStart();
        return;
    }
    // Starts from the full text and drops characters from the end until the rest is no wider than
    // x. With widths of 10, 20 and 30 for "a", "ab" and "abc", x = 25 stops at "ab", index 2; x =
    // 40 leaves the caret at the end.
    std::string prefix = shown;
    long long index = _charCount;
    float width = textWidth(prefix);
    while (width > x)
    {
        prefix.resize(previousBoundary(prefix, prefix.size()));
        --index;
        // Without this exit a negative x would keep the loop running, since the empty prefix has
        // width 0, which is still larger.
        if (prefix.empty())
        {
            index = 0;
            width = 0.f;
            break;
        }
        width = textWidth(prefix);
    }
    _insertPos = static_cast<int>(index);
    // For the password "abc" and index 2 the prefix is 6 bytes of bullets, so _cursorPos is 6
    // while _insertPosUtf8 has to be 2.
    _cursorPos = static_cast<int>(prefix.size());
    // In password mode the display has other bytes per character than the text.
    _insertPosUtf8 =
        static_cast<int>(_secureTextEntry ? byteOffsetOfCharacter(_inputText, index) : prefix.size());
    _cursor->setPosition(Vec2(width, getContentSize().height / 2.f));
}

// ---- Keyboard -----------------------------------------------------------------------------------------

bool TextFieldEx::attachWithIME()
{
    const bool attached = IMEDelegate::attachWithIME();
    if (attached)
        Director::getInstance()->setKeyboardShown(true);
    return attached;
}

bool TextFieldEx::detachWithIME()
{
    const bool detached = IMEDelegate::detachWithIME();
    if (detached)
        Director::getInstance()->setKeyboardShown(false);
    return detached;
}

void TextFieldEx::keyboardDidShow(IMEKeyboardNotificationInfo&)
{
    s_keyboardShown = true;
}

void TextFieldEx::keyboardDidHide(IMEKeyboardNotificationInfo&)
{
    s_keyboardShown = false;
}

void TextFieldEx::openIME()
{
    (void)attachWithIME(); // editing starts even when another delegate keeps the keyboard
    // The text may have changed since the caret was last placed, and setString does not move the
    // sprite.
    if (_insertPos == _charCount)
        placeCursorAtEnd();
    _cursorVisible = true;
    _cursor->setVisible(true);
    if (Blink* blink = Blink::create(1.0f, 1))
        _cursor->runAction(RepeatForever::create(blink));
    if (_onOpenIME)
        _onOpenIME();
}

void TextFieldEx::closeIME()
{
    // The close callback runs on each call, also when editing was not open, as after a touch
    // outside an idle field.
    _cursor->setVisible(false);
    _cursorVisible = false;
    _cursor->stopAllActions();
    (void)detachWithIME(); // nothing to release when not attached
    if (_onCloseIME)
        _onCloseIME();
}

// ---- Touches ------------------------------------------------------------------------------------------

bool TextFieldEx::isInside(Touch* touch) const
{
    // A hidden ancestor hides the field too. Touches on a hidden, disabled or read-only field
    // count as outside, so onTouchEnded closes editing for them.
    for (const Node* node = this; node != nullptr; node = node->getParent())
        if (!node->isVisible())
            return false;
    if (!_editable || !_enabled)
        return false;
    const Node* control = _control != nullptr ? _control : this;
    const Vec2 point = control->convertTouchToNodeSpace(touch);
    return Rect(Vec2::ZERO, control->getContentSize()).containsPoint(point);
}

void TextFieldEx::cancelLongPress()
{
    if (_continuousTouchDelayTimerID != 0)
    {
        stimer::kill(_continuousTouchDelayTimerID, true);
        _continuousTouchDelayTimerID = 0;
    }
}

bool TextFieldEx::onTouchBegan(Touch* touch)
{
    cancelLongPress();
    if (isInside(touch) && _cursorVisible && _continuousTouchCallback)
    {
        // Copied now, so the callback gets the point where the finger went down.
        const Vec2 location = touch->getLocation();
        _continuousTouchDelayTimerID = stimer::delay(
            _continuousTouchDelayTime,
            [this, location]
            {
                // Cleared first, because the timer has fired and cancelLongPress must not kill its
                // ID later. The callback is tested again because it can be replaced during the
                // delay.
                _continuousTouchDelayTimerID = 0;
                if (_continuousTouchCallback)
                    _continuousTouchCallback(location);
            },
            true);
    }
    // Accepted even outside the field, because onTouchEnded is where a touch elsewhere closes
    // editing.
    return true;
}

void TextFieldEx::onTouchEnded(Touch* touch)
{
    cancelLongPress();
    if (!isInside(touch))
    {
        closeIME();
        return;
    }
    // s_keyboardShown may be true on account of another field; the caret flag tells whether this
    // one is being edited.
    if (!(s_keyboardShown && _cursorVisible))
        openIME();
    // Runs after openIME, which may put the caret at the end, so that the touched character
    // decides.
    if (_touchCursorControlEnabled)
        moveCursorTo(_renderLabel->convertToNodeSpace(touch->getLocation()).x);
}

} // namespace kiln::ui
