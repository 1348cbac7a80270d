/*
 * Maps a count to a noun form index, keeping no state.
 */
#include "framework/Text/Plural.h"

namespace QethGames::Text
{
int RussianPluralNounForm(int count)
{
    const int last = count % 10;
    // So 21 gives 0 and 22 gives 1, but 12 gives 2.
    if (last < 1 || last > 4 || (count >= 10 && count <= 19))
        return 2;
    return last == 1 ? 0 : 1;
}

int EnglishPluralNounForm(int count)
{
    return count == 1 ? 0 : 1;
}
} // namespace QethGames::Text
