/*
 * Checks how a counted activity indicator is built, shown, hidden after a delay and dropped. The
 * fixture hands the indicator a factory that writes into the fixture's own fields, so a test reads
 * the number of builds, the requested size and the show and hide log directly. Time moves only
 * when a test runs frames, which lets it stop just before or after a delay ends. A hidden node
 * stays on its layer until the test ends its closing by hand.
 */
#include "game/Scene/ActivityIndicator.h"

#include "engine/base/Log.h"
#include "tests/game/Scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace Velmora::Scene
{
namespace
{

using testing::Log;
using testing::ManualPresentable;

// Builds a logging indicator at the size asked; refuses while `refuse` is set.
struct IndicatorFactory
{
    // Pointers rather than values, because the factory is handed over to the indicator while the
    // test goes on reading and setting the fields behind them.
    Log* log;
    int* builds;
    kiln::Vec2* size;
    const bool* refuse;

    PresentableNode* Create(const kiln::Vec2& asked) const
    {
        if (*refuse)
            return nullptr;
        ++*builds;
        *size = asked;
        return ManualPresentable::Create("indicator", *log);
    }
};

class ActivityIndicatorTest : public testing::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        layer = kiln::Node::create();
        layer->setContentSize(kiln::Size(300.0f, 500.0f));
        scene->addChild(layer);
        indicator.emplace(IndicatorFactory{&log, &builds, &size, &refuse}, layer);
    }

    void TearDown() override
    {
        // The indicator goes before the scene that holds its layer.
        indicator.reset();
        SceneTest::TearDown();
    }

    // The cast holds because the factory builds nothing but ManualPresentable nodes; a null node
    // stays null.
    ManualPresentable* Node() const { return static_cast<ManualPresentable*>(indicator->GetNode()); }

    void Run(float seconds)
    {
        // Rounds to whole frames of a sixtieth: 0.4 seconds gives 24 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            frame(1.0f / 60.0f);
    }

    kiln::Node* layer = nullptr;
    int builds = 0;
    kiln::Vec2 size;
    bool refuse = false;
    std::optional<ActivityIndicator> indicator;
};

TEST_F(ActivityIndicatorTest, NestedUsersShareOneIndicator)
{
    indicator->Show();
    indicator->Show();
    ASSERT_NE(Node(), nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(size, kiln::Vec2(300.0f, 500.0f));
    EXPECT_EQ(Node()->getParent(), layer);
    EXPECT_EQ(log, Log{"indicator Show"});

    indicator->Hide(0.0f);
    EXPECT_EQ(indicator->GetCount(), 1);
    EXPECT_EQ(log, Log{"indicator Show"}) << "one user still waits";

    ManualPresentable* shown = Node();
    // Ending the closing takes the node off its layer, which may be its last owner. This reference
    // keeps it alive for the parent check that follows.
    const kiln::RefPtr<kiln::Node> keep(shown);
    indicator->Hide(0.0f);
    EXPECT_EQ(log, (Log{"indicator Show", "indicator Hide"}));
    EXPECT_EQ(Node(), nullptr);
    EXPECT_EQ(shown->getParent(), layer) << "on screen until its closing ends";
    shown->EndClosing();
    EXPECT_EQ(shown->getParent(), nullptr);

    indicator->Show();
    EXPECT_EQ(builds, 2) << "a new indicator for the next user";
}

TEST_F(ActivityIndicatorTest, ADelayedHideWaitsAndAShowCancelsIt)
{
    indicator->Show();
    indicator->Hide(0.5f);
    Run(0.4f);
    EXPECT_NE(Node(), nullptr);
    EXPECT_EQ(log, Log{"indicator Show"});

    // Shown again before the delay ends: it stays, unbuilt and unopened again.
    indicator->Show();
    // Runs well past the cancelled 0.5 seconds, so an old delay still ticking would show up as a
    // hide in the log.
    Run(1.0f);
    EXPECT_EQ(log, Log{"indicator Show"});
    EXPECT_EQ(builds, 1);

    indicator->Hide(0.5f);
    Run(0.6f);
    EXPECT_EQ(log, (Log{"indicator Show", "indicator Hide"}));
    EXPECT_EQ(Node(), nullptr);
}

TEST_F(ActivityIndicatorTest, UnmatchedHidesAndRefusedBuildsChangeNothing)
{
    {
        kiln::ScopedLogCapture logs;
        indicator->Hide(0.0f);
        EXPECT_TRUE(logs.contains("hidden more often than shown"));
        EXPECT_EQ(indicator->GetCount(), 0);
    }
    // A matched pair after the unmatched hide ends at zero again, so the extra hide left no debt
    // in the count.
    indicator->Show();
    indicator->Hide(0.0f);
    EXPECT_EQ(indicator->GetCount(), 0);

    refuse = true;
    kiln::ScopedLogCapture logs;
    indicator->Show();
    EXPECT_TRUE(logs.contains("could not be built"));
    EXPECT_EQ(Node(), nullptr);
    indicator->Hide(0.0f);
    EXPECT_EQ(indicator->GetCount(), 0);
}

TEST_F(ActivityIndicatorTest, APendingHideDiesWithTheIndicator)
{
    indicator->Show();
    indicator->Hide(0.5f);
    // Dropped with 0.5 seconds still pending; running a full second would expose a callback that
    // outlived its owner.
    indicator.reset();
    Run(1.0f);
    EXPECT_EQ(log, Log{"indicator Show"}) << "nothing runs after the indicator is gone";
}

} // namespace
} // namespace Velmora::Scene
