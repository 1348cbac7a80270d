#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/Install.h"
#include "game/Storage/State.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class SceneContext;
class TextContext;
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Game
{
class Garage;
class IJob;
class State;
struct GarageItem;
} // namespace Velmora::Game

namespace Velmora::GarageDialog
{
class DialogFactory;
class IStore;
} // namespace Velmora::GarageDialog

namespace Velmora::Scene
{
class PresentableNode;
} // namespace Velmora::Scene

namespace Velmora::FullVersion
{

// The play-through's cars for the garage dialog, the items screen's garage rows and the garage
// notification: which are owned, a car's record, whether the career has reached a job, the two dialog
// factories, and before each save the record's garage entries (identifier, level, gain). Every service
// but the store is required (MissingService names the one missing); without a store the dialogs' store
// buttons show nothing. Owned through a shared pointer (the dialogs keep it alive); main thread only.
class GarageContext : public std::enable_shared_from_this<GarageContext>, public Storage::IStateHandler
{
public:
    using DialogFactory = QethGames::Utils::Factory<Scene::PresentableNode*, std::string>;
    using NotificationDialogFactory =
        QethGames::Utils::Factory<Scene::PresentableNode*, std::function<void()>>;

    GarageContext(const std::shared_ptr<SettingsContext>& settings, const std::shared_ptr<Game::IJob>& job,
                  const std::shared_ptr<Game::Garage>& garage,
                  const std::shared_ptr<SceneContext>& sceneContext,
                  const std::shared_ptr<GarageDialog::IStore>& store,
                  const std::shared_ptr<TextContext>& text,
                  const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                  const std::shared_ptr<Game::State>& state);
    ~GarageContext() override;
    GarageContext(const GarageContext&) = delete;
    GarageContext& operator=(const GarageContext&) = delete;

    // A car of the table at level 1 or 2.
    bool IsOwned(std::string_view carId) const;
    // The car's record, or null; borrowed from the garage.
    const Game::GarageItem* FindCar(std::string_view carId) const;
    // The first car that the job unlocks, or null; borrowed from the garage.
    const Game::GarageItem* FindByJob(std::string_view jobId) const;
    // Whether a job is held and the current job does not come before the given one in catalogue order
    // (an id the catalogue does not know counts as reached).
    bool IsJobReached(std::string_view jobId) const;
    // Never null.
    const std::shared_ptr<Game::Garage>& GetGarage() const { return garage_.Get(); }

    // The showcase dialog of a car id, and the garage notification dialog with a callback. Each factory
    // holds the garage context and moves no coins; made from a context that no shared pointer owns, it
    // makes no dialog.
    DialogFactory CreateDialogFactory();
    NotificationDialogFactory CreateNotificationDialogFactory();

    void SaveState() override;

    // Tags the garage list's rows for the garage tutorial; empty when none runs.
    std::function<void(kiln::Node*, const std::string&)> rowInserter;
    // Freezes the garage list while the tutorial runs; empty without triggered tutorials.
    std::function<void(kiln::Node*)> listInserter;

private:
    std::shared_ptr<const GarageDialog::DialogFactory> MakeDialogFactory();

    Required<SettingsContext> settings_;
    Required<Game::IJob> job_;
    Required<Game::Garage> garage_;
    Required<SceneContext> sceneContext_;
    std::shared_ptr<GarageDialog::IStore> store_;
    Required<TextContext> text_;
    Required<QethGames::KilnStudio::NodeLoader> loader_;
    Required<Game::State> state_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::FullVersion
