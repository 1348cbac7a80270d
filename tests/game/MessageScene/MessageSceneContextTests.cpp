// The play-through's alert dialog on the bundle's layout: the death video adds six months of life once
// it was watched and moves the dialog on; a skipped video does neither. The question before a purchase
// that would leave the player without money, on the bundle's confirmation.
#include "game/MessageScene/MessageSceneContext.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Ads/AdsContext.h"
#include "game/Game/IBalance.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/DialogSceneTest.h"

namespace Velmora::FullVersion
{
namespace
{

// Counts the months it is given and answers every other request with an empty value, as the
// dialogs here must work without portrait, category or shared resources.
class LifeContext : public MessageScene::Context
{
public:
    QethGames::Utils::Value<Portrait> GetPortrait() override { return Portrait{}; }
    std::optional<ItemCategory> GetCategory(std::string_view) override { return std::nullopt; }
    std::shared_ptr<SharedResources> GetSharedResources() override { return nullptr; }
    void AddLifeMonths(int months) override { lifeMonths += months; }
    int lifeMonths = 0;
};

// A video channel whose videos are watched or skipped as the test says.
class DeathVideoAds : public AdsContext
{
public:
    // The placement is noted before the outcome is looked at, so a skipped video is recorded too.
    // The action runs inside the call and only for a watched video; an empty function is passed
    // over, since calling one would throw.
    void ActionActivateAds(std::string_view placement, std::function<void()> action) override
    {
        placements.emplace_back(placement);
        if (watched && action)
            action();
    }
    std::vector<std::string> placements;
    bool watched = true;
};

class Messages : public MessageScene::IMessageQueue
{
public:
    bool IsEmpty() override { return messages.empty(); }
    // The message is copied out before the queue drops it. On an empty queue front() is undefined,
    // so the caller has to ask IsEmpty first.
    MessageScene::Message Pop() override
    {
        MessageScene::Message next = messages.front();
        messages.pop_front();
        return next;
    }
    std::deque<MessageScene::Message> messages;
};

// The test and the factory share context, ads and queue, so a test can change the outcome of the
// next video or read the months while the dialog is open.
class DeathVideoTest : public Testing::DialogSceneTest
{
protected:
    std::shared_ptr<LifeContext> context = std::make_shared<LifeContext>();
    std::shared_ptr<DeathVideoAds> ads = std::make_shared<DeathVideoAds>();
    std::shared_ptr<Messages> queue = std::make_shared<Messages>();
    int closed = 0;

    static std::string Text(kiln::Node* dialog, const char* name)
    {
        auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, name));
        return label != nullptr ? label->getString() : "<none>";
    }
};

TEST_F(DeathVideoTest, AWatchedVideoAddsSixMonthsAndMovesOnASkippedOneChangesNothing)
{
    CustomAlertDialogFactory factory(context, services->text, nullptr, presenter, loader, ads);
    // Four values mean title, text, item and kind; three leave out the item. The first message is
    // of kind 4, the second of kind 10.
    queue->messages = {{"Death", "You will die", "", 4}, {"Health", "Low health", 10}};
    Scene::PresentableNode* dialog = factory.Create(queue, [this] { ++closed; });
    ASSERT_NE(dialog, nullptr);
    Run(0.5f);
    // The expected label comes from the same text service as the dialog's, so the test holds
    // whatever plural form the language uses for six.
    const QethGames::Text::Formatter<int> months =
        services->text->ResolvePluralNounFormatter(services->text->GetMonthsNoun());
    ASSERT_TRUE(months);
    EXPECT_EQ(Text(dialog, "SixMonthLabel"), months(6));

    // Skipped first, then watched, on the same message: the text staying at "You will die" shows
    // that the first press used nothing up.
    ads->watched = false;
    Press(dialog, "DeathVideoButton");
    Run(0.8f);
    EXPECT_EQ(context->lifeMonths, 0);
    EXPECT_EQ(Text(dialog, "MessageLabel"), "You will die");

    ads->watched = true;
    Press(dialog, "DeathVideoButton");
    Run(0.8f);
    EXPECT_EQ(context->lifeMonths, 6);
    EXPECT_EQ(Text(dialog, "MessageLabel"), "Low health") << "the dialog went on to the next message";
    // Two entries, because the skipped video was asked for as well. The placement passed on is the
    // button's own name.
    EXPECT_EQ(ads->placements, (std::vector<std::string>{"DeathVideoButton", "DeathVideoButton"}));
    EXPECT_EQ(closed, 0);

    // The queue is empty by now, but its last message is still on screen. This video adds another
    // six months, 6 + 6 = 12, and with nothing left to show the dialog ends.
    Press(dialog, "DeathVideoButton");
    Run(0.8f);
    EXPECT_EQ(context->lifeMonths, 12);
    EXPECT_EQ(closed, 1) << "the last message's video closes the dialog";
}

