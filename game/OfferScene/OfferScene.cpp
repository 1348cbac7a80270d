/*
 * Builds the offers screen and the offer dialog from layouts and attaches components that keep
 * their nodes up to date. LayerFactory loads the layouts, LoadPanel adds a panel component, and
 * that component fills the texts and gives each buy button its product. They share one Context,
 * which supplies offers, store and texts; the buttons and the list register with the managers or
 * performer it holds, to be told of changes. The components work on their owner node, so they are
 * added to a node before they are filled.
 */
#include "game/OfferScene/OfferScene.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Text/Format.h"
#include "game/Coins.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Settings/Store.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::OfferScene
{

namespace
{

constexpr kiln::Logger logger{"OFFERSCENE"};
constexpr const char* kCountdownKey = "UpdateDurationLabel";
constexpr const char* kIconSheet = "StoreIcons.plist";

// Gives null both for a missing node and for one of another type, so a layout may leave out
// elements and callers test the result.
template <class T> T* Find(kiln::Node* root, std::string_view name)
{
    return dynamic_cast<T*>(QethGames::Kiln::FindNode(root, name));
}

void SetText(kiln::Node* root, std::string_view name, const std::string& text)
{
    if (auto* label = Find<kiln::ui::Text>(root, name))
        label->setString(text);
}

// Seconds as the texts' "CooldownFormat".
struct Cooldown
{
    std::string Print(double seconds) const { return text->FormatCooldown(seconds); }
    // Must not be null, as Print uses it unchecked; where there is no context, a TextContext over
    // nullptr takes its place.
    std::shared_ptr<TextContext> text;
};

// The seconds go to the label's formatter; a label without one keeps its text.
void SetSeconds(kiln::Node* label, double seconds)
{
    if (auto* formatter = Kiln::FormatterComponent<double>::Of(label))
        formatter->Set(seconds);
}

} // namespace

std::string FormatCooldown(std::string_view pattern, double seconds)
{
    // Negative, NaN and infinite values print as zero, which also keeps the casts below away from
    // NaN.
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    // Hours do not roll over into days: 90000 seconds give 25 hours. The cap keeps the value
    // within the range of int.
    const int hours = static_cast<int>(std::min(seconds / 3600.0, 2.0e9));
    const int minutes = static_cast<int>((seconds - hours * 3600.0) / 60.0);
    const long long whole = static_cast<long long>(std::min(seconds, 9.0e15));
    return QethGames::Text::Format::Parsed(pattern).Print(hours, minutes, static_cast<int>(whole % 60));
}

// The pattern is looked up once, here, and GetText reads text_, so text_ has to be initialized
// before cooldown_.
TextContext::TextContext(std::shared_ptr<Velmora::TextContext> text)
    : text_(std::move(text)), cooldown_(GetText("CooldownFormat"))
{
}

// A key without a translation, or a missing localization, gives the key itself, so the result is
// visible text and not an error.
std::string TextContext::GetText(const std::string& key) const
{
    if (text_ != nullptr && text_->GetLocalization() != nullptr)
        if (const std::optional<std::string_view> found = text_->GetLocalization()->Find(key))
            return std::string(*found);
    return key;
}

std::string TextContext::FormatCooldown(double seconds) const
{
    // The qualified name is needed: inside the class, this member hides the free function of the
    // same name.
    return OfferScene::FormatCooldown(cooldown_, seconds);
}

std::string TextContext::FormatCoins(long long coins) const
{
    // The resolved formatter may be empty; the amount is then printed as plain digits.
    if (text_ != nullptr)
        if (const QethGames::Text::Formatter<Coins> formatter = text_->ResolveCoinsFormatter())
            return formatter(Coins(coins));
    return std::to_string(coins);
}

// Takes the first row of the product with a positive amount. Zero stands for "no coins to show",
// and the panel hides its coins label on it.
long long Context::GetCoins(std::string_view productName) const
{
    if (store != nullptr)
        for (const Settings::BestStoreItem& row : store->Offers)
            if (row.Id == productName && row.Coins > 0)
                return row.Coins;
    return 0;
}

// Seconds until the offer's end, computed from its duration and the time the offers manager holds
// for it. An unknown offer and one past its end both give 0, so the countdown does not go
// negative.
double Context::GetTimeLeft(Offers::OfferName name) const
{
    const std::shared_ptr<const Offers::Offer> offer = offers->GetOffersManager()->Find(name);
    if (offer == nullptr)
        return 0.0;
    const Offers::TimeManager& time = *offers->GetTimeManager();
    const double left =
        time.GetEndTime(offer->duration, offers->GetOffersManager()->GetTime(name)) - time.Now();
    return left > 0.0 ? left : 0.0;
}

// ---- Main-screen button --------------------------------------------------------------------------------

OfferMainButtonComponent* OfferMainButtonComponent::Create(std::shared_ptr<Context> context)
{
    // A failed allocation gives null instead of throwing, which is why the callers test what
    // Create returns.
    return Kiln::Initialized(new (std::nothrow) OfferMainButtonComponent(std::move(context)));
}

// An empty context is accepted here and registers with null; BindNodeLoader can pass one when the
// context has already ended.
OfferMainButtonComponent::OfferMainButtonComponent(std::shared_ptr<Context> context)
    : context_(std::move(context)),
      registration_(context_ != nullptr && context_->offers != nullptr ? context_->offers->GetTimeManager()
                                                                       : nullptr,
                    this)
{
}

// Shows the button only while an offer is active and counts down to the one that ends first.
void OfferMainButtonComponent::Refresh()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    const Offers::OffersManager& offers = *context_->offers->GetOffersManager();
    const Offers::TimeManager& time = *context_->offers->GetTimeManager();
    const double now = time.Now();
    const std::vector<std::shared_ptr<const Offers::Offer>> active = offers.GetActive(now);
    owner->setVisible(!active.empty());
    // A negative value means no end has been taken yet, so the first offer in the loop sets it.
    double earliest = -1.0;
    for (const std::shared_ptr<const Offers::Offer>& offer : active)
    {
        // Ends are cut to whole seconds before comparing: ends of 1000.7 and 900.2 give 900, and
        // at 880.5 the label gets 19.5 seconds. GetTimeLeft does not cut, so a panel's value can
        // differ by a fraction.
        const double end = std::trunc(time.GetEndTime(offer->duration, offers.GetTime(offer->name)));
        if (earliest < 0.0 || end < earliest)
            earliest = end;
    }
    // With no active offer the marker -1 is still in place, the difference is negative, and the
    // hidden label gets 0.
    const double left = earliest - now;
    SetSeconds(QethGames::Kiln::FindNode(owner, "ButtonLabel"), left > 0.0 ? left : 0.0);
}

