#pragma once

// The game events as named events: the generic reporter for one client, the decorator that keeps the
// installation's game counters and record properties, and the once-only first-time events. Main thread
// only.

#include <memory>

#include "game/Statistics/IGameReporter.h"
#include "game/Statistics/IReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Settings
{
class Library;
}

namespace Velmora::Statistics
{

struct CharacterStatistics;
struct GameStatistics;
struct OnceReportStatistics;

// Each game event as one named event with its parameters, sent to one client. Without a client it
// sends nothing.
class GameReporter : public IGameReporter
{
public:
    explicit GameReporter(std::shared_ptr<IStatisticsReporter> client) : client_(std::move(client)) {}

    void ReportCharacterCreated(const CharacterSnapshot& character, CharacterModel model,
                                bool tutorial) override;
    void ReportTutorialStep(std::string step, bool last) override;
    void ReportNewAge(const CharacterSnapshot& character) override;
    void ReportNewJob(const CharacterSnapshot& character) override;
    void ReportItemBought(const CharacterSnapshot& character, std::string_view item,
                          ItemCategory category) override;
    void ReportGameOver(const CharacterSnapshot& character, GameOverReason reason) override;
    void ReportCollectionItem(std::string_view item, int level, bool sell) override;
    void ReportCollectionComplete() override;
    void ReportInvest(std::string_view item, bool isPremium) override;
    void ReportDepositPut(int id, double moneyPut, double moneyTake) override;
    void ReportDepositTake(int id, double moneyPut, double moneyTake) override;
    void ReportBusiness(int id) override;
    void ReportBusinessManager(int id, bool manager) override;
    void ReportEndGame(int step) override;
    void ReportVictory(int winCount, bool isContinue) override;
    void ReportTimeStop(bool stop) override;

    // "characterNumber", "balance" (a double), "age" and "job".
    static kiln::ValueMap SnapshotParameters(const CharacterSnapshot& character);
    // "Health", "Happiness", "Age"; empty for a reason outside the three.
    static const char* ToString(GameOverReason reason);
    // "EventDeposit" with the deposit's term, the step and both amounts.
    static kiln::ValueMap DepositParameters(int id, const char* step, double moneyPut, double moneyTake);

protected:
    void Send(const std::string& name, const kiln::ValueMap& params) const;
    const std::shared_ptr<IStatisticsReporter>& GetClient() const { return client_; }

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

// Counts into the saved records and passes every event on: a new game, a year of age (and a new highest
// age, set as a user property), a better job (set as a user property), a victory (numbered by the
// installation's own count, not the caller's).
class GameReporterStatisticsDecorator final : public IGameReporter
{
public:
    GameReporterStatisticsDecorator(std::shared_ptr<CharacterStatistics> character,
                                    std::shared_ptr<GameStatistics> game,
                                    std::shared_ptr<const Settings::Library> library,
                                    std::shared_ptr<IGameReporter> inner,
                                    std::shared_ptr<IReporter> reporter);

    void ReportCharacterCreated(const CharacterSnapshot& character, CharacterModel model,
                                bool tutorial) override;
    void ReportTutorialStep(std::string step, bool last) override;
    void ReportNewAge(const CharacterSnapshot& character) override;
    void ReportNewJob(const CharacterSnapshot& character) override;
    void ReportItemBought(const CharacterSnapshot& character, std::string_view item,
                          ItemCategory category) override;
    void ReportGameOver(const CharacterSnapshot& character, GameOverReason reason) override;
    void ReportCollectionItem(std::string_view item, int level, bool sell) override;
    void ReportCollectionComplete() override;
    void ReportInvest(std::string_view item, bool isPremium) override;
    void ReportDepositPut(int id, double moneyPut, double moneyTake) override;
    void ReportDepositTake(int id, double moneyPut, double moneyTake) override;
    void ReportBusiness(int id) override;
    void ReportBusinessManager(int id, bool manager) override;
    void ReportEndGame(int step) override;
    void ReportVictory(int winCount, bool isContinue) override;
    void ReportTimeStop(bool stop) override;

private:
    std::shared_ptr<CharacterStatistics> character_;
    std::shared_ptr<GameStatistics> game_;
    std::shared_ptr<const Settings::Library> library_;
    std::shared_ptr<IGameReporter> inner_;
    std::shared_ptr<IReporter> reporter_;
};

// "investments_buy" on the first investment and "deposit_use" on the first deposit opened, once per
// installation; nothing else.
class OnceGameReporter final : public IGameReporter
{
public:
    OnceGameReporter(std::shared_ptr<OnceReportStatistics> once, std::shared_ptr<IStatisticsReporter> client);

    void ReportCharacterCreated(const CharacterSnapshot&, CharacterModel, bool) override {}
    void ReportTutorialStep(std::string, bool) override {}
    void ReportNewAge(const CharacterSnapshot&) override {}
    void ReportNewJob(const CharacterSnapshot&) override {}
    void ReportItemBought(const CharacterSnapshot&, std::string_view, ItemCategory) override {}
    void ReportGameOver(const CharacterSnapshot&, GameOverReason) override {}
    void ReportCollectionItem(std::string_view, int, bool) override {}
    void ReportCollectionComplete() override {}
    void ReportInvest(std::string_view item, bool isPremium) override;
    void ReportDepositPut(int id, double moneyPut, double moneyTake) override;
    void ReportDepositTake(int, double, double) override {}
    void ReportBusiness(int) override {}
    void ReportBusinessManager(int, bool) override {}
    void ReportEndGame(int) override {}
    void ReportVictory(int, bool) override {}
    void ReportTimeStop(bool) override {}

private:
    std::shared_ptr<OnceReportStatistics> once_;
    std::shared_ptr<IStatisticsReporter> client_;
};

} // namespace Velmora::Statistics
