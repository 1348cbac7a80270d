// The in-place XML scanner behind the SAX parser and the property-list reader: elements, attributes,
// texts and entities, decoded in the buffer itself, delivered to a receiver chosen at compile time so a
// reader gets its events without indirect calls. Elements nest at most kMaxElementDepth deep, kept on
// a stack of the scanner's own; a scanner is used by one thread at a time for one document.
//
// A receiver has five members, called in document order:
//   void startElement(char* name, std::size_t length);
//   void attribute(char* name, std::size_t nameLength, char* value, std::size_t valueLength);
//   void endAttributes();
//   void endElement(char* name, std::size_t length);
//   void text(char* text, std::size_t length);
// Names and texts are NUL-terminated in the buffer and stay there until the buffer goes.
#pragma once

#include "engine/platform/SAXParser.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kiln::xsxml
{

namespace detail
{
inline constexpr const char* kExpectedLt = "expected <";
inline constexpr const char* kExpectedGt = "expected >";
inline constexpr const char* kUnrecognizedTag = "unrecognized tag";
inline constexpr const char* kUnexpectedEnd = "unexpected end of data";
inline constexpr const char* kExpectedElementName = "expected element name";
inline constexpr const char* kExpectedEq = "expected =";
inline constexpr const char* kExpectedSemicolon = "expected ;";
inline constexpr const char* kInvalidNumericEntity = "invalid numeric character entity";
inline constexpr const char* kExpectedQuote = "expected ' or \"";
inline constexpr const char* kNestingTooDeep = "elements nested too deeply";
inline constexpr const char* kNulByte = "NUL byte inside the document";

enum : std::uint8_t
{
    kSpace = 1,
    kElementName = 2,
    kAttributeName = 4,
    kTextStop = 8,     // a byte that ends a plain text run: NUL, '<' or '&'
    kPlainSingle = 16, // attribute byte in single quotes that needs no work
    kPlainDouble = 32, // the same in double quotes
};

struct CharTable
{
    std::uint8_t bits[256];

    constexpr CharTable() : bits()
    {
        for (int c = 0; c < 256; ++c)
        {
            const bool space = c == '\t' || c == '\n' || c == '\r' || c == ' ';
            std::uint8_t b = 0;
            if (space)
                b |= kSpace;
            if (c != 0 && !space && c != '/' && c != '>' && c != '?')
                b |= kElementName;
            if (c != 0 && !space && c != '!' && c != '/' && c != '<' && c != '=' && c != '>' && c != '?')
                b |= kAttributeName;
            if (c == 0 || c == '<' || c == '&')
                b |= kTextStop;
            if (c != 0 && c != '&' && c != '\'')
                b |= kPlainSingle;
            if (c != 0 && c != '&' && c != '"')
                b |= kPlainDouble;
            bits[c] = b;
        }
    }
};

inline constexpr CharTable kTable{};

inline bool is(char c, std::uint8_t bits)
{
    return (kTable.bits[static_cast<unsigned char>(c)] & bits) != 0;
}

// The first byte from `s` on without any of the bits (the NUL that ends the buffer has none), four
// bytes a step; no byte after the one returned is read.
inline char* skipWhile(char* s, std::uint8_t bits)
{
    for (;; s += 4)
    {
        if (!is(s[0], bits))
            return s;
        if (!is(s[1], bits))
            return s + 1;
        if (!is(s[2], bits))
            return s + 2;
        if (!is(s[3], bits))
            return s + 3;
    }
}

// The first byte from `s` on with one of the bits, four bytes a step (`bits` must include the NUL's).
inline char* skipUntil(char* s, std::uint8_t bits)
{
    for (;; s += 4)
    {
        if (is(s[0], bits))
            return s;
        if (is(s[1], bits))
            return s + 1;
        if (is(s[2], bits))
            return s + 2;
        if (is(s[3], bits))
            return s + 3;
    }
}

[[noreturn]] inline void fail(const char* message, const char* where)
{
    throw parse_error{message, where};
}

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline char* writeUtf8(char* out, std::uint32_t code)
{
    if (code < 0x80)
        *out++ = static_cast<char>(code);
    else if (code < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// `in` points at '&'. Writes the decoded bytes at `out` and returns the input after the reference; with
// option 1 the two spacing entities are known too. Unknown references stay as they are.
inline char* decodeReference(char* in, char*& out, int option)
{
    struct Named
    {
        const char* text;
        std::size_t length;
        const char* value;
    };
    static constexpr Named kNamed[] = {
        {"&amp;", 5, "&"}, {"&apos;", 6, "'"}, {"&gt;", 4, ">"}, {"&lt;", 4, "<"}, {"&quot;", 6, "\""},
    };
    static constexpr Named kExtra[] = {{"&nbsp;", 6, " "}, {"&emsp;", 6, "  "}};

    if (in[1] == '#')
    {
        char* p = in + 2;
        std::uint32_t code = 0;
        bool any = false;
        if (*p == 'x')
        {
            ++p;
            for (int v; (v = hexValue(*p)) >= 0; ++p)
            {
                code = code > 0x10FFFF ? code : code * 16 + static_cast<std::uint32_t>(v);
                any = true;
            }
        }
        else
        {
            for (; *p >= '0' && *p <= '9'; ++p)
            {
                code = code > 0x10FFFF ? code : code * 10 + static_cast<std::uint32_t>(*p - '0');
                any = true;
            }
        }
        if (any)
        {
            // A NUL code point would cut the text short; it is refused like one out of range.
            if (code > 0x10FFFF || code == 0)
                fail(kInvalidNumericEntity, in);
            if (*p != ';')
                fail(kExpectedSemicolon, p);
            out = writeUtf8(out, code);
            return p + 1;
        }
        *out++ = '&';
        return in + 1;
    }
    for (const Named& named : kNamed)
        if (std::strncmp(in, named.text, named.length) == 0)
        {
            *out++ = named.value[0];
            return in + named.length;
        }
    if (option == 1)
        for (const Named& named : kExtra)
            if (std::strncmp(in, named.text, named.length) == 0)
            {
                for (const char* v = named.value; *v != '\0'; ++v)
                    *out++ = *v;
                return in + named.length;
            }
    *out++ = '&';
    return in + 1;
}

// Skips to just after `terminator`; the end of the buffer fails the parse.
inline char* skipPast(char* s, const char* terminator)
{
    const std::size_t length = std::strlen(terminator);
    for (;; ++s)
    {
        if (*s == '\0')
            fail(kUnexpectedEnd, s);
        if (std::strncmp(s, terminator, length) == 0)
            return s + length;
    }
}

// Skips a document type declaration with its internal subset; `s` is after "<!DOCTYPE ".
inline char* skipDoctype(char* s)
{
    int nesting = 0;
    for (;; ++s)
    {
        switch (*s)
        {
        case '\0':
            fail(kUnexpectedEnd, s);
        case '[':
            ++nesting;
            break;
        case ']':
            if (nesting > 0)
                --nesting;
            break;
        case '>':
            if (nesting == 0)
                return s + 1;
            break;
        default:
            break;
        }
    }
}

// Decodes references (and, with option 1, collapses white space) from `from` up to the next '<' or NUL,
// copying down in place. `s` ends at the stopping byte; returns the end of the output.
inline char* decodeText(char* from, char*& s, int option)
{
    char* in = from;
    char* out = from;
    if (option != 1)
    {
        // Nothing moves until the first reference.
        in = skipUntil(in, kTextStop);
        out = in;
        while (*in == '&')
        {
            in = decodeReference(in, out, option);
            while (!is(*in, kTextStop))
                *out++ = *in++;
        }
        s = in;
        return out;
    }
    for (;;)
    {
        const char c = *in;
        if (c == '\0' || c == '<')
            break;
        if (c == '&')
        {
            in = decodeReference(in, out, option);
            continue;
        }
        if (is(c, kSpace))
        {
            while (is(*in, kSpace))
                ++in;
            *out++ = ' ';
            continue;
        }
        *out++ = c;
        ++in;
    }
    s = in;
    return out;
}

// Decodes an attribute value up to the quote (or NUL); s ends there.
inline char* decodeValue(char*& s, std::uint8_t plain, int option)
{
    char* out = s;
    char* in = s;
    for (;;)
    {
        while (is(*in, plain))
            *out++ = *in++;
        if (*in == '&')
        {
            in = decodeReference(in, out, option);
            continue;
        }
        break; // quote or NUL
    }
    s = in;
    return out;
}

// Whether the `length` bytes at `a` and `b` are equal, eight at a time while both stay before `end`.
inline bool sameBytes(const char* a, const char* b, std::size_t length, const char* end)
{
    if (std::endian::native == std::endian::little && length <= 8 && end - a >= 8 && end - b >= 8)
    {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        const std::uint64_t keep = length == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (length * 8)) - 1;
        return ((x ^ y) & keep) == 0; // the first bytes are the low ones
    }
    return std::memcmp(a, b, length) == 0;
}

// Walks the document with an explicit stack of open elements, so nesting costs no native stack.
template <class Receiver> class Scanner
{
public:
    Scanner(int option, Receiver& receiver, bool keepBlankText)
        : _option(option), _receiver(receiver), _keepBlankText(keepBlankText && option == 0)
    {
    }

    void run(char* data, std::size_t size)
    {
        const char last = data[size - 1];
        data[size - 1] = '\0';
        _end = data + size - 1;
        char* s = data;
        if (static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
            static_cast<unsigned char>(s[2]) == 0xBF)
            s += 3;
        for (;;)
        {
            s = skipWhile(s, kSpace);
            if (*s != '<')
                break;
            ++s;
            s = isMarkup(*s) ? skipMarkup(s) : parseElement(s);
        }
        if (*s != '\0')
            fail(kExpectedLt, s);
        if (_gtOwed)
        {
            if (last != '>')
                fail(kExpectedGt, s);
        }
        else if (last == '<')
            fail(kUnrecognizedTag, s);
    }

private:
    struct Open
    {
        char* name;
        std::size_t length;
    };

    static bool isMarkup(char c) { return c == '!' || c == '?'; }

    // s points after "<!" or "<?"'s '<'. Returns the position after the declaration, comment or section.
    static char* skipMarkup(char* s)
    {
        if (s[0] == '!')
        {
            if (std::strncmp(s + 1, "[CDATA[", 7) == 0)
                return skipPast(s + 8, "]]>");
            if (std::strncmp(s + 1, "DOCTYPE", 7) == 0 && is(s[8], kSpace))
                return skipDoctype(s + 9);
            if (s[1] == '-' && s[2] == '-')
                return skipPast(s + 3, "-->");
            return skipPast(s + 1, ">");
        }
        return skipPast(s + 1, "?>");
    }

    // s points at the name of an outermost element after '<'. Reads the element with everything inside
    // it and returns the position after it.
    char* parseElement(char* s)
    {
        for (;;)
        {
            // ---- A start tag at s -----------------------------------------------------------------
            if (_open.size() >= static_cast<std::size_t>(kMaxElementDepth))
                fail(kNestingTooDeep, s);
            char* name = s;
            s = skipWhile(s, kElementName);
            if (s == name)
                fail(kExpectedElementName, s);
            char* nameEnd = s;
            const std::size_t nameLength = static_cast<std::size_t>(nameEnd - name);
            char current = *s;
            if (current != '>')
            {
                s = skipWhile(s, kSpace);
                // `current` is the byte at s; when s == nameEnd that byte is overwritten by the terminator.
                current = *s;
                *nameEnd = '\0';
                _receiver.startElement(name, nameLength);
                if (current != '/' && current != '>' && s != nameEnd)
                {
                    s = parseAttributes(s);
                    current = *s;
                }
            }
            else
            {
                *nameEnd = '\0';
                _receiver.startElement(name, nameLength);
            }
            _receiver.endAttributes();

            bool first = true;
            if (current == '>')
            {
                _open.push_back(Open{name, nameLength});
                ++s;
            }
            else
            {
                if (current == '/')
                {
                    if (s[1] == '>')
                        s += 2;
                    else if (s[1] == '\0')
                    {
                        _gtOwed = true;
                        s += 1;
                    }
                    else
                        fail(kExpectedGt, s + 1);
                }
                else if (current != '\0')
                    fail(kExpectedGt, s);
                _receiver.endElement(name, nameLength);
                if (_open.empty())
                    return s;
                first = false;
            }

            // ---- The content of the innermost open element, up to a child's start tag --------------
            for (;; first = false)
            {
                char* mark = s;
                s = skipWhile(s, kSpace);
                if (*s == '\0')
                    fail(kUnexpectedEnd, s);
                // White space alone is text only when asked for and when it is all the element holds.
                if (*s != '<' || (_keepBlankText && first && s != mark && s[1] == '/'))
                    s = readText(mark, s);
                else
                    ++s;
                // s is after a '<'.
                if (*s == '/')
                {
                    s = endTag(s + 1);
                    const Open open = _open.back();
                    _open.pop_back();
                    _receiver.endElement(open.name, open.length);
                    if (_open.empty())
                        return s;
                    continue;
                }
                if (isMarkup(*s))
                {
                    s = skipMarkup(s);
                    continue;
                }
                break; // a child element starts at s
            }
        }
    }

    // s is at the first byte of an attribute name or at what ends the tag; returns the position of the
    // byte that ends the tag.
    char* parseAttributes(char* s)
    {
        while (is(*s, kAttributeName))
        {
            char* attributeName = s;
            while (is(*s, kAttributeName))
                ++s;
            char* attributeNameEnd = s;
            s = skipWhile(s, kSpace);
            if (*s != '=')
                fail(kExpectedEq, s);
            ++s;
            *attributeNameEnd = '\0';
            s = skipWhile(s, kSpace);
            const char quote = *s;
            if (quote != '\'' && quote != '"')
                fail(kExpectedQuote, s);
            ++s;
            char* value = s;
            char* valueEnd = decodeValue(s, quote == '"' ? kPlainDouble : kPlainSingle, _option);
            if (*s != quote)
                fail(kExpectedQuote, s);
            ++s;
            *valueEnd = '\0';
            _receiver.attribute(attributeName, static_cast<std::size_t>(attributeNameEnd - attributeName),
                                value, static_cast<std::size_t>(valueEnd - value));
            s = skipWhile(s, kSpace);
        }
        return s;
    }

    // A text run from `mark` (its white space at s already skipped); returns the position after the '<'
    // that ends it.
    char* readText(char* mark, char* s)
    {
        char* start = _option == 2 ? s : mark;
        char* end = decodeText(start, s, _option);
        char* stop = s; // where the run ended: '<' or NUL
        const bool atNul = *stop == '\0';
        if (_option == 2)
            while (end > start && is(end[-1], kSpace))
                --end;
        *end = '\0';
        _receiver.text(start, static_cast<std::size_t>(end - start));
        if (atNul)
            fail(kUnexpectedEnd, stop);
        return stop + 1; // after the '<', which may have been overwritten by the terminator
    }

    // s points after "</". Returns the position after the end tag; one that the buffer's end cuts short
    // before its '>' is owed that byte.
    char* endTag(char* s)
    {
        // The usual case: the open element's own name and '>'.
        const Open& open = _open.back();
        if (_end - s > static_cast<std::ptrdiff_t>(open.length) && s[open.length] == '>' &&
            sameBytes(s, open.name, open.length, _end))
            return s + open.length + 1;
        s = skipWhile(s, kElementName);
        s = skipWhile(s, kSpace);
        if (*s == '>')
            return s + 1;
        if (*s == '\0')
        {
            _gtOwed = true;
            return s;
        }
        fail(kExpectedGt, s);
    }

    int _option;
    Receiver& _receiver;
    bool _keepBlankText;
    bool _gtOwed = false;
    const char* _end = nullptr; // the terminating NUL
    std::vector<Open> _open;    // the open elements, innermost last
};
} // namespace detail

// Parses `size` bytes at `data` in place (the bytes are modified), delivering to `receiver`. Returns true
// when the document was read to its end; otherwise fills `error` (when given) and returns false. A NUL
// byte anywhere in the `size` bytes makes the document malformed. With `keepBlankText` and option 0, an
// element whose whole content is white space reports it as its text. Options: 0 keeps spaces, 1
// collapses them, 2 trims them; an unknown option parses nothing and succeeds.
template <class Receiver>
[[nodiscard]] bool scan(char* data, std::size_t size, int option, Receiver& receiver,
                        parse_error* error = nullptr, bool keepBlankText = false)
{
    if (error != nullptr)
        *error = parse_error{};
    if (option < 0 || option > 2)
        return true;
    if (data == nullptr || size == 0)
    {
        if (error != nullptr)
            *error = parse_error{detail::kUnexpectedEnd, data};
        return false;
    }
    // The parse ends at the first NUL, so one inside the buffer would pass for the document's end: the
    // events before it are delivered and the document is malformed there, unless it failed earlier.
    const char* nul = static_cast<const char*>(std::memchr(data, '\0', size));
    parse_error failure;
    bool ok = true;
    try
    {
        detail::Scanner<Receiver>(option, receiver, keepBlankText).run(data, size);
    }
    catch (const parse_error& e)
    {
        ok = false;
        failure = e;
    }
    if (nul != nullptr && (ok || failure.where >= nul))
    {
        ok = false;
        failure = parse_error{detail::kNulByte, nul};
    }
    if (!ok && error != nullptr)
        *error = failure;
    return ok;
}

} // namespace kiln::xsxml
