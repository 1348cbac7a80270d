#include "game/KilnStudio/HandlerArguments.h"

#include <limits>

namespace Velmora::KilnStudio
{

int ParseIntArgument(std::string_view argument)
{
    std::size_t i = 0;
    while (i < argument.size() && (argument[i] == ' ' || (argument[i] >= '\t' && argument[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < argument.size() && (argument[i] == '+' || argument[i] == '-'))
        negative = argument[i++] == '-';
    // Accumulated as a negative count, whose range holds the 32-bit minimum.
    constexpr long long lowest = std::numeric_limits<int>::min();
    long long value = 0;
    for (; i < argument.size() && argument[i] >= '0' && argument[i] <= '9'; ++i)
    {
        value = value * 10 - (argument[i] - '0');
        if (value < lowest)
        {
            value = lowest;
            if (!negative)
                break;
        }
    }
    if (negative)
        return static_cast<int>(value);
    return value < -static_cast<long long>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                            : static_cast<int>(-value);
}

} // namespace Velmora::KilnStudio
