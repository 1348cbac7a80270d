/*
 * Turns the application's texts into three coin formatters held as plain callables, all made in
 * the constructor.
 */
#include "game/SpinWeel/ApplicationContext.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/Required.h"
#include "game/Application/ApplicationContext.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"

namespace Velmora::SpinWeel
{

namespace
{
constexpr std::string_view kFeature = "SpinWeel";
} // namespace

ApplicationContext::ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application_)
    : application(std::move(application_))
{
    // Checks the member, as the parameter has already been moved from and is null here. A missing
    // context or text throws, so a constructed object has all three formatters assigned.
    const Velmora::ApplicationContext& services = Require(application, kFeature, "application services");
    CoinsTexts texts = MakeCoinsTexts(Require(services.text, kFeature, "texts"));
    coinsFormatter = std::move(texts.coins);
    shortCoinsFormatter = std::move(texts.shortCoins);
    signedCoinsFormatter = std::move(texts.signedCoins);
}

} // namespace Velmora::SpinWeel
