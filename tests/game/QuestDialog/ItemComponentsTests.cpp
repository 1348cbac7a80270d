// The quest dialog's rows on the bundle's layouts: where each section's "TransferButton" leads, the
// "Enabled"/"Disabled" timelines, the collect button paying once, the rewards of nothing, the target icons,
// and the dialog's layer with its three sections and the fade-out of a collected entry.
#include "game/QuestDialog/ItemComponents.h"
#include "game/QuestDialog/LayerFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QuestTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Game/IBalance.h"
#include "game/QuestDialog/Quest.h"
#include "tests/game/DialogSceneTest.h"

namespace Velmora::QuestDialog
{
namespace
{

using Scene::Location;

// Selects the row layout and component for a case, apart from the quest's own kind: Quest48 is
// drawn in a Garage row although its goal is a job.
enum class Kind
{
    Regular,
    Garage,
    Win,
};

// Joins the dialog scene, which gives the nodes, loader and touches, with the game model of the
// quest tests. Single rows are hung under root, and icons and the whole dialog under layer. Screen
// changes are only written to a list, so a test can compare where a button would have led.
class QuestRowsTest : public Velmora::Testing::DialogSceneTest, public Testing::QuestGame
{
protected:
    void SetUp() override
    {
        // The base goes first, because the services and the loader used below are its own.
        DialogSceneTest::SetUp();
        quests = std::make_shared<Context>(tables, services->text, game, predicates, record);
        // Rows are later made by the loader and not by this object, yet their taps end in the
        // callback given here, so the factory has to be set up before the first row. The last
        // lambda turns a key into a recognisable text, which shows in a label exactly which key
        // the row asked for.
        factory = ItemsFactory::Factory(
            quests, loader, [this](Location location) { transfers.push_back(location); }, "Jordan", nullptr,
            [](std::string_view key) { return "text of " + std::string(key); });
    }

    void TearDown() override
    {
        // The nodes go first, so that their components are released while the factory and the
        // Context still exist. The base is torn down last, since root and layer belong to it.
        root->removeAllChildren();
        layer->removeAllChildren();
        factory.reset();
        quests.reset();
        DialogSceneTest::TearDown();
    }

    // A row of the layout for the quest at the game's scale, a world point per layout point, where each
    // button's touch area is its own: on the shrunk dialog layer every button's minimum touch area of 80
    // world points spreads over its neighbours.
    template <class Component> kiln::Node* Row(std::string_view layout, const std::string& id)
    {
        kiln::Node* row = loader->Create(layout, 760.0f);
        if (row == nullptr)
            return nullptr;
        root->addChild(row);
        // The id is set once the row is in the scene. If the layout has no such component, the row
        // comes back unfilled, and the checks on its contents will tell.
        if (auto* component = QethGames::Kiln::GetComponent<Component>(row))
            component->SetQuestId(id);
        // Gives the scene a moment to settle before a test reads or presses anything.
        Run(0.1f);
        return row;
    }

    // Pairs each kind with its component and layout, because the component type has to be known at
    // compile time. The null after the switch is for values outside the enum.
    kiln::Node* RowOf(Kind kind, const std::string& id)
    {
        switch (kind)
        {
        case Kind::Regular:
            return Row<QuestItemComponent>(ItemsFactory::kRegular.item, id);
        case Kind::Garage:
            return Row<QuestGarageItemComponent>(ItemsFactory::kGarage.item, id);
        case Kind::Win:
            return Row<QuestWinItemComponent>(ItemsFactory::kWin.item, id);
        }
        return nullptr;
    }

    // Null both when the node is missing and when it is no widget, as a dynamic cast of null is
    // null again.
    static kiln::ui::Widget* Button(kiln::Node* row, const char* name)
    {
        return dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(row, name));
    }
    static std::string Label(kiln::Node* row, const char* name)
    {
        // A missing label gives a marker and not an empty string, so it cannot be mistaken for a
        // label that is there but blank.
        const auto* text = dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(row, name));
        return text != nullptr ? text->getString() : "<none>";
    }
    long long CoinsNow() const { return RawCoins(game->balance->GetCoins()); }

    std::shared_ptr<State> record = std::make_shared<State>();
    std::shared_ptr<Context> quests;
    std::unique_ptr<ItemsFactory> factory;
    std::vector<Location> transfers;
};

