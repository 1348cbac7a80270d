/*
 * Builds the permission for notifications as a chain of wrappers, each passing Request inwards and
 * the answer back out through a callback. The job trigger asks the queue, which waits for its turn
 * once it is queued; the aggregator then marks the play-through as asked, the statistics decorator
 * reports the outcome, and the innermost one is given the game's dialog. The mark lives in the
 * game record and turns an undecided status into Denied, so the trigger stops asking. A wrapper
 * here with nothing inside it answers NotDetermined.
 */
#include "game/Notifications/NotificationsGameContext.h"

#include <optional>
#include <string_view>
#include <utility>

#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/JobItem.h"
#include "game/Notifications/ios/Authorization.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/Library.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::FullVersion
{

using Notifications::AuthorizationStatus;

// ---- Once per play-through ------------------------------------------------------------------------------

NotificationsAuthorizationAggregatorTrigger::NotificationsAuthorizationAggregatorTrigger(
    std::shared_ptr<Notifications::IAuthorization> wrapped, std::shared_ptr<GameState> game)
    : wrapped_(std::move(wrapped)), game_(std::move(game))
{
}

AuthorizationStatus NotificationsAuthorizationAggregatorTrigger::GetStatus() const
{
    const AuthorizationStatus status =
        wrapped_ != nullptr ? wrapped_->GetStatus() : AuthorizationStatus::NotDetermined;
    if (game_ == nullptr || !game_->IsPushChecked())
        return status;
    // Once asked, an undecided status counts as Denied: a player who declined the game's dialog is
    // still NotDetermined in the wrapped permission, but the job trigger sees Denied and does not
    // ask again.
    return status == AuthorizationStatus::Authorized ? AuthorizationStatus::Authorized
                                                     : AuthorizationStatus::Denied;
}

void NotificationsAuthorizationAggregatorTrigger::Request(Done done)
{
    // Set before the question goes out, so while the dialog is open the status is no longer
    // undecided and a job change starts no second question.
    if (game_ != nullptr)
        game_->SetPushChecked(true);
    if (wrapped_ != nullptr)
        wrapped_->Request(std::move(done));
    else if (done)
        done(AuthorizationStatus::NotDetermined);
}

void NotificationsAuthorizationAggregatorTrigger::AddTrigger(std::shared_ptr<INotificationTrigger> trigger)
{
    if (trigger != nullptr)
        triggers_.push_back(std::move(trigger));
}

// ---- Every outcome reported -----------------------------------------------------------------------------

NotificationsAuthorizationStatisticsDecorator::NotificationsAuthorizationStatisticsDecorator(
    std::shared_ptr<Notifications::IAuthorization> wrapped, Report report)
    : wrapped_(std::move(wrapped)), report_(std::move(report))
{
}

AuthorizationStatus NotificationsAuthorizationStatisticsDecorator::GetStatus() const
{
    return wrapped_ != nullptr ? wrapped_->GetStatus() : AuthorizationStatus::NotDetermined;
}

void NotificationsAuthorizationStatisticsDecorator::Request(Done done)
{
    // The report comes before the caller's own callback and goes out for refusals too, as false.
    // Either of the two may be empty without stopping the other.
    auto report = [report = report_, done = std::move(done)](AuthorizationStatus status)
    {
        if (report)
            report(status == AuthorizationStatus::Authorized);
        if (done)
            done(status);
    };
    if (wrapped_ != nullptr)
        wrapped_->Request(std::move(report));
    else
        report(AuthorizationStatus::NotDetermined);
}

// ---- One interruption at a time -------------------------------------------------------------------------

NotificationsAuthorizationQueue::NotificationsAuthorizationQueue(
    std::shared_ptr<Notifications::IAuthorization> wrapped)
    : wrapped_(std::move(wrapped))
{
}

AuthorizationStatus NotificationsAuthorizationQueue::GetStatus() const
{
    return wrapped_ != nullptr ? wrapped_->GetStatus() : AuthorizationStatus::NotDetermined;
}

void NotificationsAuthorizationQueue::Request(Done done)
{
    if (!queued_)
    {
        if (wrapped_ != nullptr)
            wrapped_->Request(std::move(done));
        else if (done)
            done(AuthorizationStatus::NotDetermined);
        return;
    }
    // Only the first waiting request announces itself. An empty callback is stored as well,
    // because its place in the list keeps later requests from announcing again.
    const bool first = waiting_.empty();
    waiting_.push_back(std::move(done));
    if (first)
        OnGetReady();
}

void NotificationsAuthorizationQueue::Show(OnClosed onClosed)
{
    // The list is emptied before the question is asked, so a request made while it is open starts
    // a new round. Three waiting requests get one question and three answers, and onClosed runs
    // after the last of them.
    auto answer =
        [waiting = std::exchange(waiting_, {}), onClosed = std::move(onClosed)](AuthorizationStatus status)
    {
        for (const Done& done : waiting)
            if (done)
                done(status);
        if (onClosed)
            onClosed();
    };
    if (wrapped_ != nullptr)
        wrapped_->Request(std::move(answer));
    else
        answer(AuthorizationStatus::NotDetermined);
}

// ---- The job trigger ------------------------------------------------------------------------------------

NotificationsAuthorizationTrigger::NotificationsAuthorizationTrigger(
    std::shared_ptr<const Settings::Library> library,
    std::weak_ptr<Notifications::IAuthorization> authorization, std::string jobId,
    std::shared_ptr<Game::IJob> jobs)
    : library_(std::move(library)), authorization_(std::move(authorization)), jobId_(std::move(jobId)),
      jobs_(std::move(jobs))
{
    // The object is handed over as a plain pointer, so the destructor has to take it back before
    // the object goes.
    if (jobs_ != nullptr)
        jobs_->AddHandler(this);
}

NotificationsAuthorizationTrigger::~NotificationsAuthorizationTrigger()
{
    if (jobs_ != nullptr)
        jobs_->RemoveHandler(this);
}

void NotificationsAuthorizationTrigger::OnChanged(Game::IJob& jobs)
{
    // Held weakly because the queue owns the aggregator, which owns this trigger: a strong pointer
    // would close the circle and none of them would be freed.
    const std::shared_ptr<Notifications::IAuthorization> authorization = authorization_.lock();
    if (authorization == nullptr || authorization->GetStatus() != AuthorizationStatus::NotDetermined)
        return;
    const Game::JobItem* current = Game::GetCurrentJob(jobs);
    // The question waits until the library places the trigger job before the job now held; with no
    // job held nothing is asked.
    if (current == nullptr || library_ == nullptr || !library_->IsBefore(jobId_, current->id))
        return;
    authorization->Request(nullptr);
}

// ---- The play-through's chain ---------------------------------------------------------------------------

namespace
{

std::string Localized(const TextContext& text, std::string_view key)
{
    return std::string(text.GetLocalization()->Find(key).value_or(key));
}

// The texts of the scene context's services, which the question requires.
Required<TextContext> RequiredTexts(const SceneContext& scenes)
{
    const Velmora::ApplicationContext& services =
        Require(scenes.applicationContext, "Notifications", "application services");
    return Required<TextContext>(services.text, "Notifications", "texts");
}

} // namespace

NotificationsGameContext::NotificationsGameContext(const Sources& sources)
    : scenes_(sources.scenes), loader_(sources.loader)
{
    // The texts are looked up while the lambda is made, so missing ones show up in this
    // constructor and not when the question is due.
    auto dialog = [scenes = scenes_, loader = loader_, text = RequiredTexts(*scenes_)](
                      std::function<void(bool)> answer) -> Scene::PresentableNode*
    {
        const SceneContext::ConfirmDialogFactory factory = scenes->CreateConfirmDialogFactory(loader);
        if (!factory)
            return nullptr;
        return factory(Localized(*text, "PushNotification.Request.Title"),
                       Localized(*text, "PushNotification.Request.Details"),
                       [answer = std::move(answer)](std::optional<bool> agreed)
                       {
                           // A dialog closed without a choice counts as a no.
                           if (answer)
                               answer(agreed.value_or(false));
                       });
    };
    auto decorator = Notifications::iOS::AuthorizationDialogDecorator::Create(scenes_->activityIndicator,
                                                                              std::move(dialog));
    auto statistics =
        std::make_shared<NotificationsAuthorizationStatisticsDecorator>(std::move(decorator), sources.report);
    auto aggregator =
        std::make_shared<NotificationsAuthorizationAggregatorTrigger>(std::move(statistics), sources.game);
    // The job's question sets the asked flag only when its turn comes.
    queue_ = std::make_shared<NotificationsAuthorizationQueue>(aggregator);
    aggregator->AddTrigger(std::make_shared<NotificationsAuthorizationTrigger>(
        sources.library, queue_, std::string(kTriggerJob), sources.jobs));
    // The trigger asks through queue_, while this is the aggregator itself, so requests made on
    // authorization_ do not wait for a turn.
    authorization_ = aggregator;
}

void NotificationsGameContext::RegisterNotifications(NotificationsManager& manager) const
{
    // Until this call requests pass straight through the queue. It comes before Add, so that none
    // slips past the manager once the queue has joined it.
    queue_->SetQueued();
    manager.Add(queue_, 2);
}

} // namespace Velmora::FullVersion
