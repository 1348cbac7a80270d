#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kiln
{

class SAXParser;

// Receives the events of a parse. Names, attribute texts and texts point into the parsed buffer and
// are NUL-terminated there.
class SAXDelegator
{
public:
    virtual ~SAXDelegator() = default;
    // attributes: alternating names and values, ended by a null pointer.
    virtual void startElement(void* context, const char* name, const char** attributes) = 0;
    virtual void endElement(void* context, const char* name) = 0;
    virtual void characters(void* context, const char* text, std::size_t length) = 0;
};

namespace xsxml
{
// Where and why a parse stopped.
struct parse_error
{
    const char* message = nullptr;
    const char* where = nullptr;
    const char* what() const { return message; }
};

// The five callbacks of the in-place parser, in this order.
struct handler
{
    void* user = nullptr;
    void (*start_element)(void* user, char* name, std::size_t length) = nullptr;
    void (*attribute)(void* user, char* name, std::size_t nameLength, char* value,
                      std::size_t valueLength) = nullptr;
    void (*end_attributes)(void* user) = nullptr;
    void (*end_element)(void* user, char* name, std::size_t length) = nullptr;
    void (*text)(void* user, char* text, std::size_t length) = nullptr;
};

// Elements nested deeper than this stop the parse.
constexpr int kMaxElementDepth = 1024;

// Parses `size` bytes at `data` in place (the bytes are modified). Returns true when the document was
// read to its end; otherwise fills `error` (when given) and returns false. A NUL byte anywhere in the
// `size` bytes makes the document malformed. With `keepBlankText` and option 0, an element whose whole
// content is white space reports it as its text. An unknown option parses nothing and succeeds.
[[nodiscard]] bool parse(char* data, std::size_t size, int option, const handler& callbacks,
                         parse_error* error = nullptr, bool keepBlankText = false);
} // namespace xsxml

// Turns the parser's callbacks into the delegator's three operations.
class SAX2Hander
{
public:
    explicit SAX2Hander(SAXParser* parser);
    xsxml::handler& callbacks() { return _callbacks; }

private:
    static void onStartElement(void* user, char* name, std::size_t length);
    static void onAttribute(void* user, char* name, std::size_t nameLength, char* value,
                            std::size_t valueLength);
    static void onEndAttributes(void* user);
    static void onEndElement(void* user, char* name, std::size_t length);
    static void onText(void* user, char* text, std::size_t length);

    SAXParser* _parser;
    const char* _name = nullptr;
    std::size_t _nameLength = 0;
    std::vector<const char*> _attributes;
    xsxml::handler _callbacks;
};

class SAXParser
{
public:
    enum TextOption
    {
        KeepSpaces = 0,
        CollapseSpaces = 1,
        TrimSpaces = 2,
    };

    SAXParser() = default;
    ~SAXParser() = default;

    [[nodiscard]] bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }
    SAXDelegator* getDelegator() const { return _delegator; }

    // With KeepSpaces, an element whose whole content is white space reports it as its text (off by
    // default: a property list's string of blanks is a value, indentation between elements is not).
    void setKeepBlankText(bool keep) { _keepBlankText = keep; }

    // The three parses return true when the whole document was read; on false the delegator has seen
    // the events before the error, and lastError()/lastErrorOffset() say why and where.
    // Reads the whole file through the file utilities (a relative name goes through the search paths).
    [[nodiscard]] bool parse(std::string_view path, int option = KeepSpaces);
    // Parses a copy of the bytes; the caller's buffer stays unchanged.
    [[nodiscard]] bool parseBuffer(const char* data, std::size_t size, int option = KeepSpaces);
    // Parses the bytes in place; false for a null or empty buffer.
    [[nodiscard]] bool parseInPlace(char* data, std::size_t size, int option = KeepSpaces);

    // Why the last parse failed (null after a success).
    const char* lastError() const { return _lastError; }
    // The byte offset in the parsed buffer where the last parse stopped; -1 after a success or when the
    // parse could not start.
    std::ptrdiff_t lastErrorOffset() const { return _lastErrorOffset; }

private:
    SAXDelegator* _delegator = nullptr;
    const char* _lastError = nullptr;
    std::ptrdiff_t _lastErrorOffset = -1;
    bool _keepBlankText = false;
};

} // namespace kiln
