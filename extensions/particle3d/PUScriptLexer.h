#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kiln
{

// The kinds of lexeme, decided from its text when the token is made.
enum class PUTokenKind : int
{
    LeftBrace = 0,
    RightBrace,
    Colon,
    Variable,
    Word,
    Quote,
    Newline,
};

struct PUToken
{
    // The characters of the token; a quoted token keeps its quotes.
    std::string lexeme;
    // The source name given to the tokenizer (shared by every token of the text).
    std::shared_ptr<const std::string> file;
    PUTokenKind kind = PUTokenKind::Word;
    // The line on which the token ends, from 1.
    std::uint32_t line = 0;
};

using PUTokenList = std::vector<PUToken>;

// Splits particle and material script text into tokens: words, quoted texts, variables, braces, colons
// and line breaks (a run of line breaks gives one token); comments ("//" to the line's end, "/*" to
// "*/") give none. An unfinished quote at the end prints "Exception" and is dropped. Stateless.
class PUScriptTokenizer
{
public:
    // Appends the tokens of the text to the list.
    static void tokenize(const char* text, std::size_t length, const std::string& source,
                         PUTokenList& tokens);
};

} // namespace kiln
