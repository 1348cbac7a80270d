// Feeds arbitrary bytes to the JSON model reader as a ".k3t" file: loading and every section read
// report failure or fill consistent records, never crash.
#include <cstdint>

#include "engine/base/Log.h"
#include "fuzz/support/ModelRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ScopedLogCapture quiet;
    const std::string path = fuzz::modelScratchFolder() + "/model.k3t";
    fuzz::writeScratch(path, data, size);
    fuzz::readModel(path);
    return 0;
}
