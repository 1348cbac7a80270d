// Feeds arbitrary bytes to the Spine JSON skeleton reader over the fixture atlas, then poses and clips
// what it read: a damaged document gives no data and an error text, never a fault.
#include <cstdint>
#include <cstdlib>

#include "fuzz/support/SpineFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    spine::AtlasAttachmentLoader loader(&velmora::fuzz::fixtureAtlas());
    spine::SkeletonJson reader(&loader);
    spine::Owned<spine::SkeletonData> skeleton =
        reader.readSkeletonData(reinterpret_cast<const char*>(data), size);
    if (!skeleton)
    {
        if (reader.getError().isEmpty())
            std::abort(); // a failure always says why
        return 0;
    }
    velmora::fuzz::exerciseSkeletonData(*skeleton);
    return 0;
}
