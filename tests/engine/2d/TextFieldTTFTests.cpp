/*
 * Tests the text field label inside a running engine, with a view that records the keyboard state
 * and a delegate that records what the field offers it. Typed text, backspaces and control keys go
 * through the shared IMEDispatcher, so the tests attach the field before sending them. They then
 * look at the stored string, the shown string and the colour or opacity of letters. Blinking is
 * timed by calling update with chosen steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/TextFieldTTF.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "tests/engine/2d/TextTestSupport.h"

namespace kiln
{
namespace
{

using testing::GameFonts;

// Records what it is offered; swallows what it is told to.
class RecordingDelegate : public TextFieldDelegate
{
public:
    // True means refusal here: it stops the attach, and true from onInsert keeps a line feed from
    // ending the editing. False from onDeleteBackward lets the deletion go on.
    bool onAttachRequest(TextFieldTTF*) override { return refuseAttach; }
    bool onInsert(TextFieldTTF*, const char* text, std::size_t length) override
    {
        inserted.emplace_back(text, length);
        return swallowLineFeed && std::string(text, length) == "\n";
    }
    bool onDeleteBackward(TextFieldTTF*, const char* text, std::size_t length) override
    {
        deleted.emplace_back(text, length);
        return false;
    }

    bool refuseAttach = false;
    bool swallowLineFeed = false;
    std::vector<std::string> inserted;
    std::vector<std::string> deleted;
};

// A headless view that remembers whether the keyboard is shown.
class KeyboardView : public GLView
{
public:
    void setIMEKeyboardState(bool shown) override { keyboardShown = shown; }
    bool keyboardShown = false;
};

class TextFieldTTFTest : public testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        view = RefPtr<KeyboardView>::adopt(new KeyboardView());
        ASSERT_TRUE(
            startup()->attachView({.kind = ViewKind::plain, .width = 480, .height = 320, .plainView = view}));
        // The font path is relative to the resource root that TextTest::SetUp fills, so the field
        // is made after that call.
        field = RefPtr<TextFieldTTF>(TextFieldTTF::textFieldWithPlaceHolder("Name", GameFonts::roboto, 20.f));
        field->setDelegate(&delegate);
    }
    void TearDown() override
    {
        // Released first, because the base class then purges the font atlases and shuts down the
        // engine the field was built on.
        field = nullptr;
        TextTest::TearDown();
    }

    void type(const std::string& text)
    {
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    }

    RefPtr<KeyboardView> view;
    RecordingDelegate delegate;
    RefPtr<TextFieldTTF> field;
};

TEST_F(TextFieldTTFTest, ShowsThePlaceholderInItsColour)
{
    EXPECT_EQ(field->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(field->getShownText(), "Name");
    // The qualified call reads the colour the label draws with, which stays the placeholder's grey
    // while the field is empty.
    EXPECT_EQ(field->Label::getTextColor(), Color4B(127, 127, 127, 255));
    field->setTextColor(Color4B(255, 0, 0, 255));
    EXPECT_EQ(field->Label::getTextColor(), Color4B(127, 127, 127, 255)) << "nothing visible changes yet";
}

TEST_F(TextFieldTTFTest, ALineFeedEndsEditing)
{
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(view->keyboardShown);
    type("ab\n");
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(view->keyboardShown) << "detached, the keyboard hidden";
    EXPECT_EQ(field->Label::getTextColor(), Color4B::WHITE);

    delegate.swallowLineFeed = true;
    ASSERT_TRUE(field->attachWithIME());
    type("c\n");
    EXPECT_TRUE(field->isAttached());
    // The list runs on over both halves of the test. Typed text arrives split, with the line feed
    // as an insertion of its own.
    EXPECT_EQ(delegate.inserted, (std::vector<std::string>{"ab", "\n", "c", "\n"}));
}

TEST_F(TextFieldTTFTest, PasswordModeMasksWhatIsShown)
{
    field->setPasswordMode(true);
    ASSERT_TRUE(field->attachWithIME());
    type("abc");
    EXPECT_EQ(field->getShownText(), "\u2022\u2022\u2022");
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_EQ(delegate.inserted, std::vector<std::string>{"abc"});
}

TEST_F(TextFieldTTFTest, TheCursorMarkShowsWhileAttached)
{
    field->enableCursor(true);
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_EQ(field->getShownText(), "\b|");
    type("h\u00E9llo");
    field->moveCursorTo(2);
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(field->getString(), "hllo");
    EXPECT_EQ(field->getCursorPosition(), 1u);
    // The accented letter before the cursor was removed, yet the delegate is offered the last
    // character of the text.
    EXPECT_EQ(delegate.deleted, std::vector<std::string>{"o"});
    IMEDispatcher::sharedDispatcher()->dispatchControlKey(static_cast<EventKeyboard::KeyCode>(24));
    EXPECT_EQ(field->getShownText(), "hllo\b|");
    IMEDispatcher::sharedDispatcher()->dispatchControlKey(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(field->getShownText(), "hllo");
}

TEST_F(TextFieldTTFTest, TheCursorBlinksAfterOneSecondEveryHalfSecond)
{
    field->enableCursor(true);
    ASSERT_TRUE(field->attachWithIME());
    type("ab");
    ASSERT_EQ(field->getShownText(), "ab\b|");
    // Letters are indexed by the shown text, mark included: a is 0, b is 1, the backspace 2 and
    // the bar 3.
    Sprite* cursor = field->getLetter(3);
    ASSERT_NE(cursor, nullptr);
    // The clock starts at 1 after typing and runs 0.5, -0.1, -0.4, then -0.6 which wraps to 0.5,
    // then 0.1 and -0.1; the bar is opaque while it is positive.
    const struct
    {
        float dt;
        int opacity; // the cursor letter's after the step
    } steps[] = {{0.5f, 255}, {0.6f, 0}, {0.3f, 0}, {0.2f, 255}, {0.4f, 255}, {0.2f, 0}};
    for (const auto& step : steps)
    {
        field->update(step.dt);
        EXPECT_EQ(cursor->getOpacity(), step.opacity) << "after " << step.dt;
    }
    EXPECT_EQ(field->getLetter(0)->getOpacity(), 255) << "the text itself never blinks";

    // An edit shows the cursor again for a whole second.
    type("c");
    field->update(0.9f);
    ASSERT_NE(field->getLetter(4), nullptr);
    EXPECT_EQ(field->getLetter(4)->getOpacity(), 255);
    field->update(0.2f);
    EXPECT_EQ(field->getLetter(4)->getOpacity(), 0);
}

TEST_F(TextFieldTTFTest, LettersTypedWhileTheCursorIsHiddenAreShown)
{
    field->enableCursor(true);
    ASSERT_TRUE(field->attachWithIME());
    type("M");
    field->update(1.1f);
    ASSERT_NE(field->getLetter(2), nullptr);
    ASSERT_EQ(field->getLetter(2)->getOpacity(), 0) << "the cursor is hidden";
    // The bar was hidden at index 2, a place that now belongs to y; a sprite that kept its old
    // opacity would leave y invisible.
    type("xyz");
    ASSERT_EQ(field->getShownText(), "Mxyz\b|");
    for (int index = 0; index < 4; ++index)
    {
        Sprite* letter = field->getLetter(index);
        ASSERT_NE(letter, nullptr) << index;
        EXPECT_EQ(letter->getOpacity(), 255) << "letter " << index;
    }
    field->update(1.1f);
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    IMEDispatcher::sharedDispatcher()->dispatchControlKey(static_cast<EventKeyboard::KeyCode>(26));
    ASSERT_EQ(field->getShownText(), "Mx\b|y");
    // The z is gone and the cursor stands left of y, so 2 and 3 are the mark and the letters sit
    // at 0, 1 and 4.
    for (int index : {0, 1, 4})
    {
        Sprite* letter = field->getLetter(index);
        ASSERT_NE(letter, nullptr) << index;
        EXPECT_EQ(letter->getOpacity(), 255) << "after a backspace and a move, letter " << index;
    }
}

TEST_F(TextFieldTTFTest, ARefusedAttachChangesNothing)
{
    delegate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(field->getShownText(), "Name");
}

} // namespace
} // namespace kiln
