/*
 * Gives the event tests predictable randomness and a ready play-through. A test scripts the draws
 * in the order the code will ask for them, and GameFixture builds settings, application and game
 * in that order, since each rests on the one before.
 */
#pragma once

#include "framework/Utils/Randomizer.h"
#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <deque>
#include <memory>

namespace Velmora::Events::Testing
{

// Draws from a script, then repeats its last draw.
class ScriptedRandomizer : public QethGames::Utils::IRandomizer
{
public:
    explicit ScriptedRandomizer(std::deque<double> draws = {}) : draws_(std::move(draws)) {}
    double Next() override
    {
        ++count;
        if (draws_.empty())
            return last_;
        last_ = draws_.front();
        draws_.pop_front();
        return last_;
    }
    void Push(double draw) { draws_.push_back(draw); }
    // Counts repeated draws as well as scripted ones, so a test can tell whether a call drew at
    // all.
    int count = 0;

private:
    std::deque<double> draws_;
    double last_ = 0.0;
};

// A play-through over the model's small test tables, started on 10 March 2023, with an event catalogue.
struct GameFixture
{
    explicit GameFixture(Settings::Events::Lists rows = {})
    {
        // The catalogue has to be in the settings before the application context is built from
        // them.
        settings->events = std::make_shared<Settings::Events>(rows);
        application =
            std::make_shared<Game::ApplicationContext>(settings, std::make_shared<RemoteCalendar>());
        // Day and month count from zero, so {9, 2, 2023} is 10 March.
        game = std::make_shared<Game::Context>(application, nullptr,
                                               application->GetSettings()->CreateState({9, 2, 2023}));
    }

    std::shared_ptr<SettingsContext> settings = Velmora::Testing::MakeSettingsContext();
    std::shared_ptr<Game::ApplicationContext> application;
    std::shared_ptr<Game::Context> game;
};

} // namespace Velmora::Events::Testing
