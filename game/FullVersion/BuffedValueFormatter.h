#pragma once

#include "game/FullVersion/BuffedBalance.h"
#include "game/Quantities/Coins.h"

#include <functional>
#include <string>

namespace Velmora::FullVersion
{

// A coins formatter that writes an amount followed, with nothing in between, by its bonus when the
// bonus is at least 1 coin. Wrap it in a `QethGames::Text::Formatter<Coins>` to hand it on.
class BuffedValueFormatter
{
public:
    using Format = std::function<std::string(const Coins&)>;

    BuffedValueFormatter(Format format, CoinsBonus bonus);

    std::string Print(const Coins& amount) const;

private:
    Format format_;
    CoinsBonus bonus_;
};

} // namespace Velmora::FullVersion
