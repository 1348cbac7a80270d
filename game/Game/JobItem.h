#pragma once

#include "game/Game/Dependency.h"
#include "game/Quantities/Coins.h"

#include <string>

namespace Velmora::Game
{

// The job slot.
enum class JobType : int
{
    Main = 0,
    Additional = 1,
};

// A job of the career ladder.
struct JobItem
{
    std::string id;
    Dependency requirements;
    JobType type = JobType::Main;
    Coins salary{0};
    int section = 0;
    int requiredExperience = 0;
};

} // namespace Velmora::Game
