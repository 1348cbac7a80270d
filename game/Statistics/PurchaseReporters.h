#pragma once

// Completed purchases as the clients see them: prices corrected to the reporting currency, the
// installation's purchase count as user properties, and the items an executed purchase granted. Main
// thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/Statistics/IPurchaseReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics
{

struct GameStatistics;

// A purchase in another currency than the reporting one (compared exactly) goes on in the reporting
// currency at the listed price of its product, 0 when the product is not listed.
class PurchaseReporterCurrencyCorrectionDecorator final : public IPurchaseReporter
{
public:
    using Prices = std::vector<std::pair<std::string, double>>;
    PurchaseReporterCurrencyCorrectionDecorator(std::shared_ptr<IPurchaseReporter> inner,
                                                const Prices& prices, std::string currency);

    void ReportPurchase(const PurchaseInfo& purchase) override;
    void ReportRestore() override;

private:
    std::shared_ptr<IPurchaseReporter> inner_;
    std::unordered_map<std::string, double> prices_;
    std::string currency_;
};

// Counts each purchase and sets "Paying" and "PayingCount".
class PurchaseCountPropertyReporter final : public IPurchaseReporter
{
public:
    PurchaseCountPropertyReporter(std::shared_ptr<IStatisticsReporter> client,
                                  std::shared_ptr<GameStatistics> game);

    void ReportPurchase(const PurchaseInfo& purchase) override;
    void ReportRestore() override {}

private:
    std::shared_ptr<IStatisticsReporter> client_;
    std::shared_ptr<GameStatistics> game_;
};

// "booster_receive" with "item0", "item1", … and "uniqueId".
class InappExecutingReporter final : public IInappExecutingReporter
{
public:
    explicit InappExecutingReporter(std::shared_ptr<IStatisticsReporter> client) : client_(std::move(client))
    {
    }
    InappExecutingReporter(const InappExecutingReporter&) = delete;
    InappExecutingReporter& operator=(const InappExecutingReporter&) = delete;
    virtual ~InappExecutingReporter() = default;

    void ReportExecuted(const std::string& uniqueId, const std::vector<std::string>& items) override;

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

} // namespace Velmora::Statistics
