#pragma once

namespace QethGames::Text
{
// Index (0, 1 or 2) of the Russian plural noun form for a count; callers pass the count modulo 100.
int RussianPluralNounForm(int count);
// Index (0 or 1) of the English plural noun form: 0 for exactly 1, 1 otherwise.
int EnglishPluralNounForm(int count);
} // namespace QethGames::Text
