#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "game/Events/Values.h"
#include "game/Game/Calendar.h"
#include "game/Game/LifeTime.h"
#include "game/Storage/State.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace QethGames::Utils
{
class IRandomizer;
} // namespace QethGames::Utils

namespace Velmora
{
class IBalance;
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::Events
{

class IEventHandler
{
public:
    virtual ~IEventHandler() = default;
    virtual void OnEvent(const Event& event) = 0;
};

// The number of events of a year of life: from the first (inclusive) to the second (exclusive).
class IDensity
{
public:
    virtual ~IDensity() = default;
    virtual std::pair<int, int> GetRange(int age) const = 0;
};

class DefaultDensity : public IDensity
{
public:
    std::pair<int, int> GetRange(int age) const override;
};

// A draw in [0, 1): anything else a randomizer gives is brought into that range.
double Draw(QethGames::Utils::IRandomizer& random);

// Picks one event by weight among those whose condition holds now.
class Selector
{
public:
    Selector(std::shared_ptr<QethGames::Utils::IRandomizer> random, std::vector<Event> events);
    const Event* Select() const;
    const std::vector<Event>& GetEvents() const { return events_; }

private:
    std::shared_ptr<QethGames::Utils::IRandomizer> random_;
    std::vector<Event> events_;
};

class State;

// Plans each year of life on its anniversary and counts its days down.
class Trigger
{
public:
    Trigger(const State& state, std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<IDensity> density,
            std::shared_ptr<QethGames::Utils::IRandomizer> random);
    Trigger(const Trigger&) = delete;
    Trigger& operator=(const Trigger&) = delete;

    void Schedule(int age);
    // Whether an event is due today.
    bool CountDown();
    const std::vector<int>& GetCountdowns() const { return countdowns_; }

private:
    class AgeHandler : public Game::ILifeHandler
    {
    public:
        explicit AgeHandler(Trigger& trigger) : trigger_(trigger) {}
        void OnAgeChanged(const Game::LifeTime& lifeTime) override { trigger_.Schedule(lifeTime.GetAge()); }

    private:
        Trigger& trigger_;
    };

    AgeHandler ageHandler_{*this};
    HandlerRegistration<Game::LifeTime, Game::ILifeHandler> ageRegistration_;
    std::vector<int> countdowns_;
    std::shared_ptr<QethGames::Utils::IRandomizer> random_;
    std::shared_ptr<IDensity> density_;
};

// Runs each calendar day: a due day picks an event and tells every handler.
class Spawner
{
public:
    Spawner(std::shared_ptr<Trigger> trigger, std::shared_ptr<Selector> selector,
            std::shared_ptr<Game::Calendar> calendar);
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    void NextDay();
    void AddHandler(IEventHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IEventHandler* handler) { handlers_.Remove(handler); }

private:
    class DateHandler : public Game::IDateHandler
    {
    public:
        explicit DateHandler(Spawner& spawner) : spawner_(spawner) {}
        void OnChanged(const Game::Calendar&) override { spawner_.NextDay(); }

    private:
        Spawner& spawner_;
    };

    HandlerList<IEventHandler> handlers_;
    DateHandler dateHandler_{*this};
    HandlerRegistration<Game::Calendar, Game::IDateHandler> dateRegistration_;
    std::shared_ptr<Selector> selector_;
    std::shared_ptr<Trigger> trigger_;
};

// Adds each performed event's coins to the balance.
class Performer : public IEventHandler
{
public:
    Performer(std::shared_ptr<IBalance> balance, const std::shared_ptr<Spawner>& spawner);
    void OnEvent(const Event& event) override;

private:
    std::shared_ptr<IBalance> balance_;
    HandlerRegistration<Spawner, IEventHandler> registration_;
};

// The saved record under "Events": the waits of the current year, the one counted down last.
class State : public Storage::IState
{
public:
    static constexpr const char* kKey = "Events";

    State() = default;
    // The record of a play-through's dictionary; nothing when "Events" holds an unreadable value.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& document);
    // Load, or a fresh record (a new plan) for a damaged one.
    [[nodiscard]] static std::shared_ptr<State> LoadOrFresh(const kiln::ValueMap& document);

    void Save(kiln::ValueMap& document) override;

    std::vector<int> countdowns;
    bool loaded = false;
};

// The random life events of one play-through.
class Context : public Storage::IStateHandler
{
public:
    // Without a randomizer the context draws from its own uniform source.
    Context(const std::shared_ptr<SettingsContext>& settings, const std::shared_ptr<Game::Context>& game,
            std::shared_ptr<State> state, std::shared_ptr<QethGames::Utils::IRandomizer> random = nullptr);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void SaveState() override;

    const std::shared_ptr<Spawner>& GetSpawner() const { return spawner_; }
    const std::shared_ptr<Trigger>& GetTrigger() const { return trigger_; }
    const std::shared_ptr<Selector>& GetSelector() const { return selector_; }

private:
    std::shared_ptr<State> state_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> stateRegistration_;
    std::shared_ptr<Selector> selector_;
    std::shared_ptr<Trigger> trigger_;
    std::shared_ptr<Spawner> spawner_;
    std::unique_ptr<Performer> performer_;
};

} // namespace Velmora::Events
