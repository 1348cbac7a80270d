// Feeds arbitrary bytes to the ".ksb" loader as a layout document: verification, the tree walk and every
// reader of the loader's table, on a headless director. A document either builds a tree or gives null.
#include <cstdint>
#include <cstring>

#include "engine/2d/Node.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "fuzz/support/HeadlessDirector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    kiln::ScopedLogCapture quiet;
    kiln::Data bytes;
    if (size > 0)
    {
        bytes.resize(static_cast<long long>(size));
        std::memcpy(bytes.getBytes(), data, size);
    }
    {
        kiln::RefPtr<kiln::Node> root(kiln::StudioLoader::createNode(bytes, [](kiln::Ref*) {}));
        if (root != nullptr)
            velmora::fuzz::drawFrame(*root);
    }
    velmora::fuzz::finishInput();
    return 0;
}
