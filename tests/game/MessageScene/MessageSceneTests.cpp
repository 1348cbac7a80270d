// The message screen on the bundle's layouts: the alert dialog walking its queue one press per message,
// the control and icon each kind shows, the wish button's jump, and the confirmation's answers.
#include "game/MessageScene/AlertDialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/MessageScene/Context.h"
#include "game/Scene/PresentableNode.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/DialogSceneTest.h"

namespace Velmora::MessageScene
{
namespace
{

// Knows the category of just two items. Any other name gives nullopt, which the test of the wish
// button relies on for its unknown item.
class FakeContext : public Context
{
public:
    QethGames::Utils::Value<Portrait> GetPortrait() override { return Portrait{}; }
    std::optional<ItemCategory> GetCategory(std::string_view item) override
    {
        // The map is keyed by std::string and its default ordering can't look up a string_view,
        // hence the temporary string.
        const auto found = categories.find(std::string(item));
        return found != categories.end() ? std::optional<ItemCategory>(found->second) : std::nullopt;
    }
    std::shared_ptr<SharedResources> GetSharedResources() override { return nullptr; }
    void AddLifeMonths(int months) override { lifeMonths += months; }

    std::map<std::string, ItemCategory> categories{{"Job4", ItemCategory::Job},
                                                   {"Accommodation3", ItemCategory::Accommodation}};
    int lifeMonths = 0;
};

class Messages : public IMessageQueue
{
public:
    bool IsEmpty() override { return messages.empty(); }
    // Hands the messages out in the order they were added. It must not be called on an empty
    // queue, so IsEmpty comes first.
    Message Pop() override
    {
        Message next = messages.front();
        messages.pop_front();
        return next;
    }
    std::deque<Message> messages;
};

// Holds one factory for alerts and one for confirmations, both on the base's presenter and loader,
// and notes what the dialogs report back: locations in transfers, ended dialogs in closed.
class MessageSceneTest : public Testing::DialogSceneTest
{
protected:
    void SetUp() override
    {
        DialogSceneTest::SetUp();
        // Records the requested location instead of changing the scene, so a jump can be checked
        // as a plain list.
        const TransferFunction transfer = [this](Scene::Location location) { transfers.push_back(location); };
        alerts = std::make_shared<AlertDialogFactory>(context, services->text, transfer, presenter, loader);
        confirm = std::make_shared<ConfirmDialogFactory>(context, transfer, presenter, loader);
    }

    void TearDown() override
    {
        // The factories share the presenter and the loader, so they let go of them before the base
        // takes its own parts down.
        confirm.reset();
        alerts.reset();
        DialogSceneTest::TearDown();
    }

    Scene::PresentableNode* OpenAlerts(std::deque<Message> messages)
    {
        // Replaces whatever an earlier dialog left in the queue, so calls within one test don't
        // mix their messages.
        queue->messages = std::move(messages);
        return alerts->Create(queue, [this] { ++closed; });
    }

    static std::string Text(kiln::Node* dialog, const char* name)
    {
        auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, name));
        return label != nullptr ? label->getString() : "<none>";
    }

    // A node that isn't in the layout counts as not shown, so a check for false holds for a
    // missing node as well.
    static bool Shown(kiln::Node* dialog, const char* name)
    {
        kiln::Node* node = QethGames::Kiln::FindNode(dialog, name);
        return node != nullptr && node->isVisible();
    }

    std::shared_ptr<FakeContext> context = std::make_shared<FakeContext>();
    std::shared_ptr<Messages> queue = std::make_shared<Messages>();
    std::shared_ptr<AlertDialogFactory> alerts;
    std::shared_ptr<ConfirmDialogFactory> confirm;
    std::vector<Scene::Location> transfers;
    int closed = 0;
};

