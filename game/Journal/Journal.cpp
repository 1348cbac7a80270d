/*
 * Keeps journal entries in a deque from oldest to newest while readers see them newest first, and
 * trims old ones as the calendar moves. New entries join at the back and expired ones leave from
 * the front. The Cleaner listens to the calendar and, on day index 0 of a month, hands a cut-off
 * date to the list.
 */
#include "game/Journal/Journal.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace Velmora::Journal
{

Journal::List::List(std::vector<std::unique_ptr<Entry>> entries)
{
    // The input is newest first, so walking it backwards puts the oldest at the front.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
        if (*it != nullptr)
            entries_.push_back(std::move(*it));
    }
}

int Journal::List::GetCount() const
{
    return entries_.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(entries_.size());
}

const Entry& Journal::List::Get(int index) const
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("journal index out of range");
    // With 3 entries, index 0 reads slot 2 and index 2 reads slot 0.
    return *entries_[entries_.size() - 1 - static_cast<std::size_t>(index)];
}

void Journal::List::Report(std::unique_ptr<Entry> entry)
{
    if (entry == nullptr)
        return;
    entries_.push_back(std::move(entry));
    handlers_.Notify([](QethGames::Utils::IListHandler* handler) { handler->OnInserted(0); });
}

void Journal::List::RemoveExpired(const Date& limit)
{
    // The binary search relies on dates never decreasing from front to back.
    const auto cut = std::upper_bound(entries_.begin(), entries_.end(), limit,
                                      [](const Date& date, const std::unique_ptr<Entry>& entry)
                                      { return date < entry->date; });
    auto count = static_cast<std::size_t>(cut - entries_.begin());
    while (count-- > 0)
    {
        entries_.pop_front();
        // The oldest entry had the highest index, which equals the count after the pop: of 5
        // entries, index 4 goes first, then 3.
        const int index = GetCount();
        handlers_.Notify([index](QethGames::Utils::IListHandler* handler) { handler->OnRemoved(index); });
    }
}

Journal::Journal(std::vector<std::unique_ptr<Entry>> entries)
    : list_(std::make_shared<List>(std::move(entries)))
{
}

// ---- Cleaner --------------------------------------------------------------------------------------------

Cleaner::Cleaner(std::shared_ptr<Game::Calendar> calendar, std::shared_ptr<Journal> journal, int months)
    : calendar_(std::move(calendar)), journal_(std::move(journal)), months_(months)
{
    if (calendar_ != nullptr)
        calendar_->AddHandler(&handler_, 0);
}

Cleaner::~Cleaner()
{
    if (calendar_ != nullptr)
        calendar_->RemoveHandler(&handler_);
}

Date Cleaner::GetLimit(const Date& today, int months)
{
    const long long shifted = static_cast<long long>(today.monthIndex) - months;
    long long years = shifted / 12;
    long long month = shifted % 12;
    // Division truncates toward zero: month index 1 less 3 months gives -2, which becomes month 10
    // of the year before.
    if (month < 0)
    {
        month += 12;
        --years;
    }
    const long long year = std::clamp<long long>(today.yearIndex + years, INT_MIN, INT_MAX);
    return Date{0, static_cast<int>(month), static_cast<int>(year)};
}

void Cleaner::DateHandler::OnChanged(const Game::Calendar& calendar)
{
    const Date& today = calendar.GetCurrentDate();
    if (today.dayIndex != 0 || owner_.journal_ == nullptr)
        return;
    owner_.journal_->GetList()->RemoveExpired(GetLimit(today, owner_.months_));
}

} // namespace Velmora::Journal
