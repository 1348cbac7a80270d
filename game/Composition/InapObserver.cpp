/*
 * Links purchases to the actions that run while they are open. The transaction callbacks set or
 * clear one stored identifier, and OnPerformed reports only while it is filled. Describe does the
 * table lookup without touching the observer's state and leaves the wording of coins, timed items
 * and bundles to small helpers. A later purchased update replaces the identifier held before.
 */
#include "game/Composition/InapObserver.h"

#include <cstdio>
#include <utility>

#include "game/Game/IBalance.h"
#include "game/Settings/Balance.h"
#include "game/Settings/SettingsContext.h"
#include "game/Settings/Store.h"
#include "game/Statistics/IPurchaseReporter.h"
#include "game/Store/Premium.h"

namespace Velmora::FullVersion
{
namespace
{

using Lines = std::vector<std::string>;

// Hours as "%f" prints them: six decimals.
std::string Hours(double hours)
{
    char text[64];
    // snprintf returns the length the full text needs, so 64 or more means it was cut short and a
    // negative value means it failed; both give "inf". 1.5 gives "1.500000".
    const int length = std::snprintf(text, sizeof text, "%f", hours);
    return length > 0 && static_cast<std::size_t>(length) < sizeof text
               ? std::string(text, static_cast<std::size_t>(length))
               : std::string("inf");
}

void AddCoins(Lines& lines, long long coins, long long balance)
{
    // Amounts below 1 add no line, and the balance is then left out too.
    if (coins >= 1)
        lines.push_back("Coins:" + std::to_string(coins) + " Balance:" + std::to_string(balance));
}

Lines Timed(std::string_view name, double hours)
{
    // The comparison is exact, so only the ForEver constant itself counts as unlimited; a duration
    // of 2 ends in "Time:2.000000".
    if (hours == Store::ForEver)
        return {"Item:" + std::string(name) + " Time: Unlim"};
    return {"Item:" + std::string(name) + " Time:" + Hours(hours)};
}

// Writes a line only for the parts the row has, in this fixed order. 500 coins and NoAds at a
// balance of 700 give "Coins:500 Balance:700" and then "NoAds"; a row with no parts gives an empty
// list.
Lines Bundle(const Settings::BestStoreItem& row, long long balance)
{
    Lines lines;
    AddCoins(lines, row.Coins, balance);
    if (!row.FirstItemId.empty())
        lines.push_back("Item:" + row.FirstItemId);
    if (!row.SecondItemId.empty())
        lines.push_back("Item:" + row.SecondItemId);
    if (row.IncomeTime != 0.0)
        lines.push_back("IncreaseIncome Time:" + Hours(row.IncomeTime));
    if (row.WelfareTime != 0.0)
        lines.push_back("DecreaseWelfare Time:" + Hours(row.WelfareTime));
    if (row.NoAds)
        lines.emplace_back("NoAds");
    if (row.PriorityPass)
        lines.emplace_back("PrioryPass");
    return lines;
}

} // namespace

// turns_ is declared after the pointers and the identifier, so these exist before the observer
// joins the performer and are destroyed after it leaves.
InapObserver::InapObserver(std::shared_ptr<SettingsContext> settings, std::shared_ptr<IBalance> balance,
                           std::shared_ptr<Game::ITurnPerformer> performer)
    : balance_(std::move(balance)), settings_(std::move(settings)), turns_(std::move(performer), this)
{
}

InapObserver::~InapObserver() = default;

void InapObserver::SetReporter(std::shared_ptr<Statistics::IInappExecutingReporter> reporter)
{
    reporter_ = std::move(reporter);
}

void InapObserver::SetPurchaseProcessor(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor)
{
    // The empty registration releases the old one before the new one is constructed. A single
    // assignment would build the new one first, leaving both in place for a moment, even on the
    // same processor.
    purchases_ =
        HandlerRegistration<BillingLib::Store::IPurchaseProcessor, BillingLib::Store::IPurchaseHandler>();
    purchases_ =
        HandlerRegistration<BillingLib::Store::IPurchaseProcessor, BillingLib::Store::IPurchaseHandler>(
            std::move(processor), this);
}

void InapObserver::OnUpdated(const BillingLib::Store::Transaction& transaction)
{
    // Updates in other states leave the identifier as it is.
    if (transaction.state == BillingLib::Store::Transaction::State::Purchased)
        uniqueId_ = transaction.localIdentifier;
}

void InapObserver::OnFinished(const BillingLib::Store::Transaction&)
{
    uniqueId_.clear();
}

void InapObserver::OnFailed(const BillingLib::Store::Transaction&)
{
    uniqueId_.clear();
}

void InapObserver::OnPerformed(std::string_view name)
{
    if (reporter_ == nullptr || uniqueId_.empty() || settings_ == nullptr)
        return;
    // The balance is read once per action, so all its lists quote the same figure, or 0 when there
    // is no balance object. A name that matches no row reports nothing.
    for (const Lines& lines :
         Describe(*settings_, name, balance_ != nullptr ? balance_->GetCoins().Get() : 0))
        reporter_->ReportExecuted(uniqueId_, lines);
}

std::vector<Lines> InapObserver::Describe(const SettingsContext& settings, std::string_view name,
                                          long long balance)
{
    std::vector<Lines> reports;
    // The searches don't stop at the first match, so one name can give several reports. Missing
    // balance settings skip only this table group.
    if (settings.balance != nullptr)
        for (const Settings::Balance::InventoryTable& table : settings.balance->InventoryItems)
            for (const Settings::InventoryItem& row : table.Items)
                if (row.Id == name)
                    reports.push_back({"Item:" + std::string(row.Id)});
    const Settings::Store* store = settings.store.get();
    // Inventory matches found so far are still returned.
    if (store == nullptr)
        return reports;
    const auto coins = [&](const std::vector<Settings::CoinsStoreItem>& rows)
    {
        for (const Settings::CoinsStoreItem& row : rows)
            if (row.Id == name)
            {
                // A matching row with fewer than 1 coin still adds its list, which is then empty.
                Lines lines;
                AddCoins(lines, row.Coins, balance);
                reports.push_back(std::move(lines));
            }
    };
    coins(store->Coins);
    // The list holds pointers so that the tables are not copied into it.
    for (const std::vector<Settings::SubscriptionStoreItem>* table :
         {&store->IncomeBoosts, &store->WelfareBoosts, &store->PremiumInvestition9,
          &store->PremiumInvestition8})
        for (const Settings::SubscriptionStoreItem& row : *table)
            if (row.Id == name)
                reports.push_back(Timed(row.Id, row.Duration));
    for (const Settings::SubscriptionStoreItem& row : store->GetSubscriptions())
        if (row.Id == name)
            reports.push_back(Timed(row.Id, row.Duration));
    // This is a single row, not a table, so it adds at most one report.
    if (store->Immortal.Id == name)
    {
        Lines lines{"Item:" + std::string(store->Immortal.Id)};
        AddCoins(lines, store->Immortal.Coins, balance);
        if (store->Immortal.FullWelfare)
            lines.emplace_back("Wellfare Restored");
        reports.push_back(std::move(lines));
    }
    for (const std::vector<Settings::BestStoreItem>* table : {&store->Kits, &store->Offers})
        for (const Settings::BestStoreItem& row : *table)
            if (row.Id == name)
                reports.push_back(Bundle(row, balance));
    // One row type serves three tables, and the flag decides how Value is read: 5 gives "Years
    // Added:5" with years set and a coins line without it. Values below 1 leave the list empty.
    const auto simple = [&](const std::vector<Settings::SimpleStoreItem>& rows, bool years)
    {
        for (const Settings::SimpleStoreItem& row : rows)
            if (row.Id == name)
            {
                Lines lines;
                if (years && row.Value >= 1)
                    lines.push_back("Years Added:" + std::to_string(row.Value));
                else if (!years)
                    AddCoins(lines, static_cast<long long>(row.Value), balance);
                reports.push_back(std::move(lines));
            }
    };
    simple(store->Collections, false);
    simple(store->Characters, false);
    simple(store->Rejuvenation, true);
    return reports;
}

} // namespace Velmora::FullVersion
