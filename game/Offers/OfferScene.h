#pragma once

// The offer screens: the dialog that opens when an offer starts (a frame with the offer's panel), the
// offers screen listing every offer that runs now, the main screen's offers button counting down to the
// earliest end, and the buy button that shows an offer's price beside its old price. Built over the
// play-through's offers context; the bindings hold it weakly, the components strongly. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"
#include "framework/Text/Formatter.h"
#include "game/FullVersion/Install.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/Offers/Offers.h"
#include "game/Quantities/Coins.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace kiln::ui
{
class Text;
class Widget;
} // namespace kiln::ui

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::Text
{
class Localization;
} // namespace Velmora::Text

namespace Velmora::Settings
{
struct Store;
} // namespace Velmora::Settings

namespace Velmora::Scene
{
class DialogComponent;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::OfferScene
{

using FullVersion::Required;

inline constexpr std::string_view ScreenLayout = "Scenes/OfferScene/Layer.ksb";
inline constexpr std::string_view RowLayout = "Scenes/OfferScene/Items/Item.ksb";
inline constexpr std::string_view DoubleRowLayout = "Scenes/OfferScene/Items/ItemDouble.ksb";
inline constexpr std::string_view DialogLayout = "Scenes/OfferDialog/Dialog.ksb";
inline constexpr std::string_view PanelLayout = "Scenes/OfferDialog/PanelNew.ksb";
inline constexpr std::string_view DoublePanelLayout = "Scenes/OfferDialog/PanelDouble.ksb";
inline constexpr std::string_view IconSheet = "Offers.plist";
inline constexpr std::string_view IconPattern = "$0.png";
// The schedule key of every countdown of the offer screens.
inline constexpr std::string_view CountdownKey = "UpdateDurationLabel";

// Seconds printed through the pattern with $0 hours, $1 minutes and $2 seconds, each truncated toward
// zero; seconds that are no number, negative or beyond the printable range print as 0.
std::string FormatCooldown(std::string_view pattern, double seconds);

class TextContext
{
public:
    // Coins without a pattern of the texts print as plain numbers.
    explicit TextContext(const Velmora::TextContext& text);

    // The text of the key, or the key itself.
    std::string GetText(const std::string& key) const;

    Required<Text::Localization> localization;
    // Seconds as "CooldownFormat".
    QethGames::Text::Formatter<double> cooldownFormatter;
    QethGames::Text::Formatter<Coins> coinsFormatter;
};

// Which offers run now, in table order, computed anew at every call.
class OffersListComposer
{
public:
    // Throws MissingService without the offers.
    explicit OffersListComposer(std::shared_ptr<Offers::Context> offers)
        : offers_(std::move(offers), "OfferScene", "offers")
    {
    }

    int GetCount() const;
    // Null for a row outside the running offers.
    std::shared_ptr<const Offers::Offer> Get(int index) const;

private:
    Required<Offers::Context> offers_;
};

// What the offer screens read: the store's offer rows for the coins each gives, the offers, the list of
// the running ones and the texts. Each is required: MissingService names the one missing.
struct Context
{
    Context(std::shared_ptr<const Settings::Store> store_, std::shared_ptr<Offers::Context> offers_,
            std::shared_ptr<TextContext> text_);

    Required<const Settings::Store> store;
    Required<Offers::Context> offers;
    Required<OffersListComposer> listComposer;
    Required<TextContext> text;

    // The coins of the first offer row of the product with an amount above 0; 0 without one.
    long long GetCoins(std::string_view productName) const;
    // Seconds to the offer's end, 0 once it has passed.
    double GetTimeLeft(Offers::OfferName name) const;
};

// Shown while an offer runs; "ButtonLabel" shows the seconds to the earliest end, refreshed at every tick
// of the offers' ticker.
class OfferMainButtonComponent : public QethGames::Kiln::Component<OfferMainButtonComponent>
{
public:
    // Autoreleased.
    [[nodiscard]] static OfferMainButtonComponent* Create(Required<Offers::Context> offers);
    ~OfferMainButtonComponent() override;

    void Refresh();

private:
    class Impl;
    explicit OfferMainButtonComponent(Required<Offers::Context> offers);

    std::unique_ptr<Impl> impl_;
    Required<Offers::Context> offers_;
};

// An offer product's buy button: "PriceLabel", the old price "OldPriceLabel" (the price times 1 plus the
// offer's discount; hidden for a product that is no offer), the timeline of the product's store state,
// and "ActivateButton", which buys it.
class OfferStoreButtonComponent : public QethGames::Kiln::Component<OfferStoreButtonComponent>,
                                  public Offers::IOfferStoreHandler,
                                  public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static OfferStoreButtonComponent* Create(Required<Offers::Context> offers);
    // A product set by the layout's handler, before the button's labels were made, is shown again.
    void OnLoad() override;

    void Set(const std::string& productName);
    void UpdatePrices();
    void OnUpdated() override;
    void Buy();

    const std::string& GetProduct() const { return product_; }

private:
    explicit OfferStoreButtonComponent(Required<Offers::Context> offers);
    // Plays the state's timeline; only an available product can be bought.
    void ShowState(const std::string& state);

