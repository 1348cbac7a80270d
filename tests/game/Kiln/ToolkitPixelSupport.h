#pragma once

// Pixel tests of the toolkit on headless OpenGL: textures from raw texels and checks of drawn areas.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace Velmora::Testing
{

// Each channel within the tolerance.
inline bool Near(const kiln::Color4B& got, const kiln::Color4B& expected, int tolerance = 1)
{
    return std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
           std::abs(got.b - expected.b) <= tolerance && std::abs(got.a - expected.a) <= tolerance;
}

class ToolkitPixelTest : public kiln::testing::OffscreenPixelTest
{
protected:
    explicit ToolkitPixelTest(int size) : OffscreenPixelTest(size), size_(size) {}

    // A texture of straight-alpha RGBA texels, rows top first, sampled at the nearest texel.
    kiln::Texture2D* Texture(int width, int height, const std::vector<std::uint8_t>& rgba,
                             const std::string& key)
    {
        auto image = kiln::RefPtr<kiln::Image>::adopt(new kiln::Image());
        EXPECT_TRUE(image->initWithRawData(rgba.data(), static_cast<long long>(rgba.size()), width, height, 8,
                                           false));
        kiln::Texture2D* result = director->getTextureCache()->addImageForKey(image.get(), key);
        result->useNearestFiltering();
        return result;
    }

    kiln::Texture2D* Solid(const kiln::Color4B& fill, const std::string& key)
    {
        return Texture(1, 1, {fill.r, fill.g, fill.b, fill.a}, key);
    }

    // Empty when every pixel of [x0, x1) x [y0, y1) is `inside` and, over the rest of the checked area,
    // `outside`; otherwise the first pixel that differs. The checked area is the whole target unless set.
    std::string Coverage(const kiln::backend::PixelBuffer& pixels, int x0, int y0, int x1, int y1,
                         const kiln::Color4B& inside, const kiln::Color4B& outside) const
    {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x)
            {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                const kiln::Color4B got = pixelAt(pixels, x, y);
                if (got != (in ? inside : outside))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                           std::to_string(got.r) + "," + std::to_string(got.g) + "," + std::to_string(got.b) +
                           "," + std::to_string(got.a);
            }
        return "";
    }

private:
    int size_;
};

} // namespace Velmora::Testing
