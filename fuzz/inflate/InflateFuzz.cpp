// Inflates arbitrary bytes as zlib/gzip and as KLZ (plain and, with a test key, encrypted). A success
// must hand out exactly the length it reports.
#include "engine/base/Data.h"
#include "engine/base/ZipUtils.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool keyed = []
    {
        kiln::ZipUtils::setKLZKey(kiln::ZipUtils::KLZKey{0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u});
        return true;
    }();
    (void)keyed;
    const auto length = static_cast<long long>(size);
    const std::vector<unsigned char> input(data, data + size);

    unsigned char* out = nullptr;
    const long long inflated = kiln::ZipUtils::inflateMemoryWithHint(input.data(), length, &out, 64);
    const kiln::MallocPtr<unsigned char> inflatedBlock(out);
    if ((inflated == 0) != (out == nullptr))
        std::abort();
    if (out != nullptr)
        std::memset(out, 0, static_cast<std::size_t>(inflated)); // the whole length must be writable

    if (kiln::ZipUtils::isKLZBuffer(input.data(), length))
    {
        out = nullptr;
        const long long klz = kiln::ZipUtils::inflateKLZBuffer(input.data(), length, &out);
        const kiln::MallocPtr<unsigned char> klzBlock(out);
        if ((klz < 0) != (out == nullptr))
            std::abort();
        if (out != nullptr)
            std::memset(out, 0, static_cast<std::size_t>(klz));
        if (std::memcmp(input.data(), data, size) != 0) // the input is never deciphered in place
            std::abort();
    }
    return 0;
}
