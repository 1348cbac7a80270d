// The platform view headless: window events made by hand become touch sets and text for its delegates,
// and the system keyboard's notifications arrive in surface pixels.

#include "platform/uikit/EAGLView.h"
#include "platform/uikit/TextInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"
#include "tests/platform/uikit/SdlEvents.h"

namespace platform::uikit
{
namespace
{

using ::testing::ElementsAre;

// One touch call with its parallel arrays copied; index i in each filled vector is the same touch.
// The force lists stay empty except for "moved", the one phase whose call carries forces.
struct TouchCall
{
    std::string phase;
    std::vector<std::intptr_t> ids;
    std::vector<float> xs;
    std::vector<float> ys;
    std::vector<float> forces;
    std::vector<float> maxForces;
};

struct KeyboardCall
{
    std::string name;
    CGRect begin;
    CGRect end;
    double duration;
};

// Serves as the delegate of both the view and its text input, and records calls in the order they
// come, so tests can check how events were grouped as well as what they held. Inserted text and
// the "<backspace>" marker share one list, which shows their order relative to each other.
class RecordingDelegate : public KLEAGLViewDelegate, public KLInputViewDelegate
{
public:
    void touchesBegan(int count, const std::intptr_t ids[], const float xs[], const float ys[]) override
    {
        record("began", count, ids, xs, ys, nullptr, nullptr);
    }
    void touchesMoved(int count, const std::intptr_t ids[], const float xs[], const float ys[],
                      const float forces[], const float maxForces[]) override
    {
        record("moved", count, ids, xs, ys, forces, maxForces);
    }
    void touchesEnded(int count, const std::intptr_t ids[], const float xs[], const float ys[]) override
    {
        record("ended", count, ids, xs, ys, nullptr, nullptr);
    }
    void touchesCancelled(int count, const std::intptr_t ids[], const float xs[], const float ys[]) override
    {
        record("cancelled", count, ids, xs, ys, nullptr, nullptr);
    }
    void keyboardNotification(std::string_view name, CGRect begin, CGRect end, double duration) override
    {
        // The name comes as a string_view, so it is copied to last beyond the call.
        keyboard.push_back({std::string(name), begin, end, duration});
    }
    bool shouldLayout() override { return allowLayout; }
    void didLayout(CGSize size) override { layouts.push_back(size); }
    void insertText(const char* text, std::size_t length) override
    {
        // The length comes separately, so the copy does not rely on a terminating zero.
        text_.push_back(std::string(text, length));
    }
    void deleteBackward() override { text_.push_back("<backspace>"); }

    std::vector<TouchCall> touches;
    std::vector<KeyboardCall> keyboard;
    std::vector<CGSize> layouts;
    std::vector<std::string> text_;
    bool allowLayout = true;

private:
    void record(const char* phase, int count, const std::intptr_t ids[], const float xs[], const float ys[],
                const float forces[], const float maxForces[])
    {
        TouchCall call{phase, {}, {}, {}, {}, {}};
        for (int i = 0; i < count; ++i)
        {
            call.ids.push_back(ids[i]);
            call.xs.push_back(xs[i]);
            call.ys.push_back(ys[i]);
            if (forces != nullptr)
                call.forces.push_back(forces[i]);
            if (maxForces != nullptr)
                call.maxForces.push_back(maxForces[i]);
        }
        touches.push_back(call);
    }
};

using namespace test;

// A 400 x 800 point view at content scale 3 on the recording device.
class EAGLViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device kind and screen scale are set before the view is made, because the view takes
        // its scale from the screen: without any further call its surface is 1200 x 2400 for 400 x
        // 800 points.
        metal::setDefaultDeviceKind(metal::DeviceKind::RECORDING);
        uiscreen::screenAnswers().scale = 3.0;
        view = KLEAGLView::viewWithFrame(makeRect(0, 0, 400, 800));
        ASSERT_TRUE(view);
        // The delegates are set after the view is made, so nothing it does during creation is
        // recorded.
        view->setDelegate(&delegate);
        view->textInputView().setDelegate(&delegate);
    }
    void TearDown() override
    {
        // The view goes first, while its delegate and the settings it was made under still stand;
        // then the process-wide settings return to their defaults for other tests.
        view.reset();
        setKeyboardHeight(0);
        uiscreen::resetScreenAnswers();
        metal::setDefaultDeviceKind(metal::DeviceKind::OPENGL);
    }
    // Passes the whole list as one batch. Where a batch ends matters, since neighbouring events of
    // one phase within it are joined into a single delegate call.
    void handle(std::vector<SDL_Event> events) { view->handleEvents(events.data(), events.size()); }

