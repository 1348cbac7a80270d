// Feeds arbitrary bytes to the Spine ".skel" skeleton reader over the fixture atlas, then poses and clips
// what it read: damaged bytes give no data and an error text, never a fault.
#include <cstdint>
#include <cstdlib>

#include "fuzz/support/SpineFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    spine::AtlasAttachmentLoader loader(&velmora::fuzz::fixtureAtlas());
    spine::SkeletonBinary reader(&loader);
    spine::Owned<spine::SkeletonData> skeleton = reader.readSkeletonData(data, size);
    if (!skeleton)
    {
        if (reader.getError().isEmpty())
            std::abort(); // a failure always says why
        return 0;
    }
    velmora::fuzz::exerciseSkeletonData(*skeleton);
    return 0;
}
