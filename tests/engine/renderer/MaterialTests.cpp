// Materials, techniques and passes: how the three state blocks combine on the renderer for a mesh draw,
// and that the renderer's state comes back afterwards. Runs over the recording device.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/renderer/Material.h"
#include "engine/renderer/MeshCommand.h"
#include "tests/engine/renderer/RendererTestSupport.h"

namespace kiln::testing
{
namespace
{

using backend::BlendFactor;
using backend::CompareFunction;
using backend::CullMode;

// The fixture puts one three-vertex mesh through a material and samples the renderer's state from
// inside the draw, because that state is put back once the draw is over. SetUp builds the buffers
// and the material, each test sets state blocks or uniforms, and drawAndLook() runs one whole
// frame and returns what it saw. The blocks must therefore be set before that call, while checks
// on restored state come after it.
class MaterialTest : public RendererFixture
{
protected:
    void SetUp() override
    {
        // Comes first because the buffers below are made from the device. A fatal failure in SetUp
        // skips the test body, but TearDown still runs, so it has to cope with members that are
        // still null.
        ASSERT_TRUE(start(false));
        // The buffers get a size but no contents, as the tests look at state and not at pixels: 3
        // * 12 = 36 bytes of vertices, and 3 * 2 = 6 bytes for three 16-bit indices.
        vertices = RefPtr<backend::Buffer>::adopt(
            device->newBuffer(3 * 12, backend::BufferType::VERTEX, backend::BufferUsage::STATIC));
        indices = RefPtr<backend::Buffer>::adopt(
            device->newBuffer(3 * 2, backend::BufferType::INDEX, backend::BufferUsage::STATIC));
        material = Material::create(programState(backend::ProgramType::UNIFORM_COLOR_3D));
        ASSERT_NE(material, nullptr);
    }

    void TearDown() override
    {
        // The command is a member and outlives this method, so it gives up the buffers before the
        // fixture drops its own references, and both happen before the base class tears down.
        command.setVertexBuffer(nullptr);
        command.setIndexBuffer(nullptr, backend::IndexFormat::U_SHORT);
        vertices = nullptr;
        indices = nullptr;
        RendererFixture::TearDown();
    }

    struct Seen
    {
        bool depthTest;
        bool depthWrite;
        CompareFunction depthFunction;
        CullMode cull;
        backend::Winding winding;
        backend::BlendDescriptor blend;
    };

    // Draws the material once and returns the renderer's state while the mesh draws.
    Seen drawAndLook()
    {
        Seen seen{};
        // Drops earlier records, so that draws() afterwards holds this call's draws alone and a
        // test can expect exactly one.
        test::recording().clear();
        renderer->beginFrame();
        material->draw(&command, 0, vertices.get(), indices.get(), backend::PrimitiveType::TRIANGLE,
                       backend::IndexFormat::U_SHORT, 3, Mat4::IDENTITY);
        // Has to follow material->draw(), since the callback wrapped here is the one in place
        // after that call. It is copied because setBeforeCallback() replaces it.
        const auto before = command.getBeforeCallback();
        command.setBeforeCallback(
            [&, before]
            {
                // Runs first so that the pass's state is applied before it is read.
                before();
                // The values follow the field order of Seen; swapping the two leading bools would
                // still compile. Blending is read from the command's pipeline descriptor, the rest
                // from the renderer.
                seen = {renderer->getDepthTest(),
                        renderer->getDepthWrite(),
                        renderer->getDepthCompareFunction(),
                        renderer->getCullMode(),
                        renderer->getWinding(),
                        command.getPipelineDescriptor().blendDescriptor};
            });
        // The callback runs in here, while the local it fills by reference is still alive.
        renderer->render();
        renderer->endFrame();
        return seen;
    }

    Pass* pass() const { return material->getTechnique()->getPassByIndex(0); }

