#pragma once

#include "game/CharacterModel.h"

#include <string>

namespace Velmora::Statistics
{

// What the analytics report when a game is created.
struct NewGameRecord
{
    int gameNumber = 0;
    int age = 0;
    std::string text;
    long long coins = 0;
};

// The analytics' view of new games: the count of games started so far, the report of a new one, and
// whether the new-game screen lets the player choose the tutorial. The analytics context provides it.
class GameReporter
{
public:
    virtual ~GameReporter() = default;

    // The total count of games started in this installation.
    virtual int GetGameCount() const = 0;
    virtual void ReportNewGame(const NewGameRecord& record, CharacterModel model, bool tutorialRunning) = 0;

    // True when the player may choose whether to play the tutorial.
    bool tutorialChoice = false;
};

} // namespace Velmora::Statistics