TEST_F(DeathVideoTest, WithoutAdvertisingTheButtonDoesNothing)
{
    // Never pointed at anything, so locking it gives null, just as it would once the advertising
    // had been destroyed.
    std::weak_ptr<AdsContext> gone;
    CustomAlertDialogFactory factory(context, services->text, nullptr, presenter, loader, gone);
    // A single message leaves the queue empty after opening. If the press moved the dialog on, it
    // would close and count in closed.
    queue->messages = {{"Death", "You will die", "", 4}};
    Scene::PresentableNode* dialog = factory.Create(queue, [this] { ++closed; });
    ASSERT_NE(dialog, nullptr);
    Run(0.5f);
    Press(dialog, "DeathVideoButton");
    Run(0.8f);
    EXPECT_EQ(context->lifeMonths, 0);
    EXPECT_EQ(closed, 0);
}

using PurchaseQuestionTest = DeathVideoTest;

// Compared character for character with the text service's answer and with the label on screen, so
// a change of wording in the texts has to be made here too.
constexpr const char* kQuestion =
    "With your income and expenses, you would run out of money within three months. Buy it anyway?";

// The question is the balance alert under its title with the money picture's kind, whatever text it is
// called with; the player's answer is passed on once.
TEST_F(PurchaseQuestionTest, ItIsTheBalanceAlertAndPassesTheAnswerOn)
{
    const auto dialogs =
        std::make_shared<MessageScene::ConfirmDialogFactory>(context, nullptr, presenter, loader);
    const BalanceAlertFactory factory(dialogs, services->text);
    const MessageScene::Message message = factory.Compose();
    EXPECT_EQ(message.title, "Attention");
    EXPECT_EQ(message.text, kQuestion);
    EXPECT_EQ(message.kind, BalanceAlertFactory::kKind);

    // Each answer is paired with a different item name, one of them unknown, to show that the
    // question's text doesn't depend on the item.
    for (const bool accept : {false, true})
    {
        std::vector<bool> answers;
        Scene::PresentableNode* dialog = factory.Create(
            accept ? "Transport1" : "NoSuchItem", [&answers](bool answer) { answers.push_back(answer); });
        ASSERT_NE(dialog, nullptr);
        Run(0.5f);
        EXPECT_EQ(Text(dialog, "MessageLabel"), kQuestion);
        Press(dialog, accept ? "AcceptButton" : "CancelButton");
        // Pressed again before any time has passed, while the dialog is still closing. The second
        // press must not add a second answer.
        Press(dialog, accept ? "AcceptButton" : "CancelButton");
        Run(0.8f);
        // Comparing the whole vector checks the value and the count together: exactly one entry,
        // equal to accept.
        EXPECT_EQ(answers, std::vector<bool>{accept});
    }
}

TEST_F(PurchaseQuestionTest, EachOfItsServicesIsRequired)
{
    const auto dialogs =
        std::make_shared<MessageScene::ConfirmDialogFactory>(context, nullptr, presenter, loader);
    // Each line leaves out one service and supplies the other, so the exception can only come from
    // the missing one. It is thrown on construction, before a dialog is ever asked for.
    EXPECT_THROW(BalanceAlertFactory(nullptr, services->text), MissingService);
    EXPECT_THROW(BalanceAlertFactory(dialogs, nullptr), MissingService);
}

} // namespace
} // namespace Velmora::FullVersion
