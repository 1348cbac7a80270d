/*
 * Converts the saved business record to and from a dictionary of parallel arrays, where position i
 * of each array belongs to business i. Load starts from the defaults and lays over them what it
 * can read. Update copies the manager's records in and Save writes the arrays out, so Update has
 * to run first for the document to hold current values.
 */
#include "game/Game/BusinessState.h"

#include "game/Game/IBusinessManager.h"
#include "game/Storage/Storage.h"

#include <optional>

namespace Velmora::Game
{

namespace
{

// Replaces out only if the key holds a vector in which every element converts. Values gather in a
// separate result, so one bad element leaves out as it was instead of half filled. The length is
// not checked and may differ from the default.
template <class T, class Reader>
void ReadArray(const kiln::ValueMap& dictionary, const char* key, std::vector<T>& out, Reader reader)
{
    const kiln::Value& value = Storage::Get(dictionary, key);
    if ((value.getType() & kiln::Value::KindMask) != kiln::Value::Vector)
        return;
    std::vector<T> result;
    result.reserve(value.asValueVector().size());
    for (const kiln::Value& element : value.asValueVector())
    {
        const auto converted = reader(element);
        if (!converted)
            return;
        result.push_back(*converted);
    }
    out = std::move(result);
}

template <class T> kiln::ValueVector WriteArray(const std::vector<T>& values)
{
    kiln::ValueVector result;
    result.reserve(values.size());
    // Copying each element as T turns the proxy objects of a bool vector into plain bools before
    // they become values.
    for (const T value : values)
        result.emplace_back(value);
    return result;
}

} // namespace

BusinessState::BusinessState()
    : bought(kBusinessCount, false), timers(kBusinessCount, 0), managers(kBusinessCount, false),
      levels(kBusinessCount, 0)
{
}

std::shared_ptr<BusinessState> BusinessState::Load(const kiln::ValueMap& dictionary)
{
    auto state = std::make_shared<BusinessState>();
    const auto readBool = [](const kiln::Value& value) { return Storage::ReadBool(value); };
    const auto readInt = [](const kiln::Value& value) { return Utils::ToOptionalInt(value); };
    ReadArray(dictionary, kBuyKey, state->bought, readBool);
    ReadArray(dictionary, kUpgradedKey, state->levels, readInt);
    ReadArray(dictionary, kCooldownKey, state->timers, readInt);
    ReadArray(dictionary, kManagerUsedKey, state->managers, readBool);

    // Read after kManagerUsedKey because it overrides those flags by position: 1 or more means a
    // manager, less means none. An array of 3 elements changes the first three flags and leaves
    // the rest.
    const kiln::Value& managersBought = Storage::Get(dictionary, kManagersBuyKey);
    if ((managersBought.getType() & kiln::Value::KindMask) == kiln::Value::Vector)
    {
        const kiln::ValueVector& elements = managersBought.asValueVector();
        for (std::size_t i = 0; i < elements.size() && i < static_cast<std::size_t>(kBusinessCount); ++i)
        {
            // The flags loaded above may be fewer than kBusinessCount, so the vector grows before
            // the write.
            if (i >= state->managers.size())
                state->managers.resize(i + 1, false);
            state->managers[i] = elements[i].asInt() >= 1;
        }
    }

    if (const auto adsTime = Storage::ReadDouble(Storage::Get(dictionary, kAdsTimeKey)))
        state->adsTime = *adsTime;
    return state;
}

void BusinessState::Save(kiln::ValueMap& document)
{
    document[kBuyKey] = WriteArray(bought);
    document[kUpgradedKey] = WriteArray(levels);
    document[kCooldownKey] = WriteArray(timers);
    document[kManagerUsedKey] = WriteArray(managers);
    document[kAdsTimeKey] = adsTime;
}

void BusinessState::Update(const IBusinessManager& manager)
{
    // Emptied first, so the array lengths follow the manager's list and not kBusinessCount.
    bought.clear();
    levels.clear();
    timers.clear();
    managers.clear();
    for (const Business& business : manager.GetBusinesses())
    {
        bought.push_back(business.isBought);
        levels.push_back(business.level);
        timers.push_back(business.timer);
        managers.push_back(business.hasManager);
    }
    adsTime = static_cast<double>(manager.GetAdsTimeToSave());
}

} // namespace Velmora::Game