    RecordingDelegate delegate;
    std::shared_ptr<KLEAGLView> view;
};

TEST_F(EAGLViewTest, TheSurfaceIsTheBoundsInPixels)
{
    EXPECT_EQ(view->getWidth(), 1200);
    EXPECT_EQ(view->getHeight(), 2400);
    EXPECT_EQ(view->layer()->drawableSize().width, 1200u);
    EXPECT_EQ(view->layer()->drawableSize().height, 2400u);
    EXPECT_EQ(view->layer()->pixelFormat(), metal::PixelFormat::BGRA8Unorm);
    EXPECT_TRUE(view->layer()->framebufferOnly());

    // When the delegate refuses, layoutSubviews() neither reports a layout nor sets a surface
    // size, so the size still reads 0 x 0.
    delegate.allowLayout = false;
    view->layoutSubviews();
    EXPECT_TRUE(delegate.layouts.empty()) << "no layout while the animation is stopped";
    EXPECT_EQ(view->surfaceSize(), (CGSize{0, 0}));

    delegate.allowLayout = true;
    // At scale 2 the next layout gives 400 * 2 = 800 by 800 * 2 = 1600, and the layer's drawable
    // follows it.
    view->setContentScaleFactor(2.0);
    view->layoutIfNeeded();
    ASSERT_EQ(delegate.layouts.size(), 1u);
    EXPECT_EQ(delegate.layouts[0], (CGSize{800, 1600}));
    EXPECT_EQ(view->layer()->drawableSize().width, 800u);
    view->layoutIfNeeded();
    EXPECT_EQ(delegate.layouts.size(), 1u) << "laid out once per request";
    EXPECT_EQ(view->convertPointFromViewToSurface({100, 50}), (CGPoint{200, 100}));
}

TEST_F(EAGLViewTest, FingersBecomeTouchSetsOfOnePhaseInPixels)
{
    // Five events make three calls: the two downs join, the motion stands alone, and the two ups
    // join. A change of phase closes a set, so the order of events is kept.
    handle({finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 12, 0.5f, 0.25f),
            finger(SDL_FINGERMOTION, 11, 0.5f, 0.5f, 0.75f), finger(SDL_FINGERUP, 12, 0.5f, 0.25f),
            finger(SDL_FINGERUP, 11, 0.5f, 0.5f)});
    ASSERT_EQ(delegate.touches.size(), 3u);
    const TouchCall& began = delegate.touches[0];
    EXPECT_EQ(began.phase, "began");
    ASSERT_EQ(began.ids.size(), 2u);
    // Ids are checked only for being distinct and for staying the same from phase to phase, not
    // for matching the fingers' 11 and 12.
    EXPECT_NE(began.ids[0], began.ids[1]);
    EXPECT_THAT(began.xs, ElementsAre(300.0f, 600.0f)) << "0.25 of 400 points at scale 3";
    // Finger positions are fractions of the view: 0.5 of 800 points at scale 3 is 1200, and 0.25
    // is 600.
    EXPECT_THAT(began.ys, ElementsAre(1200.0f, 600.0f));

    const TouchCall& moved = delegate.touches[1];
    EXPECT_EQ(moved.phase, "moved");
    EXPECT_THAT(moved.ids, ElementsAre(began.ids[0]));
    EXPECT_THAT(moved.forces, ElementsAre(0.75f));
    EXPECT_THAT(moved.maxForces, ElementsAre(1.0f));

    EXPECT_EQ(delegate.touches[2].phase, "ended");
    // Ids come in the order the fingers lift, and finger 12 lifts first.
    EXPECT_THAT(delegate.touches[2].ids, ElementsAre(began.ids[1], began.ids[0]));

    // A lifted finger's next touch is a new touch.
    handle({finger(SDL_FINGERDOWN, 11, 0.1f, 0.1f)});
    // The finger id is 11 again, yet the touch id differs from the one given to its earlier touch.
    EXPECT_NE(delegate.touches.back().ids[0], began.ids[0]);
}

TEST_F(EAGLViewTest, OnlyTheFirstTenTouchesOfASetArrive)
{
    std::vector<SDL_Event> downs;
    for (int i = 0; i < 12; ++i)
        downs.push_back(finger(SDL_FINGERDOWN, 100 + i, 0.01f * static_cast<float>(i), 0.5f));
    handle(downs);
    ASSERT_EQ(delegate.touches.size(), 1u);
    EXPECT_EQ(delegate.touches[0].ids.size(), 10u);
    // Index 9 is the last touch kept, at 0.09 * 400 * 3 = 108 pixels, so the first ten stay in
    // order and the last two are dropped.
    EXPECT_FLOAT_EQ(delegate.touches[0].xs[9], 0.09f * 400 * 3);
}

