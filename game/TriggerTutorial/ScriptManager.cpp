/*
 * Picks which triggered tutorial runs and supplies the script for it. Garage changes and finished
 * scene transfers arrive through two private handler objects and both lead to Check, which reads
 * the triggers in tutorials_, keeps the choice in current_ and records it in Progress as the
 * running stage. Script handlers are then notified, and CreateScript builds from current_ what a
 * layer plays. The constructor fills the table before it registers for events, so no event meets a
 * half-filled one.
 */
#include "game/TriggerTutorial/ScriptManager.h"

#include "framework/Kiln/NodeUtils.h"
#include "game/Game/Context.h"
#include "game/Game/Garage.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/IInventory.h"
#include "game/Game/Transport.h"
#include "game/Scene/Stack.h"
#include "game/TriggerTutorial/Feature.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/Script.h"
#include "game/TriggerTutorial/ScriptManagerComponent.h"
#include "game/TriggerTutorial/TutorialScriptFactory.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "game/Tutorial/ScriptSteps.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

// Registers itself with the garage as a plain pointer, so its destructor has to unregister. It
// holds its own reference to the garage because it is the manager's first member and so is
// destroyed after game_.
class ScriptManager::Impl : public Game::IGarageItemHandler
{
public:
    Impl(ScriptManager& manager, std::shared_ptr<Game::Garage> garage)
        : manager_(manager), garage_(std::move(garage), kFeature, "the garage")
    {
        garage_->AddHandler(this);
    }
    ~Impl() override { garage_->RemoveHandler(this); }
    // The item and the number are ignored: any change makes the manager read all its triggers
    // again.
    void OnChanged(const Game::GarageItem&, int) override { manager_.OnGarageChanged(); }

private:
    ScriptManager& manager_;
    Required<Game::Garage> garage_;
};

// Does for scene transfers what Impl does for the garage. Only the end of a transfer matters, so
// the start is left empty.
class ScriptManager::SceneHandler : public Scene::ITransferHandler
{
public:
    SceneHandler(ScriptManager& manager, std::shared_ptr<Scene::Stack> stack)
        : manager_(manager), stack_(std::move(stack))
    {
        stack_->AddHandler(this, 0);
    }
    ~SceneHandler() override { stack_->RemoveHandler(this); }
    void OnTransferStarted(const std::shared_ptr<Scene::Scene>&,
                           const std::shared_ptr<Scene::Scene>&) override
    {
    }
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>&,
                            const std::shared_ptr<Scene::Scene>& destination) override
    {
        manager_.OnTransferFinished(destination);
    }

private:
    ScriptManager& manager_;
    std::shared_ptr<Scene::Stack> stack_;
};

ScriptManager::ScriptManager(std::shared_ptr<Scene::Stack> stack, std::shared_ptr<Game::Context> game,
                             std::shared_ptr<Progress> progress)
    : stack_(std::move(stack), kFeature, "the scene stack"),
      game_(std::move(game), kFeature, "the game model"),
      progress_(std::move(progress), kFeature, "the progress")
{
    factory_ = std::make_shared<TutorialScriptFactory>(game_.Get(), stack_.Get(), progress_.Get(), this);

    const auto scene = [this](Scene::Location location)
    { return BoolValue(std::make_shared<SceneValue>(stack_, location)); };
    const auto finished = [this](Stage stage)
    { return Wrap(BoolValue(std::make_shared<ProgressValue>(progress_, stage))); };
    const auto garageUpdated = std::make_shared<GarageUpdateValue>(game_->garage);

    // Check breaks ties by position, and every priority here is 0, so this order is the order of
    // preference. Collection must stay last, because the test after the table reads its trigger
    // through back().
    tutorials_.push_back(
        {Stage::Business,
         And(scene(Scene::Location::BusinessScene),
             Not(BoolValue(std::make_shared<BusinessNameValue>("Business_1", game_->businessManager)))),
         finished(Stage::Business), 0});
    tutorials_.push_back(
        {Stage::TransportSell,
         And(scene(Scene::Location::TransportScene),
             BoolValue(std::make_shared<TransportValue>(game_->inventory, game_->transport))),
         finished(Stage::TransportSell), 0});
    // The only entry that can hold on two screens; the factory builds a different script for each.
    tutorials_.push_back({Stage::Collection,
                          And(BoolValue(garageUpdated),
                              Or(scene(Scene::Location::JobScene), scene(Scene::Location::GarageScene))),
                          finished(Stage::Collection), 0});

    // A garage that already holds a car when the game opens never gets the collection tutorial.
    if (game_->garage->GetTotalLevel() >= 1 && !tutorials_.back().trigger.Get())
        progress_->SetFinishState(Stage::Collection);

    // Registered last, once the factory and the table that the callbacks use are in place.
    impl_ = std::make_unique<Impl>(*this, game_->garage);
    sceneHandler_ = std::make_unique<SceneHandler>(*this, stack_.Get());
}

// Defined here because the unique_ptr members need Impl and SceneHandler to be complete types when
// they are destroyed.
ScriptManager::~ScriptManager() = default;

