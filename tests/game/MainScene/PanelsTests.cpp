/*
 * Drives the main screen's panel components and checks what they do to their nodes: the level
 * loops of bar panels, the profit panel, the months-left bar, the immortality switch and the
 * picture name patterns. A panel test builds a small node tree, attaches the component or creates
 * the panel and runs the load pass, which is when the first state appears. It then changes the
 * observed value or ticks the loop and reads the nodes again. Some tests end by destroying the
 * panel, to show that it no longer listens to its source. The job and education doubles hold a
 * number of months that the test sets directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "game/Game/Calendar.h"
#include "game/Game/IEducation.h"
#include "game/Game/IJob.h"
#include "game/Game/Loop.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/MainScene/AnimationParametersController.h"
#include "game/MainScene/Panels.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/MainScene/MainSceneTestSupport.h"

namespace Velmora::MainScene
{
namespace
{

using kiln::RefPtr;
using Level = AnimationParametersController::Animations;
using Velmora::Testing::AttachTimeline;
using Velmora::Testing::Playing;

class PanelsTest : public Testing::MainSceneTest
{
};

// ---- Level animations -----------------------------------------------------------------------------------

TEST(AnimationLevels, FollowThePercentageBands)
{
    struct Case
    {
        float percent;
        Level level;
    };
    // The samples put the lower ends of the bands at 81, 51 and 31: 80.5 is already Percents80 and
    // 30.9 already Percents30. Values outside 0 to 100, and NaN, land in the lowest band instead
    // of being clamped, so 101 gives Percents30 and not Normal.
    const Case cases[] = {
        {100.0f, Level::Normal},    {81.0f, Level::Normal},     {80.5f, Level::Percents80},
        {51.0f, Level::Percents80}, {50.9f, Level::Percents50}, {31.0f, Level::Percents50},
        {30.9f, Level::Percents30}, {0.0f, Level::Percents30},  {101.0f, Level::Percents30},
        {NAN, Level::Percents30},   {-5.0f, Level::Percents30},
    };
    for (const Case& each : cases)
        EXPECT_EQ(AnimationParametersController::LevelOf(each.percent), each.level) << each.percent;
    EXPECT_EQ(AnimationParametersController::AnimationName(Level::Percents80), "80Percents");
    EXPECT_EQ(AnimationParametersController::AnimationName(Level::None), "");
}

// The wait of a panel's running loop, or a negative value without one.
float LoopWait(kiln::Node* panel)
{
    // Exactly one action must run on the panel, so a second loop left behind by a change of level
    // also reads as -1.
    if (panel->getNumberOfRunningActions() != 1)
        return -1.0f;
    // The loop carries no tag of its own, so it is looked up by the invalid tag; with a single
    // action running there is nothing else to find.
    auto* forever = dynamic_cast<kiln::RepeatForever*>(
        panel->getActionManager()->getActionByTag(kiln::Action::INVALID_TAG, panel));
    if (forever == nullptr)
        return -1.0f;
    // The duration is that of one whole pass of the repeated sequence, so comparing it with a
    // timeline's length also shows that the other steps of the pass take no time.
    auto* sequence = dynamic_cast<kiln::Sequence*>(forever->getInnerAction());
    return sequence != nullptr ? sequence->getDuration() : -1.0f;
}

// The controller sits on the holder alone, yet both timelines below must follow it, each at its
// own pace.
TEST_F(PanelsTest, EveryBarPanelOfTheSubtreeLoopsItsLevelAndRestartsOnlyOnAChangeOfLevel)
{
    RefPtr<kiln::Node> holder(kiln::Node::create());
    scene->addChild(holder.get());
    const std::vector<std::string> levels = {"BarPanelAnimation", "Normal", "80Percents", "50Percents",
                                             "30Percents"};
    // The length is in frames at 60 a second: 30 gives the wait of 0.5 s expected below, and the
    // inner node's 60 gives 1 s.
    AttachTimeline(holder.get(), levels, 30);
    kiln::Node* inner = kiln::Node::create();
    holder->addChild(inner);
    AttachTimeline(inner, levels, 60);
    // A child without a timeline is not a panel, which is why two panels are expected from three
    // nodes.
    holder->addChild(kiln::Node::create());
    AnimationParametersController* controller = AnimationParametersController::Create();
    ASSERT_TRUE(holder->addComponent(controller));
    QethGames::Kiln::RunLoadPass(holder.get());
    ASSERT_EQ(controller->GetPanels().size(), 2u);
    EXPECT_EQ(controller->GetPanels()[0]->GetNode(), holder.get()) << "the node itself first";
    EXPECT_EQ(controller->GetLevel(), Level::None);

    controller->SetValue(90.0f);
    // Runs three frames (0.05 * 60 + 0.5, truncated), enough for the loop to start its timeline
    // and well short of the 0.5 s wait.
    Run(0.05f);
    EXPECT_EQ(Playing(holder.get()), "Normal");
    EXPECT_EQ(Playing(inner), "Normal");
    EXPECT_FLOAT_EQ(LoopWait(holder.get()), 0.5f);
    EXPECT_FLOAT_EQ(LoopWait(inner), 1.0f) << "each panel waits its own timeline's length";

    // The action's identity is kept because a restarted loop would play the same animation and
    // could not be told apart by name.
    kiln::Action* running =
        holder->getActionManager()->getActionByTag(kiln::Action::INVALID_TAG, holder.get());
    controller->SetValue(95.0f);
    EXPECT_EQ(holder->getActionManager()->getActionByTag(kiln::Action::INVALID_TAG, holder.get()), running)
        << "the same level keeps its loop";

    // 20 falls in the lowest band, so both panels change from Normal straight to 30Percents
    // without passing the levels between.
    controller->SetValue(20.0f);
    Run(0.05f);
    EXPECT_EQ(controller->GetLevel(), Level::Percents30);
    EXPECT_EQ(Playing(holder.get()), "30Percents");
    EXPECT_EQ(Playing(inner), "30Percents");
    // The old loop has to be stopped before the new one runs; otherwise two would compete for the
    // same timeline.
    EXPECT_EQ(holder->getNumberOfRunningActions(), 1);
}

// Levels are optional per panel: the first half covers a panel with two of the four levels, the
// second a node with no panel at all.
TEST_F(PanelsTest, APanelMissingALevelWaitsOnlyOnItsOwnLevelsLength)
{
    RefPtr<kiln::Node> panel(kiln::Node::create());
    scene->addChild(panel.get());
    AttachTimeline(panel.get(), {"BarPanelAnimation", "Normal", "30Percents"}, 30);
    AnimationParametersController* controller = AnimationParametersController::Create();
    ASSERT_TRUE(panel->addComponent(controller));
    QethGames::Kiln::RunLoadPass(panel.get());
    ASSERT_EQ(controller->GetPanels().size(), 1u);
    // Three animations are attached but two durations are kept, since BarPanelAnimation is not the
    // name of a level.
    EXPECT_EQ(controller->GetPanels()[0]->GetDurations().size(), 2u);

    controller->SetValue(10.0f);
    EXPECT_FLOAT_EQ(LoopWait(panel.get()), 0.5f);
    // 60 is in the 80Percents band, which this panel lacks. The 30Percents loop must still be
    // stopped, so the count drops to 0 instead of staying at 1.
    controller->SetValue(60.0f);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0) << "no 80Percents timeline: nothing loops";

    RefPtr<kiln::Node> plain(kiln::Node::create());
    AnimationParametersController* idle = AnimationParametersController::Create();
    ASSERT_TRUE(plain->addComponent(idle));
    QethGames::Kiln::RunLoadPass(plain.get());
    // The level is tracked even with no panel to play it: 40 is in the 50Percents band.
    idle->SetValue(40.0f);
    EXPECT_TRUE(idle->GetPanels().empty());
    EXPECT_EQ(idle->GetLevel(), Level::Percents50);
}

// ---- Stats panel ----------------------------------------------------------------------------------------

TEST_F(PanelsTest, TheStatsPanelMarksGrowthAtLoadAndPlaysTheSignOfEveryNewResult)
{
    const auto profit = Testing::Store(Coins(0));
    RefPtr<StatsPanel> panel(StatsPanel::create(profit));
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel.get());
    kiln::Node* mark = kiln::Node::create();
    mark->setName("ImageIncrease");
    // Starts at neither 0 nor 255, so the opacity checked after the load pass must have been
    // written by the panel.
    mark->setOpacity(100);
    panel->addChild(mark);
    AttachTimeline(panel.get(), {"Increase", "Decrease"});
    QethGames::Kiln::RunLoadPass(panel.get());
    EXPECT_EQ(mark->getOpacity(), 255) << "0 counts as growth";

    Testing::Change(profit, Coins(-2));
    EXPECT_EQ(Playing(panel.get()), "Decrease");
    Testing::Change(profit, Coins(7));
    EXPECT_EQ(Playing(panel.get()), "Increase");
    // 5 is less than the 7 before it but still positive, so a panel that compared neighbouring
    // results would play Decrease here.
    Testing::Change(profit, Coins(5));
    EXPECT_EQ(Playing(panel.get()), "Increase") << "the sign of the new amount, not the direction";
    EXPECT_EQ(mark->getOpacity(), 255) << "the mark is set at load only";

    // The panel is held by its parent, by the RefPtr and possibly by the autorelease pool. All
    // three have to let go before it is destroyed and its handler leaves the store.
    panel->removeFromParent();
    panel = nullptr;
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(profit->GetHandlers().IsEmpty());
}

// The load pass looks at the sign of the starting result: -1 hides the mark, where 0 in the
// previous test showed it.
TEST_F(PanelsTest, ALossAtLoadLeavesTheMarkTransparentAndAPanelWithoutAMarkStillLoads)
{
    const auto profit = Testing::Store(Coins(-1));
    RefPtr<StatsPanel> panel(StatsPanel::create(profit));
    kiln::Node* mark = kiln::Node::create();
    mark->setName("ImageIncrease");
    panel->addChild(mark);
    QethGames::Kiln::RunLoadPass(panel.get());
    EXPECT_EQ(mark->getOpacity(), 0);

    // Neither a mark nor a timeline is present, so loading has to cope with both being absent and
    // nothing plays.
    RefPtr<StatsPanel> bare(StatsPanel::create(QethGames::Utils::Value<Coins>(Coins(3))));
    QethGames::Kiln::RunLoadPass(bare.get());
    EXPECT_EQ(Playing(bare.get()), "");
}

// ---- Experience bar -------------------------------------------------------------------------------------

struct Jobs : Game::IJob
{
    int GetCount() const override { return 0; }
    // The count is 0, so a call by index is unexpected and fails the test loudly.
    const Game::JobItem& Get(int) const override { throw std::out_of_range("no jobs"); }
    const Game::JobItem* Get(Game::JobType) const override { return nullptr; }
    void Set(const Game::JobItem&) override {}
    void Remove(Game::JobType) override {}
    void RemoveAll() override {}
    bool IsExperienceMissing(const std::string&) const override { return false; }
    const Game::JobItem* GetNextJob() const override { return nullptr; }
    int GetExperienceLeft() const override { return left; }
    // Handlers are dropped, so changing the months left notifies nobody and the bar can pick it up
    // only when the loop makes it refresh.
    void AddHandler(Game::IJobHandler*) override {}
    void RemoveHandler(Game::IJobHandler*) override {}
    int left = 0;
};

// The counterpart of Jobs for the education category, where the months come from GetMonthsLeft.
struct Educations : Game::IEducation
{
    int GetCount() const override { return 0; }
    const Game::EducationItem& Get(int) const override { throw std::out_of_range("no educations"); }
    const Game::EducationItem* Find(const std::string&) const override { return nullptr; }
    void Start(const Game::EducationItem&) override {}
    void Remove(const std::string&) override {}
    void RemoveUnfinished() override {}
    void Complete(const std::string&) override {}
    void AddProgress(const std::string&, int) override {}
    void NextMonth() override {}
    int GetMonthsLeft() const override { return left; }
    void AddHandler(Game::IEducationHandler*) override {}
    void RemoveHandler(Game::IEducationHandler*) override {}
    int left = 0;
};

// Supplies the two doubles and a real loop and calendar, so month ends arrive as they do in play.
// Attach may be called repeatedly; each call adds a fresh panel to the scene and points the fields
// at it.
class ExperienceBarTest : public PanelsTest
{
protected:
    // A panel with its "Label", the bar of the category attached and the layout loaded.
    ExperienceBar* Attach(ItemCategory category, bool withLabel = true,
                          const std::shared_ptr<TextContext>& text = Texts())
    {
        // The scene keeps the panel alive, so a plain pointer will do until the panel is removed
        // from it.
        panel = kiln::Node::create();
        scene->addChild(panel);
        if (withLabel)
        {
            // The bar finds its text by the node name, so the label must be named and added before
            // the load pass.
            label = kiln::ui::Text::create("", kiln::testing::GameFonts::roboto, 20);
            label->setName("Label");
            panel->addChild(label);
        }
        ExperienceBar* bar = ExperienceBar::Create(jobs, educations, text, loop, category);
        EXPECT_TRUE(panel->addComponent(bar));
        QethGames::Kiln::RunLoadPass(panel);
        return bar;
    }

    std::shared_ptr<Jobs> jobs = std::make_shared<Jobs>();
    std::shared_ptr<Educations> educations = std::make_shared<Educations>();
    // Days and months count from 0: day 29 of month 0 is January 30. The first tick reaches the
    // 31st and the second ends the month.
    std::shared_ptr<Game::Calendar> calendar =
        std::make_shared<Game::Calendar>(Date{29, 0, 2020}, Date{29, 0, 2020});
    // Built from the calendar, which therefore has to be declared first. With no components, a
    // tick only moves the date and tells the loop's handlers.
    std::shared_ptr<Game::Loop> loop =
        std::make_shared<Game::Loop>(std::vector<std::shared_ptr<Game::ILoopComponent>>{}, calendar);
    kiln::Node* panel = nullptr;
    kiln::ui::Text* label = nullptr;
};

TEST_F(ExperienceBarTest, AJobCountsTheMonthsToTheNextJobAndHidesWithNothingMissing)
{
    jobs->left = 12;
    Attach(ItemCategory::Job);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(label->getString(), "12 mo.");

    // Nothing is redrawn at the change itself. The first tick stays within January, so the panel
    // still shows the old state.
    jobs->left = 0;
    loop->Tick();
    EXPECT_TRUE(panel->isVisible()) << "refreshed at a month's end only";
    loop->Tick();
    EXPECT_FALSE(panel->isVisible()) << "the tick that ended January";
    // A negative remainder counts as nothing missing too, so the next month's refresh must not
    // bring the panel back.
    jobs->left = -3;
    loop->SkipMonths(1);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ExperienceBarTest, AnEducationCountsItsLongestRemainderAndOtherCategoriesCountNothing)
{
    educations->left = 8;
    Attach(ItemCategory::Education);
    EXPECT_EQ(label->getString(), "8 mo.");
    // Both sources are now above zero, so a hidden panel is due to its category and not to an
    // empty count.
    jobs->left = 5;
    for (ItemCategory other : {ItemCategory::Food, ItemCategory::Garage, ItemCategory::Health})
    {
        Attach(other);
        EXPECT_FALSE(panel->isVisible()) << static_cast<int>(other);
    }
}

// Missing pieces must not break the bar: without a text context the unit falls back to its key,
// and without a label the visibility is still updated.
TEST_F(ExperienceBarTest, WithoutTheUnitTextTheKeyStandsInAndWithoutALabelThePanelStillShows)
{
    jobs->left = 12;
    Attach(ItemCategory::Job, true, nullptr);
    EXPECT_EQ(label->getString(), "12 PerMonthShort");
    Attach(ItemCategory::Job, false);
    EXPECT_TRUE(panel->isVisible());
}

// Has no expectation of its own. It passes if the ticks complete after the bar is destroyed.
TEST_F(ExperienceBarTest, TheBarLeavesTheLoopWithItsNode)
{
    jobs->left = 2;
    Attach(ItemCategory::Job);
    panel->removeFromParent();
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    // Two ticks are needed to cross the month end, the moment at which a bar still registered
    // would be called.
    loop->Tick();
    loop->Tick();
}

// ---- Time panel -----------------------------------------------------------------------------------------

TEST_F(PanelsTest, TheTimePanelHidesItsFirstLeftWhileImmortal)
{
    const auto immortal = Testing::Store(true);
    RefPtr<kiln::Node> panel(kiln::Node::create());
    // The first Left is nested one level down and the second is a direct child added later.
    // Pre-order goes through the holder's subtree first, so a search of direct children alone
    // would hide the wrong node.
    kiln::Node* holder = kiln::Node::create();
    panel->addChild(holder);
    kiln::Node* left = kiln::Node::create();
    left->setName("Left");
    holder->addChild(left);
    kiln::Node* second = kiln::Node::create();
    second->setName("Left");
    panel->addChild(second);
    ASSERT_TRUE(panel->addComponent(TimePanelStoreComponent::Create(immortal)));
    QethGames::Kiln::RunLoadPass(panel.get());
    EXPECT_FALSE(left->isVisible()) << "hidden from the first frame";
    EXPECT_TRUE(second->isVisible()) << "only the first in pre-order";

    Testing::Change(immortal, false);
    EXPECT_TRUE(left->isVisible());
    Testing::Change(immortal, true);
    EXPECT_FALSE(left->isVisible());

    // A panel with no Left node has to survive both the load pass and a change of the value.
    RefPtr<kiln::Node> bare(kiln::Node::create());
    ASSERT_TRUE(bare->addComponent(TimePanelStoreComponent::Create(immortal)));
    QethGames::Kiln::RunLoadPass(bare.get());
    Testing::Change(immortal, false);

    // Neither panel was put into the scene, so dropping the references and emptying the pool
    // destroys both, and each must have taken its handler off the shared value.
    panel = nullptr;
    bare = nullptr;
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(immortal->GetHandlers().IsEmpty());
}

// ---- Atlases --------------------------------------------------------------------------------------------

TEST(MainSceneAtlases, PictureNamesFollowTheCategorysFolderAndFormat)
{
    struct Case
    {
        InventoryCategory category;
        const char* pattern;
    };
    // Accommodation is the one category here with jpg pictures. A value other than the five named
    // ones gets a pattern without a folder.
    const Case cases[] = {
        {InventoryCategory::Marital, "Marital/$0.png"},
        {InventoryCategory::Transport, "Transport/$0.png"},
        {InventoryCategory::Food, "Food/$0.png"},
        {InventoryCategory::Accommodation, "Accommodation/$0.jpg"},
        {InventoryCategory::Clothes, "Clothes/$0.png"},
        {static_cast<InventoryCategory>(7), "$0.png"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(InventoryImagePattern(each.category), each.pattern);
    // The atlas puts the name in place of $0, so Food3 becomes Food/Food3.png. An empty name is
    // not rejected and yields Food/.png, while collections use no folder.
    EXPECT_EQ(CreateInventoryAtlas(InventoryCategory::Food)->Format("Food3"), "Food/Food3.png");
    EXPECT_EQ(CreateInventoryAtlas(InventoryCategory::Clothes)->Format("Suit"), "Clothes/Suit.png");
    EXPECT_EQ(CreateInventoryAtlas(InventoryCategory::Food)->Format(""), "Food/.png");
    EXPECT_EQ(CreateCollectionsAtlas()->Format("Collection2"), "Collection2.png");
}

} // namespace
} // namespace Velmora::MainScene