TEST_F(EAGLViewTest, TheLeftMouseButtonIsOneTouch)
{
    // Of these seven events four count: the first down, the two motions with the button held, and
    // the up. The last motion claims a held button, but the touch has already ended, so it is
    // dropped too.
    handle({mouseMotion(5, 5, 0), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
            mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID),
            mouseMotion(30, 40, SDL_BUTTON_LMASK), mouseMotion(31, 41, SDL_BUTTON_LMASK),
            mouseButton(SDL_MOUSEBUTTONUP, 32, 42), mouseMotion(50, 50, SDL_BUTTON_LMASK)});
    ASSERT_EQ(delegate.touches.size(), 3u)
        << "motion without a pressed button and touch-made mouse events are no touches";
    EXPECT_EQ(delegate.touches[0].phase, "began");
    // Mouse positions are in points rather than fractions, so 10 and 20 become 30 and 60 at scale
    // 3.
    EXPECT_THAT(delegate.touches[0].xs, ElementsAre(30.0f));
    EXPECT_THAT(delegate.touches[0].ys, ElementsAre(60.0f));
    EXPECT_EQ(delegate.touches[1].phase, "moved");
    // Both motions are kept as two entries of one set, instead of only the latest position; a
    // mouse has no pressure, so their forces are 0.
    EXPECT_EQ(delegate.touches[1].ids.size(), 2u);
    EXPECT_THAT(delegate.touches[1].forces, ElementsAre(0.0f, 0.0f));
    EXPECT_EQ(delegate.touches[2].phase, "ended");
    EXPECT_EQ(delegate.touches[2].ids[0], delegate.touches[0].ids[0]);
}

TEST_F(EAGLViewTest, TextReachesTheDelegateOnlyWhenCommitted)
{
    handle({textEvent(SDL_TEXTINPUT, "ignored"), key(SDLK_BACKSPACE)});
    EXPECT_TRUE(delegate.text_.empty()) << "no text before the keyboard is shown";

    view->showKeyboard();
    EXPECT_TRUE(view->textInputView().isFirstResponder());
    // Each editing event replaces the marked text, so "nih" takes the place of "ni" and is not
    // added to it.
    handle({textEvent(SDL_TEXTINPUT, "ab"), textEvent(SDL_TEXTEDITING, "ni"),
            textEvent(SDL_TEXTEDITING, "nih")});
    EXPECT_THAT(delegate.text_, ElementsAre("ab")) << "composed text stays in the input view";
    EXPECT_EQ(view->textInputView().textInRange(), std::optional<std::string>("nih"));

    // The committed text replaces the composition: "nih" is dropped and only this character
    // reaches the delegate.
    handle({textEvent(SDL_TEXTINPUT, "你")});
    EXPECT_FALSE(view->textInputView().hasMarkedText());

    // The backspace does two things here: it clears the marked "x", and it still reaches the
    // delegate, as the full list further down shows.
    handle({textEvent(SDL_TEXTEDITING, "x"), key(SDLK_BACKSPACE)});
    EXPECT_FALSE(view->textInputView().hasMarkedText()) << "a backspace drops the composition";

    // Unmarking commits the composition, unlike a backspace or an empty editing event, so "hao" is
    // inserted.
    view->textInputView().setMarkedText("hao");
    view->textInputView().unmarkText();
    // Return arrives as a newline, while "q" is emptied before it is committed and so does not
    // arrive.
    handle({key(SDLK_RETURN), textEvent(SDL_TEXTEDITING, "q"), textEvent(SDL_TEXTEDITING, "")});
    EXPECT_FALSE(view->textInputView().hasMarkedText()) << "an empty composition clears it";
    EXPECT_THAT(delegate.text_, ElementsAre("ab", "你", "<backspace>", "hao", "\n"));

    view->hideKeyboard();
    handle({textEvent(SDL_TEXTINPUT, "late")});
    EXPECT_EQ(delegate.text_.size(), 5u);
    EXPECT_FALSE(view->textInputView().isFirstResponder());
}

