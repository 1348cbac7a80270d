/*
 * Checks the panel that shows a set of requirements as rows, and the component that binds one row
 * to one requirement. The panel gets its rows from a factory, here MakeRow, which reuses nodes
 * from a cache. Conditions that can be switched by hand stand behind the requirements, and their
 * handler lists show whether a row has subscribed or let go.
 */
#include "game/ItemsScene/RequirementComponent.h"
#include "game/ItemsScene/RequirementsPanelComponent.h"

#include "engine/ui/Text.h"
#include "game/ItemsScene/Requirement.h"
#include "game/Kiln/NodeCache.h"
#include "tests/game/ItemsScene/ItemsSceneTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::ItemsScene
{
namespace
{

// Every row's icon gets all of these clips, so a reused row can change to another kind of
// requirement by playing a different one.
const std::vector<std::string> kIconClips{"Marital",   "Transport",  "Food",    "Accommodation", "Clothes",
                                          "Education", "TowerItem",  "Health",  "Happiness",     "Age",
                                          "Coins",     "Experience", "Business"};

class RequirementPanelTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        panel = kiln::Node::create();
        panel->setContentSize(kiln::Size(300, 400));
        // The scene keeps the panel alive from here on; the fixture holds a plain pointer.
        scene->addChild(panel);
        auto* component = RequirementsPanelComponent::Create([this](float width) { return MakeRow(width); });
        ASSERT_NE(component, nullptr);
        ASSERT_TRUE(panel->addComponent(component));
        panelComponent = component;
    }

    // A row as the row layout gives it: "Label", "Check" and "Icon" with their clips, loaded.
    kiln::Node* MakeRow(float width)
    {
        // Noted before anything can return, so pooled and refused requests are recorded too.
        widths.push_back(width);
        if (!rowsAvailable)
            return nullptr;
        // A pooled row still has its children, clips and component from its first use, so none of
        // the setup below may be repeated for it.
        if (kiln::Node* pooled = pool->Take())
            return pooled;
        kiln::Node* row = kiln::Node::create();
        row->setContentSize(kiln::Size(50, 40));
        kiln::ui::Text* label = kiln::ui::Text::create("", "DejaVu Sans", 20);
        label->setName("Label");
        row->addChild(label);
        kiln::Node* check = kiln::Node::create();
        check->setName("Check");
        row->addChild(check);
        Testing::AttachTimeline(check, {"Check", "Uncheck"});
        kiln::Node* icon = kiln::Node::create();
        icon->setName("Icon");
        row->addChild(icon);
        Testing::AttachTimeline(icon, kIconClips);
        // The text is built from the requirement's kind, which lets a label prove which
        // requirement its row shows.
        EXPECT_TRUE(row->addComponent(RequirementComponent::Create(
            [](const Requirement& requirement) {
                return std::string("text ") + GetRequirementKindName(static_cast<int>(requirement.GetType()));
            })));
        // Ties the row to the cache, so that it returns there when the panel drops it; the pooled
        // counts in the tests rest on this.
        Kiln::NodeCache<kiln::Node>::Register(pool, row);
        // Comes last because the component, the named children and their clips must all be in
        // place when the load pass runs.
        QethGames::Kiln::RunLoadPass(row);
        return row;
    }

    RequirementsSet Set(const std::vector<std::shared_ptr<Requirement>>& requirements)
    {
        RequirementsSet set;
        for (const std::shared_ptr<Requirement>& requirement : requirements)
            set.Add(requirement);
        return set;
    }

    // Gives the test the switch through the reference while the requirement holds a value over the
    // same object, so flipping the switch later reaches whatever listens to that requirement.
    std::shared_ptr<Requirement>
    Condition(std::shared_ptr<Testing::SwitchedCondition>& condition,
              const std::function<std::shared_ptr<Requirement>(const QethGames::Utils::Value<bool>&)>& make)
    {
        condition = std::make_shared<Testing::SwitchedCondition>();
        return make(QethGames::Utils::Value<bool>(condition));
    }

    // Returns a copy of the child pointers, so a list taken earlier can be compared with the
    // panel's rows after another Set.
    std::vector<kiln::Node*> Rows() const
    {
        std::vector<kiln::Node*> rows;
        for (kiln::Node* child : panel->getChildren())
            rows.push_back(child);
        return rows;
    }

    // The cast relies on MakeRow having created "Label" as a text node.
    static std::string LabelOf(kiln::Node* row)
    {
        return static_cast<kiln::ui::Text*>(row->getChildByName("Label"))->getString();
    }

    std::shared_ptr<Kiln::NodeCache<kiln::Node>> pool = std::make_shared<Kiln::NodeCache<kiln::Node>>();
    kiln::Node* panel = nullptr;
    RequirementsPanelComponent* panelComponent = nullptr;
    std::vector<float> widths;
    bool rowsAvailable = true;
};

