/*
 * Runs the timed job challenge on top of the scheduler's two windows. The saved record supplies
 * the job, the counts and the start times once, in the constructor, and SaveState writes them
 * back. A performed turn that matches the job, or the scheduler's timer, ends the challenge and
 * starts the cooldown; taking the reward moves on to the next level. The state is not stored but
 * worked out from the windows, the reward flag and the count, so NotifyState is called after a
 * change, not before.
 */
#include "game/DailyChallenge/Challenge.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Velmora::DailyChallenge
{
namespace
{
constexpr int kJobsAbove = 4;
// Icon atlases are numbered from the job's group: group g uses category g + 6.
constexpr int kIconOffset = 6;

int FindJob(const std::vector<Game::JobItem>& catalogue, std::string_view id)
{
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [id](const Game::JobItem& item) { return item.id == id; });
    return found == catalogue.end() ? -1 : static_cast<int>(found - catalogue.begin());
}

QethGames::System::DateTime At(QethGames::System::ICalendar& calendar, double seconds)
{
    return calendar.GetDateTime(static_cast<long long>(seconds), true);
}
} // namespace

TimedChallenge::TimedChallenge(Services services, std::shared_ptr<State> record)
    : services_(std::move(services)), record_(record ? std::move(record) : std::make_shared<State>())
{
    if (!services_.application || !services_.timers || !services_.calendar || !services_.balance ||
        !services_.jobs)
        throw std::invalid_argument("DailyChallenge: missing services");
    stateConnection_ = Utils::HandlerConnection<Storage::IState, Storage::IStateHandler>(record_, this);
    if (services_.turns)
        turnConnection_ =
            Utils::HandlerConnection<Game::ITurnPerformer, Game::ITurnHandler>(services_.turns, this);
    job_ = record_->job;
    completed_ = record_->count;
    started_ = record_->started;
    completedFlag_ = record_->challengeCompleted;
    // Runs before the scheduler exists: it sets level_, whose minutes the scheduler's constructor
    // takes below.
    UpdateLevel();
    scheduler_ = std::make_shared<Scheduler>(
        services_.application, services_.timers, services_.calendar,
        QethGames::System::MakeDuration(QethGames::System::Minute, level_.minutes),
        QethGames::System::MakeDuration(QethGames::System::Day, 1), At(*services_.calendar, record_->start),
        At(*services_.calendar, record_->cooldown));
    schedulerConnection_ = Utils::HandlerConnection<Scheduler, ISchedulerHandler>(scheduler_, this);
    RestoreJobCategory();
    // A running challenge keeps its saved job; otherwise the job is chosen afresh from the current
    // career position.
    if (!scheduler_->IsChallengeRunning())
        SelectJob();
    value_ = std::make_shared<StateValue>(*this);
}

TimedChallenge::~TimedChallenge() = default;

ChallengeState TimedChallenge::GetChallengeState() const
{
    if (job_.empty() || completed_ > 3)
        return ChallengeState::Disabled;
    // While a challenge runs, its cooldown already counts from the planned end: just after a
    // 16-minute start it has a day and 16 minutes left. So running is tested before the cooldown,
    // and Completed before Cooldown because the reward can be taken during the cooldown.
    const bool running = scheduler_->IsChallengeRunning();
    const double cooldown = scheduler_->GetCooldownRemaining();
    if (!running && cooldown <= 0.0 && !completedFlag_)
        return ChallengeState::Idle;
    if (running)
        return ChallengeState::Active;
    if (completedFlag_)
        return ChallengeState::Completed;
    if (cooldown > 0.0)
        return ChallengeState::Cooldown;
    return ChallengeState::Disabled;
}

QethGames::Utils::Value<ChallengeState> TimedChallenge::GetChallengeStateValue() const
{
    return QethGames::Utils::Value<ChallengeState>(value_);
}

void TimedChallenge::StartChallenge()
{
    // The state is not checked here, so callers offer this only in Idle, as the start button does.
    scheduler_->StartChallenge();
    ++started_;
    NotifyState();
    handlers_.Notify([this](IDailyChallengeHandler* handler) { handler->OnChallengeStarted(started_); });
}

void TimedChallenge::GetReward()
{
    // Only a completed challenge's reward, so a second press cannot pay again.
    if (!completedFlag_)
        return;
    // The coins, the count and the cleared flag go into one save.
    Storage::GrantAndSave(
        [this]
        {
            MakeReward();
            if (completed_ == static_cast<int>(kLevels.size()))
                MakeSuperchallengeReward();
            completedFlag_ = false;
            NotifyState();
            handlers_.Notify(&IDailyChallengeHandler::OnRewardTaken);
        },
        services_.save);
}