TEST_F(EAGLViewTest, KeyboardFramesArriveFlippedInPixels)
{
    setKeyboardHeight(300);
    // The test puts the view in no window, so the move is announced by hand before the keyboard is
    // shown.
    view->didMoveToWindow();
    // The keyboard spans the screen and not the view, so the expected frames use the screen's
    // size.
    const CGRect screen = mainScreenBounds();
    view->showKeyboard();
    ASSERT_EQ(delegate.keyboard.size(), 2u);
    EXPECT_EQ(delegate.keyboard[0].name, UIKeyboardWillShowNotification);
    EXPECT_EQ(delegate.keyboard[1].name, UIKeyboardDidShowNotification);
    EXPECT_TRUE(view->isKeyboardShown());
    // Raised frame y = H - 300 (view points, top-left) flips to 0, then scales by 3.
    const double viewHeight = 800;
    EXPECT_EQ(delegate.keyboard[0].end,
              makeRect(0, (viewHeight - (screen.size.height - 300) - 300) * 3, screen.size.width * 3, 900));
    // The hidden keyboard starts just below the screen, at y = H. With H = 800 that flips to 800 -
    // 800 - 300 = -300 points, or -900 pixels, and it rises to 0; the height is 300 * 3 = 900
    // throughout.
    EXPECT_EQ(delegate.keyboard[0].begin,
              makeRect(0, (viewHeight - screen.size.height - 300) * 3, screen.size.width * 3, 900));
    EXPECT_DOUBLE_EQ(delegate.keyboard[0].duration, kKeyboardAnimationDuration);

    view->showKeyboard();
    EXPECT_EQ(delegate.keyboard.size(), 2u) << "showing a shown keyboard posts nothing";
    view->hideKeyboard();
    // Hiding posts a pair as showing did, so the count goes from 2 to 4 and the last entry is the
    // "did hide" one.
    ASSERT_EQ(delegate.keyboard.size(), 4u);
    EXPECT_EQ(delegate.keyboard[3].name, UIKeyboardDidHideNotification);
    EXPECT_FALSE(view->isKeyboardShown());

    view->removeFromSuperview();
    view->showKeyboard();
    EXPECT_EQ(delegate.keyboard.size(), 4u) << "a removed view hears no notifications";
    // The keyboard is shared by the process, so it is put away even though this view no longer
    // hears of it.
    view->hideKeyboard();
}

TEST_F(EAGLViewTest, ATouchWhileTheKeyboardIsShownClosesTheEditingSubview)
{
    view->didMoveToWindow();
    // Only the text view is being edited. The plain view and the idle field stand before it, so
    // the search for the editing subview has to get past one that takes no text and one that is
    // not first responder.
    auto plain = std::make_shared<UIView>();
    auto field = std::make_shared<UITextField>();
    auto text = std::make_shared<UITextView>();
    view->addSubview(plain);
    view->addSubview(field);
    view->addSubview(text);
    ASSERT_TRUE(text->becomeFirstResponder());
    // Taking first responder may already have raised the keyboard. The view must see it as shown,
    // or the touch below would not test the closing.
    if (!view->isKeyboardShown())
        view->showKeyboard();
    ASSERT_TRUE(view->isKeyboardShown());

    view->touchesBegan({{8, {10, 10}}});
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    ASSERT_FALSE(delegate.touches.empty());
    EXPECT_EQ(delegate.touches.back().phase, "began") << "the touch still arrives";
    view->hideKeyboard();
}

TEST_F(EAGLViewTest, ADecodedViewHasNoLayerAndItsSurfaceInPoints)
{
    NSCoder coder;
    coder.encodeRect("frame", makeRect(0, 0, 320, 480));
    // The decoded view ignores the screen's scale of 3: its surface is 320 x 480, the same as its
    // frame in points. Its input view exists but is not attached to a superview.
    std::shared_ptr<KLEAGLView> decoded = KLEAGLView::viewWithCoder(coder);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->layer(), nullptr);
    EXPECT_EQ(decoded->surfaceSize(), (CGSize{320, 480}));
    EXPECT_EQ(decoded->getWidth(), 320);
    EXPECT_EQ(decoded->frame(), makeRect(0, 0, 320, 480));
    EXPECT_EQ(decoded->textInputView().superview(), nullptr);
}

TEST_F(EAGLViewTest, ClosingTheWindowStopsTheRunLoop)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The quit event comes from a source so that it arrives while the loop is running. Nothing
    // else stops the loop, so if the view failed to do it, this test would hang in run() instead
    // of failing an expectation.
    RunLoop::main().addSource(view.get(), [&] { view->handleEvents(&quit, 1); });
    RunLoop::main().run();
    RunLoop::main().removeSource(view.get());
    EXPECT_FALSE(RunLoop::main().isRunning());
}

} // namespace
} // namespace platform::uikit