// ---- Buy button ----------------------------------------------------------------------------------------

OfferStoreButtonComponent* OfferStoreButtonComponent::Create(std::shared_ptr<Context> context)
{
    return Kiln::Initialized(new (std::nothrow) OfferStoreButtonComponent(std::move(context)));
}

OfferStoreButtonComponent::OfferStoreButtonComponent(std::shared_ptr<Context> context)
    : context_(std::move(context)),
      registration_(context_ != nullptr && context_->offers != nullptr ? context_->offers->GetPerformer()
                                                                       : nullptr,
                    this)
{
}

// Binds the button to a product and may be called again with another one. The product is stored
// first because prices, state and purchase all read product_.
void OfferStoreButtonComponent::Set(const std::string& productName)
{
    product_ = productName;
    UpdatePrices();
    if (auto* activate = Find<kiln::ui::Widget>(getOwner(), "ActivateButton"))
        activate->addClickEventListener([this](kiln::Ref*) { Buy(); });
    // Comes last to enable or disable the activate button for the product's current state,
    // whatever the layout had set.
    ShowState();
}

void OfferStoreButtonComponent::UpdatePrices()
{
    kiln::Node* owner = getOwner();
    const std::shared_ptr<Offers::IOfferPerformer> performer = context_->offers->GetPerformer();
    const std::shared_ptr<const Offers::Offer> offer =
        context_->offers->GetOffersManager()->FindByProduct(product_);
    // Without a performer the label is emptied, so no price from the layout remains.
    SetText(owner, "PriceLabel",
            performer != nullptr ? performer->GetPrice(product_, 1.0).text : std::string());
    if (kiln::Node* old = QethGames::Kiln::FindNode(owner, "OldPriceLabel"))
    {
        // The old price is shown only for a product that belongs to an offer. The discount is
        // added to 1: with 0.5, GetPrice is asked for 1.5, where the current price uses 1.0.
        old->setVisible(offer != nullptr);
        if (offer != nullptr && performer != nullptr)
            SetText(owner, "OldPriceLabel", performer->GetPrice(product_, 1.0 + offer->discount).text);
    }
}

