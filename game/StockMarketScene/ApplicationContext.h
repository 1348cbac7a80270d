#pragma once

// The stock-market screen's application-scope context: the application's services, the pool of its
// history rows and its texts (coins, signed coins, decimals, times of day). Built once by the application
// composition; no screen of this program reads it, so the pool stays empty. Main thread only.

#include "engine/2d/Node.h"
#include "framework/Text/Formatter.h"
#include "game/Kiln/NodeCache.h"
#include "game/Quantities/Coins.h"

#include <functional>
#include <memory>
#include <string>

namespace Velmora
{
class ApplicationContext;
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

// A row of the market's history, pooled between showings.
class HistoryNode : public kiln::Node
{
};

class ApplicationContext
{
public:
    // Refuses (MissingService) without the services or their texts.
    explicit ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application);

    std::shared_ptr<Velmora::ApplicationContext> application;
    std::shared_ptr<Kiln::NodeCache<HistoryNode>> historyPool;
    std::function<std::string(Coins)> coinsFormatter;
    // " " before 0, "+" before a gain, nothing before a loss.
    std::function<std::string(Coins)> signedCoinsFormatter;
    // Four decimals.
    std::function<std::string(double)> decimalFormatter;
    QethGames::Text::Formatter<double> timeFormatter;
};

} // namespace Velmora::StockMarketScene
