// The offer screens over the offers model. Layouts reach the code through handler names: the main screen
// binds "OfferButtonMainBtn", "OfferTimeLabel" and "OfferCoinsFormat" on the application's loader; the
// offers screen, its rows and the dialog add "List", "OfferItemComponent", "OfferDoubleItemComponent",
// "IconComponent", "OfferStoreButtonComponent", "OfferPurchase" and, per dialog, "OfferDialogComponent".
// Components belong to their nodes (engine reference counting); they hold the offers model through shared
// pointers, the bindings through weak ones. Countdowns are node schedules, so they end with their nodes.

#include "game/Offers/OfferScene.h"

#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Text/Format.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/List.h"
#include "game/Kiln/SpriteAtlases.h"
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
constexpr std::string_view kFeature = "OfferScene";

using QethGames::KilnStudio::NodeLoader;

using QethGames::Kiln::Find;
using QethGames::Kiln::FindOptional;
using QethGames::Kiln::SetText;

// The seconds go to the label's formatter; a label without one keeps its text.
void SetSeconds(kiln::Node* label, double seconds)
{
    // Negative times show as 0, and so does NaN, because it fails the comparison.
    if (auto* formatter = Kiln::FormatterComponent<double>::Of(label))
        formatter->Set(seconds > 0.0 ? seconds : 0.0);
}

// The handlers pass the result of a Create call straight in. It can be null, since the components
// are made with new (std::nothrow), so the check belongs here.
void Attach(kiln::Node* node, kiln::Component* component)
{
    if (node != nullptr && component != nullptr)
        (void)node->addComponent(component);
}

// The offer's picture on a node carrying an item component ("IconComponent").
void ShowIcon(kiln::Node* icon, const Offers::Offer& offer)
{
    if (auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(icon))
        item->Set(offer.itemName);
}

// The coins the offer's product gives, on the coins formatter of "CoinsText"; the layout's text stays
// for a product without coins.
void ShowCoins(kiln::Node* owner, const Context& context, const Offers::Offer& offer)
{
    const long long coins = context.GetCoins(offer.productName);
    if (coins <= 0)
        return;
    if (auto* formatter = Kiln::FormatterComponent<Coins>::Of(QethGames::Kiln::FindNode(owner, "CoinsText")))
        formatter->Set(Coins(coins));
}

// Runs the update now and then every second on the node, under the countdown key.
template <class Update> void StartCountdown(kiln::Node* owner, Update update)
{
    // The schedule keeps a copy of the update. Callers capture a component of this same node in
    // it, so the countdown ends together with what it uses. The direct call below fills the label
    // now instead of a second later.
    owner->schedule([update](float) { update(); }, 1.0f, std::string(CountdownKey));
    update();
}

// Callers run this last, once the texts and the time are set, so that the layout pass works on the
// final contents. The animation to play is the one named after the product.
void Finish(kiln::Node* owner, const Offers::Offer& offer)
{
    KilnStudio::PlayAnimationRecursive(owner, offer.productName);
    QethGames::Kiln::RunLayoutPass(owner);
}

// The offers list over the running offers, its rows loaded through the factory's loader; none once the
// screens' context is gone.
struct OffersListMaker
{
    // The loader keeps this maker among its factories, so a strong pointer back to the loader
    // would form a cycle and neither would ever be freed.
    std::weak_ptr<Context> context;
    std::weak_ptr<NodeLoader> loader;

    kiln::Node* Create() const
    {
        const std::shared_ptr<Context> locked = context.lock();
        if (locked == nullptr)
            return nullptr;
        // The weak pointer is copied into the function, because the list's source keeps the
        // function and must not depend on this maker.
        auto rows = [loader = loader](Offers::OfferName offer, float width) -> kiln::ui::Widget*
        {
            const std::shared_ptr<NodeLoader> owner = loader.lock();
            if (owner == nullptr)
                return nullptr;
            // Offer6 has a row layout of its own. If the loaded root is not a widget, the cast
            // gives null and CreateItem puts an empty widget in its place.
            const std::string_view layout = offer == Offers::OfferName::Offer6 ? DoubleRowLayout : RowLayout;
            return dynamic_cast<kiln::ui::Widget*>(owner->Create(layout, width));
        };
        return Kiln::List::Create(std::make_shared<OfferItemSource>(
            Required<Context>(locked, kFeature, "context"), locked->listComposer, std::move(rows)));
    }
};

} // namespace

