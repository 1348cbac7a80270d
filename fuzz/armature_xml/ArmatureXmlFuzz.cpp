// Feeds arbitrary bytes to the XML armature decoder as a whole configuration file, then builds and plays what
// it decoded on a headless director: a damaged file decodes to fewer records, never a fault.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "extensions/kilnstudio/armature/DataReaderHelper.h"
#include "fuzz/support/ArmatureFuzz.h"
#include "fuzz/support/HeadlessDirector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    kiln::ScopedLogCapture quiet;
    const std::vector<unsigned char> input(data, data + size);
    kilnstudio::DataReaderHelper::DataInfo info;
    info.fileName = "fuzz/armature.xml";
    info.baseFilePath = "fuzz/";
    kilnstudio::DataReaderHelper::decodeXml(
        std::string_view(reinterpret_cast<const char*>(input.data()), input.size()), info);
    velmora::fuzz::exerciseDecodedArmatures(info.fileName);
    return 0;
}
