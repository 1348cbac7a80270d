#include "game/TriggerTutorial/Install.h"

#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Game/Context.h"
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
#include "game/TriggerTutorial/State.h"
#include "game/Tutorial/IMainTutorialContext.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

namespace
{
// Writes the record into the game's record under "TriggerTutoruailKey" before each save.
class RecordWriter : public Storage::IStateHandler
{
public:
    RecordWriter(std::shared_ptr<Storage::KeptRecord> record, std::shared_ptr<State> state)
        : record_(std::move(record)), state_(std::move(state))
    {
        record_->AddHandler(this);
    }
    ~RecordWriter() override
    {
        SaveState();
        record_->RemoveHandler(this);
    }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void SaveState() override { record_->document = Storage::MakeDocument(*state_); }

private:
    std::shared_ptr<Storage::KeptRecord> record_;
    std::shared_ptr<State> state_;
};

// Gives a list the component that stops its scrolling while a stage runs.
std::function<void(kiln::Node*)> FreezeWhileRunning(const std::shared_ptr<Context>& context)
{
    return [weak = std::weak_ptr<Context>(context)](kiln::Node* list)
    {
        const std::shared_ptr<Context> locked = weak.lock();
        if (!locked || list == nullptr)
            return;
        if (auto* component = TutorialListComponent::Create(locked))
            (void)list->addComponent(component);
    };
}

// Calls through while the lease lasts; does nothing (and answers empty) after.
template <class Hook> auto WhileLeased(const std::shared_ptr<const void>& lease, Hook hook)
{
    return [held = std::weak_ptr<const void>(lease), hook = std::move(hook)](auto... args)
    {
        using Result = decltype(hook(args...));
        if (held.expired())
            return Result();
        return hook(std::move(args)...);
    };
}

// The lists' hooks over the context while the lease lasts: once it ends, a copy a list kept does nothing.
std::shared_ptr<const ListHooks> MakeListHooks(const std::shared_ptr<Context>& context,
                                               const std::shared_ptr<const void>& lease)
{
    auto hooks = std::make_shared<ListHooks>();
    hooks->runningStage =
        WhileLeased(lease,
                    [progress = std::weak_ptr<Progress>(context->GetProgress())]() -> std::optional<int>
                    {
                        const auto locked = progress.lock();
                        // Held weakly: once the tutorial is gone no stage runs.
                        const auto running = locked ? locked->GetRunningStage() : std::nullopt;
                        return running ? std::optional<int>(static_cast<int>(*running)) : std::nullopt;
                    });
    hooks->businessRow = WhileLeased(lease, context->GetItemInserter());
    hooks->garageRow = WhileLeased(lease, context->GetGarageInserter());
    hooks->list = WhileLeased(lease, FreezeWhileRunning(context));
    return hooks;
}

// The tutorials while they are installed: the record's writer, and with a stage to run the context, the
// lease of the lists' hooks and the save. Released at uninstalling: the game model lets go of the
// progress, the hooks end, the progress asks for no save, and the record is written a last time while
// the context still feeds it.
class Installed
{
public:
    Installed(std::shared_ptr<Game::Context> game, std::unique_ptr<RecordWriter> writer)
        : game_(std::move(game)), writer_(std::move(writer))
    {
    }
    ~Installed()
    {
        if (context && game_ && game_->triggerTutorialProgress == context->GetProgress())
            game_->triggerTutorialProgress.reset();
        lease.reset();
        // Lists still on screen keep the progress: its finished stages ask this play-through for nothing.
        if (context)
            context->GetProgress()->SetSaveRequest(nullptr);
        writer_.reset();
        context.reset();
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    std::shared_ptr<Context> context;
    std::shared_ptr<const void> lease;
    std::shared_ptr<CoalescedSave> save;

private:
    std::shared_ptr<Game::Context> game_;
    std::unique_ptr<RecordWriter> writer_;
};
} // namespace

Services Services::From(ServiceLookup& from)
{
    Required<FullVersion::GameState> record = from.Need<FullVersion::GameState>("game record");
    Required<FullVersion::NotificationOrder> order =
        from.Need<FullVersion::NotificationOrder>("notification order");
    const std::shared_ptr<Velmora::ApplicationContext> application = from.Find<Velmora::ApplicationContext>();
    std::function<void()> save;
    if (const std::shared_ptr<Storage::Saver> saver = from.Find<Storage::Saver>())
        save = Storage::SaveNowOf(saver);
    return {std::move(record),
            std::move(order),
            from.Find<SceneContext>(),
            from.Find<TextContext>(),
            from.Find<Game::Context>(),
            from.Find<TutorialV3::ITutorialContext>(),
            application ? application->scheduler : nullptr,
            std::move(save)};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    const std::shared_ptr<Storage::KeptRecord> record = services.record->GetKeptRecord("TriggerTutoruailKey");
    const std::shared_ptr<State> state = record ? State::Load(record->document) : std::make_shared<State>();
    const bool toRun = services.record->HasTutorial() && state->HasUnfinishedStages() && services.game;
    if (toRun && !services.scenes)
        return {Services::kFeature, "the scene context"};
    if (toRun && !services.text)
        return {Services::kFeature, "texts"};
    auto installed = std::make_shared<Installed>(
        services.game, record ? std::make_unique<RecordWriter>(record, state) : nullptr);
    std::shared_ptr<const ListHooks> hooks;
    if (toRun)
    {
        auto context =
            std::make_shared<Context>(services.scenes->stack, services.game, services.record->GetCharacter(),
                                      services.text->GetLocalization(), state);
        installed->context = context;
        if (context->HasUnfinishedStages())
            services.game->triggerTutorialProgress = context->GetProgress();
        if (services.mainTutorial)
            context->SetMainTutorial(services.mainTutorial);
        // The business and garage lists take these from the play-through's services.
        installed->lease = std::make_shared<const int>(0);
        hooks = MakeListHooks(context, installed->lease);
        if (services.save)
        {
            installed->save = std::make_shared<CoalescedSave>(services.scheduler, services.save);
            context->GetProgress()->SetSaveRequest(
                [save = std::weak_ptr<CoalescedSave>(installed->save)]
                {
                    if (const auto locked = save.lock())
                        locked->Request();
                });
        }
    }
    // While a stage is unfinished the queue shows nothing while one runs; nothing holds it back without one.
    services.order->guard = installed->context && installed->context->HasUnfinishedStages()
                                ? installed->context->GetProgress()
                                : nullptr;
    registrar.Provide(installed->context);
    registrar.Provide(std::move(hooks));
    registrar.Provide(installed->save);
    registrar.OnUninstall([installed]() mutable { installed.reset(); });
    return {};
}

ScreenServices ScreenServices::From(ServiceLookup& from)
{
    return {from.Find<Context>(), from.Find<TutorialV3::ITutorialContext>(), from.Find<SceneContext>(),
            from.Find<FullVersion::PortraitValue>(), from.Find<QethGames::KilnStudio::NodeLoader>()};
}

Refusal Install(const ScreenServices& services, Registrar& registrar)
{
    if (!services.context || !services.scenes)
        return {};
    IScreenRegistrar& screens = registrar.Screens();
    for (Scene::Location location : kHosts)
    {
        IScreenRegistrar::LayerFactory screen = screens.Get(location);
        if (!screen)
            continue;
        screens.Register(location,
                         IScreenRegistrar::LayerFactory(std::make_shared<LayerFactory>(
                             services.context, services.mainTutorial, MakeLayerServices(*services.scenes),
                             services.portrait, services.loader, std::move(screen))));
    }
    return {};
}

} // namespace Velmora::TriggerTutorial
