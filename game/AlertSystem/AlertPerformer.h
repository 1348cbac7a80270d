#pragma once

// Queued alerts shown in the message screen's alert dialog: the adapter that turns them into messages,
// highest priority first, and the two notifications that open the dialog: the active one as soon as an
// alert is reported (anywhere), the passive one whenever the manager looks and alerts wait. Main thread
// only.

#include <functional>
#include <memory>

#include "game/AlertSystem/Queue.h"
#include "game/FullVersion/Notifications.h"
#include "game/MessageScene/AlertDialog.h"

namespace Velmora::Text
{
class AlertComposer;
}

namespace Velmora::FullVersion
{

class AlertPerformer
{
public:
    using DialogFactory = std::function<Scene::PresentableNode*(
        const std::shared_ptr<MessageScene::IMessageQueue>&, const std::function<void()>&)>;

    class MessageQueue : public MessageScene::IMessageQueue
    {
    public:
        MessageQueue(std::shared_ptr<const Text::AlertComposer> composer,
                     std::shared_ptr<AlertSystem::Queue> queue);
        bool IsEmpty() override;
        // The highest alert as a message; an empty message of kind 0 for an empty queue.
        MessageScene::Message Pop() override;

    private:
        std::shared_ptr<const Text::AlertComposer> composer_;
        std::shared_ptr<AlertSystem::Queue> queue_;
    };

    AlertPerformer(std::shared_ptr<AlertSystem::Queue> queue,
                   std::shared_ptr<const Text::AlertComposer> composer, DialogFactory factory);
    bool HasAlerts() const;
    // Opens the dialog; on-closed runs once it has gone, at once when nothing opened.
    Scene::PresentableNode* Present(const std::function<void()>& onClosed) const;
    const std::shared_ptr<MessageQueue>& GetMessageQueue() const { return messages_; }

private:
    DialogFactory factory_;
    std::shared_ptr<MessageQueue> messages_;
};

class ActiveAlertNotification : public Notification
{
public:
    ActiveAlertNotification(std::shared_ptr<AlertSystem::Queue> queue,
                            std::shared_ptr<AlertPerformer> performer);
    ~ActiveAlertNotification() override;
    ActiveAlertNotification(const ActiveAlertNotification&) = delete;
    ActiveAlertNotification& operator=(const ActiveAlertNotification&) = delete;

    // Never found by a search: it announces itself.
    bool IsReady() override { return false; }
    void Show(OnClosed onClosed) override;

private:
    class MessageHandler : public AlertSystem::IAlertHandler
    {
    public:
        MessageHandler(ActiveAlertNotification& owner, std::shared_ptr<AlertSystem::Queue> queue);
        ~MessageHandler() override;
        MessageHandler(const MessageHandler&) = delete;
        MessageHandler& operator=(const MessageHandler&) = delete;
        void OnAlert(AlertSystem::Queue& queue) override;

    private:
        ActiveAlertNotification& owner_;
        std::shared_ptr<AlertSystem::Queue> queue_;
    };

    std::unique_ptr<MessageHandler> handler_;
    std::shared_ptr<AlertPerformer> performer_;
};

class PassiveAlertNotification : public INotification
{
public:
    explicit PassiveAlertNotification(std::shared_ptr<AlertPerformer> performer);
    bool IsReady() override;
    void Show(OnClosed onClosed) override;

private:
    std::shared_ptr<AlertPerformer> performer_;
};

} // namespace Velmora::FullVersion
