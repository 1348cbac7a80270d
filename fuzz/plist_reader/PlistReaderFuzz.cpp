// Reads arbitrary bytes as a property list, as a map and as a vector, and walks what was built.
#include "engine/platform/DictMaker.h"
#include "engine/platform/SAXParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool hasNul = std::memchr(data, 0, size) != nullptr;
    for (auto type : {kiln::DictMaker::ResultDictionary, kiln::DictMaker::ResultArray})
    {
        std::vector<char> buffer(data, data + size);
        kiln::DictMaker maker;
        maker.setResultType(type);
        kiln::SAXParser parser;
        parser.setDelegator(&maker);
        parser.setKeepBlankText(true);
        const bool parsed = parser.parseInPlace(buffer.data(), buffer.size());
        // A document holding a NUL byte is never read as complete.
        if (parsed && hasNul)
            std::abort();
        if (!parsed &&
            (parser.lastErrorOffset() < 0 || static_cast<std::size_t>(parser.lastErrorOffset()) > size))
            std::abort();
        // Touch everything that was built.
        const kiln::Value result = type == kiln::DictMaker::ResultDictionary
                                       ? kiln::Value(maker.rootMap())
                                       : kiln::Value(maker.rootVector());
        (void)result.getDescription();
    }
    return 0;
}
