// The platform's view headless, on the recording device: its formats and content scale, and window
// events reaching the engine: touches as touch events, typed text and keyboard notifications through
// the input-method dispatcher.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventListener.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/base/Touch.h"
#include "engine/platform/apple/DirectorCaller.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/platform/uikit/SdlEvents.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// Turns what the dispatcher delivers into strings, so a test can compare content and order in one
// go. Keyboard notifications land here even when the delegate never attached, as
// KeyboardFramesArriveInDesignPoints relies on; the tests that expect text attach it first.
class TypingDelegate : public IMEDelegate
{
public:
    std::vector<std::string> typed;
    std::vector<std::string> keyboard;

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    // The string is built from the given length, so a multi-byte UTF-8 character such as the kana
    // below arrives as one entry.
    void insertText(const char* text, size_t len) override { typed.emplace_back(text, len); }
    // The marker shares the list with the text, which lets a test check where a deletion falls
    // between two insertions.
    void deleteBackward() override { typed.emplace_back("<backspace>"); }
    void keyboardWillShow(IMEKeyboardNotificationInfo& info) override { note("willShow", info); }
    void keyboardDidShow(IMEKeyboardNotificationInfo& info) override { note("didShow", info); }
    void keyboardWillHide(IMEKeyboardNotificationInfo& info) override { note("willHide", info); }
    void keyboardDidHide(IMEKeyboardNotificationInfo& info) override { note("didHide", info); }

private:
    // Both frames are written as x, y, width, height. %g keeps six significant digits, so tiny
    // float differences vanish and a test can build the expected line with the same format.
    void note(const char* name, const IMEKeyboardNotificationInfo& info)
    {
        char line[160];
        std::snprintf(line, sizeof(line), "%s (%g %g %g %g) -> (%g %g %g %g) %g", name, info.begin.origin.x,
                      info.begin.origin.y, info.begin.size.width, info.begin.size.height, info.end.origin.x,
                      info.end.origin.y, info.end.size.width, info.end.size.height, info.duration);
        keyboard.emplace_back(line);
    }
};

// A 414 x 896 point screen at scale 3: a 1242 x 2688 pixel view, the director's.
class GLViewImplTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // The surface is the design: one design point per pixel.
        director = startDirector(ViewOptions{.kind = ViewKind::recording,
                                             .width = 414,
                                             .height = 896,
                                             .scale = 3,
                                             .designWidth = 1242,
                                             .designHeight = 2688,
                                             .title = "test"});
        // A fatal failure here ends SetUp and skips the test body, so the null director is not
        // dereferenced below.
        ASSERT_NE(director, nullptr);
        impl = static_cast<GLViewImpl*>(director->getOpenGLView());
        eagl = impl->getPlatformView();
    }
    void TearDown() override
    {
        // The caller is shared between tests, so it goes before the director is torn down; a
        // display link it still held would otherwise carry over into the next test's count.
        KLDirectorCaller::destroy();
        DirectorTest::TearDown();
        // The height is set through a free function and outlives the fixture, so the 300 points of
        // the keyboard test must be cleared here.
        platform::uikit::setKeyboardHeight(0);
    }

    void handle(std::vector<SDL_Event> events) { eagl->handleEvents(events.data(), events.size()); }

    GLViewImpl* impl = nullptr;
    Director* director = nullptr;
    platform::uikit::KLEAGLView* eagl = nullptr;
};

using platform::uikit::test::finger;
using platform::uikit::test::key;
using platform::uikit::test::textEvent;

