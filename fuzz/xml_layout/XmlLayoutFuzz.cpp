// Feeds arbitrary bytes to the XML scene converter as a scene file. Whatever it writes must verify as a
// layout document, and the loader then builds it on a headless director; anything else gives no document.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "fuzz/support/HeadlessDirector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    kiln::ScopedLogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), data != nullptr ? size : 0);
    const std::vector<std::uint8_t> bytes = kilnstudio::XmlLayoutConverter::getInstance()->convertScene(text);
    if (bytes.empty())
    {
        velmora::fuzz::finishInput();
        return 0;
    }
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    if (!kilnstudio::schema::VerifyLayoutRootBuffer(verifier))
        std::abort();
    kiln::Data document;
    document.resize(static_cast<long long>(bytes.size()));
    std::memcpy(document.getBytes(), bytes.data(), bytes.size());
    {
        kiln::RefPtr<kiln::Node> root(kiln::StudioLoader::createNode(document, [](kiln::Ref*) {}));
        if (root != nullptr)
            velmora::fuzz::drawFrame(*root);
    }
    velmora::fuzz::finishInput();
    return 0;
}
