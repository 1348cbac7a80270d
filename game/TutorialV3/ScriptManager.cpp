/*
 * Drives the main tutorial from a table of stage rules that is evaluated again when something the
 * rules read may have changed. Nested observers of the game model, the progress and the scenes
 * funnel their events into Update, which marks done stages, saves, and then picks the stage to
 * run. The choice goes to the progress first and then to the tutorial layers, while another
 * observer turns the running stage into a pause of the game loop. Finishing a stage can lead back
 * into Update, so state is set before others are told.
 */
#include "game/TutorialV3/ScriptManager.h"

#include "base/Required.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Experience.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IWelfare.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/Library.h"
#include "game/Tutorial/ScriptSteps.h"
#include "game/TutorialV3/Feature.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/ScriptManagerComponent.h"
#include "game/TutorialV3/TutorialScriptFactory.h"

#include <utility>

namespace Velmora::TutorialV3
{

// ---- Saver ------------------------------------------------------------------------------------------------

TutorialSaver::TutorialSaver(std::function<void()> save, Defer defer)
    : save_(std::move(save)), defer_(std::move(defer))
{
}

// pending_ is raised only once Request has found save_ non-empty, so it can be called here without
// a check. A deferred function that runs later finds its weak pointer expired and writes nothing.
TutorialSaver::~TutorialSaver()
{
    // A request still waiting for the end of the frame is written now.
    if (*pending_)
    {
        *pending_ = false;
        save_();
    }
}

// The first request raises pending_ and queues one function; later ones see the flag and return,
// so three requests before the deferral runs give one call of save_.
void TutorialSaver::Request()
{
    if (!save_)
        return;
    if (!defer_)
    {
        save_();
        return;
    }
    if (*pending_)
        return;
    *pending_ = true;
    // The flag is already raised here, so a defer_ that runs its function at once still writes.
    // The function owns a copy of save_ and only a weak reference to the flag, and so never
    // touches the saver itself.
    defer_(
        [pending = std::weak_ptr<bool>(pending_), save = save_]
        {
            const auto flag = pending.lock();
            if (!flag || !*flag)
                return;
            *flag = false;
            // The flag is lowered first, so a request made from inside save() is queued anew and
            // not lost.
            save();
        });
}

// Lowering the flag turns a function still in the queue into a no-op, so the same request is not
// written twice.
void TutorialSaver::SaveNow()
{
    if (!save_)
        return;
    *pending_ = false;
    save_();
}

// ---- Observers --------------------------------------------------------------------------------------------

// Re-evaluates on every change of the things the stage rules read.
class ScriptManager::ModelHandler : public Game::IInventoryHandler,
                                    public Game::IWelfareHandler,
                                    public Game::IJobHandler,
                                    public Game::IExperienceHandler
{
public:
    // The model builds all four it watches.
    ModelHandler(ScriptManager& manager, std::shared_ptr<Game::Context> game)
        : manager_(manager), game_(std::move(game))
    {
        game_->inventory->AddHandler(this);
        game_->job->AddHandler(this);
        game_->welfare->AddHandler(this);
        game_->experience->AddHandler(this);
    }
    ~ModelHandler() override
    {
        game_->inventory->RemoveHandler(this);
        game_->job->RemoveHandler(this);
        game_->welfare->RemoveHandler(this);
        game_->experience->RemoveHandler(this);
    }
    ModelHandler(const ModelHandler&) = delete;
    ModelHandler& operator=(const ModelHandler&) = delete;

    void OnChanged(const Game::IInventory&, InventoryCategory) override { manager_.Update(); }
    void OnChanged(Game::IJob&) override { manager_.Update(); }
    void OnParameterChanged(const Game::IWelfare&, Parameter::Type, bool) override { manager_.Update(); }
    void OnExperienceChanged() override { manager_.Update(); }

private:
    ScriptManager& manager_;
    std::shared_ptr<Game::Context> game_;
};

// Re-evaluates after every finished stage; holds the Start stage's own pause.
class ScriptManager::ProgressHandler : public IStageHandler
{
public:
    ProgressHandler(ScriptManager& manager, std::shared_ptr<Progress> progress)
        : manager_(manager), progress_(std::move(progress))
    {
        progress_->AddHandler(this, 0);
    }
    ~ProgressHandler() override
    {
        progress_->RemoveHandler(this);
        Release();
    }
    ProgressHandler(const ProgressHandler&) = delete;
    ProgressHandler& operator=(const ProgressHandler&) = delete;

