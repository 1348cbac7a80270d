/*
 * Makes the two node pools and takes the three coin formatters from a single MakeCoinsTexts call.
 */
#include "game/CasinoScene/ApplicationContext.h"

#include <string>
#include <utility>

#include "game/Application/ApplicationContext.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"

namespace Velmora::CasinoScene
{

ApplicationContext::ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application_)
    : application(std::move(application_)),
      cellAnimations(std::make_shared<Kiln::NodeCache<CellAnimation>>()),
      historyNodes(std::make_shared<Kiln::NodeCache<HistoryNode>>())
{
    // Reads the member, because the parameter application_ has been moved from; a null application
    // reaches MakeCoinsTexts as null texts.
    CoinsTexts texts = MakeCoinsTexts(application != nullptr ? application->text : nullptr);
    coinsFormatter = std::move(texts.coins);
    shortCoinsFormatter = std::move(texts.shortCoins);
    signedCoinsFormatter = std::move(texts.signedCoins);
}

} // namespace Velmora::CasinoScene
