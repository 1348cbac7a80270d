/*
 * Builds the syntax tree in one pass over the tokens, switching between two modes. Outside a line,
 * ready() takes a word as a header, makes it the current parent and enters object mode; there
 * object() hangs the following tokens below it until a line break or a brace ends the header. A
 * block's content lies below its LeftBrace node, a child of the header, and the RightBrace node
 * becomes that LeftBrace's sibling. _parent, _index and _object carry this state between the
 * handlers, and each handler must move _index forward or the loop in run() would not end.
 */
#include "extensions/particle3d/PUScriptParser.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "extensions/particle3d/PUScriptDiagnostics.h"

namespace kiln
{

namespace
{

bool isWordOrQuote(const PUToken& token)
{
    return token.kind == PUTokenKind::Word || token.kind == PUTokenKind::Quote;
}

// A quoted lexeme without its first and last character.
std::string unquoted(const std::string& lexeme)
{
    return lexeme.size() >= 2 ? lexeme.substr(1, lexeme.size() - 2) : std::string();
}

// One instance serves one parse, as nothing resets the position, the parent or the depth flag. It
// refers to both lists, so they must outlive it, and the token list must not change because the
// handlers hold references into it.
class Parser
{
public:
    Parser(PUSyntaxNodeList& nodes, const PUTokenList& tokens) : _nodes(nodes), _tokens(tokens) {}

    void run()
    {
        while (_index < _tokens.size())
        {
            if (_object)
                object();
            else
                ready();
        }
    }

private:
    std::unique_ptr<PUSyntaxNode> make(const PUToken& token, PUSyntaxNodeKind kind, std::string text)
    {
        auto node = std::make_unique<PUSyntaxNode>();
        node->text = std::move(text);
        node->file = token.file;
        node->line = token.line;
        node->kind = kind;
        return node;
    }

    // A word child, or a quote child without its quotes for a quoted token.
    std::unique_ptr<PUSyntaxNode> valueNode(const PUToken& token)
    {
        if (token.kind == PUTokenKind::Quote)
            return make(token, PUSyntaxNodeKind::Quote, unquoted(token.lexeme));
        return make(token, PUSyntaxNodeKind::Word, token.lexeme);
    }

    // Gives the node to the parent's children or, without a parent, to the top-level list. The
    // returned pointer stays valid when those vectors grow, since they move the owning pointers
    // and not the nodes; _parent relies on this.
    PUSyntaxNode* insert(std::unique_ptr<PUSyntaxNode> node)
    {
        PUSyntaxNode* inserted = node.get();
        if (_parent != nullptr)
        {
            node->parent = _parent;
            _parent->children.push_back(std::move(node));
        }
        else
        {
            _nodes.push_back(std::move(node));
        }
        return inserted;
    }

    // Stays at null on the top level, so a surplus closing brace cannot climb past the root.
    void up()
    {
        if (_parent != nullptr)
            _parent = _parent->parent;
    }

    const PUToken* at(std::size_t index) const { return index < _tokens.size() ? &_tokens[index] : nullptr; }

    // ---- Ready ------------------------------------------------------------------------------------------

    void ready()
    {
        const PUToken& token = _tokens[_index];
        if (token.kind == PUTokenKind::Word && token.lexeme == "import")
            importLine(token);
        else if (token.kind == PUTokenKind::Word && token.lexeme == "set")
            setLine(token);
        else if (token.kind == PUTokenKind::Word)
        {
            _parent = insert(make(token, PUSyntaxNodeKind::Word, token.lexeme));
            _object = true;
            ++_index;
        }
        else if (token.kind == PUTokenKind::RightBrace)
        {
            // Inside a block _parent is the LeftBrace node here: the first step reaches the
            // header, which receives the RightBrace, and the second leaves the header.
            up();
            insert(make(token, PUSyntaxNodeKind::RightBrace, "}"));
            up();
            ++_index;
        }
        else
        {
            // Line breaks between statements, and quotes, variables, colons or '{' without a
            // header, are passed over without a node.
            ++_index;
        }
    }

    void importLine(const PUToken& token)
    {
        auto node = make(token, PUSyntaxNodeKind::Import, "import");
        const PUToken* target = at(_index + 1);
        // A token of the wrong kind is reported but still used as the value; only a missing one
        // ends the parse.
        if (target == nullptr || !isWordOrQuote(*target))
            printScriptDiagnostic(
                fmt::format("Except,expected import target at line :{},ScriptParser::parse", token.line));
        if (target == nullptr)
            return stop(std::move(node));
        node->children.push_back(valueNode(*target));
        // The token at +2 is the separating word, as "from" in "import a from b"; it is skipped
        // without a look at its text.
        const PUToken* source = at(_index + 3);
        if (source == nullptr || !isWordOrQuote(*source))
            printScriptDiagnostic(
                fmt::format("expected import source at line :{},ScriptParser::parse", token.line));
        if (source == nullptr)
            return stop(std::move(node));
        node->children.push_back(valueNode(*source));
        adopt(std::move(node));
        _index += 4;
    }

    void setLine(const PUToken& token)
    {
        auto node = make(token, PUSyntaxNodeKind::VariableAssign, "set");
        const PUToken* variable = at(_index + 1);
        if (variable == nullptr || variable->kind != PUTokenKind::Variable)
            printScriptDiagnostic("Exception");
        if (variable == nullptr)
            return stop(std::move(node));
        node->children.push_back(make(*variable, PUSyntaxNodeKind::Variable, variable->lexeme));
        const PUToken* value = at(_index + 2);
        if (value == nullptr || !isWordOrQuote(*value))
            printScriptDiagnostic(
                fmt::format("expected variable value at line {} ScriptParser::parse\n", token.line));
        if (value == nullptr)
            return stop(std::move(node));
        node->children.push_back(valueNode(*value));
        adopt(std::move(node));
        // Keyword, variable and value: "set $x 5" uses three tokens.
        _index += 3;
    }

