/*
 * Checks the texts of the stock market screen and the services its context needs. The context
 * takes its formatters from the application's services, so a test has to fill in the texts before
 * building it. Coins are compared with the output of the shared coins formatter, which leaves only
 * the sign handling to this screen. A context built without services or without texts must refuse
 * and name what it lacks.
 */
#include "game/StockMarketScene/ApplicationContext.h"

#include "game/Application/ApplicationContext.h"
#include "tests/game/RefusedService.h"
#include "tests/game/Text/LocalizedTexts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Velmora::StockMarketScene
{
namespace
{

TEST(StockMarketTexts, TimesOfDayWrapAndTruncate)
{
    const TimeValueFormatter time;
    // Hours wrap into one day and minutes are cut, not rounded: 0.999 * 60 = 59.94 shows 59, and
    // -1.5 becomes 22.5, shown as 22:30. A value that is not a number prints as midnight.
    const std::pair<double, const char*> cases[] = {
        {13.75, "13:45"}, {0.999, "00:59"},
        {24.0, "00:00"},  {26.5, "02:30"},
        {-1.5, "22:30"},  {48.25, "00:15"},
        {-0.25, "23:45"}, {std::numeric_limits<double>::quiet_NaN(), "00:00"}};
    for (const auto& [hours, expected] : cases)
        EXPECT_EQ(time.Print(hours), expected) << hours;
    // The constructor's argument scales the value: 6.5 * 2.0 = 13.0 hours.
    EXPECT_EQ(TimeValueFormatter(2.0).Print(6.5), "13:00");
}

TEST(StockMarketTexts, SignedCoinsAndDecimals)
{
    const Testing::LocalizedTexts texts("{}");
    auto services =
        std::make_shared<Velmora::ApplicationContext>(std::make_shared<SettingsContext>(), nullptr);
    // Must be set before the context is built, which refuses services that have no texts.
    services->text = texts.context;
    const ApplicationContext context(services);
    EXPECT_EQ(context.application, services);
    ASSERT_NE(context.historyPool, nullptr);
    EXPECT_EQ(context.historyPool->GetPooledCount(), 0u) << "no screen hands rows back";
    const auto coins = texts.context->ResolveCoinsFormatter();
    // Zero gets a space where a gain gets a plus. A loss gets no prefix, so it equals the plain
    // formatter's text.
    EXPECT_EQ(context.signedCoinsFormatter(Coins(0)), " " + coins(Coins(0)));
    EXPECT_EQ(context.signedCoinsFormatter(Coins(1)), "+" + coins(Coins(1)));
    EXPECT_EQ(context.signedCoinsFormatter(Coins(-1)), coins(Coins(-1)));
    EXPECT_EQ(context.decimalFormatter(0.0), "0.0000");
    EXPECT_EQ(context.decimalFormatter(12.5), "12.5000");
    // The fourth decimal is rounded: cutting it would give -3.1415.
    EXPECT_EQ(context.decimalFormatter(-3.14159), "-3.1416");
    EXPECT_EQ(context.timeFormatter(13.75), "13:45");
}

TEST(StockMarketTexts, TheContextRefusesServicesWithoutTexts)
{
    struct Case
    {
        std::shared_ptr<Velmora::ApplicationContext> services;
        std::string service;
    };
    // The second case has services but never sets their text, so it gets past the first check and
    // fails at the next one.
    const std::vector<Case> cases{
        {nullptr, "application services"},
        {std::make_shared<Velmora::ApplicationContext>(std::make_shared<SettingsContext>(), nullptr),
         "texts"},
    };
    for (const Case& c : cases)
        Testing::ExpectRefused([&c] { (void)ApplicationContext{c.services}; }, "StockMarketScene", c.service);
}

} // namespace
} // namespace Velmora::StockMarketScene
