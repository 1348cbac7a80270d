/*
 * Turns queued alerts into messages for a dialog and tells the game when there is something to
 * show. AlertPerformer gives the dialog factory a message queue that converts each alert as it is
 * popped. Two notifications share this presentation: the active one is woken by the alert queue,
 * the passive one is asked whether alerts are waiting. Both must lead to the on-closed call even
 * when no dialog can be made.
 */
#include "game/AlertSystem/AlertPerformer.h"

#include <utility>

#include "game/AlertSystem/Alert.h"
#include "game/Text/AlertComposer.h"

namespace Velmora::FullVersion
{

namespace
{
// Picks the composer call by the alert's type, then confirms the class with a cast. An unknown
// type, or a type number that does not fit the class, ends in an empty message. A new alert type
// needs its own case here.
MessageScene::Message ToMessage(const Text::AlertComposer& composer, const AlertSystem::Alert& alert)
{
    using AlertSystem::Alert;
    switch (alert.type)
    {
    case Alert::LowWelfare:
        if (const auto* welfare = dynamic_cast<const AlertSystem::LowWelfareAlert*>(&alert))
        {
            Text::AlertText text = composer.ComposeWelfareAlert(welfare->GetParameter(), welfare->level);
            return {std::move(text.Title), std::move(text.Text),
                    MessageScene::GetWelfareKind(welfare->GetParameter())};
        }
        break;
    case Alert::JobLost:
        if (const auto* job = dynamic_cast<const AlertSystem::JobLostAlert*>(&alert))
        {
            // The missing categories travel as bits, bit n for category n: a value of 5 names
            // categories 0 and 2.
            Text::AlertText text = composer.ComposeJobAlert(
                Text::AlertComposer::CategorySet::FromBits(job->missingCategories), job->monthsLeft);
            return {std::move(text.Title), std::move(text.Text), 9};
        }
        break;
    case Alert::ItemLost:
        if (const auto* item = dynamic_cast<const AlertSystem::ItemLostAlert*>(&alert))
        {
            // The sub-kind of a lost item is its category, so the cast relies on ItemCategory
            // using the same numbering.
            Text::AlertText text = composer.ComposeItemAlert(static_cast<ItemCategory>(item->subKind));
            return {std::move(text.Title), std::move(text.Text), item->itemId, 2};
        }
        break;
    case Alert::Wish:
        if (const auto* wish = dynamic_cast<const AlertSystem::WishAlert*>(&alert))
        {
            Text::AlertText text = composer.ComposeWishesAlert(wish->wishName);
            return {std::move(text.Title), std::move(text.Text), wish->wishName, 3};
        }
        break;
    case Alert::Death:
        if (const auto* death = dynamic_cast<const AlertSystem::DeathAlert*>(&alert))
        {
            Text::AlertText text = composer.ComposeDeathAlert();
            // A death message has no item or wish to name, so that place is filled with an empty
            // string to reach the kind after it.
            return {std::move(text.Title), std::move(text.Text), std::string(),
                    MessageScene::GetDeathKind(death->GetParameter())};
        }
        break;
    default:
        break;
    }
    return {};
}
} // namespace

AlertPerformer::MessageQueue::MessageQueue(std::shared_ptr<const Text::AlertComposer> composer,
                                           std::shared_ptr<AlertSystem::Queue> queue)
    : composer_(std::move(composer)), queue_(std::move(queue))
{
}

bool AlertPerformer::MessageQueue::IsEmpty()
{
    // A missing queue counts as empty, which also keeps Pop from using it.
    return !queue_ || queue_->IsEmpty();
}

MessageScene::Message AlertPerformer::MessageQueue::Pop()
{
    if (IsEmpty())
        return {};
    // Popping takes the alert off the queue for good. It is owned here and destroyed on return,
    // after its message has been built.
    const std::unique_ptr<AlertSystem::Alert> alert = queue_->Pop();
    if (!alert || !composer_)
        return {};
    return ToMessage(*composer_, *alert);
}

// The message queue is created once and handed to each dialog, so a dialog draws on the live
// alerts, including those queued while it is open. It is never null, which HasAlerts relies on.
AlertPerformer::AlertPerformer(std::shared_ptr<AlertSystem::Queue> queue,
                               std::shared_ptr<const Text::AlertComposer> composer, DialogFactory factory)
    : factory_(std::move(factory)),
      messages_(std::make_shared<MessageQueue>(std::move(composer), std::move(queue)))
{
}

bool AlertPerformer::HasAlerts() const
{
    return !messages_->IsEmpty();
}

Scene::PresentableNode* AlertPerformer::Present(const std::function<void()>& onClosed) const
{
    if (!factory_)
    {
        // With no factory there is no dialog to close, so on-closed runs at once, before the
        // return. Callers must be ready for it to be called inside Present.
        if (onClosed)
            onClosed();
        return nullptr;
    }
    // The factory answers a dialog it could not open by calling on-closed itself.
    return factory_(messages_, onClosed);
}

ActiveAlertNotification::MessageHandler::MessageHandler(ActiveAlertNotification& owner,
                                                        std::shared_ptr<AlertSystem::Queue> queue)
    : owner_(owner), queue_(std::move(queue))
{
    // The queue is given a plain pointer to this handler, so the destructor must take it out
    // again. The shared pointer keeps the queue alive until then.
    if (queue_)
        queue_->AddHandler(this, 0);
}

ActiveAlertNotification::MessageHandler::~MessageHandler()
{
    if (queue_)
        queue_->RemoveHandler(this);
}

void ActiveAlertNotification::MessageHandler::OnAlert(AlertSystem::Queue& /*queue*/)
{
    // Only signals readiness. The alert stays queued until a dialog pops it.
    owner_.OnGetReady();
}

ActiveAlertNotification::ActiveAlertNotification(std::shared_ptr<AlertSystem::Queue> queue,
                                                 std::shared_ptr<AlertPerformer> performer)
    : handler_(std::make_unique<MessageHandler>(*this, std::move(queue))), performer_(std::move(performer))
{
}

// Destroying handler_ ends the listening. The handler holds a reference to this object, so it must
// not outlive it.
ActiveAlertNotification::~ActiveAlertNotification() = default;

void ActiveAlertNotification::Show(OnClosed onClosed)
{
    // Without a performer the notification counts as closed immediately, so whoever waits for
    // on-closed can go on.
    if (!performer_)
    {
        if (onClosed)
            onClosed();
        return;
    }
    (void)performer_->Present(onClosed);
}

PassiveAlertNotification::PassiveAlertNotification(std::shared_ptr<AlertPerformer> performer)
    : performer_(std::move(performer))
{
}

bool PassiveAlertNotification::IsReady()
{
    // Asks the queue afresh each time, so alerts already popped by another dialog no longer make
    // this one ready.
    return performer_ && performer_->HasAlerts();
}

void PassiveAlertNotification::Show(OnClosed onClosed)
{
    if (!performer_)
    {
        if (onClosed)
            onClosed();
        return;
    }
    (void)performer_->Present(onClosed);
}

} // namespace Velmora::FullVersion
