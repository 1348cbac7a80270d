/*
 * Checks a value that moves to its target in five steps while the node it belongs to swells with
 * each one. The tests advance the action manager by hand, so no real time passes, and a setter
 * that appends to a vector records what would be shown. They cover the rounding of the steps, the
 * scaling, stopping and restarting, two values on one node and a value released in mid-animation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "framework/Utils/Number.h"
#include "game/Kiln/AnimatedValue.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct CoinsTag;
using Coins = QethGames::Utils::Number<long long, CoinsTag>;

class AnimatedValueTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        node = RefPtr<Node>(Node::create());
        node->onEnter(); // actions run on running nodes only
    }
    void TearDown() override
    {
        // The node leaves its running state before the reference is dropped, and both happen while
        // the base fixture's director is still there.
        node->onExit();
        node = nullptr;
        SceneGraphTest::TearDown();
    }

    void step(float seconds) { director->getActionManager()->update(seconds); }
    // Starts the sequence and plays it to its end, a tenth of a second at a time.
    void playAll()
    {
        // An update of zero length starts the sequence, so that the tenths after it count in full.
        step(0.0f);
        // Five steps of a tenth need half a second; the sixth update leaves room for rounding in
        // the summed floats.
        for (int i = 0; i < 6; ++i)
            step(0.1f);
    }

    // The setter keeps a bare pointer, so the vector must outlive the value. The tests declare it
    // first for that reason.
    template <class T> std::shared_ptr<AnimatedValue<T>> recording(std::vector<T>* shown)
    {
        return AnimatedValue<T>::Create(node.get(), [shown](T value) { shown->push_back(value); });
    }

    RefPtr<Node> node;
};

TEST_F(AnimatedValueTest, CoinsMoveInFiveTruncatedStepsEndingOnTheTarget)
{
    struct Case
    {
        long long from, to;
        std::vector<long long> steps;
    };
    constexpr long long max = std::numeric_limits<long long>::max();
    // max = 5 * 1844674407370955161 + 2: each step adds a fifth, the remainder shows from the third on.
    constexpr long long fifth = max / 5;
    // From 0 to 7 the exact fifths are 1.4, 2.8, 4.2 and 5.6, cut to 1, 2, 4 and 5. For max,
    // multiplying the whole distance by the step number would overflow, so quotient and remainder
    // count separately: at step 3 the remainder gives 2 * 3 / 5 = 1.
    const std::vector<Case> cases = {
        {0, 7, {1, 2, 4, 5, 7}},       {10, 0, {8, 6, 4, 2, 0}},
        {0, -7, {-1, -2, -4, -5, -7}}, // toward zero, not down
        {5, 5, {5, 5, 5, 5, 5}},       {0, max, {fifth, 2 * fifth, 3 * fifth + 1, 4 * fifth + 1, max}},
    };
    for (const Case& c : cases)
    {
        std::vector<Coins> shown;
        auto value = recording<Coins>(&shown);
        value->Set(Coins(c.from));
        // Drops anything recorded while setting the start, so that only the animated steps are
        // compared.
        shown.clear();
        value->SetAnimated(Coins(c.to));
        EXPECT_EQ(value->Get(), Coins(c.from)) << "nothing moves before the first step";
        playAll();
        std::vector<long long> raw;
        for (Coins coins : shown)
            raw.push_back(coins.Get());
        EXPECT_THAT(raw, ElementsAreArray(c.steps)) << c.from << " to " << c.to;
        EXPECT_EQ(value->Get(), Coins(c.to));
    }
}

TEST_F(AnimatedValueTest, DoublesMoveInExactFifths)
{
    std::vector<double> shown;
    auto value = recording<double>(&shown);
    // Without a Set before it the value starts from zero. The fifths of 2.5 are multiples of 0.5,
    // which a double holds exactly, so they can be compared without a tolerance.
    value->SetAnimated(2.5);
    playAll();
    EXPECT_THAT(shown, ElementsAre(0.5, 1.0, 1.5, 2.0, 2.5));
}

TEST_F(AnimatedValueTest, EachStepSwellsTheNodeAndSnapsBackAsTheNumberShows)
{
    std::vector<Coins> shown;
    auto value = recording<Coins>(&shown);
    value->SetAnimated(Coins(5));
    step(0.0f);
    step(0.05f);
    EXPECT_NEAR(node->getScale(), 1.05f, 1e-4f) << "half way to 110 %";
    EXPECT_TRUE(shown.empty());
    step(0.05f);
    // The tenth is used up by now; a zero update lets the snap back and the new number through
    // without adding time.
    step(0.0f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back(), Coins(1));
    // Four steps are left for five updates, so the sequence is over and gone from the node at the
    // end.
    for (int i = 0; i < 5; ++i)
        step(0.1f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(shown.back(), Coins(5));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(AnimatedValueTest, StoppingLeavesTheShownValueAndOtherActionsAndANewAnimationStartsThere)
{
    std::vector<Coins> shown;
    auto value = recording<Coins>(&shown);
    kiln::Action* other = node->runAction(kiln::DelayTime::create(10.0f));
    value->SetAnimated(Coins(100));
    step(0.0f);
    step(0.1f);
    step(0.1f);
    ASSERT_EQ(value->Get(), Coins(40));
    // Two steps of 20 have brought the value to 40. Stopping removes the animation by its tag,
    // which leaves the delay on the same node alone.
    value->Stop();
    EXPECT_EQ(node->getActionByTag(AnimatedValue<Coins>::Tag()), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1) << "the other action keeps running";
    EXPECT_FALSE(other->isDone());
    shown.clear();
    value->SetAnimated(Coins(45));
    playAll();
    // The distance is counted from the shown 40, not from 0 or the abandoned target 100, so each
    // step adds 1.
    EXPECT_THAT(shown, ElementsAre(Coins(41), Coins(42), Coins(43), Coins(44), Coins(45)));
}

TEST_F(AnimatedValueTest, EachInstantiationHasItsOwnTag)
{
    EXPECT_NE(AnimatedValue<Coins>::Tag(), AnimatedValue<double>::Tag());
    std::vector<double> doubles;
    std::vector<Coins> coins;
    auto first = recording<double>(&doubles);
    auto second = recording<Coins>(&coins);
    first->SetAnimated(1.0);
    second->SetAnimated(Coins(5));
    // With a shared tag this could remove the coins' animation from the node instead of, or along
    // with, the one for doubles.
    first->Stop();
    playAll();
    EXPECT_TRUE(doubles.empty());
    EXPECT_EQ(coins.size(), 5u);
}

TEST_F(AnimatedValueTest, StepsOfAValueThatIsGoneDoNothing)
{
    std::vector<Coins> shown;
    auto value = recording<Coins>(&shown);
    value->SetAnimated(Coins(5));
    // The node lives on and is still updated, so a step that comes due must notice that its value
    // is gone and leave the setter alone.
    value.reset();
    playAll();
    EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace Velmora::Kiln
