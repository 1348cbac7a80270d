/*
 * Checks which named animation a button plays on track 0 as it is pressed, released, disabled and
 * selected. The fixture puts a button into the running scene with a timeline holding a chosen set
 * of animation names, sends touches to it, and reads back the name that is playing. Leaving names
 * out of that set shows the fallbacks: a specific variant gives way to a more general one, and a
 * missing animation leaves the current one alone. Selectable buttons add a selection that a
 * release toggles, subject to a predicate.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "framework/KilnStudio/Animation.h"
#include "tests/engine/ui/UITestSupport.h"

namespace QethGames::KilnStudio
{
namespace
{

using kiln::RefPtr;
using kiln::Size;
using kiln::Vec2;
using kiln::ui::Widget;
using kilnstudio::timeline::ActionTimeline;
using ::testing::ElementsAre;

// An initializer_list refers to its array without owning it. At namespace scope that array lives
// as long as the program, so the copies in the test tables below stay valid.
const std::initializer_list<const char*> kEveryState = {"Normal",
                                                        "Pressed",
                                                        "Disabled",
                                                        "Selected",
                                                        "SelectedPressed",
                                                        "SelectedDisabled",
                                                        "Select",
                                                        "Unselect",
                                                        "SelectDisabled",
                                                        "UnselectDisabled",
                                                        "CantSelect",
                                                        "CantUnselect",
                                                        "CantSelectDisabled",
                                                        "CantUnselectDisabled",
                                                        "CantChange",
                                                        "CantChangeDisabled"};

// Only the states and the two refusals every variant falls back to.
const std::initializer_list<const char*> kFallbacks = {
    "Normal", "Pressed", "Disabled", "Selected", "SelectedDisabled", "CantChange", "CantChangeDisabled"};

// Buttons of 20 by 20 points centred at (300, 300) in the running scene, with a layout timeline holding
// the named animations, ten frames each.
class AnimatedButtonTest : public kiln::testing::UITest
{
protected:
    // Attaches the timeline after its clips are in place, then points the fixture's animation at
    // this button. After a second Add, Playing therefore reports on the newer button.
    template <class Button> Button* Add(Button* button, std::initializer_list<const char*> animations)
    {
        // Without this the widget could size itself by its content and override the 20 by 20
        // points set next.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(20, 20));
        button->setPosition(Vec2(300, 300));
        scene->addChild(button);
        ActionTimeline* timeline = ActionTimeline::create();
        int start = 0;
        for (const char* name : animations)
        {
            kilnstudio::timeline::AnimationClip clip;
            clip.name = name;
            clip.startFrame = start;
            // Clips lie end to end, so three names give the frames 0 to 10, 10 to 20 and 20 to 30,
            // and a duration of 30.
            clip.endFrame = start + 10;
            timeline->addClip(clip);
            start += 10;
        }
        timeline->setDuration(start);
        AttachAnimation(button, timeline);
        frame();
        animation = Kiln::GetComponent<Kiln::AnimationComponent>(button)->GetAnimation();
        return button;
    }

    // The animation playing on track 0, or "" when none plays.
    std::string Playing() const
    {
        // A play that has run to its end also counts as none, so tests read the name straight
        // after the event and before ten frames can pass.
        const std::optional<Kiln::IAnimation::Timeline> current = animation->GetCurrent(0);
        return current ? current->name : "";
    }

    void Press(const Vec2& point)
    {
        // The touch is kept so that the later end or cancel belongs to the same touch as this
        // beginning.
        touch = touchAt(point);
        dispatch(kiln::EventTouch::EventCode::BEGAN, touch);
    }
    void Lift() { dispatch(kiln::EventTouch::EventCode::ENDED, touch); }

    std::shared_ptr<Kiln::IAnimation> animation;
    kiln::Touch* touch = nullptr;
};

TEST_F(AnimatedButtonTest, PressStatesPlayTheirAnimations)
{
    // The button itself ends at x = 310, but its touch area reaches 40 points from the centre.
    // That is why 335 presses it below and 345 does not.
    AnimatedButton* button = Add(AnimatedButton::create(), {"Normal", "Pressed", "Disabled"});
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(Playing(), "");

    Press(Vec2(335, 300)); // inside the 80 by 80 area
    EXPECT_EQ(Playing(), "Pressed");
    Lift();
    EXPECT_EQ(Playing(), "Normal");
    // Enabling and disabling switch the animation at once, without any touch.
    button->setEnabled(false);
    EXPECT_EQ(Playing(), "Disabled");

    // Outside the area nothing is pressed.
    button->setEnabled(true);
    Press(Vec2(345, 300));
    EXPECT_EQ(Playing(), "Normal");
}

TEST_F(AnimatedButtonTest, AMissingAnimationShowsNoChange)
{
    AnimatedButton* button = Add(AnimatedButton::create(), {"Normal", "Pressed"});
    Press(Vec2(300, 300));
    Lift();
    button->setEnabled(false);
    // The layout has no Disabled animation, so the one started by the release is still current.
    EXPECT_EQ(Playing(), "Normal");

    RefPtr<AnimatedButton> bare(AnimatedButton::create()); // no component: nothing to play, no failure
    bare->setEnabled(false);
    bare->setEnabled(true);
}

TEST_F(AnimatedButtonTest, SelectableStatesPlayTheSelectedVariantWhenTheLayoutHasIt)
{
    struct Case
    {
        std::initializer_list<const char*> layout;
        bool selected;
        const char* pressed;
        const char* normal;
        const char* disabled;
    };
    const Case cases[] = {
        {kEveryState, false, "Pressed", "Normal", "Disabled"},
        {kEveryState, true, "SelectedPressed", "Selected", "SelectedDisabled"},
        {{"Normal", "Pressed", "Disabled"}, true, "Pressed", "Normal", "Disabled"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pressed);
        AnimatedSelectableButton* button = Add(AnimatedSelectableButton::create(), c.layout);
        // Changing the selection silently keeps the track empty, so that the names read below come
        // from the touch and from disabling.
        button->SetSelected(c.selected, 3, true); // mode 3 shows nothing
        EXPECT_EQ(Playing(), "");
        Press(Vec2(300, 300));
        EXPECT_EQ(Playing(), c.pressed);
        // A cancelled touch returns to the resting state without toggling the selection:
        // SelectedPressed goes to Selected, not to Normal.
        dispatch(kiln::EventTouch::EventCode::CANCELLED, touch);
        EXPECT_EQ(Playing(), c.normal);
        button->setEnabled(false);
        EXPECT_EQ(Playing(), c.disabled);
        // The next case adds its button at the same point, and this one would otherwise still be
        // there to take the touch.
        button->removeFromParent();
    }
}

TEST_F(AnimatedButtonTest, ShowSelectedPlaysTheTransitionOrItsFallback)
{
    struct Case
    {
        int mode;
        bool enabled;
        bool selected;
        const char* full;     // with every animation
        const char* fallback; // with the states and CantChange only
    };
    // Mode 0 shows the resting state, 1 the change into it and 2 a refused change. Any other mode
    // shows nothing. In mode 2 the flag is the state being kept, so a selected button plays
    // CantUnselect. Without the specific animation, mode 1 falls back to the state reached and
    // mode 2 to CantChange, both keeping the disabled form.
    const Case cases[] = {
        {0, true, true, "Selected", "Selected"},
        {0, true, false, "Normal", "Normal"},
        {0, false, true, "SelectedDisabled", "SelectedDisabled"},
        {0, false, false, "Disabled", "Disabled"},
        {1, true, true, "Select", "Selected"},
        {1, true, false, "Unselect", "Normal"},
        {1, false, true, "SelectDisabled", "SelectedDisabled"},
        {1, false, false, "UnselectDisabled", "Disabled"},
        {2, true, true, "CantUnselect", "CantChange"},
        {2, true, false, "CantSelect", "CantChange"},
        {2, false, true, "CantUnselectDisabled", "CantChangeDisabled"},
        {2, false, false, "CantSelectDisabled", "CantChangeDisabled"},
        {3, true, true, "", ""},
        {-1, false, false, "", ""},
    };
    for (const Case& c : cases)
    {
        for (const bool full : {true, false})
        {
            SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " enabled " << c.enabled << " selected "
                                              << c.selected << (full ? " full" : " fallback"));
            AnimatedSelectableButton* button =
                Add(AnimatedSelectableButton::create(), full ? kEveryState : kFallbacks);
            button->setEnabled(c.enabled);
            button->SetSelected(c.selected, 3, true);
            // Disabling has just started an animation of its own. Clearing the track makes an
            // empty name mean that ShowSelected played nothing, as the last two rows expect.
            animation->Stop(0);
            button->ShowSelected(c.selected, c.mode);
            EXPECT_EQ(Playing(), full ? c.full : c.fallback);
            button->removeFromParent();
        }
    }
}

TEST_F(AnimatedButtonTest, AReleaseTogglesThroughThePredicateAndSkipsTheReleaseHandlers)
{
    // Everything that can react to a release writes to one log, so the test sees both what runs
    // and in which order.
    AnimatedSelectableButton* button = Add(AnimatedSelectableButton::create(), kFallbacks);
    std::vector<std::string> log;
    button->addTouchEventListener(
        [&log](kiln::Ref*, Widget::TouchEventType type)
        {
            if (type == Widget::TouchEventType::ENDED)
                log.push_back("ended");
        });
    button->addClickEventListener([&log](kiln::Ref*) { log.push_back("click"); });
    button->SetOnChanged([&log](bool selected) { log.push_back(selected ? "on" : "off"); });
    AddReleaseHandler(button, [&log] { log.push_back("handler"); });
    // Release handlers are added in both ways, by the free function and by the member with a
    // priority, and neither entry may appear in the log.
    button->AddReleaseHandler([&log] { log.push_back("early handler"); }, -1);

    tap(Vec2(300, 300));
    EXPECT_TRUE(button->IsSelected());
    EXPECT_EQ(Playing(), "Selected"); // "Select" falls back to the state reached
    // The change is reported before the touch listener and the click, so those two already see the
    // new selection.
    EXPECT_THAT(log, ElementsAre("on", "ended", "click"));

    log.clear();
    // A refusal keeps the selection and skips the change callback, but the ordinary touch and
    // click events still arrive.
    button->SetCanChange([](bool) { return false; });
    tap(Vec2(300, 300));
    EXPECT_TRUE(button->IsSelected());
    EXPECT_EQ(Playing(), "CantChange");
    EXPECT_THAT(log, ElementsAre("ended", "click"));
}

} // namespace
} // namespace QethGames::KilnStudio
