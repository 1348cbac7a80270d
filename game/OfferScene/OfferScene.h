#pragma once

// The offer screens: the dialog that opens when an offer starts (a frame with the offer's panel), the
// offers screen listing every offer that runs now, the main screen's offers button counting down to the
// earliest end, and the buy button that shows an offer's price beside its crossed-out old price. Built
// over the play-through's offers context; every binding holds it weakly. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"
#include "game/HandlerRegistration.h"
#include "game/Offers/Offers.h"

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
class TextContext;
} // namespace Velmora

namespace Velmora::Settings
{
struct Store;
} // namespace Velmora::Settings

namespace Velmora::Scene
{
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::OfferScene
{

inline constexpr std::string_view ScreenLayout = "Scenes/OfferScene/Layer.ksb";
inline constexpr std::string_view RowLayout = "Scenes/OfferScene/Items/Item.ksb";
inline constexpr std::string_view DoubleRowLayout = "Scenes/OfferScene/Items/ItemDouble.ksb";
inline constexpr std::string_view DialogLayout = "Scenes/OfferDialog/Dialog.ksb";
inline constexpr std::string_view PanelLayout = "Scenes/OfferDialog/PanelNew.ksb";
inline constexpr std::string_view DoublePanelLayout = "Scenes/OfferDialog/PanelDouble.ksb";

// Seconds printed through the pattern with $0 hours, $1 minutes and $2 seconds, each truncated.
std::string FormatCooldown(std::string_view pattern, double seconds);

class TextContext
{
public:
    // Without texts every key shows as itself and coins as plain numbers.
    explicit TextContext(std::shared_ptr<Velmora::TextContext> text);

    // The text of the key, or the key itself.
    std::string GetText(const std::string& key) const;
    // Seconds as "CooldownFormat".
    std::string FormatCooldown(double seconds) const;
    std::string FormatCoins(long long coins) const;

private:
    std::shared_ptr<Velmora::TextContext> text_;
    std::string cooldown_;
};

// What the offer screens read: the offers, the store's offer rows for the coins each gives, the texts.
struct Context
{
    std::shared_ptr<Offers::Context> offers;
    std::shared_ptr<const Settings::Store> store;
    std::shared_ptr<TextContext> text;

    // The coins the offer's product gives; 0 without a row.
    long long GetCoins(std::string_view productName) const;
    // Seconds to the offer's end, 0 once it has passed.
    double GetTimeLeft(Offers::OfferName name) const;
};

// Hidden while no offer runs; "ButtonLabel" shows the seconds to the earliest end, refreshed every tick
// of the offers' ticker.
class OfferMainButtonComponent : public QethGames::Kiln::Component<OfferMainButtonComponent>,
                                 public Offers::ITimerHandler
{
public:
    // Autoreleased; null without a context.
    [[nodiscard]] static OfferMainButtonComponent* Create(std::shared_ptr<Context> context);
    bool init() override { return context_ != nullptr && context_->offers != nullptr; }

    void Refresh();
    void OnTimer() override { Refresh(); }

private:
    explicit OfferMainButtonComponent(std::shared_ptr<Context> context);

    std::shared_ptr<Context> context_;
    HandlerRegistration<Offers::TimeManager, Offers::ITimerHandler> registration_;
};

// An offer product's buy button: "PriceLabel", the crossed-out "OldPriceLabel" (price times 1 plus the
// offer's discount; hidden for a product that is no offer), the timeline of the product's store state,
// and "ActivateButton", which buys it while it is available.
class OfferStoreButtonComponent : public QethGames::Kiln::Component<OfferStoreButtonComponent>,
                                  public Offers::IOfferStoreHandler
{
public:
    [[nodiscard]] static OfferStoreButtonComponent* Create(std::shared_ptr<Context> context);
    bool init() override { return context_ != nullptr && context_->offers != nullptr; }

    void Set(const std::string& productName);
    void UpdatePrices();
    void OnUpdated() override;
    void Buy();

    const std::string& GetProduct() const { return product_; }
    // The state shown last ("Loading", "Available", "Purchased", "Locked").
    const std::string& GetState() const { return state_; }

private:
    explicit OfferStoreButtonComponent(std::shared_ptr<Context> context);
    void ShowState();

    std::shared_ptr<Context> context_;
    std::string product_;
    std::string state_;
    HandlerRegistration<Offers::IOfferPerformer, Offers::IOfferStoreHandler> registration_;
};

// Fills an offer's panel or list row: "TitleLabel" or "TextHead" with its title, "OfferDetails" or
// "TextDescr" with its details, "Icon" with its picture, "CoinsText" with the coins it gives, "TimeLabel"
// with the seconds left (every second), "ButtonAccept" with its buy button and "ButtonCancel" to
// dismiss it; the timeline named after the offer is played.
class OfferPanelComponent : public QethGames::Kiln::Component<OfferPanelComponent>
{
public:
    [[nodiscard]] static OfferPanelComponent* Create(std::shared_ptr<Context> context,
                                                     Offers::OfferName offer);
    bool init() override { return context_ != nullptr && context_->offers != nullptr; }

    // Fills the owner; run once it is attached.
    void Show();
    void UpdateTimeLabel();
    // Ends the offer now.
    void Dismiss();

    Offers::OfferName GetOffer() const { return offer_; }

private:
    OfferPanelComponent(std::shared_ptr<Context> context, Offers::OfferName offer);

    std::shared_ptr<Context> context_;
    Offers::OfferName offer_;
};

class LayerFactory
{
public:
    LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parent);

    // The offers screen at the visible size: a row per running offer in table order, the row of an offer
    // that closes dropped; null without its layout.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;
    // Opens the offer's dialog, calling the function when it hides; the frame unshown when the panel is
    // missing, null when the frame is.
    [[nodiscard]] kiln::Node* Create(Offers::OfferName offer, const std::function<void()>& onClose) const;

    // The main screen's "OfferButtonMainBtn" (the counting button, hidden until an offer runs) and
    // "OfferTimeLabel" (seconds as "CooldownFormat"); without a context the button stays hidden.
    static void BindNodeLoader(const std::weak_ptr<Context>& context,
                               QethGames::KilnStudio::NodeLoader& loader);

    const std::shared_ptr<Context>& GetContext() const { return context_; }

private:
    std::shared_ptr<Context> context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
};

} // namespace Velmora::OfferScene
