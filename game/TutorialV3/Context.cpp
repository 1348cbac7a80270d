#include "game/TutorialV3/Context.h"

#include "base/Required.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Tutorial/MainTutorialState.h"
#include "game/TutorialV3/Feature.h"
#include "game/TutorialV3/Progress.h"

#include <utility>

namespace Velmora::TutorialV3
{

// Skips three months of the player's life when the second job's stage starts, once per play-through, and
// tells the end of the tutorial. The record says the months were skipped only from the first save that
// carries the model with them: while a stage runs the model's values are not written, so a game ended
// before such a save skips them again from the model it saved.
class Context::ProgressHandler : public IStageHandler
{
public:
    ProgressHandler(Context& context, std::shared_ptr<Progress> progress, std::shared_ptr<Game::Context> game,
                    std::shared_ptr<State> state)
        : context_(context), progress_(std::move(progress)), game_(std::move(game)), state_(std::move(state))
    {
        progress_->AddHandler(this, 0);
    }
    ~ProgressHandler() override { progress_->RemoveHandler(this); }
    ProgressHandler(const ProgressHandler&) = delete;
    ProgressHandler& operator=(const ProgressHandler&) = delete;

    void OnStageStarted(Stage stage) override
    {
        // The stage may be told again in this run (after a screen change): the months go once.
        if (stage != Stage::Job2Get || skipped_ || state_->WereMonthsSkipped())
            return;
        skipped_ = true;
        game_->loop->SkipMonths(3);
    }
    void OnStageFinished(Stage) override { context_.TellFinished(); }

    // Before each save.
    void SaveState()
    {
        if (skipped_ && game_->WritesModel())
            state_->SetMonthsSkipped(true);
    }

private:
    Context& context_;
    std::shared_ptr<Progress> progress_;
    std::shared_ptr<Game::Context> game_;
    std::shared_ptr<State> state_;
    bool skipped_ = false;
};

Context::Context(ScriptManager::Services services, std::shared_ptr<const Text::Localization> localization,
                 std::shared_ptr<State> state)
    : localization_(std::move(localization)), state_(state ? std::move(state) : std::make_shared<State>())
{
    // Checked before the record hears of this context: a context that is not built leaves no handler.
    const Game::Context& game = Require(services.game, kFeature, "the game model");
    (void)Require(game.applicationContext->GetLibrary(), kFeature, "the item library");
    std::shared_ptr<Game::Context> model = services.game;
    state_->AddHandler(this);
    details_ = std::make_shared<const Text::TextDictionary>(
        localization_ ? localization_->GetMap("TutorialV3Details") : Text::TextDictionary());
    progress_ = std::make_shared<Progress>(*state_);
    scriptManager_ = std::make_shared<ScriptManager>(std::move(services), progress_);
    if (progress_->IsStageFinished(Stage::Job2Get))
        secondJob_ = false;
    finished_ = !progress_->IsActive();
    progressHandler_ = std::make_unique<ProgressHandler>(*this, progress_, std::move(model), state_);
}

Context::~Context()
{
    progressHandler_.reset();
    stageActions_.clear();
    scriptManager_.reset();
    state_->RemoveHandler(this);
}

bool Context::IsActive() const
{
    return progress_->IsActive();
}

bool Context::IsCompleted() const
{
    return progress_->IsStageFinished(Stage::Ending);
}

void Context::SaveState()
{
    for (const Progress::Entry& entry : progress_->GetEntries())
        state_->SetFinished(entry.stage, entry.finished);
    if (progressHandler_)
        progressHandler_->SaveState();
}

void Context::AddDailyBonusAction(const std::function<void()>& action)
{
    stageActions_.push_back(std::make_shared<ProgressListenerAction>(progress_, Stage::DailyBonus, action));
}

void Context::UpdateScripts()
{
    scriptManager_->Update();
}

void Context::FinishAllStages()
{
    progress_->FinishAll();
}

void Context::TellFinished()
{
    if (finished_ || progress_->IsActive())
        return;
    finished_ = true;
    finishHandlers_.Notify(&ITutorialFinishHandler::OnTutorialFinished);
}

} // namespace Velmora::TutorialV3