// The formats are static, so no view or director is needed. The order of the cases matters: an
// unsupported combination leaves the previous value standing. The third case asks for 4444 colour
// and still reports the RGB565 set by the second, and the fourth changes the colour format while
// the depth format stays 0.
TEST(GLViewImplFormats, ContextAttributesChooseTheViewsFormats)
{
    struct Case
    {
        GLContextAttrs attrs;
        std::string_view pixelFormat;
        unsigned int depthFormat;
    };
    const Case cases[] = {
        {{8, 8, 8, 8, 24, 8, 0, true, true, false}, platform::uikit::kEAGLColorFormatRGBA8, 35056},
        {{5, 6, 5, 0, 0, 0, 4, true, true, false}, platform::uikit::kEAGLColorFormatRGB565, 0},
        {{4, 4, 4, 4, 16, 0, 2, true, true, false}, platform::uikit::kEAGLColorFormatRGB565, 0}, // unchanged
        {{8, 8, 8, 8, 32, 8, 0, true, true, false}, platform::uikit::kEAGLColorFormatRGBA8, 0},  // unchanged
    };
    // Attributes and the formats derived from them outlast this test. They are put back at the
    // end, and convertAttrs runs once more because storing the attributes and deriving the formats
    // are separate steps.
    const GLContextAttrs saved = GLView::getGLContextAttrs();
    for (const Case& c : cases)
    {
        GLView::setGLContextAttrs(c.attrs);
        GLViewImpl::convertAttrs();
        EXPECT_EQ(GLViewImpl::getPixelFormat(), c.pixelFormat);
        EXPECT_EQ(GLViewImpl::getDepthFormat(), c.depthFormat);
        EXPECT_EQ(GLViewImpl::getMultisamplingCount(), c.attrs.multisamplingCount);
    }
    GLView::setGLContextAttrs(saved);
    GLViewImpl::convertAttrs();
}

TEST_F(GLViewImplTest, TheViewIsTheSurfaceInPixels)
{
    EXPECT_TRUE(impl->isReady());
    EXPECT_EQ(impl->getFrameSize(), Size(1242, 2688));
    EXPECT_EQ(impl->getDesignResolutionSize(), Size(1242, 2688));
    EXPECT_EQ(director->getWinSize(), Size(1242, 2688));
    EXPECT_EQ(impl->getContentScaleFactor(), 3.0f);
    EXPECT_FALSE(impl->isRetinaDisplay()) << "3.0 is not 2.0";
    EXPECT_EQ(backend::DeviceMTL::getCAMetalLayer(), eagl->layer())
        << "the backend draws into the view's layer";

    // The scale is changed on the platform view, behind the back of impl, and isRetinaDisplay
    // follows it. The setter on impl goes further and overwrites both scale factors that the
    // resolution policy had computed, here 1 for a design as large as the surface.
    eagl->setContentScaleFactor(2.0);
    EXPECT_TRUE(impl->isRetinaDisplay());
    EXPECT_TRUE(impl->setContentScaleFactor(1.5f));
    EXPECT_EQ(impl->getScaleX(), 1.5f);
    EXPECT_EQ(impl->getScaleY(), 1.5f);
    EXPECT_TRUE(eagl->needsLayout());
}

// Layout is where a new content scale reaches the drawable. At scale 2 the 414 x 896 point view
// becomes 828 x 1792 pixels, but while the animation is stopped the layout leaves the drawable at
// its old width of 1242.
TEST_F(GLViewImplTest, LayoutResizesTheSurfaceAndDrawsAFrame)
{
    const unsigned int frames = director->getTotalFrames();
    eagl->setContentScaleFactor(2.0);
    director->stopAnimation();
    eagl->layoutIfNeeded();
    EXPECT_EQ(director->getTotalFrames(), frames) << "nothing is drawn while the animation is stopped";
    EXPECT_EQ(eagl->layer()->drawableSize().width, 1242u);

    director->startAnimation();
    // With the caller gone no display link can draw, so the one extra frame counted below comes
    // from the layout itself.
    KLDirectorCaller::destroy();
    // The layoutIfNeeded above has used up the pending request, so without a new one the second
    // call would have nothing to do.
    eagl->setNeedsLayout();
    eagl->layoutIfNeeded();
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_EQ(eagl->layer()->drawableSize().width, 828u);
    EXPECT_EQ(eagl->layer()->drawableSize().height, 1792u);
}