struct RowCase
{
    const char* name;
    Kind kind;
    const char* id;
    // Both flags are forced on the quest by the test and need not be a state that play would lead
    // to.
    bool available;
    bool achieved;
    // Checked only when the transfer button is enabled; otherwise the press must lead nowhere.
    Location destination;
    bool transferEnabled;
};

TEST_F(QuestRowsTest, EachRowShowsItsQuestsStateAndLeadsToTheScreenOfItsTarget)
{
    // Two achieved rows differ on purpose: the regular Quest3 turns its transfer button off, while
    // the garage row keeps it on. Quest.GarageAll is achieved without being available, so it also
    // shows that either flag alone is enough for a row that is not dimmed.
    const RowCase cases[] = {
        {"a regular food quest", Kind::Regular, "Quest2", true, false, Location::FoodScene, true},
        {"a regular job quest out of reach", Kind::Regular, "Quest1", false, false, Location::JobScene, true},
        {"an achieved regular quest", Kind::Regular, "Quest3", true, true, Location::EducationScene, false},
        {"a garage quest", Kind::Garage, "Quest.GarageOne", false, false, Location::GarageScene, true},
        {"the last job's quest in the garage list", Kind::Garage, "Quest48", true, false, Location::JobScene,
         true},
        {"an achieved garage quest", Kind::Garage, "Quest.GarageAll", false, true, Location::GarageScene,
         true},
        {"the win list's upgrade quest", Kind::Win, "Quest.GarageUpgradeAll", true, false,
         Location::GarageScene, true},
    };
    for (const RowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<IQuest> quest = quests->FindQuest(c.id);
        ASSERT_NE(quest, nullptr);
        // The flags are set before the row is made, so filling it by id already finds them and no
        // notification is needed.
        quest->SetAvailable(c.available);
        quest->SetAchieved(c.achieved);
        kiln::Node* row = RowOf(c.kind, c.id);
        ASSERT_NE(row, nullptr);
        kiln::Node* background = QethGames::Kiln::FindNode(row, "Background");
        ASSERT_NE(background, nullptr);
        // Disabled rows are dimmed, but their texts stay readable.
        if (c.available || c.achieved)
            EXPECT_EQ(background->getOpacity(), 255) << "Enabled";
        else
            EXPECT_LT(background->getOpacity(), 255) << "Disabled";
        kiln::ui::Widget* action = Button(row, "ActionButton");
        kiln::ui::Widget* transfer = Button(row, "TransferButton");
        ASSERT_TRUE(action != nullptr && transfer != nullptr);
        EXPECT_EQ(action->isVisible(), c.achieved);
        EXPECT_EQ(transfer->isEnabled(), c.transferEnabled);

        // Each button takes the taps at its own place, the collect button shown beside the transfer one.
        transfers.clear();
        // The transfer button is pressed before the collect button: once the reward is taken, an
        // unchanged balance and an open quest could no longer be checked.
        const long long before = CoinsNow();
        Press(row, "TransferButton");
        EXPECT_EQ(transfers,
                  c.transferEnabled ? std::vector<Location>{c.destination} : std::vector<Location>{})
            << "an achieved regular goal sends nowhere";
        EXPECT_EQ(CoinsNow(), before) << "a tap on the transfer button collects nothing";
        EXPECT_FALSE(quest->IsConsumed());
        if (c.achieved)
        {
            transfers.clear();
            Press(row, "ActionButton");
            EXPECT_TRUE(quest->IsConsumed()) << "the collect button pays";
            EXPECT_EQ(transfers, std::vector<Location>{}) << "and sends nowhere";
        }
        // Removed so that presses of the next case cannot land on this row.
        root->removeChild(row);
    }
}

// "Go" of a regular quest first asks the screen it leads to for the quest's target, then goes there.
TEST_F(QuestRowsTest, GoOfARegularQuestPointsItsScreenAtTheTargetBeforeTheTransfer)
{
    kiln::Node* row = RowOf(Kind::Regular, "Quest2");
    ASSERT_NE(row, nullptr);
    // The component that came with the layout is replaced by one with the test's own callbacks.
    // Both callbacks write to one list, which makes their order visible.
    ASSERT_TRUE(row->removeComponent(QethGames::Kiln::GetComponent<QuestItemComponent>(row)));
    std::vector<std::string> events;
    QuestItemComponent* component = QuestItemComponent::Create(
        quests, [&](Location location) { events.push_back(std::string("go ") + Scene::ToString(location)); },
        [](std::string_view key) { return std::string(key); },
        [&](Location location, std::string_view item)
        { events.push_back(std::string("point ") + Scene::ToString(location) + " " + std::string(item)); });
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(row->addComponent(component));
    // The id was held by the removed component, so the new one has to be given it again.
    component->SetQuestId("Quest2");
    Run(0.1f);
    const std::string target = quests->FindQuest("Quest2")->GetTarget();
    // An empty target would let the comparison below pass without showing that the target was
    // handed over.
    ASSERT_FALSE(target.empty());
    Press(row, "TransferButton");
    EXPECT_EQ(events, (std::vector<std::string>{"point FoodScene " + target, "go FoodScene"}));
}

