// Feeds arbitrary bytes to the image decoder's entry point, once with every compressed format decoded
// in software and once with every format sampled by the device. Sides are capped at 512 pixels and
// inputs at 64 KiB (so an inflated wrapper stays within about 64 MiB).
#include "engine/base/Configuration.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "platform/metal/DeviceAnswers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
void setCompressedSupport(bool on)
{
    using platform::metal::Feature;
    for (Feature f : {Feature::ETC1, Feature::ETC2, Feature::S3TC, Feature::ATITC, Feature::PVRTC,
                      Feature::ASTC, Feature::IMAGE_BGRA8888})
        platform::metal::setFeature(f, on);
    kiln::Configuration::getInstance()->gatherGPUInfo();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kMaxInput = 64 * 1024;
    if (size == 0 || size > kMaxInput)
        return 0;
    kiln::Image::setMaxImageSideOverride(512);
    // Refusals are the common case here: the log stays quiet.
    static const bool s_quiet = (kiln::setLogSink([](std::string_view) {}), true);
    (void)s_quiet;
    for (bool supported : {false, true})
    {
        setCompressedSupport(supported);
        // The image owns a malloc'ed copy of exactly the input's size, so over-reads are caught.
        kiln::MallocPtr<unsigned char> copy = kiln::allocateBlock<unsigned char>(size);
        std::memcpy(copy.get(), data, size);
        auto* image = new kiln::Image();
        // The image takes the block, also when it is refused.
        if (image->initWithImageData(copy.release(), static_cast<long long>(size), true))
        {
            volatile unsigned char sink = 0;
            const unsigned char* bytes = image->getData();
            if (bytes != nullptr && image->getDataLen() > 0)
                sink = bytes[image->getDataLen() - 1];
            for (int i = 0; i < image->getNumberOfMipmaps(); ++i)
                if (image->getMipmaps()[i].len > 0)
                    sink = image->getMipmaps()[i].address[image->getMipmaps()[i].len - 1];
            (void)sink;
        }
        image->release();
        // The same bytes without ownership.
        kiln::Image borrowed;
        (void)borrowed.initWithImageData(const_cast<unsigned char*>(data), static_cast<long long>(size),
                                         false);
    }
    return 0;
}