std::string FormatCooldown(std::string_view pattern, double seconds)
{
    // Up to the largest hours a 32-bit integer holds; anything else prints as 0.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds >= 2147483647.0 * 3600.0)
        seconds = 0.0;
    // The casts cut fractions off: 3725.9 seconds give 1 hour, the remaining 125.9 seconds give 2
    // minutes, and 3725 % 60 gives 5 seconds.
    const int hours = static_cast<int>(seconds / 3600.0);
    const int minutes = static_cast<int>((seconds - static_cast<double>(hours) * 3600.0) / 60.0);
    // Goes through long long because below the limit above the seconds can reach about 7.7e12, far
    // more than an int holds.
    const int rest = static_cast<int>(static_cast<long long>(seconds) % 60);
    return QethGames::Text::Format::Parsed(pattern).Print(hours, minutes, rest);
}

// ---- Texts and context ----------------------------------------------------------------------------------

namespace
{

// Holds its own copy of the pattern, so a label's formatter does not depend on the texts staying
// alive. The pattern is parsed again at each print.
struct CooldownPrinter
{
    std::string pattern;
    std::string Print(double seconds) const { return FormatCooldown(pattern, seconds); }
};

struct PlainCoins
{
    std::string Print(Coins coins) const { return std::to_string(coins.Get()); }
};

} // namespace

TextContext::TextContext(const Velmora::TextContext& text)
    : localization(text.GetLocalization(), kFeature, "localization")
{
    // If the text "CooldownFormat" is missing, GetText returns the key and the key itself becomes
    // the pattern. The localization has to be set before this point, since GetText reads it.
    cooldownFormatter = CooldownPrinter{GetText("CooldownFormat")};
    coinsFormatter = text.ResolveCoinsFormatter();
    if (!coinsFormatter)
        coinsFormatter = PlainCoins{};
}

std::string TextContext::GetText(const std::string& key) const
{
    // The found view is copied into a string, so the result does not depend on the localization's
    // storage. A missing text shows up on screen as its key.
    if (const std::optional<std::string_view> found = localization->Find(key))
        return std::string(*found);
    return key;
}

// Counts the running offers afresh at each call. The answer can shrink between two calls as offers
// run out, which is why Get checks the range again by itself.
int OffersListComposer::GetCount() const
{
    return offers_->GetOffersManager()->CountActive(offers_->GetTimeManager()->Now());
}

std::shared_ptr<const Offers::Offer> OffersListComposer::Get(int index) const
{
    if (index < 0)
        return nullptr;
    // An index is a position among the offers running at this moment, so it is good only until
    // that set changes.
    const std::vector<std::shared_ptr<const Offers::Offer>> active =
        offers_->GetOffersManager()->GetActive(offers_->GetTimeManager()->Now());
    return index < static_cast<int>(active.size()) ? active[static_cast<std::size_t>(index)] : nullptr;
}

// The list composer is built from the member "offers", not from the parameter, which has been
// moved from by then. So "offers" has to stay declared before "listComposer".
Context::Context(std::shared_ptr<const Settings::Store> store_, std::shared_ptr<Offers::Context> offers_,
                 std::shared_ptr<TextContext> text_)
    : store(std::move(store_), kFeature, "store"), offers(std::move(offers_), kFeature, "offers"),
      listComposer(std::make_shared<OffersListComposer>(offers), kFeature, "list"),
      text(std::move(text_), kFeature, "text")
{
}

long long Context::GetCoins(std::string_view productName) const
{
    // A row with the right id but no coins does not end the search; a later row with the same id
    // can still answer. The 0 for no match tells ShowCoins to leave the layout's text alone.
    for (const Settings::BestStoreItem& row : store->Offers)
        if (row.Id == productName && row.Coins > 0)
            return row.Coins;
    return 0;
}

// Gives 0 both for an unknown offer and for one that has run out. With the end at 1000, the result
// is 60 at 940 and 0 at 1010.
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

class OfferMainButtonComponent::Impl : public Offers::ITimerHandler
{
public:
    // Unlike the rows and the dialog, the main button is refreshed by the time manager's tick and
    // not by a node schedule. The component owns this object, so the reference to it stays valid
    // as long as ticks arrive.
    Impl(OfferMainButtonComponent& owner, std::shared_ptr<Offers::TimeManager> time)
        : registration_(std::move(time), this), owner_(owner)
    {
    }
    void OnTimer() override { owner_.Refresh(); }

private:
    HandlerRegistration<Offers::TimeManager, Offers::ITimerHandler> registration_;
    OfferMainButtonComponent& owner_;
};

