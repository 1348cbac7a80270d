#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/HandlerRegistration.h"
#include "game/DailyChallenge2/Catalogue.h"
#include "game/DailyChallenge2/State.h"
#include "game/Game/Balance.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Storage/SaveNow.h"
#include "game/Utils/ValueDispatcher.h"

namespace Velmora::DailyChallenge2
{

class Context;

class IQuestionHandler
{
public:
    virtual ~IQuestionHandler() = default;
    virtual void OnQuestionChanged() {}
    virtual void OnStageStarted() {}
    virtual void OnStageFinished(bool) {}
};

// The answers given in the running stage and the result text to show.
class QuestAnsverState
{
public:
    void Reset(const std::string& key);
    void SetOutOfCoins();
    void RecordAnswer(const Question& question, int answer);

    int rightAnswers = 0;
    bool isWon = false;
    // Wrong answers can no longer change the outcome.
    bool isDecided = false;
    std::string resultKey;
};

// Plays one stage at a time: the current question, the stage purse and the outcome.
class QuestionController
{
public:
    explicit QuestionController(Context& context);
    QuestionController(const QuestionController&) = delete;
    QuestionController& operator=(const QuestionController&) = delete;

    void StartStage();
    // Ignored without a current question or for an index outside its answers.
    void Answer(int answer);
    std::optional<Stage> GetStage() const;
    std::optional<Question> GetQuestion() const;
    void ApplyAnswer(const Question& question, int answer);
    void Advance(bool correct);
    void StageCompleted();
    void StageFailed();
    void NextQuestion();
    void NextStage() { ++stage_; }

    int GetStageIndex() const { return stage_; }
    int GetQuestionIndex() const { return question_; }
    const std::shared_ptr<QuestAnsverState>& GetAnswerState() const { return answers_; }
    std::shared_ptr<IBalance> GetPurse() const { return purse_; }

    void AddHandler(IQuestionHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IQuestionHandler* handler) { handlers_.Remove(handler); }

private:
    const Stage* CurrentStage() const;

    int stage_ = 0;
    int question_ = 0;
    std::shared_ptr<QuestAnsverState> answers_ = std::make_shared<QuestAnsverState>();
    std::shared_ptr<Balance> purse_ = std::make_shared<Balance>(Coins{0});
    HandlerList<IQuestionHandler> handlers_;
    Context& context_;
};

// The quiz campaign of a play-through: five stages, one a day on server time. Rewards are paid through
// the payer; rewarded videos go through the video function, which runs its action only on a reward.
class Context : public Storage::IStateHandler
{
public:
    static constexpr double kFirstWait = 300.0;
    static constexpr double kStageWait = 86400.0;
    static constexpr long long kVideoCoins = 5000;

    struct Services
    {
        std::shared_ptr<RemoteCalendar> calendar;
        // Adds coins to the player's balance.
        std::function<void(Coins)> pay;
        // Shows a rewarded video for the placement and runs the action when it was earned.
        std::function<void(const std::string&, std::function<void()>)> rewardedVideo;
        // Told the number of each completed stage.
        std::function<void(int)> reportStage;
        // Writes the save document at once, right after a stage's reward or a video's coins are paid.
        Storage::SaveNow save;
    };

    // A reward left unpaid by a stage completed before the game closed is paid here.
    Context(Services services, std::shared_ptr<State> state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void SaveState() override;
    bool IsLocked() const;
    double GetSecondsLeft() const;
    bool IsFinished() const { return !controller_->GetStage(); }
    Coins GetStageReward() const;
    bool IsRelaxSkipOffered() const { return relaxSkip_; }
    void SetNextStart(int seconds);
    // A watched video pays 5000 coins.
    void ActivateAds(const std::string& placement);
    // A watched video opens the current stage at once.
    void ActivateAdsTimerSkip(const std::string& placement, std::function<void()> done);
    void RunRewardedAction(const std::string& placement, std::function<void()> action);
    void SkipTimer();
    // Pays a won stage once, when its result dialog closes, and moves on to the next stage.
    void TakeStageReward();

    int GetStageIndex() const { return stage_; }
    double GetNextStart() const { return nextStart_; }
    const std::shared_ptr<QuestionController>& GetQuestionController() const { return controller_; }
    const std::shared_ptr<State>& GetState() const { return state_; }
    const std::shared_ptr<RemoteCalendar>& GetCalendar() const { return services_.calendar; }

private:
    friend class QuestionController;
    double Now() const;
    void OnStageCompleted(const Stage& stage);

    int stage_ = 0;
    double nextStart_ = 0.0;
    bool relaxSkip_ = false;
    Services services_;
    std::shared_ptr<QuestionController> controller_;
    std::shared_ptr<State> state_;
    Utils::HandlerConnection<Storage::IState, Storage::IStateHandler> stateConnection_;
};

// An observable value over a coin balance: every change of the balance notifies its handlers.
class BalanceValue : public Utils::ValueDispatcher, public IBalanceHandler
{
public:
    explicit BalanceValue(std::shared_ptr<IBalance> balance);
    ~BalanceValue() override;
    BalanceValue(const BalanceValue&) = delete;
    BalanceValue& operator=(const BalanceValue&) = delete;

    void OnBalanceChanged(IBalance&, bool) override { Notify(); }
    const std::shared_ptr<IBalance>& GetBalance() const { return balance_; }

private:
    std::shared_ptr<IBalance> balance_;
};

} // namespace Velmora::DailyChallenge2
