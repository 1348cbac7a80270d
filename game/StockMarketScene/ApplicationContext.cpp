/*
 * Builds the stock-market screen's formatters from the application's services. The constructor
 * checks the services and their texts before resolving the coins formatter, which the signed one
 * then wraps by copy, so neither refers back to this object.
 */
#include "game/StockMarketScene/ApplicationContext.h"

#include "base/Required.h"
#include "game/Application/ApplicationContext.h"
#include "game/Text/TextContext.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

namespace Velmora::StockMarketScene
{

std::string TimeValueFormatter::Print(double hours) const
{
    // The remainder keeps the sign of its input: 25.75 becomes 1.75 and prints "01:45", while -1.5
    // needs the 24 added below to print "22:30".
    double t = std::fmod(scale_ * hours, 24.0);
    // An infinite or NaN input leaves NaN here and prints as midnight.
    if (!std::isfinite(t))
        t = 0.0;
    if (t < 0.0)
        t += 24.0;
    const double whole = std::trunc(t);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", TruncateToInt32(whole),
                  TruncateToInt32((t - whole) * 60.0));
    return text;
}

ApplicationContext::ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application_)
    : application(std::move(application_)), historyPool(std::make_shared<Kiln::NodeCache<HistoryNode>>())
{
    constexpr std::string_view kFeature = "StockMarketScene";
    const Velmora::ApplicationContext& services = Require(application, kFeature, "application services");
    coinsFormatter = Require(services.text, kFeature, "texts").ResolveCoinsFormatter();
    signedCoinsFormatter = [coins = coinsFormatter](Coins amount)
    {
        const long long raw = RawCoins(amount);
        return (raw == 0 ? " " : raw > 0 ? "+" : "") + coins(amount);
    };
    decimalFormatter = [](double value)
    {
        // The largest double has 309 digits before the point, so sign, point and four decimals
        // still fit.
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.*lf", 4, value);
        return std::string(digits);
    };
    timeFormatter = TimeValueFormatter(1.0);
}

} // namespace Velmora::StockMarketScene
