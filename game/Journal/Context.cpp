/*
 * Writes what happens in the game into the journal. Small observers each register with one or two
 * game services and pass what they hear to a shared Reporter, which stamps it with the calendar's
 * current date and adds it to the journal's list. Context builds the chain in order: the journal
 * from the saved state, the reporter over it, then the observers and the cleaner. New entries live
 * only in the journal until UpdateState copies them back into the state.
 */
#include "game/Journal/Context.h"

#include "game/Achievements/Achievements.h"
#include "game/DailyBonus/Bonus.h"
#include "game/DailyBonus/Context.h"
#include "game/Events/Events.h"
#include "game/Game/Context.h"
#include "game/Game/Expenses.h"
#include "game/Game/FireDetector.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/LifeTime.h"

#include <functional>

namespace Velmora::Journal
{

// ---- Reporter -------------------------------------------------------------------------------------------

Reporter::Reporter(std::shared_ptr<Game::Calendar> calendar, std::shared_ptr<Journal> journal)
    : calendar_(std::move(calendar)), journal_(std::move(journal))
{
}

// Without a calendar, entries are still made and carry a default Date.
Date Reporter::Today() const
{
    return calendar_ != nullptr ? calendar_->GetCurrentDate() : Date{};
}

// Takes ownership of the entry. Without a journal the entry is destroyed on return and nothing is
// recorded, so the Report methods can be called either way.
void Reporter::Report(std::unique_ptr<Entry> entry)
{
    if (journal_ != nullptr)
        journal_->GetList()->Report(std::move(entry));
}

void Reporter::ReportItemLost(DependencyCategory kind)
{
    Report(std::make_unique<ItemLostEntry>(Today(), kind));
}

void Reporter::ReportJobLost(InventoryCategorySet missing)
{
    Report(std::make_unique<JobLostEntry>(Today(), missing));
}

void Reporter::ReportTransportSold()
{
    // A plain Entry is enough: a sale records its category and date and nothing more.
    Report(std::make_unique<Entry>(Category::TransportSold, Today()));
}

void Reporter::ReportDailyBonus(Coins coins)
{
    Report(std::make_unique<DailyBonusEntry>(Today(), coins));
}

void Reporter::ReportEducationCompleted(std::string_view id)
{
    Report(std::make_unique<EducationCompletedEntry>(Today(), id));
}

void Reporter::ReportEvent(std::string_view name, Coins coins)
{
    // Events and achievements share one entry class, and only the category tells them apart. The
    // name is copied into a string, so the caller's view need not outlive the call.
    Report(std::make_unique<EntryWithValueAndName>(Category::Event, Today(), std::string(name), coins));
}

void Reporter::ReportAge(int years)
{
    Report(std::make_unique<AgeEntry>(Today(), years));
}

void Reporter::ReportAchievement(std::string_view name, Coins coins)
{
    Report(std::make_unique<EntryWithValueAndName>(Category::Achievement, Today(), std::string(name), coins));
}

// ---- Observers ------------------------------------------------------------------------------------------

class ItemsLostHandler::Impl : public Game::IExpensesHandler, public Game::IFireHandler
{
public:
    // Impl has two handler bases, and each cast names the interface that its registration expects.
    Impl(std::shared_ptr<Reporter> reporter, const Game::Context& game)
        : reporter_(std::move(reporter)),
          expenses_(game.expenses, static_cast<Game::IExpensesHandler*>(this)),
          fire_(game.fireDetector, static_cast<Game::IFireHandler*>(this))
    {
    }
    void OnRemoved(Game::Expenses&, const Game::ExpensesItem& item) override
    {
        reporter_->ReportItemLost(item.category);
    }
    void OnFired(Game::InventoryCategorySet missing) override { reporter_->ReportJobLost(missing); }

private:
    // Declared before the registrations, so it is set before they are made and destroyed after
    // they are gone; a callback then finds a reporter. The other Impl classes keep the same order.
    std::shared_ptr<Reporter> reporter_;
    HandlerRegistration<Game::Expenses, Game::IExpensesHandler> expenses_;
    HandlerRegistration<Game::FireDetector, Game::IFireHandler> fire_;
};

ItemsLostHandler::ItemsLostHandler(std::shared_ptr<Reporter> reporter, const Game::Context& game)
    : impl_(std::make_unique<Impl>(std::move(reporter), game))
{
}
// Defined here, where Impl is complete, because the unique_ptr member cannot delete an incomplete
// type. The same holds for the other handlers' destructors.
ItemsLostHandler::~ItemsLostHandler() = default;

class TransportSoldHandler::Impl : public Game::IInventoryHandler
{
public:
    // The starting state is read before the registration is made, so transport already owned
    // counts as previous state at the first change. Without an inventory it starts as false.
    Impl(std::shared_ptr<Reporter> reporter, const Game::Context& game)
        : reporter_(std::move(reporter)),
          hadTransport_(game.inventory != nullptr &&
                        Game::GetInventoryLevel(*game.inventory, InventoryCategory::Transport) > 0),
          inventory_(game.inventory, this)
    {
    }
    void OnChanged(const Game::IInventory& inventory, InventoryCategory category) override
    {
        // The inventory announces changes of other categories too; returning here keeps them from
        // touching hadTransport_.
        if (category != InventoryCategory::Transport)
            return;
        const int level = Game::GetInventoryLevel(inventory, InventoryCategory::Transport);
        if (hadTransport_ && level >= 1)
            reporter_->ReportTransportSold();
        // Stored after the test above, which needs the state from before this change.
        hadTransport_ = level > 0;
    }

private:
    std::shared_ptr<Reporter> reporter_;
    bool hadTransport_ = false;
    HandlerRegistration<Game::IInventory, Game::IInventoryHandler> inventory_;
};

TransportSoldHandler::TransportSoldHandler(std::shared_ptr<Reporter> reporter, const Game::Context& game)
    : impl_(std::make_unique<Impl>(std::move(reporter), game))
{
}
TransportSoldHandler::~TransportSoldHandler() = default;

class EducationCompletedHandler::Impl : public Game::IEducationHandler
{
public:
    Impl(std::shared_ptr<Reporter> reporter, const Game::Context& game)
        : reporter_(std::move(reporter)), education_(game.education, this)
    {
    }
    void OnCompleted(Game::IEducation&, const Game::EducationItem& item) override
    {
        // Only the id is passed on; the entry's date is the calendar's day at the moment of
        // completion.
        reporter_->ReportEducationCompleted(item.id);
    }

private:
    std::shared_ptr<Reporter> reporter_;
    HandlerRegistration<Game::IEducation, Game::IEducationHandler> education_;
};

EducationCompletedHandler::EducationCompletedHandler(std::shared_ptr<Reporter> reporter,
                                                     const Game::Context& game)
    : impl_(std::make_unique<Impl>(std::move(reporter), game))
{
}
EducationCompletedHandler::~EducationCompletedHandler() = default;

class AgeHandler::Impl : public Game::ILifeHandler
{
public:
    Impl(std::shared_ptr<Reporter> reporter, const Game::Context& game)
        : reporter_(std::move(reporter)), life_(game.lifeTime, this)
    {
    }
    void OnAgeChanged(const Game::LifeTime& life) override { reporter_->ReportAge(life.GetYearsLeft()); }

private:
    std::shared_ptr<Reporter> reporter_;
    HandlerRegistration<Game::LifeTime, Game::ILifeHandler> life_;
};

AgeHandler::AgeHandler(std::shared_ptr<Reporter> reporter, const Game::Context& game)
    : impl_(std::make_unique<Impl>(std::move(reporter), game))
{
}
AgeHandler::~AgeHandler() = default;

class EventsHandler::Impl : public Events::IEventHandler
{
public:
    Impl(std::shared_ptr<Reporter> reporter, std::shared_ptr<Events::Spawner> spawner)
        : reporter_(std::move(reporter)), spawner_(std::move(spawner), this)
    {
    }
    // The amount as the event gives it at the moment it happens; 0 for an event without one.
    void OnEvent(const Events::Event& event) override
    {
        // Stays 0 if the call below throws, since the assignment then never takes place.
        Coins amount(0);
        // An event without an amount shows itself by std::bad_function_call, which calling an
        // empty std::function throws. Catching it lets the event be reported with 0 coins instead
        // of being lost; exceptions of other types pass through to the spawner.
        try
        {
            amount = event.effect.Get();
        }
        catch (const std::bad_function_call&)
        {
        }
        reporter_->ReportEvent(event.id, amount);
    }

private:
    std::shared_ptr<Reporter> reporter_;
    HandlerRegistration<Events::Spawner, Events::IEventHandler> spawner_;
};

EventsHandler::EventsHandler(std::shared_ptr<Reporter> reporter, std::shared_ptr<Events::Spawner> spawner)
    : impl_(std::make_unique<Impl>(std::move(reporter), std::move(spawner)))
{
}
EventsHandler::~EventsHandler() = default;

class AchievementsHandler::Impl : public Achievements::IAchievementHandler
{
public:
    Impl(std::shared_ptr<Reporter> reporter, std::shared_ptr<Achievements::Library> library)
        : reporter_(std::move(reporter)), library_(std::move(library), this)
    {
    }
    // Id and reward are read at the moment the achievement finishes, so the entry keeps the reward
    // as it was then.
    void OnFinished(Achievements::Item& item) override { reporter_->ReportAchievement(item.id, item.reward); }

private:
    std::shared_ptr<Reporter> reporter_;
    HandlerRegistration<Achievements::Library, Achievements::IAchievementHandler> library_;
};

AchievementsHandler::AchievementsHandler(std::shared_ptr<Reporter> reporter,
                                         std::shared_ptr<Achievements::Library> library)
    : impl_(std::make_unique<Impl>(std::move(reporter), std::move(library)))
{
}
AchievementsHandler::~AchievementsHandler() = default;

class DailyBonusHandler::Impl : public DailyBonus::IBonusHandler
{
public:
    Impl(std::shared_ptr<Reporter> reporter, std::shared_ptr<DailyBonus::Bonus> bonus)
        : reporter_(std::move(reporter)), bonus_(std::move(bonus), this)
    {
    }
    // Only the coins of the reward reach the journal: a reward of 50 coins becomes an entry with
    // Coins(50).
    void OnActivated(const DailyBonus::Bonus&, const DailyBonus::Reward& reward) override
    {
        reporter_->ReportDailyBonus(Coins(reward.coins));
    }

private:
    std::shared_ptr<Reporter> reporter_;
    HandlerRegistration<DailyBonus::Bonus, DailyBonus::IBonusHandler> bonus_;
};

DailyBonusHandler::DailyBonusHandler(std::shared_ptr<Reporter> reporter,
                                     std::shared_ptr<DailyBonus::Bonus> bonus)
    : impl_(std::make_unique<Impl>(std::move(reporter), std::move(bonus)))
{
}
DailyBonusHandler::~DailyBonusHandler() = default;

// ---- Context --------------------------------------------------------------------------------------------

Context::Context(std::shared_ptr<Game::Context> game, std::shared_ptr<State> state, const Features& features)
    : state_(state != nullptr ? std::move(state) : std::make_shared<State>()), registration_(state_, this, 0)
{
    // Comes first because the reporter and the cleaner share this journal. The state is never null
    // here: the initializer list replaces a missing one with a new State.
    journal = std::make_shared<Journal>(LoadEntries(*state_));
    // The game is dereferenced from here on without a check, so the caller must supply one. Its
    // calendar may be null, as Reporter::Today allows for that.
    reporter = std::make_shared<Reporter>(game->calendar, journal);
    itemsLost_ = std::make_unique<ItemsLostHandler>(reporter, *game);
    transportSold_ = std::make_unique<TransportSoldHandler>(reporter, *game);
    educationCompleted_ = std::make_unique<EducationCompletedHandler>(reporter, *game);
    age_ = std::make_unique<AgeHandler>(reporter, *game);
    // The features are optional. An observer is made only when both the feature and its inner
    // service exist; otherwise its pointer stays null and the journal gets no entries of that
    // kind. With events missing but a daily bonus present, bonuses are still recorded.
    if (features.events != nullptr && features.events->GetSpawner() != nullptr)
        events_ = std::make_unique<EventsHandler>(reporter, features.events->GetSpawner());
    if (features.achievements != nullptr && features.achievements->GetLibrary() != nullptr)
        achievements_ = std::make_unique<AchievementsHandler>(reporter, features.achievements->GetLibrary());
    if (features.dailyBonus != nullptr && features.dailyBonus->GetBonus() != nullptr)
        dailyBonus_ = std::make_unique<DailyBonusHandler>(reporter, features.dailyBonus->GetBonus());
    // Works on the same journal the reporter writes to, so whatever it removes is also absent from
    // the next saved state.
    cleaner_ = std::make_unique<Cleaner>(game->calendar, journal, 3);
}

Context::~Context() = default;

void Context::UpdateState()
{
    // Replaces the saved entries as a whole with the journal's present list, the counterpart of
    // LoadEntries in the constructor. An entry reported after this call reaches the state only at
    // the next one.
    state_->entries = SaveEntries(*journal->GetList());
}

} // namespace Velmora::Journal
