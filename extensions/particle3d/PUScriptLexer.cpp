/*
 * Turns script text into tokens with a state machine that reads one character at a time. The run
 * loop passes each character to the handler of the current state, which grows the pending lexeme,
 * drops it as a comment or emits it as a token whose kind follows from its text. The previous
 * character is recorded only after the handler has run, because comment ends, escaped quotes and
 * "\r\n" pairs are recognised from two neighbouring characters. At the end of the text a pending
 * word is still emitted.
 */
#include "extensions/particle3d/PUScriptLexer.h"

#include "extensions/particle3d/PUScriptDiagnostics.h"

namespace kiln
{

namespace
{

enum class State
{
    Ready,
    LineComment,
    BlockComment,
    PossibleComment,
    Word,
    Variable,
    Quote,
};

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Looks only at the finished text: "{" is a LeftBrace, "$x" a Variable, "a$b" a plain Word.
PUTokenKind kindOf(const std::string& lexeme)
{
    if (lexeme.size() == 1)
    {
        switch (lexeme[0])
        {
        case '\r':
        case '\n':
            return PUTokenKind::Newline;
        case '{':
            return PUTokenKind::LeftBrace;
        case '}':
            return PUTokenKind::RightBrace;
        case ':':
            return PUTokenKind::Colon;
        case '$':
            return PUTokenKind::Variable;
        default:
            return PUTokenKind::Word;
        }
    }
    if (!lexeme.empty() && lexeme[0] == '$')
        return PUTokenKind::Variable;
    if (lexeme.size() >= 2 && lexeme.front() == '"' && lexeme.back() == '"')
        return PUTokenKind::Quote;
    return PUTokenKind::Word;
}

class Tokenizer
{
public:
    Tokenizer(const std::string& source, PUTokenList& tokens)
        : _file(std::make_shared<const std::string>(source)), _tokens(tokens)
    {
    }

    void run(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
        {
            const char c = text[i];
            handle(c);
            // Counted after handling, so a token ended by a line break still carries the line it
            // stands on. "\r\n" adds one at '\r' and nothing at '\n'.
            if (c == '\r' || (c == '\n' && _previous != '\r'))
                ++_line;
            _previous = c;
        }
        finish();
    }

private:
    void emit()
    {
        const PUTokenKind kind = kindOf(_lexeme);
        // Compares with the last token of the caller's list, so a run of breaks collapses even if
        // the list already ended in a Newline before this text.
        if (kind == PUTokenKind::Newline && !_tokens.empty() && _tokens.back().kind == PUTokenKind::Newline)
            return;
        _tokens.push_back(PUToken{_lexeme, _file, kind, _line});
    }

    void emitByte(char c)
    {
        _lexeme.assign(1, c);
        emit();
    }

    void handle(char c)
    {
        switch (_state)
        {
        case State::Ready:
            ready(c);
            break;
        case State::LineComment:
            if (isLineBreak(c))
                _state = State::Ready;
            break;
        case State::BlockComment:
            if (c == '/' && _previous == '*')
                _state = State::Ready;
            break;
        case State::PossibleComment:
            if (c == '/')
            {
                _lexeme.clear();
                _state = State::LineComment;
            }
            else if (c == '*')
            {
                _lexeme.clear();
                _state = State::BlockComment;
            }
            else
            {
                // The slash was no comment start. It is still in the lexeme, so "/a" goes on as
                // one word.
                _state = State::Word;
                word(c);
            }
            break;
        case State::Word:
        case State::Variable:
            word(c);
            break;
        case State::Quote:
            quote(c);
            break;
        }
    }

    void ready(char c)
    {
        if (c == '/' && _previous == '/')
        {
            _lexeme.clear();
            _state = State::LineComment;
        }
        else if (c == '*' && _previous == '/')
        {
            _lexeme.clear();
            _state = State::BlockComment;
        }
        else if (isWhitespace(c))
        {
        }
        else if (isLineBreak(c))
        {
            emitByte(c);
        }
        else if (c == '"')
        {
            _lexeme.assign(1, c);
            _state = State::Quote;
        }
        else if (c == '$')
        {
            _lexeme.assign(1, c);
            _state = State::Variable;
        }
        else if (c == '/')
        {
            _lexeme.assign(1, c);
            _state = State::PossibleComment;
        }
        else
        {
            // A brace or colon also starts here as a one-character word; kindOf gives it its own
            // kind when a blank or line break ends it.
            _lexeme.assign(1, c);
            _state = State::Word;
        }
    }

    void word(char c)
    {
        if (isWhitespace(c))
        {
            emit();
            _state = State::Ready;
        }
        else if (isLineBreak(c) || c == '{' || c == '}' || c == ':')
        {
            emit();
            emitByte(c);
            _state = State::Ready;
        }
        else
        {
            // A slash inside a word is ordinary text, so "a//b" stays one word.
            _lexeme += c;
        }
    }

    void quote(char c)
    {
        // The backslash is held back until the next character decides: \" adds a bare quote and
        // keeps the text open, while \n puts both characters in.
        if (c == '\\')
            return;
        const bool escaped = _previous == '\\';
        if (c == '"')
        {
            _lexeme += c;
            if (!escaped)
            {
                emit();
                _state = State::Ready;
            }
        }
        else
        {
            if (escaped)
                _lexeme += '\\';
            _lexeme += c;
        }
    }

    void finish()
    {
        // A lone '/' still waiting in PossibleComment gives no token at the end.
        if ((_state == State::Word || _state == State::Variable) && !_lexeme.empty())
            emit();
        else if (_state == State::Quote)
            printScriptDiagnostic("Exception\n");
    }

    std::shared_ptr<const std::string> _file;
    PUTokenList& _tokens;
    State _state = State::Ready;
    // Not cleared by emit; each new token starts it afresh with assign.
    std::string _lexeme;
    char _previous = '\0';
    std::uint32_t _line = 1;
};

} // namespace

void PUScriptTokenizer::tokenize(const char* text, std::size_t length, const std::string& source,
                                 PUTokenList& tokens)
{
    if (text == nullptr)
        return;
    Tokenizer(source, tokens).run(text, length);
}

} // namespace kiln
