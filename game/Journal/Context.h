#pragma once

#include "base/HandlerRegistration.h"
#include "game/Journal/Journal.h"
#include "game/Journal/State.h"
#include "game/Quantities/Coins.h"
#include "game/Storage/State.h"

#include <memory>
#include <string_view>

namespace Velmora::Game
{
class Context;
}
namespace Velmora::Events
{
class Context;
class Spawner;
} // namespace Velmora::Events
namespace Velmora::Achievements
{
class Context;
class Library;
} // namespace Velmora::Achievements
namespace Velmora::DailyBonus
{
class Bonus;
class Context;
} // namespace Velmora::DailyBonus

namespace Velmora::Journal
{

// Writes entries dated with the calendar's current day.
class Reporter
{
public:
    Reporter(std::shared_ptr<Game::Calendar> calendar, std::shared_ptr<Journal> journal);

    void ReportItemLost(DependencyCategory kind);
    void ReportJobLost(InventoryCategorySet missing);
    void ReportTransportSold();
    void ReportDailyBonus(Coins coins);
    void ReportEducationCompleted(std::string_view id);
    void ReportEvent(std::string_view name, Coins coins);
    void ReportAge(int years);
    void ReportAchievement(std::string_view name, Coins coins);

private:
    Date Today() const;
    void Report(std::unique_ptr<Entry> entry);

    std::shared_ptr<Game::Calendar> calendar_;
    std::shared_ptr<Journal> journal_;
};

// Items taken for unpaid expenses and firings.
class ItemsLostHandler
{
public:
    ItemsLostHandler(std::shared_ptr<Reporter> reporter, const Game::Context& game);
    ~ItemsLostHandler();
    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A held transport replaced by another.
class TransportSoldHandler
{
public:
    TransportSoldHandler(std::shared_ptr<Reporter> reporter, const Game::Context& game);
    ~TransportSoldHandler();
    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

class EducationCompletedHandler
{
public:
    EducationCompletedHandler(std::shared_ptr<Reporter> reporter, const Game::Context& game);
    ~EducationCompletedHandler();
    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Birthdays with the years left.
class AgeHandler
{
public:
    AgeHandler(std::shared_ptr<Reporter> reporter, const Game::Context& game);
    ~AgeHandler();
    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Random events with the coins they brought or cost.
class EventsHandler
{
public:
    EventsHandler(std::shared_ptr<Reporter> reporter, std::shared_ptr<Events::Spawner> spawner);
    ~EventsHandler();
    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Finished achievements with their rewards.
class AchievementsHandler
{
public:
    AchievementsHandler(std::shared_ptr<Reporter> reporter, std::shared_ptr<Achievements::Library> library);
    ~AchievementsHandler();
    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Daily bonuses taken, with their coins.
class DailyBonusHandler
{
public:
    DailyBonusHandler(std::shared_ptr<Reporter> reporter, std::shared_ptr<DailyBonus::Bonus> bonus);
    ~DailyBonusHandler();
    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The journal of a play-through: built from its record, kept up to date before every save, fed by the
// observers of the game model and of the play-through's events, achievements and daily bonus, and
// cleaned monthly.
class Context : public Storage::IStateHandler
{
public:
    // The features the journal follows besides the game model; an absent one gives no entries.
    struct Features
    {
        std::shared_ptr<DailyBonus::Context> dailyBonus;
        std::shared_ptr<Achievements::Context> achievements;
        std::shared_ptr<Events::Context> events;
    };

    Context(std::shared_ptr<Game::Context> game, std::shared_ptr<State> state, const Features& features = {});
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    virtual void UpdateState();
    void SaveState() override { UpdateState(); }

    std::shared_ptr<Journal> journal;
    std::shared_ptr<Reporter> reporter;

private:
    std::shared_ptr<State> state_;
    HandlerRegistration<State, Storage::IStateHandler> registration_;
    std::unique_ptr<ItemsLostHandler> itemsLost_;
    std::unique_ptr<TransportSoldHandler> transportSold_;
    std::unique_ptr<EducationCompletedHandler> educationCompleted_;
    std::unique_ptr<AgeHandler> age_;
    std::unique_ptr<EventsHandler> events_;
    std::unique_ptr<AchievementsHandler> achievements_;
    std::unique_ptr<DailyBonusHandler> dailyBonus_;
    std::unique_ptr<Cleaner> cleaner_;
};

} // namespace Velmora::Journal
