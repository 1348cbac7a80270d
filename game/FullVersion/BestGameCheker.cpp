/*
 * Scans the job histories of the saved games in one pass, carrying the latest job found so far
 * together with the game that holds it. The settings must be present, since the catalogue is read
 * through them without a check.
 */
#include "game/FullVersion/BestGameCheker.h"

#include "game/FullVersion/GameState.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"

#include <string>

namespace Velmora::FullVersion
{

BestGameCheker::BestGameCheker(std::shared_ptr<const SettingsContext> settings)
    : settings_(std::move(settings))
{
}

std::shared_ptr<GameState>
BestGameCheker::FindBestGame(const std::vector<std::shared_ptr<GameState>>& games) const
{
    const Settings::Library& library = *settings_->library;
    std::string bestJob;
    std::shared_ptr<GameState> best;
    for (const std::shared_ptr<GameState>& game : games)
    {
        if (game == nullptr)
            continue;
        for (const std::string& id : game->GetItemsStatistics())
        {
            // A later game with an equal job does not come after the best one, so the earlier game
            // stays.
            if (library.GetCategory(id) != ItemCategory::Job || !library.IsBefore(bestJob, id))
                continue;
            bestJob = id;
            best = game;
        }
    }
    return best;
}

} // namespace Velmora::FullVersion
