// The sky-box background brush on headless OpenGL: behind the scene every pixel shows the cube face the
// camera's rotation turns its view direction to, and the renderer's depth and cull state are put back.

#include <array>
#include <string>

#include "engine/2d/Camera.h"
#include "engine/2d/LayerColor.h"
#include "engine/platform/FileUtils.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace kiln::testing
{
namespace
{

// The fixture's base gets this as its size, and the sample points further down follow from it: 8
// and 23 are the first and last pixel of the middle half of 32, so a new size needs new points.
constexpr int kSkyBoxSize = 32;

// One solid colour per face, in the cube's face order +X, -X, +Y, -Y, +Z, -Z.
const std::array<Color4B, 6> kFaces = {Color4B(255, 0, 0, 255),   Color4B(0, 255, 0, 255),
                                       Color4B(0, 0, 255, 255),   Color4B(255, 255, 0, 255),
                                       Color4B(0, 255, 255, 255), Color4B(255, 0, 255, 255)};

class SkyBoxBrushTest : public OffscreenPixelTest
{
protected:
    SkyBoxBrushTest() : OffscreenPixelTest(kSkyBoxSize) {}

    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        platform::filesystem::setResourceRoot(folder.path());
        // The root is set first and the old FileUtils dropped after it, so the next instance
        // starts with the temporary folder as root and holds nothing found by an earlier test.
        FileUtils::destroyInstance();
        // File i is painted in kFaces[i] and brush() passes the names in the same order, so a
        // pixel's colour tells which cube face it came from.
        for (std::size_t face = 0; face < kFaces.size(); ++face)
            ASSERT_TRUE(test::writeSolidPng(folder / name(face), 4, 4,
                                            {kFaces[face].r, kFaces[face].g, kFaces[face].b}));
    }
    void TearDown() override
    {
        OffscreenPixelTest::TearDown();
        FileUtils::destroyInstance();
    }

    static std::string name(std::size_t face) { return "sky" + std::to_string(face) + ".png"; }
    CameraBackgroundSkyBoxBrush* brush()
    {
        return CameraBackgroundSkyBoxBrush::create(name(0), name(1), name(2), name(3), name(4), name(5));
    }

    // The face the camera's rotation turns its view direction (0, 0, -1) to.
    static Color4B faceSeenBy(Camera* camera)
    {
        const Mat4 world = camera->getNodeToWorldTransform();
        // Elements 8 to 10 are the third column of the column-major matrix, the camera's z axis in
        // world space; negated, they are where (0, 0, -1) ends up.
        const float d[3] = {-world.m[8], -world.m[9], -world.m[10]};
        int axis = 0;
        for (int i = 1; i < 3; ++i)
            if (std::abs(d[i]) > std::abs(d[axis]))
                axis = i;
        // Two entries per axis, the negative one second: an unrotated camera gives d = (0, 0, -1),
        // so axis 2 and index 2 * 2 + 1 = 5, the -Z face.
        return kFaces[static_cast<std::size_t>(axis * 2 + (d[axis] < 0 ? 1 : 0))];
    }

    TempFolder folder;
};

TEST_F(SkyBoxBrushTest, EveryPixelShowsTheFaceTheCameraLooksAt)
{
    RefPtr<CameraBackgroundSkyBoxBrush> sky(brush());
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getBrushType(), CameraBackgroundBrush::BrushType::SKYBOX);
    RefPtr<Camera> camera(Camera::create());
    camera->setBackgroundBrush(sky.get());

    // A face with alpha 0 means that faceSeenBy supplies the expected colour. The turns by 0 and
    // 180 degrees write their face out, which ties faceSeenBy itself to known answers.
    struct Case
    {
        Vec3 rotation;
        Color4B face;
    } cases[] = {{Vec3(0, 0, 0), kFaces[5]},
                 {Vec3(0, 90, 0), Color4B()},
                 {Vec3(0, 180, 0), kFaces[4]},
                 {Vec3(90, 0, 0), Color4B()}};
    for (const Case& c : cases)
    {
        camera->setRotation3D(c.rotation);
        const Color4B expected = c.face.a != 0 ? c.face : faceSeenBy(camera.get());
        EXPECT_EQ(faceSeenBy(camera.get()), expected) << "the case's face and the rotation agree";
        const backend::PixelBuffer pixels = frame([&] { camera->clearBackground(); }, "sky_box");
        // Inside the middle half: the texels of one face (next to the cube's edges the filter blends faces).
        for (const auto& [x, y] : {std::pair{kSkyBoxSize / 2, kSkyBoxSize / 2}, {8, 8}, {23, 23}, {8, 23}})
            EXPECT_EQ(pixelAt(pixels, x, y), expected)
                << "rotation " << c.rotation.x << "," << c.rotation.y << " at " << x << "," << y;
    }
    EXPECT_FALSE(renderer->getDepthTest()) << "the depth state of before";
    EXPECT_EQ(renderer->getCullMode(), backend::CullMode::NONE);
}

TEST_F(SkyBoxBrushTest, TheSceneDrawsOverTheSkyAndAnInactiveBrushDrawsNothing)
{
    RefPtr<CameraBackgroundSkyBoxBrush> sky(brush());
    ASSERT_NE(sky, nullptr);
    RefPtr<Camera> camera(Camera::create());
    camera->setBackgroundBrush(sky.get());
    RefPtr<LayerColor> layer(LayerColor::create(Color4B(255, 255, 255, 255), 8, 8));
    // The layer covers 8 by 8 from the origin, so (4, 4) lands on white and (20, 20) on sky. It is
    // visited after clearBackground within one frame, the order in which a scene covers its
    // background.
    backend::PixelBuffer pixels = frame(
        [&]
        {
            camera->clearBackground();
            layer->visit(renderer, Mat4::IDENTITY, 0);
        },
        "sky_box_scene");
    EXPECT_EQ(pixelAt(pixels, 4, 4), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 20, 20), kFaces[5]);

    sky->setActived(false);
    pixels = frame([&] { camera->clearBackground(); }, "sky_box_inactive");
    EXPECT_EQ(pixelAt(pixels, 20, 20), Color4B(0, 0, 0, 255));

    // One face that cannot be loaded is enough for create to return null; no brush with five faces
    // comes out.
    EXPECT_EQ(CameraBackgroundSkyBoxBrush::create(name(0), "missing.png", name(2), name(3), name(4), name(5)),
              nullptr);
}

} // namespace
} // namespace kiln::testing
