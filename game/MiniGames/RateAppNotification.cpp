/*
 * Each job change sets a mark and asks the scheduler whether a rating request is due; if it is,
 * the notification announces itself through OnGetReady. Show clears the mark, opens the dialog and
 * passes the answer to the scheduler and then the performer. After a showing, IsReady stays false
 * until the job changes again.
 */
#include "game/MiniGames/RateAppNotification.h"

#include <string>
#include <utility>

#include "framework/System/Calendar.h"
#include "game/Game/JobItem.h"
#include "game/RateApp/Dialog.h"

namespace Velmora::FullVersion
{

RateAppDialogNotification::RateAppDialogNotification(std::shared_ptr<Game::IJob> jobs, OpenDialog openDialog,
                                                     std::shared_ptr<QethGames::System::ICalendar> calendar,
                                                     std::shared_ptr<RateAppDialog::Scheduler> scheduler,
                                                     std::shared_ptr<RateAppDialog::Performer> performer)
    : jobHandler_(*this), jobs_(std::move(jobs)), openDialog_(std::move(openDialog)),
      calendar_(std::move(calendar)), scheduler_(std::move(scheduler)), performer_(std::move(performer))
{
    if (jobs_ != nullptr)
        jobs_->AddHandler(&jobHandler_);
}

RateAppDialogNotification::~RateAppDialogNotification()
{
    // The jobs were given a plain pointer to a member of this object, so it has to be taken back
    // before the member is destroyed.
    if (jobs_ != nullptr)
        jobs_->RemoveHandler(&jobHandler_);
}

void RateAppDialogNotification::Update()
{
    jobChanged_ = true;
    if (IsReady())
        OnGetReady();
}

bool RateAppDialogNotification::IsReady()
{
    if (!jobChanged_ || scheduler_ == nullptr || calendar_ == nullptr)
        return false;
    // Having no current job does not stop the question: the scheduler is then asked with an empty
    // id.
    const Game::JobItem* job = jobs_ != nullptr ? Game::GetCurrentJob(*jobs_) : nullptr;
    return scheduler_->IsTimeToAsk(job != nullptr ? job->id : std::string(),
                                   static_cast<double>(calendar_->Now()));
}

void RateAppDialogNotification::Show(OnClosed onClosed)
{
    jobChanged_ = false;
    // Read before the dialog opens, so the scheduler gets the time of asking even if the player
    // answers much later.
    const double shownAt = calendar_ != nullptr ? static_cast<double>(calendar_->Now()) : 0.0;
    // The chain may report more than once (a panel after the answer that cannot load): only the first
    // report counts.
    auto pending = std::make_shared<OnClosed>(std::move(onClosed));
    // std::function may be copied, so the flag and the pending callback are shared by all copies
    // of the result. The lambda captures the services instead of this, so an answer may arrive
    // after the notification is gone.
    auto reported = std::make_shared<bool>(false);
    ResultCallback result = [scheduler = scheduler_, performer = performer_, shownAt, pending,
                             reported](const RateAppDialog::Answer& answer)
    {
        if (*reported)
            return;
        *reported = true;
        // The flag is already set here, so a report made from inside these calls is ignored.
        if (scheduler != nullptr)
            scheduler->OnAnswer(answer, shownAt);
        if (answer && answer->second && performer != nullptr)
            performer->Perform(answer->first);
        const OnClosed closed = std::move(*pending);
        if (closed)
            closed();
    };
    if (!openDialog_)
    {
        // With no way to open a dialog, the scheduler still receives an empty answer and onClosed
        // still runs.
        result(std::nullopt);
        return;
    }
    openDialog_(RateAppDialog::kLikePanel, std::move(result));
}

} // namespace Velmora::FullVersion
