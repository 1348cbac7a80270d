/*
 * Exercises an editable text field through direct input calls, caret moves, taps and key events,
 * and checks text, caret and callbacks together. The caret is followed in three measures that have
 * to agree: characters, bytes in the UTF-8 text, and bytes in the displayed string, which differs
 * from the text when bullets are shown. Callbacks append words to one shared list, so a test
 * clears it before the step whose calls it checks. Caret places are compared with the widths of
 * labels made in the same font.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/ui/TextFieldEx.h"
#include "tests/engine/ui/UITestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;

// The field and the measuring labels in width() share this font and size. If they differed, the
// expected caret places would no longer match the field.
constexpr const char* FONT = "Arial";
constexpr float SIZE = 20.f;

class TextFieldExTest : public testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        field = TextFieldEx::create("Name", FONT, SIZE);
        field->setContentSize(Size(300, 40));
        field->setPosition(Vec2(100, 100));
        scene->addChild(field);
        frame(); // the label takes its place
        field->setTextModifiedCallback([this] { calls.push_back("modified"); });
        field->setOpenIMECallback([this] { calls.push_back("open"); });
        field->setCloseIMECallback([this] { calls.push_back("close"); });
    }
    // The keyboard flag is static and outlives the field, so it is reset here to keep one test
    // from changing the next.
    void TearDown() override
    {
        TextFieldEx::setKeyboardShownForTesting(false);
        UITest::TearDown();
    }

    // The width of a prefix is the x at which the caret stands after it, as the label starts at x
    // = 0 in the field. Empty text is answered without making a label.
    static float width(const std::string& text)
    {
        return text.empty() ? 0.f : Label::createWithSystemFont(text, FONT, SIZE)->getContentSize().width;
    }
    // Hands the text straight to the field and not through the IME dispatcher, so tests can type
    // without opening the keyboard first.
    void type(const std::string& text) { field->insertText(text.data(), text.size()); }
    float caretX() const { return field->getCursor()->getPositionX(); }

    TextFieldEx* field = nullptr;
    std::vector<std::string> calls;
};

TEST_F(TextFieldExTest, ANewFieldShowsItsPlaceholderAndAcceptsAlmostAnyLength)
{
    // The largest value of a 32-bit signed integer.
    EXPECT_EQ(field->getMaxLength(), 2147483647);
    EXPECT_EQ(field->getRenderLabel()->getString(), "Name");
    EXPECT_EQ(field->getRenderLabel()->getTextColor(), Color4B(166, 166, 166, 255));
    EXPECT_EQ(field->getRenderLabel()->getPosition(), Vec2(0, 20))
        << "placed after creation, on the next frame";
    EXPECT_FALSE(field->getCursor()->isVisible());

    field->setMaxLength(0);
    const std::string longText(300, 'x');
    type(longText);
    EXPECT_EQ(field->getString(), longText) << "a limit of 0 accepts any length";
}

TEST_F(TextFieldExTest, TheLimitCutsInputToWholeCharacters)
{
    field->setMaxLength(5);
    type("abcd");
    // The literal is split because a hex escape takes in all hex digits that follow: written in
    // one piece, f would become part of \xA9. The limit counts characters, so the two bytes of é
    // use up the one place left.
    type("\xC3\xA9"
         "fg"); // é f g: only é fits
    EXPECT_EQ(field->getString(), "abcd\xC3\xA9");
    EXPECT_EQ(field->getCharCount(), 5);
    type("z");
    EXPECT_EQ(field->getString(), "abcd\xC3\xA9") << "input at the limit is ignored";
    // One call for each of the two insertions that added text, none for the ignored z.
    EXPECT_THAT(calls, ElementsAre("modified", "modified"));
}

TEST_F(TextFieldExTest, ALineFeedInsertsThePartBeforeItThenEndsEditing)
{
    field->openIME();
    // Drops the "open" call, so the list holds what typing causes.
    calls.clear();
    type("ab\ncd");
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_THAT(calls, ElementsAre("modified", "close"));
    EXPECT_FALSE(field->isCursorVisible());
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), nullptr);
}

TEST_F(TextFieldExTest, TheCaretStepsOverWholeCharactersOfSeveralBytes)
{
    // The caret starts at the end, at 3 characters and 6 bytes. A step left over € takes off three
    // bytes, 6 to 3, and one over é two, 3 to 1.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC"; // a é € : 1, 2 and 3 bytes
    type(text);
    EXPECT_EQ(field->getInsertPosition(), 3);
    EXPECT_EQ(field->getInsertPositionUtf8(), 6);

    struct Step
    {
        int direction;
        int characters;
        int bytes;
        std::string prefix;
    } steps[] = {
        {-1, 2, 3, "a\xC3\xA9"}, {-1, 1, 1, "a"}, {+1, 2, 3, "a\xC3\xA9"}, {-1, 1, 1, "a"},
        {-1, 0, 0, ""},          {-1, 0, 0, ""},  {+1, 1, 1, "a"},
    };
    for (const Step& step : steps)
    {
        field->moveCursor(step.direction);
        EXPECT_EQ(field->getInsertPosition(), step.characters);
        EXPECT_EQ(field->getInsertPositionUtf8(), step.bytes);
        // Without password mode the label shows the text itself, so the offset in the display
        // equals the one in the text.
        EXPECT_EQ(field->getCursorPositionInDisplay(), step.bytes);
        EXPECT_FLOAT_EQ(caretX(), width(step.prefix)) << step.prefix;
    }
    // From character 1 two steps reach the end at 3, and the third has nowhere to go.
    field->moveCursor(+1);
    field->moveCursor(+1);
    field->moveCursor(+1);
    EXPECT_EQ(field->getInsertPosition(), 3) << "nothing past the end";
}

TEST_F(TextFieldExTest, TypingAndDeletingHappenAtTheCaret)
{
    type("a\xE2\x82\xAC"
         "b");             // a € b
    field->moveCursor(-1); // before b
    type("\xC3\xA9");      // a € é b
    EXPECT_EQ(field->getString(), "a\xE2\x82\xAC\xC3\xA9"
                                  "b");
    // a, € and é lie before the caret: 1 + 3 + 2 = 6 bytes.
    EXPECT_EQ(field->getInsertPosition(), 3);
    EXPECT_EQ(field->getInsertPositionUtf8(), 6);

    field->deleteBackward(); // removes é
    EXPECT_EQ(field->getString(), "a\xE2\x82\xAC"
                                  "b");
    EXPECT_EQ(field->getInsertPositionUtf8(), 4);
    // Steps back over €, to byte 1, so that the forward deletion removes its three bytes and
    // leaves the caret after a.
    field->moveCursor(-1);
    field->handleDeleteKeyEvent(); // removes €, the caret keeps its character
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(field->getInsertPosition(), 1);
    EXPECT_EQ(field->getInsertPositionUtf8(), 1);
    EXPECT_EQ(field->getCharCount(), 2);
}

TEST_F(TextFieldExTest, DeletingPastEitherEndDoesNothing)
{
    type("ab");
    calls.clear();
    field->handleDeleteKeyEvent(); // caret at the end
    field->moveCursor(-1);
    field->moveCursor(-1);
    field->deleteBackward(); // caret at the start
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_TRUE(calls.empty());
}

TEST_F(TextFieldExTest, RemovingTheOnlyCharacterShowsThePlaceholder)
{
    field->setPlaceholderColor(Color4B(1, 2, 3, 255));
    // Backward and forward deletion both have to bring the placeholder back. The second round also
    // shows that typing after a placeholder restores the text colour.
    for (bool forward : {false, true})
    {
        type("\xE2\x82\xAC");
        EXPECT_EQ(field->getRenderLabel()->getTextColor(), Color4B(255, 255, 255, 255));
        if (forward)
        {
            field->moveCursor(-1);
            field->handleDeleteKeyEvent();
        }
        else
            field->deleteBackward();
        EXPECT_EQ(field->getString(), "");
        EXPECT_EQ(field->getCharCount(), 0);
        EXPECT_EQ(field->getInsertPosition(), 0);
        EXPECT_EQ(field->getRenderLabel()->getString(), "Name");
        EXPECT_EQ(field->getRenderLabel()->getTextColor(), Color4B(1, 2, 3, 255));
        EXPECT_FLOAT_EQ(caretX(), 0.f);
    }
}

TEST_F(TextFieldExTest, PasswordsShowOneBulletPerCharacter)
{
    const std::string bullet = "\u2022";
    field->setPasswordEnabled(true);
    type("abc");
    EXPECT_EQ(field->getRenderLabel()->getString(), bullet + bullet + bullet);

    // Between the second and the third bullet: after the second character.
    field->moveCursorTo(width(bullet + bullet) +
                        0.5f * (width(bullet + bullet + bullet) - width(bullet + bullet)) - 0.01f);
    // The point lies just short of the middle of the third bullet, so the caret goes to its left
    // side.
    EXPECT_EQ(field->getInsertPosition(), 2);
    EXPECT_EQ(field->getInsertPositionUtf8(), 2);
    // A bullet takes three bytes in UTF-8, so two of them are 6 in the display, while the text
    // "ab" before the caret has 2.
    EXPECT_EQ(field->getCursorPositionInDisplay(), 6);

    // Characters of several bytes: one bullet each, and the caret's byte offset stays in the text.
    field->setString("\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->getRenderLabel()->getString(), bullet + bullet);
    field->moveCursorTo(width(bullet) + 0.1f);
    EXPECT_EQ(field->getInsertPosition(), 1);
    EXPECT_EQ(field->getInsertPositionUtf8(), 2);
    type("x");
    EXPECT_EQ(field->getString(), "\xC3\xA9x\xC3\xA9");
    field->setPasswordEnabled(false);
    EXPECT_EQ(field->getRenderLabel()->getString(), "\xC3\xA9x\xC3\xA9");
    // é and x lie before the caret: two characters, three bytes. With the bullets gone the display
    // offset is the text's again.
    EXPECT_EQ(field->getInsertPosition(), 2);
    EXPECT_EQ(field->getCursorPositionInDisplay(), 3);
}

TEST_F(TextFieldExTest, SettingTheTextMovesACaretAtTheEndOnly)
{
    type("abc");
    field->setString("abcdef");
    EXPECT_EQ(field->getInsertPosition(), 6);
    EXPECT_EQ(field->getInsertPositionUtf8(), 6);
    field->moveCursor(-1);
    field->moveCursor(-1);
    field->setString("xy");
    EXPECT_EQ(field->getInsertPosition(), 4) << "a caret inside keeps its indices";
}

TEST_F(TextFieldExTest, TouchesOpenAndCloseEditingAndPlaceTheCaret)
{
    field->enableIME(nullptr);
    type("abcd");
    calls.clear();

    tap(Vec2(50, 300)); // outside
    EXPECT_THAT(calls, ElementsAre("close")) << "also when the field was not being edited";

    // The field spans (100, 100) to (400, 140); its label starts at its left edge.
    const float labelLeft = 100.f;
    // Just right of the border between b and c, so the caret lands after two characters.
    tap(Vec2(labelLeft + width("ab") + 0.1f, 120));
    EXPECT_THAT(calls, ElementsAre("close", "open"));
    EXPECT_TRUE(field->isCursorVisible());
    EXPECT_TRUE(field->getCursor()->isVisible());
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), field);
    EXPECT_EQ(field->getInsertPosition(), 2);

    // With the keyboard already shown for this field a touch only moves the caret.
    TextFieldEx::setKeyboardShownForTesting(true);
    // Inside the left half of a, so the caret goes before it. No second "open" is recorded.
    tap(Vec2(labelLeft + 1.f, 120));
    EXPECT_THAT(calls, ElementsAre("close", "open"));
    EXPECT_EQ(field->getInsertPosition(), 0);

    // Arrow keys move the caret while editing.
    EventKeyboard right(static_cast<EventKeyboard::KeyCode>(27), true);
    director->getEventDispatcher()->dispatchEvent(&right);
    EXPECT_EQ(field->getInsertPosition(), 1);
    EventKeyboard del(static_cast<EventKeyboard::KeyCode>(23), true);
    // The caret stands after a, so the key removes b, the character ahead of it.
    director->getEventDispatcher()->dispatchEvent(&del);
    EXPECT_EQ(field->getString(), "acd");
}

TEST_F(TextFieldExTest, HoldingATouchWhileEditingCallsTheLongPressOnce)
{
    field->enableIME(nullptr);
    std::vector<Vec2> presses;
    field->setContinuousTouchCallback([&](const Vec2& point) { presses.push_back(point); });
    field->openIME();

    Touch* touch = touchAt(Vec2(150, 120));
    dispatch(EventTouch::EventCode::BEGAN, touch);
    for (int i = 0; i < 30; ++i)
        frame(0.01f);
    EXPECT_TRUE(presses.empty()) << "0.3 s is not yet a long press";
    // Brings the hold to 0.9 s. The finger stays down after the long press has fired, which shows
    // that it does not repeat.
    for (int i = 0; i < 60; ++i)
        frame(0.01f);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_NEAR(presses[0].x, 150.f, 0.01f);
    EXPECT_NEAR(presses[0].y, 120.f, 0.01f);

    // Uses its own touch id, because the first finger has not been lifted.
    Touch* second = touchAt(Vec2(150, 120), 1);
    dispatch(EventTouch::EventCode::BEGAN, second);
    dispatch(EventTouch::EventCode::ENDED, second);
    // Waits a full second, longer than the 0.9 s in which the first touch fired, so a press still
    // pending would show.
    for (int i = 0; i < 100; ++i)
        frame(0.01f);
    EXPECT_EQ(presses.size(), 1u) << "a touch that ends cancels the pending long press";
}

TEST_F(TextFieldExTest, DisablingEndsEditingAndRefusesInput)
{
    field->openIME();
    calls.clear();
    field->setEnabled(false);
    EXPECT_THAT(calls, ElementsAre("close"));
    // This input comes by a direct call, so the field itself refuses it, not merely the closed
    // keyboard.
    type("a");
    EXPECT_EQ(field->getString(), "");
}

} // namespace
} // namespace kiln::ui
