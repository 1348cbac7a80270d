#pragma once

#include "engine/base/Configuration.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "platform/metal/DeviceAnswers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kiln::testing
{

using Bytes = std::vector<unsigned char>;

inline Bytes readFixture(const std::string& name)
{
    std::ifstream in(std::string(VELMORA_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A malloc'ed copy, for the decoder to own.
inline unsigned char* mallocCopy(const Bytes& bytes, std::size_t length)
{
    MallocPtr<unsigned char> copy = allocateBlock<unsigned char>(length);
    if (length > 0 && copy != nullptr)
        std::memcpy(copy.get(), bytes.data(), length);
    return copy.release();
}

// An image decoded from bytes the image owns; released by the caller.
inline Image* decode(const Bytes& bytes, bool* ok = nullptr, std::size_t length = SIZE_MAX)
{
    const std::size_t size = std::min(length, bytes.size());
    auto* image = new Image();
    const bool result = image->initWithImageData(mallocCopy(bytes, size), static_cast<long long>(size), true);
    if (ok != nullptr)
        *ok = result;
    return image;
}

inline Bytes pixelsOf(const Image* image)
{
    const unsigned char* begin = image->getData() + image->getDataOffset();
    return Bytes(begin, begin + (image->getDataLen() - image->getDataOffset()));
}

// Sets which compressed formats the device samples (the rest are refused) and reloads the configuration.
// The decoders' refusals stay in a capture (most inputs here are refused on purpose).
class DeviceFormats : public ::testing::Test
{
protected:
    void TearDown() override { setSupported({}); }

    ScopedLogCapture refusals;

    static void setSupported(const std::vector<platform::metal::Feature>& supported)
    {
        using platform::metal::Feature;
        for (Feature f :
             {Feature::ETC1, Feature::ETC2, Feature::S3TC, Feature::ATITC, Feature::PVRTC, Feature::ASTC})
            platform::metal::setFeature(f, false);
        for (Feature f : supported)
            platform::metal::setFeature(f, true);
        Configuration::getInstance()->gatherGPUInfo();
    }
};

} // namespace kiln::testing