TEST_F(GLViewImplTest, FingersBecomeTouchEventsInDesignPoints)
{
    // Gives a scale of 1242 / 414 = 3 and a height of 2688 / 3 = 896, so design points coincide
    // with screen points.
    impl->setDesignResolutionSize(414, 896, static_cast<int>(ResolutionPolicy::FIXED_WIDTH));
    std::vector<std::string> calls;
    auto* listener = EventListenerTouchAllAtOnce::create();
    const auto record = [&](const char* code)
    {
        // The inner lambda outlives the call that makes it, so it copies code instead of referring
        // to the parameter.
        return [&calls, code](const std::vector<Touch*>& touches, Event*)
        {
            for (Touch* touch : touches)
            {
                const Vec2 p = touch->getLocationInView();
                calls.push_back(std::string(code) + std::to_string(touch->getId()) + " " +
                                std::to_string(static_cast<int>(p.x)) + "," +
                                std::to_string(static_cast<int>(p.y)));
            }
        };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // SDL gives finger positions as fractions of the window. For finger 1, 0.5 x 1242 / 3 = 207
    // and 0.25 x 2688 / 3 = 224. Finger 2 starts at x 103.5 and moves to 310.5, which the integer
    // cast in the recorder cuts to 103 and 310. SDL's ids 1 and 2 become touch ids 0 and 1.
    handle({finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 2, 0.25f, 0.5f),
            finger(SDL_FINGERMOTION, 2, 0.75f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.25f)});
    EXPECT_THAT(calls, ElementsAre("began0 207,224", "began1 103,448", "moved1 310,448", "ended0 207,224"));
}

TEST_F(GLViewImplTest, TypedTextReachesTheAttachedDelegate)
{
    TypingDelegate field;
    ASSERT_TRUE(field.attachWithIME());
    impl->setIMEKeyboardState(true);
    EXPECT_TRUE(eagl->textInputView().isFirstResponder());
    // The two SDL_TEXTEDITING events carry unfinished composition text, which must not reach the
    // delegate: neither "ka" nor "ni" is in the list, just the committed strings and the one
    // backspace, in order.
    handle({textEvent(SDL_TEXTINPUT, "Ab"), textEvent(SDL_TEXTEDITING, "ka"), key(SDLK_BACKSPACE),
            textEvent(SDL_TEXTEDITING, "ni"), textEvent(SDL_TEXTINPUT, "に")});
    EXPECT_THAT(field.typed, ElementsAre("Ab", "<backspace>", "に"));
    impl->setIMEKeyboardState(false);
    EXPECT_FALSE(eagl->textInputView().isFirstResponder());
}