    void OnStageStarted(Stage stage) override
    {
        // held_ is set before the call and only if there is a pause to take, so a repeated start
        // cannot take a second one.
        if (stage == Stage::Start && !held_ && manager_.services_.loop.pause)
        {
            held_ = true;
            manager_.services_.loop.pause();
        }
    }
    void OnStageFinished(Stage stage) override
    {
        // Update comes first, so Start's own pause still holds while the next stage is chosen.
        manager_.Update();
        if (stage == Stage::Start)
            Release();
    }
    void OnStageCleared(Stage stage) override
    {
        if (stage == Stage::Start)
            Release();
    }
    bool IsHolding() const { return held_; }

private:
    // Finish, clear and the destructor can each lead here; held_ makes sure that one pause gets
    // one resume.
    void Release()
    {
        if (!held_)
            return;
        held_ = false;
        if (manager_.services_.loop.resume)
            manager_.services_.loop.resume();
    }

    ScriptManager& manager_;
    std::shared_ptr<Progress> progress_;
    bool held_ = false;
};

// Re-evaluates when a dialog opens or closes and when a transfer ends, since the DailyBonus rule
// reads which scene is on the stack. The scene context is held weakly, so this observer does not
// keep the screens alive.
class ScriptManager::SceneHandler : public Scene::ITransferHandler, public Scene::IDialogHandler
{
public:
    SceneHandler(ScriptManager& manager, const std::weak_ptr<SceneContext>& scenes)
        : manager_(manager), scenes_(scenes)
    {
        const std::shared_ptr<SceneContext> locked = scenes_.lock();
        if (!locked)
            return;
        if (locked->presenter)
            locked->presenter->AddHandler(static_cast<Scene::IDialogHandler*>(this), 0);
        if (locked->stack)
            locked->stack->AddHandler(static_cast<Scene::ITransferHandler*>(this), 0);
    }
    ~SceneHandler() override
    {
        const std::shared_ptr<SceneContext> locked = scenes_.lock();
        if (!locked)
            return;
        if (locked->presenter)
            locked->presenter->RemoveHandler(static_cast<Scene::IDialogHandler*>(this));
        if (locked->stack)
            locked->stack->RemoveHandler(static_cast<Scene::ITransferHandler*>(this));
    }
    SceneHandler(const SceneHandler&) = delete;
    SceneHandler& operator=(const SceneHandler&) = delete;

    void OnTransferStarted(const std::shared_ptr<Scene::Scene>&,
                           const std::shared_ptr<Scene::Scene>&) override
    {
    }
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>&,
                            const std::shared_ptr<Scene::Scene>&) override
    {
        manager_.OnTransferFinished();
    }
    void OnDialogOpened(Scene::DialogComponent*, Scene::DialogComponent*) override { manager_.Update(); }
    void OnDialogClosed(Scene::DialogComponent*, Scene::DialogComponent*) override { manager_.Update(); }

private:
    ScriptManager& manager_;
    std::weak_ptr<SceneContext> scenes_;
};

// Holds one pause of the game loop exactly while a stage runs.
class ScriptManager::LoopHandler : public IStageHandler
{
public:
    LoopHandler(LoopControl loop, std::shared_ptr<Progress> progress)
        : loop_(std::move(loop)), progress_(std::move(progress))
    {
        progress_->AddHandler(this, 0);
    }
    ~LoopHandler() override
    {
        progress_->RemoveHandler(this);
        if (held_ && loop_.resume)
            loop_.resume();
    }
    LoopHandler(const LoopHandler&) = delete;
    LoopHandler& operator=(const LoopHandler&) = delete;

    void OnStageStarted(Stage) override { Sync(); }
    void OnStageFinished(Stage) override { Sync(); }
    void OnStageCleared(Stage) override { Sync(); }
    bool IsHolding() const { return held_; }

private:
    // Compares the progress with held_ and does not count events, so repeated notifications change
    // nothing. If the next stage is already running when the end of the last one is reported, true
    // equals true and the loop stays paused without a resume in between.
    void Sync()
    {
        const bool running = progress_->GetRunningStage().has_value();
        if (running == held_)
            return;
        held_ = running;
        const auto& change = running ? loop_.pause : loop_.resume;
        if (change)
            change();
    }

    LoopControl loop_;
    std::shared_ptr<Progress> progress_;
    bool held_ = false;
};

// ---- Manager ----------------------------------------------------------------------------------------------

namespace
{
// Runs inside the first member initializer, so the model and its library are checked before
// BuildRules and the observers use them.
ScriptManager::Services WithGame(ScriptManager::Services services)
{
    const Game::Context& game = Require(services.game, kFeature, "the game model");
    (void)Require(game.applicationContext->GetLibrary(), kFeature, "the item library");
    return services;
}
} // namespace

