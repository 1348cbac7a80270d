/*
 * Stands in for a real purchase platform, so store tests decide what is priced, owned and loaded.
 * Tests fill the price table and entitlement set directly. Load and Activate then push the change
 * to the registered handlers, while purchases and restores coming the other way are only recorded.
 * The second class listens at the store's far end and keeps what it is told.
 */
#pragma once

// A scripted purchase processor for the store screen's model: prices from a table, entitlements from a set,
// and the purchases and restores it was asked for.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/StoreScene/Store.h"

namespace Velmora::StoreScene::Testing
{

class ScriptedProcessor final : public IPurchaseProcessor
{
public:
    bool IsLoaded() const override { return loaded; }
    // Only a factor above 1 scales the price: 1.49 with factor 2 gives 2.98, with factor 0.5 it
    // stays 1.49. An unpriced id yields a default Price.
    Price GetPrice(std::string_view id, double factor) const override
    {
        const auto found = prices.find(std::string(id));
        if (found == prices.end())
            return {};
        const double value = factor > 1.0 ? found->second * factor : found->second;
        return {value, "$" + Cents(value)};
    }
    // Ids without a price are skipped; if none is priced the result is a default Price, not
    // "$0.00".
    Price GetTotalPrice(const std::vector<std::string>& ids) const override
    {
        double total = 0.0;
        bool any = false;
        for (const std::string& id : ids)
            if (const auto found = prices.find(id); found != prices.end())
            {
                total += found->second;
                any = true;
            }
        return any ? Price{total, "$" + Cents(total)} : Price{};
    }
    bool IsActive(std::string_view id) const override { return active.contains(std::string(id)); }
    void Purchase(std::string_view id, const std::function<void()>& completion) override
    {
        purchased.emplace_back(id);
        if (completion)
            completion();
    }
    void Restore(const std::function<void()>&) override { ++restores; }
    void AddHandler(IPurchaseHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(IPurchaseHandler* handler) override { std::erase(handlers, handler); }

    // The platform answers: every handler hears of the loaded products.
    void Load()
    {
        loaded = true;
        // The loop runs over a copy, so a handler that adds or removes handlers while being told
        // does not invalidate the iteration.
        for (IPurchaseHandler* handler : std::vector(handlers))
            handler->OnLoadProducts(this);
    }
    // The product's entitlement becomes active.
    void Activate(const std::string& id)
    {
        active.insert(id);
        for (IPurchaseHandler* handler : std::vector(handlers))
            handler->OnPurchased(id);
    }

    // Adding 0.5 before the cast rounds to the nearest cent. The two digits are written
    // separately, so 3.05 gives "3.05" and not "3.5".
    static std::string Cents(double value)
    {
        const long long cents = static_cast<long long>(value * 100.0 + 0.5);
        std::string text = std::to_string(cents / 100) + ".";
        text += std::to_string(cents % 100 / 10) + std::to_string(cents % 10);
        return text;
    }

    bool loaded = false;
    std::map<std::string, double> prices;
    std::set<std::string> active;
    std::vector<std::string> purchased;
    int restores = 0;
    std::vector<IPurchaseHandler*> handlers;
};

// Every notice the store gives, in order.
class RecordingStoreHandler final : public IStoreHandler
{
public:
    void OnLoadProducts(Store*) override { ++loads; }
    void OnUpdateState(const Product& product) override { updates.emplace_back(product.id, product.state); }

    int loads = 0;
    std::vector<std::pair<std::string, State>> updates;
};

} // namespace Velmora::StoreScene::Testing
