/*
 * Links the saved state of the triggered tutorials to their live progress in one play-through. The
 * constructor builds the progress from the state, then the script manager over that progress.
 * Stage queries are answered from the progress, the row inserters come from the script manager,
 * and SaveState carries finished stages back into the state.
 */
#include "game/TriggerTutorial/Context.h"

#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/ScriptManager.h"
#include "game/TriggerTutorial/State.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

class Context::ProgressHandler : public IStageHandler
{
public:
    void OnStageStarted(Stage) override {}
    void OnStageFinished(Stage) override {}
    void OnStageCleared(Stage) override {}
};

Context::Context(const std::shared_ptr<Scene::Stack>& stack, const std::shared_ptr<Game::Context>& game,
                 const std::shared_ptr<FullVersion::CharacterInfo>& character,
                 const std::shared_ptr<Text::Localization>& localization, const std::shared_ptr<State>& state)
    : character_(character), localization_(localization), state_(state)
{
    state_->AddHandler(this, 0);
    // Without a localization this is an empty dictionary, so GetTexts does not hand out null.
    texts_ = std::make_shared<const Text::TextDictionary>(
        localization_ ? localization_->GetMap("TriggerDetails") : Text::TextDictionary{});
    progress_ = std::make_shared<Progress>(*state_);
    try
    {
        scriptManager_ = std::make_shared<ScriptManager>(stack, game, progress_);
    }
    catch (const MissingService&)
    {
        // A context that is not built leaves no handler on the record.
        state_->RemoveHandler(this);
        // The destructor does not run for a constructor that throws, so the registration has to be
        // undone here.
        throw;
    }
    progressHandler_ = std::make_unique<ProgressHandler>();
    progress_->AddHandler(progressHandler_.get(), 0);
}

Context::~Context()
{
    // The state and the progress are shared and can outlive this context, so neither may keep a
    // raw handler pointer into it.
    state_->RemoveHandler(this);
    progress_->RemoveHandler(progressHandler_.get());
}

bool Context::HasUnfinishedStages() const
{
    return progress_->HasUnfinishedStages();
}

bool Context::IsNoStageRunning() const
{
    const auto running = progress_->GetRunningStage();
    // A running stage that IndexOf turns down counts as none.
    return !running || !IndexOf(*running);
}

std::function<void(kiln::Node*, std::string)> Context::GetItemInserter() const
{
    return [inserter = scriptManager_->GetItemInserter()](kiln::Node* row, std::string id)
    { inserter(row, id); };
}

std::function<void(kiln::Node*, std::string)> Context::GetGarageInserter() const
{
    return [inserter = scriptManager_->GetGarageInserter()](kiln::Node* row, std::string id)
    { inserter(row, id); };
}

void Context::SaveState()
{
    // Only sets flags: an unfinished entry is passed over, so a stage already finished in the
    // state stays finished.
    for (const Progress::Entry& entry : progress_->GetEntries())
        if (entry.finished)
            state_->SetFinished(entry.stage, true);
}

void Context::SetMainTutorial(std::weak_ptr<TutorialV3::ITutorialContext> mainTutorial)
{
    scriptManager_->SetMainTutorial(std::move(mainTutorial));
}

} // namespace Velmora::TriggerTutorial
