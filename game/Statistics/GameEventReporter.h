#pragma once

#include <memory>

#include "game/Statistics/IGameReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics
{

// Each game event as one named event with its parameters, sent to one client. Without a client it
// sends nothing.
class GameEventReporter : public IGameReporter
{
public:
    explicit GameEventReporter(std::shared_ptr<IStatisticsReporter> client) : client_(std::move(client)) {}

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

protected:
    void Send(const std::string& name, const kiln::ValueMap& params) const;

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

} // namespace Velmora::Statistics
