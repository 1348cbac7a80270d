/*
 * Pins the order in which a loop tick does its work and what an early finish cuts off. Components,
 * loop handlers and the date handler append short strings to one shared log, so a single
 * comparison checks the order across all of them. Build wires eight components, c1 to c8, and the
 * fixture's handler h to a fresh calendar. At a month's end the components run first, then the
 * date changes, then the handlers hear of the day and the month.
 */
#include "game/Game/Calendar.h"
#include "game/Game/Loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Log = std::vector<std::string>;

class LoggingComponent : public ILoopComponent
{
public:
    // The log is kept by reference and has to outlive the component; name and effect are owned.
    LoggingComponent(Log& log, std::string name, std::function<void()> effect = {})
        : log_(log), name_(std::move(name)), effect_(std::move(effect))
    {
    }
    void NextMonth() override
    {
        // The name is logged before the effect runs, so a component that ends the loop still
        // appears ahead of the finished entry.
        log_.push_back(name_);
        if (effect_)
            effect_();
    }

private:
    Log& log_;
    std::string name_;
    std::function<void()> effect_;
};

class LoggingLoopHandler : public ILoopHandler
{
public:
    LoggingLoopHandler(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnFinished() override { log_.push_back(name_ + ":finished"); }
    void OnNextDay() override
    {
        log_.push_back(name_ + ":day");
        if (onDay)
            onDay();
    }
    void OnNextMonth() override { log_.push_back(name_ + ":month"); }
    // Runs after the day entry is logged, which lets a test act from inside the notification.
    std::function<void()> onDay;

private:
    Log& log_;
    std::string name_;
};

class LoggingDateHandler : public IDateHandler
{
public:
    explicit LoggingDateHandler(Log& log) : log_(log) {}
    void OnChanged(const Calendar& calendar) override
    {
        log_.push_back("date:" + std::to_string(calendar.GetCurrentDate().dayIndex));
    }

private:
    Log& log_;
};

class LoopTest : public ::testing::Test
{
protected:
    // Has to run before a test touches the calendar or the loop, as both are null until then. The
    // given day is both the start and the current date.
    void Build(const Date& today, std::function<void(int)> effect = {})
    {
        calendar = std::make_shared<Calendar>(today, today);
        std::vector<std::shared_ptr<ILoopComponent>> components;
        for (int i = 1; i <= 8; ++i)
        {
            // The effect and index are captured by copy because the components live on after Build
            // returns.
            components.push_back(std::make_shared<LoggingComponent>(log, "c" + std::to_string(i),
                                                                    [effect, i]
                                                                    {
                                                                        if (effect)
                                                                            effect(i);
                                                                    }));
        }
        loop = std::make_shared<Loop>(std::move(components), calendar);
        // Priority 1 leaves 0 free for a handler that must be told earlier.
        loop->AddHandler(&handler, 1);
    }

    Log log;
    std::shared_ptr<Calendar> calendar;
    std::shared_ptr<Loop> loop;
    LoggingLoopHandler handler{log, "h"};
};

TEST_F(LoopTest, OrdinaryDayRunsNoComponent)
{
    Build({9, 2, 2023});
    loop->Tick();
    EXPECT_EQ(log, (Log{"h:day"}));
    EXPECT_EQ(calendar->GetCurrentDate(), (Date{10, 2, 2023}));
}

TEST_F(LoopTest, MonthEndRunsComponentsThenDateThenHandlers)
{
    // Index 30 of month 2 is 31 March, so the tick ends the month and moves to 1 April, logged as
    // date:0.
    Build({30, 2, 2023});
    LoggingDateHandler dates(log);
    calendar->AddHandler(&dates);
    loop->Tick();
    EXPECT_EQ(log, (Log{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "date:0", "h:day", "h:month"}));
    EXPECT_EQ(calendar->GetCurrentDate(), (Date{0, 3, 2023}));
}

TEST_F(LoopTest, ComponentsSeeTheLastDayOfTheMonth)
{
    // April has 30 days, so index 29 is its last day. The added component still reads 30 April
    // because the date moves only after the components have run.
    Build({29, 3, 2023});
    std::vector<Date> seen;
    loop->AddComponent(std::make_shared<LoggingComponent>(
        log, "extra", [&] { seen.push_back(calendar->GetCurrentDate()); }));
    loop->Tick();
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0], (Date{29, 3, 2023}));
    // Entries 0 to 7 belong to c1 to c8, so a component added later runs after those given to the
    // constructor.
    EXPECT_EQ(log[8], "extra");
}