    RefPtr<backend::Buffer> vertices;
    RefPtr<backend::Buffer> indices;
    Material* material = nullptr; // autoreleased; the pool is cleared at tear-down
    MeshCommand command;
};

TEST_F(MaterialTest, BlocksThatSetNothingDrawWithTheDefaults)
{
    const Seen seen = drawAndLook();
    // Blending is on, yet a source factor of ONE leaves the source colour unscaled and a
    // destination factor of ZERO drops the old alpha.
    EXPECT_TRUE(seen.blend.blendEnabled);
    EXPECT_EQ(seen.blend.sourceRGBBlendFactor, BlendFactor::ONE);
    EXPECT_EQ(seen.blend.destinationAlphaBlendFactor, BlendFactor::ZERO);
    EXPECT_EQ(seen.cull, CullMode::BACK);
    EXPECT_EQ(seen.winding, backend::Winding::COUNTER_CLOCK_WISE);
    EXPECT_TRUE(seen.depthTest);
    EXPECT_FALSE(seen.depthWrite);
    EXPECT_EQ(seen.depthFunction, CompareFunction::LESS);
    ASSERT_EQ(test::recording().draws().size(), 1u);
    // Checks that the cull mode reached the recorded draw as well as the renderer's getter.
    EXPECT_EQ(test::recording().draws()[0]->state.cullMode, platform::metal::CullMode::Back);
}

TEST_F(MaterialTest, ThePassIsAppliedLastAndTheRendererIsRestoredAfter)
{
    // Depth write is set to true here and to false on the pass, so the value seen tells which
    // block won. The blend function is set on the material alone and must survive the other two
    // blocks.
    material->getStateBlock().setDepthWrite(true);
    material->getStateBlock().setBlendFunc(BlendFactor::SRC_ALPHA, BlendFactor::ONE);
    material->getTechnique()->getStateBlock().setCullFaceSide(CullMode::FRONT);
    pass()->getStateBlock().setDepthWrite(false);
    pass()->getStateBlock().setCullFace(false);
    pass()->getStateBlock().setDepthFunction(CompareFunction::GREATER);

    // Values to find again afterwards: depth write, for example, goes from true to false during
    // the draw and back to true.
    renderer->setDepthTest(false);
    renderer->setDepthWrite(true);
    renderer->setCullMode(CullMode::NONE);
    renderer->setDepthCompareFunction(CompareFunction::ALWAYS);
    const Seen seen = drawAndLook();
    EXPECT_FALSE(seen.depthWrite) << "the pass beats the material";
    EXPECT_EQ(seen.cull, CullMode::NONE) << "the pass's disabled culling beats the technique's side";
    EXPECT_EQ(seen.depthFunction, CompareFunction::GREATER);
    EXPECT_EQ(seen.blend.sourceRGBBlendFactor, BlendFactor::SRC_ALPHA);
    EXPECT_EQ(seen.blend.destinationRGBBlendFactor, BlendFactor::ONE);

    EXPECT_FALSE(renderer->getDepthTest());
    EXPECT_TRUE(renderer->getDepthWrite());
    EXPECT_EQ(renderer->getCullMode(), CullMode::NONE);
    EXPECT_EQ(renderer->getDepthCompareFunction(), CompareFunction::ALWAYS);
}

TEST_F(MaterialTest, CullFaceWithoutASideKeepsBackFaces)
{
    // Turns culling on without naming a side, which leaves the side at its default.
    pass()->getStateBlock().setCullFace(true);
    EXPECT_EQ(drawAndLook().cull, CullMode::BACK);
}

TEST_F(MaterialTest, OnlyTheUniformsTheProgramHasAreWritten)
{
    Pass* p = pass();
    EXPECT_TRUE(p->getUniformLocation(Pass::MVP_MATRIX).isValid());
    EXPECT_TRUE(p->getUniformLocation(Pass::COLOR).isValid());
    EXPECT_FALSE(p->getUniformLocation(Pass::MV_MATRIX).isValid());
    const float red[] = {1, 0, 0, 1};
    p->setUniformColor(red, sizeof(red));
    p->setUniformAmbientLightSourceColor(red, sizeof(red)); // absent: nothing happens
    drawAndLook();
    ASSERT_EQ(test::recording().draws().size(), 1u);
    // The vertex stage's bytes hold the MVP: the director's projection times the identity model-view.
    const auto& vertexBytes = test::recording().draws()[0]->state.vertexBytes[1];
    // Guards the copy below: a 4x4 float matrix takes 16 * 4 = 64 bytes.
    ASSERT_GE(vertexBytes.size(), 64u);
    Mat4 uploaded;
    std::memcpy(uploaded.m, vertexBytes.data(), 64);
    EXPECT_EQ(uploaded, Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION));
}

TEST_F(MaterialTest, ClonesCopyStatesAndPickTheTechniqueOfTheSameName)
{
    material->getTechnique()->setName("main");
    // False differs from the default of true, so finding it in the clone shows that the state was
    // copied.
    material->getStateBlock().setDepthTest(false);
    Material* copy = material->clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getTechnique(), nullptr);
    EXPECT_NE(copy->getTechnique(), material->getTechnique());
    EXPECT_EQ(copy->getTechnique()->getName(), "main");
    // The clone's technique and pass must point back into the clone, not into the source material.
    EXPECT_EQ(copy->getTechnique()->getMaterial(), copy);
    EXPECT_EQ(copy->getTechnique()->getPassByIndex(0)->getTechnique(), copy->getTechnique());
    EXPECT_NE(copy->getTechnique()->getPassByIndex(0)->getProgramState(), pass()->getProgramState());
    EXPECT_FALSE(copy->getStateBlock().isDepthTest());
    EXPECT_EQ(copy->getTechniqueByName("other"), nullptr);
}

TEST_F(MaterialTest, NoMaterialWithoutAProgramState)
{
    // Must exist before create() is called, or the message would be missed.
    ScopedLogCapture log;
    EXPECT_EQ(Material::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("pass without program state"));
}

} // namespace
} // namespace kiln::testing
