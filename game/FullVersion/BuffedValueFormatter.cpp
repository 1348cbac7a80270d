/*
 * Prints an amount and its bonus through the same format function; without one the text is empty.
 */
#include "game/FullVersion/BuffedValueFormatter.h"

#include <utility>

namespace Velmora::FullVersion
{

BuffedValueFormatter::BuffedValueFormatter(Format format, CoinsBonus bonus)
    : format_(std::move(format)), bonus_(std::move(bonus))
{
}

std::string BuffedValueFormatter::Print(const Coins& amount) const
{
    if (!format_)
        return {};
    std::string text = format_(amount);
    if (bonus_)
    {
        const Coins bonus = bonus_(amount);
        // A zero or negative bonus adds no text.
        if (bonus >= Coins{1})
            text += format_(bonus);
    }
    return text;
}

} // namespace Velmora::FullVersion
