/*
 * Checks how the journal's list orders its entries and tells its handlers, and how old entries are
 * cleared as the calendar moves on. The age entries' number of years serves as a mark, so an
 * assertion can tell which entry sits at an index. A recorder registered as the list's handler
 * collects the indices of insertions and removals.
 */
#include "game/Journal/Journal.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Velmora::Journal
{
namespace
{

struct ListRecorder : QethGames::Utils::IListHandler
{
    std::vector<int> inserted;
    std::vector<int> removed;
    void OnInserted(int index) override { inserted.push_back(index); }
    void OnRemoved(int index) override { removed.push_back(index); }
};

std::unique_ptr<Entry> Aged(Date date, int years)
{
    return std::make_unique<AgeEntry>(date, years);
}

int YearsAt(const Journal::List& list, int index)
{
    return static_cast<const AgeEntry&>(list.Get(index)).value;
}

TEST(JournalListTest, NewestFirstAndEachReportTold)
{
    Journal journal({});
    auto list = journal.GetList();
    ListRecorder recorder;
    list->AddHandler(&recorder);
    list->Report(Aged({0, 0, 1}, 1));
    list->Report(Aged({1, 0, 1}, 2));
    list->Report(Aged({2, 0, 1}, 3));
    // A null entry is dropped: the count stays 3 and the recorder hears of no fourth insertion.
    list->Report(nullptr);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(YearsAt(*list, 0), 3);
    EXPECT_EQ(YearsAt(*list, 2), 1);
    EXPECT_EQ(recorder.inserted, (std::vector<int>{0, 0, 0}));
    EXPECT_THROW((void)list->Get(3), std::out_of_range);
    EXPECT_THROW((void)list->Get(-1), std::out_of_range);
    list->RemoveHandler(&recorder);
}

// The saved vector is taken in its own order, while passing it through Report one by one would put
// 20 on top.
TEST(JournalListTest, SavedOrderIsKept)
{
    std::vector<std::unique_ptr<Entry>> saved;
    saved.push_back(Aged({5, 3, 1}, 30));
    saved.push_back(Aged({1, 3, 1}, 20));
    Journal journal(std::move(saved));
    EXPECT_EQ(YearsAt(*journal.GetList(), 0), 30);
    EXPECT_EQ(YearsAt(*journal.GetList(), 1), 20);
}

TEST(JournalCleanerTest, TheLimitWrapsIntoThePreviousYear)
{
    EXPECT_EQ(Cleaner::GetLimit({0, 3, 10}, 3), (Date{0, 0, 10}));
    // Month 1 less 3 is -2, which becomes month 10 of year 9.
    EXPECT_EQ(Cleaner::GetLimit({0, 1, 10}, 3), (Date{0, 10, 9}));
    EXPECT_EQ(Cleaner::GetLimit({0, 0, 10}, 15), (Date{0, 9, 8}));
}

TEST(JournalCleanerTest, DropsOnTheFirstOfAMonthUpToTheLimitOldestFirst)
{
    // The last day of March: the next day is the first of April, limit the first of January.
    auto calendar = std::make_shared<Game::Calendar>(Date{0, 0, 10}, Date{30, 2, 10});
    auto journal = std::make_shared<Journal>(std::vector<std::unique_ptr<Entry>>{});
    auto list = journal->GetList();
    for (int i = 0; i < 4; ++i)
        list->Report(Aged({24 + i, 11, 9}, i));
    list->Report(Aged({0, 0, 10}, 4));
    list->Report(Aged({1, 0, 10}, 5));
    ListRecorder recorder;
    list->AddHandler(&recorder);
    Cleaner cleaner(calendar, journal, 3);

    calendar->NextDay();
    ASSERT_EQ(calendar->GetCurrentDate(), (Date{0, 3, 10}));
    // Indices run from the back, so a removal does not shift those still to go. The entry dated
    // {0, 0, 10}, equal to the limit, goes too.
    EXPECT_EQ(recorder.removed, (std::vector<int>{5, 4, 3, 2, 1}));
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(YearsAt(*list, 0), 5);

    list->Report(Aged({0, 3, 10}, 9));
    // These days stay inside the month, so no cut is made; a limit of {1, 0, 10} on the next day
    // would already take entry 5.
    for (int day = 0; day < 20; ++day)
        calendar->NextDay();
    EXPECT_EQ(list->GetCount(), 2);
    list->RemoveHandler(&recorder);
}

} // namespace
} // namespace Velmora::Journal
