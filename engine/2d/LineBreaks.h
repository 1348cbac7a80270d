#pragma once

#include <string>
#include <vector>

namespace kiln
{

// What a label's word tokenizer is told about the place before one character.
enum class LineBreak : unsigned char
{
    Default,   // the tokenizer's own rule (spaces, CJK code points)
    Allowed,   // a line may start here, though no space comes before
    Forbidden, // no line starts here, though a CJK code point is beside it
};

// Line break opportunities by ICU's line rules, for the places where they differ from breaking at
// spaces and between any two CJK code points: inside runs of the scripts written without spaces (Thai,
// Lao, Khmer, Myanmar: their words come from ICU's dictionaries) and beside CJK code points (no line
// starts with closing punctuation or a small kana, none ends with opening punctuation). Entry i is the
// place before character i (entry 0 is always Default); every place not beside such a character is
// Default. Empty when the text has no such character, and when ICU cannot break (said once in the log):
// the tokenizer's own rule then holds everywhere.
std::vector<LineBreak> findLineBreaks(const std::u32string& text);

// A character of a script that ICU breaks by dictionary (line break class SA).
bool breaksByDictionary(char32_t c);

} // namespace kiln
