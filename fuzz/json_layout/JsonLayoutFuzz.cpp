// Feeds arbitrary text to the JSON layout loader: parsing, the typed reads, the creators and the attach
// rules, on a headless director. A text either builds a tree or gives null.
#include <cstdint>
#include <string_view>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "fuzz/support/HeadlessDirector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    kiln::ScopedLogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        kiln::RefPtr<kiln::Node> root(kiln::StudioLoader::getInstance()->buildFromJsonText(text));
        if (root != nullptr)
            velmora::fuzz::drawFrame(*root);
    }
    velmora::fuzz::finishInput();
    return 0;
}
