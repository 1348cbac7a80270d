/*
 * Tests a text field that receives its input from the shared IME dispatcher and reports what
 * happened as numbered events. Text changes take effect at once, while the events arrive with the
 * next frame, so tests check the string directly and run a frame before they look at the events.
 * In the recorded list 0 stands for attach, 1 for detach, 2 for insert and 3 for delete. A field
 * has to be attached, by a call or a tap, before typed text reaches it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/IMEDispatcher.h"
#include "engine/base/Log.h"
#include "engine/math/AffineTransform.h"
#include "engine/ui/TextField.h"
#include "tests/engine/ui/UITestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 200 x 40 field at (300, 300) in the running scene, recording its events.
class TextFieldTest : public testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        field = TextField::create("Name", "Arial", 20);
        field->ignoreContentAdaptWithSize(false);
        field->setContentSize(Size(200, 40));
        field->setPosition(Vec2(300, 300));
        scene->addChild(field);
        field->addEventListener([this](Ref*, TextField::EventType type)
                                { events.push_back(static_cast<int>(type)); });
        frame();
    }
    // Goes through the dispatcher, as real keyboard input does, so the text reaches whichever
    // delegate is attached at that moment.
    void type(const std::string& text)
    {
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    }

    TextField* field = nullptr;
    std::vector<int> events;
};

TEST_F(TextFieldTest, TheLimitCutsInsertionsToWholeCharacters)
{
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    field->setString("abc");
    field->attachWithIME();
    // Lets the attach event arrive, so that the clear below removes it from the count.
    frame();
    events.clear();

    // Three of five places are taken, so d and e fit and the rest is dropped.
    type("defg");
    EXPECT_EQ(field->getString(), "abcde");
    frame();
    EXPECT_THAT(events, ElementsAre(2)) << "one insert event";
    type("z");
    frame();
    EXPECT_EQ(field->getString(), "abcde");
    EXPECT_THAT(events, ElementsAre(2)) << "typing at the limit reports nothing";

    field->setMaxLength(2);
    field->setString("\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->getString(), "\xC3\xA9\xC3\xA9") << "two characters, four bytes";
}

TEST_F(TextFieldTest, ALowerLimitCutsTheTextAtOnce)
{
    field->setMaxLengthEnabled(true);
    field->setMaxLength(10);
    field->setString("abcdef");
    field->setMaxLength(3);
    EXPECT_EQ(field->getString(), "abc");
    frame();
    EXPECT_THAT(events, IsEmpty()) << "outside password mode setting the text reports nothing";
}

TEST_F(TextFieldTest, PasswordsShowOneStylePerCharacterAndReportTheInsertion)
{
    field->setPasswordEnabled(true);
    // Split so that c, a hex digit, is not read as part of the escape before it.
    field->setString("a\xC3\xA9"
                     "c");
    EXPECT_EQ(field->getString(), "a\xC3\xA9"
                                  "c");
    EXPECT_EQ(field->getRenderer()->getShownText(), "\u2022\u2022\u2022");
    frame();
    // Setting the text in password mode is reported as an insertion, unlike setting it in plain
    // mode.
    EXPECT_THAT(events, ElementsAre(2));

    // The shown text changes with the style at once, without a frame or a new string.
    field->setPasswordStyleText("*");
    EXPECT_EQ(field->getRenderer()->getShownText(), "***");
}

TEST_F(TextFieldTest, ALineFeedInsertsNothingAndDetaches)
{
    field->attachWithIME();
    type("ab");
    frame();
    events.clear();
    // A lone line feed adds no character, and its one event is the detach.
    type("\n");
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), nullptr);
    frame();
    EXPECT_THAT(events, ElementsAre(1));
}

TEST_F(TextFieldTest, StepsOfOneFrameAreReportedInAFixedOrder)
{
    field->attachWithIME();
    type("x");
    // The insertion happened before this deletion, yet it is reported after it: the order goes by
    // kind of event, not by time.
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    frame();
    EXPECT_THAT(events, ElementsAre(0, 3, 2)) << "attach, delete, insert";
    events.clear();

    type("y");
    // Detaches after y was typed. The next call attaches again in the same frame, so three kinds
    // of event are pending.
    field->didNotSelectSelf();
    field->attachWithIME();
    frame();
    EXPECT_THAT(events, ElementsAre(1, 0, 2)) << "a detach comes before both";
}

TEST_F(TextFieldTest, TouchesAttachAndDetachTheKeyboard)
{
    tap(Vec2(300, 300));
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), field->getRenderer());
    EXPECT_TRUE(field->isFocused());
    tap(Vec2(700, 600));
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), nullptr);
    frame();
    EXPECT_THAT(events, ElementsAre(1, 0)) << "both in one frame: the detach is reported first";

    // A touch area around the anchor point replaces the content rectangle.
    field->setTouchSize(Size(400, 200));
    field->setTouchAreaEnabled(true);
    // 150 and 80 points from the anchor lie within half of 400 x 200. At 80 above the anchor the
    // point is outside the field's own rectangle, which is 40 high.
    tap(Vec2(300 + 150, 300 + 80));
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), field->getRenderer());
}

TEST_F(TextFieldTest, ASelectedTextIsReplacedByTypingEvenAtTheLimitUntilATouchPlacesTheCaret)
{
    field->setCursorEnabled(true);
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    field->setString("abcde");
    field->setTextSelected(true);
    tap(Vec2(300, 300));
    EXPECT_TRUE(field->isTextSelected()) << "the touch that brings the keyboard keeps the selection";
    // The selected five characters go first, which frees the whole limit. Five characters of the
    // new text then fit, the space among them.
    type("Mira Vale");
    EXPECT_EQ(field->getString(), "Mira ") << "a full text, selected, makes room; the limit still holds";
    EXPECT_FALSE(field->isTextSelected());

    // A touch into the field while it edits keeps the text and drops the selection.
    field->setString("abc");
    field->setTextSelected(true);
    // The field is still attached from the first tap, so this touch places the caret and does not
    // open the keyboard.
    tap(Vec2(300, 300));
    EXPECT_FALSE(field->isTextSelected());
    EXPECT_EQ(field->getString(), "abc");
    type("d");
    EXPECT_EQ(field->getString(), "abcd");
    // Lets the pending insert event arrive before the list is cleared, so it cannot mix with the
    // deletion.
    frame();
    events.clear();

    field->setTextSelected(true);
    // One backward deletion removes the whole selected text, not its last character, and gives a
    // single event.
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(field->getString(), "");
    frame();
    EXPECT_THAT(events, ElementsAre(3)) << "reported as a deletion";
}

TEST_F(TextFieldTest, ASelectedTextShowsAHighlightBehindItUntilTheSelectionGoes)
{
    Node* highlight = field->getSelectionHighlight();
    ASSERT_NE(highlight, nullptr);
    field->setString("Alex");
    frame();
    EXPECT_FALSE(highlight->isVisible()) << "a text set is not selected";
    field->setTextSelected(true);
    frame();
    ASSERT_TRUE(highlight->isVisible());
    EXPECT_LT(highlight->getLocalZOrder(), field->getRenderer()->getLocalZOrder()) << "behind the text";
    // The renderer's rectangle is moved into the field's coordinates, in which the highlight's
    // position is given, so that the two can be compared.
    const Rect text = RectApplyTransform(Rect(Vec2::ZERO, field->getRenderer()->getContentSize()),
                                         field->getRenderer()->getNodeToParentTransform());
    const Rect shown(highlight->getPosition(), highlight->getContentSize());
    EXPECT_TRUE(shown.containsPoint(Vec2(text.getMidX(), text.getMidY()))) << "over the text";
    EXPECT_GT(shown.size.width, 0.f);

    field->attachWithIME();
    type("M");
    frame();
    EXPECT_FALSE(highlight->isVisible()) << "typing replaced the selection";
}

TEST_F(TextFieldTest, FontFilesChooseTheirKind)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmora-textfield-fonts";
    std::filesystem::create_directories(folder);
    const std::string fnt = (folder / "Score.FNT").string();
    // The unnamed stream closes at the end of this statement, so the contents are on disk before
    // the field is given the path.
    std::ofstream(fnt) << "info face=\"x\"\n";
    struct Case
    {
        std::string name;
        int type;
    } cases[] = {{fnt, 2}, {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 1}, {"Georgia", 0}};
    // The upper-case .FNT still counts as a bitmap font, a .ttf path gives 1, and a plain font
    // name gives 0.
    for (const Case& c : cases)
    {
        ScopedLogCapture capture; // the bitmap font is not a real one
        field->setFontName(c.name);
        EXPECT_EQ(field->getFontType(), c.type) << c.name;
        EXPECT_EQ(field->getFontName(), c.name);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(TextFieldTest, AClonedFieldKeepsTextLimitsAndPassword)
{
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    // The limit is already on, so the text is cut to "abcd" here and the copy starts from the cut
    // text.
    field->setString("abcdef");
    field->setPasswordEnabled(true);
    field->setPasswordStyleText("#");
    auto* copy = dynamic_cast<TextField*>(field->clone());
    ASSERT_NE(copy, nullptr);
    // Password mode changes what is shown. The string stays the real text, in the copy too.
    EXPECT_EQ(copy->getString(), "abcd");
    EXPECT_EQ(copy->getPlaceHolder(), "Name");
    EXPECT_EQ(copy->getMaxLength(), 4);
    EXPECT_TRUE(copy->isPasswordEnabled());
    EXPECT_EQ(copy->getPasswordStyleText(), "#");
    EXPECT_EQ(copy->getDescription(), "TextField");
}

} // namespace
} // namespace kiln::ui