OfferMainButtonComponent* OfferMainButtonComponent::Create(Required<Offers::Context> offers)
{
    return Kiln::Initialized(new (std::nothrow) OfferMainButtonComponent(std::move(offers)));
}

// The time manager is read from the parameter before the parameter is moved into offers_.
// Initialisation follows the order of declaration, so impl_ has to stay declared ahead of offers_.
OfferMainButtonComponent::OfferMainButtonComponent(Required<Offers::Context> offers)
    : impl_(std::make_unique<Impl>(*this, offers->GetTimeManager())), offers_(std::move(offers))
{
}

// Defined after Impl, because unique_ptr needs the complete type to delete it.
OfferMainButtonComponent::~OfferMainButtonComponent() = default;

void OfferMainButtonComponent::Refresh()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    const Offers::OffersManager& offers = *offers_->GetOffersManager();
    const Offers::TimeManager& time = *offers_->GetTimeManager();
    // The visibility is settled before the label is looked up, so a button without a "ButtonLabel"
    // is still shown and hidden correctly.
    owner->setVisible(false);
    const double now = time.Now();
    if (offers.CountActive(now) > 0)
        owner->setVisible(true);
    kiln::Node* label = QethGames::Kiln::FindNode(owner, "ButtonLabel");
    if (label == nullptr)
        return;
    // A negative value means that no end has been taken yet. With ends at 500.7 and 300.2 it goes
    // from -1 to 500 and then to 300, cut to whole seconds. With no running offer it stays -1, and
    // SetSeconds shows the negative difference as 0.
    double earliest = -1.0;
    for (const std::shared_ptr<const Offers::Offer>& offer : offers.GetActive(now))
    {
        const double end = time.GetEndTime(offer->duration, offers.GetTime(offer->name));
        if (end < earliest || earliest < 0.0)
            earliest = std::trunc(end);
    }
    SetSeconds(label, earliest - now);
}

// ---- Buy button ----------------------------------------------------------------------------------------

OfferStoreButtonComponent* OfferStoreButtonComponent::Create(Required<Offers::Context> offers)
{
    return Kiln::Initialized(new (std::nothrow) OfferStoreButtonComponent(std::move(offers)));
}

// The registration takes the performer from the member offers_, since the parameter has already
// been moved from; offers_ must therefore be declared first.
OfferStoreButtonComponent::OfferStoreButtonComponent(Required<Offers::Context> offers)
    : offers_(std::move(offers)), registration_(offers_->GetPerformer(), this)
{
}

// "OfferPurchase" calls Set on a plain node before its children are made, and OnLoad calls it again when
// they are: the button's parts are looked up without a word.
void OfferStoreButtonComponent::Set(const std::string& productName)
{
    product_ = productName;
    UpdatePrices();
    if (auto* activate = FindOptional<kiln::ui::Widget>(getOwner(), "ActivateButton"))
        activate->addClickEventListener([this](kiln::Ref*) { Buy(); });
    const std::shared_ptr<Offers::IOfferPerformer> performer = offers_->GetPerformer();
    // Without a performer, or before it has loaded, the button shows "Loading"; OnUpdated replaces
    // that with the real state once the performer reports.
    ShowState(performer == nullptr || !performer->IsLoaded() ? "Loading" : offers_->GetStateName(product_));
}

void OfferStoreButtonComponent::ShowState(const std::string& state)
{
    // The state is also the name of the animation to play, so the names that GetStateName returns
    // have to match animations in the button's layout.
    QethGames::Kiln::PlayAnimation(getOwner(), state, false);
    // A product that is bought, locked or still loading takes no press.
    if (auto* activate = FindOptional<kiln::ui::Widget>(getOwner(), "ActivateButton"))
    {
        activate->setEnabled(state == "Available");
        activate->setBright(state == "Available");
    }
}

void OfferStoreButtonComponent::OnLoad()
{
    // An empty product means that no one has named one yet; the row or the dialog does so later
    // through Set.
    if (!product_.empty())
        Set(product_);
}

