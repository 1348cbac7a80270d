#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/HandlerList.h"
#include "game/DailyBonusScene/DailyBonus.h"

namespace Velmora::DailyBonusScene
{

// The state of one day cell; the names are those of the cell's timelines.
enum class DayState : int
{
    Idle = 0,
    Active = 1,
    Activated = 2,
};

std::string_view ToString(DayState state);

struct DayInfo
{
    std::string reward;
};

struct Day
{
    DayState state = DayState::Idle;
    std::string reward;
    int index = 0;
};

class IDayHandler
{
public:
    virtual ~IDayHandler() = default;
    virtual void OnStateChanged(const Day& day) = 0;
};

// The cells' states, kept up to date from the bonus for the list's lifetime. Main thread only.
class DayList
{
public:
    DayList(std::shared_ptr<IDailyBonus> bonus, const std::vector<DayInfo>& days);
    ~DayList();
    DayList(const DayList&) = delete;
    DayList& operator=(const DayList&) = delete;

    std::size_t GetSize() const { return days_.size(); }
    // Throws std::out_of_range past the end.
    const Day& GetItem(std::size_t index) const { return days_.at(index); }
    // Tells every handler about the cell; an index past the end is ignored.
    void OnStateChanged(std::size_t index);

    void AddHandler(IDayHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IDayHandler* handler) { handlers_.Remove(handler); }

    // The state of rung `index` for the bonus as it is now.
    static DayState StateOf(const IDailyBonus& bonus, int index);

private:
    class Handler : public IBonusHandler
    {
    public:
        explicit Handler(DayList& list) : list_(list) {}
        void OnDayChanged() override;
        void OnActivated() override;

    private:
        DayList& list_;
    };

    HandlerList<IDayHandler> handlers_;
    Handler handler_{*this};
    std::vector<Day> days_;
    std::shared_ptr<IDailyBonus> bonus_;
};

} // namespace Velmora::DailyBonusScene
