#pragma once

#include "framework/Text/Formatter.h"
#include "game/Coins.h"

#include <functional>
#include <memory>
#include <string>

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::StockMarketScene
{

// A number of hours as the time of day "hh:mm", wrapping every 24 hours; minutes are truncated.
class TimeValueFormatter
{
public:
    explicit TimeValueFormatter(double scale = 1.0) : scale_(scale) {}
    std::string Print(double hours) const;

private:
    double scale_;
};

// The stock-market screen's texts at application scope.
class ApplicationContext
{
public:
    explicit ApplicationContext(const std::shared_ptr<TextContext>& text);

    std::function<std::string(Coins)> coinsFormatter;
    // " " before 0, "+" before a gain, nothing before a loss.
    std::function<std::string(Coins)> signedCoinsFormatter;
    // Four decimals.
    std::function<std::string(double)> decimalFormatter;
    QethGames::Text::Formatter<double> timeFormatter;
};

} // namespace Velmora::StockMarketScene