void OfferStoreButtonComponent::UpdatePrices()
{
    kiln::Node* owner = getOwner();
    const std::shared_ptr<Offers::IOfferPerformer> performer = offers_->GetPerformer();
    const std::shared_ptr<const Offers::Offer> offer = offers_->GetOffersManager()->FindByProduct(product_);
    // Factor 1.0 asks for the price as it stands. Without a performer the label is emptied, so no
    // placeholder from the layout remains.
    SetText(FindOptional<kiln::ui::Text>(owner, "PriceLabel"),
            performer != nullptr ? performer->GetPrice(product_, 1.0).text : std::string());
    auto* old = FindOptional<kiln::ui::Text>(owner, "OldPriceLabel");
    if (old == nullptr)
        return;
    // The old price is computed from the offer's discount, so a product that belongs to no offer
    // has none to show.
    if (offer == nullptr)
    {
        old->setVisible(false);
        return;
    }
    // The factor is one plus the discount: a discount of 0.5 asks for the price times 1.5.
    SetText(old, performer != nullptr ? performer->GetPrice(offer->productName, 1.0 + offer->discount).text
                                      : std::string());
}

void OfferStoreButtonComponent::OnUpdated()
{
    // Reports that come before the performer has loaded are ignored, which leaves the "Loading"
    // state from Set in place.
    const std::shared_ptr<Offers::IOfferPerformer> performer = offers_->GetPerformer();
    if (performer == nullptr || !performer->IsLoaded())
        return;
    UpdatePrices();
    ShowState(offers_->GetStateName(product_));
}

void OfferStoreButtonComponent::Buy()
{
    // The empty completion means that nothing is called back here. The button learns the outcome
    // through OnUpdated, when the performer asks its handlers to read prices and states again.
    if (const std::shared_ptr<Offers::IOfferPerformer> performer = offers_->GetPerformer())
        performer->Purchase(product_, {});
}

// ---- Dialog panel --------------------------------------------------------------------------------------

OfferDialogComponent* OfferDialogComponent::Create(Required<Context> context)
{
    return Kiln::Initialized(new (std::nothrow) OfferDialogComponent(std::move(context)));
}

void OfferDialogComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    // The labels are looked up once and kept, because UpdateTimeLabel uses one of them every
    // second. This must come before ShowOffer, which writes to all three.
    details_ = Find<kiln::ui::Text>(owner, "OfferDetails");
    time_ = Find<kiln::ui::Text>(owner, "TimeLabel");
    title_ = Find<kiln::ui::Text>(owner, "TitleLabel");
    if (offer_ != nullptr)
        ShowOffer();
    // Scheduled even when there is no offer, since UpdateTimeLabel checks for one on each tick.
    // ShowOffer has already filled in the first time, so the label does not wait a second.
    owner->schedule([this](float) { UpdateTimeLabel(); }, 1.0f, std::string(CountdownKey));
}

void OfferDialogComponent::ShowOffer()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr || offer_ == nullptr)
        return;
    // The product name is the key of the title, and the name followed by "Details" is the key of
    // the description: a product "A" reads the texts "A" and "ADetails".
    SetText(title_, context_->text->GetText(offer_->productName));
    SetText(details_, context_->text->GetText(offer_->productName + "Details"));
    ShowIcon(QethGames::Kiln::FindNode(owner, "Icon"), *offer_);
    UpdateTimeLabel();
    // The button only needs the product; Set makes it fetch its own prices and state. It comes
    // before Finish, so the layout pass measures the prices as well.
    if (auto* button = QethGames::Kiln::GetComponent<OfferStoreButtonComponent>(
            QethGames::Kiln::FindNode(owner, "ButtonAccept")))
        button->Set(offer_->productName);
    ShowCoins(owner, *context_, *offer_);
    Finish(owner, *offer_);
}

void OfferDialogComponent::UpdateTimeLabel()
{
    // Once the offer has run out the label stays at zero: this method neither hides the dialog nor
    // stops the schedule.
    if (offer_ != nullptr)
        SetSeconds(time_, context_->GetTimeLeft(offer_->name));
}

// ---- List rows -----------------------------------------------------------------------------------------

OfferItemComponent* OfferItemComponent::Create(Required<Context> context)
{
    return Kiln::Initialized(new (std::nothrow) OfferItemComponent(std::move(context)));
}

