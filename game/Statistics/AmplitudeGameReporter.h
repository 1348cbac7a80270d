#pragma once

// The product-analytics client's own game events, the four character properties refreshed before each
// event, and the character as an engine value for the purchase queue. Main thread only.

#include <memory>
#include <string>

#include "game/Statistics/GameReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics
{

struct GameStatistics;

// The current character as the property adder sees it; the game side keeps it current.
struct AmplitudePropsInfo
{
    int age = 0;
    double balance = 0.0;
    std::string job;
};

// As the generic game reporter, but the character's events carry less: the new game without the
// tutorial flag, age and job without the rest of the character, the item's category alone, the
// game-over reason alone.
class AmplitudeGameReporter final : public GameReporter
{
public:
    using GameReporter::GameReporter;

    void ReportCharacterCreated(const CharacterSnapshot& character, CharacterModel model,
                                bool tutorial) override;
    void ReportNewAge(const CharacterSnapshot& character) override;
    void ReportNewJob(const CharacterSnapshot& character) override;
    void ReportItemBought(const CharacterSnapshot& character, std::string_view item,
                          ItemCategory category) override;
    void ReportGameOver(const CharacterSnapshot& character, GameOverReason reason) override;
};

// Before every event: "characterNumber" (the games counted), "age", "balance" and "job" as user
// properties, read at that moment. JSON events and properties pass unchanged.
class AmplitudeAdderProps final : public IStatisticsReporter
{
public:
    AmplitudeAdderProps(std::shared_ptr<IStatisticsReporter> inner,
                        std::shared_ptr<const GameStatistics> game,
                        std::shared_ptr<const AmplitudePropsInfo> info);

    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override;
    void ReportEventJson(const std::string& name, const std::string& paramsJson) override;
    void SetUserProperties(const kiln::ValueMap& properties) override;

private:
    std::shared_ptr<IStatisticsReporter> inner_;
    std::shared_ptr<const GameStatistics> game_;
    std::shared_ptr<const AmplitudePropsInfo> info_;
};

// {"Number", "Age", "Balance" (a double), "Job" only when there is one}.
kiln::Value ToValue(const CharacterSnapshot& character);

} // namespace Velmora::Statistics
