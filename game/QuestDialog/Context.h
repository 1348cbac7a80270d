#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Text/Formatter.h"
#include "framework/Utils/Value.h"
#include "game/Game/PredicateFactory.h"
#include "game/Quantities/Coins.h"
#include "game/QuestDialog/QuestDispatcher.h"
#include "game/QuestDialog/State.h"
#include "game/Storage/SaveNow.h"
#include "game/Storage/State.h"
#include "game/Utils/ValueDispatcher.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Velmora
{
struct SettingsContext;
class TextContext;
} // namespace Velmora

namespace Velmora::QuestDialog
{

// The observable id of the quest the dispatcher last looked at (empty after a garage change); it
// notifies at every report, changed or not. Registers first, so it hears before the dialog's observers.
class QuestChangeValue : public Utils::ValueDispatcher, public IQuestHandler
{
public:
    explicit QuestChangeValue(std::shared_ptr<QuestDispatcher> dispatcher);
    ~QuestChangeValue() override;

    std::string Get() const { return value_; }

    void OnQuestChange(std::shared_ptr<IQuest> quest) override { Set(quest->GetId()); }
    void OnGarageChange() override { Set({}); }
    void OnQuestWinChange(std::shared_ptr<IQuest> quest) override { Set(quest->GetId()); }
    void OnQuestConsumed(const IQuest& quest) override { Set(quest.GetId()); }

private:
    void Set(std::string value);

    std::shared_ptr<QuestDispatcher> dispatcher_;
    std::string value_;
};

// The quest feature of one open game: the quests built from the tables and the saved record, their
// dispatcher, texts and target groups, and the collection of rewards. The tables, the texts, the game
// model and the predicates are required (std::invalid_argument naming the one missing).
class Context : public Storage::IStateHandler
{
public:
    Context(std::shared_ptr<SettingsContext> settings, std::shared_ptr<TextContext> text,
            std::shared_ptr<Game::Context> game, std::shared_ptr<Game::PredicateFactory> predicates,
            std::shared_ptr<State> state, Storage::SaveNow save = nullptr);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Marks the consumed quests collected in the record before it is saved.
    void SaveState() override;

    // The quest with the id in the regular, the garage, then the win list; null when none.
    std::shared_ptr<IQuest> FindQuest(std::string_view id) const;
    // The target group of a catalogue id; 0 without one.
    int GetLocation(std::string_view id) const;
    // Pays the reward of an achieved quest not collected yet, once; returns whether it paid. The
    // record learns of it at once and the save document is written then, so the flag and the coins are
    // saved together.
    bool Consume(IQuest& quest);
    // True while the item's requirements are met; a constant false outside the catalogue.
    QethGames::Utils::Value<bool> CreateAvailability(std::string_view id) const;
    // The regular quests, achieved first, each part by table row.
    QuestList GetSortedQuests() const;

    QuestList quests;
    QuestList garageQuests;
    QuestList winQuests;
    QethGames::Text::Formatter<Coins> coinsFormatter;
    std::function<std::string(std::string_view)> detailsText;
    std::function<std::string(int, int)> rangeText;
    std::function<std::string(double)> cooldownText;
    QethGames::Utils::Value<bool> constantFlag{false};
    QethGames::Utils::Value<std::string> changeValue;
    std::shared_ptr<QuestDispatcher> dispatcher;
    std::map<std::string, int, std::less<>> locations;

private:
    std::shared_ptr<SettingsContext> settings_;
    std::shared_ptr<TextContext> text_;
    std::shared_ptr<Game::Context> game_;
    std::shared_ptr<State> state_;
    std::shared_ptr<Game::PredicateFactory> predicates_;
    Storage::SaveNow save_;
    HandlerRegistration<State, Storage::IStateHandler> stateRegistration_;
};

// "$0" hours, "$1" minutes and "$2" seconds of a duration, each truncated toward zero.
struct CooldownParts
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
CooldownParts SplitCooldown(double seconds);

} // namespace Velmora::QuestDialog
