#pragma once

// The casino's application-scope context: the shared coin texts and the two node pools its screen draws
// from. Built once by the application composition; nothing reads it yet. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Node.h"
#include "game/Kiln/NodeCache.h"
#include "game/Quantities/Coins.h"

namespace Velmora
{
class ApplicationContext;
}

namespace Velmora::CasinoScene
{

// A cell's win animation and a row of the spin history, pooled between spins.
class CellAnimation : public kiln::Node
{
};

class HistoryNode : public kiln::Node
{
};

class ApplicationContext
{
public:
    // Refuses (MissingService) without the services or their texts.
    explicit ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application);

    std::shared_ptr<Velmora::ApplicationContext> application;
    std::shared_ptr<Kiln::NodeCache<CellAnimation>> cellAnimations;
    std::shared_ptr<Kiln::NodeCache<HistoryNode>> historyNodes;
    std::function<std::string(Coins)> coinsFormatter;
    // At most one fraction digit, cut: 1999 gives "1.9K".
    std::function<std::string(Coins)> shortCoinsFormatter;
    // "+" before the coins text above 0.
    std::function<std::string(Coins)> signedCoinsFormatter;
};

} // namespace Velmora::CasinoScene
