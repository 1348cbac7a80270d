// Feeds arbitrary bytes to the Spine atlas reader as atlas text (no textures): every page and region it
// keeps must have sane sizes and texture coordinates, and lookups must hold.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/spine/spine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(1) << 20)
        return 0;
    spine::Atlas atlas(reinterpret_cast<const char*>(data), static_cast<int>(size), spine::String("fuzz/"),
                       nullptr, false);
    for (const auto& region : atlas.getRegions())
    {
        if (region->page == nullptr || region->width < 0 || region->height < 0)
            std::abort();
        for (float coordinate : {region->u, region->v, region->u2, region->v2})
            if (!std::isfinite(coordinate))
                std::abort();
        if (atlas.findRegion(region->name) == nullptr)
            std::abort();
    }
    return 0;
}
