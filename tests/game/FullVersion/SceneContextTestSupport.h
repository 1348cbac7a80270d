#pragma once

// A play-through's game model over the small content tables, for the tests of the scene contexts: the
// model, its predicate factory and helpers that move it.

#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/IJob.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

namespace Velmora::Testing
{

struct PlayThroughModel
{
    // The tables may be changed before the model is built from them.
    explicit PlayThroughModel(const std::function<void(Settings::Balance&)>& editTables = {},
                              const std::function<void(Game::State&)>& editState = {})
        : application(MakeApplicationContext())
    {
        if (editTables)
        {
            auto balance = std::make_shared<Settings::Balance>(*application->settings->balance);
            editTables(*balance);
            application->settings->balance = balance;
            application->settings->library =
                std::make_shared<Settings::Library>(*balance, *application->settings->towers);
        }
        model =
            std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
        std::shared_ptr<Game::State> state = model->GetSettings()->CreateState(Date{0, 0, 2024});
        if (editState)
            editState(*state);
        game = std::make_shared<Game::Context>(model, nullptr, state);
        predicates = std::make_shared<Game::PredicateFactory>(
            game->balance, game->lifeTime, game->education, game->propertyManager, game->welfare,
            game->experience, game->scheduler, game->calendar, game->businessManager);
    }

    std::shared_ptr<Velmora::ApplicationContext> application;
    std::shared_ptr<Game::ApplicationContext> model;
    std::shared_ptr<Game::Context> game;
    std::shared_ptr<Game::PredicateFactory> predicates;

    void SetCoins(long long coins) const
    {
        game->balance->Add(Coins(coins - RawCoins(game->balance->GetCoins())), false, false);
    }
    // Holds the catalogue job in its slot without paying for it.
    void TakeJob(std::string_view id) const
    {
        const Game::JobItem* job = game->settings->FindJob(id);
        ASSERT_NE(job, nullptr) << id;
        game->job->Set(*job);
    }
};

} // namespace Velmora::Testing
