#pragma once

#include <memory>
#include <string>

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "game/Game/Garage.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/IStore.h"

namespace Velmora::GarageDialog
{

// The store button of one car: the price and state of the car's next product ("<car>.1" while it is not
// owned, "<car>.2" once it is) and its purchase. Follows the store and the garage only while on stage.
// Main thread only.
class StoreComponent : public QethGames::Kiln::Component<StoreComponent>,
                       public QethGames::Kiln::ILoadable,
                       public IStoreHandler,
                       public Game::IGarageItemHandler
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static StoreComponent* Create(SharedContext context, std::shared_ptr<IStore> store,
                                                std::string carId);

    void onEnter() override;
    void onExit() override;

    // Finds "PriceLabel" and "PurchaseButton"; a click on the button buys the next product.
    void OnLoad() override;
    void SetCar(std::string carId);
    void OnChanged(const Game::GarageItem& item, int kind) override;
    void OnCompleted() override {}
    void OnProductsLoaded() override { Refresh(); }
    void OnProductStateChanged(const Product& product) override;
    void Purchase();

    const std::string& GetCarId() const { return carId_; }
    // The product the button sells now; empty without a car.
    std::string GetNextProduct() const;

private:
    StoreComponent(SharedContext context, std::shared_ptr<IStore> store, std::string carId);

    void Refresh();
    void ShowProduct(const Product& product);

    kiln::Node* price_ = nullptr;
    kiln::Node* button_ = nullptr;
    std::shared_ptr<IStore> store_;
    SharedContext context_;
    std::string carId_;
    HandlerRegistration<IStore, IStoreHandler> storeRegistration_;
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> garageRegistration_;
};

// The collection's total value on the descendant "Title" (through its coins formatter), kept current.
class TotalCostComponent : public QethGames::Kiln::Component<TotalCostComponent>,
                           public QethGames::Kiln::ILoadable,
                           public Game::IGarageItemHandler
{
public:
    [[nodiscard]] static TotalCostComponent* Create(SharedContext context);

    void OnLoad() override;
    void onRemove() override;
    void OnChanged(const Game::GarageItem&, int) override { Refresh(); }
    void OnCompleted() override { Refresh(); }

private:
    explicit TotalCostComponent(SharedContext context) : context_(std::move(context)) {}

    void Refresh();

    SharedContext context_;
    kiln::Node* title_ = nullptr;
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> registration_;
};

} // namespace Velmora::GarageDialog
