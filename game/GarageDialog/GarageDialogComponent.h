#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "game/Game/Garage.h"
#include "game/Game/IBalance.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/TextContext.h"

namespace Velmora::GarageDialog
{

enum class DialogType : int
{
    Details = 0,
    Upgrade = 1,
    Sell = 2,
    Showcase = 3,
    Description = 4,
};

// Drives a garage dialog's panel for one car: its icon, texts and prices, which of the sell, upgrade,
// purchase and garage buttons show, and the upgrade and sale themselves. Every change of its car, and
// the end of each of its own actions, reaches the dialog through the callback. Main thread only.
class GarageDialogComponent : public QethGames::Kiln::Component<GarageDialogComponent>,
                              public QethGames::Kiln::ILoadable,
                              public Game::IGarageItemHandler,
                              public IBalanceHandler
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static GarageDialogComponent* Create(SharedContext context, SharedTexts texts,
                                                       std::string carId, DialogType type);

    void SetCallback(std::function<void()> callback) { callback_ = std::move(callback); }

    // Finds the buttons, binds upgrade and sell, shows the prices and the buttons, and lays out.
    void OnLoad() override;
    void OnChanged(const Game::GarageItem& item, int kind) override;
    void OnBalanceChanged(IBalance& balance, bool handlerFlag) override;
    void OnCompleted() override {}

    // 1 upgrades, 2 sells, anything else changes nothing; the callback follows.
    void Perform(int action);

    const std::string& GetCarId() const { return carId_; }
    DialogType GetType() const { return type_; }

private:
    GarageDialogComponent(SharedContext context, SharedTexts texts, std::string carId, DialogType type);

    void ShowPrices();
    void Refresh();
    void SetTexts(const std::string& title, const std::string& details);
    void Callback();

    std::string carId_;
    SharedContext context_;
    SharedTexts texts_;
    DialogType type_;
    std::function<void()> callback_;
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> garageRegistration_;
    HandlerRegistration<IBalance, IBalanceHandler> balanceRegistration_;
    kiln::Node* icon_ = nullptr;
    kiln::Node* sell_ = nullptr;
    kiln::Node* upgrade_ = nullptr;
    kiln::Node* purchase_ = nullptr;
    kiln::Node* garage_ = nullptr;
};

} // namespace Velmora::GarageDialog