void OfferStoreButtonComponent::OnUpdated()
{
    // Updates before the products are loaded are ignored, so the button keeps its "Loading" state.
    const std::shared_ptr<Offers::IOfferPerformer> performer = context_->offers->GetPerformer();
    if (performer == nullptr || !performer->IsLoaded())
        return;
    UpdatePrices();
    ShowState();
}

// Derives the state anew from performer and offers; it is also the name of the animation to play.
void OfferStoreButtonComponent::ShowState()
{
    const std::shared_ptr<Offers::IOfferPerformer> performer = context_->offers->GetPerformer();
    state_ =
        performer != nullptr && performer->IsLoaded() ? context_->offers->GetStateName(product_) : "Loading";
    // An empty state plays nothing, but the activate button is still disabled below, as it is not
    // "Available".
    if (kiln::Node* owner = getOwner(); owner != nullptr && !state_.empty())
        QethGames::Kiln::PlayAnimation(owner, state_, false);
    // Only an available product can be bought.
    if (auto* activate = Find<kiln::ui::Widget>(getOwner(), "ActivateButton"))
    {
        activate->setEnabled(state_ == "Available");
        activate->setBright(state_ == "Available");
    }
}

void OfferStoreButtonComponent::Buy()
{
    // Checks the state last shown, so a click arriving in any other state starts no purchase.
    if (state_ != "Available")
        return;
    if (const std::shared_ptr<Offers::IOfferPerformer> performer = context_->offers->GetPerformer())
        performer->Purchase(product_, {});
}

// ---- Panels and rows -----------------------------------------------------------------------------------

OfferPanelComponent* OfferPanelComponent::Create(std::shared_ptr<Context> context, Offers::OfferName offer)
{
    return Kiln::Initialized(new (std::nothrow) OfferPanelComponent(std::move(context), offer));
}

OfferPanelComponent::OfferPanelComponent(std::shared_ptr<Context> context, Offers::OfferName offer)
    : context_(std::move(context)), offer_(offer)
{
}

