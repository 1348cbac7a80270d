#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/PolygonInfo.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::testing
{

// The scene-graph fixture over the recording device: textures get device objects, draws are recorded.
class SpriteTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        test::useRecordingDevice(64, 64);
        SceneGraphTest::SetUp();
    }

    void TearDown() override
    {
        SceneGraphTest::TearDown();
        test::releaseDevice();
    }

    // A texture of the size filled with one colour, cached under the key.
    Texture2D* texture(int width, int height, const std::string& key, bool premultiplied = false,
                       Color4B fill = Color4B(255, 255, 255, 255))
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4)
        {
            pixels[i] = fill.r;
            pixels[i + 1] = fill.g;
            pixels[i + 2] = fill.b;
            pixels[i + 3] = fill.a;
        }
        return textureFromPixels(pixels, width, height, key, premultiplied);
    }

    Texture2D* textureFromPixels(const std::vector<std::uint8_t>& rgba, int width, int height,
                                 const std::string& key, bool premultiplied = false)
    {
        auto image = RefPtr<Image>::adopt(new Image());
        EXPECT_TRUE(image->initWithRawData(rgba.data(), static_cast<long long>(rgba.size()), width, height, 8,
                                           premultiplied));
        return director->getTextureCache()->addImageForKey(image.get(), key);
    }
};

// The texture coordinate and the position of a vertex, for comparisons.
inline std::vector<float> uv(const TexturedVertex& vertex)
{
    return {vertex.texCoords.u, vertex.texCoords.v};
}

inline std::vector<float> xy(const TexturedVertex& vertex)
{
    return {vertex.vertices.x, vertex.vertices.y};
}

} // namespace kiln::testing
