/*
 * Drives the editing state of a text field directly, with no label, font or view behind it. An
 * edit returns whether it was accepted and fills a Shown with the text to draw, which can differ
 * from the stored input by a placeholder, a password mask or a cursor mark. Many tests start from
 * one of two helpers, a field attached with its cursor on or one whose text was selected before
 * attaching. Cursor positions count characters, not bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/TextFieldInput.h"
#include "engine/base/Log.h"

namespace kiln
{
namespace
{

using Shown = TextFieldInput::Shown;

// A field that is attached with its cursor on, as while typing.
TextFieldInput typing(const std::string& text)
{
    TextFieldInput field;
    field.setPlaceholder("name");
    field.enableCursor(true);
    Shown shown;
    field.attach(shown);
    field.setString(text);
    return field;
}

TEST(TextFieldInputTest, PlaceholderShowsWhileEmptyUnlessTheCursorIsShown)
{
    TextFieldInput field;
    field.setPlaceholder("name");
    Shown shown = field.setString("");
    EXPECT_TRUE(shown.placeholder);
    EXPECT_EQ(shown.text, "name");
    shown = field.setString("ab");
    EXPECT_FALSE(shown.placeholder);
    EXPECT_EQ(shown.text, "ab");

    // With the cursor on and attached, the mark takes the placeholder's place: a backspace
    // character and a bar, or the bar alone.
    TextFieldInput cursor = typing("");
    shown = cursor.refresh();
    EXPECT_FALSE(shown.placeholder);
    EXPECT_EQ(shown.text, "\b|") << "the mark alone, on a field with no text";
    cursor.setMarkWithBackspace(false);
    EXPECT_EQ(cursor.refresh().text, "|");
}

TEST(TextFieldInputTest, TypingInsertsAtTheCursor)
{
    TextFieldInput field = typing("hllo");
    field.moveCursorTo(1);
    Shown shown;
    // The inserted letter is one character but two bytes in UTF-8: the cursor goes from 1 to 2 and
    // the count from 4 to 5, while the stored string grows from 4 to 6 bytes.
    ASSERT_TRUE(field.insert("\u00E9", shown));
    EXPECT_EQ(field.getInputText(), "h\u00E9llo");
    EXPECT_EQ(field.getCursorPosition(), 2u);
    EXPECT_EQ(shown.text, "h\u00E9\b|llo");
    EXPECT_EQ(field.getCharCount(), 5u);
    EXPECT_FLOAT_EQ(field.getBlinkTime(), 1.f);
}

TEST(TextFieldInputTest, ALineFeedEndsTheTypedText)
{
    bool lineFeed = false;
    EXPECT_EQ(TextFieldInput::cutAtLineFeed("ab\ncd", lineFeed), "ab");
    EXPECT_TRUE(lineFeed);
    // The flag is still true from the call before, so this also checks that it is cleared.
    EXPECT_EQ(TextFieldInput::cutAtLineFeed("ab", lineFeed), "ab");
    EXPECT_FALSE(lineFeed);
}

TEST(TextFieldInputTest, PasswordModeMasksEachCharacter)
{
    TextFieldInput field;
    field.setPasswordMode(true);
    EXPECT_EQ(field.setString("abc").text, "\u2022\u2022\u2022");
    EXPECT_EQ(field.getInputText(), "abc");
    // A mask is refused when it is empty or the same as the one in use, here the bullet a new
    // field starts with.
    EXPECT_FALSE(field.setPasswordMask(""));
    EXPECT_FALSE(field.setPasswordMask("\u2022"));
    ASSERT_TRUE(field.setPasswordMask("*"));
    EXPECT_EQ(field.refresh().text, "***");
}

TEST(TextFieldInputTest, BackspaceRemovesTheCharacterBeforeTheCursor)
{
    TextFieldInput field = typing("h\u00E9llo");
    field.moveCursorTo(2);
    EXPECT_EQ(field.lastCharacter(), "o") << "the delegate is offered the text's last character";
    Shown shown;
    // The cursor stands behind the accented letter, so both its bytes go together, although
    // lastCharacter named the o at the end.
    ASSERT_TRUE(field.deleteBackward(shown));
    EXPECT_EQ(field.getInputText(), "hllo");
    EXPECT_EQ(field.getCursorPosition(), 1u);

    TextFieldInput two = typing("ab");
    two.moveCursorTo(0);
    EXPECT_FALSE(two.deleteBackward(shown)) << "nothing before the cursor";
    EXPECT_EQ(two.getInputText(), "ab");
    // A text of one character is the exception: it is removed even with the cursor in front of it.
    TextFieldInput one = typing("a");
    one.moveCursorTo(0);
    ASSERT_TRUE(one.deleteBackward(shown));
    EXPECT_EQ(one.getInputText(), "");
    EXPECT_EQ(shown.text, "\b|");

    TextFieldInput plain;
    plain.setString("a\u00E9");
    ASSERT_TRUE(plain.deleteBackward(shown));
    EXPECT_EQ(plain.getInputText(), "a");
}

TEST(TextFieldInputTest, ControlKeysMoveAndDelete)
{
    TextFieldInput field = typing("abc");
    Shown shown;
    bool detach = false;
    EXPECT_FALSE(field.controlKey(27, shown, detach)) << "already at the end";
    ASSERT_TRUE(field.controlKey(21, shown, detach));
    EXPECT_EQ(field.getCursorPosition(), 0u);
    EXPECT_EQ(shown.text, "\b|abc");
    EXPECT_FALSE(field.controlKey(26, shown, detach)) << "already at the start";
    ASSERT_TRUE(field.controlKey(27, shown, detach));
    ASSERT_TRUE(field.controlKey(46, shown, detach));
    EXPECT_EQ(field.getInputText(), "ac");
    EXPECT_EQ(field.getCursorPosition(), 1u);
    ASSERT_TRUE(field.controlKey(24, shown, detach));
    EXPECT_EQ(field.getCursorPosition(), 2u);
    EXPECT_FALSE(field.controlKey(99, shown, detach));
    ASSERT_TRUE(field.controlKey(6, shown, detach));
    EXPECT_TRUE(detach);

    TextFieldInput noCursor;
    EXPECT_FALSE(noCursor.controlKey(21, shown, detach)) << "control keys need the cursor";
}

TEST(TextFieldInputTest, TextThatIsNotUtf8IsKeptAndTheEditRefused)
{
    // The byte C3 opens a two-byte sequence that the bracket cannot continue. The bracket also
    // ends the hex escape, which would otherwise swallow cd.
    const std::string broken = "ab\xC3(cd";
    TextFieldInput field = typing(broken);
    ScopedLogCapture capture;
    Shown shown;
    EXPECT_FALSE(field.insert("x", shown));
    EXPECT_EQ(field.getInputText(), broken);
    EXPECT_TRUE(capture.contains(
        "TEXTFIELD: the text is not well-formed UTF-8, kept as it is and the insertion refused"));
    field.moveCursorTo(2);
    EXPECT_FALSE(field.deleteBackward(shown));
    bool detach = false;
    // Deleting forward from 0 would touch just the plain a, yet the bad sequence further on blocks
    // it.
    field.moveCursorTo(0);
    EXPECT_FALSE(field.controlKey(46, shown, detach));
    EXPECT_EQ(field.getInputText(), broken);

    TextFieldInput valid = typing("ok");
    EXPECT_FALSE(valid.insert("\xFF", shown));
    // The explicit length keeps the zero byte and the b; built from the literal alone, the string
    // would end after a.
    EXPECT_FALSE(valid.insert(std::string("a\0b", 3), shown)) << "a zero byte would cut the text";
    EXPECT_EQ(valid.getInputText(), "ok");
    EXPECT_TRUE(capture.contains("TEXTFIELD: typed text is not well-formed UTF-8, refused"));
}

TEST(TextFieldInputTest, DeletingContinuationBytesStopsAtTheStart)
{
    // With no lead byte to find, the walk back has to end at the first byte, so all three count as
    // one character. Without a cursor this malformed text can still be deleted, unlike in the test
    // above.
    TextFieldInput field;
    field.setString("\x80\x80\x80");
    EXPECT_EQ(field.lastCharacter(), "\x80\x80\x80");
    Shown shown;
    ASSERT_TRUE(field.deleteBackward(shown));
    EXPECT_EQ(field.getInputText(), "");
}

TEST(TextFieldInputTest, TheCursorBlinksAfterASecond)
{
    TextFieldInput field = typing("a");
    Shown shown;
    // The insert sets the clock to 1 and each blink subtracts its step; the cursor shows while the
    // clock is positive. It runs 0.1, -0.1, -0.45, then -0.55 which becomes 0.5, then 0.1 and
    // -0.1.
    field.insert("b", shown);
    EXPECT_TRUE(field.blink(0.9f));
    EXPECT_FALSE(field.blink(0.2f)) << "hidden after one second";
    EXPECT_FALSE(field.blink(0.35f));
    EXPECT_TRUE(field.blink(0.1f)) << "past -0.5 it comes back as 0.5";
    EXPECT_TRUE(field.blink(0.4f));
    EXPECT_FALSE(field.blink(0.2f));
}

TEST(TextFieldInputTest, AttachingAndDetachingRefreshTheDisplay)
{
    TextFieldInput field;
    field.setPlaceholder("name");
    field.enableCursor(true);
    field.setString("ab");
    Shown shown;
    ASSERT_TRUE(field.attach(shown));
    EXPECT_EQ(shown.text, "ab\b|");
    EXPECT_FALSE(field.attach(shown));
    ASSERT_TRUE(field.detach(shown));
    EXPECT_EQ(shown.text, "ab");
    EXPECT_FALSE(field.detach(shown));
    field.enableCursor(false);
    EXPECT_EQ(field.getCursorPosition(), 0u);
}

// A filled-in text selected before the keyboard comes, as a field selects a value it was given.
TextFieldInput selectedThenAttached(const std::string& text, bool cursor = true)
{
    TextFieldInput field;
    field.enableCursor(cursor);
    field.setString(text);
    // Selecting has to follow setString: an empty text cannot be selected, and setting even the
    // same text again drops the selection.
    field.setSelected(true);
    Shown shown;
    field.attach(shown);
    return field;
}

TEST(TextFieldInputTest, TypingReplacesASelectedTextAndAttachingKeepsTheSelection)
{
    for (const bool cursor : {true, false})
    {
        SCOPED_TRACE(cursor ? "with a cursor" : "without a cursor");
        TextFieldInput field = selectedThenAttached("Alex Turner", cursor);
        EXPECT_TRUE(field.isSelected()) << "attaching keeps it";
        Shown shown;
        // The first insertion replaces all eleven selected characters and clears the selection, so
        // ira is then added behind the M.
        ASSERT_TRUE(field.insert("M", shown));
        EXPECT_EQ(field.getInputText(), "M");
        EXPECT_EQ(field.getCharCount(), 1u);
        EXPECT_FALSE(field.isSelected());
        ASSERT_TRUE(field.insert("ira", shown));
        EXPECT_EQ(field.getInputText(), "Mira") << "only the first character replaces";
        if (cursor)
        {
            EXPECT_EQ(field.getCursorPosition(), 4u);
            EXPECT_EQ(shown.text, "Mira\b|");
        }
    }

    TextFieldInput empty;
    empty.setSelected(true);
    EXPECT_FALSE(empty.isSelected()) << "nothing to select";
    TextFieldInput refused = selectedThenAttached("Alex");
    Shown shown;
    EXPECT_FALSE(refused.insert("\xFF", shown));
    EXPECT_EQ(refused.getInputText(), "Alex") << "a refused insertion keeps the selected text";
    EXPECT_TRUE(refused.isSelected());
}

TEST(TextFieldInputTest, StepsOverASelectionKeepOrRemoveTheText)
{
    struct Case
    {
        const char* step;
        int key; // a control key, or 0 for a backspace, -1 for a caret move, -2 for a detach, -3 for
                 // setString with the same text
        std::string text;
        std::size_t cursor;
    };
    // A selection collapses to one of its ends: home and left land at 0, end and right at 4. Right
    // is accepted here, although at the end of an unselected text it returns false.
    const Case cases[] = {
        {"backspace", 0, "", 0},       {"delete forward", 46, "", 0}, {"home", 21, "Alex", 0},
        {"left", 26, "Alex", 0},       {"end", 24, "Alex", 4},        {"right", 27, "Alex", 4},
        {"caret move", -1, "Alex", 1}, {"detach", -2, "Alex", 4},     {"set again", -3, "Alex", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        TextFieldInput field = selectedThenAttached("Alex");
        Shown shown;
        bool detach = false;
        if (c.key == 0)
            ASSERT_TRUE(field.deleteBackward(shown));
        else if (c.key == -1)
            field.moveCursorTo(1);
        else if (c.key == -2)
            ASSERT_TRUE(field.detach(shown));
        else if (c.key == -3)
            field.setString("Alex");
        else
            ASSERT_TRUE(field.controlKey(c.key, shown, detach));
        EXPECT_EQ(field.getInputText(), c.text);
        EXPECT_EQ(field.getCursorPosition(), c.cursor);
        EXPECT_FALSE(field.isSelected());
        // A probe for a leftover selection: Alex has to grow to 5 characters, where a selection
        // still held would leave 1.
        ASSERT_TRUE(field.insert("x", shown));
        EXPECT_EQ(field.getInputText().size(), c.text.size() + 1) << "the next character is inserted";
    }

    TextFieldInput field = selectedThenAttached("Alex");
    Shown shown;
    bool detach = false;
    ASSERT_TRUE(field.controlKey(6, shown, detach));
    EXPECT_TRUE(detach) << "the escape key still detaches";
    field.refresh();
    EXPECT_TRUE(field.isSelected()) << "showing the text again keeps the selection";
}

} // namespace
} // namespace kiln