// Fills the owner's nodes from the offer, skipping those the layout lacks, which lets rows and
// dialog panels share this code. An unknown offer leaves the layout as loaded, with no countdown.
void OfferPanelComponent::Show()
{
    kiln::Node* owner = getOwner();
    const std::shared_ptr<const Offers::Offer> offer = context_->offers->GetOffersManager()->Find(offer_);
    if (owner == nullptr || offer == nullptr)
        return;
    const TextContext& text = *context_->text;
    // The layouts may name the title and the details differently, so both names are tried. The
    // product name is itself the title's text key, and with "Details" appended the key of the
    // description.
    for (const char* title : {"TitleLabel", "TextHead"})
        SetText(owner, title, text.GetText(offer->productName));
    for (const char* details : {"OfferDetails", "TextDescr"})
        SetText(owner, details, text.GetText(offer->productName + "Details"));
    if (auto* icon = Find<kiln::ui::ImageView>(owner, "Icon"))
    {
        const std::string frame = "Store" + offer->productName + ".png";
        // The frame has to be in the sprite cache already; nothing is loaded for it here. For the
        // product "OfferDouble1" the name is "StoreOfferDouble1.png", and an icon without its
        // frame is hidden.
        if (kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr)
            icon->loadTexture(frame, kiln::ui::Widget::TextureResType::PLIST);
        else
            icon->setVisible(false);
    }
    if (kiln::Node* coins = QethGames::Kiln::FindNode(owner, "CoinsText"))
    {
        const long long amount = context_->GetCoins(offer->productName);
        coins->setVisible(amount > 0);
        if (amount > 0)
            SetText(owner, "CoinsText", text.FormatCoins(amount));
    }
    // The double offer sells its two products; every other offer its own.
    const std::pair<const char*, std::string> buttons[] = {{"ButtonAccept", offer->productName},
                                                           {"ButtonDouble1", "OfferDouble1"},
                                                           {"ButtonDouble2", "OfferDouble2"}};
    for (const auto& [name, product] : buttons)
        if (kiln::Node* node = QethGames::Kiln::FindNode(owner, name))
        {
            // A component already on the node is reused, so another Show rebinds the product
            // instead of adding a second component.
            OfferStoreButtonComponent* button =
                QethGames::Kiln::GetComponent<OfferStoreButtonComponent>(node);
            if (button == nullptr && (button = OfferStoreButtonComponent::Create(context_)) != nullptr)
                (void)node->addComponent(button);
            if (button != nullptr)
                button->Set(product);
        }
    if (auto* cancel = Find<kiln::ui::Widget>(owner, "ButtonCancel"))
        cancel->addClickEventListener([this](kiln::Ref*) { Dismiss(); });
    // The label may already have a formatter from the "OfferTimeLabel" handler; one is added only
    // where none exists, since SetSeconds needs it.
    if (auto* label = Find<kiln::ui::Text>(owner, "TimeLabel");
        label != nullptr && Kiln::FormatterComponent<double>::Of(label) == nullptr)
        if (auto* formatter = Kiln::FormatterComponent<double>::Create(Cooldown{context_->text}))
            (void)label->addComponent(formatter);
    // Called once directly, because the timer first fires after a second and the label would show
    // the layout's text until then.
    UpdateTimeLabel();
    owner->schedule([this](float) { UpdateTimeLabel(); }, 1.0f, kCountdownKey);
    // The product name also selects the animation, so a layout can look different for each offer.
    KilnStudio::PlayAnimationRecursive(owner, offer->productName);
    // Runs after the texts, icon and visibility are set, so the layout is computed from the final
    // content.
    QethGames::Kiln::RunLayoutPass(owner);
}

void OfferPanelComponent::UpdateTimeLabel()
{
    SetSeconds(QethGames::Kiln::FindNode(getOwner(), "TimeLabel"), context_->GetTimeLeft(offer_));
}

// Only tells the manager. The panel does not remove itself; a list on screen makes its rows anew
// when the manager reports the offer closed.
void OfferPanelComponent::Dismiss()
{
    context_->offers->GetOffersManager()->Deactivate(offer_);
}

// ---- The offers screen ---------------------------------------------------------------------------------

