#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/Investition.h"
#include "game/ItemsScene/IItemStateValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace Velmora::FullVersion
{

// The state of a catalogue item's row: what its kind says (in progress, active, unsuitable) or, when
// its kind says none of these, whether its requirements hold. It listens to the requirements only
// while the state is Locked or Available.
class ItemStateValue : public IItemStateValue, public QethGames::Utils::IValueHandler
{
public:
    // What the kind of item says of it; notifies when that may have changed.
    class ItemState : public Utils::ValueDispatcher
    {
    public:
        ~ItemState() override = default;
        virtual bool IsInProgress() const = 0;
        virtual bool IsActive() const = 0;
        virtual bool IsUnsuitable() const = 0;
    };

    // An everyday item: active while owned, unsuitable below the level the held jobs demand.
    class InventoryItemState : public ItemState, public Game::IInventoryHandler, public Game::IJobHandler
    {
    public:
        InventoryItemState(Game::InventoryItem item, std::shared_ptr<Game::IInventory> inventory,
                           std::shared_ptr<Game::IJob> job);

        bool IsInProgress() const override { return false; }
        bool IsActive() const override;
        bool IsUnsuitable() const override;
        void OnChanged(const Game::IInventory& inventory, InventoryCategory category) override;
        void OnChanged(Game::IJob& job) override;

    private:
        std::shared_ptr<Game::IInventory> inventory_;
        std::shared_ptr<Game::IJob> job_;
        Game::InventoryItem item_;
        HandlerRegistration<Game::IInventory, Game::IInventoryHandler> inventoryRegistration_;
        HandlerRegistration<Game::IJob, Game::IJobHandler> jobRegistration_;
    };

    // An education: in progress once started (finished ones too), active once finished.
    class EducationItemState : public ItemState, public Game::IEducationHandler
    {
    public:
        EducationItemState(std::string_view id, std::shared_ptr<Game::IEducation> education);

        bool IsInProgress() const override;
        bool IsActive() const override;
        bool IsUnsuitable() const override { return false; }
        void OnStarted(Game::IEducation& education, const Game::EducationItem& item) override;
        void OnRemoved(Game::IEducation& education, const Game::EducationItem& item) override;
        void OnChanged(Game::IEducation& education, const Game::EducationItem& item) override;

    private:
        void NotifyIfOwn(const Game::EducationItem& item);

        std::shared_ptr<Game::IEducation> education_;
        std::string id_;
        HandlerRegistration<Game::IEducation, Game::IEducationHandler> registration_;
    };

    // An investment: active while held.
    class InvestitionState : public ItemState, public Game::IInvestitionHandler
    {
    public:
        InvestitionState(std::string_view id, std::shared_ptr<Game::Investition> investments);

        bool IsInProgress() const override { return false; }
        bool IsActive() const override;
        bool IsUnsuitable() const override { return false; }
        void OnInvestitionAdded(const Game::InvestitionItem& item) override;

    private:
        std::shared_ptr<Game::Investition> investments_;
        std::string id_;
        HandlerRegistration<Game::Investition, Game::IInvestitionHandler> registration_;
    };

    // Availability alone (health and happiness items).
    explicit ItemStateValue(QethGames::Utils::Value<bool> requirements);
    ItemStateValue(std::unique_ptr<ItemState> itemState, QethGames::Utils::Value<bool> requirements);
    ~ItemStateValue() override;

    ItemsScene::State Get() const override;
    // The requirements or the item state changed.
    void OnValueChanged() override;

    bool IsFollowingRequirements() const { return requirementsRegistration_.IsRegistered(); }

private:
    void FollowRequirements();

    QethGames::Utils::Value<bool> requirements_;
    std::unique_ptr<ItemState> itemState_;
    HandlerRegistration<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler>
        requirementsRegistration_;
    bool followingItemState_ = false;
};

} // namespace Velmora::FullVersion
