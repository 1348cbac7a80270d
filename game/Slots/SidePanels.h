#pragma once

// The slot screen's side panels over the store: the boost panel, which offers three boosted spins for a
// rewarded video, counts the boosted spins left and the cooldown of new boosts and shows one of four
// looks; and the VIP guest, which prices and buys the VIP product in its dialog. Each finds its nodes below
// its owner when it loads and keeps the store and the slot context alive while its node lives. Main
// thread only.

#include <memory>
#include <string>
#include <string_view>

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "framework/Text/Formatter.h"
#include "game/Slots/Game.h"
#include "game/StoreScene/Store.h"

namespace kiln
{
class Node;
}

namespace kiln::ui
{
class Text;
class Widget;
} // namespace kiln::ui

namespace Velmora::FullVersion
{
class AdsContext;
}

namespace Velmora::OLSlots
{

class GameContext;

inline constexpr std::string_view kVipProduct = "VipSlot";
inline constexpr std::string_view kBoostPlacement = "Slots";
inline constexpr std::string_view kDurationKey = "UpdateDurationLabel";
inline constexpr int kBoostSpins = 3;

// Whether the store knows the VIP product and the player owns it.
bool OwnsVip(const StoreScene::Store* store);

// The boosted spins left as the localized "Slots.SpinCount" pattern says them ("$0"); the key itself is
// the pattern when the language lacks it.
QethGames::Text::Formatter<int> MakeSpinCountFormatter(const GameContext& context);

// The boost panel: "Button" plays the "Slots" video whose reward starts three boosted spins, "TextTimer"
// counts the cooldown down every second and "TextSpins" (optional) says the boosted spins left. Its look
// is the first of: "Active" while boosted spins are left, "IdleVip" with the VIP product owned, "Idle"
// while boosts are allowed, else "Dialog"; the button takes presses only in the two idle looks.
class SlotAdsPanelComponent : public QethGames::Kiln::Component<SlotAdsPanelComponent>,
                              public QethGames::Kiln::ILoadable,
                              public IGameHandler,
                              public StoreScene::IStoreHandler
{
public:
    // Autoreleased; null without a slot context or a game.
    [[nodiscard]] static SlotAdsPanelComponent* Create(std::shared_ptr<GameContext> gameContext,
                                                       std::shared_ptr<Game> game,
                                                       std::shared_ptr<FullVersion::AdsContext> ads,
                                                       std::shared_ptr<StoreScene::Store> store);

    bool init() override;
    void OnLoad() override;
    void ShowState();
    void UpdateTimer();

    void OnResult(const Line& line) override;
    void OnLoadProducts(StoreScene::Store* store) override;
    void OnUpdateState(const StoreScene::Product& product) override;

private:
    SlotAdsPanelComponent(std::shared_ptr<GameContext> gameContext, std::shared_ptr<Game> game,
                          std::shared_ptr<FullVersion::AdsContext> ads,
                          std::shared_ptr<StoreScene::Store> store);

    std::shared_ptr<Game> game_;
    std::shared_ptr<StoreScene::Store> store_;
    std::shared_ptr<GameContext> gameContext_;
    std::shared_ptr<FullVersion::AdsContext> ads_;
    // Descendants: the owner's tree holds them.
    kiln::ui::Text* timerText_ = nullptr;
    kiln::ui::Widget* button_ = nullptr;
    HandlerRegistration<Game, IGameHandler> gameRegistration_;
    HandlerRegistration<StoreScene::Store, StoreScene::IStoreHandler> storeRegistration_;
};

// The VIP dialog's content: "PriceLabel" the VIP product's price as the store prints it (left as the
// layout has it while the store has none), "TimerText" the boost cooldown every second, and
// "ActivateButton" starts the purchase and closes the dialog on the owner at once, whatever the purchase
// then does. It follows the store's prices from its load on.
class VipGuestComponent : public QethGames::Kiln::Component<VipGuestComponent>,
                          public QethGames::Kiln::ILoadable,
                          public StoreScene::IStoreHandler
{
public:
    // Autoreleased; null without a slot context.
    [[nodiscard]] static VipGuestComponent* Create(std::shared_ptr<StoreScene::Store> store,
                                                   std::shared_ptr<GameContext> gameContext);

    bool init() override;
    void OnLoad() override;
    void UpdateTimer();
    void ShowPrice(const StoreScene::Product& product);

    void OnLoadProducts(StoreScene::Store* store) override;
    void OnUpdateState(const StoreScene::Product& product) override;

private:
    VipGuestComponent(std::shared_ptr<StoreScene::Store> store, std::shared_ptr<GameContext> gameContext);

    std::shared_ptr<GameContext> gameContext_;
    std::shared_ptr<StoreScene::Store> store_;
    // Descendants: the owner's tree holds them.
    kiln::ui::Text* timerText_ = nullptr;
    kiln::ui::Text* priceLabel_ = nullptr;
    HandlerRegistration<StoreScene::Store, StoreScene::IStoreHandler> storeRegistration_;
};

} // namespace Velmora::OLSlots
