#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "framework/Utils/List.h"
#include "framework/Utils/Value.h"
#include "game/Game/IBalance.h"
#include "game/Game/Loop.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/InventoryCategory.h"
#include "game/Quantities/Property.h"
#include "game/Settings/MiniGame.h"
#include "game/Storage/State.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora
{
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Settings
{
class Achievements;
class Library;
} // namespace Velmora::Settings

namespace Velmora::Game
{
class Context;
class IEducation;
class IInventory;
class IJob;
class PropertyManager;
} // namespace Velmora::Game

namespace Velmora::Achievements
{

inline constexpr int kMonthTrigger = 0;
inline constexpr int kJobTrigger = 1;
inline constexpr int kEducationTrigger = 2;
inline constexpr int kTransportTrigger = 3;
inline constexpr int kMiniGameTrigger = 4;

// The group a property or item category is examined with: Transport 3, Education 2, Job 1, else 0.
int GetTrigger(int category);

struct Item
{
    std::string id;
    int trigger = kMonthTrigger;
    Coins reward{0};
    bool finished = false;
    QethGames::Utils::Value<bool> progress;
};

class IAchievementHandler
{
public:
    virtual ~IAchievementHandler() = default;
    virtual void OnFinished(Item& item) = 0;
};

// Net coins won in each mini-game, in mini-game order.
using MiniGamesStatistics = std::array<std::pair<MiniGame, Coins>, kMiniGameCount>;
MiniGamesStatistics MakeStatistics();

// The play-through's achievements sorted by trigger group; each finishes once.
class Library : public QethGames::Utils::IList<const Item&>
{
public:
    explicit Library(std::vector<Item> items);

    int GetCount() const override { return static_cast<int>(items_.size()); }
    const Item& Get(int index) const override { return items_[static_cast<std::size_t>(index)]; }

    // Finishes every unfinished item of the group whose condition holds, in list order.
    void Check(int trigger);
    void Finish(Item& item);

    void AddHandler(IAchievementHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IAchievementHandler* handler) { handlers_.Remove(handler); }

private:
    std::vector<Item> items_;
    HandlerList<IAchievementHandler> handlers_;
};

// Examines the month-end group each month and the job, education and watched inventory groups on their
// changes; pays each finished achievement's reward into the balance.
class GameComponent : public Game::ILoopComponent
{
public:
    GameComponent(std::shared_ptr<Library> library, std::shared_ptr<IBalance> balance,
                  std::shared_ptr<Game::IInventory> inventory, InventoryCategory watched,
                  std::shared_ptr<Game::IEducation> education, std::shared_ptr<Game::IJob> job);
    ~GameComponent() override;
    GameComponent(const GameComponent&) = delete;
    GameComponent& operator=(const GameComponent&) = delete;

    void NextMonth() override;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

class ProgressFactory
{
public:
    ProgressFactory(std::shared_ptr<const MiniGamesStatistics> statistics,
                    std::shared_ptr<Game::PropertyManager> properties, std::shared_ptr<Game::IJob> job);

    // Owned, completed or held.
    QethGames::Utils::Value<bool> Create(std::string_view id) const;
    // The category's level between (minimum, 0) and (maximum, 0).
    QethGames::Utils::Value<bool> Create(PropertyCategory category, int minimum, int maximum) const;
    QethGames::Utils::Value<bool> Create(MiniGame game, Coins amount) const;
    // The salaries of both jobs at least the amount.
    QethGames::Utils::Value<bool> Create(Coins amount) const;

private:
    std::shared_ptr<const MiniGamesStatistics> statistics_;
    std::shared_ptr<Game::PropertyManager> properties_;
    std::shared_ptr<Game::IJob> job_;
};

std::vector<Item> CreateItems(const Settings::Achievements& catalogue, const Settings::Library* library,
                              const ProgressFactory& factory);

// The saved record: the finished ids under "Achievements" and the mini-games' net coins under
// "MiniGamesStatistics".
class State : public Storage::IState
{
public:
    static constexpr const char* kAchievementsKey = "Achievements";
    static constexpr const char* kStatisticsKey = "MiniGamesStatistics";

    State();
    // Nothing unless both keys read.
    [[nodiscard]] static std::shared_ptr<State> Read(const kiln::ValueMap& document);
    // What reads of a damaged record: the text ids, the known mini-games' counts; never fails.
    [[nodiscard]] static std::shared_ptr<State> ReadValid(const kiln::ValueMap& document);

    void Save(kiln::ValueMap& document) override;

    MiniGamesStatistics entries;
    std::set<std::string> finished;
};

// The achievements of one play-through: builds the library over the model, rewards each finished
// achievement once through the loop's component and writes back the record before each save. The tables
// (with their achievements table and item library) and the game model are required
// (std::invalid_argument naming the one missing).
class Context : public Storage::IStateHandler
{
public:
    Context(const std::shared_ptr<SettingsContext>& settings, const std::shared_ptr<Game::Context>& game,
            std::shared_ptr<State> state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void SaveState() override;

    const std::shared_ptr<MiniGamesStatistics>& GetStatistics() const { return statistics_; }
    const std::shared_ptr<Library>& GetLibrary() const { return library_; }

private:
    std::shared_ptr<MiniGamesStatistics> statistics_;
    std::shared_ptr<Library> library_;
    std::shared_ptr<State> state_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> stateRegistration_;
};

// A mini-game's balance that counts its net coins and examines its achievement group.
class MiniGamesStatisticsBalanceDecorator : public IBalance
{
public:
    MiniGamesStatisticsBalanceDecorator(std::shared_ptr<MiniGamesStatistics> statistics,
                                        std::shared_ptr<Library> library, std::shared_ptr<IBalance> balance,
                                        MiniGame game);

    Coins GetCoins() const override;
    void Add(Coins amount, bool notifyPayHandlers, bool handlerFlag) override;
    void AddHandler(IBalanceHandler* handler) override;
    void RemoveHandler(IBalanceHandler* handler) override;
    void AddPayHandler(IJackpotHandler* handler) override;
    void RemovePayHandler(IJackpotHandler* handler) override;

private:
    std::shared_ptr<MiniGamesStatistics> statistics_;
    std::shared_ptr<Library> library_;
    std::shared_ptr<IBalance> balance_;
    MiniGame game_;
};

} // namespace Velmora::Achievements