TEST_F(QuestRowsTest, TheCollectButtonPaysAnAchievedRewardOnceAndFollowsItsQuestOnly)
{
    const std::shared_ptr<IQuest> quest = quests->FindQuest("Quest3");
    // The quest stays unavailable for the whole test, so the full opacity seen later can only come
    // from the achieved flag.
    quest->SetAvailable(false);
    kiln::Node* row = RowOf(Kind::Regular, "Quest3");
    ASSERT_NE(row, nullptr);
    auto* component = QethGames::Kiln::GetComponent<QuestItemComponent>(row);
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(Button(row, "ActionButton")->isVisible());

    // Another quest's change leaves the row as it was; its own shows the collect button.
    quest->SetAchieved(true);
    // Quest3 is already achieved here, so a row that refreshed itself at any quest's change would
    // show its button now. It must wait until its own quest is passed.
    component->OnQuestChange(quests->FindQuest("Quest2"));
    EXPECT_FALSE(Button(row, "ActionButton")->isVisible());
    component->OnQuestChange(quest);
    Run(0.1f);
    ASSERT_TRUE(Button(row, "ActionButton")->isVisible());
    EXPECT_EQ(QethGames::Kiln::FindNode(row, "Background")->getOpacity(), 255);

    const long long before = CoinsNow();
    Press(row, "ActionButton");
    EXPECT_EQ(CoinsNow(), before + 500);
    EXPECT_TRUE(quest->IsConsumed());
    EXPECT_FALSE(Button(row, "ActionButton")->isEnabled()) << "turned off at the first press";
    // The first press switched the button off. It is turned on by hand so that the second press
    // gets through to the Context, whose refusal is what the log check looks for.
    Button(row, "ActionButton")->setEnabled(true);
    kiln::ScopedLogCapture capture;
    Press(row, "ActionButton");
    EXPECT_TRUE(capture.contains("QUESTS: reward of \"Quest3\" refused: already collected"));
    EXPECT_EQ(CoinsNow(), before + 500) << "paid once";
}

TEST_F(QuestRowsTest, ARewardShowsWithTheCoinAndARewardOfNothingNamesTheGoalInstead)
{
    kiln::Node* paying = RowOf(Kind::Regular, "Quest2");
    kiln::Node* nothing = RowOf(Kind::Win, "Quest.GarageUpgradeAll");
    ASSERT_TRUE(paying != nullptr && nothing != nullptr);

    // The expected label is made with the Context's own formatter, so the test holds for any
    // number format. The check for an empty text keeps two blanks from counting as a match.
    const std::string hundred = quests->coinsFormatter(Coins(100));
    ASSERT_FALSE(hundred.empty());
    EXPECT_EQ(Label(paying, "CoinsLabel"), hundred);
    EXPECT_TRUE(QethGames::Kiln::FindNode(paying, "IconCoin")->isVisible());
    EXPECT_EQ(Label(paying, "Description"), quests->detailsText("Quest2"));
    EXPECT_NE(Label(paying, "Description"), "");

    // The prefix comes from the lambda in SetUp, so the row looked up the key Quest.Win in place
    // of an amount.
    EXPECT_EQ(Label(nothing, "CoinsLabel"), "text of Quest.Win");
    EXPECT_FALSE(QethGames::Kiln::FindNode(nothing, "IconCoin")->isVisible());
}