    Required<Offers::Context> offers_;
    std::string product_;
    HandlerRegistration<Offers::IOfferPerformer, Offers::IOfferStoreHandler> registration_;
};

// The panel of the offer dialog: "TitleLabel", "OfferDetails", "Icon", "ButtonAccept", "CoinsText" and
// the seconds left on "TimeLabel", refreshed every second; the timeline named after the offer is played.
class OfferDialogComponent : public QethGames::Kiln::Component<OfferDialogComponent>,
                             public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static OfferDialogComponent* Create(Required<Context> context);

    void SetOffer(std::shared_ptr<const Offers::Offer> offer) { offer_ = std::move(offer); }
    void OnLoad() override;
    void ShowOffer();
    void UpdateTimeLabel();

    const std::shared_ptr<const Offers::Offer>& GetOffer() const { return offer_; }

private:
    explicit OfferDialogComponent(Required<Context> context) : context_(std::move(context)) {}

    std::shared_ptr<const Offers::Offer> offer_;
    kiln::ui::Text* details_ = nullptr;
    kiln::ui::Text* time_ = nullptr;
    kiln::ui::Text* title_ = nullptr;
    Required<Context> context_;
};

// A row of the offers list, found on its row by this interface's name.
class IOfferItem : public QethGames::Kiln::Component<IOfferItem>
{
public:
    virtual void SetProduct(const std::string& productName) = 0;
};

// The row of an ordinary offer: "TextHead", "TextDescr", "Icon", "CoinsText", "TimeLabel", its buy button
// "ButtonAccept" and "ButtonCancel", which ends the offer.
class OfferItemComponent : public IOfferItem
{
public:
    [[nodiscard]] static OfferItemComponent* Create(Required<Context> context);

    // A product that is no offer leaves the row empty.
    void SetProduct(const std::string& productName) override;
    void Update();
    void UpdateTimeLabel();
    void Dismiss();

private:
    explicit OfferItemComponent(Required<Context> context) : context_(std::move(context)) {}

    std::shared_ptr<const Offers::Offer> offer_;
    Required<Context> context_;
};

// The row of the double offer: "TextHead" and "TimeLabel"; its layout binds its own buy buttons.
class OfferDoubleItemComponent : public IOfferItem
{
public:
    [[nodiscard]] static OfferDoubleItemComponent* Create(Required<Context> context);

    void SetProduct(const std::string& productName) override;
    void Update();
    void UpdateTimeLabel();

private:
    explicit OfferDoubleItemComponent(Required<Context> context) : context_(std::move(context)) {}

    std::shared_ptr<const Offers::Offer> offer_;
    Required<Context> context_;
};

// The offers list's rows: one per running offer, made by the row factory; the row of an offer that
// closes is removed, an offer that starts gets a row only when the rows are made again.
class OfferItemSource : public Kiln::IListItemsSource
{
public:
    using RowFactory = std::function<kiln::ui::Widget*(Offers::OfferName, float)>;

    OfferItemSource(const Required<Context>& context, Required<OffersListComposer> composer, RowFactory rows);
    ~OfferItemSource() override;
    OfferItemSource(const OfferItemSource&) = delete;
    OfferItemSource& operator=(const OfferItemSource&) = delete;

    int GetCount() override;
    // An empty widget for a row outside the running offers.
    kiln::ui::Widget* CreateItem(int index, float width) override;
    void AddHandler(Kiln::IItemsHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(Kiln::IItemsHandler* handler) override { handlers_.Remove(handler); }

    // Drops every row from this one on, so the list fills them again.
    void OnItemRemove(int index);

private:
    class RemoveListener;

    std::unique_ptr<RemoveListener> removeListener_;
    HandlerList<Kiln::IItemsHandler> handlers_;
    RowFactory rows_;
    Required<OffersListComposer> composer_;
};

class LayerFactory
{
public:
    // Binds the main screen's names and the offer screens' own on a child of the parent loader. Throws
    // MissingService without the context or the presenter.
    LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parent);

    // The offers screen at the visible size; null without its layout.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;
    // Opens the offer's dialog, calling the function when it hides: the frame, unshown when the panel is
    // missing; null when the frame is.
    [[nodiscard]] kiln::Node* Create(Offers::OfferName offer, const std::function<void()>& onClose) const;
    // The loader an offer's dialog opens with: a child of the factory's with "OfferDialogComponent" and the
    // dialog's "CloseButton" (for a dialog never shown and no offer when none are given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr,
               std::shared_ptr<const Offers::Offer> shown = nullptr) const;

    // The main screen's "OfferButtonMainBtn" (the counting button, hidden until an offer runs),
    // "OfferTimeLabel" (seconds as "CooldownFormat") and "OfferCoinsFormat" (coins), the formatters
    // with the context's texts as they are now. The handlers hold the context weakly: once it is gone
    // the main button is not made.
    static void BindNodeLoader(const Required<Context>& context, QethGames::KilnStudio::NodeLoader& loader);
    // The names of the offer screens' own layouts: "List", the rows' components, "IconComponent",
    // "OfferStoreButtonComponent" and "OfferPurchase"; the context is held weakly as above.
    static void BindScreenNodes(const Required<Context>& context,
                                const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    const std::shared_ptr<Context>& GetContext() const { return context_.Get(); }
    // The loader the layouts load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    Required<Context> context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    Required<Scene::Presenter> presenter_;
};

} // namespace Velmora::OfferScene
