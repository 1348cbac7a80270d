#pragma once

#include "base/Date.h"
#include "game/Game/Portrait.h"
#include "game/Utils/ValueDispatcher.h"

#include <string>

namespace Velmora::LoadGameScene
{

// One saved game as the game lists and the start screen show it.
class Game : public Utils::ValueDispatcher
{
public:
    std::string id;
    std::string characterName;
    std::string nameLanguage;
    Portrait portrait;
    long long coins = 0;
    Date currentDate;
    bool gameOver = false;
};

} // namespace Velmora::LoadGameScene