void OfferItemComponent::SetProduct(const std::string& productName)
{
    std::shared_ptr<const Offers::Offer> offer =
        context_->offers->GetOffersManager()->FindByProduct(productName);
    // An unknown product leaves the row as it was, together with the offer it may already show.
    if (offer == nullptr)
        return;
    offer_ = std::move(offer);
    // Done before Update, whose last step lays out the row and so takes in the button's prices.
    if (auto* button = QethGames::Kiln::GetComponent<OfferStoreButtonComponent>(
            QethGames::Kiln::FindNode(getOwner(), "ButtonAccept")))
        button->Set(offer_->productName);
    Update();
}

void OfferItemComponent::Update()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr || offer_ == nullptr)
        return;
    if (auto* cancel = Find<kiln::ui::Widget>(owner, "ButtonCancel"))
        cancel->addClickEventListener([this](kiln::Ref*) { Dismiss(); });
    SetText(owner, "TextHead", context_->text->GetText(offer_->productName));
    SetText(owner, "TextDescr", context_->text->GetText(offer_->productName + "Details"));
    if (const std::shared_ptr<const Offers::Offer> named =
            context_->offers->GetOffersManager()->Find(offer_->name))
        ShowIcon(QethGames::Kiln::FindNode(owner, "Icon"), *named);
    ShowCoins(owner, *context_, *offer_);
    // Fills the time label at once, which is why it comes before the layout pass in Finish.
    StartCountdown(owner, [this] { UpdateTimeLabel(); });
    Finish(owner, *offer_);
}

void OfferItemComponent::UpdateTimeLabel()
{
    if (offer_ != nullptr)
        SetSeconds(QethGames::Kiln::FindNode(getOwner(), "TimeLabel"), context_->GetTimeLeft(offer_->name));
}

// Tells only the manager and leaves the row alone. If the offer is closed by this, the
// RemoveListener of the list's source hears of it and has the row removed.
void OfferItemComponent::Dismiss()
{
    if (offer_ != nullptr)
        context_->offers->GetOffersManager()->Deactivate(offer_->name);
}

OfferDoubleItemComponent* OfferDoubleItemComponent::Create(Required<Context> context)
{
    return Kiln::Initialized(new (std::nothrow) OfferDoubleItemComponent(std::move(context)));
}

void OfferDoubleItemComponent::SetProduct(const std::string& productName)
{
    std::shared_ptr<const Offers::Offer> offer =
        context_->offers->GetOffersManager()->FindByProduct(productName);
    if (offer == nullptr)
        return;
    offer_ = std::move(offer);
    Update();
}

// Compared with OfferItemComponent, this row sets no description, icon, coins or cancel button and
// hands no product to a buy button.
void OfferDoubleItemComponent::Update()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr || offer_ == nullptr)
        return;
    SetText(owner, "TextHead", context_->text->GetText(offer_->productName));
    StartCountdown(owner, [this] { UpdateTimeLabel(); });
    Finish(owner, *offer_);
}

void OfferDoubleItemComponent::UpdateTimeLabel()
{
    if (offer_ != nullptr)
        SetSeconds(QethGames::Kiln::FindNode(getOwner(), "TimeLabel"), context_->GetTimeLeft(offer_->name));
}

// ---- The offers list's source --------------------------------------------------------------------------

class OfferItemSource::RemoveListener : public Offers::IOfferHandler
{
public:
    RemoveListener(OfferItemSource& owner, std::shared_ptr<Offers::OffersManager> offers)
        : owner_(owner), registration_(std::move(offers), this)
    {
    }
    void OnOfferChanged(Offers::OfferName name, int index) override
    {
        // The manager also reports changes that do not close an offer, such as a start; those must
        // not take a row out of the list.
        if (registration_.GetSource()->IsClosed(name))
            owner_.OnItemRemove(index);
    }

private:
    OfferItemSource& owner_;
    HandlerRegistration<Offers::OffersManager, Offers::IOfferHandler> registration_;
};

// The listener receives a reference to this object while it is still being built. That is sound
// because its constructor only stores the reference and subscribes.
OfferItemSource::OfferItemSource(const Required<Context>& context, Required<OffersListComposer> composer,
                                 RowFactory rows)
    : removeListener_(std::make_unique<RemoveListener>(*this, context->offers->GetOffersManager())),
      rows_(std::move(rows)), composer_(std::move(composer))
{
}

OfferItemSource::~OfferItemSource() = default;

int OfferItemSource::GetCount()
{
    return composer_->GetCount();
}

