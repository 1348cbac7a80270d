/*
 * Adds to the count first, so handlers that read it see the new total.
 */
#include "game/Game/Findings.h"

#include "game/Quantities/Coins.h"

namespace Velmora::Game
{

void Findings::Add(int count)
{
    count_ = SaturatingAdd(count_, count);
    handlers_.Notify([this](IFindingsHandler* handler) { handler->OnChanged(*this); });
}

} // namespace Velmora::Game
