// Feeds arbitrary bytes to the in-place XML parser with each text option, checking that every event's
// text lies inside the parsed buffer and that no document holding a NUL byte parses.
#include "engine/platform/SAXParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
class Checker : public kiln::SAXDelegator
{
public:
    const char* begin = nullptr;
    const char* end = nullptr;

    void inside(const char* text, std::size_t length) const
    {
        if (text < begin || text + length > end)
            std::abort();
    }
    void startElement(void*, const char* name, const char** attributes) override
    {
        inside(name, std::strlen(name));
        for (const char** a = attributes; *a != nullptr; ++a)
            inside(*a, std::strlen(*a));
    }
    void endElement(void*, const char* name) override { inside(name, std::strlen(name)); }
    void characters(void*, const char* text, std::size_t length) override
    {
        inside(text, length);
        if (text[length] != '\0')
            std::abort();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    for (int option = 0; option < 3; ++option)
    {
        std::vector<char> buffer(data, data + size);
        Checker checker;
        checker.begin = buffer.data();
        checker.end = buffer.data() + buffer.size();
        kiln::SAXParser parser;
        parser.setDelegator(&checker);
        parser.setKeepBlankText(option == 0);
        // The whole length is read: a NUL byte anywhere makes the document malformed.
        if (parser.parseInPlace(buffer.data(), buffer.size(), option) &&
            std::memchr(data, 0, size) != nullptr)
            std::abort();
    }
    return 0;
}
