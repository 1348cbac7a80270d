#pragma once

#include "base/Required.h"
#include "game/Quantities/Coins.h"

#include <functional>
#include <memory>
#include <string>

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::DepositScene
{

// The deposit screen's and dialog's formatters, their texts read once when built.
class TextContext
{
public:
    // Refuses (MissingService) without texts.
    explicit TextContext(std::shared_ptr<Velmora::TextContext> text);

    Required<Velmora::TextContext> text;
    std::function<std::string(Coins)> coins;
    // The title of a deposit index; empty past the end of the titles.
    std::function<std::string(int)> dayName;
    std::function<std::string(int)> percent;
    std::function<std::string(int)> dayCount;
    // Remaining seconds as whole days, the day unit, a blank and hours, minutes and seconds.
    std::function<std::string(double)> timer;
    // (term in days, percent).
    std::function<std::string(int, int)> description;
};

} // namespace Velmora::DepositScene
