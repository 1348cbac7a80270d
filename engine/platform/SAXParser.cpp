// The in-place XML parser and the SAX front end over it: elements, attributes, texts and entities,
// decoded in the buffer itself; elements nest at most kMaxElementDepth (1024) deep. The front end copies a
// file or a borrowed buffer before parsing. A parser is used by one thread at a time.

#include "engine/platform/SAXParser.h"

#include "engine/platform/FileUtils.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kiln
{
namespace xsxml
{
namespace
{
constexpr const char* kExpectedLt = "expected <";
constexpr const char* kExpectedGt = "expected >";
constexpr const char* kUnrecognizedTag = "unrecognized tag";
constexpr const char* kUnexpectedEnd = "unexpected end of data";
constexpr const char* kExpectedElementName = "expected element name";
constexpr const char* kExpectedEq = "expected =";
constexpr const char* kExpectedSemicolon = "expected ;";
constexpr const char* kInvalidNumericEntity = "invalid numeric character entity";
constexpr const char* kExpectedQuote = "expected ' or \"";
constexpr const char* kNestingTooDeep = "elements nested too deeply";
constexpr const char* kNulByte = "NUL byte inside the document";

enum : std::uint8_t
{
    kSpace = 1,
    kElementName = 2,
    kAttributeName = 4,
    kTextStop = 8,     // a byte that ends a plain text run: NUL, '<' or '&'
    kPlainSingle = 16, // attribute byte in single quotes that needs no work
    kPlainDouble = 32, // the same in double quotes
};

constexpr std::array<std::uint8_t, 256> makeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
    {
        const bool space = c == '\t' || c == '\n' || c == '\r' || c == ' ';
        std::uint8_t bits = 0;
        if (space)
            bits |= kSpace;
        if (c != 0 && !space && c != '/' && c != '>' && c != '?')
            bits |= kElementName;
        if (c != 0 && !space && c != '!' && c != '/' && c != '<' && c != '=' && c != '>' && c != '?')
            bits |= kAttributeName;
        if (c == 0 || c == '<' || c == '&')
            bits |= kTextStop;
        if (c != 0 && c != '&' && c != '\'')
            bits |= kPlainSingle;
        if (c != 0 && c != '&' && c != '"')
            bits |= kPlainDouble;
        table[static_cast<std::size_t>(c)] = bits;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kTable = makeTable();

inline bool is(char c, std::uint8_t bits)
{
    return (kTable[static_cast<unsigned char>(c)] & bits) != 0;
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

[[noreturn]] void fail(const char* message, const char* where)
{
    throw parse_error{message, where};
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char* writeUtf8(char* out, std::uint32_t code)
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

class Parser
{
public:
    Parser(int option, const handler& callbacks, bool keepBlankText)
        : _option(option), _callbacks(callbacks), _keepBlankText(keepBlankText && option == 0)
    {
    }

    void run(char* data, std::size_t size)
    {
        const char last = data[size - 1];
        data[size - 1] = '\0';
        char* s = data;
        if (static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
            static_cast<unsigned char>(s[2]) == 0xBF)
            s += 3;
        for (;;)
        {
            s = skipWhile(s, kSpace);
            if (*s != '<')
                break;
            s = parseNode(s + 1, 0);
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
    // s points after '<'. Returns the position after the node.
    char* parseNode(char* s, int depth)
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
        if (s[0] == '?')
            return skipPast(s + 1, "?>");
        return parseElement(s, depth + 1);
    }

    char* skipPast(char* s, const char* terminator)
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

    char* skipDoctype(char* s)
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

    char* parseElement(char* s, int depth)
    {
        if (depth > kMaxElementDepth)
            fail(kNestingTooDeep, s);
        char* name = s;
        s = skipWhile(s, kElementName);
        if (s == name)
            fail(kExpectedElementName, s);
        char* nameEnd = s;
        const std::size_t nameLength = static_cast<std::size_t>(nameEnd - name);
        s = skipWhile(s, kSpace);
        // `current` is the byte at s; when s == nameEnd that byte is overwritten by the terminator.
        char current = *s;
        *nameEnd = '\0';
        _callbacks.start_element(_callbacks.user, name, nameLength);

        if (current != '/' && current != '>' && s != nameEnd)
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
                char* valueEnd = decodeValue(s, quote == '"' ? kPlainDouble : kPlainSingle);
                if (*s != quote)
                    fail(kExpectedQuote, s);
                ++s;
                *valueEnd = '\0';
                _callbacks.attribute(_callbacks.user, attributeName,
                                     static_cast<std::size_t>(attributeNameEnd - attributeName), value,
                                     static_cast<std::size_t>(valueEnd - value));
                s = skipWhile(s, kSpace);
            }
            current = *s;
        }
        _callbacks.end_attributes(_callbacks.user);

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
        else if (current == '>')
            s = parseContents(s + 1, depth);
        else if (current != '\0')
            fail(kExpectedGt, s);
        _callbacks.end_element(_callbacks.user, name, nameLength);
        return s;
    }

    char* parseContents(char* s, int depth)
    {
        for (bool first = true;; first = false)
        {
            char* mark = s;
            s = skipWhile(s, kSpace);
            if (*s == '\0')
                fail(kUnexpectedEnd, s);
            // White space alone is text only when asked for and when it is all the element holds.
            if (*s != '<' || (_keepBlankText && first && s != mark && s[1] == '/'))
            {
                char* start = _option == 2 ? s : mark;
                char* end = decodeText(start, s);
                char* stop = s; // where the run ended: '<' or NUL
                const bool atNul = *stop == '\0';
                if (_option == 2)
                    while (end > start && is(end[-1], kSpace))
                        --end;
                *end = '\0';
                _callbacks.text(_callbacks.user, start, static_cast<std::size_t>(end - start));
                if (atNul)
                    fail(kUnexpectedEnd, stop);
                s = stop + 1; // after the '<', which may have been overwritten by the terminator
            }
            else
                ++s;
            // s is after a '<'.
            if (*s == '/')
            {
                ++s;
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
            s = parseNode(s, depth);
        }
    }

    // Decodes references (and, with option 1, collapses white space) from `from` up to the next '<'
    // or NUL, copying down in place. `s` ends at the stopping byte; returns the end of the output.
    char* decodeText(char* from, char*& s)
    {
        char* in = from;
        char* out = from;
        if (_option != 1)
        {
            // Nothing moves until the first reference.
            in = skipUntil(in, kTextStop);
            out = in;
            while (*in == '&')
            {
                in = decodeReference(in, out);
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
                in = decodeReference(in, out);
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
    char* decodeValue(char*& s, std::uint8_t plain)
    {
        char* out = s;
        char* in = s;
        for (;;)
        {
            while (is(*in, plain))
                *out++ = *in++;
            if (*in == '&')
            {
                in = decodeReference(in, out);
                continue;
            }
            break; // quote or NUL
        }
        s = in;
        return out;
    }

    // `in` points at '&'. Writes the decoded bytes at `out` and returns the input after the reference.
    char* decodeReference(char* in, char*& out)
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
        if (_option == 1)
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

    int _option;
    const handler& _callbacks;
    bool _keepBlankText;
    bool _gtOwed = false;
};
} // namespace

bool parse(char* data, std::size_t size, int option, const handler& callbacks, parse_error* error,
           bool keepBlankText)
{
    if (error != nullptr)
        *error = parse_error{};
    if (option < 0 || option > 2)
        return true;
    if (data == nullptr || size == 0)
    {
        if (error != nullptr)
            *error = parse_error{kUnexpectedEnd, data};
        return false;
    }
    // The parse ends at the first NUL, so one inside the buffer would pass for the document's end: the
    // events before it are delivered and the document is malformed there, unless it failed earlier.
    const char* nul = static_cast<const char*>(std::memchr(data, '\0', size));
    parse_error failure;
    bool ok = true;
    try
    {
        Parser(option, callbacks, keepBlankText).run(data, size);
    }
    catch (const parse_error& e)
    {
        ok = false;
        failure = e;
    }
    if (nul != nullptr && (ok || failure.where >= nul))
    {
        ok = false;
        failure = parse_error{kNulByte, nul};
    }
    if (!ok && error != nullptr)
        *error = failure;
    return ok;
}

} // namespace xsxml

SAX2Hander::SAX2Hander(SAXParser* parser) : _parser(parser)
{
    _attributes.reserve(64);
    _callbacks.user = this;
    _callbacks.start_element = &SAX2Hander::onStartElement;
    _callbacks.attribute = &SAX2Hander::onAttribute;
    _callbacks.end_attributes = &SAX2Hander::onEndAttributes;
    _callbacks.end_element = &SAX2Hander::onEndElement;
    _callbacks.text = &SAX2Hander::onText;
}

void SAX2Hander::onStartElement(void* user, char* name, std::size_t length)
{
    auto* self = static_cast<SAX2Hander*>(user);
    self->_name = name;
    self->_nameLength = length;
}

void SAX2Hander::onAttribute(void* user, char* name, std::size_t, char* value, std::size_t)
{
    auto* self = static_cast<SAX2Hander*>(user);
    self->_attributes.push_back(name);
    self->_attributes.push_back(value);
}

void SAX2Hander::onEndAttributes(void* user)
{
    auto* self = static_cast<SAX2Hander*>(user);
    self->_attributes.push_back(nullptr);
    if (SAXDelegator* delegator = self->_parser->getDelegator())
        delegator->startElement(self->_parser, self->_name, self->_attributes.data());
    self->_attributes.clear();
}

void SAX2Hander::onEndElement(void* user, char* name, std::size_t)
{
    auto* self = static_cast<SAX2Hander*>(user);
    if (SAXDelegator* delegator = self->_parser->getDelegator())
        delegator->endElement(self->_parser, name);
}

void SAX2Hander::onText(void* user, char* text, std::size_t length)
{
    auto* self = static_cast<SAX2Hander*>(user);
    if (SAXDelegator* delegator = self->_parser->getDelegator())
        delegator->characters(self->_parser, text, length);
}

bool SAXParser::init(const char*)
{
    return true;
}

bool SAXParser::parse(std::string_view path, int option)
{
    _lastError = nullptr;
    _lastErrorOffset = -1;
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr)
        return false;
    Data data = files->getDataFromFile(path);
    if (data.isNull())
    {
        _lastError = "file cannot be read";
        return false;
    }
    return parseInPlace(reinterpret_cast<char*>(data.getBytes()), static_cast<std::size_t>(data.getSize()),
                        option);
}

bool SAXParser::parseBuffer(const char* data, std::size_t size, int option)
{
    _lastError = nullptr;
    _lastErrorOffset = -1;
    if (data == nullptr || size == 0)
        return false;
    std::vector<char> copy(data, data + size);
    return parseInPlace(copy.data(), copy.size(), option);
}

bool SAXParser::parseInPlace(char* data, std::size_t size, int option)
{
    _lastError = nullptr;
    _lastErrorOffset = -1;
    if (data == nullptr || size == 0)
        return false;
    SAX2Hander handler(this);
    xsxml::parse_error error;
    const bool ok = xsxml::parse(data, size, option, handler.callbacks(), &error, _keepBlankText);
    if (!ok)
    {
        _lastError = error.message;
        if (error.where >= data && error.where <= data + size)
            _lastErrorOffset = error.where - data;
    }
    return ok;
}

} // namespace kiln