namespace
{

// Keeps the screen's list to the running offers: the rows are made anew when an offer closes.
class OffersListComponent : public QethGames::Kiln::Component<OffersListComponent>,
                            public Offers::IOfferHandler
{
public:
    using RowFactory = std::function<kiln::ui::Widget*(Offers::OfferName, float)>;

    static OffersListComponent* Create(std::shared_ptr<Context> context, RowFactory rows)
    {
        return Kiln::Initialized(new (std::nothrow) OffersListComponent(std::move(context), std::move(rows)));
    }
    // Fill and OnOfferChanged use the context and its offers unchecked, so a component without
    // them is refused here.
    bool init() override { return context_ != nullptr && context_->offers != nullptr; }

    // Clears the list and makes a row for each offer active now, so calling it again gives no
    // duplicates. It does nothing unless the owner is a list view, and an offer whose row cannot
    // be made is skipped.
    void Fill()
    {
        auto* list = dynamic_cast<kiln::ui::ListView*>(getOwner());
        if (list == nullptr)
            return;
        list->removeAllChildren();
        const double now = context_->offers->GetTimeManager()->Now();
        for (const std::shared_ptr<const Offers::Offer>& offer :
             context_->offers->GetOffersManager()->GetActive(now))
            if (kiln::ui::Widget* row = rows_(offer->name, list->getContentSize().width))
                list->pushBackCustomItem(row);
        list->doLayout();
    }

    void OnOfferChanged(Offers::OfferName name, int) override
    {
        // Other changes leave the rows alone; their countdowns run in the panel components.
        if (context_->offers->GetOffersManager()->IsClosed(name))
            Fill();
    }

private:
    OffersListComponent(std::shared_ptr<Context> context, RowFactory rows)
        : context_(std::move(context)), rows_(std::move(rows)),
          registration_(context_ != nullptr && context_->offers != nullptr
                            ? context_->offers->GetOffersManager()
                            : nullptr,
                        this)
    {
    }

    std::shared_ptr<Context> context_;
    RowFactory rows_;
    // Declared last on purpose: its initializer reads context_, and it is destroyed before the
    // context and the row factory that the handler uses.
    HandlerRegistration<Offers::OffersManager, Offers::IOfferHandler> registration_;
};

// The panel or row layout of the offer with its panel component, filled.
kiln::Node* LoadPanel(const QethGames::KilnStudio::NodeLoader& loader,
                      const std::shared_ptr<Context>& context, Offers::OfferName offer,
                      std::string_view layout, std::optional<float> width)
{
    // Rows are given the list's width; a dialog panel has none and keeps the size of its layout.
    kiln::Node* panel = width ? loader.Create(layout, *width) : loader.Create(layout);
    if (panel == nullptr)
    {
        logger.warningOnce("the offer layout could not be loaded");
        return nullptr;
    }
    if (OfferPanelComponent* component = OfferPanelComponent::Create(context, offer))
    {
        (void)panel->addComponent(component);
        // Show finds its nodes through the owner, so the component has to be added first.
        component->Show();
    }
    return panel;
}

} // namespace

// The handlers go to the factory's own loader, a copy of the parent or a new one, not to the
// parent object itself.
LayerFactory::LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parent)
    : context_(std::move(context)),
      loader_(parent != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*parent)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      presenter_(std::move(presenter))
{
    BindNodeLoader(context_, *loader_);
}

// Loads the screen and fills its list with the running offers. A layout without a "List" node, or
// a factory without a context, gives the screen as loaded.
kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    kiln::Node* root = loader_->Create(ScreenLayout, size);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the offers screen {} could not be loaded",
                      ScreenLayout);
    kiln::Node* list = QethGames::Kiln::FindNode(root, "List");
    if (list == nullptr || context_ == nullptr)
        return root;
    OffersListComponent* rows = OffersListComponent::Create(
        context_,
        [loader = std::weak_ptr<QethGames::KilnStudio::NodeLoader>(loader_),
         context = std::weak_ptr<Context>(context_)](Offers::OfferName offer,
                                                     float width) -> kiln::ui::Widget*
        {
            // The row factory holds loader and context weakly, so the list does not keep the
            // loader alive; once either is gone no row is made, and Fill skips the null.
            const std::shared_ptr<QethGames::KilnStudio::NodeLoader> locked = loader.lock();
            const std::shared_ptr<Context> shared = context.lock();
            if (locked == nullptr || shared == nullptr)
                return nullptr;
            // Offer6 gets the double layouts here and in the dialog; they are the place for the
            // two product buttons that OfferPanelComponent::Show looks for.
            const std::string_view layout = offer == Offers::OfferName::Offer6 ? DoubleRowLayout : RowLayout;
            // The list takes widgets only, so a layout with another kind of root counts as no row.
            return dynamic_cast<kiln::ui::Widget*>(LoadPanel(*locked, shared, offer, layout, width));
        });
    if (rows != nullptr)
    {
        (void)list->addComponent(rows);
        // Fill reads the list view from the owner, so it comes after the component is added.
        rows->Fill();
    }
    return root;
}

