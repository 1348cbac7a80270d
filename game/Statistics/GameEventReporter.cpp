/*
 * Translates game events into an event name and a parameter map, and passes both to the client
 * through Send, the one place that tests for a missing client. Events about the current character
 * start from SnapshotParameters, to which With adds the fields of that event; the others build
 * their map in place. No state changes between calls, so the methods need no order among
 * themselves.
 */
#include "game/Statistics/GameEventReporter.h"

#include <array>
#include <string>

namespace Velmora::Statistics
{

namespace
{
// Indexed by the numeric value of GameOverReason, so the order here must follow the enum.
constexpr std::array<const char*, 3> kReasonNames = {"Health", "Happiness", "Age"};

// Takes the map by value and changes that copy. A key already present is overwritten: adding "age"
// to a snapshot would replace its age.
kiln::ValueMap With(kiln::ValueMap params, std::initializer_list<std::pair<const char*, kiln::Value>> added)
{
    for (const auto& [key, value] : added)
        params[key] = value;
    return params;
}
} // namespace

kiln::ValueMap GameEventReporter::SnapshotParameters(const CharacterSnapshot& character)
{
    return {{"characterNumber", kiln::Value(character.characterNumber)},
            {"balance", kiln::Value(static_cast<double>(character.balance))},
            {"age", kiln::Value(character.age)},
            {"job", kiln::Value(character.job)}};
}

const char* GameEventReporter::ToString(GameOverReason reason)
{
    // A negative value becomes a very large unsigned index, so the single upper bound rejects it
    // too: 2 gives "Age", while 3 and -1 give the empty string.
    const auto index = static_cast<std::size_t>(reason);
    return index < kReasonNames.size() ? kReasonNames[index] : "";
}

void GameEventReporter::Send(const std::string& name, const kiln::ValueMap& params) const
{
    if (client_)
        client_->ReportEvent(name, params);
}

void GameEventReporter::ReportCharacterCreated(const CharacterSnapshot& character, CharacterModel model,
                                               bool tutorial)
{
    // Velmora:: is needed before ToString because the member ToString hides the namespace's
    // functions in unqualified lookup. The balance is sent under "startBalance" here, not
    // "balance" as in a snapshot.
    Send("CharacterCreated", {{"characterNumber", kiln::Value(character.characterNumber)},
                              {"startBalance", kiln::Value(static_cast<double>(character.balance))},
                              {"tutorial", kiln::Value(tutorial)},
                              {"characterType", kiln::Value(Velmora::ToString(model))}});
}

void GameEventReporter::ReportTutorialStep(std::string step, bool last)
{
    // The last step sends two events, its own "TutorialStep" first and then "End_Tutorial" without
    // parameters.
    Send("TutorialStep", {{"step", kiln::Value(std::move(step))}});
    if (last)
        Send("End_Tutorial", {});
}

void GameEventReporter::ReportNewAge(const CharacterSnapshot& character)
{
    Send("CharacterNewAge", SnapshotParameters(character));
}

void GameEventReporter::ReportNewJob(const CharacterSnapshot& character)
{
    Send("CharacterNewJob", SnapshotParameters(character));
}

void GameEventReporter::ReportItemBought(const CharacterSnapshot& character, std::string_view item,
                                         ItemCategory category)
{
    // The view is copied into a string, so the parameter owns its text and does not depend on the
    // caller's buffer.
    Send("CharacterItemBought",
         With(SnapshotParameters(character), {{"item", kiln::Value(std::string(item))},
                                              {"category", kiln::Value(Velmora::ToString(category))}}));
}

void GameEventReporter::ReportGameOver(const CharacterSnapshot& character, GameOverReason reason)
{
    Send("CharacterGameOver",
         With(SnapshotParameters(character), {{"reason", kiln::Value(ToString(reason))}}));
}

void GameEventReporter::ReportCollectionItem(std::string_view item, int level, bool sell)
{
    Send("Collection", {{"item", kiln::Value(std::string(item))},
                        {"sell", kiln::Value(sell)},
                        {"level", kiln::Value(level)}});
}

void GameEventReporter::ReportCollectionComplete()
{
    Send("Win_game", {});
}

void GameEventReporter::ReportInvest(std::string_view item, bool isPremium)
{
    Send("Invest", {{"item", kiln::Value(std::string(item))}, {"isPremium", kiln::Value(isPremium)}});
}

void GameEventReporter::ReportDepositPut(int id, double moneyPut, double moneyTake)
{
    // Opening and taking a deposit share one event name; "step" tells them apart, "put" here and
    // "take" in ReportDepositTake.
    Send("EventDeposit", {{"id", kiln::Value(id)},
                          {"step", kiln::Value("put")},
                          {"moneyPut", kiln::Value(moneyPut)},
                          {"moneyTake", kiln::Value(moneyTake)}});
}

void GameEventReporter::ReportDepositTake(int id, double moneyPut, double moneyTake)
{
    Send("EventDeposit", {{"id", kiln::Value(id)},
                          {"step", kiln::Value("take")},
                          {"moneyPut", kiln::Value(moneyPut)},
                          {"moneyTake", kiln::Value(moneyTake)}});
}

void GameEventReporter::ReportBusiness(int id)
{
    Send("Business", {{"id", kiln::Value(id)}});
}

void GameEventReporter::ReportBusinessManager(int id, bool manager)
{
    Send("Business_manager", {{"id", kiln::Value(id)}, {"manager", kiln::Value(manager)}});
}

void GameEventReporter::ReportEndGame(int step)
{
    Send("End_Game", {{"step", kiln::Value(step)}});
}

void GameEventReporter::ReportVictory(int winCount, bool isContinue)
{
    // ReportCollectionComplete uses the same event name without parameters, so "winCount" and
    // "isContinue" mark this one as a victory.
    Send("Win_game", {{"winCount", kiln::Value(winCount)}, {"isContinue", kiln::Value(isContinue)}});
}

void GameEventReporter::ReportTimeStop(bool stop)
{
    Send("Time_stop", {{"status", kiln::Value(stop ? "stop" : "go")}});
}

} // namespace Velmora::Statistics
