/*
 * Checks the matrix that turns hue, saturation and value into a colour transform, and the shading
 * that puts it on a node. The matrix tests call the function alone and compare its nine floats
 * with known properties. The shading test goes on to read the uniforms back from the node's
 * program state and compares batch ids. A recording device stands in for the real one, so nothing
 * has to be drawn.
 */
#include "engine/2d/HsvShading.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::testing
{
namespace
{

using Matrix = std::array<float, 9>;

class HsvShadingTest : public SceneGraphTest
{
protected:
    // The device is put in after the base fixture is set up and released after that fixture is
    // torn down, so what the base frees on the way still finds a device.
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        test::useRecordingDevice();
    }
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        test::releaseDevice();
    }

    // The nine floats of u_mix_hsv as the program state holds them (three 16-byte columns of a mat3).
    static Matrix uniformMatrix(const backend::ProgramState& state)
    {
        const backend::UniformLocation location = state.getUniformLocation("u_mix_hsv");
        const auto [bytes, size] = state.getFragmentUniformBuffer();
        Matrix matrix{};
        // Each column takes 16 bytes but holds only three floats, so the nine cannot be copied in
        // one go. Element 5 is column 1, row 2, at 16 + 8 = 24 bytes from the uniform's offset.
        for (int i = 0; i < 9; ++i)
            std::memcpy(&matrix[i], bytes + location.location[1] + (i / 3) * 16 + (i % 3) * 4, 4);
        (void)size;
        return matrix;
    }
};

TEST_F(HsvShadingTest, MatrixFollowsHueSaturationAndValue)
{
    const Matrix identity = hsvColorMatrix(Vec3(0, 1, 1));
    // Elements 0, 4 and 8 are the diagonal.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(identity[i], i % 4 == 0 ? 1.0f : 0.0f, 1e-5f) << "element " << i;

    // No saturation: every row is its channel's luminance weight.
    const Matrix grey = hsvColorMatrix(Vec3(0, 0, 1));
    // The weights add up to 1, so white stays white. Elements 0 to 2 hold the red weight, 3 to 5
    // the green and 6 to 8 the blue; each output channel thus gets the same weighted sum.
    const float weights[3] = {0.3086f, 0.6094f, 0.082f};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(grey[i], weights[i / 3], 1e-5f) << "element " << i;

    // Value scales every element.
    const Matrix turned = hsvColorMatrix(Vec3(1.3f, 0.7f, 1));
    const Matrix dimmed = hsvColorMatrix(Vec3(1.3f, 0.7f, 0.5f));
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(dimmed[i], turned[i] * 0.5f, 1e-6f);

    // A hue turn keeps the luminance of every colour c taken as a row vector: lum(c M) = c . (M w) = lum(c).
    const Matrix hue = hsvColorMatrix(Vec3(2.0f, 1, 1));
    for (int row = 0; row < 3; ++row)
    {
        const float weighted =
            hue[row * 3] * weights[0] + hue[row * 3 + 1] * weights[1] + hue[row * 3 + 2] * weights[2];
        EXPECT_NEAR(weighted, weights[row], 1e-4f) << "row " << row;
    }
}

TEST_F(HsvShadingTest, AppliedShadingWritesTheUniformsAndSeparatesBatches)
{
    RefPtr<Node> plain(Node::create());
    RefPtr<Node> shaded(Node::create());
    RefPtr<Node> other(Node::create());
    ASSERT_TRUE(applyHsvShading(plain.get(), Vec3(0, 1, 1), Vec3(1, 1, 1)));
    // This node and the next get equal values, the first one others; the batch checks at the end
    // rest on that.
    ASSERT_TRUE(applyHsvShading(shaded.get(), Vec3(0.5f, 0.8f, 0.9f), Vec3(1, 0.5f, 0.25f)));
    ASSERT_TRUE(applyHsvShading(other.get(), Vec3(0.5f, 0.8f, 0.9f), Vec3(1, 0.5f, 0.25f)));

    backend::ProgramState* state = shaded->getProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getProgram()->getProgramType(), backend::ProgramType::HSV);
    const Matrix expected = hsvColorMatrix(Vec3(0.5f, 0.8f, 0.9f));
    const Matrix written = uniformMatrix(*state);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(written[i], expected[i]) << "element " << i;
    const backend::UniformLocation filter = state->getUniformLocation("u_filter_rgb");
    float rgb[3];
    // Reads just the three floats of the filter, since the uniform is a vec3.
    std::memcpy(rgb, state->getFragmentUniformBuffer().first + filter.location[1], sizeof(rgb));
    EXPECT_FLOAT_EQ(rgb[1], 0.5f);
    EXPECT_FLOAT_EQ(rgb[2], 0.25f);

    // The batch id has to take in the uniform values: nodes drawn in one batch share them, so
    // merging these two would give one the colours of the other.
    EXPECT_NE(plain->getProgramState()->getBatchId(), state->getBatchId()) << "other shading, other batch";
    EXPECT_EQ(other->getProgramState()->getBatchId(), state->getBatchId()) << "same shading, same batch";
}

TEST_F(HsvShadingTest, ANullNodeIsRefused)
{
    EXPECT_FALSE(applyHsvShading(nullptr, Vec3(0, 1, 1), Vec3(1, 1, 1)));
}

} // namespace
} // namespace kiln::testing
