#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Value.h"
#include "game/FullVersion/Install.h"
#include "game/Game/Garage.h"
#include "game/Game/IJob.h"
#include "game/Utils/ValueDispatcher.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::ItemsScene
{

class GameContext;

// The level of one car; notifies when the garage reports a change of that car.
class GarageValue : public Utils::ValueDispatcher, public Game::IGarageItemHandler
{
public:
    GarageValue(std::shared_ptr<Game::Garage> garage, std::string id);
    ~GarageValue() override;

    // 0 without the car.
    int Get() const;
    void OnChanged(const Game::GarageItem& item, int kind) override;

private:
    std::shared_ptr<Game::Garage> garage_;
    std::string id_;
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> registration_;
};

// Whether the job held is the given one (always for an empty id); notifies when that job is taken.
class JobValue : public Utils::ValueDispatcher, public Game::IJobHandler
{
public:
    JobValue(std::shared_ptr<Game::IJob> job, std::string jobId);
    ~JobValue() override;

    bool Get() const;
    void OnChanged(Game::IJob& job) override;

private:
    std::shared_ptr<Game::IJob> job_;
    std::string jobId_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> registration_;
};

// A garage row: the car's level and the held job as values, and its accept action.
class GarageItemContext : public QethGames::Kiln::Component<GarageItemContext>
{
public:
    using AcceptFunction = std::function<void(kiln::Node*, std::string_view)>;

    // Autoreleased; null when allocation fails. The game context is required (FullVersion::MissingService
    // otherwise); its garage may be empty.
    [[nodiscard]] static GarageItemContext* Create(std::shared_ptr<GameContext> gameContext,
                                                   std::string_view id, AcceptFunction accept);
    ~GarageItemContext() override;

    static const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&
    BindNodeLoader(GarageItemContext* context,
                   const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The play-through's cars; null without a garage.
    const std::shared_ptr<Game::Garage>& GetGarage() const { return garage; }
    const Game::GarageItem* FindEntry() const;
    // Takes the car and runs the accept action with the row's "Content"; nothing without an action.
    void Accept();

    const std::shared_ptr<GameContext> gameContext;
    const std::shared_ptr<Game::Garage> garage;
    const QethGames::Utils::Value<int> levelValue;
    const QethGames::Utils::Value<bool> jobValue;
    const std::string id;
    const AcceptFunction accept;

private:
    GarageItemContext(std::shared_ptr<GameContext> context, std::shared_ptr<Game::Garage> cars,
                      std::string_view car, AcceptFunction action);
};

// The state of a garage row on its "GarageItem" node: taken ("Locked"), within the career's reach
// ("Enabled") or not ("Disabled"), with its accept button for a car never taken. Refreshed on any car's
// change and when the row's own job is taken.
class GarageItemComponent : public QethGames::Kiln::Component<GarageItemComponent>,
                            public QethGames::Kiln::ILoadable,
                            public Game::IGarageItemHandler,
                            public Game::IJobHandler
{
public:
    // Autoreleased; null when allocation fails. The context must outlive the component (it is a component
    // of the same row).
    [[nodiscard]] static GarageItemComponent* Create(GarageItemContext* context);
    ~GarageItemComponent() override;

    void OnLoad() override { Update(); }
    void OnChanged(const Game::GarageItem&, int) override { Update(); }
    void OnChanged(Game::IJob& job) override;
    void Update();

private:
    explicit GarageItemComponent(GarageItemContext* context);

    GarageItemContext* context_;
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> garageRegistration_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> jobRegistration_;
};

// Makes garage rows from "Scenes/ItemsScene/GarageItem/Item.ksb".
class GarageItemFactory
{
public:
    using RowHook = std::function<void(kiln::Node*, std::string)>;

    // The game context and the loader are required (FullVersion::MissingService otherwise).
    GarageItemFactory(std::shared_ptr<GameContext> gameContext,
                      std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                      GarageItemContext::AcceptFunction accept, RowHook rowHook);

    // The row, autoreleased; null when the layout cannot be loaded.
    [[nodiscard]] kiln::Node* Create(std::string_view id, float width) const;
    // The loader the row of the car loads with, its context kept with it; null when the context cannot
    // be made.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader(std::string_view id) const;
    // Opens the garage dialog of the car; nothing without a garage context.
    static GarageItemContext::AcceptFunction
    CreateActivationAction(const std::shared_ptr<GameContext>& gameContext);

private:
    // A child of the factory's loader with the context's handlers, running them on the row's root.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> LoaderFor(GarageItemContext* context) const;

    FullVersion::Required<GameContext> gameContext_;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader_;
    GarageItemContext::AcceptFunction accept_;
    RowHook rowHook_;
};

} // namespace Velmora::ItemsScene
