// The alert summary over a play-through's wishes and jobs, and its indicator: shown and hidden with the
// node's timelines, the debuff written into its label, one of six states played on the node's tree.
#include "game/WishesScene/AlertSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "game/Game/PropertyManager.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Settings/SettingsContext.h"
#include "game/Settings/Wishes.h"
#include "game/WishesScene/WishesSceneContext.h"
#include "game/WishesSystem/Wishes.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

// The clip names given to the States child; they are the same strings that SummaryState returns,
// so a state without its clip here could not be seen playing.
const std::vector<std::string> kStates = {
    "DependenciesAndDebuff", "DependenciesAndZeroDebuff", "Debuff", "ZeroDebuff", "Dependencies", "Idle"};

// Counts the summary's notifications.
struct Counter : QethGames::Utils::IValueHandler
{
    void OnValueChanged() override { ++count; }
    int count = 0;
};

// Wires a play-through model to the summary and its indicator. Tests change properties and jobs
// through play.game, the summary passes the change on, and the result is read from the clips
// playing on owner and states and from the label's text.
class AlertSummaryTest : public Testing::ToolkitTest
{
protected:
    // One wish of the factor: a home below level 1.
    void Build(int factor)
    {
        // The order counts: the wish list is in the settings before the wishes context is built
        // from them, and each object below is made from the ones before it. Indicator needs the
        // application and summary created here, so Build comes first in a test.
        settings->wishes = std::make_shared<Settings::Wishes>(
            std::vector<Settings::Wishes::PropertyWish>{{"Accommodation1", factor, 3, 0, 1, 0}},
            std::vector<Settings::Wishes::EducationWish>{});
        wishes = std::make_shared<WishesSystem::Context>(settings, play.game);
        application = std::make_shared<WishesScene::ApplicationContext>(play.application->text);
        context = std::make_shared<WishesSceneContext>(application, wishes, play.game, Portrait{});
        summary = context->GetAlertSummary();
        ASSERT_NE(summary, nullptr);
    }
    void TearDown() override
    {
        // Releases the indicator's node before the base tears down, while the summary and the
        // play-through it follows still exist as members.
        held.reset();
        Testing::ToolkitTest::TearDown();
    }

    // Level 0 is below the wished level 1, so the wish's factor counts as a debuff; CloseWish
    // reports level 1 and the debuff is gone.
    void OpenWish() const
    {
        play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{0, 0});
    }
    void CloseWish() const
    {
        play.game->propertyManager->OnChanged(PropertyCategory::Accommodation, Level{1, 0});
    }
    // A catalogue job held with a food level the empty inventory lacks.
    void HoldJobMissingFood() const
    {
        const Game::JobItem* catalogue = play.game->settings->FindJob("Job1.1");
        ASSERT_NE(catalogue, nullptr);
        // The catalogue entry is const, so the requirement is raised on a copy. Food level 5 also
        // stays out of reach in the test that first sets Food to level 2.
        Game::JobItem job = *catalogue;
        job.requirements.levels[static_cast<int>(DependencyCategory::Food)].level = 5;
        play.game->job->Set(job);
        ASSERT_FALSE(Game::AreJobRequirementsMet(*play.game->job));
    }

    // The indicator built by hand: its own show and hide clips, a child with the six states, and the label
    // with the page's value formatter when asked for.
    AlertSummaryComponent* Indicator(bool withLabel, bool visible = true)
    {
        // The node has no parent, so held is what keeps it alive. A second call replaces it and
        // lets the earlier indicator go: owner, states and label are set anew below, but a
        // component pointer returned before must no longer be used.
        held = kiln::RefPtr<kiln::Node>(kiln::Node::create());
        owner = held.get();
        owner->setVisible(visible);
        Testing::AttachTimeline(owner, {"Show", "Shown", "Hide"});
        states = kiln::Node::create();
        states->setName("States");
        owner->addChild(states);
        Testing::AttachTimeline(states, kStates);
        label = nullptr;
        if (withLabel)
        {
            label = kiln::ui::Text::create();
            label->setName("DebuffLabel");
            label->setString("-");
            states->addChild(label);
            label->addComponent(Kiln::FormatterComponent<int>::Create(application->GetValueFormatter()));
        }
        AlertSummaryComponent* component = AlertSummaryComponent::Create(summary);
        EXPECT_NE(component, nullptr);
        if (component == nullptr)
            return nullptr;
        owner->addComponent(component);
        // Called by hand because no loader made this node. The clips, the states child and the
        // label must all be in place by now, since loading already picks the first clip and state.
        component->OnLoad();
        return component;
    }

    // The show clip and the state, then both clips run out.
    void ExpectPlayed(const std::string& show, const std::string& state, const std::string& where)
    {
        // An empty name means that neither the show nor the hide clip is playing, as when a change
        // finds the indicator already shown.
        EXPECT_EQ(Testing::Playing(owner), show) << where;
        EXPECT_EQ(Testing::Playing(states), state) << where;
        // Running both clips to their end means the next check sees only what the next change
        // starts, not a leftover from this one.
        Testing::StepClips(owner, 40);
        Testing::StepClips(states, 40);
    }

    Testing::PlayThroughModel play;
    // Initialised from play, so play has to stay declared above it: members are initialised in the
    // order of their declaration.
    std::shared_ptr<SettingsContext> settings = play.application->settings;
    std::shared_ptr<WishesSystem::Context> wishes;
    std::shared_ptr<WishesScene::ApplicationContext> application;
    std::shared_ptr<WishesSceneContext> context;
    std::shared_ptr<AlertSummary> summary;
    kiln::RefPtr<kiln::Node> held;
    kiln::Node* owner = nullptr;
    kiln::Node* states = nullptr;
    kiln::ui::Text* label = nullptr;
};