// Builds the dialog from the outside in: the frame layout first, then the offer's panel at the
// frame's "Anchor" node, then the dialog component that shows it.
kiln::Node* LayerFactory::Create(Offers::OfferName offer, const std::function<void()>& onClose) const
{
    // Held by a counted reference because the component exists before the frame that will own it;
    // an early return releases it.
    kiln::RefPtr<Scene::DialogComponent> dialog(Scene::DialogComponent::Create(presenter_, "OfferDialog"));
    KILN_CHECK_RETURN(dialog != nullptr && context_ != nullptr, nullptr, logger,
                      "the offer dialog could not be made");
    // The dialog's handlers have to be bound to the child loader before the frame is read, which
    // is why the component is made first.
    Scene::PresentableNode* frame =
        Scene::LoadDialogLayout(presenter_, loader_, DialogLayout,
                                [&](const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& child)
                                { Scene::DialogContext::BindNodeLoader(dialog.get(), child); });
    KILN_CHECK_RETURN(frame != nullptr, nullptr, logger, "the offer dialog {} could not be loaded",
                      DialogLayout);
    const std::string_view layout = offer == Offers::OfferName::Offer6 ? DoublePanelLayout : PanelLayout;
    kiln::Node* panel = LoadPanel(*loader_, context_, offer, layout, std::nullopt);
    if (panel == nullptr)
        return frame;
    // Places the panel by its left edge at half height, so it extends to the right of the anchor
    // and is centred on it vertically.
    panel->setAnchorPoint(kiln::Vec2(0.0f, 0.5f));
    if (kiln::Node* anchor = QethGames::Kiln::FindNode(frame, "Anchor"))
        anchor->addChild(panel);
    (void)frame->addComponent(dialog.get());
    // Set before Show, so a hide that follows the showing finds the callback in place.
    if (onClose)
        dialog->SetOnHide(onClose);
    QethGames::Kiln::RunLoadPass(frame);
    dialog->Show();
    // A layout pass after Show, with the panel attached and the dialog component in place.
    QethGames::Kiln::RunLayoutPass(frame);
    return frame;
}

// Lets layouts request the main-screen button and the time label by handler name. The handlers
// hold the context weakly, so a loader that outlives it does not keep it alive.
void LayerFactory::BindNodeLoader(const std::weak_ptr<Context>& context,
                                  QethGames::KilnStudio::NodeLoader& loader)
{
    loader.RegisterHandler("OfferButtonMainBtn",
                           [context](kiln::Node* node, std::string_view, std::string_view)
                           {
                               // Hidden from the start, so the button does not appear before
                               // Refresh has found an active offer.
                               node->setVisible(false);
                               if (OfferMainButtonComponent* button =
                                       OfferMainButtonComponent::Create(context.lock()))
                                   (void)node->addComponent(button);
                           });
    loader.RegisterHandler("OfferTimeLabel",
                           [context](kiln::Node* node, std::string_view, std::string_view)
                           {
                               // When the context is gone, a text context over nullptr takes over.
                               // Its GetText returns the key, so the pattern is then the literal
                               // "CooldownFormat".
                               const std::shared_ptr<Context> locked = context.lock();
                               const std::shared_ptr<TextContext> text =
                                   locked != nullptr ? locked->text : std::make_shared<TextContext>(nullptr);
                               if (auto* formatter = Kiln::FormatterComponent<double>::Create(Cooldown{text}))
                                   (void)node->addComponent(formatter);
                           });
}

} // namespace Velmora::OfferScene