kiln::ui::Widget* OfferItemSource::CreateItem(int index, float width)
{
    // An index past the running offers finds none.
    const std::shared_ptr<const Offers::Offer> offer = composer_->Get(index);
    kiln::ui::Widget* row = offer != nullptr && rows_ ? rows_(offer->name, width) : nullptr;
    // The list gets an empty widget instead of null, so a row that cannot be loaded leaves a blank
    // place and the rows after it keep their indexes.
    if (row == nullptr)
        return kiln::ui::Widget::create();
    // The product is set through the IOfferItem interface, so the source need not know which of
    // the two row layouts was loaded.
    if (auto* item = QethGames::Kiln::GetComponent<IOfferItem>(row))
        item->SetProduct(offer->productName);
    return row;
}

void OfferItemSource::OnItemRemove(int index)
{
    // A negative index names no row, and it would also make the subtraction below overflow.
    if (index < 0)
        return;
    // A dismissed repeatable offer keeps its row, so the running offers can be fewer than the rows: the
    // range reaches past every row the list holds.
    const int count = std::numeric_limits<int>::max() - index;
    // Index plus count comes to exactly the largest int and so cannot overflow: index 2 gives a
    // count of 2147483645.
    handlers_.Notify([index, count](Kiln::IItemsHandler* handler) { handler->OnItemsRemoved(index, count); });
}

// ---- Factory -------------------------------------------------------------------------------------------

LayerFactory::LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                           const std::shared_ptr<NodeLoader>& parent)
    : context_(std::move(context), kFeature, "context"),
      loader_(parent != nullptr ? std::make_shared<NodeLoader>(*parent) : std::make_shared<NodeLoader>()),
      presenter_(std::move(presenter), kFeature, "presenter")
{
    // Uses the members, since the parameters have been moved from. This loader gets both sets of
    // handlers, because the offers screen needs the time and coins labels as well as the rows and
    // buttons.
    BindNodeLoader(context_, *loader_);
    BindScreenNodes(context_, loader_);
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    kiln::Node* root = loader_->Create(ScreenLayout, size);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the offers screen {} could not be loaded",
                      ScreenLayout);
    return root;
}

// Each dialog gets a loader of its own, because the handler for "OfferDialogComponent" carries the
// one offer and the one dialog it was made for.
std::shared_ptr<NodeLoader> LayerFactory::MakeLoader(Scene::DialogComponent* dialog,
                                                     std::shared_ptr<const Offers::Offer> shown) const
{
    return Scene::MakeDialogLoader(
        loader_, dialog, presenter_.Get(), "OfferDialog",
        [&](const std::shared_ptr<NodeLoader>& child)
        {
            // The handler holds a counted reference to the dialog, so the dialog lives at least as
            // long as the handler. The offer is moved into it, so the surrounding function can
            // serve one loader only.
            child->RegisterHandler("OfferDialogComponent",
                                   [weak = std::weak_ptr<Context>(context_.Get()), shown = std::move(shown),
                                    keep = kiln::RefPtr<Scene::DialogComponent>(dialog)](
                                       kiln::Node* node, std::string_view, std::string_view)
                                   {
                                       // The factory's context may be gone before a late load.
                                       const std::shared_ptr<Context> locked = weak.lock();
                                       if (locked == nullptr)
                                           return;
                                       OfferDialogComponent* component = OfferDialogComponent::Create(
                                           Required<Context>(locked, kFeature, "context"));
                                       if (component == nullptr)
                                           return;
                                       // The offer is set before the component joins the node, so
                                       // that OnLoad finds it and fills the panel. It can be null
                                       // when the manager does not know the name; the panel then
                                       // keeps the layout's texts.
                                       component->SetOffer(shown);
                                       (void)node->addComponent(component);
                                   });
        });
}

