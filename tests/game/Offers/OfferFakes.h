/*
 * Lets a test act as the store, the jobs, the advertising and the daily bonus by calling one
 * method, which tells the registered handlers before it returns. Where a trigger changes a field,
 * it does so before notifying, so a handler that reads back sees the new state. Writing a public
 * field directly tells nobody; the code under test notices it at its next look. FakeStore hands
 * out the same instances it exposes as fields, so a test and the code it drives work on the same
 * objects. Handlers are registered as plain pointers and have to be removed before they die.
 */
#pragma once

// Small stand-ins of the store and the play-through for the offers' tests: a purchase processor that
// reports what the test says, a products list, the store context over them, job slots that tell their
// handlers, an interstitial and a daily bonus moved by hand.

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/HandlerList.h"
#include "framework/BillingLib/Billing.h"
#include "game/Ads/IInterstitial.h"
#include "game/DailyBonusScene/DailyBonus.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/IPremium.h"
#include "game/Store/Store.h"
#include "tests/game/HeldJobs.h"

namespace Velmora::Offers::Testing
{

using BillingLib::Store::Transaction;

// A purchase is only recorded here. No result reaches the handlers until the test calls Report,
// Finish or Buy.
struct FakeProcessor final : BillingLib::Store::IPurchaseProcessor
{
    void Purchase(const BillingLib::Store::Product& product, const std::function<void()>& completion) override
    {
        purchases.push_back(product.name);
        // Kept and not called, so the purchase stays in progress as far as the caller can tell.
        completions.push_back(completion);
    }
    void Restore(const std::function<void()>& completion) override
    {
        // There is nothing to restore, so it ends at once without a report. Calling an empty
        // std::function would throw, hence the check.
        if (completion)
            completion();
    }
    void HandleUnfinishedTransactions() override {}
    void Finish(const Transaction& transaction) override
    {
        handlers.Notify([&](BillingLib::Store::IPurchaseHandler* h) { h->OnFinished(transaction); });
    }
    void AddHandler(BillingLib::Store::IPurchaseHandler* handler) override { handlers.Add(handler, 0); }
    void RemoveHandler(BillingLib::Store::IPurchaseHandler* handler) override { handlers.Remove(handler); }

    // Sends the update alone, without the finish. The id is the same by default, so a test that
    // needs a second, distinct transaction passes its own.
    void Report(const std::string& product, Transaction::State state, std::string id = "T1")
    {
        const Transaction transaction(std::move(id), "local", product, state);
        handlers.Notify([&](BillingLib::Store::IPurchaseHandler* h) { h->OnUpdated(transaction); });
    }
    // Reported purchased, then finished, as the game's purchase handler finishes it.
    void Buy(const std::string& product, std::string id = "T1")
    {
        // The id is copied here because the next line moves it away.
        Report(product, Transaction::State::Purchased, id);
        Finish(Transaction(std::move(id), "local", product, Transaction::State::Purchased));
    }

    HandlerList<BillingLib::Store::IPurchaseHandler> handlers;
    std::vector<std::string> purchases;
    std::vector<std::function<void()>> completions;
};

struct FakeProducts final : BillingLib::Store::IProductsList
{
    int GetCount() const override { return static_cast<int>(products.size()); }
    const BillingLib::Store::Product& Get(int index) const override
    {
        // An index out of range throws; a negative one becomes a huge unsigned value and throws as
        // well.
        return products.at(static_cast<std::size_t>(index));
    }
    bool IsLoaded() const override { return loaded; }
    void Load(std::function<void()> completion) override
    {
        // Set before the handlers are told, so one that asks IsLoaded from its callback gets true.
        // The completion comes last and may be empty.
        loaded = true;
        handlers.Notify([](BillingLib::Store::IProductsHandler* h) { h->OnLoaded(); });
        if (completion)
            completion();
    }
    void AddHandler(BillingLib::Store::IProductsHandler* handler) override { handlers.Add(handler, 0); }
    void RemoveHandler(BillingLib::Store::IProductsHandler* handler) override { handlers.Remove(handler); }

    // Neither marks the list as loaded nor tells the handlers, so a test can have prices in place
    // that have not answered yet.
    void AddProduct(const std::string& name, double dollars)
    {
        struct Dollars
        {
            std::string Print(double value, std::string_view currency) const
            {
                char text[64];
                // A string_view need not end in a zero, so its length is passed with it. 3.3 and
                // USD print as "3.30 USD"; a longer text would be cut to the buffer.
                std::snprintf(text, sizeof text, "%.2f %.*s", value, static_cast<int>(currency.size()),
                              currency.data());
                return std::string(text);
            }
        };
        const BillingLib::Store::Price::Formatter print{Dollars{}};
        // The first argument differs from the name, so code that takes one for the other finds no
        // product.
        products.emplace_back("id." + name, name, name, "", BillingLib::Store::Price("USD", print, dollars));
    }