TEST(Message, TheKindsFillTheirItemsAndTheHelpersMapParametersAndCategories)
{
    // Built without an item, a message of kind 1, 9, 10 or 11 takes the item that belongs to its
    // kind; kind 2 has none and leaves it empty.
    EXPECT_EQ(Message("t", "x", 1).item, "StoreCoins1");
    EXPECT_EQ(Message("t", "x", 9).item, "StoreIncome1");
    EXPECT_EQ(Message("t", "x", 10).item, "HealthAds");
    EXPECT_EQ(Message("t", "x", 11).item, "HappinessAds");
    EXPECT_EQ(Message("t", "x", 2).item, "");
    EXPECT_EQ(GetWelfareKind(Parameter::Type::Health), 10);
    EXPECT_EQ(GetWelfareKind(Parameter::Type::Happiness), 11);
    EXPECT_EQ(GetDeathKind(Parameter::Type::Happiness), 5);
    // A value outside the enum must fall back to kind 0 rather than to the kind of some real
    // parameter.
    EXPECT_EQ(GetDeathKind(static_cast<Parameter::Type>(7)), 0);
    // Not every kind has a category: kind 1 gives nullopt, while 10 gives 8.
    EXPECT_EQ(GetKindCategory(1), std::nullopt);
    EXPECT_EQ(GetKindCategory(10), 8);
    EXPECT_EQ(GetCategoryLocation(ItemCategory::Job), Scene::Location::JobScene);
    EXPECT_EQ(GetCategoryLocation(ItemCategory::Food), Scene::Location::StartScene);
    // An unknown category leads to the start scene, the same place as Food, so the caller always
    // gets a usable location.
    EXPECT_EQ(GetCategoryLocation(static_cast<ItemCategory>(99)), Scene::Location::StartScene);
}