// Pays before the count moves, because UpdateLevel replaces level_: with completed_ 0 it adds 1000
// coins, then the count is 1 and the next challenge has 25 minutes for 2000.
void TimedChallenge::MakeReward()
{
    services_.balance->Add(Coins{level_.coins}, false, true);
    ++completed_;
    UpdateLevel();
    handlers_.Notify([this](IDailyChallengeHandler* handler) { handler->OnRewardMade(completed_); });
}

void TimedChallenge::MakeSuperchallengeReward()
{
    handlers_.Notify(&IDailyChallengeHandler::OnSuperchallengeReward);
}

void TimedChallenge::WaitingPressed()
{
    handlers_.Notify([](IDailyChallengeHandler* handler) { handler->OnButtonPressed(true); });
}

void TimedChallenge::IdlePressed()
{
    handlers_.Notify([](IDailyChallengeHandler* handler) { handler->OnButtonPressed(false); });
}

long long TimedChallenge::GetLevelReward(int index) const
{
    if (index < 0 || index >= static_cast<int>(kLevels.size()))
        return 0;
    return kLevels[static_cast<std::size_t>(index)].coins;
}

void TimedChallenge::Finish(bool finished)
{
    if (!finished)
        return;
    completed_ = 5;
    job_.clear();
    NotifyState();
}

void TimedChallenge::ResetChallenge()
{
    scheduler_->Reset();
    SelectJob();
    NotifyState();
}

void TimedChallenge::SaveState()
{
    record_->start = static_cast<double>(scheduler_->GetChallengeStart().seconds);
    record_->cooldown = static_cast<double>(scheduler_->GetCooldownStart().seconds);
    record_->count = completed_;
    record_->job = job_;
    record_->challengeCompleted = completedFlag_;
    record_->superchallengeCompleted = completed_ > 3;
    record_->started = started_;
}

void TimedChallenge::OnPerformed(std::string_view id)
{
    if (scheduler_->IsChallengeRunning() && id == job_)
    {
        // Ends the challenge window too, so the check below already finds it closed and picks the
        // next job in the same call.
        scheduler_->StartCooldown();
        completedFlag_ = true;
    }
    if (!scheduler_->IsChallengeRunning())
        SelectJob();
    NotifyState();
}

void TimedChallenge::OnChallengeTimer()
{
    // completedFlag_ is left alone, so a timeout brings the cooldown but no reward.
    scheduler_->StartCooldown();
    NotifyState();
}

void TimedChallenge::SelectJob()
{
    const std::vector<Game::JobItem>& catalogue = services_.catalogue;
    if (const Game::JobItem* current = Game::GetCurrentJob(*services_.jobs))
    {
        job_.clear();
        iconCategory_ = kNoIcon;
        const int index = FindJob(catalogue, current->id);
        // The job at index 2 leads to index 6; in a catalogue of ten, index 6 would need 10, so
        // job_ stays empty and the state is Disabled. An unknown job gives -1, which must be ruled
        // out or it would lead to index 3.
        if (index >= 0 && index + kJobsAbove < static_cast<int>(catalogue.size()))
        {
            const Game::JobItem& next = catalogue[static_cast<std::size_t>(index + kJobsAbove)];
            job_ = next.id;
            iconCategory_ = next.section + kIconOffset;
        }
        return;
    }
    // Without a job yet, the count starts just below the first one: -1 + 4 = 3.
    if (catalogue.size() > 3)
    {
        job_ = catalogue[3].id;
        iconCategory_ = 1 + kIconOffset;
    }
}

void TimedChallenge::RestoreJobCategory()
{
    iconCategory_ = kNoIcon;
    const int index = FindJob(services_.catalogue, job_);
    if (index >= 0)
        iconCategory_ = services_.catalogue[static_cast<std::size_t>(index)].section + kIconOffset;
}

void TimedChallenge::UpdateLevel()
{
    // The count is 4 once all are done, outside the table, so row 0 stands in for any count
    // without a level.
    const std::size_t row = completed_ >= 0 && completed_ < static_cast<int>(kLevels.size())
                                ? static_cast<std::size_t>(completed_)
                                : 0;
    level_ = kLevels[row];
    if (scheduler_)
        scheduler_->SetChallengeMinutes(level_.minutes);
}

} // namespace Velmora::DailyChallenge