    // Get returns references into this vector and adding may reallocate it, so products are added
    // before anyone keeps a reference.
    std::vector<BillingLib::Store::Product> products;
    HandlerList<BillingLib::Store::IProductsHandler> handlers;
    bool loaded = false;
};

// Owned is whatever name the test put in the list. Handlers are ignored, so a change is seen only
// when somebody asks.
struct FakePremium final : Store::IPremium
{
    bool IsActive(std::string_view name) const override
    {
        for (const std::string& owned : active)
            if (owned == name)
                return true;
        return false;
    }
    void AddHandler(Store::IPremiumHandler*) override {}
    void RemoveHandler(Store::IPremiumHandler*) override {}
    std::vector<std::string> active;
};

struct FakeStore final : FullVersion::StoreContext
{
    std::shared_ptr<Store::IPremium> GetPremium() const override { return premium; }
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> GetPurchaseProcessor() const override
    {
        return processor;
    }
    std::shared_ptr<BillingLib::Store::IProductsList> GetProductsList() const override { return products; }
    std::shared_ptr<Store::PremiumItemsCatalog> GetPremiumItemsCatalog() const override { return catalog; }

    // The fields keep their concrete types, through which tests reach Report, Buy and AddProduct;
    // the getters give out the interfaces.
    std::shared_ptr<FakeProcessor> processor = std::make_shared<FakeProcessor>();
    std::shared_ptr<FakeProducts> products = std::make_shared<FakeProducts>();
    std::shared_ptr<FakePremium> premium = std::make_shared<FakePremium>();
    std::shared_ptr<Store::PremiumItemsCatalog> catalog = std::make_shared<Store::PremiumItemsCatalog>();
};

// Job slots that tell their handlers of each change, early and then late.
class Jobs final : public Velmora::Testing::HeldJobs
{
public:
    void AddHandler(Game::IJobHandler* handler) override { handlers.Add(handler, 0); }
    void RemoveHandler(Game::IJobHandler* handler) override { handlers.Remove(handler); }
    void Take(const std::string& id)
    {
        Game::JobItem item;
        item.id = id;
        // The new job is in place before anyone is told. Every handler gets the early call before
        // the first one gets the late call, and taking the same job again tells them again.
        held = item;
        handlers.Notify([this](Game::IJobHandler* h) { h->OnChangedEarly(*this); });
        handlers.Notify([this](Game::IJobHandler* h) { h->OnChanged(*this); });
    }
    HandlerList<Game::IJobHandler> handlers;
};

struct FakeInterstitial final : Ads::IInterstitial
{
    void AddHandler(Ads::IInterstitialHandler* handler) override { handlers.Add(handler, 0); }
    void RemoveHandler(Ads::IInterstitialHandler* handler) override { handlers.Remove(handler); }
    // One call stands for one finished interstitial; counting them is left to the handlers.
    void Finish()
    {
        handlers.Notify([](Ads::IInterstitialHandler* h) { h->OnFinish(); });
    }
    HandlerList<Ads::IInterstitialHandler> handlers;
};

// The ladder's current rung and whether its reward waits; MoveTo tells the list.
struct FakeBonus final : DailyBonusScene::IDailyBonus
{
    // Without a current day the next one is 0; after MoveTo(2, ...) it is 3.
    int GetNextDay() const override { return today.value_or(-1) + 1; }
    std::optional<int> GetToday() const override { return today; }
    bool IsActive() const override { return active; }
    // Only clears the flag, and tells no handler.
    void Activate() override { active = false; }
    bool IsNextDayRewarded() const override { return true; }
    void AddHandler(DailyBonusScene::IBonusHandler* handler) override { handlers.Add(handler, 0); }
    void RemoveHandler(DailyBonusScene::IBonusHandler* handler) override { handlers.Remove(handler); }
    void MoveTo(int day, bool rewardWaits)
    {
        today = day;
        active = rewardWaits;
        handlers.Notify([](DailyBonusScene::IBonusHandler* h) { h->OnDayChanged(); });
    }
    std::optional<int> today;
    bool active = false;
    HandlerList<DailyBonusScene::IBonusHandler> handlers;
};

} // namespace Velmora::Offers::Testing
