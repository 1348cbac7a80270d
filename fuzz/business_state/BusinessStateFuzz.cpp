// Builds a business record from the input, restores the businesses from it and drives them.
#include "fuzz/support/ValueFromBytes.h"
#include "game/Game/Balance.h"
#include "game/Game/BusinessIncomeComponent.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/BusinessState.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/BusinessSettings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Velmora::Fuzz::ByteReader;
using Velmora::Fuzz::kPlainValueKinds;
using Velmora::Fuzz::PlainValue;

// Kinds below kPlainValueKinds are left to PlainValue; the switch adds a number written as text, a
// map without entries and a default-constructed value.
kiln::Value MakeScalar(ByteReader& in)
{
    const int kind = in.Byte() % 8;
    if (kind < kPlainValueKinds)
        return PlainValue(in, kind);
    switch (kind)
    {
    case 5:
        return kiln::Value(std::to_string(in.Scalar<int>()));
    case 6:
        return kiln::Value(kiln::ValueMap{});
    default:
        return kiln::Value();
    }
}

kiln::Value MakeValue(ByteReader& in)
{
    // One byte value in four gives a bare scalar, the others a list: 4 & 3 is 0, 5 & 3 is 1.
    if ((in.Byte() & 3) == 0)
        return MakeScalar(in);
    kiln::ValueVector vector;
    // 0 to 39 elements, so lists both shorter and longer than the table's 25 rows occur; input
    // that runs out ends the list early.
    const int count = in.Byte() % 40;
    for (int i = 0; i < count && !in.AtEnd(); ++i)
        vector.push_back(MakeScalar(in));
    return kiln::Value(std::move(vector));
}

// Cycles of 0, 1 and 2 months.
Velmora::Settings::BusinessSettings MakeTable()
{
    // Built on the first call and kept until the process ends, so the strings outlive every table
    // made from them.
    static const std::vector<std::string> kNames = []
    {
        std::vector<std::string> names;
        for (int i = 0; i < 25; ++i)
            names.push_back("Business_" + std::to_string(i + 1));
        return names;
    }();
    std::vector<Velmora::Settings::BusinessItem> rows;
    // Row 4, for example, is {4, "Business_5", 4000, 130, 1, 520, 5000}.
    for (int i = 0; i < 25; ++i)
        rows.push_back({i, kNames[static_cast<size_t>(i)], i * 1000, 50u + 20u * static_cast<unsigned>(i),
                        i % 3, 200u + 80u * static_cast<unsigned>(i), 5000});
    return Velmora::Settings::BusinessSettings(std::move(rows));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Velmora::Game;
    ByteReader in(data, size);
    static const char* const kKeys[] = {BusinessState::kBuyKey,      BusinessState::kUpgradedKey,
                                        BusinessState::kCooldownKey, BusinessState::kManagerUsedKey,
                                        BusinessState::kAdsTimeKey,  BusinessState::kManagersBuyKey};
    kiln::ValueMap document;
    // Up to 7 draws from 6 keys: some keys may stay absent, and one drawn twice keeps its later
    // value.
    const int keys = in.Byte() % 8;
    for (int i = 0; i < keys && !in.AtEnd(); ++i)
        document[kKeys[in.Byte() % 6]] = MakeValue(in);

    const auto state = BusinessState::Load(document);
    auto clock = std::make_shared<Velmora::RemoteCalendar>();
    // The time is set first, so the manager is built on a clock that has already received one.
    clock->OnTimeReceived(in.Scalar<double>());
    auto manager = std::make_shared<BusinessManager>(MakeTable(), clock, state);
    auto balance = std::make_shared<Velmora::Balance>(Velmora::Coins(in.Scalar<long long>()));
    BusinessIncomeComponent income(balance, manager);
    // Taken once the income component exists, so anything its construction might pay belongs to
    // the baseline. Each step is compared with this amount, not with the step before.
    const long long before = Velmora::RawCoins(balance->GetCoins());

    for (int step = 0; step < 64 && !in.AtEnd(); ++step)
    {
        // A byte of 0 to 255 becomes -100 to 155, so indexes below 0 and past the last row, 24,
        // are tried as well as valid ones (bytes 100 to 124).
        const int index = static_cast<int>(in.Byte()) - 100;
        switch (in.Byte() % 8)
        {
        case 0:
            manager->MakeTick();
            break;
        case 1:
            manager->ActivateBusiness(index);
            break;
        case 2:
            // The index is not checked first: Get is also asked for rows outside the table, and
            // its answer is passed straight on.
            manager->ActivateManager(manager->Get(index));
            break;
        case 3:
            manager->UpgradeBusiness(manager->Get(index));
            break;
        case 4:
            manager->ConsumeReward(index);
            break;
        case 5:
            manager->ManualSetBusinessTime(index, in.Scalar<int>());
            break;
        case 6:
            manager->DecreaseAdsTime(in.Scalar<int>());
            break;
        default:
            (void)manager->HasReadyBusiness();
            (void)manager->GetLastBoughtId();
            break;
        }
        // Income never takes coins away.
        if (Velmora::RawCoins(balance->GetCoins()) < before)
            __builtin_trap();
    }
    for (int i = 0; i < manager->GetCount(); ++i)
    {
        const Business* business = manager->Get(i);
        // Must hold whatever the record and the steps contained. Both ends of the timer's range
        // are allowed, so a timer equal to the cycle's days passes.
        if (business->timer < 0 || business->timer > business->GetCycleDays() || business->level < 0)
            __builtin_trap();
        (void)business->GetIncomePerCycle();
        (void)business->GetUpgradePrice();
        (void)business->GetAccumulatedIncome();
    }
    // Takes the driven manager through a full save and load. Only that it completes matters: the
    // reloaded state is not compared.
    state->Update(*manager);
    kiln::ValueMap saved;
    state->Save(saved);
    (void)BusinessState::Load(saved);
    return 0;
}