void ScriptManager::Check()
{
    std::optional<std::size_t> candidate;
    for (std::size_t i = 0; i < tutorials_.size(); ++i)
    {
        const Tutorial& tutorial = tutorials_[i];
        if (!tutorial.trigger.Get() || tutorial.finished.Get())
            continue;
        // A later entry wins only with a strictly higher priority. With priorities 0, 0, 0 and
        // entries 0 and 2 eligible, entry 0 is kept.
        if (!candidate || tutorial.priority > tutorials_[*candidate].priority)
            candidate = i;
    }
    // The same tutorial is still the choice: returning here keeps its script from being restarted
    // by each garage change.
    if (current_ && candidate && tutorials_[*current_].stage == tutorials_[*candidate].stage)
        return;
    if (!candidate)
    {
        if (current_)
        {
            // The player left the tutorial's screen: it gives the stage up, so lists unfreeze and the
            // tutorial starts again from its first step when its trigger holds again.
            const Stage left = tutorials_[*current_].stage;
            current_.reset();
            // Cleared only if it is still the stage being left; another running stage is not
            // touched.
            if (progress_->GetRunningStage() == left)
                progress_->SetRunningStage(std::nullopt);
        }
        return;
    }
    current_ = candidate;
    const Stage stage = tutorials_[*current_].stage;
    // A main tutorial that was never set or is already destroyed fails to lock and counts as
    // inactive.
    if (const auto main = mainTutorial_.lock(); main && main->IsActive())
    {
        // Nothing is left chosen and no handler is notified. Each such call finishes one stage;
        // another eligible one waits for the next Check.
        current_.reset();
        progress_->SetFinishState(stage);
        return;
    }
    // Both current_ and the running stage are set before the notice, so a handler that asks for a
    // script at once gets the new tutorial's.
    progress_->SetRunningStage(stage);
    scriptHandlers_.Notify(&IScriptHandler::OnScriptChanged);
}

// Reads the choice without changing it, so several layers can each ask for their own script.
std::unique_ptr<Script> ScriptManager::CreateScript(kiln::Node* layer) const
{
    return Velmora::Tutorial::ChooseScript<Script>(
        !progress_->HasUnfinishedStages(),
        current_ ? std::optional<Stage>(tutorials_[*current_].stage) : std::nullopt, *factory_, layer);
}

void ScriptManager::SetMainTutorial(std::weak_ptr<TutorialV3::ITutorialContext> mainTutorial)
{
    mainTutorial_ = std::move(mainTutorial);
}

int ScriptManager::FindFirstGarageCar() const
{
    const auto& items = game_->garage->GetItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].level >= 1)
            return static_cast<int>(i);
    return -1;
}

void ScriptManager::SetTransportList(std::shared_ptr<const QethGames::Utils::IList<std::string_view>> ids)
{
    // A null list leaves an earlier catalogue in place.
    if (!ids)
        return;
    // The lambda shares ownership of the list and searches it at each lookup. For ids a, b, c,
    // looking up c gives 2.
    SetTransportCatalogue(
        [ids = std::move(ids)](const std::string& id) -> std::optional<int>
        {
            for (int i = 0; i < ids->GetCount(); ++i)
                if (ids->Get(i) == id)
                    return i;
            return std::nullopt;
        });
}

int ScriptManager::FindTransportCatalogueIndex() const
{
    // No catalogue until the transport list has been set.
    if (!transportCatalogue_)
        return -1;
    // The transports' own order decides, not the catalogue's: with b, a listed and a catalogue of
    // a, b, the result is 1.
    for (const std::string& id : game_->transport->GetAll())
        if (const auto index = transportCatalogue_(id))
            return *index;
    return -1;
}

std::function<void(kiln::Node*, const std::string&)> ScriptManager::GetItemInserter() const
{
    return factory_->GetItemInserter();
}

std::function<void(kiln::Node*, const std::string&)> ScriptManager::GetGarageInserter() const
{
    return factory_->GetGarageInserter();
}

std::optional<Stage> ScriptManager::GetCurrentStage() const
{
    if (!current_)
        return std::nullopt;
    return tutorials_[*current_].stage;
}

void ScriptManager::OnGarageChanged()
{
    // Read before Check, which may set it. If a tutorial starts where none was running, the layers
    // reset at once; if one replaces another, OnScriptChanged alone lets the current script run
    // out first.
    const bool wasRunning = progress_->GetRunningStage().has_value();
    Check();
    if (!wasRunning && progress_->GetRunningStage())
        scriptHandlers_.Notify(&IScriptHandler::OnScriptReset);
}

void ScriptManager::OnTransferFinished(const std::shared_ptr<Scene::Scene>& destination)
{
    // Check may keep the same stage, yet the new scene's layer still needs a script. Going from
    // JobScene to GarageScene keeps Collection, but the factory builds different steps there.
    Check();
    if (!progress_->GetRunningStage() || !destination || destination->node == nullptr)
        return;
    if (ScriptManagerComponent* component = ScriptManagerComponent::Find(destination->node, "TutorialLayer"))
        component->ReplaceScript();
}

} // namespace Velmora::TriggerTutorial
