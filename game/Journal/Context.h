#pragma once

#include "game/Coins.h"
#include "game/HandlerRegistration.h"
#include "game/Journal/Journal.h"
#include "game/Journal/State.h"
#include "game/Storage/State.h"

#include <memory>
#include <string_view>

namespace Velmora::Game
{
class Context;
}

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

// The journal of a play-through: built from its record, kept up to date before every save, fed by the
// game model's observers and cleaned monthly. The random events, achievements and daily bonus report
// through `reporter` from their own features.
class Context : public Storage::IStateHandler
{
public:
    Context(std::shared_ptr<Game::Context> game, std::shared_ptr<State> state);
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
    std::unique_ptr<Cleaner> cleaner_;
};

} // namespace Velmora::Journal
