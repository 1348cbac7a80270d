#pragma once

#include "game/Quantities/Coins.h"

namespace Velmora
{

// The price of a catalogue item as the items screen shows it; all zero shows no price.
struct Pricing
{
    Coins oneTime{0};
    Coins perMonth{0};
    // Months the monthly price runs; 0 while the item is held.
    int months = 0;

    friend bool operator==(const Pricing&, const Pricing&) = default;
};

} // namespace Velmora
