#pragma once

#include "base/HandlerList.h"
#include "framework/Utils/List.h"
#include "game/Game/Calendar.h"
#include "game/Journal/Entry.h"

#include <deque>
#include <memory>
#include <vector>

namespace Velmora::Journal
{

// The play-through's diary, newest entry first. Main thread only.
class Journal
{
public:
    class List final : public QethGames::Utils::IMutableList<const Entry&>
    {
    public:
        // From saved order, newest first.
        explicit List(std::vector<std::unique_ptr<Entry>> entries);

        int GetCount() const override;
        // Index 0 is the newest; an index outside the list throws std::out_of_range.
        const Entry& Get(int index) const override;
        void AddHandler(QethGames::Utils::IListHandler* handler) override { handlers_.Add(handler, 0); }
        void RemoveHandler(QethGames::Utils::IListHandler* handler) override { handlers_.Remove(handler); }

        // Takes the entry as the newest (index 0) and tells the handlers. A null entry is ignored.
        void Report(std::unique_ptr<Entry> entry);
        // Drops every entry dated on or before the limit, oldest first, telling each removal with the
        // count after it.
        void RemoveExpired(const Date& limit);

    private:
        // Oldest at the front.
        std::deque<std::unique_ptr<Entry>> entries_;
        HandlerList<QethGames::Utils::IListHandler> handlers_;
    };

    explicit Journal(std::vector<std::unique_ptr<Entry>> entries);

    std::shared_ptr<List> GetList() const { return list_; }

private:
    std::shared_ptr<List> list_;
};

// Drops, on the first day of every month, the entries dated up to the first day `months` months back.
class Cleaner
{
public:
    Cleaner(std::shared_ptr<Game::Calendar> calendar, std::shared_ptr<Journal> journal, int months);
    ~Cleaner();
    Cleaner(const Cleaner&) = delete;
    Cleaner& operator=(const Cleaner&) = delete;

    // The last date removed on the first day of the month of `today`.
    static Date GetLimit(const Date& today, int months);

private:
    class DateHandler : public Game::IDateHandler
    {
    public:
        explicit DateHandler(Cleaner& owner) : owner_(owner) {}
        void OnChanged(const Game::Calendar& calendar) override;

    private:
        Cleaner& owner_;
    };

    std::shared_ptr<Game::Calendar> calendar_;
    std::shared_ptr<Journal> journal_;
    int months_ = 0;
    DateHandler handler_{*this};
};

} // namespace Velmora::Journal