// The rules are built before the observers register, because their events end in Update, which
// walks the rules. The saver must exist before the progress gets a callback holding its raw
// pointer.
ScriptManager::ScriptManager(Services services, std::shared_ptr<Progress> progress)
    : services_(WithGame(std::move(services))), progress_(std::move(progress))
{
    factory_ = std::make_shared<TutorialScriptFactory>(services_.scenes, progress_);
    BuildRules();
    modelHandler_ = std::make_unique<ModelHandler>(*this, services_.game);
    progressHandler_ = std::make_unique<ProgressHandler>(*this, progress_);
    sceneHandler_ = std::make_unique<SceneHandler>(*this, services_.scenes);
    saver_ = std::make_unique<TutorialSaver>(services_.save, services_.deferSave);
    loopHandler_ = std::make_unique<LoopHandler>(services_.loop, progress_);
    progress_->SetSaveRequest([saver = saver_.get()] { saver->Request(); });
}

ScriptManager::~ScriptManager()
{
    // The progress is shared and may outlive the manager, so the callback with the raw saver
    // pointer goes first. The observers are reset by hand because they are declared before
    // services_ and would otherwise be destroyed after it, while ProgressHandler still reads
    // services_.loop to resume. A pending save is written afterwards, when saver_ is destroyed.
    progress_->SetSaveRequest(nullptr);
    loopHandler_.reset();
    sceneHandler_.reset();
    progressHandler_.reset();
    modelHandler_.reset();
}

void ScriptManager::BuildRules()
{
    const std::shared_ptr<Game::Context> game = services_.game;
    // Checked when the manager was built.
    const std::shared_ptr<const Settings::Library> library = game->applicationContext->GetLibrary();
    const auto finished = [progress = progress_](Stage stage)
    { return [progress, stage] { return progress->IsStageFinished(stage); }; };
    // The item, or a later one of its category.
    const auto owned = [game, library](std::string id) -> std::function<bool()>
    {
        // The category is looked up once, when the rule is built. An unknown id, or a value at or
        // above kInventoryCategoryCount, falls back to category 0.
        const auto category = library->GetCategory(id);
        const int value = category ? static_cast<int>(*category) : 0;
        const auto inventoryCategory =
            static_cast<InventoryCategory>(value < kInventoryCategoryCount ? value : 0);
        return [game, library, id, inventoryCategory]
        {
            // Null while the category holds nothing.
            const Game::InventoryItem* item = game->inventory->Find(inventoryCategory);
            if (item == nullptr)
                return false;
            // A player who skipped ahead also counts: if the item found comes after Food1 in the
            // library, the Food stage is done without Food1 itself.
            return item->id == id || library->IsBefore(id, item->id);
        };
    };
    // The job, or a later one.
    const auto held = [game, library](std::string id) -> std::function<bool()>
    {
        return [game, library, id]
        {
            const Game::JobItem* current = game->job ? Game::GetCurrentJob(*game->job) : nullptr;
            if (current == nullptr)
                return false;
            return Game::HasJob(*game->job, id) || library->IsBefore(id, current->id);
        };
    };
    const auto onMainScreen = [scenes = services_.scenes]
    {
        const std::shared_ptr<SceneContext> locked = scenes.lock();
        return locked && locked->stack && locked->stack->GetLocation(0) == Scene::Location::MainScene;
    };

    // Row order matters, as SelectStage prefers the earlier of two equal rows, and no row sets a
    // priority, so all are 0. A row whose done condition is finished() of its own stage is never
    // marked by FinishDoneStages, because the condition turns true only once the progress has the
    // mark. Rows with owned() or held() are marked from the game model.
    rules_ = {
        {Stage::Start, [] { return true; }, finished(Stage::Start)},
        {Stage::Accommodation, finished(Stage::Start), owned("Accommodation1")},
        {Stage::Job1Get, finished(Stage::Accommodation), held("Job1.1")},
        {Stage::Food, finished(Stage::Job1Get), owned("Food1")},
        {Stage::Clothes, finished(Stage::Food), owned("Clothes1")},
        {Stage::Education, finished(Stage::Clothes), finished(Stage::Education)},
        {Stage::Job2Get, finished(Stage::Education), finished(Stage::Job2Get)},
        {Stage::Slots, finished(Stage::Job2Get), finished(Stage::Slots)},
        {Stage::Happy, finished(Stage::Slots), finished(Stage::Happy)},
        {Stage::DailyBonus,
         [happy = finished(Stage::Happy), onMainScreen] { return happy() && onMainScreen(); },
         finished(Stage::DailyBonus)},
        {Stage::Shop, finished(Stage::DailyBonus), finished(Stage::Shop)},
        {Stage::Collection, finished(Stage::Shop), finished(Stage::Collection)},
        {Stage::Rurirode, finished(Stage::Collection), finished(Stage::Rurirode)},
        {Stage::Ending, finished(Stage::Rurirode), finished(Stage::Ending)},
    };
}

