/*
 * Builds the list that binds each purchasable identifier to the action that delivers it.
 * GetIAPActions walks the store and balance tables once and asks the action factory for most
 * actions straight away; bundles, daily bonuses, the subscription and the Immortal product get
 * lambdas that call the factory or the ad effects only when they run. Such lambdas can outlive the
 * call, so they copy their rows and share ownership of what they use, except for Settings itself,
 * which is held weakly. An identifier found in two tables is added twice, as nothing here merges
 * entries.
 */
#include "game/Game/ActionFactory.h"
#include "game/Game/IAdEffects.h"
#include "game/Game/Settings.h"
#include "game/Settings/Store.h"
#include "game/Utils/Sequence.h"

namespace Velmora::Game
{

namespace
{

// Runs a kit or an offer: coins, the named inventory items, then the advertising effects.
Action MakeBundleAction(std::shared_ptr<IActionFactory> factory, Velmora::Settings::BestStoreItem bundle,
                        std::shared_ptr<const Velmora::Settings::Balance> balance,
                        std::shared_ptr<IAdEffects> ads)
{
    // Everything is moved into the closure, so the action does not depend on the caller's
    // variables still existing when it runs.
    return [factory = std::move(factory), bundle = std::move(bundle), balance = std::move(balance),
            ads = std::move(ads)]
    {
        // The factory only returns an action, and the trailing parentheses run it. A bundle with 0
        // coins skips this step.
        if (bundle.Coins >= 1)
            factory->Add(Coins(bundle.Coins), false)();
        for (const std::string* id : {&bundle.FirstItemId, &bundle.SecondItemId})
        {
            // A bundle may name one item, two or none. Without a balance there are no rows to
            // search, yet the coins and the ad effects still apply.
            if (id->empty() || balance == nullptr)
                continue;
            // The index of a table is its inventory category, so reordering the tables would
            // change the category of the item handed over.
            for (std::size_t category = 0; category < balance->InventoryItems.size(); ++category)
            {
                for (const auto& row : balance->InventoryItems[category].Items)
                {
                    // The search does not stop at the first hit: an identifier present in two
                    // tables is activated once for each, and so is one named in both bundle
                    // fields.
                    if (row.Id == *id)
                        factory->Activate(ToInventoryItem(row, static_cast<InventoryCategory>(category)))();
                }
            }
        }
        // Comes after the coins and items, so a missing ad policy costs the buyer only the ad
        // effects.
        if (ads == nullptr)
            return;
        if (bundle.NoAds)
            ads->DisableAds();
        if (bundle.PriorityPass)
            ads->EnableRewardedVideoSkip();
    };
}

} // namespace

ActionPairs Settings::GetIAPActions(const std::shared_ptr<IActionFactory>& factory,
                                    const std::shared_ptr<IAdEffects>& ads) const
{
    ActionPairs actions;
    if (factory == nullptr || store == nullptr)
        return actions;
    // A weak pointer lets the stored actions exist without keeping Settings alive.
    // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns the object.
    const std::weak_ptr<const Settings> settings = shared_from_this();
    const IActionFactory& f = *factory;

    for (const auto& row : store->Coins)
        actions.emplace_back(std::string(row.Id), f.Add(Coins(row.Coins), false));
    for (const auto& row : store->DailyBonus)
    {
        // Unlike the coin rows above, this asks the factory for its action at each run. The
        // captured shared_ptr keeps the factory alive until then.
        actions.emplace_back(std::string(row.Id),
                             [factory, row, settings] { factory->Add(Coins(row.Coins), true)(); });
    }
    const std::vector<Velmora::Settings::SubscriptionStoreItem> subscriptions = store->GetSubscriptions();
    // front() on an empty list is undefined, hence the test. Only the first subscription gets an
    // action, which does nothing when there is no ad policy.
    if (!subscriptions.empty())
    {
        actions.emplace_back(std::string(subscriptions.front().Id),
                             [ads]
                             {
                                 if (ads)
                                     ads->DisableAds();
                             });
    }
    for (const auto& bundle : store->Kits)
        actions.emplace_back(bundle.Id, MakeBundleAction(factory, bundle, balance, ads));
    if (balance)
    {
        for (const auto& row : balance->Educations)
        {
            // Only premium educations are sold here. The purchase activates the course and
            // completes it, both on the same converted item.
            if (!row.IsPremium)
                continue;
            const EducationItem item = ToEducationItem(row);
            actions.emplace_back(std::string(row.Id), Utils::Sequence(f.Activate(item), f.Complete(item)));
        }
        for (std::size_t category = 0; category < balance->InventoryItems.size(); ++category)
        {
            for (const auto& row : balance->InventoryItems[category].Items)
            {
                // Every inventory row gets an action, with no premium test such as educations and
                // investitions have.
                actions.emplace_back(
                    std::string(row.Id),
                    f.Activate(ToInventoryItem(row, static_cast<InventoryCategory>(category))));
            }
        }
        for (const auto& row : balance->Investitions)
        {
            if (row.IsPremium)
                actions.emplace_back(std::string(row.Id), f.Activate(ToInvestitionItem(row)));
        }
    }
    for (const auto& bundle : store->Offers)
        actions.emplace_back(bundle.Id, MakeBundleAction(factory, bundle, balance, ads));
    for (const auto& row : store->Collections)
        actions.emplace_back(std::string(row.Id), f.SetGarage(std::string(row.Id)));
    for (const auto& row : store->Characters)
        actions.emplace_back(std::string(row.Id), f.SetCharacters(std::string(row.Id)));
    // The value is widened to long long before it is brought into the 32-bit range.
    for (const auto& row : store->Rejuvenation)
        actions.emplace_back(std::string(row.Id),
                             f.AddLifeYears(SaturateToInt32(static_cast<long long>(row.Value))));

    const Velmora::Settings::ItemsStoreItem item = store->Immortal;
    // Coins and welfare need only the factory. The item is looked up through the weak pointer when
    // the action runs, so if Settings is gone by then, or the lookup finds nothing, the buyer
    // still gets the rest.
    actions.emplace_back(std::string(item.Id),
                         [settings, factory, item]
                         {
                             factory->Add(Coins(item.Coins), false)();
                             if (item.FullWelfare)
                             {
                                 factory->Set(Parameter{Parameter::Type::Health, 100.0})();
                                 factory->Set(Parameter{Parameter::Type::Happiness, 100.0})();
                             }
                             if (const auto owner = settings.lock())
                             {
                                 const std::vector<InventoryItem> found =
                                     owner->GetInventoryItems({item.ItemId});
                                 if (!found.empty())
                                     factory->Activate(found.front())();
                             }
                         });
    return actions;
}

} // namespace Velmora::Game
