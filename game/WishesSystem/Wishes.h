#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/Game/IEducation.h"
#include "game/Game/IJob.h"
#include "game/Game/LifeTime.h"
#include "game/Game/PropertyManager.h"
#include "game/Quantities/Level.h"
#include "game/Quantities/Property.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora
{
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Settings
{
class Library;
class Wishes;
} // namespace Velmora::Settings

namespace Velmora::Game
{
class Context;
class Settings;
struct JobItem;
} // namespace Velmora::Game

namespace Velmora::WishesSystem
{

inline constexpr int kKindCount = 4;

// Accommodation 0, marital 1, job 2, education 3; nothing for the other categories.
std::optional<int> IndexOfCategory(PropertyCategory category);
PropertyCategory CategoryOfIndex(int kind);

struct Entry
{
    QethGames::Utils::Value<bool> condition;
    std::string name;
    int kind = 0;
    int value = 0;
};

// Tells its handlers that something a wish depends on may have changed.
class UpdateDispatcher : public Utils::ValueDispatcher
{
public:
    UpdateDispatcher(std::shared_ptr<Game::IEducation> education,
                     std::shared_ptr<Game::PropertyManager> properties,
                     std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<Game::IJob> job);
    ~UpdateDispatcher() override;

    void Changed() { Notify(); }

private:
    class Handler;
    std::unique_ptr<Handler> handler_;
};

class ConditionFactory
{
public:
    ConditionFactory(std::shared_ptr<Game::PropertyManager> properties,
                     std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<Game::IEducation> education,
                     std::shared_ptr<Game::IJob> job);

    // Old enough and below the target level.
    QethGames::Utils::Value<bool> Create(int minimumAge, const Property& property) const;
    // The job or a higher one held, and the education never started.
    QethGames::Utils::Value<bool> Create(const Game::JobItem& job, std::string_view educationId) const;

private:
    std::shared_ptr<Game::PropertyManager> properties_;
    std::shared_ptr<Game::LifeTime> lifeTime_;
    std::shared_ptr<Game::IEducation> education_;
    std::shared_ptr<Game::IJob> job_;
};

std::vector<Entry> CreateEntries(const Settings::Wishes& table, const Game::Settings* game,
                                 const ConditionFactory& factory);

// The wishes sorted by kind; its value is the happiness-loss factor of the open current wishes.
class Library : public Utils::ValueDispatcher, public QethGames::Utils::IValueHandler
{
public:
    Library(std::vector<Entry> entries, std::shared_ptr<UpdateDispatcher> dispatcher);
    ~Library() override;

    const Entry* FindFulfilled(int kind) const;
    std::vector<const Entry*> GetFulfilled() const;
    // The debuff when above 1, else 1.
    double Get() const;
    const std::optional<int>& GetDebuff() const { return debuff_; }
    const std::vector<Entry>& GetEntries() const { return entries_; }

    void OnValueChanged() override;

private:
    std::optional<int> ComputeDebuff() const;

    std::vector<Entry> entries_;
    std::optional<int> debuff_;
    HandlerRegistration<UpdateDispatcher, QethGames::Utils::IValueHandler> registration_;
};

class Context
{
public:
    // The tables (with their item library and wishes table) and the game model are required
    // (std::invalid_argument naming the one missing).
    Context(const std::shared_ptr<SettingsContext>& settings, const std::shared_ptr<Game::Context>& game);

    const std::shared_ptr<Library>& GetLibrary() const { return library_; }
    const std::shared_ptr<UpdateDispatcher>& GetDispatcher() const { return dispatcher_; }
    const std::shared_ptr<Settings::Library>& GetItems() const { return items_; }

private:
    static constexpr std::string_view kUser = "WishesSystem::Context";

    Context(const SettingsContext& settings, Game::Context& game);

    std::shared_ptr<Library> library_;
    std::shared_ptr<UpdateDispatcher> dispatcher_;
    std::shared_ptr<Settings::Library> items_;
};

} // namespace Velmora::WishesSystem
