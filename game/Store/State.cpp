/*
 * Converts the store record between its saved key-value document and memory. Load is lenient: it
 * drops entries it cannot read, counts them and still returns a usable State. Save replaces only
 * the record's own keys and leaves out those whose lists are empty, which Load reads back as
 * empty. TransactionIds, used for both identifier lists, keeps a bounded history without
 * duplicates.
 */
#include "game/Store/State.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/Storage/Storage.h"

namespace Velmora::Store
{
namespace
{

// Treats a key holding a None value like an absent one, so callers have a single null case.
const kiln::Value* Find(const kiln::ValueMap& map, const char* key)
{
    const auto found = map.find(key);
    return found == map.end() || found->second.getType() == kiln::Value::None ? nullptr : &found->second;
}

// An absent key gives an empty list and counts nothing. A value of the wrong type counts as one
// skip, and so does each element that is empty or not a string: a list of "a", "" and 5 gives "a"
// and two skips.
std::vector<std::string> ReadTexts(const kiln::ValueMap& document, const char* key, int& skipped)
{
    std::vector<std::string> texts;
    const kiln::Value* value = Find(document, key);
    if (value == nullptr)
        return texts;
    if (value->getType() != kiln::Value::Vector)
    {
        ++skipped;
        return texts;
    }
    for (const kiln::Value& element : value->asValueVector())
    {
        if (element.getType() == kiln::Value::String && !element.asString().empty())
            texts.push_back(element.asString());
        else
            ++skipped;
    }
    return texts;
}

// Only the product name is required. Other fields may be absent, but a game id, currency or price
// of the wrong type rejects the whole record, which the caller counts as one skip. Properties of
// the wrong type are merely ignored.
std::optional<Transaction> ReadTransaction(const kiln::Value& value)
{
    if (value.getType() != kiln::Value::Map)
        return std::nullopt;
    const kiln::ValueMap& map = value.asValueMap();
    const kiln::Value* name = Find(map, "ProductName");
    if (name == nullptr || name->getType() != kiln::Value::String || name->asString().empty())
        return std::nullopt;
    std::string gameId;
    if (const kiln::Value* game = Find(map, "GameID"))
    {
        if (game->getType() != kiln::Value::String)
            return std::nullopt;
        gameId = game->asString();
    }
    std::string currency;
    if (const kiln::Value* code = Find(map, "CurrencyCode"))
    {
        if (code->getType() != kiln::Value::String)
            return std::nullopt;
        currency = code->asString();
    }
    double price = 0.0;
    if (const kiln::Value* number = Find(map, "Price"))
    {
        const std::optional<double> read = Storage::ReadNumber(*number);
        if (!read)
            return std::nullopt;
        // An infinite or NaN price becomes 0 and the record is kept.
        price = std::isfinite(*read) ? *read : 0.0;
    }
    kiln::ValueMap properties;
    if (const kiln::Value* extra = Find(map, "Properties");
        extra != nullptr && extra->getType() == kiln::Value::Map)
        properties = extra->asValueMap();
    return Transaction(name->asString(), std::move(gameId), std::move(currency), std::move(properties),
                       price);
}

// Load and Save share these keys. Renaming one would leave the identifiers in existing documents
// unread, so their transactions would look new.
constexpr const char* GrantedKey = "GrantedTransactions";
constexpr const char* PerformedKey = "PerformedTransactions";

void WriteIds(kiln::ValueMap& document, const char* key, const TransactionIds& ids)
{
    // Erased first, so an empty list does not leave an older one behind in the document.
    document.erase(key);
    if (ids.Get().empty())
        return;
    kiln::ValueVector list;
    for (const std::string& identifier : ids.Get())
        list.emplace_back(identifier);
    document[key] = kiln::Value(std::move(list));
}

} // namespace

std::shared_ptr<State> State::Load(const kiln::ValueMap& document, int* skippedOut)
{
    auto state = std::make_shared<State>();
    int skipped = 0;
    state->nonConsumableItems = ReadTexts(document, "NonConsumableItems", skipped);
    if (const kiln::Value* subscriptions = Find(document, "Subscriptions"))
    {
        if (subscriptions->getType() == kiln::Value::Map)
        {
            for (const auto& [name, end] : subscriptions->asValueMap())
            {
                const std::optional<double> read = Storage::ReadNumber(end);
                // NaN is refused because it can be neither ordered by the sort below nor compared
                // with the time. Infinite ends are accepted.
                if (name.empty() || !read || std::isnan(*read))
                    ++skipped;
                else
                    state->subscriptions.emplace_back(name, *read);
            }
            // Orders the pairs by name, independent of the order in which the map yields them.
            std::sort(state->subscriptions.begin(), state->subscriptions.end());
        }
        else
        {
            ++skipped;
        }
    }
    if (const kiln::Value* transactions = Find(document, "Transactions"))
    {
        if (transactions->getType() == kiln::Value::Vector)
        {
            for (const kiln::Value& element : transactions->asValueVector())
            {
                if (std::optional<Transaction> transaction = ReadTransaction(element))
                    state->transactions.push_back(std::move(*transaction));
                else
                    ++skipped;
            }
        }
        else
        {
            ++skipped;
        }
    }
    // Passing through Add applies the bound and drops duplicates, neither of which counts as
    // skipped.
    for (const std::string& identifier : ReadTexts(document, GrantedKey, skipped))
        state->granted.Add(identifier);
    for (const std::string& identifier : ReadTexts(document, PerformedKey, skipped))
        state->performed.Add(identifier);
    if (skippedOut != nullptr)
        *skippedOut = skipped;
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    document.erase("NonConsumableItems");
    if (!nonConsumableItems.empty())
    {
        kiln::ValueVector names;
        for (const std::string& name : nonConsumableItems)
            names.emplace_back(name);
        document["NonConsumableItems"] = kiln::Value(std::move(names));
    }
    document.erase("Subscriptions");
    if (!subscriptions.empty())
    {
        kiln::ValueMap ends;
        // An endless end is written as the largest finite double, so the document holds no
        // infinity. SubscriptionPremium treats that value as endless too.
        for (const auto& [name, end] : subscriptions)
            ends[name] = kiln::Value(std::isinf(end) ? std::numeric_limits<double>::max() : end);
        document["Subscriptions"] = kiln::Value(std::move(ends));
    }
    document.erase("Transactions");
    if (!transactions.empty())
    {
        kiln::ValueVector list;
        for (const Transaction& transaction : transactions)
        {
            // The transaction's identifier is not written, and Load builds the record without one.
            // An empty game id is left out and comes back as empty.
            kiln::ValueMap map;
            map["ProductName"] = kiln::Value(transaction.productName);
            if (!transaction.gameId.empty())
                map["GameID"] = kiln::Value(transaction.gameId);
            map["CurrencyCode"] = kiln::Value(transaction.currencyCode);
            map["Price"] = kiln::Value(transaction.price);
            if (!transaction.properties.empty())
                map["Properties"] = kiln::Value(transaction.properties);
            list.emplace_back(std::move(map));
        }
        document["Transactions"] = kiln::Value(std::move(list));
    }
    WriteIds(document, GrantedKey, granted);
    WriteIds(document, PerformedKey, performed);
}

// An empty identifier never matches, so transactions without one are not mistaken for each other.
bool TransactionIds::Contains(const std::string& identifier) const
{
    return !identifier.empty() &&
           std::find(identifiers_.begin(), identifiers_.end(), identifier) != identifiers_.end();
}

// Identifiers stay in the order of their first addition; adding a known one again does not make it
// newer.
void TransactionIds::Add(const std::string& identifier)
{
    if (identifier.empty() || Contains(identifier))
        return;
    identifiers_.push_back(identifier);
    // Drops the oldest from the front. Starting from a full list, one addition gives Bound + 1
    // entries and removes exactly one.
    if (identifiers_.size() > Bound)
        identifiers_.erase(identifiers_.begin(),
                           identifiers_.begin() + static_cast<std::ptrdiff_t>(identifiers_.size() - Bound));
}

} // namespace Velmora::Store
