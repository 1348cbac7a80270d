#pragma once

// The store screen's model: the products built from the content tables, the screen's store, its texts,
// its time-limited products and the fixed catalogue of nine sections and four tabs that the list and the
// tab bar are built from. One exists for the application's store and one for each running game; the
// screen's layer factory binds its layouts against it. Everything is made in the constructor. Main
// thread only.

#include <memory>

#include "framework/Utils/Value.h"
#include "game/StoreScene/Catalogue.h"

namespace Velmora
{
class ApplicationContext;
} // namespace Velmora

namespace Velmora::FullVersion
{
class InvestitionContext;
} // namespace Velmora::FullVersion

namespace Velmora::Store
{
class PremiumItemsCatalog;
} // namespace Velmora::Store

namespace Velmora::StoreScene
{

class ContainerSources;
class IPurchaseProcessor;
class SaveState;
class Store;
class TemporalyItemsManager;
class TextContext;

class Context
{
public:
    // Without settings there are no products, without a calendar the timed products stay hidden; the
    // application's store has no investment context, and its investment cells show only their
    // real-money part.
    Context(std::shared_ptr<IPurchaseProcessor> processor, const ApplicationContext& application,
            std::shared_ptr<FullVersion::InvestitionContext> investitions, std::shared_ptr<SaveState> state);
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // True while interstitials and banners show; always true here.
    virtual QethGames::Utils::Value<bool> GetAdsShownValue() const;
    // Empty here: no product counts as purchased by the catalogue.
    virtual std::shared_ptr<Velmora::Store::PremiumItemsCatalog> GetPremiumCatalog() const;

    const std::shared_ptr<IPurchaseProcessor>& GetPurchaseProcessor() const { return processor_; }
    // The texts, the timed products, the list sources, the store and the container are made in the
    // constructor and never null.
    const std::shared_ptr<TextContext>& GetTextContext() const { return textContext_; }
    // Empty in the application's store.
    const std::shared_ptr<FullVersion::InvestitionContext>& GetInvestitionContext() const
    {
        return investitions_;
    }
    const std::shared_ptr<TemporalyItemsManager>& GetTemporaryItems() const { return temporaryItems_; }
    const std::shared_ptr<ContainerSources>& GetListSources() const { return sources_; }
    const std::shared_ptr<Store>& GetStore() const { return store_; }
    const std::shared_ptr<const StoreContainer>& GetContainer() const { return container_; }

private:
    std::shared_ptr<IPurchaseProcessor> processor_;
    std::shared_ptr<TextContext> textContext_;
    std::shared_ptr<FullVersion::InvestitionContext> investitions_;
    std::shared_ptr<TemporalyItemsManager> temporaryItems_;
    std::shared_ptr<const StoreContainer> container_;
    std::shared_ptr<ContainerSources> sources_;
    std::shared_ptr<Store> store_;
};

} // namespace Velmora::StoreScene
