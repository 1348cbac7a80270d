#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "extensions/particle3d/PUScriptLexer.h"

namespace kiln
{

enum class PUSyntaxNodeKind : int
{
    Variable = 0,
    VariableAssign,
    Word,
    Import,
    Quote,
    LeftBrace,
    RightBrace,
    Colon,
};

// A node of the concrete tree: a word, a quoted text, an import or a variable assignment, a brace or a
// colon, with the nodes nested in it. Each node owns its children.
struct PUSyntaxNode
{
    // The token's text; quotes are removed for quoted texts (except below a colon).
    std::string text;
    std::shared_ptr<const std::string> file;
    std::uint32_t line = 0;
    PUSyntaxNodeKind kind = PUSyntaxNodeKind::Word;
    std::vector<std::unique_ptr<PUSyntaxNode>> children;
    PUSyntaxNode* parent = nullptr;
};

using PUSyntaxNodeList = std::vector<std::unique_ptr<PUSyntaxNode>>;

// Builds the concrete tree from tokens: 'class name { ... }' blocks and 'keyword value ...' lines, with
// "import" and "set" forms and colon headers. Problems are printed to standard output and parsing goes
// on with what it has; a text that ends where a part is expected stops the parse there. Blocks nested
// deeper than MAX_BLOCK_DEPTH are left out with a log line. Stateless.
class PUScriptSyntaxParser
{
public:
    static constexpr int MAX_BLOCK_DEPTH = 32;

    // Appends the top-level nodes built from the tokens to the list.
    static void parse(PUSyntaxNodeList& nodes, const PUTokenList& tokens);
};

} // namespace kiln
