/*
 * Gives tests a fixture that builds game records on demand, without opening a play-through. The
 * application's settings feed the model, the model's settings feed the factory, and Game() asks
 * the factory for a record and fills in its item statistics. The members depend on one another in
 * that order, so they must stay declared in it.
 */
#pragma once

// Saved games of the default tables, made by the game factory, for the rules that read them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/Settings/Library.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace Velmora::FullVersion
{

class SavedGamesTest : public ::testing::Test
{
protected:
    std::shared_ptr<Velmora::ApplicationContext> application = Testing::MakeApplicationContext();
    std::shared_ptr<Velmora::Game::ApplicationContext> model =
        std::make_shared<Velmora::Game::ApplicationContext>(application->settings,
                                                            application->remoteCalendar);
    GameFactory factory{model->GetSettings(), nullptr, {}};
    // The library belongs to the same settings the records are made from, so ids found in it fit
    // them.
    std::shared_ptr<const Settings::Library> library = application->settings->library;

    std::shared_ptr<GameState> Game(std::vector<std::string> itemsStatistics, int number = 1)
    {
        // The factory is given no calendar here, so the start date is passed explicitly and stays
        // the same on every run.
        auto game =
            factory.Create(number, Testing::Settings(CharacterModel::Jordan, "Ada"), Date{4, 4, 2020});
        // Replaces the whole list instead of adding to it, so a test knows exactly which items the
        // record holds.
        game->GetModelState()->itemsStatistics = std::move(itemsStatistics);
        return game;
    }
};

} // namespace Velmora::FullVersion
