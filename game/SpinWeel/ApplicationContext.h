#pragma once

// The spin wheel's application-scope context: the shared coin texts. Built once by the application
// composition; nothing reads it yet. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "game/Quantities/Coins.h"

namespace Velmora
{
class ApplicationContext;
}

namespace Velmora::SpinWeel
{

class ApplicationContext
{
public:
    // Refuses (MissingService) without the services or their texts.
    explicit ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application);

    std::shared_ptr<Velmora::ApplicationContext> application;
    std::function<std::string(Coins)> coinsFormatter;
    // At most one fraction digit, cut: 1999 gives "1.9K".
    std::function<std::string(Coins)> shortCoinsFormatter;
    // "+" before the coins text above 0.
    std::function<std::string(Coins)> signedCoinsFormatter;
};

} // namespace Velmora::SpinWeel
