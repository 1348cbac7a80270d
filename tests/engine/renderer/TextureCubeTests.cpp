/*
 * Builds cube textures from six PNG files on the recording device and checks the uploads, the
 * texels and the refusals. The fixture writes six 4 x 4 RGB faces into a temporary folder and
 * makes it the resource root, so a test can create a cube from bare file names. The refusal test
 * overwrites or removes face 3 alone, which leaves the other five faces valid.
 */
#include "engine/renderer/TextureCube.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/backend/metal/TextureMTL.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace kiln
{
namespace
{

using platform::metal::RecordKind;

class TextureCubeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device comes first, and FileUtils is dropped after the root changes so that no
        // instance from an earlier root is used.
        recording = &test::useRecordingDevice();
        platform::filesystem::setResourceRoot(folder.path());
        FileUtils::destroyInstance();
        // Red is ten times the face number, so face 5 is {50, 20, 30}.
        for (int face = 0; face < 6; ++face)
            ASSERT_TRUE(test::writeSolidPng(folder / name(face), 4, 4,
                                            {static_cast<unsigned char>(10 * face), 20, 30}));
    }
    void TearDown() override
    {
        // Clears the pool before the device is released, so that what it still holds goes first.
        PoolManager::getInstance()->getCurrentPool()->clear();
        FileUtils::destroyInstance();
        test::releaseDevice();
    }

    static std::string name(int face) { return "face" + std::to_string(face) + ".png"; }
    TextureCube* create()
    {
        return TextureCube::create(name(0), name(1), name(2), name(3), name(4), name(5));
    }

    testing::TempFolder folder;
    platform::metal::Recording* recording = nullptr;
};

TEST_F(TextureCubeTest, SixFacesWithoutAlphaBecomeAnRGBA8Cube)
{
    // Only the uploads made by create() may be counted below.
    recording->clear();
    TextureCube* cube = create();
    ASSERT_NE(cube, nullptr);
    backend::TextureCubemapBackend* texture = cube->getBackendTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getTextureType(), backend::TextureType::TEXTURE_CUBE);
    EXPECT_EQ(texture->getTextureFormat(), backend::PixelFormat::RGBA8);
    EXPECT_EQ(texture->getWidth(), 4u);
    const auto uploads = recording->ofKind(RecordKind::REPLACE_REGION);
    ASSERT_EQ(uploads.size(), 6u);
    // Slices must follow the argument order: name(0) goes to slice 0.
    for (std::size_t face = 0; face < 6; ++face)
    {
        EXPECT_EQ(uploads[face]->slice, face);
        EXPECT_EQ(uploads[face]->region.width, 4u);
    }
    // 4 x 4 texels of 4 bytes, in rows of 16.
    std::vector<unsigned char> texels(4 * 4 * 4);
    ASSERT_TRUE(static_cast<backend::TextureCubeMTL*>(texture)->getMTLTexture()->getBytes(texels.data(), 16,
                                                                                          {0, 0, 4, 4}, 0));
    EXPECT_EQ(std::vector<unsigned char>(texels.begin(), texels.begin() + 4),
              (std::vector<unsigned char>{0, 20, 30, 255}))
        << "face 0 converted from RGB8";
    EXPECT_EQ(cube->getImagePaths()[5], name(5));
}

TEST_F(TextureCubeTest, FacesOfAnotherSizeOrShapeOrMissingAreRefused)
{
    ScopedLogCapture capture;
    struct Case
    {
        const char* what;
        int width;
        int height;
    };
    // 2 x 2 is square but differs from the other faces; 4 x 2 has their width only.
    for (const Case& c : {Case{"smaller", 2, 2}, Case{"not square", 4, 2}})
    {
        ASSERT_TRUE(test::writeSolidPng(folder / name(3), c.width, c.height, {1, 2, 3, 255}));
        EXPECT_EQ(create(), nullptr) << c.what;
    }
    std::filesystem::remove(folder / name(3));
    EXPECT_EQ(create(), nullptr) << "missing";
    EXPECT_TRUE(capture.contains("TEXTURE: TextureCube face 3"));
}

} // namespace
} // namespace kiln
