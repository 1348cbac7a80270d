/*
 * Turns the store settings into a table of grants keyed by product name, and runs the matching
 * grant when the billing processor reports a transaction. CreateActions builds closures that share
 * the two premiums and look at them only when they run. PurchaseHandler indexes these closures,
 * registers itself with the processor and sends purchases and restores alike through Grant. Grant
 * checks and updates the granted identifiers in the shared State before it runs a closure, which
 * is how a repeated report is told from a new one.
 */
#include "game/Store/Grants.h"

#include "engine/base/Log.h"
#include "game/Settings/SettingsContext.h"
#include "game/Store/Premium.h"
#include "game/Store/State.h"

namespace Velmora::Store
{
namespace
{

constexpr kiln::Logger logger{"STORE"};

using NonConsumable = std::shared_ptr<NonConsumablePremium>;
using Subscriptions = std::shared_ptr<SubscriptionPremium>;

// Limited time is given by purchases only.
void AddTime(SubscriptionPremium& premium, std::string_view name, double hours, bool restored)
{
    // A row of 24 hours adds time when bought and nothing when restored. ForEver passes in both
    // cases, and adding it again leaves the end endless.
    if (!restored || hours >= ForEver)
        premium.Add(name, hours);
}

// The restored flag is ignored because owned names form a set: granting one again changes nothing
// and notifies nobody.
Action OwnName(const NonConsumable& premium, std::string name)
{
    return [premium, name = std::move(name)](bool)
    {
        if (premium != nullptr)
            premium->Add(name);
    };
}

// Grants both the shared premium and the product's own name, so either can be asked for later. A
// row whose Duration equals ForEver becomes two owned names; any other Duration becomes hours on
// the timed premium.
Action Subscription(const NonConsumable& owned, const Subscriptions& timed,
                    const Settings::SubscriptionStoreItem& row, std::string premium)
{
    std::string name(row.Id);
    if (row.Duration == ForEver)
        return [owned, premium = std::move(premium), name = std::move(name)](bool)
        {
            if (owned == nullptr)
                return;
            owned->Add(premium);
            owned->Add(name);
        };
    return [timed, premium = std::move(premium), name = std::move(name), hours = row.Duration](bool restored)
    {
        if (timed == nullptr)
            return;
        AddTime(*timed, premium, hours, restored);
        AddTime(*timed, name, hours, restored);
    };
}

Action Bundle(const NonConsumable& owned, const Subscriptions& timed, const Settings::BestStoreItem& row)
{
    return [owned, timed, row](bool restored)
    {
        // Ownership does not need the timed premium, so it is settled before the return below.
        if (row.IsPermanent && owned != nullptr)
            owned->Add(row.Id);
        if (timed == nullptr)
            return;
        // A time of zero means the bundle has no such part. With 24 hours bought, the shared
        // premium and the row's own name each get 24 hours.
        if (row.IncomeTime > 0.0)
        {
            AddTime(*timed, IPremium::IncomeSubscription, row.IncomeTime, restored);
            AddTime(*timed, row.Id, row.IncomeTime, restored);
        }
        if (row.WelfareTime > 0.0)
        {
            AddTime(*timed, IPremium::WelfareSubscription, row.WelfareTime, restored);
            AddTime(*timed, row.Id, row.WelfareTime, restored);
        }
        // The flags carry no duration, so they grant ForEver and call Add directly; AddTime would
        // let that value through on a restore too.
        if (row.NoAds)
            timed->Add(IPremium::AdsDisablerSubscription, ForEver);
        if (row.PriorityPass)
            timed->Add(IPremium::AdsPriorityPassSubscription, ForEver);
    };
}

} // namespace

Actions CreateActions(const std::shared_ptr<SettingsContext>& settings, const NonConsumable& nonConsumable,
                      const Subscriptions& subscriptions)
{
    Actions actions;
    // Without settings the list stays empty, and a handler built from it grants nothing.
    if (settings == nullptr || settings->store == nullptr || settings->balance == nullptr)
        return actions;
    const Settings::Store& store = *settings->store;
    const Settings::Balance& balance = *settings->balance;
    // The reference captures are used only during this call. Subscription copies the shared
    // pointers and the row's values into the closure that outlives it.
    const auto addSubscriptions =
        [&](const std::vector<Settings::SubscriptionStoreItem>& rows, const char* premium)
    {
        for (const Settings::SubscriptionStoreItem& row : rows)
            actions.emplace_back(std::string(row.Id),
                                 Subscription(nonConsumable, subscriptions, row, premium));
    };
    const auto addOwn = [&](std::string_view name)
    { actions.emplace_back(std::string(name), OwnName(nonConsumable, std::string(name))); };

    // The order below decides which grant survives when two sources use the same id, so moving a
    // loop can change what a product gives.
    addSubscriptions(store.IncomeBoosts, IPremium::IncomeSubscription);
    addSubscriptions(store.WelfareBoosts, IPremium::WelfareSubscription);
    addSubscriptions(store.PremiumInvestition8, IPremium::HealthSubscription);
    addSubscriptions(store.PremiumInvestition9, IPremium::HappinessSubscription);
    for (const Settings::EducationItem& item : balance.Educations)
        if (item.IsPremium)
            addOwn(item.Id);
    for (const Settings::Balance::InventoryTable& table : balance.InventoryItems)
        for (const Settings::InventoryItem& item : table.Items)
            if (item.IsPremium)
                addOwn(item.Id);
    for (const Settings::BestStoreItem& row : store.Kits)
        actions.emplace_back(row.Id, Bundle(nonConsumable, subscriptions, row));
    for (const Settings::BestStoreItem& row : store.Offers)
        actions.emplace_back(row.Id, Bundle(nonConsumable, subscriptions, row));
    for (const Settings::InvestitionItem& item : balance.Investitions)
        if (item.IsPremium)
            addOwn(item.Id);
    for (const Settings::SimpleStoreItem& row : store.Characters)
        addOwn(row.Id);
    actions.emplace_back(std::string(store.NoAds.Id), Subscription(nonConsumable, subscriptions, store.NoAds,
                                                                   IPremium::AdsDisablerSubscription));
    addOwn(store.VipSlot.Id);
    addOwn(store.SpeedUp.Id);
    addOwn(store.Immortal.Id);
    return actions;
}

PurchaseHandler::PurchaseHandler(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
                                 const Actions& actions, std::shared_ptr<State> state)
    : processor_(std::move(processor)), state_(std::move(state))
{
    // Empty names and empty functions are left out, so Grant can call whatever it finds without
    // another check.
    for (const auto& [name, action] : actions)
        if (!name.empty() && action)
            actions_.emplace(name, action);
    // Registration comes last, so a report arriving from here on finds the table filled.
    if (processor_ != nullptr)
        processor_->AddHandler(this);
}

PurchaseHandler::~PurchaseHandler()
{
    // The processor was given a plain pointer to this object, so it has to be withdrawn before the
    // object goes.
    if (processor_ != nullptr)
        processor_->RemoveHandler(this);
}

void PurchaseHandler::Grant(const BillingLib::Store::Transaction& transaction, bool restored)
{
    const auto found = actions_.find(transaction.product);
    // An unknown product returns before its identifier is recorded, so the transaction can still
    // grant once an action for it exists.
    if (found == actions_.end())
        return;
    if (state_ != nullptr)
    {
        if (state_->granted.Contains(transaction.identifier))
        {
            logger.info("\"{}\" was granted before: transaction {}", transaction.product,
                        transaction.identifier);
            return;
        }
        // Recorded before the action runs: if a premium's handler causes the same transaction to
        // be reported again, that nested call stops at the check above.
        state_->granted.Add(transaction.identifier);
    }
    found->second(restored);
}

} // namespace Velmora::Store