kiln::Node* LayerFactory::Create(Offers::OfferName offer, const std::function<void()>& onClose) const
{
    // The counted reference keeps the dialog alive until the frame takes it as a component, and
    // frees it if an early return comes first.
    kiln::RefPtr<Scene::DialogComponent> dialog(Scene::DialogComponent::Create(presenter_, "OfferDialog"));
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the offer dialog could not be made");
    const std::shared_ptr<NodeLoader> dialogLoader =
        MakeLoader(dialog.get(), context_->offers->GetOffersManager()->Find(offer));
    Scene::PresentableNode* frame =
        Scene::LoadDialogLayout(presenter_.Get(), dialogLoader, DialogLayout, nullptr);
    KILN_CHECK_RETURN(frame != nullptr, nullptr, logger, "the offer dialog {} could not be loaded",
                      DialogLayout);
    const std::string_view layout = offer == Offers::OfferName::Offer6 ? DoublePanelLayout : PanelLayout;
    // The panel comes from the same loader as the frame, so its "OfferDialogComponent" is the one
    // bound to this offer.
    kiln::Node* panel = dialogLoader->Create(layout);
    if (panel == nullptr)
    {
        logger.warning("the offer panel {} could not be loaded", layout);
        return frame;
    }
    panel->setAnchorPoint(kiln::Vec2(0.0f, 0.5f));
    if (kiln::Node* anchor = QethGames::Kiln::FindNode(frame, "Anchor"))
        anchor->addChild(panel);
    (void)frame->addComponent(dialog.get());
    // Set before Show, so that the callback is already in place whenever the dialog hides.
    if (onClose)
        dialog->SetOnHide(onClose);
    dialog->Show();
    return frame;
}

void LayerFactory::BindNodeLoader(const Required<Context>& context, NodeLoader& loader)
{
    loader.RegisterHandler(
        "OfferButtonMainBtn",
        [weak = std::weak_ptr<Context>(context.Get())](kiln::Node* node, std::string_view, std::string_view)
        {
            if (const std::shared_ptr<Context> locked = weak.lock())
                Attach(node, OfferMainButtonComponent::Create(locked->offers));
            // The button starts hidden, and Refresh shows it while an offer runs. If the screens'
            // context is gone, no component is attached and it stays hidden.
            node->setVisible(false);
        });
    // The formatters as they are now: a later change of texts reaches labels made after it.
    const TextContext& texts = *context->text;
    loader.RegisterHandler("OfferTimeLabel", [cooldown = texts.cooldownFormatter](
                                                 kiln::Node* node, std::string_view, std::string_view)
                           { Attach(node, Kiln::FormatterComponent<double>::Create(cooldown)); });
    loader.RegisterHandler("OfferCoinsFormat", [coins = texts.coinsFormatter](
                                                   kiln::Node* node, std::string_view, std::string_view)
                           { Attach(node, Kiln::FormatterComponent<Coins>::Create(coins)); });
}

void LayerFactory::BindScreenNodes(const Required<Context>& required,
                                   const std::shared_ptr<NodeLoader>& loader)
{
    if (loader == nullptr)
        return;
    // The screens' context may be gone before a late load: then the rows and buttons get no component.
    const std::weak_ptr<Context> context = required.Get();
    loader->RegisterFactory("List",
                            QethGames::KilnStudio::Context::NodeFactory(OffersListMaker{context, loader}));
    loader->RegisterHandler(
        "OfferItemComponent",
        [context](kiln::Node* node, std::string_view, std::string_view)
        {
            if (const std::shared_ptr<Context> locked = context.lock())
                Attach(node, OfferItemComponent::Create(Required<Context>(locked, kFeature, "context")));
        });
    loader->RegisterHandler("OfferDoubleItemComponent",
                            [context](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (const std::shared_ptr<Context> locked = context.lock())
                                    Attach(node, OfferDoubleItemComponent::Create(
                                                     Required<Context>(locked, kFeature, "context")));
                            });
    loader->RegisterHandler("IconComponent",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                auto atlas = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
                                    IconPattern, QethGames::Kiln::SpriteAtlas::Create(IconSheet));
                                Attach(node, Kiln::ImageComponent::Create(std::move(atlas)));
                            });
    loader->RegisterHandler("OfferStoreButtonComponent",
                            [context](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // The component gets a strong pointer to the offers model only, so
                                // a living button does not keep the screens' context alive.
                                if (const std::shared_ptr<Context> locked = context.lock())
                                    Attach(node, OfferStoreButtonComponent::Create(locked->offers));
                            });
    loader->RegisterHandler("OfferPurchase",
                            [](kiln::Node* node, std::string_view, std::string_view argument)
                            {
                                // The button component must already be on the node, so a layout
                                // has to name "OfferStoreButtonComponent" before "OfferPurchase";
                                // in the other order the product is dropped. The argument is a
                                // view and is copied because the button keeps the name.
                                if (auto* button =
                                        QethGames::Kiln::GetComponent<OfferStoreButtonComponent>(node))
                                    button->Set(std::string(argument));
                            });
}

} // namespace Velmora::OfferScene
