#pragma once

#include "game/Quantities/Coins.h"

#include <memory>
#include <string>

namespace Velmora::Game
{

class Experience;

// An education: its length in months, the level it gives and its monthly price. Its progress is
// the experience recorded under its identifier in the store it points at (none in the catalogue).
struct EducationItem
{
    std::shared_ptr<Experience> experience;
    std::string id;
    int length = 0;
    int level = 0;
    Coins price{0};
};

} // namespace Velmora::Game
