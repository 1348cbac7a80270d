/*
 * Sends synthetic touches and keyboard text to widgets and text fields in a running scene, and
 * checks the order of their callbacks, who holds the keyboard and where the caret goes. The widget
 * tests read one string log that listeners and release handlers append to. The text field fixture
 * attaches a view, adds a field and sends text through the shared input dispatcher, so a field has
 * to hold the keyboard before it is typed into. The caret fixture builds on that one and turns
 * shown letters into world points for the finger.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/IMEDispatcher.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/ExtendedTextField.h"
#include "framework/KilnStudio/ExtendedWidget.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/framework/Kiln/NativeViewTestSupport.h"

namespace QethGames::KilnStudio
{
namespace
{

using kiln::EventTouch;
using kiln::IMEDispatcher;
using kiln::RefPtr;
using kiln::Size;
using kiln::Vec2;
using Kiln::testing::NativeGLView;
using kiln::ui::Widget;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PlainExtendedWidget : public ExtendedWidget<Widget>
{
public:
    static PlainExtendedWidget* create()
    {
        auto* widget = new PlainExtendedWidget();
        widget->init();
        widget->autorelease();
        return widget;
    }
};

// A 20 by 20 widget centred at (300, 300) in the running scene, recording its callbacks.
class ExtendedWidgetTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        widget = PlainExtendedWidget::create();
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(Size(20, 20));
        widget->setPosition(Vec2(300, 300));
        scene->addChild(widget);
        // ENDED alone is logged, so a tap that hits leaves exactly two entries, "ended" and then
        // "click".
        widget->addTouchEventListener(
            [this](kiln::Ref*, Widget::TouchEventType type)
            {
                if (type == Widget::TouchEventType::ENDED)
                    log.push_back("ended");
            });
        widget->addClickEventListener([this](kiln::Ref*) { log.push_back("click"); });
        frame();
    }

    PlainExtendedWidget* widget = nullptr;
    std::vector<std::string> log;
};

TEST_F(ExtendedWidgetTest, TheTouchAreaIsAtLeastEightyPointsAroundTheCentre)
{
    EXPECT_TRUE(widget->isTouchEnabled()) << "on from init";
    // The widget itself spans 290 to 310, while 80 points around the centre span 260 to 340 on
    // both axes. So 335 and 265 hit, 345 and 255 miss.
    tap(Vec2(335, 300));
    EXPECT_THAT(log, ElementsAre("ended", "click"));
    log.clear();
    tap(Vec2(345, 300));
    tap(Vec2(300, 255));
    EXPECT_THAT(log, IsEmpty());
    tap(Vec2(300, 265));
    EXPECT_THAT(log, ElementsAre("ended", "click"));
}

TEST_F(ExtendedWidgetTest, ReleaseHandlersRunByOrderAroundTheWidgetsOwnEvents)
{
    // Given no order, the free function's handler lands behind the widget's own events, even
    // though it is registered before the two at -1. Those two share an order and keep the sequence
    // of their registration. The handler at 5 is added while the release is being handled and
    // still runs in it.
    AddReleaseHandler(widget,
                      [this]
                      {
                          log.push_back("after");
                          widget->AddReleaseHandler([this] { log.push_back("added late"); }, 5);
                      });
    widget->AddReleaseHandler([this] { log.push_back("before"); }, -1);
    widget->AddReleaseHandler([this] { log.push_back("before too"); }, -1);
    tap(Vec2(300, 300));
    EXPECT_THAT(log, ElementsAre("before", "before too", "ended", "click", "after", "added late"));

    // A plain engine widget takes no handler.
    log.clear();
    Widget* plain = Widget::create();
    plain->ignoreContentAdaptWithSize(false);
    plain->setContentSize(Size(100, 100));
    plain->setPosition(Vec2(600, 300));
    plain->setTouchEnabled(true);
    plain->addClickEventListener([this](kiln::Ref*) { log.push_back("plain click"); });
    scene->addChild(plain);
    // The free function takes any Widget pointer; for one that is not extended it drops the
    // handler and leaves the click listener working.
    AddReleaseHandler(plain, [this] { log.push_back("never"); });
    tap(Vec2(600, 300));
    EXPECT_THAT(log, ElementsAre("plain click"));
}

class ExtendedTextFieldTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        ASSERT_TRUE(startup()->attachView({.kind = kiln::ViewKind::plain,
                                           .width = WIDTH,
                                           .height = HEIGHT,
                                           .plainView = RefPtr<kiln::GLView>::adopt(new NativeGLView())}));
        field = add(Vec2(300, 300));
    }

    ExtendedTextField* add(const Vec2& position)
    {
        ExtendedTextField* made = ExtendedTextField::create();
        made->ignoreContentAdaptWithSize(false);
        made->setContentSize(Size(200, 40));
        made->setPosition(position);
        scene->addChild(made);
        frame();
        return made;
    }
    static void type(const std::string& text)
    {
        // Goes to the dispatcher and not to a field, so the text reaches the field that holds the
        // keyboard.
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    }
    bool attached(ExtendedTextField* f) const { return f->GetExtendedRenderer()->isAttached(); }

    ExtendedTextField* field = nullptr;
};

TEST_F(ExtendedTextFieldTest, ANumberPadFieldAsksForItOnlyWhileItHoldsTheKeyboard)
{
    // The second field sets no type. Attaching it after the first has closed shows that the 11
    // does not linger.
    ExtendedTextField* other = add(Vec2(300, 100));
    field->SetKeyboardType(1);
    field->attachWithIME();
    ASSERT_TRUE(attached(field));
    EXPECT_EQ(Kiln::GetKeyboardType(), 11);
    field->GetExtendedRenderer()->closeIME();
    EXPECT_EQ(Kiln::GetKeyboardType(), 0);
    other->attachWithIME();
    ASSERT_TRUE(attached(other));
    EXPECT_EQ(Kiln::GetKeyboardType(), 0);
    other->GetExtendedRenderer()->closeIME();
}

TEST_F(ExtendedTextFieldTest, TheReturnHandlerDecidesWhetherTheKeyboardStays)
{
    int asked = 0;
    field->SetReturnHandler(
        [&]
        {
            ++asked;
            return true;
        });
    // The later check for the same "abc" shows that a newline answered by the handler is not
    // inserted.
    field->setString("abc");
    field->attachWithIME();
    type("\n");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(attached(field)) << "true keeps the keyboard";
    EXPECT_EQ(field->getString(), "abc");

    // Setting a handler replaces the previous one: the count goes from 1 to 2, where two handlers
    // running would make it 3.
    field->SetReturnHandler(
        [&]
        {
            ++asked;
            return false;
        });
    type("\n");
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(attached(field));

    // Null removes the handler. The field let go of the keyboard at the last newline, so it must
    // attach again before "d" can reach it.
    field->SetReturnHandler(nullptr);
    field->attachWithIME();
    type("d");
    type("\n");
    EXPECT_FALSE(attached(field)) << "as the engine field does";
    EXPECT_EQ(field->getString(), "abcd");
}

TEST_F(ExtendedTextFieldTest, LeavingTheScreenClosesTheKeyboard)
{
    bool callbackRan = false;
    // The field's own exit hook closes the keyboard without running this callback, so a change
    // that starts to run it shows up here.
    field->onExitTransitionStartedCallback = [&] { callbackRan = true; };
    field->attachWithIME();
    ASSERT_TRUE(attached(field));
    field->onExitTransitionStarted();
    EXPECT_FALSE(attached(field));
    EXPECT_FALSE(callbackRan);
    EXPECT_TRUE(field->isTouchEnabled());
}

// A field in a TrueType font holding the keyboard, so that its letters are sprites and its shown text
// carries the caret mark.
class CaretTest : public ExtendedTextFieldTest
{
protected:
    void SetUp() override
    {
        ExtendedTextFieldTest::SetUp();
        // The machine that runs these tests needs the font at this path.
        field->setFontName("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        field->setFontSize(20);
        field->setCursorEnabled(true);
        field->attachWithIME();
        ASSERT_TRUE(attached(field));
    }

    // A world point across the shown letter: 0 its left edge, 1 its right edge, at half its height.
    Vec2 across(int letter, float fraction) const
    {
        kiln::Sprite* sprite = field->GetExtendedRenderer()->getLetter(letter);
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value, which a
        // function returning Vec2 cannot do. The check below then covers null.
        EXPECT_NE(sprite, nullptr) << "letter " << letter;
        if (sprite == nullptr)
            return Vec2();
        const Size size = sprite->getContentSize();
        return sprite->convertToWorldSpace(Vec2(size.width * fraction, size.height / 2));
    }

    // Presses the field and moves the finger to the point.
    void moveTo(const Vec2& point)
    {
        // The touch starts on the field's centre so that the field takes it, and is cancelled at
        // the end so that it does not count as a release.
        kiln::Touch* touch = touchAt(Vec2(300, 300));
        dispatch(EventTouch::EventCode::BEGAN, touch);
        moveTouch(touch, point);
        dispatch(EventTouch::EventCode::MOVED, touch);
        dispatch(EventTouch::EventCode::CANCELLED, touch);
    }

    std::size_t caret() const { return field->GetExtendedRenderer()->getCursorPosition(); }
    const std::string& shown() const { return field->GetExtendedRenderer()->getShownText(); }
};

TEST_F(CaretTest, TheCaretFollowsTheFingerLetterByLetter)
{
    type("abc");
    ASSERT_EQ(caret(), 3u);
    // The mark is two characters, put in at the caret; it belongs to the shown text and not to the
    // field's string.
    ASSERT_EQ(shown(), "abc\b|");
    // Letters are shown indexes; the mark takes indexes caret and caret + 1.
    struct Case
    {
        int letter;
        float fraction;
        std::size_t expected;
        const char* shows;
    };
    // The order matters, as each case starts from the caret the one before left. After the first,
    // the shown text is a, \b, |, b, c, so c has index 4; its right half puts the caret behind it,
    // at 3.
    const Case cases[] = {
        {1, 0.25f, 1, "a\b|bc"}, // left half of b
        {4, 0.75f, 3, "abc\b|"}, // right half of c, now behind the mark: the end
        {0, 0.25f, 0, "\b|abc"}, // left half of a
        {2, 0.75f, 1, "a\b|bc"}, // right half of a: before b
        {3, 0.40f, 1, "a\b|bc"}, // left half of b again: no change
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shows);
        moveTo(across(c.letter, c.fraction));
        EXPECT_EQ(caret(), c.expected);
        EXPECT_EQ(shown(), c.shows);
    }
    EXPECT_EQ(field->getString(), "abc");
}

TEST_F(CaretTest, OnSeveralLinesTheLineUnderTheFingerIsChosen)
{
    field->setString("ab\ncd");
    ASSERT_EQ(caret(), 5u);
    moveTo(across(1, 0.25f)); // b, first line
    EXPECT_EQ(caret(), 1u);
    // With the mark at 1 the shown text is a, \b, |, b, newline, c, d, so d has index 6, but its
    // place in the string is 4.
    moveTo(across(6, 0.25f)); // d, last line, behind the mark now at 1
    EXPECT_EQ(caret(), 4u);
    moveTo(Vec2(600, 100)); // right of and below everything: the end of the text
    EXPECT_EQ(caret(), 5u);
    EXPECT_EQ(field->getString(), "ab\ncd");
}

TEST_F(CaretTest, WithoutTheCaretOrInTheSystemFontTheCaretStays)
{
    type("abc");
    // Taken while b is still available as a letter sprite, and used for both drags. If the caret
    // followed, it would go to 1.
    const Vec2 onB = across(1, 0.25f);
    field->setCursorEnabled(false);
    const std::string before = shown();
    moveTo(onB);
    EXPECT_EQ(shown(), before);
    // Showing the caret again proves that the drag did not move it unseen.
    field->setCursorEnabled(true);
    ASSERT_EQ(caret(), 3u);

    field->setFontName("");
    moveTo(onB);
    EXPECT_EQ(caret(), 3u);
}

} // namespace
} // namespace QethGames::KilnStudio
