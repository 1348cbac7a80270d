#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

    RefPtr<Widget> plain(Widget::create());
    AddReleaseHandler(plain.get(), [this] { log.push_back("never"); }); // a plain widget: dropped
}

class ExtendedTextFieldTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        auto view = RefPtr<kiln::GLView>::adopt(new NativeGLView());
        view->setFrameSize(WIDTH, HEIGHT);
        view->setDesignResolutionSize(WIDTH, HEIGHT, static_cast<int>(kiln::ResolutionPolicy::STRETCH));
        director->setGLView(view.get());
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
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    }
    bool attached(ExtendedTextField* f) const { return f->GetExtendedRenderer()->isAttached(); }

    ExtendedTextField* field = nullptr;
};

TEST_F(ExtendedTextFieldTest, ANumberPadFieldAsksForItOnlyWhileItHoldsTheKeyboard)
{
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
    field->setString("abc");
    field->attachWithIME();
    type("\n");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(attached(field)) << "true keeps the keyboard";
    EXPECT_EQ(field->getString(), "abc");

    field->SetReturnHandler(
        [&]
        {
            ++asked;
            return false;
        });
    type("\n");
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(attached(field));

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
    field->onExitTransitionStartedCallback = [&] { callbackRan = true; };
    field->attachWithIME();
    ASSERT_TRUE(attached(field));
    field->onExitTransitionStarted();
    EXPECT_FALSE(attached(field));
    EXPECT_FALSE(callbackRan);
    EXPECT_TRUE(field->isTouchEnabled());
}

} // namespace
} // namespace QethGames::KilnStudio