TEST_F(RequirementPanelTest, RowsShowTheirRequirementAndAreReusedBetweenSets)
{
    std::shared_ptr<Testing::SwitchedCondition> transport, happiness, coins;
    const auto first = Condition(transport,
                                 [](const auto& value) {
                                     return std::make_shared<PropertyRequirement>(
                                         value, Property{PropertyCategory::Transport, Level{2, 0}});
                                 });
    const auto second = Condition(
        happiness,
        [](const auto& value) {
            return std::make_shared<ParameterRequirement>(value, Parameter{Parameter::Type::Happiness, 40.0});
        });
    const auto third =
        Condition(coins, [](const auto& value)
                  { return std::make_shared<BalanceRequirement>(value, Velmora::Coins{500}); });
    // Switched before the panel sees it, so the first row must read the current state by itself,
    // with no change event to help.
    coins->holds = true;

    // Passed as property, parameter, balance, which is the reverse of the order expected on
    // screen.
    panelComponent->Set(Set({first, second, third}));
    ASSERT_EQ(Rows().size(), 3U);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(widths, (std::vector<float>{300, 300, 300}));
    // Display order: balance, parameter, then the property.
    const std::vector<kiln::Node*> rows = Rows();
    EXPECT_EQ(LabelOf(rows[0]), "text Coins");
    EXPECT_EQ(Testing::Playing(rows[0]->getChildByName("Icon")), "Coins");
    EXPECT_EQ(Testing::Playing(rows[0]->getChildByName("Check")), "Check");
    EXPECT_EQ(Testing::Playing(rows[1]->getChildByName("Icon")), "Happiness");
    EXPECT_EQ(Testing::Playing(rows[1]->getChildByName("Check")), "Uncheck");
    EXPECT_EQ(Testing::Playing(rows[2]->getChildByName("Icon")), "Transport");

    // Fulfilled while shown: the check follows at the change, the text stays.
    happiness->Set(true);
    EXPECT_EQ(Testing::Playing(rows[1]->getChildByName("Check")), "Check");
    EXPECT_EQ(LabelOf(rows[1]), "text Parameter");

    // The kept row showed the coins and now takes over the transport requirement, so it must drop
    // one subscription and make another. The row that showed transport before has to let go too,
    // which is why exactly one handler is expected there.
    panelComponent->Set(Set({first}));
    ASSERT_EQ(Rows().size(), 1U);
    EXPECT_EQ(Rows()[0], rows[0]) << "the first row node is kept";
    EXPECT_EQ(pool->GetPooledCount(), 2U) << "the other two went back to their cache";
    EXPECT_EQ(LabelOf(rows[0]), "text Property");
    EXPECT_EQ(transport->handlers.size(), 1U);
    EXPECT_TRUE(coins->handlers.empty()) << "the row left the requirement it showed";
    EXPECT_TRUE(happiness->handlers.empty());

    // An empty set also hides the panel and sends the last row back, making all three pooled.
    panelComponent->Set(RequirementsSet());
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(transport->handlers.empty());
    EXPECT_EQ(pool->GetPooledCount(), 3U);
}

TEST_F(RequirementPanelTest, LayoutStretchesEveryRowToThePanelsWidth)
{
    // A fixed value with no condition behind it is enough here, as nothing changes while the rows
    // are shown.
    const QethGames::Utils::Value<bool> holds(true);
    panelComponent->Set(Set({std::make_shared<AgeRequirement>(holds, 18),
                             std::make_shared<EducationRequirement>(holds, "Education1")}));
    // The rows were requested at a width of 300, so only a fresh layout can bring them to 420.
    // Their height stays at the 40 that MakeRow gave them.
    panel->setContentSize(kiln::Size(420, 400));
    EXPECT_TRUE(panelComponent->Layout());
    for (kiln::Node* row : Rows())
    {
        EXPECT_EQ(row->getContentSize().width, 420);
        EXPECT_EQ(row->getContentSize().height, 40);
    }
}

TEST_F(RequirementPanelTest, ARowThatGoesStopsListeningAndAMissingRowIsLeftOut)
{
    std::shared_ptr<Testing::SwitchedCondition> age;
    const auto requirement =
        Condition(age, [](const auto& value) { return std::make_shared<AgeRequirement>(value, 21); });
    {
        // The block limits how long the row is held, so both the component and this reference are
        // gone before the handlers are checked.
        kiln::RefPtr<kiln::Node> row(MakeRow(100));
        QethGames::Kiln::GetComponent<RequirementComponent>(row.get())->Set(requirement);
        EXPECT_EQ(age->handlers.size(), 1U);
        (void)row->removeComponent(QethGames::Kiln::Named<RequirementComponent>::Key());
        frame(); // the autorelease pool lets the removed component go
    }
    EXPECT_TRUE(age->handlers.empty());
    // Would call into a destroyed component if the subscription had survived it.
    age->Set(true); // reaches no released row

    // MakeRow tests this flag before it looks in the cache, so even a pooled row is withheld and
    // the panel has to cope with null.
    rowsAvailable = false;
    panelComponent->Set(Set({requirement}));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(RequirementPanelTest, ARowWithoutItsNodesShowsWhatItCan)
{
    // Has no "Label", "Check" or "Icon", so setting a requirement and flipping its condition must
    // both get by without them.
    kiln::RefPtr<kiln::Node> bare(kiln::Node::create());
    auto* row = RequirementComponent::Create([](const Requirement&) { return std::string("text"); });
    ASSERT_TRUE(bare->addComponent(row));
    QethGames::Kiln::RunLoadPass(bare.get());
    std::shared_ptr<Testing::SwitchedCondition> age;
    row->Set(Condition(age, [](const auto& value) { return std::make_shared<AgeRequirement>(value, 21); }));
    age->Set(true);
    // Null detaches the row from its requirement, which empties the handler list.
    row->Set(nullptr);
    EXPECT_TRUE(age->handlers.empty());
    // An empty function is refused at creation, so neither component can exist without its
    // callback.
    EXPECT_EQ(RequirementComponent::Create({}), nullptr);
    EXPECT_EQ(RequirementsPanelComponent::Create({}), nullptr);
}

} // namespace
} // namespace Velmora::ItemsScene
