#pragma once

#include <cstdint>

namespace kiln
{

// Which compressed image formats count as premultiplied by alpha: a process-wide mask read by the
// image decoder.
enum ImagePremultipliedAlpha : std::uint32_t
{
    PMA_ASTC = 1,
    PMA_ETC1_ALPHA = 2,
    PMA_ETC2 = 4,
    PMA_PVRV2 = 8,
};

class ImagePremultipliedFlags
{
public:
    static void set(std::uint32_t bits, bool on) { s_mask = on ? (s_mask | bits) : (s_mask & ~bits); }
    static bool has(std::uint32_t bits) { return (s_mask & bits) != 0; }
    static std::uint32_t mask() { return s_mask; }

private:
    inline static std::uint32_t s_mask = PMA_ETC1_ALPHA;
};

} // namespace kiln
