/*
 * Handles what follows a store purchase: one reporter brings its currency and price into line
 * before passing it on, one counts it and marks the user as paying, and one sends the granted
 * items as an event. They do not call each other directly; each works through the reporter or
 * client it was given and skips the sending when that is null.
 */
#include "game/Statistics/PurchaseReporters.h"

#include <limits>

#include "engine/base/Log.h"
#include "game/Statistics/State.h"

namespace Velmora::Statistics
{

namespace
{
constexpr kiln::Logger logger{"ANALYTICS"};
}

PurchaseReporterCurrencyCorrectionDecorator::PurchaseReporterCurrencyCorrectionDecorator(
    std::shared_ptr<IPurchaseReporter> inner, const Prices& prices, std::string currency)
    : inner_(std::move(inner)), prices_(prices.begin(), prices.end()), currency_(std::move(currency))
{
}

void PurchaseReporterCurrencyCorrectionDecorator::ReportPurchase(const PurchaseInfo& purchase)
{
    if (!inner_)
        return;
    if (purchase.currency == currency_)
    {
        inner_->ReportPurchase(purchase);
        return;
    }
    // Works on a copy because the caller's purchase is const; the product id and transaction stay
    // as they were. The price comes from the table by product id, not from a conversion of the
    // amount paid.
    PurchaseInfo corrected = purchase;
    corrected.currency = currency_;
    const auto found = prices_.find(purchase.productId);
    if (found == prices_.end())
        logger.warning("no reporting price for \"{}\": reported at 0", purchase.productId);
    corrected.price = found != prices_.end() ? found->second : 0.0;
    inner_->ReportPurchase(corrected);
}

void PurchaseReporterCurrencyCorrectionDecorator::ReportRestore()
{
    if (inner_)
        inner_->ReportRestore();
}

PurchaseCountPropertyReporter::PurchaseCountPropertyReporter(std::shared_ptr<IStatisticsReporter> client,
                                                             std::shared_ptr<GameStatistics> game)
    : client_(std::move(client)), game_(std::move(game))
{
}

void PurchaseCountPropertyReporter::ReportPurchase(const PurchaseInfo&)
{
    if (!game_)
        return;
    // At the largest int the count stops rising, but the properties are still sent.
    if (game_->inapps < std::numeric_limits<int>::max())
        ++game_->inapps;
    if (client_)
        client_->SetUserProperties(
            {{"Paying", kiln::Value(true)}, {"PayingCount", kiln::Value(game_->inapps)}});
}

void InappExecutingReporter::ReportExecuted(const std::string& uniqueId,
                                            const std::vector<std::string>& items)
{
    // Two items become "item0" and "item1" beside "uniqueId"; an empty list still sends the event,
    // with the id alone.
    kiln::ValueMap params;
    for (std::size_t i = 0; i < items.size(); ++i)
        params["item" + std::to_string(i)] = kiln::Value(items[i]);
    params["uniqueId"] = kiln::Value(uniqueId);
    if (client_)
        client_->ReportEvent("booster_receive", params);
}

} // namespace Velmora::Statistics
