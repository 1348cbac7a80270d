#include "game/SpinWeel/ApplicationContext.h"

#include <string>
#include <utility>

#include "game/Application/ApplicationContext.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"

namespace Velmora::SpinWeel
{

ApplicationContext::ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application_)
    : application(std::move(application_))
{
    CoinsTexts texts = MakeCoinsTexts(application != nullptr ? application->text : nullptr);
    coinsFormatter = std::move(texts.coins);
    shortCoinsFormatter = std::move(texts.shortCoins);
    signedCoinsFormatter = std::move(texts.signedCoins);
}

} // namespace Velmora::SpinWeel
