#pragma once

#include "base/HandlerList.h"
#include "framework/Utils/Value.h"
#include "game/QuestDialog/Quest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game
{
class Context;
}
namespace Velmora::Settings
{
class Library;
}

namespace Velmora::QuestDialog
{

// Observer of quest changes; owned elsewhere, it removes itself before it goes.
class IQuestHandler
{
public:
    virtual ~IQuestHandler() = default;
    virtual void OnQuestChange(std::shared_ptr<IQuest> quest) { (void)quest; }
    virtual void OnGarageChange() {}
    virtual void OnQuestWinChange(std::shared_ptr<IQuest> quest) { (void)quest; }
    virtual void OnQuestConsumed(const IQuest& quest) { (void)quest; }
};

using QuestList = std::vector<std::shared_ptr<IQuest>>;

// Keeps the quests' available and achieved flags in step with the game model and tells its observers
// which quest was looked at. Main thread only.
class QuestDispatcher
{
public:
    using Availability = std::function<QethGames::Utils::Value<bool>(std::string_view id)>;

    // Evaluates every quest once; tells nobody. The game model is required (std::invalid_argument).
    QuestDispatcher(std::shared_ptr<Game::Context> game, std::shared_ptr<Settings::Library> library,
                    Availability availability, QuestList quests, QuestList garageQuests, QuestList winQuests);
    ~QuestDispatcher();
    QuestDispatcher(const QuestDispatcher&) = delete;
    QuestDispatcher& operator=(const QuestDispatcher&) = delete;

    void OnQuestChange(std::string_view id);
    void OnGarageChange();
    void OnQuestWinChange(std::string_view id);
    // Relays a collected reward; an id no quest has does nothing.
    void OnQuestConsumed(std::string_view id);

    void AddHandler(IQuestHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IQuestHandler* handler) { handlers_.Remove(handler); }

    class LogicListener;
    class GarageListener;
    class WinListener;

private:
    struct GarageCounts
    {
        int owned = 0;
        int upgraded = 0;
        int all = 0;
    };

    void EvaluateAll();
    void EvaluateQuest(IQuest& quest) const;
    void EvaluateGarageQuest(IQuest& quest, const GarageCounts& counts) const;
    void EvaluateWinQuest(IQuest& quest, const GarageCounts& counts) const;
    GarageCounts GetGarageCounts() const;
    bool IsAvailableNow(std::string_view target) const;
    bool HasPassed(std::string_view id, std::string_view target) const;
    bool CategoriesMatch(std::string_view a, std::string_view b) const;
    // Whether the changed id has passed the target, once the quest is marked available; nothing when
    // the event does not concern the quest.
    std::optional<bool> Qualify(IQuest& quest, std::string_view id) const;
    std::string GetCurrentItem(int category, std::string_view target) const;

    std::unique_ptr<LogicListener> logicListener_;
    std::unique_ptr<GarageListener> garageListener_;
    std::unique_ptr<WinListener> winListener_;
    HandlerList<IQuestHandler> handlers_;
    QuestList quests_;
    QuestList garageQuests_;
    QuestList winQuests_;
    std::shared_ptr<Settings::Library> library_;
    std::shared_ptr<Game::Context> game_;
    Availability availability_;
};

} // namespace Velmora::QuestDialog
