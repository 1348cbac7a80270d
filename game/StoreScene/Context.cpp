#include "game/StoreScene/Context.h"

#include <utility>

#include "game/Application/ApplicationContext.h"
#include "game/StoreScene/ContainerSources.h"
#include "game/StoreScene/Store.h"
#include "game/StoreScene/TemporalyItemsManager.h"
#include "game/StoreScene/TextContext.h"

namespace Velmora::StoreScene
{

Context::Context(std::shared_ptr<IPurchaseProcessor> processor, const ApplicationContext& application,
                 std::shared_ptr<FullVersion::InvestitionContext> investitions,
                 std::shared_ptr<SaveState> state)
    : processor_(std::move(processor)), textContext_(std::make_shared<TextContext>(application.text)),
      investitions_(std::move(investitions)),
      temporaryItems_(std::make_shared<TemporalyItemsManager>(application.remoteCalendar, std::move(state)))
{
    const std::vector<Product> products =
        application.settings != nullptr ? BuildProducts(*application.settings) : std::vector<Product>();
    store_ = std::make_shared<Store>(processor_, products);
    container_ = std::make_shared<const StoreContainer>(MakeStoreContainer());
    sources_ = std::make_shared<ContainerSources>(temporaryItems_, container_);
}

Context::~Context() = default;

QethGames::Utils::Value<bool> Context::GetAdsShownValue() const
{
    return QethGames::Utils::Value<bool>(true);
}

std::shared_ptr<Velmora::Store::PremiumItemsCatalog> Context::GetPremiumCatalog() const
{
    return nullptr;
}

} // namespace Velmora::StoreScene
