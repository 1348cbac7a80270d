#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Text/Formatter.h"
#include "framework/Utils/Value.h"
#include "game/DailyBonusScene/DailyBonus.h"
#include "game/DailyBonusScene/DayList.h"
#include "game/Quantities/Coins.h"

namespace Velmora
{
struct SettingsContext;
class TextContext;
} // namespace Velmora

namespace Velmora::DailyBonusScene
{

// The dialog's formatters and the texts of its rungs, the factory of its day list and the value the
// main screen reads. Main thread only.
class Context
{
public:
    static constexpr const char* kCoinsFormatKey = "DailyBonus.CoinsFormat";
    static constexpr const char* kDayFormatKey = "DailyBonusDayFormat";

    // Missing texts make their keys the templates; missing tables give no rungs.
    Context(std::shared_ptr<IDailyBonus> bonus, const std::shared_ptr<TextContext>& text,
            const std::shared_ptr<SettingsContext>& settings);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    std::shared_ptr<DayList> CreateDayList() const;
    // Whether the next day still pays: false only on the day of the last rung.
    QethGames::Utils::Value<bool> ActiveValue() const;

    const QethGames::Text::Formatter<Coins>& GetCoinsFormatter() const { return coins_; }
    const QethGames::Text::Formatter<int>& GetDayFormatter() const { return day_; }
    const QethGames::Text::Formatter<double>& GetTimeFormatter() const { return time_; }
    const std::vector<DayInfo>& GetDays() const { return days_; }
    const std::shared_ptr<IDailyBonus>& GetBonus() const { return bonus_; }

private:
    class ActiveSource;

    QethGames::Text::Formatter<Coins> coins_;
    QethGames::Text::Formatter<int> day_;
    QethGames::Text::Formatter<double> time_;
    std::vector<DayInfo> days_;
    std::shared_ptr<IDailyBonus> bonus_;
    std::shared_ptr<ActiveSource> active_;
};

} // namespace Velmora::DailyBonusScene
