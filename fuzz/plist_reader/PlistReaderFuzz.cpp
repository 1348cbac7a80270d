// Reads arbitrary bytes as a property list, as a map and as a vector, through the SAX parser and through
// the maker's own direct read; both must build the same values, and everything built is walked.
#include "engine/platform/DictMaker.h"
#include "engine/platform/SAXParser.h"
#include "tests/engine/base/SameValue.h"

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
        const kiln::Value result = type == kiln::DictMaker::ResultDictionary
                                       ? kiln::Value(maker.rootMap())
                                       : kiln::Value(maker.rootVector());
        (void)result.getDescription();

        std::vector<char> again(data, data + size);
        kiln::DictMaker direct;
        direct.setResultType(type);
        kiln::xsxml::parse_error error;
        if (direct.parse(again.data(), again.size(), &error) != parsed)
            std::abort();
        const bool inside = error.where >= again.data() && error.where <= again.data() + size;
        if (!parsed && (inside ? error.where - again.data() : -1) != parser.lastErrorOffset())
            std::abort();
        const kiln::Value directResult = type == kiln::DictMaker::ResultDictionary
                                             ? kiln::Value(direct.rootMap())
                                             : kiln::Value(direct.rootVector());
        if (!kiln::testing::sameValue(result, directResult))
            std::abort();
    }
    return 0;
}
