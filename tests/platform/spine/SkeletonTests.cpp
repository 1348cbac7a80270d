/*
 * Checks the geometry a skeleton produces without any animation: world transforms, region and mesh
 * vertices, skins and clipping. The fixture brings the world transforms up to date once, and a
 * test that moves a bone has to do so again before it reads world positions. Expected numbers are
 * worked out by hand from the fixture's setup pose, where the torso sits 8 up and the arm 12 to
 * its right. The clipping test feeds plain triangles to the clipper and measures the area that
 * remains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/spine/SpineTestSupport.h"

namespace spine::testing
{
namespace
{

class SpineSkeletonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loaded.data) << loaded.error;
        skeleton = makeOwned<Skeleton>(__FILE__, __LINE__, loaded.data.get());
        // World positions are computed on request; without this call the tests would read them
        // before they have been worked out.
        skeleton->updateWorldTransform();
    }

    Slot& slot(const char* name) { return *skeleton->findSlot(String(name)); }

    LoadedSkeleton loaded{"spinner.json"};
    Owned<Skeleton> skeleton;
};

TEST_F(SpineSkeletonTest, BonesComposeTheirParentsTransforms)
{
    const Bone& arm = *skeleton->findBone(String("arm"));
    // The arm's own offset of 12 adds to the torso's height of 8.
    EXPECT_FLOAT_EQ(arm.getWorldX(), 12.0f);
    EXPECT_FLOAT_EQ(arm.getWorldY(), 8.0f);

    // The torso turned a quarter counter-clockwise carries the arm up; the skeleton's place and scale
    // move the whole.
    skeleton->findBone(String("torso"))->rotation = 90.0f;
    skeleton->x = 100.0f;
    skeleton->y = 50.0f;
    skeleton->scaleX = 2.0f;
    skeleton->updateWorldTransform();
    // The arm's offset (12, 0) turns into (0, 12), so doubling x has nothing to stretch and x
    // stays at 100.
    EXPECT_NEAR(arm.getWorldX(), 100.0f, 1e-4f);
    EXPECT_NEAR(arm.getWorldY(), 50.0f + 8.0f + 12.0f, 1e-4f);
    EXPECT_NEAR(arm.getA(), 0.0f, 1e-5f);
    // The sine of the quarter turn is 1. It is negated and doubled by scaleX in the x row, giving
    // -2, and stays 1 in the y row.
    EXPECT_NEAR(arm.getB(), -2.0f, 1e-5f);
    EXPECT_NEAR(arm.getC(), 1.0f, 1e-5f);

    skeleton->setBonesToSetupPose();
    // The setup pose is written to the local values, so the rotation can be read back without a
    // new world update.
    EXPECT_FLOAT_EQ(skeleton->findBone(String("torso"))->rotation, 0.0f);
    EXPECT_EQ(skeleton->getRootBone()->getData().getName().str(), "root");
}

TEST_F(SpineSkeletonTest, RegionCornersFollowTheBone)
{
    auto* body = dynamic_cast<RegionAttachment*>(slot("body").getAttachment());
    ASSERT_NE(body, nullptr);
    float corners[8];
    body->computeWorldVertices(slot("body"), corners, 0);
    // Corners run bottom left, top left, top right, bottom right. The texture values below follow
    // the same order, with v at 1 along the bottom.
    const float expected[8] = {-8, 0, -8, 16, 8, 16, 8, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(corners[i], expected[i], 1e-4f) << i;
    // Texture corners of the region at the page's left quarter.
    const float uvs[8] = {0, 1, 0, 0, 0.25f, 0, 0.25f, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(body->getUVs()[i], uvs[i]) << i;

    // Interleaved with a stride, as the batches lay vertices out.
    std::vector<float> strided(4 * 5, -1.0f);
    body->computeWorldVertices(slot("body"), strided.data(), 1, 5);
    EXPECT_FLOAT_EQ(strided[0], -1.0f);
    EXPECT_FLOAT_EQ(strided[1], -8.0f);
    EXPECT_FLOAT_EQ(strided[2], 0.0f);
    EXPECT_FLOAT_EQ(strided[1 + 10], 8.0f);
    EXPECT_FLOAT_EQ(strided[2 + 10], 16.0f);
}

TEST_F(SpineSkeletonTest, WeightedMeshBlendsItsBones)
{
    auto* cape = dynamic_cast<MeshAttachment*>(slot("cape").getAttachment());
    ASSERT_NE(cape, nullptr);
    float world[8];
    cape->computeWorldVertices(slot("cape"), 0, cape->getWorldVerticesLength(), world, 0);
    // In the setup pose both bones of a shared vertex agree: for vertex 1 the torso gives (8, -24
    // + 8) and the arm (12 - 4, 8 - 24), both (8, -16).
    const float expected[8] = {-8, -16, 8, -16, 8, 0, -8, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(world[i], expected[i], 1e-4f) << i;

    // Half of vertices 1 and 2 follow the arm: turning it a quarter about (12, 8) moves their arm half.
    skeleton->findBone(String("arm"))->rotation = 90.0f;
    skeleton->updateWorldTransform();
    // Start and count are in coordinates, not vertices: 2 and 2 select vertex 1 alone, and its
    // position goes to the front of world.
    cape->computeWorldVertices(slot("cape"), 2, 2, world, 0);
    // The arm's share of vertex 1: (-4, -24) turned is (24, -4) from (12, 8) = (36, 4); the torso's (8, -16).
    EXPECT_NEAR(world[0], (36.0f + 8.0f) / 2.0f, 1e-4f);
    EXPECT_NEAR(world[1], (4.0f - 16.0f) / 2.0f, 1e-4f);

    // The mesh's texture coordinates are its region's part of the page.
    EXPECT_FLOAT_EQ(cape->getUVs()[0], 0.5f);
    EXPECT_FLOAT_EQ(cape->getUVs()[2], 0.75f);
}

TEST_F(SpineSkeletonTest, SkinsSwapAttachmentsByName)
{
    Slot& body = slot("body");
    EXPECT_EQ(dynamic_cast<RegionAttachment*>(body.getAttachment())->getRegion()->name.str(), "body");
    // Changes what the body slot shows at once, because the new skin has an attachment of the same
    // name for that slot.
    skeleton->setSkin(String("golden"));
    ASSERT_NE(skeleton->getSkin(), nullptr);
    EXPECT_EQ(dynamic_cast<RegionAttachment*>(body.getAttachment())->getRegion()->name.str(), "gold");
    // Slots the skin lacks fall back to the default skin.
    EXPECT_NE(slot("gem").getAttachment(), nullptr);
    EXPECT_NE(skeleton->getAttachment(3, String("gem")), nullptr);

    // An attachment or slot name that is not found gives false, and the gem stays as it was until
    // the next successful call.
    EXPECT_FALSE(skeleton->setAttachment(String("gem"), String("nothing")));
    EXPECT_FALSE(skeleton->setAttachment(String("hat"), String("gem")));
    EXPECT_TRUE(skeleton->setAttachment(String("gem"), String("")));
    EXPECT_EQ(slot("gem").getAttachment(), nullptr);
    skeleton->setSlotsToSetupPose();
    EXPECT_NE(slot("gem").getAttachment(), nullptr);

    skeleton->setSkin(String("no such skin"));
    // An unknown name leaves the skeleton with no skin instead of keeping the golden one.
    EXPECT_EQ(skeleton->getSkin(), nullptr);
    EXPECT_EQ(skeleton->getDrawOrder().size(), 5u);
    EXPECT_EQ(skeleton->getDrawOrder()[4], &slot("glow"));
}

// Adds up signed triangle areas, positive for counter-clockwise ones, so triangles of opposite
// winding would cancel out. Each index counts vertices and is doubled to reach its x, y pair.
// Writing the loop test as i + 2 < size also gives 0 for an empty list.
float areaOf(const Vector<float>& vertices, const Vector<unsigned short>& triangles)
{
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const float* a = &vertices[triangles[i] * 2u];
        const float* b = &vertices[triangles[i + 1] * 2u];
        const float* c = &vertices[triangles[i + 2] * 2u];
        area += ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2.0f;
    }
    return area;
}

TEST_F(SpineSkeletonTest, ClippingCutsTrianglesToThePolygon)
{
    auto* window = dynamic_cast<ClippingAttachment*>(slot("window").getAttachment());
    ASSERT_NE(window, nullptr);
    SkeletonClipping clipper;
    // Returns nonzero when clipping begins. While it is active, a second start returns 0 and the
    // first one stays in force.
    EXPECT_EQ(clipper.clipStart(slot("window"), window), 1u);
    EXPECT_TRUE(clipper.isClipping());
    EXPECT_EQ(clipper.clipStart(slot("window"), window), 0u); // already clipping

    // A 16 x 16 square from (8, 0) half inside the window x 12..24: the inside part is 12 x 16.
    const float square[8] = {8, 0, 8, 16, 24, 16, 24, 0};
    const float uvs[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    // The square is listed clockwise: its first triangle has a signed area of -128. That is why
    // the total is compared by its absolute value.
    const unsigned short quad[6] = {0, 1, 2, 2, 3, 0};
    const float shifted[8] = {-8, 0, -8, 16, 8, 16, 8, 0};
    clipper.clipTriangles(shifted, quad, 6, uvs, 2);
    EXPECT_TRUE(clipper.getClippedTriangles().size() == 0u); // wholly outside
    clipper.clipTriangles(square, quad, 6, uvs, 2);
    EXPECT_NEAR(std::abs(areaOf(clipper.getClippedVertices(), clipper.getClippedTriangles())), 12.0f * 16.0f,
                1e-3f);
    const Vector<float>& out = clipper.getClippedVertices();
    const Vector<float>& outUVs = clipper.getClippedUVs();
    // Stops here if the lists differ in length, because the loop uses one index for both.
    ASSERT_EQ(out.size(), outUVs.size());
    for (std::size_t i = 0; i < out.size(); i += 2)
    {
        EXPECT_GE(out[i], 12.0f - 1e-4f);
        EXPECT_LE(out[i], 24.0f + 1e-4f);
        // The texture coordinate follows the position across the square.
        EXPECT_NEAR(outUVs[i], (out[i] - 8.0f) / 16.0f, 1e-4f);
        // On the cut edge at x = 12 the first coordinate must be (12 - 8) / 16 = 0.25, so new
        // vertices have to be interpolated and not copied from a corner.
        EXPECT_NEAR(outUVs[i + 1], 1.0f - out[i + 1] / 16.0f, 1e-4f);
    }

    clipper.clipEnd(slot("body")); // not its end slot
    EXPECT_TRUE(clipper.isClipping());
    // The gem is the slot the window clips until. Ending there also empties the clipped output, so
    // results have to be read before this call.
    clipper.clipEnd(slot("gem"));
    EXPECT_FALSE(clipper.isClipping());
    EXPECT_TRUE(clipper.getClippedVertices().size() == 0u);
}

} // namespace
} // namespace spine::testing
