#pragma once

#include <memory>
#include <vector>

namespace Velmora
{
struct SettingsContext;
}

namespace Velmora::FullVersion
{

class GameState;

// Picks, among saved games, the one whose character has had the job that comes last in the catalogue.
class BestGameCheker
{
public:
    explicit BestGameCheker(std::shared_ptr<const SettingsContext> settings);

    // The game (the same object) holding, in its "ItemsStatistics", the job latest in catalogue order
    // (category, then index); among games holding the same latest job the earlier one. Null when no game
    // holds a job the catalogue knows.
    std::shared_ptr<GameState> FindBestGame(const std::vector<std::shared_ptr<GameState>>& games) const;

private:
    std::shared_ptr<const SettingsContext> settings_;
};

} // namespace Velmora::FullVersion
