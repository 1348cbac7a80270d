#pragma once

// The play-through's triggered tutorials: their saved record in the game's record, their context (only
// for a game with the tutorial while a stage is unfinished), its progress on the game model, the hooks
// the business and garage lists take from the play-through's services, and the tutorial layer over the
// screens that host them.

#include "framework/Utils/List.h"
#include "game/Composition/GameContext.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Velmora
{
class SceneContext;
class TextContext;
} // namespace Velmora

namespace Velmora::Storage
{
class KeptRecord;
} // namespace Velmora::Storage

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::TriggerTutorial
{
class CoalescedSave;
class Context;
class LayerFactory;
class State;
struct ListHooks;
} // namespace Velmora::TriggerTutorial

namespace QethGames::System
{
class IScheduler;
} // namespace QethGames::System

namespace Velmora::FullVersion
{

class GameState;
struct NotificationOrder;
class PortraitValue;

class TriggerTutorialComposition
{
public:
    struct Inputs
    {
        // Each by type, none required; no host screens (they are decorated once registered), the
        // scheduler the application's, a save through the saver when there is one.
        static Inputs From(ServiceLookup& from);

        std::shared_ptr<SceneContext> scenes;
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<TextContext> text;
        std::shared_ptr<PortraitValue> portrait;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
        // Empty when the main tutorial is over or the game has none.
        std::shared_ptr<TutorialV3::ITutorialContext> mainTutorial;
        // The host screens registered here get the tutorial layer.
        GameContext::SceneFactory* screens = nullptr;
        // A finished stage asks for a save: the requests of one frame make one save on the scheduler's
        // next turn (at once without a scheduler). No save without one.
        std::shared_ptr<QethGames::System::IScheduler> scheduler;
        std::function<void()> save;
    };

    // The screens that host the triggered tutorials: the business list, the transport list, the jobs and
    // the garage list.
    static constexpr Scene::Location kHosts[] = {Scene::Location::BusinessScene,
                                                 Scene::Location::TransportScene, Scene::Location::JobScene,
                                                 Scene::Location::GarageScene};

    // Builds the context when it applies and decorates the host screens of inputs.screens.
    TriggerTutorialComposition(const GameState& gameState, const Inputs& inputs);
    ~TriggerTutorialComposition();
    TriggerTutorialComposition(const TriggerTutorialComposition&) = delete;
    TriggerTutorialComposition& operator=(const TriggerTutorialComposition&) = delete;

    // Puts the tutorial layer over the host screens registered so far; nothing without a context.
    void DecorateScreens(GameContext::SceneFactory& screens) const;

    // While a stage is unfinished the queue shows nothing while one runs; nothing holds it back without one.
    void GuardNotifications(NotificationOrder& order) const;

    // The transport list's ids in list order, where the transport tutorial looks its rows up.
    void SetTransportList(std::shared_ptr<const QethGames::Utils::IList<std::string_view>> ids) const;

    // Null when the play-through has no triggered tutorials.
    const std::shared_ptr<TriggerTutorial::Context>& GetContext() const { return context_; }
    // Null without a context.
    const std::shared_ptr<TriggerTutorial::CoalescedSave>& GetSave() const { return save_; }
    const std::shared_ptr<TriggerTutorial::State>& GetState() const { return state_; }
    // What the business and garage lists call on the tutorials; null without a context. Its hooks do
    // nothing once this composition has gone, whoever holds a copy.
    const std::shared_ptr<const TriggerTutorial::ListHooks>& GetListHooks() const { return hooks_; }

private:
    class RecordWriter;

    Inputs inputs_;
    std::shared_ptr<TriggerTutorial::State> state_;
    std::shared_ptr<Storage::KeptRecord> record_;
    std::unique_ptr<RecordWriter> writer_;
    std::shared_ptr<TriggerTutorial::CoalescedSave> save_;
    std::shared_ptr<TriggerTutorial::Context> context_;
    std::shared_ptr<const TriggerTutorial::ListHooks> hooks_;
};

} // namespace Velmora::FullVersion
