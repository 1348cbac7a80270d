/*
 * Keeps one state per rung and tells the cells when it changes. The constructor takes a first
 * reading through StateOf, then the nested handler follows the bonus: a day turn recomputes all
 * rungs, an activation touches today's alone.
 */
#include "game/DailyBonusScene/DayList.h"

#include <utility>

namespace Velmora::DailyBonusScene
{

std::string_view ToString(DayState state)
{
    switch (state)
    {
    case DayState::Active:
        return "Active";
    case DayState::Activated:
        return "Activated";
    default:
        return "Idle";
    }
}

DayState DayList::StateOf(const IDailyBonus& bonus, int index)
{
    const std::optional<int> today = bonus.GetToday();
    if (today && *today == index && bonus.IsActive())
        return DayState::Active;
    // Reached for today's rung only once its reward is taken. With today 2 and a reward waiting,
    // rungs 0 and 1 are Activated, 2 is Active and later ones Idle; on the rest day all are Idle.
    if (today && *today >= index)
        return DayState::Activated;
    return DayState::Idle;
}

DayList::DayList(std::shared_ptr<IDailyBonus> bonus, const std::vector<DayInfo>& days)
    : bonus_(std::move(bonus))
{
    days_.reserve(days.size());
    for (std::size_t i = 0; i < days.size(); ++i)
    {
        const int index = static_cast<int>(i);
        days_.push_back(Day{bonus_ ? StateOf(*bonus_, index) : DayState::Idle, days[i].reward, index});
    }
    if (bonus_)
        bonus_->AddHandler(&handler_);
}

DayList::~DayList()
{
    if (bonus_)
        bonus_->RemoveHandler(&handler_);
}

void DayList::OnStateChanged(std::size_t index)
{
    if (index >= days_.size())
        return;
    const Day& day = days_[index];
    handlers_.Notify([&day](IDayHandler* handler) { handler->OnStateChanged(day); });
}

void DayList::Handler::OnDayChanged()
{
    for (std::size_t i = 0; i < list_.days_.size(); ++i)
    {
        const DayState state = StateOf(*list_.bonus_, static_cast<int>(i));
        if (state == list_.days_[i].state)
            continue;
        // Stored before the handlers run, so one that reads the list back sees the new state.
        list_.days_[i].state = state;
        list_.OnStateChanged(i);
    }
}

void DayList::Handler::OnActivated()
{
    const std::optional<int> today = list_.bonus_->GetToday();
    if (!today || *today < 0 || static_cast<std::size_t>(*today) >= list_.days_.size())
        return;
    // Set directly rather than through StateOf, so it does not matter whether the bonus still
    // reports itself active during this call.
    list_.days_[static_cast<std::size_t>(*today)].state = DayState::Activated;
    list_.OnStateChanged(static_cast<std::size_t>(*today));
}

} // namespace Velmora::DailyBonusScene