TEST_F(QuestRowsTest, AQuestIconShowsItsTargetsFrameAndHidesWithoutOne)
{
    struct Case
    {
        const char* target;
        bool shown;
    };
    // Food999 has the form of a food id, so its hidden icon shows that a known prefix is not
    // enough without a frame for the item.
    const Case cases[] = {
        {"Food1", true},       {"Job1.2", true},      {"Education1", true},
        {"Transport15", true}, {"NoSuchItem", false}, {"Food999", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        kiln::Sprite* sprite = kiln::Sprite::create();
        layer->addChild(sprite);
        QuestImageComponent* image = QuestImageComponent::Create(quests, "Jordan");
        ASSERT_NE(image, nullptr);
        // Set works on the sprite that owns the component, so the component has to be added first.
        ASSERT_TRUE(sprite->addComponent(image));
        image->Set(c.target);
        EXPECT_EQ(sprite->isVisible(), c.shown);
        EXPECT_EQ(sprite->getContentSize().width > 0.0f, c.shown) << "the frame is set only when shown";
        layer->removeChild(sprite);
    }
}

TEST_F(QuestRowsTest, EveryGarageAndLastGoalRowShowsTheIconOfItsTarget)
{
    // All goals outside the regular list: the four of the garage list, Quest48 among them, and the
    // one of the win list.
    const std::pair<Kind, const char*> rows[] = {{Kind::Garage, "Quest.GarageOne"},
                                                 {Kind::Garage, "Quest.GarageUpgrade"},
                                                 {Kind::Garage, "Quest.GarageAll"},
                                                 {Kind::Garage, "Quest48"},
                                                 {Kind::Win, "Quest.GarageUpgradeAll"}};
    for (const auto& [kind, id] : rows)
    {
        SCOPED_TRACE(id);
        kiln::Node* row = RowOf(kind, id);
        ASSERT_NE(row, nullptr);
        const kiln::Node* icon = QethGames::Kiln::FindNode(row, "Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isVisible());
        // A sprite can be visible and still have no frame, so the size is checked as well.
        EXPECT_GT(icon->getContentSize().width, 0.0f) << "a frame of the shipped sheet";
        root->removeChild(row);
    }
}

TEST_F(QuestRowsTest, WideIconsOfTheGarageAndWinRowsAreScaledToTwoHundredPointsAndRegularOnesKept)
{
    struct Case
    {
        Kind kind;
        const char* id;
        kiln::Size before;
        kiln::Size after;
    };
    // Width decides and height follows in proportion: 400 by 300 is halved to 200 by 150, and 500
    // by 100 is scaled by 0.4 to 200 by 40. An icon 180 wide is under the limit and is not
    // enlarged. The regular row keeps even 400.
    const Case cases[] = {
        {Kind::Garage, "Quest.GarageOne", {400.0f, 300.0f}, {200.0f, 150.0f}},
        {Kind::Win, "Quest.GarageUpgradeAll", {500.0f, 100.0f}, {200.0f, 40.0f}},
        {Kind::Garage, "Quest.GarageOne", {180.0f, 90.0f}, {180.0f, 90.0f}},
        {Kind::Regular, "Quest2", {400.0f, 300.0f}, {400.0f, 300.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        kiln::Node* row = RowOf(c.kind, c.id);
        ASSERT_NE(row, nullptr);
        kiln::Node* icon = QethGames::Kiln::FindNode(row, "Icon");
        ASSERT_NE(icon, nullptr);
        // Without the item component the icon keeps the size it is given until the row is filled again.
        if (auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(icon))
            icon->removeComponent(item);
        icon->setContentSize(c.before);
        // The new size takes effect when a row is filled again. A garage row does that on this
        // event, while the regular and win rows are given their id once more below.
        quests->dispatcher->OnGarageChange();
        if (auto* regular = QethGames::Kiln::GetComponent<QuestItemComponent>(row))
            regular->SetQuestId(c.id);
        if (auto* win = QethGames::Kiln::GetComponent<QuestWinItemComponent>(row))
            win->SetQuestId(c.id);
        EXPECT_FLOAT_EQ(icon->getContentSize().width, c.after.width);
        EXPECT_FLOAT_EQ(icon->getContentSize().height, c.after.height);
        root->removeChild(row);
    }
}

// The entries of the list under the layer, top to bottom, by their quest ids ("header" for the others).
std::vector<std::string> ShownQuests(kiln::Node* layer)
{
    std::vector<std::pair<float, std::string>> found;
    // An explicit stack walks the whole tree, the starting node included. The order of the visit
    // does not matter, as the result is sorted by position.
    std::vector<kiln::Node*> open{layer};
    while (!open.empty())
    {
        kiln::Node* node = open.back();
        open.pop_back();
        for (kiln::Node* child : node->getChildren())
            open.push_back(child);
        // A node with none of the three item components adds nothing to the result.
        std::string id;
        if (auto* item = QethGames::Kiln::GetComponent<QuestItemComponent>(node))
            id = item->GetQuestId();
        else if (auto* garage = QethGames::Kiln::GetComponent<QuestGarageItemComponent>(node))
            id = garage->GetQuestId();
        else if (auto* win = QethGames::Kiln::GetComponent<QuestWinItemComponent>(node))
            id = win->GetQuestId();
        else
            continue;
        // Rows sit in different parents, so their heights can be compared only in world
        // coordinates.
        found.emplace_back(node->convertToWorldSpace({0, 0}).y, id);
    }
    // World y grows upwards, so the largest comes first to read from top to bottom.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> ids;
    for (const auto& entry : found)
        ids.push_back(entry.second);
    return ids;
}

TEST_F(QuestRowsTest, TheLayerFillsTheDialogLayerAndACollectedEntryFadesOutForTheNextQuest)
{
    // Done before the dialog is made, so that the quest is sorted to the top and its collect
    // button is there to press.
    quests->FindQuest("Quest2")->SetAchieved(true);
    const auto factoryOfLayer = std::make_shared<LayerFactory>(
        quests, presenter, loader, [this](Location location) { transfers.push_back(location); }, "Jordan",
        nullptr, services->text);
    // The values passed in are far from the layer's size, which the dialog must nevertheless take
    // on.
    kiln::Node* dialog = factoryOfLayer->Create(kiln::Vec2(10.0f, 10.0f));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getContentSize().width, layer->getContentSize().width);
    EXPECT_EQ(dialog->getContentSize().height, layer->getContentSize().height);
    // At the game's scale, with the top of the layer in the view, where the rows' buttons are.
    layer->setScale(1.0f);
    // Puts the top edge of the layer at the top of the view: a layer 200 points taller than the
    // view would go to y = -200.
    layer->setPosition(0.0f, HEIGHT - layer->getContentSize().height);
    layer->addChild(dialog);
    Run(0.2f);

    const std::vector<std::string> shown = ShownQuests(dialog);
    // Entries 0 to 2 are the regular section and entry 3 opens the garage list, so four are needed
    // before they can be indexed.
    ASSERT_GE(shown.size(), 4u) << "three regular quests and the garage list at least";
    EXPECT_EQ(shown.front(), "Quest2") << "the achieved quest first";
    const std::vector<std::string> regular(shown.begin(), shown.begin() + 3);
    EXPECT_EQ(std::count(regular.begin(), regular.end(), "Quest2"), 1);
    EXPECT_EQ(shown[3], "Quest.GarageOne");

    kiln::Node* collected = nullptr;
    std::vector<kiln::Node*> rows;
    // Several nodes share this name, so the row is picked by the quest id its component holds.
    QethGames::Kiln::FindNodes(dialog, "QuestItem", rows);
    for (kiln::Node* row : rows)
        if (auto* item = QethGames::Kiln::GetComponent<QuestItemComponent>(row);
            item && item->GetQuestId() == "Quest2")
            collected = row;
    ASSERT_NE(collected, nullptr);
    const long long before = CoinsNow();
    Press(collected, "ActionButton");
    // The coins arrive with the press itself, before the row has begun to disappear.
    EXPECT_EQ(CoinsNow(), before + 100);
    // Halfway through the fade the opacity must lie strictly between its two ends.
    Run(RefreshDoubleListSource::kFade / 2.0f);
    EXPECT_LT(collected->getOpacity(), 255) << "fading out";
    EXPECT_GT(collected->getOpacity(), 0);
    // Time for the rest of the fade and for the list to refill. The collected node is not used
    // after this, since its row may have left the tree.
    Run(0.5f);

    const std::vector<std::string> after = ShownQuests(dialog);
    ASSERT_GE(after.size(), 3u);
    const std::vector<std::string> regularAfter(after.begin(), after.begin() + 3);
    EXPECT_EQ(std::count(regularAfter.begin(), regularAfter.end(), "Quest2"), 0) << after.front();
    // The two remaining rows move up by one place, and the third place is free for a new quest.
    EXPECT_EQ(regularAfter[0], regular[1]);
    EXPECT_EQ(regularAfter[1], regular[2]);
    // Without a replacement the regular section would be one row short, and the first garage quest
    // would stand here.
    EXPECT_NE(regularAfter[2], "Quest.GarageOne") << "the next regular quest came in";
    EXPECT_EQ(CoinsNow(), before + 100);
}

} // namespace
} // namespace Velmora::QuestDialog
