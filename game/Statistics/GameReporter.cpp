/*
 * Holds three receivers of the same game events. GameReporter turns an event into a name and a
 * parameter map and sends it to its client. GameReporterStatisticsDecorator first updates the
 * counters and records it shares with its owner, sets user properties for new records, and then
 * forwards the event to its inner reporter. OnceGameReporter reacts to two events and uses flags
 * in a shared record to send each first-time event once. The records are changed in place through
 * shared pointers, and no method here makes a separate call to save them.
 */
#include "game/Statistics/GameReporter.h"

#include <array>
#include <limits>
#include <string>

#include "game/Settings/Library.h"
#include "game/Statistics/State.h"

namespace Velmora::Statistics
{

namespace
{
// Position equals the numeric value of GameOverReason, so a reason inserted in the enum needs its
// name at the same position here.
constexpr std::array<const char*, 3> kReasonNames = {"Health", "Happiness", "Age"};

// Local to this source file, like the name table above, so a change here does not reach helpers of
// the same name elsewhere. The caller's map stays as it was, because params is a copy; an added
// key replaces an equal one.
kiln::ValueMap With(kiln::ValueMap params, std::initializer_list<std::pair<const char*, kiln::Value>> added)
{
    for (const auto& [key, value] : added)
        params[key] = value;
    return params;
}
} // namespace

kiln::ValueMap GameReporter::SnapshotParameters(const CharacterSnapshot& character)
{
    return {{"characterNumber", kiln::Value(character.characterNumber)},
            {"balance", kiln::Value(static_cast<double>(character.balance))},
            {"age", kiln::Value(character.age)},
            {"job", kiln::Value(character.job)}};
}

const char* GameReporter::ToString(GameOverReason reason)
{
    // One comparison covers both ends of the range, since a negative value turns into a huge
    // unsigned index: 0 gives "Health", 3 gives the empty string. The result is never null.
    const auto index = static_cast<std::size_t>(reason);
    return index < kReasonNames.size() ? kReasonNames[index] : "";
}

void GameReporter::Send(const std::string& name, const kiln::ValueMap& params) const
{
    // Without a client the event is dropped silently, so the methods that build parameters need no
    // test of their own.
    if (client_)
        client_->ReportEvent(name, params);
}

void GameReporter::ReportCharacterCreated(const CharacterSnapshot& character, CharacterModel model,
                                          bool tutorial)
{
    Send("CharacterCreated", {{"characterNumber", kiln::Value(character.characterNumber)},
                              {"startBalance", kiln::Value(static_cast<double>(character.balance))},
                              {"tutorial", kiln::Value(tutorial)},
                              {"characterType", kiln::Value(Velmora::ToString(model))}});
}

void GameReporter::ReportTutorialStep(std::string step, bool last)
{
    // The step text is moved into the event, so step must not be read after this line; the
    // "End_Tutorial" event that may follow carries no parameters.
    Send("TutorialStep", {{"step", kiln::Value(std::move(step))}});
    if (last)
        Send("End_Tutorial", {});
}

void GameReporter::ReportNewAge(const CharacterSnapshot& character)
{
    Send("CharacterNewAge", SnapshotParameters(character));
}

void GameReporter::ReportNewJob(const CharacterSnapshot& character)
{
    Send("CharacterNewJob", SnapshotParameters(character));
}

void GameReporter::ReportItemBought(const CharacterSnapshot& character, std::string_view item,
                                    ItemCategory category)
{
    Send("CharacterItemBought",
         With(SnapshotParameters(character), {{"item", kiln::Value(std::string(item))},
                                              {"category", kiln::Value(Velmora::ToString(category))}}));
}

// Reading the first character of the name is valid for an unknown reason too, because ToString
// then returns an empty string and not null. The test comes before Send, so such a game over
// produces no event at all.
void GameReporter::ReportGameOver(const CharacterSnapshot& character, GameOverReason reason)
{
    // A reason outside the three has no name to send.
    if (*ToString(reason) == '\0')
        return;
    Send("CharacterGameOver",
         With(SnapshotParameters(character), {{"reason", kiln::Value(ToString(reason))}}));
}

void GameReporter::ReportCollectionItem(std::string_view item, int level, bool sell)
{
    Send("Collection", {{"item", kiln::Value(std::string(item))},
                        {"sell", kiln::Value(sell)},
                        {"level", kiln::Value(level)}});
}

void GameReporter::ReportCollectionComplete()
{
    Send("Win_game", {});
}

void GameReporter::ReportInvest(std::string_view item, bool isPremium)
{
    Send("Invest", {{"item", kiln::Value(std::string(item))}, {"isPremium", kiln::Value(isPremium)}});
}

// Keeps the two deposit events identical in shape: ReportDepositPut and ReportDepositTake differ
// just in the step text they pass. Both amounts are sent in either case.
kiln::ValueMap GameReporter::DepositParameters(int id, const char* step, double moneyPut, double moneyTake)
{
    return {{"id", kiln::Value(id)},
            {"step", kiln::Value(step)},
            {"moneyPut", kiln::Value(moneyPut)},
            {"moneyTake", kiln::Value(moneyTake)}};
}

void GameReporter::ReportDepositPut(int id, double moneyPut, double moneyTake)
{
    Send("EventDeposit", DepositParameters(id, "put", moneyPut, moneyTake));
}

void GameReporter::ReportDepositTake(int id, double moneyPut, double moneyTake)
{
    Send("EventDeposit", DepositParameters(id, "take", moneyPut, moneyTake));
}

void GameReporter::ReportBusiness(int id)
{
    Send("Business", {{"id", kiln::Value(id)}});
}

void GameReporter::ReportBusinessManager(int id, bool manager)
{
    Send("Business_manager", {{"id", kiln::Value(id)}, {"manager", kiln::Value(manager)}});
}

void GameReporter::ReportEndGame(int step)
{
    Send("End_Game", {{"step", kiln::Value(step)}});
}

void GameReporter::ReportVictory(int winCount, bool isContinue)
{
    Send("Win_game", {{"winCount", kiln::Value(winCount)}, {"isContinue", kiln::Value(isContinue)}});
}

void GameReporter::ReportTimeStop(bool stop)
{
    Send("Time_stop", {{"status", kiln::Value(stop ? "stop" : "go")}});
}

// ---- The saved counters ---------------------------------------------------------------------------------

namespace
{
// Stops at the largest int. One more increment would be signed overflow, which is undefined
// behaviour; a full counter keeps its value instead of turning negative.
void Raise(int& counter)
{
    if (counter < std::numeric_limits<int>::max())
        ++counter;
}
} // namespace

// Each pointer may be null: the methods test the one they need and skip just that part, so events
// are still forwarded when there are no records to count into.
GameReporterStatisticsDecorator::GameReporterStatisticsDecorator(
    std::shared_ptr<CharacterStatistics> character, std::shared_ptr<GameStatistics> game,
    std::shared_ptr<const Settings::Library> library, std::shared_ptr<IGameReporter> inner,
    std::shared_ptr<IReporter> reporter)
    : character_(std::move(character)), game_(std::move(game)), library_(std::move(library)),
      inner_(std::move(inner)), reporter_(std::move(reporter))
{
}

void GameReporterStatisticsDecorator::ReportCharacterCreated(const CharacterSnapshot& character,
                                                             CharacterModel model, bool tutorial)
{
    if (game_)
        Raise(game_->games);
    if (inner_)
        inner_->ReportCharacterCreated(character, model, tutorial);
}

void GameReporterStatisticsDecorator::ReportTutorialStep(std::string step, bool last)
{
    if (inner_)
        inner_->ReportTutorialStep(std::move(step), last);
}

void GameReporterStatisticsDecorator::ReportNewAge(const CharacterSnapshot& character)
{
    // Strictly greater, so the property is set just for a new record: with maxAge 40, age 41
    // stores and reports 41, and a later character reaching 30 changes nothing. The record is kept
    // even when there is no reporter_ to tell.
    if (character_ && character.age > character_->maxAge)
    {
        character_->maxAge = character.age;
        if (reporter_)
            reporter_->SetMaxCharacterAge(character.age);
    }
    // Counts each reported year, whether or not it is a record, so it stands outside the test
    // above.
    if (game_)
        Raise(game_->years);
    if (inner_)
        inner_->ReportNewAge(character);
}

void GameReporterStatisticsDecorator::ReportNewJob(const CharacterSnapshot& character)
{
    // The first job of the installation is the best so far, also an empty one; later only a job that
    // comes after it in the catalogue.
    const bool better =
        character_ && (!character_->bestJob ||
                       (library_ != nullptr && library_->IsBefore(*character_->bestJob, character.job)));
    // The test for an absent bestJob comes first in the condition, so the optional is dereferenced
    // just when it holds a job. Without a library the first job stays the best, since no order is
    // known to compare by.
    if (better)
    {
        character_->bestJob = character.job;
        if (reporter_)
            reporter_->SetBestCharacterJob(character.job);
    }
    if (inner_)
        inner_->ReportNewJob(character);
}

void GameReporterStatisticsDecorator::ReportItemBought(const CharacterSnapshot& character,
                                                       std::string_view item, ItemCategory category)
{
    if (inner_)
        inner_->ReportItemBought(character, item, category);
}

void GameReporterStatisticsDecorator::ReportGameOver(const CharacterSnapshot& character,
                                                     GameOverReason reason)
{
    if (inner_)
        inner_->ReportGameOver(character, reason);
}

void GameReporterStatisticsDecorator::ReportCollectionItem(std::string_view item, int level, bool sell)
{
    if (inner_)
        inner_->ReportCollectionItem(item, level, sell);
}

void GameReporterStatisticsDecorator::ReportCollectionComplete()
{
    if (inner_)
        inner_->ReportCollectionComplete();
}

void GameReporterStatisticsDecorator::ReportInvest(std::string_view item, bool isPremium)
{
    if (inner_)
        inner_->ReportInvest(item, isPremium);
}

void GameReporterStatisticsDecorator::ReportDepositPut(int id, double moneyPut, double moneyTake)
{
    if (inner_)
        inner_->ReportDepositPut(id, moneyPut, moneyTake);
}

void GameReporterStatisticsDecorator::ReportDepositTake(int id, double moneyPut, double moneyTake)
{
    if (inner_)
        inner_->ReportDepositTake(id, moneyPut, moneyTake);
}

void GameReporterStatisticsDecorator::ReportBusiness(int id)
{
    if (inner_)
        inner_->ReportBusiness(id);
}

void GameReporterStatisticsDecorator::ReportBusinessManager(int id, bool manager)
{
    if (inner_)
        inner_->ReportBusinessManager(id, manager);
}

void GameReporterStatisticsDecorator::ReportEndGame(int step)
{
    if (inner_)
        inner_->ReportEndGame(step);
}

void GameReporterStatisticsDecorator::ReportVictory(int winCount, bool isContinue)
{
    // The count is raised before it is forwarded, so the number includes this victory: with wins
    // at 4 the inner reporter gets 5, whatever the caller passed. Without game_ the caller's
    // number goes through unchanged.
    if (game_)
    {
        Raise(game_->wins);
        winCount = game_->wins;
    }
    if (inner_)
        inner_->ReportVictory(winCount, isContinue);
}

void GameReporterStatisticsDecorator::ReportTimeStop(bool stop)
{
    if (inner_)
        inner_->ReportTimeStop(stop);
}

// ---- First-time events ----------------------------------------------------------------------------------

OnceGameReporter::OnceGameReporter(std::shared_ptr<OnceReportStatistics> once,
                                   std::shared_ptr<IStatisticsReporter> client)
    : once_(std::move(once)), client_(std::move(client))
{
}

// Without the record nothing is sent, because there would be no way to tell a first investment
// from a later one.
void OnceGameReporter::ReportInvest(std::string_view, bool)
{
    if (!once_ || once_->investmentsBought)
        return;
    if (client_)
        client_->ReportEvent("investments_buy", {});
    // Set after the call, so if ReportEvent throws, the flag stays clear and the next investment
    // tries again. It is set even when there is no client.
    once_->investmentsBought = true;
}

void OnceGameReporter::ReportDepositPut(int, double, double)
{
    // Has its own flag, so the first deposit is reported whether or not an investment came before
    // it.
    if (!once_ || once_->depositUsed)
        return;
    if (client_)
        client_->ReportEvent("deposit_use", {});
    once_->depositUsed = true;
}

} // namespace Velmora::Statistics
