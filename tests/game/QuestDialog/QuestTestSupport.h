/*
 * Builds a new game over the built-in settings tables for the quest tests and gives short ways to
 * bring it into a wanted state. Members are initialised in the order they are declared, and later
 * ones are built from earlier ones, from the tables through the application and game state to the
 * predicates, so the order must be kept. TakeJob and Own look rows up in those same tables and set
 * them on the game.
 */
#pragma once

#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/QuestDialog/Context.h"
#include "game/Settings/SettingsContext.h"
#include "tests/game/Text/ServicesWithTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace Velmora::QuestDialog::Testing
{

// The built-in tables (without towers) and a new game over them.
struct QuestGame
{
    std::shared_ptr<SettingsContext> tables = MakeTables();
    std::shared_ptr<TextContext> texts = Velmora::Testing::MakeTextContext(tables);
    std::shared_ptr<Game::ApplicationContext> application =
        std::make_shared<Game::ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
    std::shared_ptr<Game::State> gameState = application->GetSettings()->CreateState({0, 0, 2024});
    std::shared_ptr<Game::Context> game = std::make_shared<Game::Context>(application, nullptr, gameState);
    std::shared_ptr<Game::PredicateFactory> predicates = std::make_shared<Game::PredicateFactory>(
        game->balance, game->lifeTime, game->education, game->propertyManager, game->welfare,
        game->experience, game->scheduler, game->calendar, game->businessManager);

    static std::shared_ptr<SettingsContext> MakeTables()
    {
        auto context = std::make_shared<SettingsContext>();
        context->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
        // The balance has to be set before this line, which reads it together with the towers that
        // a newly made context already holds.
        context->library = std::make_shared<Settings::Library>(*context->balance, *context->towers);
        return context;
    }

    void TakeJob(std::string_view id)
    {
        const Game::JobItem* job = application->GetSettings()->FindJob(id);
        // A failed assertion returns from this helper only: the calling test goes on with its job
        // unchanged.
        ASSERT_NE(job, nullptr) << id;
        game->job->Set(*job);
    }
    void Own(std::string_view id)
    {
        const Game::InventoryItem* item = application->GetSettings()->FindInventoryItem(id);
        ASSERT_NE(item, nullptr) << id;
        game->inventory->Set(*item);
    }
};

} // namespace Velmora::QuestDialog::Testing
