#pragma once

// The frame benchmarks' scene, shared by the engine's program and the floor program so that both draw
// the same pixels: `count` sprites of 32 x 32 pixels spread over the surface, sprite i textured with
// texture i % textures, every sprite moved and turned each frame, blended (source alpha, one minus source
// alpha) at opacity 200 over opaque black. Coordinates are surface pixels with the origin at the bottom
// left; angles are degrees clockwise. Pure arithmetic: no engine code.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::bench
{

struct SpriteField
{
    static constexpr int kSide = 32;
    static constexpr std::uint8_t kOpacity = 200;

    int width = 1242;
    int height = 2688;
    int count = 10000;
    int textures = 1;

    struct Placement
    {
        float x = 0; // centre
        float y = 0;
        float angle = 0; // degrees, clockwise
    };

    // Where sprite i is in frame f.
    Placement at(int i, long long frame) const
    {
        const float baseX = static_cast<float>((i * 37) % (width - 2 * kSide) + kSide);
        const float baseY = static_cast<float>((i * 101) % (height - 2 * kSide) + kSide);
        const float phase = 0.05f * static_cast<float>(frame % 100000) + 0.1f * static_cast<float>(i);
        Placement placement;
        placement.x = baseX + 12.0f * std::sin(phase);
        placement.y = baseY + 12.0f * std::cos(phase);
        placement.angle = static_cast<float>((frame * 3 + i) % 360);
        return placement;
    }

    int textureOf(int i) const { return i % textures; }

    // The RGBA8 texels of texture k, rows top first: a ring of the texture's colour on a paler square,
    // opaque, so that every texture and both of its colours show in a screenshot.
    static std::vector<std::uint8_t> texels(int k)
    {
        static constexpr std::array<std::array<std::uint8_t, 3>, 8> colours = {{{230, 60, 50},
                                                                                {50, 160, 230},
                                                                                {60, 200, 90},
                                                                                {240, 200, 40},
                                                                                {170, 80, 220},
                                                                                {240, 130, 30},
                                                                                {40, 200, 200},
                                                                                {220, 220, 220}}};
        const auto& colour = colours[static_cast<std::size_t>(k) % colours.size()];
        std::vector<std::uint8_t> pixels(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y)
        {
            for (int x = 0; x < kSide; ++x)
            {
                const float dx = static_cast<float>(x) - 15.5f;
                const float dy = static_cast<float>(y) - 15.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const bool ring = r > 9.0f && r < 14.0f;
                std::uint8_t* texel = pixels.data() + (y * kSide + x) * 4;
                for (int c = 0; c < 3; ++c)
                    texel[c] = ring
                                   ? colour[static_cast<std::size_t>(c)]
                                   : static_cast<std::uint8_t>(128 + colour[static_cast<std::size_t>(c)] / 2);
                texel[3] = 255;
            }
        }
        return pixels;
    }
};

} // namespace velmora::bench
