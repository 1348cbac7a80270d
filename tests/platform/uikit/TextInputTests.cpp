/*
 * Checks how text is measured in UTF-16 units and how text fields pass the keyboard between them.
 * Text is held as UTF-8 while ranges count UTF-16 units, so the first test fixes the conversion,
 * broken sequences included. The second walks two fields through focus, typing and release; they
 * share one delegate whose answers are switched between steps, and each step builds on the state
 * left by the one before.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/uikit/Keyboard.h"
#include "platform/uikit/TextInput.h"

namespace platform::uikit
{
namespace
{

TEST(TextInputTest, LengthsAndPrefixesCountUtf16UnitsInWholeCharacters)
{
    struct Case
    {
        std::string text;
        std::size_t units;
        std::size_t prefixUnits;
        std::string prefix;
    };
    // The prefix is the longest start that fits without splitting a character: "a", a two-unit
    // character and "b" make 4 units, so 2 units hold only "a" and 3 hold both. Some literals are
    // split because a following "a" or "b" would be read as part of the hex escape.
    const Case cases[] = {
        {"", 0, 3, ""},
        {"abc", 3, 2, "ab"},
        {"\xC3\xA9t\xC3\xA9", 3, 2, "\xC3\xA9t"}, // two-byte letters, one unit each
        {"a\xF0\x9F\x98\x80"
         "b",
         4, 2, "a"}, // a four-byte character is two units
        {"a\xF0\x9F\x98\x80"
         "b",
         4, 3, "a\xF0\x9F\x98\x80"},
        {"\xE2\x82\xAC\xE2\x82", 3, 5, "\xE2\x82\xAC\xE2\x82"}, // a cut sequence: a unit per byte
        {"\xFF"
         "a",
         2, 1, "\xFF"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(utf16Length(c.text), c.units) << c.text;
        EXPECT_EQ(utf16Prefix(c.text, c.prefixUnits), c.prefix) << c.text;
    }
}

// Answers as its members say and counts what it was asked.
struct Delegate : UITextFieldDelegate
{
    bool textFieldShouldBeginEditing(UITextField*) override { return begin; }
    bool textFieldShouldEndEditing(UITextField*) override { return end; }
    bool textFieldShouldReturn(UITextField*) override { return false; }
    bool textFieldShouldChangeCharactersInRange(UITextField*, NSRange range, const std::string&) override
    {
        // Stored before answering, so a refused change leaves its range here too.
        lastRange = range;
        return change;
    }
    bool begin = true;
    bool end = true;
    bool change = true;
    NSRange lastRange;
};

TEST(TextInputTest, TheFirstResponderHasTheKeyboardAndTypingAsksTheDelegateFirst)
{
    UITextField first;
    UITextField second;
    Delegate delegate;
    first.setDelegate(&delegate);
    second.setDelegate(&delegate);
    int changes = 0;
    first.addTarget([&](UITextField*) { ++changes; }, UITextField::UIControlEventEditingChanged);

    delegate.begin = false;
    EXPECT_FALSE(first.becomeFirstResponder());
    EXPECT_FALSE(isSystemKeyboardVisible());
    delegate.begin = true;
    ASSERT_TRUE(first.becomeFirstResponder());
    EXPECT_TRUE(isSystemKeyboardVisible());

    // These are three bytes but two UTF-16 units, so the "!" goes in at location 2, not 3.
    EXPECT_TRUE(first.typeText("h\xC3\xA9"));
    EXPECT_TRUE(first.typeText("!"));
    EXPECT_EQ(delegate.lastRange.location, 2u) << "at the end, in UTF-16 units";
    delegate.change = false;
    EXPECT_FALSE(first.typeText("x"));
    EXPECT_EQ(first.text(), "h\xC3\xA9!");
    // The event comes once for each accepted typeText(), however many characters it adds, and not
    // for the refused one.
    EXPECT_EQ(changes, 2);

    ASSERT_TRUE(second.becomeFirstResponder()) << "takes over from the first";
    EXPECT_FALSE(first.isFirstResponder());
    delegate.end = false;
    EXPECT_FALSE(second.resignFirstResponder());
    delegate.end = true;
    EXPECT_TRUE(second.resignFirstResponder());
    EXPECT_FALSE(isSystemKeyboardVisible());
}

} // namespace
} // namespace platform::uikit
