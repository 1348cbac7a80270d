/*
 * Checks the bars of the main scene: the sweep's duration, the linear bar, the ring made from a
 * sprite, the three-coloured ring and the pointer that fades in when idle. The bar tests build a
 * small node tree by hand and let RunLoadPass find the parts in it, so children must be added
 * before the load pass. SetValue then either sets the value at once or starts an animation, which
 * moves on only while Run advances the time. Widths, percentages and opacities are read between
 * such steps, so the lengths of the runs are chosen around the expected durations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "game/MainScene/ProgressBars.h"
#include "tests/game/MainScene/MainSceneTestSupport.h"
#include "tests/game/TutorialV3/MainTutorialStub.h"

namespace Velmora::MainScene
{
namespace
{

using kiln::RefPtr;

// A 200 x 20 bar whose fill starts as wide as the bar.
RefPtr<LinearProgressBar> MakeBar(float width = 200.0f)
{
    // The RefPtr holds the bar for the whole test, since some tests never add it to a scene that
    // would keep it.
    RefPtr<LinearProgressBar> bar(LinearProgressBar::create());
    bar->setContentSize(kiln::Size(width, 20.0f));
    kiln::Node* fill = kiln::Node::create();
    fill->setName("Image");
    fill->setContentSize(kiln::Size(width, 20.0f));
    bar->addChild(fill);
    return bar;
}

// Position, anchor and scale all differ from one another and between x and y, so a ring that took
// over only some of them, or swapped the axes, would fail the comparison.
kiln::Sprite* AddSprite(kiln::Node* parent, const std::string& name)
{
    kiln::Sprite* sprite = kiln::Sprite::create();
    sprite->setName(name);
    sprite->setPosition(kiln::Vec2(30.0f, 40.0f));
    sprite->setAnchorPoint(kiln::Vec2(0.25f, 0.75f));
    sprite->setScale(2.0f, 3.0f);
    parent->addChild(sprite);
    return sprite;
}

class ProgressBarsTest : public Testing::MainSceneTest
{
};

// The finite durations fit 1 - 0.5 * (1 - d)^2, where d is the change divided by 100. A change of
// 50 gives 1 - 0.5 * 0.25 = 0.875 s in either direction. A change of 1000 would give 1 - 0.5 * 81,
// below zero, and the expected duration is 0. NaN and infinity count as no change and give 0.5 s.
TEST(SweepDuration, RunsFromHalfASecondForNoChangeToASecondForAFullSweep)
{
    struct Case
    {
        float from, to, seconds;
    };
    const Case cases[] = {
        {40.0f, 40.0f, 0.5f}, {0.0f, 50.0f, 0.875f}, {100.0f, 50.0f, 0.875f}, {0.0f, 100.0f, 1.0f},
        {100.0f, 0.0f, 1.0f}, {NAN, 50.0f, 0.5f},    {0.0f, INFINITY, 0.5f},  {0.0f, 1000.0f, 0.0f},
    };
    for (const Case& each : cases)
        EXPECT_FLOAT_EQ(SweepDuration(each.from, each.to), each.seconds) << each.from << " to " << each.to;
}

TEST_F(ProgressBarsTest, ALinearBarFillsItsPercentOfTheBarsWidthUnclamped)
{
    RefPtr<LinearProgressBar> bar = MakeBar();
    QethGames::Kiln::RunLoadPass(bar.get());
    ASSERT_NE(bar->GetFill(), nullptr);
    // A bar only shows its value: a tap on it must not be taken.
    EXPECT_FALSE(bar->isTouchEnabled());
    // 150 percent makes the fill 300 wide on a bar of 200, so nothing is cut off at the bar's
    // edge. The step down to 25 comes last on purpose: it must give 50, a quarter of the bar, and
    // not 75, a quarter of the fill's previous width.
    for (const auto& [percent, width] :
         {std::pair{0.0f, 0.0f}, {100.0f, 200.0f}, {150.0f, 300.0f}, {25.0f, 50.0f}})
    {
        // With false the width is right as soon as the call returns, so no Run is needed here.
        bar->SetValue(false, percent);
        EXPECT_FLOAT_EQ(bar->GetFill()->getContentSize().width, width) << percent;
        EXPECT_FLOAT_EQ(bar->GetFill()->getContentSize().height, 20.0f);
    }
}

TEST_F(ProgressBarsTest, AnAnimatedLinearBarSweepsForTheSweepsDuration)
{
    RefPtr<LinearProgressBar> bar = MakeBar();
    scene->addChild(bar.get());
    QethGames::Kiln::RunLoadPass(bar.get());
    // The fill starts as wide as the bar, at 100 percent, so this is a change of 50 and should
    // take 0.875 s.
    bar->SetValue(true, 50.0f);
    kiln::Node* fill = bar->GetFill();
    Run(0.5f);
    EXPECT_GT(fill->getContentSize().width, 100.0f) << "still moving after half a second";
    // Brings the total to 0.9 s, just past the 0.875 s, so the fill must now stand exactly at half
    // of 200.
    Run(0.4f);
    EXPECT_FLOAT_EQ(fill->getContentSize().width, 100.0f) << "0.875 s for a change of 50";

    // Already at its target, the bar still animates, for half a second.
    bar->SetValue(true, 50.0f);
    // The width can't show a sweep that goes nowhere, so the count of running actions is watched
    // instead: still one after 0.45 s, none after 0.55 s.
    EXPECT_EQ(fill->getNumberOfRunningActions(), 1);
    Run(0.45f);
    EXPECT_EQ(fill->getNumberOfRunningActions(), 1);
    Run(0.1f);
    EXPECT_EQ(fill->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(fill->getContentSize().width, 100.0f);
}

// On a bar of width 0 the fill's share of the bar would be 0 / 0, a NaN that could spread into the
// fill's size. The width must stay 0 and the height a number even after an animated change.
TEST_F(ProgressBarsTest, ABarWithoutWidthOrWithoutItsFillStaysWellDefined)
{
    RefPtr<LinearProgressBar> flat = MakeBar(0.0f);
    scene->addChild(flat.get());
    QethGames::Kiln::RunLoadPass(flat.get());
    flat->SetValue(true, 50.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(flat->GetFill()->getContentSize().width, 0.0f);
    EXPECT_FALSE(std::isnan(flat->GetFill()->getContentSize().height));

    RefPtr<LinearProgressBar> bare(LinearProgressBar::create());
    QethGames::Kiln::RunLoadPass(bare.get());
    EXPECT_EQ(bare->GetFill(), nullptr);
    // These two calls have no expectation after them: with no fill found, the animated and the
    // direct path must both simply return.
    bare->SetValue(true, 70.0f);
    bare->SetValue(false, 70.0f);
}

TEST_F(ProgressBarsTest, ARadialBarReplacesItsSpriteByAFullRingInItsPlace)
{
    RefPtr<RadialProgressBar> bar(RadialProgressBar::create());
    kiln::Node* holder = kiln::Node::create();
    bar->addChild(holder);
    kiln::Sprite* sprite = AddSprite(holder, "Sprite");
    // The load pass takes the sprite out of its parent. This reference keeps the plain pointer
    // valid for the checks below whatever else holds the sprite.
    const RefPtr<kiln::Sprite> kept(sprite);
    QethGames::Kiln::RunLoadPass(bar.get());

    kiln::ProgressTimer* ring = bar->GetRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(sprite->getParent(), nullptr);
    // The ring takes the sprite's place under the same parent, which is the holder and not the bar
    // itself, so a sprite deeper in the tree is found as well.
    EXPECT_EQ(ring->getParent(), holder);
    EXPECT_EQ(ring->getSprite(), sprite);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 100.0f);
    EXPECT_EQ(ring->getPosition(), kiln::Vec2(30.0f, 40.0f));
    EXPECT_EQ(ring->getAnchorPoint(), kiln::Vec2(0.25f, 0.75f));
    EXPECT_FLOAT_EQ(ring->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(ring->getScaleY(), 3.0f);

    // With no sprite to build from, the load pass leaves the bar without a ring, and GetRing
    // answers null.
    RefPtr<RadialProgressBar> empty(RadialProgressBar::create());
    QethGames::Kiln::RunLoadPass(empty.get());
    EXPECT_EQ(empty->GetRing(), nullptr);
}

// Gives each test a ring with three named sprites and three labels, but leaves the load pass to
// the test, so that the state before it can be checked too.
class MultiColorTest : public ProgressBarsTest
{
protected:
    void SetUp() override
    {
        // The base has to set up first, because the new ring is added to the scene right after.
        ProgressBarsTest::SetUp();
        ring = MultiColorRadialProgressBar::create();
        scene->addChild(ring);
        for (const char* name : {"RedSprite", "YellowSprite", "GreenSprite"})
            AddSprite(ring, name);
        // All three labels share one name, so the ring has to collect every child called Label and
        // not just the first.
        for (int i = 0; i < 3; ++i)
        {
            auto* label = kiln::ui::Text::create("", kiln::testing::GameFonts::roboto, 20);
            label->setName("Label");
            ring->addChild(label);
        }
    }

    // The values come in the order of GetRings: red, yellow, green. {0, 0, 255} therefore means
    // that only green can be seen.
    std::vector<int> Opacities() const
    {
        std::vector<int> opacities;
        for (kiln::ProgressTimer* each : ring->GetRings())
            opacities.push_back(each->getOpacity());
        return opacities;
    }
    std::vector<float> Percentages() const
    {
        std::vector<float> percentages;
        for (kiln::ProgressTimer* each : ring->GetRings())
            percentages.push_back(each->getPercentage());
        return percentages;
    }
    // Labels exist in this list only after the load pass; at() throws on a missing index instead
    // of reading past the end.
    std::string LabelText(std::size_t index) const
    {
        return static_cast<kiln::ui::Text*>(ring->GetLabels().at(index))->getString();
    }

    // A plain pointer, as the scene holds the ring once SetUp has added it.
    MultiColorRadialProgressBar* ring = nullptr;
};

TEST_F(MultiColorTest, BeforeItsLoadTheRingChangesNothing)
{
    // Called before the load pass, this must neither build the rings nor write a text into the
    // label.
    ring->SetValue(false, 40.0f);
    EXPECT_TRUE(ring->GetRings().empty());
    EXPECT_EQ(static_cast<kiln::ui::Text*>(ring->getChildByName("Label"))->getString(), "");
}

TEST_F(MultiColorTest, AtFullOnlyTheGreenRingIsOpaqueAndTheLabelsReadTen)
{
    QethGames::Kiln::RunLoadPass(ring);
    ASSERT_EQ(ring->GetRings().size(), 3u);
    ASSERT_EQ(ring->GetLabels().size(), 3u);
    // AddSprite gave the sprite a horizontal scale of 2; the ring keeps the size but turns the
    // sign.
    EXPECT_FLOAT_EQ(ring->GetRings()[0]->getScaleX(), -2.0f) << "mirrored";
    ring->SetValue(false, 100.0f);
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 0, 255}));
    // The transparent rings carry the value as well, so a change of colour needs no jump in the
    // percentage.
    EXPECT_EQ(Percentages(), (std::vector<float>{100.0f, 100.0f, 100.0f}));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(LabelText(i), "10");
}

// Walks down in tens, because the colour depends on the value reached: green down to 70, yellow
// from 60 to 40, red from 30 on. Each run of 1.1 s outlasts the second of a full sweep, so every
// step is finished before the next begins.
TEST_F(MultiColorTest, ACountdownPassesFromGreenToYellowToRed)
{
    QethGames::Kiln::RunLoadPass(ring);
    ring->SetValue(false, 100.0f);
    for (int value = 90; value >= 70; value -= 10)
    {
        ring->SetValue(true, static_cast<float>(value));
        Run(1.1f);
    }
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 0, 255})) << "green until 70";
    EXPECT_FLOAT_EQ(ring->GetRings()[MultiColorRadialProgressBar::Green]->getPercentage(), 70.0f);
    ring->SetValue(true, 60.0f);
    Run(1.1f);
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 255, 0})) << "at 60 yellow replaces green";
    // The label fades out together with the ring of its colour.
    EXPECT_EQ(ring->GetLabels()[MultiColorRadialProgressBar::Green]->getOpacity(), 0);
    for (int value = 50; value >= 40; value -= 10)
    {
        ring->SetValue(true, static_cast<float>(value));
        Run(1.1f);
    }
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 255, 0}));
    ring->SetValue(true, 30.0f);
    Run(1.1f);
    EXPECT_EQ(Opacities(), (std::vector<int>{255, 0, 0})) << "at 30 red replaces yellow";
    // The yellow ring still goes down to 30 while red takes over, and isn't left at 40.
    EXPECT_FLOAT_EQ(ring->GetRings()[MultiColorRadialProgressBar::Yellow]->getPercentage(), 30.0f);
    ring->SetValue(true, 0.0f);
    Run(1.1f);
    EXPECT_FLOAT_EQ(ring->GetRings()[MultiColorRadialProgressBar::Red]->getPercentage(), 0.0f);
    // Labels show a tenth of the value: 100 reads 10 and 0 reads 0.
    EXPECT_EQ(LabelText(0), "0");
}

using Tutorial = TutorialV3::MainTutorialStub;

TEST_F(ProgressBarsTest, ThePointerFadesInWhenIdleUnlessTheTutorialRunsAndHidesOnActivity)
{
    const auto tutorial = std::make_shared<Tutorial>();
    RefPtr<Pointer> pointer(Pointer::create(nullptr, tutorial));
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(pointer->IsRegistered()) << "no service, no registration";
    scene->addChild(pointer.get());
    QethGames::Kiln::RunLoadPass(pointer.get());
    EXPECT_EQ(pointer->getOpacity(), 0);

    // The stub counts as an active tutorial until the test switches it off, so this idle call must
    // not start a fade.
    pointer->OnIdle();
    Run(0.5f);
    EXPECT_EQ(pointer->getOpacity(), 0) << "the main tutorial runs";

    tutorial->active = false;
    pointer->OnIdle();
    // Stops partway through the fade, so that the activity below has a running action to break
    // off.
    Run(0.1f);
    EXPECT_GT(pointer->getOpacity(), 0);
    pointer->OnActive();
    EXPECT_EQ(pointer->getOpacity(), 0) << "at once";
    // Hiding must also stop the action. A fade left running would raise the opacity again during
    // these 0.3 s.
    Run(0.3f);
    EXPECT_EQ(pointer->getOpacity(), 0) << "the stopped fade does not come back";

    pointer->OnIdle();
    // The small extra time carries the run past the end of the fade, where the opacity is full.
    Run(Pointer::kFadeInSeconds + 0.05f);
    EXPECT_EQ(pointer->getOpacity(), 255);

    RefPtr<Pointer> alone(Pointer::create(nullptr, nullptr));
    scene->addChild(alone.get());
    alone->OnIdle();
    Run(0.3f);
    EXPECT_EQ(alone->getOpacity(), 255) << "without a tutorial the pointer just shows";
}

} // namespace
} // namespace Velmora::MainScene
