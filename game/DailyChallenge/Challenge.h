#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/HandlerRegistration.h"
#include "game/DailyChallenge/Context.h"
#include "game/DailyChallenge/Scheduler.h"
#include "game/DailyChallenge/State.h"
#include "game/Game/IBalance.h"
#include "game/Game/IJob.h"
#include "game/Game/JobItem.h"
#include "game/Game/TurnPerformer.h"
#include "game/Storage/SaveNow.h"
#include "game/Utils/ValueDispatcher.h"

namespace Velmora::DailyChallenge
{

// One of the four challenges of a play-through.
struct Level
{
    int level = 0;
    int minutes = 0;
    long long coins = 0;
};

inline constexpr std::array<Level, 4> kLevels{
    {{0, 16, 1000}, {1, 25, 2000}, {2, 37, 30000}, {3, 50, 100000}}};

class IDailyChallengeHandler
{
public:
    virtual ~IDailyChallengeHandler() = default;
    virtual void OnButtonPressed(bool) {}
    virtual void OnChallengeStarted(int) {}
    virtual void OnRewardMade(int) {}
    virtual void OnSuperchallengeReward() {}
    virtual void OnRewardTaken() {}
};

// The timed job challenge: get the job four places up the career within the level's minutes; a
// completion or a timeout starts a one-day cooldown, and the reward of each of the four levels is
// taken once.
class TimedChallenge : public Context,
                       public Storage::IStateHandler,
                       public Game::ITurnHandler,
                       public ISchedulerHandler
{
public:
    // Icon category of a job without an icon atlas.
    static constexpr int kNoIcon = 18;

    struct Services
    {
        std::shared_ptr<QethGames::System::IApplication> application;
        std::shared_ptr<QethGames::System::IScheduler> timers;
        std::shared_ptr<QethGames::System::ICalendar> calendar;
        std::shared_ptr<IBalance> balance;
        std::shared_ptr<Game::IJob> jobs;
        std::vector<Game::JobItem> catalogue;
        std::shared_ptr<Game::ITurnPerformer> turns;
        // Writes the save document at once, right after a reward is taken; may be empty.
        Storage::SaveNow save = nullptr;
    };

    TimedChallenge(Services services, std::shared_ptr<State> record);
    ~TimedChallenge() override;
    TimedChallenge(const TimedChallenge&) = delete;
    TimedChallenge& operator=(const TimedChallenge&) = delete;

    ChallengeState GetChallengeState() const;
    QethGames::Utils::Value<ChallengeState> GetChallengeStateValue() const override;
    double GetChallengeRemaining() const override { return scheduler_->GetChallengeRemaining(); }
    long long GetChallengeNow() const override { return scheduler_->Now().seconds; }

    void StartChallenge();
    // Pays the reward of a completed challenge once; the fourth one also completes the super-challenge.
    void GetReward();
    void MakeReward();
    void MakeSuperchallengeReward();
    void WaitingPressed();
    void IdlePressed();

    int GetRemainingChallenges() const { return static_cast<int>(kLevels.size()) - completed_; }
    int GetChallengeMinutes() const { return level_.minutes; }
    long long GetLevelReward(int index) const;
    long long GetCurrentReward() const { return level_.coins; }
    bool IsFinished() const { return completed_ > 3; }
    void Finish(bool finished);
    // For the tester tools: ends both windows and chooses the job again.
    void ResetChallenge();

    const std::string& GetJobId() const { return job_; }
    int GetJobIconCategory() const { return iconCategory_; }
    int GetCompletedCount() const { return completed_; }
    int GetStartedCount() const { return started_; }
    const std::shared_ptr<Scheduler>& GetScheduler() const { return scheduler_; }

    void AddHandler(IDailyChallengeHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IDailyChallengeHandler* handler) { handlers_.Remove(handler); }

    void SaveState() override;
    void OnPerformed(std::string_view id) override;
    void OnChallengeTimer() override;

private:
    class StateValue : public Utils::ValueDispatcher
    {
    public:
        explicit StateValue(const TimedChallenge& owner) : owner_(owner) {}
        ChallengeState Get() const { return owner_.GetChallengeState(); }

    private:
        const TimedChallenge& owner_;
    };

    void SelectJob();
    void RestoreJobCategory();
    void UpdateLevel();
    void NotifyState() { value_->Notify(); }

    HandlerList<IDailyChallengeHandler> handlers_;
    Services services_;
    std::shared_ptr<State> record_;
    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<StateValue> value_;
    int completed_ = 0;
    int started_ = 0;
    bool completedFlag_ = false;
    std::string job_;
    int iconCategory_ = kNoIcon;
    Level level_ = kLevels[0];
    Utils::HandlerConnection<Storage::IState, Storage::IStateHandler> stateConnection_;
    Utils::HandlerConnection<Game::ITurnPerformer, Game::ITurnHandler> turnConnection_;
    Utils::HandlerConnection<Scheduler, ISchedulerHandler> schedulerConnection_;
};

} // namespace Velmora::DailyChallenge