void ScriptManager::Update()
{
    if (!progress_->IsActive())
    {
        // Every stage finished (also all at once): the layers switch to the finish script now.
        if (current_)
        {
            // Cleared before the restart, so later calls do not enter this branch and restart the
            // scripts again.
            current_.reset();
            RestartScripts();
        }
        return;
    }
    FinishDoneStages();
    // The game model's values go into a save only while no stage runs: between a finished stage and the
    // next, the save carries what the stage bought together with its mark, so it is written now. While a
    // stage runs only the progress can change, and its save may wait for the end of the frame.
    if (progress_->GetRunningStage())
        saver_->Request();
    else
        saver_->SaveNow();
    // Chosen only after the save, because a new running stage would close the gap in which the
    // model's values may be written.
    SelectStage();
}

// Looks at done() and not at available(), so a stage can be finished ahead of its turn: a player
// who owns Food1 while Job1Get is still open has Food marked now and never sees it run.
void ScriptManager::FinishDoneStages()
{
    for (const StageRule& rule : rules_)
        if (!progress_->IsStageFinished(rule.stage) && rule.done())
            progress_->SetFinishState(rule.stage);
}

// Picks the highest priority and, among equals, the earliest row, because the comparison is
// strict. With Accommodation and Food finished but Job1Get not, Job1Get and Clothes can both be
// available at priority 0; 0 > 0 is false, so Job1Get stays the candidate.
void ScriptManager::SelectStage()
{
    std::optional<std::size_t> candidate;
    for (std::size_t i = 0; i < rules_.size(); ++i)
    {
        const StageRule& rule = rules_[i];
        // A stage the progress has finished stays finished, whatever its rule says now.
        if (progress_->IsStageFinished(rule.stage) || !rule.available() || rule.done())
            continue;
        if (!candidate || rule.priority > rules_[*candidate].priority)
            candidate = i;
    }
    if (current_ == candidate)
    {
        // The progress may have lost the running stage meanwhile; it is told again then.
        const std::optional<Stage> running = progress_->GetRunningStage();
        // An unchanged candidate needs no work only if the progress agrees, running that very
        // stage or, without a candidate, none.
        if (current_ ? running == rules_[*current_].stage : !running)
            return;
    }
    // Set before the calls below, as handlers may come back to ask for the current stage or a new
    // script.
    current_ = candidate;
    progress_->SetRunningStage(current_ ? std::optional<Stage>(rules_[*current_].stage) : std::nullopt);
    handlers_.Notify(&IScriptHandler::OnStageChanged);
}

// Update runs first, so the restarted script belongs to the stage chosen for the new screen, such
// as DailyBonus on the main scene.
void ScriptManager::OnTransferFinished()
{
    Update();
    // Weak: the scene context owns the screens that own the tutorial; with it, the stack may be empty.
    const std::shared_ptr<SceneContext> scenes = services_.scenes.lock();
    const std::shared_ptr<Scene::Scene> top = scenes ? scenes->stack->GetTop() : nullptr;
    if (!top || top->node == nullptr)
        return;
    if (ScriptManagerComponent* component = ScriptManagerComponent::Find(top->node, "TutorialLayer"))
        component->RestartScript();
}

// Once the progress is inactive the first argument is true, whatever current_ holds.
std::unique_ptr<Script> ScriptManager::CreateScript(kiln::Node* layer) const
{
    return Tutorial::ChooseScript<Script>(
        !progress_->IsActive(), current_ ? std::optional<Stage>(rules_[*current_].stage) : std::nullopt,
        *factory_, layer);
}

std::function<void(kiln::Node*, std::string)> ScriptManager::GetItemInserter() const
{
    return factory_->GetItemInserter();
}

void ScriptManager::RestartScripts()
{
    handlers_.Notify(&IScriptHandler::OnRestart);
}

std::optional<Stage> ScriptManager::GetCurrentStage() const
{
    return current_ ? std::optional<Stage>(rules_[*current_].stage) : std::nullopt;
}

int ScriptManager::GetHeldPauses() const
{
    return (loopHandler_->IsHolding() ? 1 : 0) + (progressHandler_->IsHolding() ? 1 : 0);
}

} // namespace Velmora::TutorialV3
