// Reads the input as one saved game's dictionary (an XML property list) and opens the mini-game record
// ("MinigameKey"), the return reward's time ("ReturnRewardTime") and the rate-app record ("RateApp") over
// it, as a play-through does: a damaged record never fails, the slot context over it saves a record that
// loads back to the same values, the return reward is never due for a time no clock can reach, and a
// rate-app record that loads saves one that loads back with the same status and times; the money
// clicker restored from the record has its bar, its refill wait and its reward within their bounds, and
// what it saves back restores within them too.
#include "engine/platform/FileUtils.h"
#include "framework/System/Calendar.h"
#include "game/FullVersion/MinigameState.h"
#include "game/RateApp/RateApp.h"
#include "game/ReturnReward/Context.h"
#include "game/RurirodeScene/Context.h"
#include "game/RurirodeScene/GameManager.h"
#include "game/Settings/SettingsContext.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/Jackpot.h"
#include "game/Storage/Storage.h"
#include "platform/foundation/TimeZone.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace
{

class Clock : public platform::foundation::WallClock
{
public:
    long long seconds() const override { return 1'700'000'000; }
    long long microseconds() const override { return 1'700'000'000'000'000; }
};

bool Same(const Velmora::FullVersion::MinigameState& a, const Velmora::FullVersion::MinigameState& b)
{
    return a.slotBoostCount == b.slotBoostCount && a.slotWinStep == b.slotWinStep &&
           a.slotAdsCount == b.slotAdsCount && a.x2Count == b.x2Count && a.jackpot3Index == b.jackpot3Index &&
           a.jackpot3Spins == b.jackpot3Spins && a.rurirodeAdsTime == b.rurirodeAdsTime &&
           a.rurirodeEnergy == b.rurirodeEnergy;
}

// The clicker's figures within their bounds: a damaged record neither locks nor speeds it for good.
bool Bounded(const Velmora::RurirodeScene::GameManager& manager)
{
    using Constants = Velmora::RurirodeScene::Constants;
    return manager.GetEnergy() >= 0 && manager.GetEnergy() <= Constants::energyCapacity &&
           manager.GetEnergyRestoreSecondsLeft() <= Constants::energyRestoreDelay &&
           manager.GetRewardSecondsLeft() <= static_cast<int>(Constants::rewardDuration) &&
           manager.GetPendingCoins() >= 0;
}

bool SameTime(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b || (std::isnan(*a) && std::isnan(*b)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora;
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    static const auto calendar = std::make_shared<QethGames::System::DefaultCalendar>(
        platform::foundation::fixedOffsetTimeZone(0), std::make_shared<Clock>());
    // The clicker ranks jobs by the tables' library; without a job it earns nothing either way.
    static const auto tables = std::make_shared<SettingsContext>();

    const kiln::Value& nested = Storage::Get(dictionary, "MinigameKey");
    const kiln::ValueMap empty;
    const bool isMap = (nested.getType() & kiln::Value::KindMask) == kiln::Value::Map;
    const auto record = FullVersion::MinigameState::Load(isMap ? nested.asValueMap() : empty);
    kiln::ValueMap saved;
    {
        OLSlots::GameContext context(calendar, record, nullptr);
        if (context.GetJackpot() < 0 || context.GetJackpotContext()->GetStage() < 0)
            std::abort();
        context.CountJackpotSpin();
        saved = Storage::MakeDocument(*record);
    }
    const auto reloaded = FullVersion::MinigameState::Load(saved);
    if (!Same(*record, *reloaded))
        std::abort();

    for (int pass = 0; pass < 2; ++pass)
    {
        const auto clicked = FullVersion::MinigameState::Load(saved);
        RurirodeScene::Context clicker(tables, calendar, nullptr, nullptr, nullptr, clicked, nullptr);
        const std::shared_ptr<RurirodeScene::GameManager>& manager = clicker.GetManager();
        if (manager == nullptr || !Bounded(*manager))
            std::abort();
        manager->SetClick(true);
        manager->SetClick(false);
        manager->ApplySecondTick();
        if (!Bounded(*manager))
            std::abort();
        clicker.SaveState();
        saved = Storage::MakeDocument(*clicked);
    }

    const auto state = ReturnReward::State::Load(dictionary, calendar);
    const ReturnReward::Context reward(nullptr, calendar, nullptr, state);
    if (state->time > 2.0e18 && reward.IsRewardDue())
        std::abort();
    (void)Storage::MakeDocument(*state);

    const kiln::Value& rate = Storage::Get(dictionary, "RateApp");
    const bool rateIsMap = (rate.getType() & kiln::Value::KindMask) == kiln::Value::Map;
    if (const auto rateState = RateAppDialog::State::Load(rateIsMap ? rate.asValueMap() : empty))
    {
        const RateAppDialog::Context context(nullptr, rateState, nullptr);
        (void)context.GetScheduler()->IsTimeToAsk("", 0.0);
        const auto again = RateAppDialog::State::Load(Storage::MakeDocument(*rateState));
        if (again == nullptr || again->status != rateState->status ||
            !SameTime(again->nextTime, rateState->nextTime) ||
            again->nextRequestPoint != rateState->nextRequestPoint)
            std::abort();
    }
    return 0;
}
