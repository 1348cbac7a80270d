// Render commands on their own: the shared quad indices, material ids, custom-command buffers and
// group ids. Commands that need buffers or programs run over the recording device.

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/TrianglesCommand.h"
#include "tests/engine/renderer/RendererTestSupport.h"

namespace kiln::testing
{
namespace
{

using backend::BlendFactor;

// Fixture for command tests that read state straight after init and draw no frame. Each test
// builds its commands by hand, puts a program state into the pipeline descriptor and then calls
// init, because init works out the material id from that state.
class RenderCommandTest : public RendererFixture
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
    // renderer that did not start.
    void SetUp() override { ASSERT_TRUE(start(false)); }
};

// First in the binary: the shared array is process-wide and this test needs it untouched.
TEST_F(RenderCommandTest, SharedQuadIndicesGrowByAQuarterFromTwoThousandAndStopAtTheSixteenBitRange)
{
    // A capacity of -1 means no quad command has built the array yet. If any other test had inited
    // one in this process, the growth steps below would start from a different size.
    ASSERT_EQ(QuadCommand::getSharedIndexCapacity(), -1) << "run this test in a fresh process";
    backend::ProgramState* state = programState();
    std::vector<TexturedQuad> manyQuads(10000, quadAt(0, 0, 1, 1));

    auto first = std::make_unique<QuadCommand>();
    first->getPipelineDescriptor().programState = state;
    first->init(0, whiteTexture(), {}, manyQuads.data(), 10, Mat4::IDENTITY, 0);
    // 10 quads need 60 indices, and a quarter more would be just 75, so the lower bound decides:
    // 2048 plus a quarter is 2560.
    EXPECT_EQ(QuadCommand::getSharedIndexCapacity(), 2560);
    const unsigned short* firstArray = first->getIndices();
    // Quad q uses vertices 4q to 4q + 3 as two triangles, (0, 1, 2) and (3, 2, 1), which share the
    // edge between 1 and 2. Twelve indices show the step to the second quad.
    const std::vector<unsigned short> pattern{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5};
    EXPECT_EQ(std::vector<unsigned short>(firstArray, firstArray + 12), pattern);

    QuadCommand second;
    second.getPipelineDescriptor().programState = state;
    second.init(0, whiteTexture(), {}, manyQuads.data(), 500, Mat4::IDENTITY, 0);
    // 500 quads need 3000 indices, more than the 2560 there, so the array grows to 3000 plus a
    // quarter.
    EXPECT_EQ(QuadCommand::getSharedIndexCapacity(), 3750);
    EXPECT_EQ(second.getIndexCount(), 3000u);
    // The first command's array is retired by the second and still readable (ASAN watches this).
    EXPECT_EQ(std::vector<unsigned short>(firstArray, firstArray + 12), pattern);

    QuadCommand third;
    third.getPipelineDescriptor().programState = state;
    third.init(0, whiteTexture(), {}, manyQuads.data(), 10000, Mat4::IDENTITY, 0);
    EXPECT_EQ(QuadCommand::getSharedIndexCapacity(), 65536) << "60000 indices ask for 75000, capped";
    const unsigned short* last = third.getIndices() + 59999;
    // Index 59999 is the sixth one of quad 9999, whose pattern ends in 1, giving 39997. The
    // largest vertex number in use, 39999, still fits an unsigned short.
    EXPECT_EQ(*last, 4 * 9999 + 1);
}

TEST_F(RenderCommandTest, QuadCommandsBeyondTheSharedIndexRangeAreRefused)
{
    ScopedLogCapture log;
    std::vector<TexturedQuad> manyQuads(QuadCommand::kMaxQuads + 1, quadAt(0, 0, 1, 1));
    QuadCommand command;
    command.getPipelineDescriptor().programState = programState();
    command.init(0, whiteTexture(), {}, manyQuads.data(), QuadCommand::kMaxQuads + 1, Mat4::IDENTITY, 0);
    // A refused init leaves a command that draws nothing, not one cut down to the limit.
    EXPECT_EQ(command.getIndexCount(), 0u);
    EXPECT_EQ(command.getVertexCount(), 0u);
    EXPECT_TRUE(log.contains("refused"));

    // The same command is used again on purpose: a refusal does not stick, and exactly kMaxQuads
    // is still accepted.
    command.init(0, whiteTexture(), {}, manyQuads.data(), QuadCommand::kMaxQuads, Mat4::IDENTITY, 0);
    EXPECT_EQ(command.getIndexCount(), QuadCommand::kMaxQuads * 6);
    EXPECT_LE(QuadCommand::getSharedIndexCapacity(), 65536);
}

TEST_F(RenderCommandTest, MaterialIdFollowsTextureBlendProgramAndBatchId)
{
    backend::ProgramState* state = programState();
    backend::TextureBackend* a = whiteTexture();
    backend::TextureBackend* b = texture(1, 1, {0, 0, 0, 255});
    std::vector<TexturedVertex> vertices(3);
    // Seven indices are two triangles and one left over, so init has something to cut.
    std::vector<unsigned short> indices{0, 1, 2, 0, 1, 2, 0};
    const Triangles triangles{vertices.data(), indices.data(), 3, 7};
    const BlendFunc alpha{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};

    // Builds a fresh command for each call, so nothing carries over from the last one but the
    // shared program state. The batch id has to be set on that state before init, which is when
    // the material id is made.
    auto idOf = [&](backend::TextureBackend* image, BlendFunc blend, std::uint32_t batchId)
    {
        TrianglesCommand command;
        command.getPipelineDescriptor().programState = state;
        (void)state->updateBatchId(batchId); // the returned id is read back through the command
        command.init(0, image, blend, triangles, Mat4::IDENTITY, 0);
        EXPECT_EQ(command.getIndexCount(), 6u) << "cut to whole triangles";
        EXPECT_FALSE(command.isSkipBatching());
        const backend::BlendDescriptor& descriptor = command.getPipelineDescriptor().blendDescriptor;
        EXPECT_TRUE(descriptor.blendEnabled);
        // One factor from the alpha pair and one from the RGB pair: the single src and dst of a
        // BlendFunc have to reach both.
        EXPECT_EQ(descriptor.sourceAlphaBlendFactor, blend.src);
        EXPECT_EQ(descriptor.destinationRGBBlendFactor, blend.dst);
        return command.getMaterialID();
    };
    const std::uint32_t base = idOf(a, alpha, 7);
    // Equal inputs must give equal ids, or commands that belong together would not batch. With
    // that shown, each difference below comes from the one input changed.
    EXPECT_EQ(idOf(a, alpha, 7), base);
    EXPECT_NE(idOf(b, alpha, 7), base);
    EXPECT_NE(idOf(a, {BlendFactor::ONE, BlendFactor::ONE}, 7), base);
    EXPECT_NE(idOf(a, alpha, 8), base);
}

TEST_F(RenderCommandTest, ProgramsTheManagerDidNotBuildSkipBatchingForGood)
{
    // The new program takes its shaders from the built-in one, so the two differ in who made them
    // and not in what they draw.
    backend::Program* builtin =
        backend::Program::getBuiltinProgram(backend::ProgramType::POSITION_TEXTURE_COLOR);
    auto own = RefPtr<backend::Program>::adopt(
        device->newProgram(builtin->getVertexShader(), builtin->getFragmentShader()));
    ASSERT_NE(own, nullptr);
    auto ownState = RefPtr<backend::ProgramState>::adopt(new backend::ProgramState(own.get()));
    std::vector<TexturedVertex> vertices(3);
    std::vector<unsigned short> indices{0, 1, 2};
    const Triangles triangles{vertices.data(), indices.data(), 3, 3};

    TrianglesCommand command;
    command.getPipelineDescriptor().programState = ownState.get();
    command.init(0, whiteTexture(), {}, triangles, Mat4::IDENTITY, 0);
    EXPECT_TRUE(command.isSkipBatching());
    EXPECT_EQ(command.getMaterialID(), 0u);

    // The second init uses a state from the fixture, as the batching tests do, yet the flag set by
    // the first init stays.
    command.getPipelineDescriptor().programState = programState();
    command.init(0, whiteTexture(), {}, triangles, Mat4::IDENTITY, 0);
    EXPECT_TRUE(command.isSkipBatching());
    EXPECT_EQ(command.getMaterialID(), 0u) << "a command that skips batching gets no material id";
}

TEST_F(RenderCommandTest, CustomCommandsShareBuffersWhenCopiedAndHandThemOverWhenMoved)
{
    CustomCommand original;
    original.createVertexBuffer(8, 4, backend::BufferUsage::STATIC);
    original.createIndexBuffer(backend::IndexFormat::U_INT, 6, backend::BufferUsage::STATIC);
    original.getPipelineDescriptor().programState = programState();
    ASSERT_NE(original.getVertexBuffer(), nullptr);
    // The size is element size times count: 8 * 4 is 32 bytes here, and 4 * 6 is 24 for the U_INT
    // indices.
    EXPECT_EQ(original.getVertexBuffer()->getSize(), 32u);
    EXPECT_EQ(original.getIndexBuffer()->getSize(), 24u);
    EXPECT_EQ(original.getIndexSize(), 4u);
    // Creating a buffer also sets its draw count to the full capacity, so a caller that fills the
    // buffer need not set it.
    EXPECT_EQ(original.getVertexDrawCount(), 4u);
    EXPECT_EQ(original.getIndexDrawCount(), 6u);
    backend::Buffer* vertices = original.getVertexBuffer();
    EXPECT_EQ(vertices->getReferenceCount(), 1u);
    {
        // The copy points at the same buffer and holds its own reference, which its destructor
        // gives back at the end of this scope.
        CustomCommand copy(original);
        EXPECT_EQ(copy.getVertexBuffer(), vertices);
        EXPECT_EQ(vertices->getReferenceCount(), 2u);
    }
    EXPECT_EQ(vertices->getReferenceCount(), 1u);

    // The move passes the reference on without adding one, so the count stays at 1 and the source
    // must end up null, or both destructors would release the same reference.
    CustomCommand moved(std::move(original));
    EXPECT_EQ(moved.getVertexBuffer(), vertices);
    EXPECT_EQ(vertices->getReferenceCount(), 1u);
    EXPECT_EQ(original.getVertexBuffer(), nullptr); // NOLINT: the moved-from state is what is tested
    EXPECT_EQ(original.getIndexBuffer(), nullptr);  // NOLINT
    EXPECT_EQ(original.getPipelineDescriptor().programState, nullptr); // NOLINT

    // The command is given the buffer it already holds. The format alone changes, which takes the
    // index size from 4 bytes to 2.
    moved.setIndexBuffer(moved.getIndexBuffer(), backend::IndexFormat::U_SHORT);
    EXPECT_EQ(moved.getIndexSize(), 2u);
}

TEST_F(RenderCommandTest, InitsSetThreeDFromTheFlagAndKeepDepthWithoutACamera)
{
    CallbackCommand plain;
    plain.set3D(true);
    plain.setDepth(4);
    // The qualified name calls the base class init, whatever CallbackCommand itself declares.
    // Without the 3D flag it overwrites both values set above.
    plain.RenderCommand::init(2, Mat4::IDENTITY, 0);
    EXPECT_FALSE(plain.is3D());
    EXPECT_EQ(plain.getDepth(), 0);
    // Depth is set again because the 2D init put it to 0, and a kept 0 could not be told from a
    // reset one.
    plain.setDepth(4);
    plain.RenderCommand::init(2, Mat4::IDENTITY, RenderCommand::FLAGS_RENDER_AS_3D);
    EXPECT_TRUE(plain.is3D());
    EXPECT_EQ(plain.getDepth(), 4) << "no camera visits: depth kept";

    MeshCommand mesh;
    EXPECT_TRUE(mesh.is3D());
    EXPECT_EQ(mesh.getType(), RenderCommand::Type::MESH_COMMAND);
    mesh.setDepth(3);
    Mat4 moved;
    moved.translate(1, 2, 3);
    // No flag is passed, yet the depth survives: a mesh command is 3D from construction on.
    mesh.init(5, moved);
    EXPECT_EQ(mesh.getDepth(), 3);
    EXPECT_EQ(mesh.getMV(), moved);
    EXPECT_EQ(mesh.getGlobalOrder(), 5);
}

TEST_F(RenderCommandTest, GroupCommandsKeepTheirQueueAndRecycleIds)
{
    int firstId = 0;
    {
        GroupCommand group;
        firstId = group.getQueueId();
        EXPECT_GT(firstId, 0);
        // init sets the order and must not take a new id, since the id names the queue this
        // group's commands go to.
        group.init(3);
        EXPECT_EQ(group.getQueueId(), firstId);
        // Declared after `group`, so it is destroyed first. That makes firstId the last id freed,
        // which is what the check after this scope relies on.
        GroupCommand other;
        EXPECT_NE(other.getQueueId(), firstId);
    }
    GroupCommand reused;
    EXPECT_EQ(reused.getQueueId(), firstId) << "the last freed id is handed out again";
    EXPECT_NE(renderer->getRenderQueue(reused.getQueueId()), nullptr);
    EXPECT_EQ(renderer->getRenderQueue(firstId + 2), nullptr) << "no queue beyond the two made";
}

} // namespace
} // namespace kiln::testing
