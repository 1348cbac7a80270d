// Queued alerts as messages of the message screen, highest first, and the two notifications that open
// the alert dialog: the active one announcing every report, the passive one ready while alerts wait.
#include "game/AlertSystem/AlertPerformer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/AlertSystem/Alert.h"
#include "game/Text/TextContext.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::FullVersion
{
namespace
{

// Keeps the address of each announcing notification, so a test can tell which one spoke and how
// often.
class Announcements : public INotificationHandler
{
public:
    void OnReady(INotification* notification) override { ready.push_back(notification); }
    std::vector<INotification*> ready;
};

class AlertPerformerTest : public Testing::BundleSceneTest
{
protected:
    std::shared_ptr<AlertSystem::Queue> queue = std::make_shared<AlertSystem::Queue>();
    std::vector<std::shared_ptr<MessageScene::IMessageQueue>> opened;
    std::shared_ptr<AlertPerformer> Performer()
    {
        // The last argument stands in for opening the dialog: it notes the messages it was given,
        // opens nothing, and never calls the closing callback.
        return std::make_shared<AlertPerformer>(
            queue, services->text->GetAlertComposer(),
            [this](const std::shared_ptr<MessageScene::IMessageQueue>& messages, const std::function<void()>&)
            {
                opened.push_back(messages);
                return nullptr;
            });
    }
};

TEST_F(AlertPerformerTest, AlertsBecomeMessagesHighestFirstWithTheirKindsAndItems)
{
    const std::shared_ptr<AlertPerformer> performer = Performer();
    // Taken once, before any report. It reads the alert queue live, so alerts reported later turn
    // up in it.
    const auto& messages = performer->GetMessageQueue();
    // Popping an empty queue gives a blank message of kind 0 instead of failing.
    const MessageScene::Message empty = messages->Pop();
    EXPECT_EQ(empty.kind, 0);
    EXPECT_TRUE(empty.title.empty() && empty.text.empty() && empty.item.empty());
    EXPECT_FALSE(performer->HasAlerts());

    // Reported in neither rising nor falling order. The third report comes out first, then the
    // fourth, second and first, so neither a plain queue nor a stack would pass.
    queue->Report(std::make_unique<AlertSystem::LowWelfareAlert>(Parameter::Type::Health, 0));
    queue->Report(std::make_unique<AlertSystem::ItemLostAlert>(3, "Accommodation4"));
    queue->Report(std::make_unique<AlertSystem::DeathAlert>(Parameter::Type::Happiness));
    queue->Report(std::make_unique<AlertSystem::WishAlert>("Marital5"));
    EXPECT_TRUE(performer->HasAlerts());

    // A null title means that the title is not compared for that row.
    const struct
    {
        int kind;
        const char* item;
        const char* title;
    } expected[] = {{5, "", nullptr},
                    {3, "Marital5", nullptr},
                    {2, "Accommodation4", nullptr},
                    {10, "HealthAds", "Health"}};
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.kind);
        // Checked before each Pop, because an empty queue would hand out a blank message and hide
        // the missing alert.
        ASSERT_FALSE(messages->IsEmpty());
        const MessageScene::Message message = messages->Pop();
        EXPECT_EQ(message.kind, e.kind);
        EXPECT_EQ(message.item, e.item);
        EXPECT_FALSE(message.text.empty());
        if (e.title != nullptr)
        {
            EXPECT_EQ(message.title, e.title);
        }
    }
    EXPECT_TRUE(messages->IsEmpty());
    EXPECT_FALSE(performer->HasAlerts());
}

TEST_F(AlertPerformerTest, TheActiveNotificationAnnouncesEveryReportAndThePassiveOneIsReadyWhileAlertsWait)
{
    const std::shared_ptr<AlertPerformer> performer = Performer();
    // The active notification listens to the queue itself, while the passive one only asks the
    // performer whether alerts are waiting.
    ActiveAlertNotification active(queue, performer);
    PassiveAlertNotification passive(performer);
    Announcements handler;
    active.AddHandler(&handler);
    EXPECT_FALSE(passive.IsReady());

    queue->Report(std::make_unique<AlertSystem::LowWelfareAlert>(Parameter::Type::Health, 0));
    // A report of the same kind replaces the queued one and is announced again.
    queue->Report(std::make_unique<AlertSystem::LowWelfareAlert>(Parameter::Type::Health, 1));
    // Two announcements but one waiting alert: the second health report took the place of the
    // first, and handlers were told both times.
    EXPECT_EQ(handler.ready, (std::vector<INotification*>{&active, &active}));
    EXPECT_EQ(queue->GetSize(), 1u);
    EXPECT_FALSE(active.IsReady()) << "never found by a search";
    EXPECT_TRUE(passive.IsReady());

    // Both open the dialog over the same messages; one that opens nothing ends at once.
    int ended = 0;
    active.Show([&] { ++ended; });
    passive.Show([&] { ++ended; });
    ASSERT_EQ(opened.size(), 2u);
    // The same message queue object is passed both times, so whichever notification opens the
    // dialog, it works through one shared list.
    EXPECT_EQ(opened[0], opened[1]);
    EXPECT_EQ(opened[0], performer->GetMessageQueue());
    // Built without a composer or an opener. Present then returns null and runs the callback
    // itself, so whoever waits for the dialog to close can go on.
    AlertPerformer bare(queue, nullptr, nullptr);
    EXPECT_EQ(bare.Present([&] { ++ended; }), nullptr);
    // The one call comes from the bare performer; the two shows above left the count at 0, since
    // the opener dropped their callbacks.
    EXPECT_EQ(ended, 1);
    // The handler was added by address and is destroyed before the notification, so it is taken
    // out first.
    active.RemoveHandler(&handler);
}

} // namespace
} // namespace Velmora::FullVersion
