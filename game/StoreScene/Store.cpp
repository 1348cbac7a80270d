/*
 * Keeps the state and prices of the products on sale and tells its observers when they change.
 * Purchase requests go out to the processor, and its answers come back through the nested Handler
 * to OnLoadProducts and OnPurchased. At construction the active products are marked first, then
 * the locks that follow from them are applied, and prices are filled if the processor has loaded;
 * without a processor, products keep the state they were given.
 */
#include "game/StoreScene/Store.h"

#include <cmath>
#include <utility>

namespace Velmora::StoreScene
{

// Passes the processor's notices on to the store. It shares ownership of the processor, so the
// object it must unregister from still exists in its destructor.
class Store::Handler final : public IPurchaseHandler
{
public:
    Handler(Store& owner, std::shared_ptr<IPurchaseProcessor> processor)
        : owner_(owner), processor_(std::move(processor))
    {
        if (processor_ == nullptr)
            return;
        processor_->AddHandler(this);
        registered_ = true;
    }
    ~Handler() override
    {
        if (registered_)
            processor_->RemoveHandler(this);
    }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    void OnLoadProducts(IPurchaseProcessor*) override { owner_.OnLoadProducts(); }
    void OnPurchased(std::string_view id) override { owner_.OnPurchased(id); }

private:
    Store& owner_;
    std::shared_ptr<IPurchaseProcessor> processor_;
    bool registered_ = false;
};

namespace
{

// Offers are left out because LockSameType marks all of them as purchased instead of locking them.
bool IsTimedBoost(ProductKind kind)
{
    return kind == ProductKind::Income || kind == ProductKind::Welfare ||
           kind == ProductKind::InvestitionBoost || kind == ProductKind::InvestitionBoost2;
}

// The percentage a bundle saves against its contents, rounded up; none without a positive total.
double BundleDiscount(double price, double total)
{
    // The negated test also catches a NaN total. A price of 2 against a total of 3 gives 33.3,
    // shown as 34; a price above the total gives a negative figure.
    if (!(total > 0.0) || !std::isfinite(total) || !std::isfinite(price))
        return 0.0;
    return std::ceil(100.0 - price * 100.0 / total);
}

} // namespace

Store::Store(std::shared_ptr<IPurchaseProcessor> processor, const std::vector<Product>& products)
    : processor_(std::move(processor)), handler_(std::make_unique<Handler>(*this, processor_))
{
    // With duplicate ids the first product wins.
    for (const Product& product : products)
        products_.try_emplace(product.id, product);
    if (processor_ == nullptr)
        return;
    for (auto& [id, product] : products_)
        if (processor_->IsActive(id))
            product.state = State::Purchased;
    for (auto& [id, product] : products_)
    {
        if (IsTimedBoost(product.kind) && product.state == State::Purchased)
            LockSameType(product.kind);
        if (product.kind == ProductKind::Offer && product.state == State::Purchased)
            UpdateState(product, State::Purchased);
    }
    // Otherwise products still in Loading wait there until OnLoadProducts.
    if (processor_->IsLoaded())
        FillPrices();
}

Store::~Store()
{
    // Unregisters while the products and observers still exist, so no notice can reach a store
    // that is partly destroyed.
    handler_.reset();
}

Product* Store::Find(std::string_view id)
{
    const auto found = products_.find(id);
    return found != products_.end() ? &found->second : nullptr;
}

const Product* Store::Find(std::string_view id) const
{
    const auto found = products_.find(id);
    return found != products_.end() ? &found->second : nullptr;
}

void Store::Purchase(std::string_view id)
{
    // No state changes here; that waits for the processor's OnPurchased notice.
    if (processor_ != nullptr)
        processor_->Purchase(id, nullptr);
}

void Store::Restore()
{
    if (processor_ != nullptr)
        processor_->Restore(nullptr);
}

void Store::UpdateState(Product& product, State state)
{
    product.state = state;
    // Observers are told after the state is set, even when it is the same as before.
    handlers_.Notify([&product](IStoreHandler* handler) { handler->OnUpdateState(product); });
}

void Store::OnLoadProducts()
{
    // Prices come first, because FillPrices makes products available without announcing each one;
    // this single notice covers them all.
    FillPrices();
    handlers_.Notify([this](IStoreHandler* handler) { handler->OnLoadProducts(this); });
}

void Store::OnPurchased(std::string_view id)
{
    if (Product* product = Find(id))
    {
        // A boost with limited hours, say 24, keeps its state after a purchase; only a permanent
        // one becomes purchased and locks its kind.
        const bool permanent = product->incomeHours.value_or(0.0) == kPermanent ||
                               product->durationHours.value_or(0.0) == kPermanent;
        if (product->kind == ProductKind::Item || permanent)
        {
            UpdateState(*product, State::Purchased);
            if (product->kind != ProductKind::Item)
                LockSameType(product->kind);
        }
    }
    // An offer counts as purchased whatever its hours.
    if (Product* product = Find(id); product != nullptr && product->kind == ProductKind::Offer)
        UpdateState(*product, State::Purchased);
}

void Store::FillPrices()
{
    if (processor_ == nullptr)
        return;
    for (auto& [id, product] : products_)
    {
        const Price price = processor_->GetPrice(id, 1.0);
        product.price = price.text;
        if (!product.contents.empty())
        {
            const Price total = processor_->GetTotalPrice(std::vector<std::string>(product.contents));
            product.fullPrice = total.text;
            // For a bundle the factor is replaced by a percentage. Other products keep theirs, so
            // a discount of 0.25 asks for the full price at 1.25 times, and refilling gives the
            // same result.
            product.discount = BundleDiscount(price.value, total.value);
        }
        else
            product.fullPrice = processor_->GetPrice(id, 1.0 + product.discount.value_or(0.0)).text;
        // Only Loading moves on, so purchased and locked products survive a price refresh.
        if (product.state == State::Loading)
            product.state = State::Available;
    }
}

void Store::LockSameType(ProductKind kind)
{
    for (auto& [id, product] : products_)
    {
        if (product.kind != kind)
            continue;
        switch (kind)
        {
        case ProductKind::Income:
            // Missing hours count as 0 and lock the product. A permanent product is skipped, which
            // keeps the one just bought from being locked.
            if (product.incomeHours.value_or(0.0) != kPermanent)
                UpdateState(product, State::Locked);
            break;
        case ProductKind::Welfare:
        case ProductKind::InvestitionBoost:
        case ProductKind::InvestitionBoost2:
            if (product.durationHours.value_or(0.0) != kPermanent)
                UpdateState(product, State::Locked);
            break;
        case ProductKind::Offer:
            UpdateState(product, State::Purchased);
            break;
        default:
            // The remaining kinds have no rule, so the first match ends the search.
            return;
        }
    }
}

} // namespace Velmora::StoreScene