// Opening the dialog takes the first message from the queue, and each press takes one more. The
// queue is asked again at every press, which is why a message added later is still shown.
TEST_F(MessageSceneTest, EachPressBringsTheNextMessageAndOnlyAnEmptyQueueClosesTheDialog)
{
    Scene::PresentableNode* dialog = OpenAlerts(
        {{"Health", "Low health", 10}, {"Happiness", "Low happiness", 11}, {"Job", "Job lost", 9}});
    ASSERT_NE(dialog, nullptr);
    Run(0.5f);
    EXPECT_EQ(Text(dialog, "TitleLabel"), "Health") << "the first message is shown at once";
    EXPECT_EQ(Text(dialog, "MessageLabel"), "Low health");

    Press(dialog, "CloseButton");
    Run(0.8f);
    EXPECT_EQ(Text(dialog, "MessageLabel"), "Low happiness");
    // A message reported while the dialog is open joins the same walk.
    queue->messages.push_back({"Wish", "A wish", "Accommodation3", 3});
    Press(dialog, "CloseButton");
    Run(0.8f);
    EXPECT_EQ(Text(dialog, "MessageLabel"), "Job lost");
    Press(dialog, "CloseButton");
    Run(0.8f);
    EXPECT_EQ(Text(dialog, "MessageLabel"), "A wish");
    // The queue is empty here, but its last message is still being read. Running out alone must
    // not close the dialog; that takes one more press.
    EXPECT_EQ(closed, 0);
    ASSERT_NE(presenter->GetTop(), nullptr);
    EXPECT_EQ(presenter->GetTop()->GetDialogName(), AlertDialogComponent::kDialogName);

    Press(dialog, "CloseButton");
    Run(0.8f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(presenter->GetTop(), nullptr);
}

TEST_F(MessageSceneTest, ADialogOverAnEmptyQueueClosesOnTheFirstPress)
{
    // Opening over an empty queue still gives a dialog. It has nothing to show, so the first press
    // finds no next message and closes it.
    Scene::PresentableNode* dialog = OpenAlerts({});
    ASSERT_NE(dialog, nullptr);
    Run(0.5f);
    Press(dialog, "CloseButton");
    Run(0.8f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(presenter->GetTop(), nullptr);
}

TEST_F(MessageSceneTest, EachKindShowsItsControlAndIcon)
{
    // One row for each kind under test. The item matters for kind 3 alone, where Job4 selects the
    // job icon; kind 6 shows no icon at all, hence the null.
    const struct
    {
        Message message;
        const char* control;
        const char* icon;
    } cases[] = {
        {{"t", "x", 10}, "HealthControl", "HealthIcon"},
        {{"t", "x", 11}, "HappinessControl", "HappinessIcon"},
        {{"t", "x", "", 4}, "HealthControl", "DeathIcon"},
        {{"t", "x", "", 5}, "HappinessControl", "DeathIcon"},
        {{"t", "x", "Job4", 3}, "WishControl", "JobIcon"},
        {{"t", "x", 9}, "ItemControl", "JobIcon"},
        {{"t", "x", 1}, "ItemControl", "MoneyIcon"},
        {{"t", "x", "", 6}, "DeathYearsControl", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.control);
        Scene::PresentableNode* dialog = OpenAlerts({c.message});
        ASSERT_NE(dialog, nullptr);
        Run(0.3f);
        // Every control is checked, not just the expected one, so a second control left visible
        // fails too. The string copy is needed because a string_view needn't end in a zero, and it
        // lives until the call is over.
        for (std::string_view control : ControlPanelComponent::kControls)
            EXPECT_EQ(Shown(dialog, std::string(control).c_str()), control == c.control) << control;
        // The null test has to come first: a string_view must not be made from a null pointer.
        for (const char* icon : {"HealthIcon", "HappinessIcon", "DeathIcon", "JobIcon", "MoneyIcon"})
            EXPECT_EQ(Shown(dialog, icon), c.icon != nullptr && std::string_view(icon) == c.icon) << icon;
        // Takes the dialog away at once, so the next row starts with an empty presenter.
        presenter->ForceCloseAll();
    }
}

// Every picture the alert draws lies on its panel: none stands out over the panel's edge as a tile of its
// own (the background picture drawn above the title).
TEST_F(MessageSceneTest, EveryPictureOfTheAlertLiesOnItsPanel)
{
    Scene::PresentableNode* dialog = OpenAlerts({{"t", "x", 10}});
    ASSERT_NE(dialog, nullptr);
    Run(0.5f);
    kiln::Node* panel = QethGames::Kiln::FindNode(dialog, "Panel");
    ASSERT_NE(panel, nullptr);
    // Gives a node's rectangle in world coordinates, so that pictures at any depth and scale can
    // be compared with the panel directly.
    const auto world = [](const kiln::Node* node)
    {
        return RectApplyAffineTransform(kiln::Rect(kiln::Vec2::ZERO, node->getContentSize()),
                                        node->getNodeToWorldAffineTransform());
    };
    const kiln::Rect onto = world(panel);
    int pictures = 0;
    // A std::function, because the lambda calls itself and a plain auto variable can't be used in
    // its own initialiser.
    const std::function<void(kiln::Node*)> walk = [&](kiln::Node* node)
    {
        // Returning here skips the children too, as nothing under a hidden node is drawn.
        if (!node->isVisible())
            return;
        // Only sprites with a texture count as pictures; plain nodes and empty sprites are walked
        // through without a check.
        if (auto* sprite = dynamic_cast<kiln::Sprite*>(node);
            sprite != nullptr && sprite->getTexture() != nullptr)
        {
            ++pictures;
            const kiln::Rect drawn = world(sprite);
            // One unit of play on each side absorbs rounding in the transforms.
            EXPECT_TRUE(drawn.getMinX() >= onto.getMinX() - 1.0f &&
                        drawn.getMaxX() <= onto.getMaxX() + 1.0f &&
                        drawn.getMinY() >= onto.getMinY() - 1.0f && drawn.getMaxY() <= onto.getMaxY() + 1.0f)
                << sprite->getName() << " is drawn at (" << drawn.getMinX() << ", " << drawn.getMinY()
                << ") to (" << drawn.getMaxX() << ", " << drawn.getMaxY() << "), the panel from ("
                << onto.getMinX() << ", " << onto.getMinY() << ") to (" << onto.getMaxX() << ", "
                << onto.getMaxY() << ")";
        }
        for (kiln::Node* child : node->getChildren())
            walk(child);
    };
    // Starts below the panel, so the panel isn't measured against itself.
    for (kiln::Node* child : panel->getChildren())
        walk(child);
    // Without this a walk that found no picture at all would pass.
    EXPECT_GT(pictures, 0) << "the health icon at least";
    presenter->ForceCloseAll();
}

TEST_F(MessageSceneTest, AnEmptyTitleHidesTheTitlePanelAndKeepsTheTitleBefore)
{
    // Both messages have the same kind, so the title is the only thing that decides whether the
    // title panel is shown.
    Scene::PresentableNode* dialog = OpenAlerts({{"Health", "first", 10}, {"", "second", 10}});
    ASSERT_NE(dialog, nullptr);
    Run(0.5f);
    EXPECT_TRUE(Shown(dialog, "TitlePanel"));
    Press(dialog, "CloseButton");
    Run(0.8f);
    EXPECT_EQ(Text(dialog, "MessageLabel"), "second");
    EXPECT_FALSE(Shown(dialog, "TitlePanel"));
    // The label keeps its old text, which is harmless only because its panel is hidden. The next
    // message with a title has to write the text and show the panel again.
    EXPECT_EQ(Text(dialog, "TitleLabel"), "Health");
}

TEST_F(MessageSceneTest, TheWishButtonLeadsToTheScreenOfTheWishedItemsCategoryAndAnUnknownOneNowhere)
{
    // The item leads to a category through the context, and the category to a location: Job4 gives
    // Job and then JobScene. NoSuchItem has no category, so the expected list is empty and not the
    // start scene.
    const struct
    {
        const char* item;
        std::vector<Scene::Location> transfers;
    } cases[] = {{"Job4", {Scene::Location::JobScene}},
                 {"Accommodation3", {Scene::Location::AccommodationScene}},
                 {"NoSuchItem", {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        // This is the fixture's record, not the field of the same name in the row. It must be
        // emptied for each row, or the locations would pile up.
        transfers.clear();
        Scene::PresentableNode* dialog = OpenAlerts({{"Wish", "x", c.item, 3}});
        ASSERT_NE(dialog, nullptr);
        Run(0.5f);
        Press(dialog, "WishButton");
        EXPECT_EQ(transfers, c.transfers);
        presenter->ForceCloseAll();
    }
}

// WillReplaceControl only asks, Set changes. A caller can therefore find out beforehand whether
// the next message needs another control or just new contents in the present one.
TEST_F(MessageSceneTest, ReplacingTheControlIsToldApartFromReplacingTheMessage)
{
    ControlPanelComponent* panel = ControlPanelComponent::Create(context, nullptr);
    ASSERT_NE(panel, nullptr);
    kiln::Node* node = kiln::Node::create();
    root->addChild(node);
    node->addComponent(panel);
    EXPECT_TRUE(panel->WillReplaceControl({"t", "x", 10})) << "the first message always does";
    panel->Set({"t", "x", 10});
    // Kinds 10, 11 and 4 share one control group, so after a message of kind 10 neither of the
    // others replaces it, while the wish of kind 3 does.
    EXPECT_FALSE(panel->WillReplaceControl({"t", "x", 11})) << "health and happiness count as one";
    EXPECT_FALSE(panel->WillReplaceControl({"t", "x", "", 4}));
    EXPECT_TRUE(panel->WillReplaceControl({"t", "x", "Job4", 3}));
    // The wish asked about above would have changed the group; the index still belongs to the
    // message of kind 10.
    EXPECT_EQ(panel->GetCurrentControl(), 0) << "only Set changes the control";
}

TEST_F(MessageSceneTest, TheConfirmationAnswersYesOnlyForAccept)
{
    // Closing counts as a refusal, so a player who dismisses the question has agreed to nothing.
    const struct
    {
        const char* button;
        bool answer;
    } cases[] = {{"AcceptButton", true}, {"CancelButton", false}, {"CloseButton", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        std::vector<bool> answers;
        Scene::PresentableNode* dialog =
            confirm->Create({"Sure?", "Spend it all", 1}, [&](bool answer) { answers.push_back(answer); });
        ASSERT_NE(dialog, nullptr);
        Run(0.5f);
        EXPECT_EQ(Text(dialog, "MessageLabel"), "Spend it all");
        Press(dialog, c.button);
        // The second press arrives while the dialog is on its way out and must not be answered
        // again.
        Press(dialog, c.button);
        Run(0.8f);
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(presenter->GetTop(), nullptr);
    }
}

TEST_F(MessageSceneTest, ADialogThatCannotBeLoadedEndsAtOnce)
{
    // Takes up the log output of the failed loads, so that it can be searched below.
    kiln::ScopedLogCapture capture;
    // A bundle without the message layouts.
    auto bare = std::make_shared<QethGames::KilnStudio::NodeLoader>();
    AlertDialogFactory alertsWithout(context, services->text, nullptr, presenter, bare);
    ConfirmDialogFactory confirmWithout(context, nullptr, presenter, bare);
    // The path caches have to be cleared along with the switch, as a path found earlier would
    // still lead to the real layouts.
    UseBundle("/nonexistent");
    kiln::FileUtils::getInstance()->clearPathCaches();
    // The callback runs inside Create, before null is returned: closed is already 1 with no time
    // passed. Without it, whoever opened the dialog would wait for an end that never comes.
    EXPECT_EQ(alertsWithout.Create(queue, [this] { ++closed; }), nullptr);
    EXPECT_EQ(closed, 1) << "whoever waits for the dialog's end hears it";
    std::vector<bool> answers;
    EXPECT_EQ(confirmWithout.Create({"t", "x", 0}, [&](bool answer) { answers.push_back(answer); }), nullptr);
    // A question that can't be shown counts as answered with no, and the answer is still given
    // exactly once.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(presenter->GetTop(), nullptr);
    EXPECT_TRUE(capture.contains("MESSAGES: the alert dialog"));
    // FileUtils is shared by the whole process, so the real bundle is put back and the caches
    // cleared again; later tests would otherwise find no layouts.
    UseBundle(VELMORA_BUNDLE_DIR);
    kiln::FileUtils::getInstance()->clearPathCaches();
}

} // namespace
} // namespace Velmora::MessageScene
