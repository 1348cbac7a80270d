// Reads the input as the "Statistics" record (an XML property list): loading never fails, and what it
// keeps is written and read back the same; the day's count is kept only on the saved day.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "framework/System/Calendar.h"
#include "game/Statistics/State.h"
#include "game/Statistics/UserIdentifier.h"
#include "platform/foundation/TimeZone.h"

namespace
{
// Time stands still, so both loads below see the same day and the day's count cannot drop out
// between them. With the zero offset used here, the value lies 53,200 seconds past midnight, at
// 14:46:40.
class FixedClock : public platform::foundation::WallClock
{
public:
    long long seconds() const override { return 1709650000; }
    long long microseconds() const override { return 1709650000LL * 1000000; }
};

// A constant answer keeps the two loads comparable: an identifier that varied could differ between
// them without any error in the record.
class FixedIdentifier : public Velmora::Statistics::IUserIdentifierProvider
{
public:
    std::string GetUserIdentifier() override { return "fuzz-identifier"; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora::Statistics;
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    auto calendar = std::make_shared<QethGames::System::DefaultCalendar>(
        platform::foundation::fixedOffsetTimeZone(0), std::make_shared<FixedClock>());
    const State::IdentifierSource identifier = [] { return std::make_unique<FixedIdentifier>(); };
    const std::shared_ptr<State> state = State::Load(calendar, dictionary, identifier);
    // The null test comes first because the other two read through the pointer. The last day must
    // be the fixed clock's midnight, whatever day the input named.
    if (state == nullptr || state->GetCharacter()->userIdentifier.empty() ||
        state->GetLastDayTime() != State::TodaysMidnight(*calendar))
        std::abort();
    kiln::ValueMap written;
    state->Save(written);
    // This load reads the saved form, not the input, so entries that the first load dropped do not
    // count as differences.
    const std::shared_ptr<State> again = State::Load(calendar, written, identifier);
    kiln::ValueMap rewritten;
    again->Save(rewritten);
    // The size compares only the number of top-level entries; the getters then compare the values
    // themselves.
    if (rewritten.size() != written.size() || again->GetGame()->games != state->GetGame()->games ||
        again->GetGame()->minigameVisits != state->GetGame()->minigameVisits ||
        again->GetAds()->rewardedVideosToday != state->GetAds()->rewardedVideosToday ||
        again->BalanceFlags() != state->BalanceFlags() ||
        again->GetCharacter()->userIdentifier != state->GetCharacter()->userIdentifier)
        std::abort();
    return 0;
}
