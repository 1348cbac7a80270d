/*
 * Shows what a car's store button sells and the value of the whole collection, both redrawn from
 * the garage and the store. The next product is worked out afresh on each refresh, update and
 * click instead of being kept, so nothing here needs resetting after a purchase. OnLoad must run
 * first, as it finds the nodes that the later steps draw on. The button listens from onEnter to
 * onExit, the total from OnLoad to onRemove.
 */
#include "game/GarageDialog/StoreComponent.h"

#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/Support.h"
#include "game/Kiln/Creation.h"

namespace Velmora::GarageDialog
{

namespace
{

// The names select timelines of the row's layout, so a rename has to be made in both places.
std::string_view TimelineOf(Product::State state)
{
    switch (state)
    {
    case Product::State::Loading:
        return "Loading";
    case Product::State::Available:
        return "Available";
    case Product::State::Purchased:
        return "Purchased";
    case Product::State::Locked:
        return "Locked";
    }
    // Reached only by a value outside the four enumerators; with no default label, compilers can
    // warn about an unhandled new state.
    return {};
}

} // namespace

// ---- StoreComponent -------------------------------------------------------------------------------------

StoreComponent* StoreComponent::Create(SharedContext context, std::shared_ptr<IStore> store,
                                       std::string carId)
{
    return Kiln::Initialized(new (std::nothrow)
                                 StoreComponent(std::move(context), std::move(store), std::move(carId)));
}

StoreComponent::StoreComponent(SharedContext context, std::shared_ptr<IStore> store, std::string carId)
    : store_(std::move(store)), context_(std::move(context)), carId_(std::move(carId))
{
}

void StoreComponent::onEnter()
{
    storeRegistration_ = {store_, static_cast<IStoreHandler*>(this)};
    garageRegistration_ = {context_->GetGarage(), static_cast<Game::IGarageItemHandler*>(this)};
    // Catches up with whatever changed while the button was off stage and not registered.
    Refresh();
}

void StoreComponent::onExit()
{
    storeRegistration_ = {};
    garageRegistration_ = {};
}

void StoreComponent::OnLoad()
{
    kiln::Node* node = getOwner();
    price_ = QethGames::Kiln::FindNode(node, "PriceLabel");
    button_ = QethGames::Kiln::FindNode(node, "PurchaseButton");
    // The listener captures this without owning it, so the component has to outlive any click on
    // the button.
    Support::OnClick(button_, [this] { Purchase(); });
}

void StoreComponent::SetCar(std::string carId)
{
    carId_ = std::move(carId);
    Refresh();
}

// Empty when no car is set or the garage does not know the id. For a car "gt", the result goes
// from "gt.1" to "gt.2" once it is owned.
std::string StoreComponent::GetNextProduct() const
{
    const Game::GarageItem* car = carId_.empty() ? nullptr : context_->GetGarage()->Find(carId_);
    return car != nullptr ? Game::GetGarageNextVariantId(*car) : std::string();
}

void StoreComponent::Refresh()
{
    const std::string next = GetNextProduct();
    if (next.empty() || !store_)
        return;
    // A product the store does not know yet leaves the button as it was; OnProductsLoaded
    // refreshes again later.
    if (const std::optional<Product> product = store_->Find(next))
        ShowProduct(*product);
}

// Does not compare the item with carId_: a change to any car just redraws this button from current
// data.
void StoreComponent::OnChanged(const Game::GarageItem& /*item*/, int /*kind*/)
{
    Refresh();
}

void StoreComponent::OnProductStateChanged(const Product& product)
{
    const std::string next = GetNextProduct();
    // The store's updates may concern other products: while "gt.2" is next, one for "gt.1" must
    // not overwrite the button.
    if (!next.empty() && product.id == next)
        ShowProduct(product);
}

void StoreComponent::ShowProduct(const Product& product)
{
    kiln::Node* node = getOwner();
    QethGames::Kiln::SetEnabled(button_, product.state == Product::State::Available);
    // While loading, the label keeps the price it last showed.
    if (product.state != Product::State::Loading)
        QethGames::Kiln::SetText(price_, product.price);
    QethGames::Kiln::PlayAnimation(node, TimelineOf(product.state), false);
    // Runs last because a new price text can change the sizes the layout depends on.
    QethGames::Kiln::RunLayoutPass(node);
}

void StoreComponent::Purchase()
{
    // Asked again at the click, so the purchase is for the product that is next now, not the one
    // last drawn.
    const std::string next = GetNextProduct();
    if (next.empty() || !store_ || !store_->Find(next))
        return;
    store_->Purchase(next);
}

// ---- TotalCostComponent ---------------------------------------------------------------------------------

TotalCostComponent* TotalCostComponent::Create(SharedContext context)
{
    return Kiln::Initialized(new (std::nothrow) TotalCostComponent(std::move(context)));
}

void TotalCostComponent::OnLoad()
{
    title_ = QethGames::Kiln::FindNode(getOwner(), "Title");
    registration_ = {context_->GetGarage(), static_cast<Game::IGarageItemHandler*>(this)};
    Refresh();
}

void TotalCostComponent::onRemove()
{
    registration_ = {};
    Component<TotalCostComponent>::onRemove();
}

void TotalCostComponent::Refresh()
{
    // Without a formatter on the title its text stays untouched, though the layout pass still
    // runs.
    if (auto* formatter = Kiln::FormatterComponent<Coins>::Of(title_))
        formatter->Set(context_->GetGarage()->GetTotalValue());
    QethGames::Kiln::RunLayoutPass(getOwner());
}

} // namespace Velmora::GarageDialog