TEST_F(GLViewImplTest, KeyboardFramesArriveInDesignPoints)
{
    // The game's policy: scale 1242 / 1620, the viewport 0.35 pixels below the surface.
    impl->setDesignResolutionSize(1620, 2000, static_cast<int>(ResolutionPolicy::FIXED_WIDTH));
    // The expected frames below hold for a negative origin, so the test stops here if the policy
    // yields another one. The design height is rounded up to 3507, which makes the viewport 2688.7
    // pixels high and puts its origin at (2688 - 2688.7) / 2 = -0.35.
    ASSERT_LT(impl->getViewportRect().origin.y, 0.0f);
    TypingDelegate field;
    // In points; at scale 3 this gives the 900 pixels used below. It has to be set before the
    // keyboard is raised.
    platform::uikit::setKeyboardHeight(300);
    eagl->didMoveToWindow();
    impl->setIMEKeyboardState(true);
    impl->setIMEKeyboardState(false);

    // In pixels the raised keyboard is (0, 0, 1242, 900) and the lowered one (0, -900, 1242, 900); the
    // negative viewport origin m lowers the begin frame's y and grows both heights.
    const float s = impl->getScaleX();
    const float m = impl->getViewportRect().origin.y;
    char raised[64];
    char lowered[64];
    // With s about 0.7667 the width is 1242 / s = 1620 and the height 900.35 / s, about 1174.4.
    // While showing, the lowered frame is the begin frame, so m is added to its y.
    std::snprintf(raised, sizeof(raised), "(%g %g %g %g)", 0.0f, 0.0f, 1242 / s, (900 - m) / s);
    std::snprintf(lowered, sizeof(lowered), "(%g %g %g %g)", 0.0f, (-900 + m) / s, 1242 / s, (900 - m) / s);
    ASSERT_EQ(field.keyboard.size(), 4u);
    EXPECT_EQ(field.keyboard[0], "willShow " + std::string(lowered) + " -> " + raised + " 0.25");
    EXPECT_EQ(field.keyboard[1], "didShow " + std::string(lowered) + " -> " + raised + " 0.25");
    // While hiding, the frames swap roles: the raised one is now the begin frame and takes the m
    // offset, and the lowered one ends at plain -900 / s. Both strings are therefore rebuilt.
    std::snprintf(raised, sizeof(raised), "(%g %g %g %g)", 0.0f, m / s, 1242 / s, (900 - m) / s);
    std::snprintf(lowered, sizeof(lowered), "(%g %g %g %g)", 0.0f, -900 / s, 1242 / s, (900 - m) / s);
    EXPECT_EQ(field.keyboard[3], "didHide " + std::string(raised) + " -> " + lowered + " 0.25");
}

TEST_F(GLViewImplTest, TheSafeAreaKeepsClearOfTheInsets)
{
    // Both scales are 3, so an inset in screen points has the same value in design points.
    impl->setDesignResolutionSize(414, 896, static_cast<int>(ResolutionPolicy::STRETCH));
    director->setProjection(Director::Projection::_2D); // unprojects exactly
    // The order is top, left, bottom, right. Scene y grows upwards, so the bottom inset 34 becomes
    // the origin, and the height is 896 - 44 - 34 = 818.
    eagl->setSafeAreaInsets({44, 0, 34, 0});
    const Rect safe = impl->getSafeAreaRect();
    EXPECT_NEAR(safe.origin.x, 0, 1e-3);
    EXPECT_NEAR(safe.origin.y, 34, 1e-3) << "the bottom inset, in scene coordinates";
    EXPECT_NEAR(safe.size.width, 414, 1e-3);
    EXPECT_NEAR(safe.size.height, 896 - 44 - 34, 1e-3);

    // The insets are still set at this point, so the full visible rect shows that the system
    // version decides whether they count.
    platform::uiscreen::screenAnswers().systemVersion = 10;
    EXPECT_EQ(impl->getSafeAreaRect(), impl->getVisibleRect()) << "before version 11 there are no insets";
}

TEST_F(GLViewImplTest, EndingTheViewStopsTheDisplayLinkAndItsInput)
{
    KLDirectorCaller::sharedDirectorCaller()->startMainLoop();
    ASSERT_EQ(platform::uikit::RunLoop::main().displayLinkCount(), 1u);
    TypingDelegate field;
    // Attaching the delegate and moving the view to its window come before end, so the empty lists
    // below are due to the ended view and not to a missing setup step.
    ASSERT_TRUE(field.attachWithIME());
    eagl->didMoveToWindow();
    impl->end();
    EXPECT_EQ(platform::uikit::RunLoop::main().displayLinkCount(), 0u);
    impl->setIMEKeyboardState(true);
    handle({textEvent(SDL_TEXTINPUT, "late")});
    EXPECT_TRUE(field.typed.empty()) << "an ended view forwards nothing";
    EXPECT_TRUE(field.keyboard.empty());
    impl->setIMEKeyboardState(false);
}

} // namespace
} // namespace kiln::testing