TEST_F(LoopTest, FinishingDuringAComponentStopsTheRest)
{
    // Finishing inside c2 skips c3 to c8 and leaves the date on 31 March, with no day or month
    // entry. A further tick on the finished loop does nothing.
    Build({30, 2, 2023},
          [this](int index)
          {
              if (index == 2)
                  loop->Finish();
          });
    loop->Tick();
    EXPECT_EQ(log, (Log{"c1", "c2", "h:finished"}));
    EXPECT_EQ(calendar->GetCurrentDate(), (Date{30, 2, 2023}));
    EXPECT_TRUE(loop->IsFinished());

    log.clear();
    loop->Tick();
    EXPECT_TRUE(log.empty());
}

TEST_F(LoopTest, FinishingDuringTheDayNotificationStillSendsTheMonth)
{
    Build({30, 2, 2023});
    // By this time the month has already changed. The finished entry is nested in the day
    // notification, and the month notification still follows.
    handler.onDay = [this] { loop->Finish(); };
    loop->Tick();
    EXPECT_EQ(log, (Log{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "h:day", "h:finished", "h:month"}));
}

TEST_F(LoopTest, FinishTellsOnceAndPriorityZeroFirst)
{
    Build({9, 2, 2023});
    LoggingLoopHandler reporter(log, "analytics");
    // Registered after h but told before it, because the lower priority number goes first. The
    // second Finish adds no entry.
    loop->AddHandler(&reporter, 0);
    loop->Finish();
    loop->Finish();
    EXPECT_EQ(log, (Log{"analytics:finished", "h:finished"}));
    loop->RemoveHandler(&reporter);
}

TEST_F(LoopTest, SkipMonthsRunsWholeMonths)
{
    Build({9, 2, 2023});
    LoggingDateHandler dates(log);
    calendar->AddHandler(&dates);
    // The log holds 21 date entries, eight component names and three closing entries. The skipped
    // days send no h:day; that comes only from the final tick.
    loop->SkipMonths(1);
    // March 11 to March 31 by the date handlers only, then one month-end tick.
    Log expected;
    for (int day = 10; day <= 30; ++day)
        expected.push_back("date:" + std::to_string(day));
    for (int i = 1; i <= 8; ++i)
        expected.push_back("c" + std::to_string(i));
    expected.insert(expected.end(), {"date:0", "h:day", "h:month"});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(calendar->GetCurrentDate(), (Date{0, 3, 2023}));
}

TEST_F(LoopTest, SkipMonthsStopsWhenTheGameEnds)
{
    Build({9, 2, 2023},
          [this](int index)
          {
              if (index == 1)
                  loop->Finish();
          });
    // The first of the three months already ends the game in c1, so the other two are not run and
    // the date stays on 31 March.
    loop->SkipMonths(3);
    EXPECT_EQ(log, (Log{"c1", "h:finished"}));
    EXPECT_EQ(calendar->GetCurrentDate(), (Date{30, 2, 2023}));
}

TEST_F(LoopTest, SkipMonthsCounts)
{
    Build({9, 2, 2023});
    // Zero and negative counts return without moving the date or telling anyone.
    loop->SkipMonths(0);
    loop->SkipMonths(-3);
    EXPECT_TRUE(log.empty());
    loop->SkipMonths(3);
    // The skipped month ends are 31 March, 30 April and 31 May, which leaves the calendar on 1
    // June.
    EXPECT_EQ(calendar->GetCurrentDate(), (Date{0, 5, 2023}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "h:month"), 3);
}

TEST_F(LoopTest, PendingGameOverFlag)
{
    Build({9, 2, 2023});
    EXPECT_FALSE(loop->IsPendingGameOver());
    loop->SetPendingGameOver(true);
    EXPECT_TRUE(loop->IsPendingGameOver());
    // The flag is kept apart from the finished state: Finish does not clear it.
    loop->Finish();
    EXPECT_TRUE(loop->IsPendingGameOver());
}

} // namespace
} // namespace Velmora::Game
