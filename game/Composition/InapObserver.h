#pragma once

// Follows one play-through and tells analytics what each purchase gave: from a purchase reported as
// purchased until a report that finished or failed, every named action the game runs is looked up in the
// content tables and each matching row is reported with the purchase's local identifier. It changes
// nothing in the game. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/HandlerRegistration.h"
#include "framework/BillingLib/Billing.h"
#include "game/Game/TurnPerformer.h"

namespace Velmora
{
class IBalance;
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Statistics
{
class IInappExecutingReporter;
} // namespace Velmora::Statistics

namespace Velmora::FullVersion
{

class InapObserver final : public Game::ITurnHandler, public BillingLib::Store::IPurchaseHandler
{
public:
    // Registers with the turn performer when there is one.
    InapObserver(std::shared_ptr<SettingsContext> settings, std::shared_ptr<IBalance> balance,
                 std::shared_ptr<Game::ITurnPerformer> performer);
    ~InapObserver() override;
    InapObserver(const InapObserver&) = delete;
    InapObserver& operator=(const InapObserver&) = delete;

    // Without a reporter nothing is reported.
    void SetReporter(std::shared_ptr<Statistics::IInappExecutingReporter> reporter);
    // Leaves the earlier processor and joins the new one.
    void SetPurchaseProcessor(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor);

    void OnPerformed(std::string_view name) override;

    using BillingLib::Store::IPurchaseHandler::OnUpdated;
    void OnUpdated(const BillingLib::Store::Transaction& transaction) override;
    void OnFinished(const BillingLib::Store::Transaction& transaction) override;
    void OnFailed(const BillingLib::Store::Transaction& transaction) override;

    // The lines reported for one action, one list per matching row, in the tables' order.
    static std::vector<std::vector<std::string>> Describe(const SettingsContext& settings,
                                                          std::string_view name, long long balance);

    const std::string& GetUniqueId() const { return uniqueId_; }
    // The processor it hears the purchases from; empty before one is joined.
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> GetPurchaseProcessor() const
    {
        return purchases_.IsRegistered() ? purchases_.GetSource() : nullptr;
    }

private:
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<Statistics::IInappExecutingReporter> reporter_;
    std::shared_ptr<SettingsContext> settings_;
    std::string uniqueId_;
    HandlerRegistration<Game::ITurnPerformer, Game::ITurnHandler> turns_;
    HandlerRegistration<BillingLib::Store::IPurchaseProcessor, BillingLib::Store::IPurchaseHandler>
        purchases_;
};

} // namespace Velmora::FullVersion
