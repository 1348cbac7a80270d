/*
 * Runs the quiz campaign: plays a stage question by question, decides its outcome, and carries
 * progress, waits and rewards between sessions. The controller records an answer, charges its
 * price to the stage purse, then moves to the next question or ends the stage. Context and
 * controller each keep a stage index: a win moves the context's at once, and the controller's
 * follows when the reward is taken or a stage starts. SaveState copies progress into the saved
 * record, while a won reward is written there immediately.
 */
#include "game/DailyChallenge2/Context.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Velmora::DailyChallenge2
{
namespace
{
constexpr const char* kWinAlternative = "question.win.1";
constexpr const char* kWinDefault = "question.win.2";
constexpr const char* kFailOutOfCoins = "question.fail.1";
constexpr const char* kFailDefault = "question.fail.2";
constexpr double kSkipBack = 600.0;
constexpr double kSkipFloor = 10.0;
} // namespace

// A stage starts out won and has to be lost by a wrong answer or an empty purse. An empty key
// falls back to the default win text.
void QuestAnsverState::Reset(const std::string& key)
{
    isWon = true;
    isDecided = false;
    resultKey = key.empty() ? kWinDefault : key;
    rightAnswers = 0;
}

void QuestAnsverState::SetOutOfCoins()
{
    isWon = false;
    isDecided = true;
    resultKey = kFailOutOfCoins;
}

// A wrong answer marks the stage lost and takes its question's fail key, so the latest wrong one
// supplies the text. An alternative win settles the outcome: later wrong answers leave it alone,
// though SetOutOfCoins can still overturn it.
void QuestAnsverState::RecordAnswer(const Question& question, int answer)
{
    if (answer < 0 || answer >= static_cast<int>(question.answers.size()))
        return;
    const DailyChallenge2::Answer& chosen = question.answers[static_cast<std::size_t>(answer)];
    if (chosen.alternativeWin)
    {
        Reset({});
        resultKey = kWinAlternative;
        isDecided = true;
    }
    else if (!isDecided && !chosen.correct)
    {
        isWon = false;
        resultKey = question.failKey.empty() ? kFailDefault : question.failKey;
    }
    if (chosen.correct)
        ++rightAnswers;
}

QuestionController::QuestionController(Context& context) : stage_(context.stage_), context_(context) {}

// Null outside the catalogue, which is how a finished campaign shows: with five stages the valid
// indexes are 0 to 4.
const Stage* QuestionController::CurrentStage() const
{
    const std::vector<Stage>& stages = Stages();
    if (stage_ < 0 || stage_ >= static_cast<int>(stages.size()))
        return nullptr;
    return &stages[static_cast<std::size_t>(stage_)];
}

std::optional<Stage> QuestionController::GetStage() const
{
    const Stage* stage = CurrentStage();
    return stage ? std::optional<Stage>(*stage) : std::nullopt;
}

std::optional<Question> QuestionController::GetQuestion() const
{
    const Stage* stage = CurrentStage();
    if (!stage || question_ < 0 || question_ >= static_cast<int>(stage->questions.size()))
        return std::nullopt;
    return stage->questions[static_cast<std::size_t>(question_)];
}

void QuestionController::StartStage()
{
    stage_ = context_.stage_;
    if (const Stage* stage = CurrentStage())
    {
        // A stage without start coins leaves the purse alone. Otherwise the leftover is taken out
        // first, so a purse of 120 and a start of 500 gives 500, not 620.
        if (stage->startCoins.Get() >= 1)
        {
            purse_->Add(Coins{-purse_->GetCoins().Get()}, true, false);
            purse_->Add(stage->startCoins, true, false);
        }
        answers_->Reset(stage->winKey);
    }
    else
    {
        answers_->Reset({});
    }
    handlers_.Notify(&IQuestionHandler::OnStageStarted);
}

void QuestionController::Answer(int answer)
{
    const std::optional<Question> question = GetQuestion();
    if (!question || answer < 0 || answer >= static_cast<int>(question->answers.size()))
        return;
    ApplyAnswer(*question, answer);
}

void QuestionController::ApplyAnswer(const Question& question, int answer)
{
    if (answer < 0 || answer >= static_cast<int>(question.answers.size()))
        return;
    // The order matters: Advance reads both the outcome recorded here and the purse after the
    // price is taken.
    answers_->RecordAnswer(question, answer);
    const DailyChallenge2::Answer& chosen = question.answers[static_cast<std::size_t>(answer)];
    purse_->Add(Coins{-chosen.price.Get()}, false, false);
    Advance(chosen.correct);
}

void QuestionController::Advance(bool correct)
{
    ++question_;
    const Stage* stage = CurrentStage();
    if (!stage)
        return;
    // Checked before the question count, so a last answer that empties the purse loses the stage
    // even when it is correct. Stages without start coins cannot be lost this way.
    if (purse_->GetCoins().Get() <= 0 && stage->startCoins.Get() >= 1)
    {
        answers_->SetOutOfCoins();
        StageFailed();
    }
    else if (!correct && stage->failOnWrong)
        StageFailed();
    else if (question_ != static_cast<int>(stage->questions.size()))
        NextQuestion();
    else if (answers_->isWon)
        StageCompleted();
    else
        StageFailed();
}

// The controller's own index stays on the won stage, so CurrentStage still returns it and its
// reward can be shown; TakeStageReward moves it on. The reward is recorded before the handlers
// run, since they may open the result dialog.
void QuestionController::StageCompleted()
{
    ++context_.stage_;
    question_ = 0;
    context_.SetNextStart(static_cast<int>(Context::kStageWait));
    if (const Stage* stage = CurrentStage())
        context_.OnStageCompleted(*stage);
    handlers_.Notify([](IQuestionHandler* handler) { handler->OnStageFinished(true); });
}

void QuestionController::StageFailed()
{
    question_ = 0;
    handlers_.Notify([](IQuestionHandler* handler) { handler->OnStageFinished(false); });
}

void QuestionController::NextQuestion()
{
    handlers_.Notify(&IQuestionHandler::OnQuestionChanged);
}

Context::Context(Services services, std::shared_ptr<State> state)
    : services_(std::move(services)), state_(state ? std::move(state) : std::make_shared<State>())
{
    if (!services_.calendar)
        throw std::invalid_argument("DailyChallenge2: no server clock");
    stateConnection_ = Utils::HandlerConnection<Storage::IState, Storage::IStateHandler>(state_, this);
    // Set before the controller is made, because its constructor copies stage_. A negative saved
    // stage becomes 0.
    stage_ = std::max(state_->stage, 0);
    nextStart_ = state_->firstTime ? Now() + kFirstWait : state_->timestamp;
    controller_ = std::make_shared<QuestionController>(*this);
    if (state_->firstTimeTimestamp == 0.0)
        state_->firstTimeTimestamp = Now();
    if (state_->pendingReward > 0)
    {
        const long long reward = std::exchange(state_->pendingReward, 0);
        if (services_.pay)
            services_.pay(Coins{reward});
    }
}

Context::~Context() = default;

double Context::Now() const
{
    return static_cast<double>(services_.calendar->GetTime());
}

void Context::SaveState()
{
    state_->stage = stage_;
    state_->timestamp = nextStart_;
}

// A running wait locks only the first stage; at later stages it shows through GetSecondsLeft
// alone. An unsynchronized clock locks every stage.
bool Context::IsLocked() const
{
    return state_->firstTime || !services_.calendar->synchronized || (GetSecondsLeft() > 0.0 && stage_ == 0);
}

double Context::GetSecondsLeft() const
{
    return std::max(0.0, nextStart_ - Now());
}

Coins Context::GetStageReward() const
{
    const std::optional<Stage> stage = controller_->GetStage();
    return stage ? stage->reward : Coins{0};
}

void Context::SetNextStart(int seconds)
{
    nextStart_ = Now() + seconds;
}

void Context::OnStageCompleted(const Stage& stage)
{
    // Kept in the record until the result dialog closes, so a game closed meanwhile still pays it.
    state_->pendingReward = stage.reward.Get();
    if (services_.reportStage)
        services_.reportStage(stage.number);
}

void Context::ActivateAds(const std::string& placement)
{
    RunRewardedAction(placement,
                      [this]
                      {
                          Storage::GrantAndSave(
                              [this]
                              {
                                  if (services_.pay)
                                      services_.pay(Coins{kVideoCoins});
                              },
                              services_.save);
                      });
}

void Context::ActivateAdsTimerSkip(const std::string& placement, std::function<void()> done)
{
    RunRewardedAction(placement,
                      [this, done = std::move(done)]
                      {
                          SkipTimer();
                          if (done)
                              done();
                      });
}

void Context::RunRewardedAction(const std::string& placement, std::function<void()> action)
{
    if (services_.rewardedVideo)
        services_.rewardedVideo(placement, std::move(action));
}

// A start time of 0 lies in the past, so no seconds are left. The first-time stamp moves back 600
// but stops at 10: 5000 becomes 4400, and 300 becomes 10. It so never returns to 0, which the
// constructor takes as unset.
void Context::SkipTimer()
{
    relaxSkip_ = false;
    nextStart_ = 0.0;
    state_->firstTimeTimestamp = std::max(state_->firstTimeTimestamp - kSkipBack, kSkipFloor);
}

// Needs a won outcome, a current stage and a pending reward. Clearing the reward makes a second
// call return early, so neither the coins nor the step to the next stage is repeated.
void Context::TakeStageReward()
{
    const std::optional<Stage> stage = controller_->GetStage();
    if (!controller_->GetAnswerState()->isWon || !stage || state_->pendingReward <= 0)
        return;
    // The coins, the cleared pending reward and the next stage go into one save.
    Storage::GrantAndSave(
        [&]
        {
            const long long reward = std::exchange(state_->pendingReward, 0);
            if (services_.pay)
                services_.pay(Coins{reward});
            controller_->NextStage();
        },
        services_.save);
}

// Registers a raw pointer to itself, which the destructor has to take out again. With a null
// balance nothing is registered.
BalanceValue::BalanceValue(std::shared_ptr<IBalance> balance) : balance_(std::move(balance))
{
    if (balance_)
        balance_->AddHandler(this);
}

BalanceValue::~BalanceValue()
{
    if (balance_)
        balance_->RemoveHandler(this);
}

} // namespace Velmora::DailyChallenge2
