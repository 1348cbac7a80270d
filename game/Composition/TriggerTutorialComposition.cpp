/*
 * Ties the triggered tutorials to one play-through. The constructor loads their state from the
 * game's record, and only if a stage can still run builds the context and hands its progress and
 * hooks to the game model, the lists, the save and the host screens. State is shared by the
 * context, which is built over it, and by the record writer, which copies it into the record's
 * document. The destructor takes the connections back in a fixed order, because lists and screens
 * may outlive this object.
 */
#include "game/Composition/TriggerTutorialComposition.h"

#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/Game/Context.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/Saver.h"
#include "game/Storage/Storage.h"
#include "game/Text/TextContext.h"
#include "game/TriggerTutorial/CoalescedSave.h"
#include "game/TriggerTutorial/Components.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TriggerTutorial/LayerFactory.h"
#include "game/TriggerTutorial/ListHooks.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/ScriptManager.h"
#include "game/TriggerTutorial/State.h"
#include "game/Tutorial/IMainTutorialContext.h"

#include <utility>

namespace Velmora::FullVersion
{

// Writes the record into the game's record under "TriggerTutoruailKey" before each save.
class TriggerTutorialComposition::RecordWriter : public Storage::IStateHandler
{
public:
    RecordWriter(std::shared_ptr<Storage::KeptRecord> record, std::shared_ptr<TriggerTutorial::State> state)
        : record_(std::move(record)), state_(std::move(state))
    {
        // The record is given this object's address, so the writer must stay where it is and take
        // itself off before it dies; a copy would remove a registration it never made.
        record_->AddHandler(this);
    }
    ~RecordWriter() override
    {
        // A last refresh, so that changes made since the previous save are in the document before
        // the writer stops following the record.
        SaveState();
        record_->RemoveHandler(this);
    }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void SaveState() override { record_->document = Storage::MakeDocument(*state_); }

private:
    std::shared_ptr<Storage::KeptRecord> record_;
    std::shared_ptr<TriggerTutorial::State> state_;
};

namespace
{
// Gives a list the component that stops its scrolling while a stage runs.
std::function<void(kiln::Node*)> FreezeWhileRunning(const std::shared_ptr<TriggerTutorial::Context>& context)
{
    // The returned function holds the context weakly, since a list may keep it longer than the
    // play-through lives; a call after that adds no component.
    return [weak = std::weak_ptr<TriggerTutorial::Context>(context)](kiln::Node* list)
    {
        const std::shared_ptr<TriggerTutorial::Context> locked = weak.lock();
        if (!locked || list == nullptr)
            return;
        if (auto* component = TriggerTutorial::TutorialListComponent::Create(locked))
            (void)list->addComponent(component);
    };
}

// Calls through while the lease lasts; does nothing (and answers empty) after.
template <class Hook> auto WhileLeased(const std::shared_ptr<const void>& lease, Hook hook)
{
    // The wrapper owns the hook but only watches the lease. Every hook result must be
    // default-constructible or void: a hook returning std::optional<int> answers std::nullopt
    // after the lease ends, and a void one simply returns.
    return [held = std::weak_ptr<const void>(lease), hook = std::move(hook)](auto... args)
    {
        using Result = decltype(hook(args...));
        if (held.expired())
            return Result();
        return hook(std::move(args)...);
    };
}

// The lists' hooks over the context, leased to the hooks themselves: once the composition lets them go,
// a copy a list kept does nothing.
std::shared_ptr<const TriggerTutorial::ListHooks>
MakeListHooks(const std::shared_ptr<TriggerTutorial::Context>& context)
{
    // The lease is the hooks object itself, seen through its own control block. Each member keeps
    // only a weak pointer to it; a strong one would make the object own itself and never be freed.
    // A std::function copied out of it still exists after the last owner lets go, but finds the
    // lease expired.
    auto hooks = std::make_shared<TriggerTutorial::ListHooks>();
    const std::shared_ptr<const void> lease = hooks;
    hooks->runningStage = WhileLeased(
        lease,
        [progress = std::weak_ptr<TriggerTutorial::Progress>(context->GetProgress())]() -> std::optional<int>
        {
            const auto locked = progress.lock();
            // Held weakly: once the tutorial is gone no stage runs.
            const auto running = locked ? locked->GetRunningStage() : std::nullopt;
            // The stage leaves here as a plain int, and an empty answer stands for no running
            // stage.
            return running ? std::optional<int>(static_cast<int>(*running)) : std::nullopt;
        });
    hooks->businessRow = WhileLeased(lease, context->GetItemInserter());
    hooks->garageRow = WhileLeased(lease, context->GetGarageInserter());
    hooks->list = WhileLeased(lease, FreezeWhileRunning(context));
    return hooks;
}
} // namespace

TriggerTutorialComposition::Inputs TriggerTutorialComposition::Inputs::From(ServiceLookup& from)
{
    const std::shared_ptr<Velmora::ApplicationContext> application = from.Find<Velmora::ApplicationContext>();
    std::function<void()> save;
    // Without a saver the function stays empty, and the constructor then creates no coalesced save
    // and sets no save request.
    if (const std::shared_ptr<Storage::Saver> saver = from.Find<Storage::Saver>())
        save = Storage::SaveNowOf(saver);
    // The fields are filled by position, so this list must follow their order in the struct; the
    // bare nullptr is the screens pointer.
    return {from.Find<SceneContext>(),
            from.Find<Game::Context>(),
            from.Find<TextContext>(),
            from.Find<PortraitValue>(),
            from.Find<QethGames::KilnStudio::NodeLoader>(),
            from.Find<TutorialV3::ITutorialContext>(),
            nullptr,
            application ? application->scheduler : nullptr,
            std::move(save)};
}

TriggerTutorialComposition::TriggerTutorialComposition(const GameState& gameState, const Inputs& inputs)
    : inputs_(inputs), record_(gameState.GetKeptRecord("TriggerTutoruailKey"))
{
    state_ = record_ ? TriggerTutorial::State::Load(record_->document)
                     : std::make_shared<TriggerTutorial::State>();
    // The writer is made before the early return below, so the record is kept up to date even when
    // the stages are all finished or the game has no tutorial.
    if (record_)
        writer_ = std::make_unique<RecordWriter>(record_, state_);
    // Past this return the context, hooks and save stay null, which the other methods and the
    // destructor check for.
    if (!gameState.HasTutorial() || !state_->HasUnfinishedStages() || !inputs_.game)
        return;
    // Scenes and texts are required only from here on, so a play-through without triggered
    // tutorials may lack both.
    context_ = std::make_shared<TriggerTutorial::Context>(
        Require(inputs_.scenes, "TriggerTutorial", "the scene context").stack, inputs_.game,
        gameState.GetCharacter(), Require(inputs_.text, "TriggerTutorial", "texts").GetLocalization(),
        state_);
    // Asked again now that the context exists: the game model gets the progress only while stages
    // remain.
    if (context_->HasUnfinishedStages())
        inputs_.game->triggerTutorialProgress = context_->GetProgress();
    if (inputs_.mainTutorial)
        context_->SetMainTutorial(inputs_.mainTutorial);
    // The business and garage lists take these from the play-through's services.
    hooks_ = MakeListHooks(context_);
    if (inputs_.save)
    {
        save_ = std::make_shared<TriggerTutorial::CoalescedSave>(inputs_.scheduler, inputs_.save);
        // The progress can outlive this object through the lists, so it holds the save weakly;
        // save_ is the owner here.
        context_->GetProgress()->SetSaveRequest(
            [save = std::weak_ptr<TriggerTutorial::CoalescedSave>(save_)]
            {
                if (const auto locked = save.lock())
                    locked->Request();
            });
    }
    if (inputs_.screens != nullptr)
        DecorateScreens(*inputs_.screens);
}

TriggerTutorialComposition::~TriggerTutorialComposition()
{
    // The game's progress is cleared only if it is still the one set here, so a progress another
    // owner has put there since survives.
    if (context_ && inputs_.game && inputs_.game->triggerTutorialProgress == context_->GetProgress())
        inputs_.game->triggerTutorialProgress.reset();
    // A list that kept the hooks keeps hooks that do nothing from here on.
    hooks_.reset();
    // Lists still on screen keep the progress: its finished stages ask this play-through for nothing.
    if (context_)
        context_->GetProgress()->SetSaveRequest(nullptr);
    // The last write happens while the context still feeds the record.
    writer_.reset();
    // This drops only the composition's share; the context lives on while another owner holds it.
    context_.reset();
}

void TriggerTutorialComposition::GuardNotifications(NotificationOrder& order) const
{
    // The guard is assigned in both cases, so an order that carried an earlier guard loses it once
    // no stage is left.
    order.guard = context_ && context_->HasUnfinishedStages() ? context_->GetProgress() : nullptr;
}

void TriggerTutorialComposition::SetTransportList(
    std::shared_ptr<const QethGames::Utils::IList<std::string_view>> ids) const
{
    if (!context_ || !ids)
        return;
    // The closure shares ownership of the list and reads it at each lookup instead of copying it.
    // For the ids "a", "b", "c" a search for "b" gives 1, an unknown id gives an empty result, and
    // of two equal ids the first wins.
    context_->GetScriptManager()->SetTransportCatalogue(
        [ids = std::move(ids)](const std::string& id) -> std::optional<int>
        {
            for (int i = 0; i < ids->GetCount(); ++i)
                if (ids->Get(i) == id)
                    return i;
            return std::nullopt;
        });
}

void TriggerTutorialComposition::DecorateScreens(GameContext::SceneFactory& screens) const
{
    if (!context_ || !inputs_.scenes)
        return;
    for (Scene::Location location : kHosts)
    {
        // The scene is fetched before the registration below, because the layer factory needs the
        // factory the location had until then. A location that yields no scene is skipped and
        // stays as it was.
        const std::shared_ptr<Scene::Scene> scene = screens.Create(location);
        if (!scene)
            continue;
        screens.Register(
            location, GameContext::SceneFactory::LayerFactory(std::make_shared<TriggerTutorial::LayerFactory>(
                          context_, inputs_.mainTutorial, TriggerTutorial::MakeLayerServices(*inputs_.scenes),
                          inputs_.portrait, inputs_.loader, scene->factory)));
    }
}

} // namespace Velmora::FullVersion
