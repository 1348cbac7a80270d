#pragma once

#include <string>

namespace Velmora::LoadGameScene
{

// What the replace-game confirmation shows of the saved game.
struct GameInfo
{
    std::string name;
    // The language the name was typed in; the name is drawn in its font.
    std::string nameLanguage;
    long long balance = 0;
    // Set when the game already left its bequest to a successor: it has none left to leave.
    bool successorCreated = false;
};

} // namespace Velmora::LoadGameScene