TEST(AlertSummaryStateTest, EachCombinationNamesItsState)
{
    struct Case
    {
        bool dependencies;
        bool hasDebuff;
        int debuff;
        std::string_view state;
    };
    // The amount matters only when there is a debuff: then 1 and above give the Debuff states,
    // while 0 and below give the ZeroDebuff ones. Without a debuff it is ignored, so 7 still gives
    // "Dependencies".
    const Case cases[] = {
        {true, true, 3, "DependenciesAndDebuff"},
        {true, true, 1, "DependenciesAndDebuff"},
        {true, true, 0, "DependenciesAndZeroDebuff"},
        {true, true, -2, "DependenciesAndZeroDebuff"},
        {false, true, 1, "Debuff"},
        {false, true, 0, "ZeroDebuff"},
        {false, true, -1, "ZeroDebuff"},
        {true, false, 0, "Dependencies"},
        {true, false, 7, "Dependencies"},
        {false, false, 0, "Idle"},
        {false, false, 4, "Idle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SummaryState(c.dependencies, c.hasDebuff, c.debuff), c.state)
            << c.dependencies << c.hasDebuff << c.debuff;
}

TEST_F(AlertSummaryTest, ReadsTheDebuffAndTheJobsAsTheyStand)
{
    Build(3);
    CloseWish();
    EXPECT_FALSE(summary->HasDebuff());
    EXPECT_EQ(summary->GetDebuff(), 0);
    EXPECT_FALSE(summary->HasDependencies());
    OpenWish();
    EXPECT_TRUE(summary->HasDebuff());
    EXPECT_EQ(summary->GetDebuff(), 3);
    HoldJobMissingFood();
    EXPECT_TRUE(summary->HasDependencies());
    play.game->job->RemoveAll();
    EXPECT_FALSE(summary->HasDependencies());

    // With nothing to read from, the summary answers as if there were no wishes and no jobs.
    const AlertSummary nothing(nullptr, nullptr, nullptr);
    EXPECT_FALSE(nothing.HasDebuff());
    EXPECT_EQ(nothing.GetDebuff(), 0);
    EXPECT_FALSE(nothing.HasDependencies());
}

TEST_F(AlertSummaryTest, PropertyChangesNotifyOnlyWhenTheRequirementCheckFlips)
{
    Build(3);
    // Closed before the handler is added, so this change is not part of the count.
    CloseWish();
    Counter counter;
    summary->AddHandler(&counter);
    play.game->propertyManager->OnChanged(PropertyCategory::Food, Level{2, 0});
    EXPECT_EQ(counter.count, 0) << "requirements met before and after";
    HoldJobMissingFood();
    EXPECT_EQ(counter.count, 1) << "met to unmet";
    // Clothes do not touch the missing food, so the requirements are unmet before and after and
    // the count stays at 1.
    play.game->propertyManager->OnChanged(PropertyCategory::Clothes, Level{1, 0});
    EXPECT_EQ(counter.count, 1) << "still unmet";
    play.game->job->RemoveAll();
    EXPECT_EQ(counter.count, 2) << "unmet to met";

    OpenWish();
    EXPECT_EQ(counter.count, 3) << "the wishes' change passes on";
    // The summary holds the address of a local and outlives it as a fixture member, so the handler
    // must be taken off before the counter goes.
    summary->RemoveHandler(&counter);
}

TEST_F(AlertSummaryTest, LoadingShowsWithoutAnimatingAndChangesAnimate)
{
    Build(3);
    CloseWish();
    AlertSummaryComponent* component = Indicator(true);
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(component->IsShown());
    // The state is played even when there is nothing to show; only the show clip is left out.
    ExpectPlayed("", "Idle", "nothing to show at load");
    EXPECT_EQ(label->getString(), "-");

    OpenWish();
    EXPECT_TRUE(component->IsShown());
    ExpectPlayed("Show", "Debuff", "a wish opened");
    EXPECT_EQ(label->getString(), "x3");

    HoldJobMissingFood();
    ExpectPlayed("", "DependenciesAndDebuff", "already shown");

    CloseWish();
    ExpectPlayed("", "Dependencies", "the job still misses food");
    EXPECT_EQ(label->getString(), "x3") << "no debuff leaves the label";
    EXPECT_TRUE(component->IsShown());

    play.game->job->RemoveAll();
    EXPECT_FALSE(component->IsShown());
    ExpectPlayed("Hide", "Idle", "nothing left");

    // A second indicator loaded while a wish is open starts shown.
    OpenWish();
    // Loading with something to show goes straight to the "Shown" clip, where a change after
    // loading played "Show".
    component = Indicator(true);
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->IsShown());
    ExpectPlayed("Shown", "Debuff", "loaded with a wish open");
    EXPECT_EQ(label->getString(), "x3");
}

TEST_F(AlertSummaryTest, AZeroDebuffShowsItsOwnStatesAndLeavesTheLabel)
{
    Build(0);
    OpenWish();
    // A wish with factor 0 still counts as a debuff, which is what separates "ZeroDebuff" from
    // "Idle"; the label is written only for an amount above 0 and so keeps its "-".
    ASSERT_TRUE(summary->HasDebuff());
    AlertSummaryComponent* component = Indicator(true);
    ASSERT_NE(component, nullptr);
    ExpectPlayed("Shown", "ZeroDebuff", "a debuff of 0");
    EXPECT_EQ(label->getString(), "-");
    HoldJobMissingFood();
    ExpectPlayed("", "DependenciesAndZeroDebuff", "and a job missing food");
    EXPECT_EQ(label->getString(), "-");
}

TEST_F(AlertSummaryTest, AnInvisibleOwnerFollowsTheSummaryButPlaysNoShowOrHide)
{
    Build(2);
    CloseWish();
    AlertSummaryComponent* component = Indicator(true, false);
    ASSERT_NE(component, nullptr);
    HoldJobMissingFood();
    EXPECT_TRUE(component->IsShown());
    // The states child still plays its clip; only the owner's own show and hide clips are skipped.
    ExpectPlayed("", "Dependencies", "invisible, shown");
    play.game->job->RemoveAll();
    EXPECT_FALSE(component->IsShown());
    ExpectPlayed("", "Idle", "invisible, hidden");
}

TEST_F(AlertSummaryTest, TheLoaderAttachesTheIndicatorAndItsLabelAndALayoutWithoutTheLabelWorks)
{
    Build(4);
    OpenWish();
    // Must come before Load: the binding lets the loader turn the UserData names in the layout
    // into components for this context.
    WishesSceneContext::BindNodeLoader(context, loader);
    kiln::Node* screen =
        Load(R"xml(<ObjectData Name="screen" ctype="NodeObjectData"><Size X="400" Y="400"/><Children>
      <AbstractNodeData Name="full" UserData="AlertSummary" ctype="NodeObjectData"><Size X="10" Y="10"/>
      <Children>
        <AbstractNodeData Name="DebuffLabel" UserData="DebuffLabel" LabelText="-" ctype="TextObjectData"/>
      </Children></AbstractNodeData>
      <AbstractNodeData Name="bare" UserData="AlertSummary" ctype="NodeObjectData"><Size X="10" Y="10"/>
      </AbstractNodeData>
    </Children></ObjectData>)xml");
    ASSERT_NE(screen, nullptr);
    held = kiln::RefPtr<kiln::Node>(screen);
    // The bare node has no label child and must still load and show; only the full one has a text
    // to check, where the factor 4 reads "x4".
    for (const char* name : {"full", "bare"})
    {
        const auto* component =
            QethGames::Kiln::GetComponent<AlertSummaryComponent>(screen->getChildByName(name));
        ASSERT_NE(component, nullptr) << name;
        EXPECT_TRUE(component->IsShown()) << name << " loaded while a wish is open";
    }
    const auto* text =
        dynamic_cast<kiln::ui::Text*>(screen->getChildByName("full")->getChildByName("DebuffLabel"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "x4");
}

} // namespace
} // namespace Velmora::FullVersion