    // The children of an import or assignment take the node as their parent once it is complete.
    void adopt(std::unique_ptr<PUSyntaxNode> node)
    {
        for (auto& child : node->children)
            child->parent = node.get();
        insert(std::move(node));
    }

    // The text ended where a part was expected: what was read is kept and the parse ends.
    void stop(std::unique_ptr<PUSyntaxNode> node)
    {
        adopt(std::move(node));
        _index = _tokens.size();
    }

    // ---- Object -----------------------------------------------------------------------------------------

    void object()
    {
        const PUToken& token = _tokens[_index];
        switch (token.kind)
        {
        case PUTokenKind::Newline:
        {
            // A '{' may stand on a later line than its header, so a line break ends the header
            // only if no '{' follows the run of breaks. Only one token is consumed; the rest of a
            // run is met again here or in ready().
            std::size_t next = _index + 1;
            while (next < _tokens.size() && _tokens[next].kind == PUTokenKind::Newline)
                ++next;
            if (next >= _tokens.size() || _tokens[next].kind != PUTokenKind::LeftBrace)
            {
                up();
                _object = false;
            }
            ++_index;
            break;
        }
        case PUTokenKind::Colon:
            colon(token);
            break;
        case PUTokenKind::LeftBrace:
            leftBrace(token);
            break;
        case PUTokenKind::RightBrace:
            up();
            // For "a { b 1 }" on one line the parent is still b: the step above gives the
            // LeftBrace and this second one gives a, which receives the RightBrace.
            if (_parent != nullptr && _parent->kind == PUSyntaxNodeKind::LeftBrace &&
                _parent->parent != nullptr)
                up();
            insert(make(token, PUSyntaxNodeKind::RightBrace, "}"));
            up();
            _object = false;
            ++_index;
            break;
        case PUTokenKind::Variable:
            insert(make(token, PUSyntaxNodeKind::Variable, token.lexeme));
            ++_index;
            break;
        case PUTokenKind::Quote:
            insert(make(token, PUSyntaxNodeKind::Quote, unquoted(token.lexeme)));
            ++_index;
            break;
        case PUTokenKind::Word:
            insert(make(token, PUSyntaxNodeKind::Word, token.lexeme));
            ++_index;
            break;
        }
    }

    void colon(const PUToken& token)
    {
        auto node = make(token, PUSyntaxNodeKind::Colon, ":");
        std::size_t next = _index + 1;
        while (next < _tokens.size() && _tokens[next].kind == PUTokenKind::Newline)
            ++next;
        if (next >= _tokens.size() || !isWordOrQuote(_tokens[next]))
            printScriptDiagnostic(
                fmt::format("expected object identifier at line {} ScriptParser::parse\n", token.line));
        // Names are collected until another kind of token comes: "a : b c" gives the colon two
        // children. Line breaks are allowed before the first name only.
        while (next < _tokens.size() && isWordOrQuote(_tokens[next]))
        {
            const PUToken& name = _tokens[next];
            auto child =
                make(name, name.kind == PUTokenKind::Quote ? PUSyntaxNodeKind::Quote : PUSyntaxNodeKind::Word,
                     name.lexeme);
            child->parent = node.get();
            node->children.push_back(std::move(child));
            ++next;
        }
        insert(std::move(node));
        _index = next;
    }

    int blockDepth() const
    {
        int depth = 0;
        for (const PUSyntaxNode* node = _parent; node != nullptr; node = node->parent)
            depth += node->kind == PUSyntaxNodeKind::LeftBrace ? 1 : 0;
        return depth;
    }

    void leftBrace(const PUToken& token)
    {
        // With 32 blocks open the next '{' is refused. Each kept block adds two levels to the
        // tree, header and brace, so the limit also bounds the recursion when the owning pointers
        // destroy it.
        if (blockDepth() >= PUScriptSyntaxParser::MAX_BLOCK_DEPTH)
            return skipBlock(token);
        _parent = insert(make(token, PUSyntaxNodeKind::LeftBrace, "{"));
        _object = false;
        ++_index;
    }

    // A block too deep to keep: everything up to its closing brace is left out, and the header ends.
    void skipBlock(const PUToken& token)
    {
        // Logged once per parse, however many blocks are refused.
        if (!_refusedDepth)
            log("PARTICLE3D: \"{}\" line {}: blocks nested deeper than {} levels are left out",
                token.file ? *token.file : std::string(), token.line, PUScriptSyntaxParser::MAX_BLOCK_DEPTH);
        _refusedDepth = true;
        int open = 0;
        for (; _index < _tokens.size(); ++_index)
        {
            // Starts on the refused '{' itself, which makes open 1; the matching '}' brings it
            // back to 0. Without one the loop runs to the end of the tokens.
            if (_tokens[_index].kind == PUTokenKind::LeftBrace)
                ++open;
            else if (_tokens[_index].kind == PUTokenKind::RightBrace && --open == 0)
                break;
        }
        ++_index;
        // The header itself stays in the tree, without brace children.
        up();
        _object = false;
    }

    PUSyntaxNodeList& _nodes;
    const PUTokenList& _tokens;
    std::size_t _index = 0;
    PUSyntaxNode* _parent = nullptr;
    bool _object = false;
    bool _refusedDepth = false;
};

} // namespace

void PUScriptSyntaxParser::parse(PUSyntaxNodeList& nodes, const PUTokenList& tokens)
{
    Parser(nodes, tokens).run();
}

} // namespace kiln
