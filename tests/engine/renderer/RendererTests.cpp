// The renderer's queues, visit order, fixed-function state and batching, read back from the recording
// device's log of passes, states and draws.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "engine/2d/Scene.h"
#include "engine/base/Log.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/StencilStateManager.h"
#include "engine/renderer/TextureSlotPrograms.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/VisitingCamera.h"
#include "tests/engine/renderer/RendererTestSupport.h"

namespace kiln::testing
{
namespace
{

using backend::BlendFactor;
using platform::metal::Record;
using platform::metal::RecordKind;
using ::testing::ElementsAre;

// Base of the renderer tests in this suite. A test builds its textures and states first, queues
// commands inside frame(), and then reads the recording back through draws() or indexCounts(),
// which describe the latest frame because frame() empties the log as it starts. A list taken
// before a later frame() says nothing about that later frame, so take a new one each time.
class RendererTest : public RendererFixture
{
protected:
    // A fatal failure here makes gtest skip the test body, while TearDown still runs. Test bodies
    // may therefore use `device` and `renderer` without checking them.
    void SetUp() override { ASSERT_TRUE(start(false)); }

    // One frame: the commands `add` queues, rendered; the recording holds only this frame.
    void frame(const std::function<void()>& add)
    {
        // Emptied before the frame begins, so that textures and buffers made while the test was
        // set up do not count. Checks such as "no NEW_BUFFER in this frame" depend on this.
        test::recording().clear();
        renderer->beginFrame();
        // Commands are just queued here and the renderer holds pointers to them; their callbacks
        // run later, inside render(). Whatever a callback captures by reference, and any command
        // object the test owns, has to outlive this call, so it belongs in the test body and not
        // inside `add`.
        add();
        renderer->render();
        renderer->endFrame();
    }

    static std::vector<const Record*> draws() { return test::recording().draws(); }

    // A frame of what `add` queues draws batches of these index counts.
    struct BatchCase
    {
        // Printed when an expectation fails, since the cases of a table all run from the same
        // lines.
        const char* name;
        std::function<void()> add;
        // One entry per recorded draw, in draw order. A quad adds 6 indices, so two merged quads
        // followed by a separate one read {12, 6}.
        std::vector<std::size_t> counts;
    };
    // Runs one frame per case. Taking the array by reference lets N be deduced, so a table can
    // grow without a count to keep in step.
    template <std::size_t N> void expectBatches(const BatchCase (&cases)[N])
    {
        for (const BatchCase& c : cases)
        {
            // The counter runs on across frames, so it is reset for each case. The number of draws
            // is then checked from two sides: what reached the recording device, and what the
            // renderer counted itself.
            renderer->resetDrawCounters();
            frame(c.add);
            EXPECT_EQ(indexCounts(), c.counts) << c.name;
            EXPECT_EQ(renderer->getDrawnBatches(), c.counts.size()) << c.name;
        }
    }

    // Sizes of the last frame's draws in recorded order. A draw without indices gives its vertex
    // count instead, so a custom command of 3 bare vertices shows up as 3 among the quads' 6s.
    static std::vector<std::size_t> indexCounts()
    {
        std::vector<std::size_t> counts;
        for (const Record* draw : draws())
            counts.push_back(draw->draw.indexed ? draw->draw.indexCount : draw->draw.vertexCount);
        return counts;
    }

    // A pooled callback that appends its name (and the depth state while it runs) to `visits`.
    void addVisit(const std::string& name, float globalOrder, bool threeD = false, bool transparent = true,
                  float depth = 0)
    {
        // The command comes from the renderer's pool, so the test neither owns nor frees it. It
        // goes back to the pool with the frame and must not be used after that.
        CallbackCommand* command = renderer->nextCallbackCommand();
        command->init(globalOrder);
        command->set3D(threeD);
        command->setTransparent(transparent);
        // The sort key among transparent 3D commands, where the larger depth is visited first. For
        // the other lists the tests leave it at 0.
        command->setDepth(depth);
        // `name` is captured by value because the parameter is gone by the time render() runs the
        // callback.
        command->func = [this, name]
        {
            visits.push_back(name);
            // Three letters for the state at this moment: T or t for the depth test on or off, W
            // or w for depth writes on or off, B or - for back-face culling or any other mode.
            // "TwB" is depth tested, not written, back faces culled.
            states.push_back(std::string(renderer->getDepthTest() ? "T" : "t") +
                             (renderer->getDepthWrite() ? "W" : "w") +
                             (renderer->getCullMode() == backend::CullMode::BACK ? "B" : "-"));
        };
        renderer->addCommand(command);
    }

    // One quad of a case table: its corners, texture, blend and built-in program.
    struct SpriteQuad
    {
        TexturedQuad quad;
        backend::TextureBackend* image;
        BlendFunc blend;
        std::uint32_t program;
    };
    // Makes a new program state on every call, which the fixture keeps until TearDown. Two sprites
    // added this way therefore never share a state object, even when they name the same program.
    void addSprite(const SpriteQuad& sprite)
    {
        addQuad(sprite.quad, sprite.image, programState(sprite.program), sprite.blend);
    }

    // A 1 x 1 texture of one colour and a sprite state of its own (both kept by the fixture).
    struct Ink
    {
        // Paired with its own state because addQuad() sets the image on the state it is given. Two
        // inks sharing one state would overwrite each other's texture before the frame is drawn.
        backend::TextureBackend* image;
        backend::ProgramState* state;
    };
    Ink ink(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        // Alpha is fixed at 255. The tests pair inks with small quads, which stay on the ordinary
        // blended path even though their texels are opaque.
        return {texture(1, 1, {r, g, b, 255}), programState()};
    }
    // A premultiplied sprite quad of that ink under that transform.
    QuadCommand* addInked(const TexturedQuad& quad, const Ink& with, const Mat4& transform)
    {
        // Blend, order, flags and transparency repeat addQuad()'s defaults; they are spelled out
        // just to reach the last parameter, the transform.
        return addQuad(quad, with.image, with.state, {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA}, 0,
                       0, true, transform);
    }

    // Filled together with `states` by the same callback, so entry i of both describes one visit.
    std::vector<std::string> visits;
    // Hides the fixture's private member of the same name, which keeps program states alive. In
    // this class and its tests `states` means these strings.
    std::vector<std::string> states;
};

// A non-zero global order decides the list by its sign, whatever the 3D and transparent flags say:
// 2 with 3D set still goes to GLOBALZ_POS. The flags matter at order zero alone, and -0.0f counts
// as zero because it compares equal to 0. No fixture is used, since a queue needs no device.
TEST(RenderQueueTest, CommandsGoToTheListTheirOrderAndFlagsChoose)
{
    struct Case
    {
        float globalOrder;
        bool threeD;
        bool transparent;
        RenderQueue::QUEUE_GROUP expected;
    };
    const Case cases[] = {
        {-0.0f, false, true, RenderQueue::GLOBALZ_ZERO},  {0.0f, false, false, RenderQueue::GLOBALZ_ZERO},
        {0.5f, false, true, RenderQueue::GLOBALZ_POS},    {-3.0f, true, false, RenderQueue::GLOBALZ_NEG},
        {2.0f, true, true, RenderQueue::GLOBALZ_POS},     {0.0f, true, false, RenderQueue::OPAQUE_3D},
        {-0.0f, true, true, RenderQueue::TRANSPARENT_3D},
    };
    for (const Case& c : cases)
    {
        // A new queue for each case, so that a size of 1 can come from this command alone.
        RenderQueue queue;
        CallbackCommand command;
        command.init(c.globalOrder);
        command.set3D(c.threeD);
        command.setTransparent(c.transparent);
        queue.push_back(&command);
        EXPECT_EQ(queue.getSubQueueSize(c.expected), 1u) << c.globalOrder << " 3D " << c.threeD;
        // Together with the line above this shows that the command went to the expected list and
        // to no other.
        EXPECT_EQ(queue.size(), 1u);
    }
}

// Where vertices land in clip space, under an orthographic projection (its w the same everywhere) and a
// perspective one, over points at one depth and at several; a vertex that is not finite or lies behind the
// eye makes the box everywhere.
TEST(ClipBoxTest, VerticesLandInTheBoxOfTheirProjectedPoints)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The box for input that cannot be bounded. Its sides run minimum x, minimum y, maximum x,
    // maximum y, as in the table below.
    const std::array<float, 4> everywhere{-inf, -inf, inf, inf};
    Mat4 ortho;
    // Maps x from 0..200 and y from 0..100 to -1..1. For example x = 50 gives 2 * 50 / 200 - 1 =
    // -0.5, and y = 75 gives 0.5.
    Mat4::createOrthographicOffCenter(0, 200, 0, 100, -1, 1, &ortho);
    Mat4 scaledW = ortho; // w = 2 at every point
    // Doubling every element doubles x, y, z and w alike, so the points are unchanged once divided
    // by w. Code that forgot the division would give a box twice as large here.
    for (float& value : scaledW.m)
        value *= 2;
    Mat4 perspective;
    // A 60 degree field of view at aspect 2. The vertical scale is 1 / tan(30°) = 1.732 and the
    // horizontal one is half of that, 0.866.
    Mat4::createPerspective(60, 2, 1, 100, &perspective);
    const auto at = [](float x, float y, float z)
    {
        // The braces zero the colour and texture coordinates; the position alone matters to the
        // box.
        TexturedVertex vertex{};
        vertex.vertices = Vec3(x, y, z);
        return vertex;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        Mat4 projection;
        std::vector<TexturedVertex> vertices;
        std::array<float, 4> box;
    };
    // Each vertex has to be divided by its own w. The point (1, 0, -10) lands at x = 0.866 / 10 =
    // 0.0866 and (1, 0, -20) at 0.0433, so the farther point gives the left side of that box. At z
    // = 10 the w is -10, and dividing by it would mirror the point to the wrong side of the
    // screen, hence the unbounded box.
    const std::vector<Case> cases = {
        {"ortho", ortho, {at(50, 25, 0), at(150, 75, 0), at(100, 0, 0)}, {-0.5f, -1, 0.5f, 0.5f}},
        {"ortho with w 2", scaledW, {at(50, 25, 0), at(150, 75, 0)}, {-0.5f, -0.5f, 0.5f, 0.5f}},
        {"ortho over an infinite vertex", ortho, {at(50, 25, 0), at(inf, 0, 0)}, everywhere},
        {"ortho over a NaN vertex", ortho, {at(nan, 25, 0), at(150, 75, 0)}, everywhere},
        {"perspective", perspective, {at(0, 0, -10), at(0, 0, -20)}, {0, 0, 0, 0}},
        // x in clip space is x * 0.866 (the focal length over the aspect), y is y * 1.732, w is -z.
        {"perspective over points at two depths",
         perspective,
         {at(1, 0, -10), at(1, 0, -20)},
         {0.04330127f, 0, 0.08660254f, 0}},
        {"a layer under perspective",
         perspective,
         {at(1, 1, -10), at(-2, 0.5f, -10)},
         {-0.17320508f, 0.08660254f, 0.08660254f, 0.17320508f}},
        {"a layer under perspective over a NaN vertex",
         perspective,
         {at(1, 1, -10), at(1, nan, -10)},
         everywhere},
        {"perspective behind the eye", perspective, {at(0, 0, -10), at(0, 0, 10)}, everywhere},
    };
    for (const Case& c : cases)
    {
        // The stride is passed separately from the pointer because positions are interleaved with
        // colours and texture coordinates.
        const std::array<float, 4> box = clipBoxOf(c.projection, c.vertices.data(), sizeof(TexturedVertex),
                                                   static_cast<std::uint32_t>(c.vertices.size()));
        // EXPECT_FLOAT_EQ allows a few units in the last place, which the perspective cases need,
        // and still takes equal infinities as equal, which the unbounded boxes need.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(box[i], c.box[i]) << c.what << " side " << i;
    }
    // Without a projection nothing is known of where the vertices land, so the answer is the
    // unbounded box even for finite vertices.
    EXPECT_EQ(clipBoxOf(std::nullopt, cases[0].vertices.data(), sizeof(TexturedVertex), 3), everywhere);
}
// The lists run in this order: negative global orders rising, opaque 3D, transparent 3D from far
// to near, order zero as added, positive orders rising. Equal orders keep the order they were
// added in, as neg5a and neg5b show.
TEST_F(RendererTest, ListsAreVisitedInOrderWithDepthOnForThreeDAndRestoredAfter)
{
    // Set to something other than BACK, which the 3D lists switch on, so that the check after the
    // frame can tell a restored mode from a leftover one.
    renderer->setCullMode(backend::CullMode::NONE);
    frame(
        [&]
        {
            // Queued out of order on purpose: positive before negative, and near before far. The
            // expected sequence can come only from sorting, not from the order of the calls.
            addVisit("pos2", 2);
            addVisit("zeroA", 0);
            addVisit("neg5a", -5);
            addVisit("near", 0, true, true, 1);
            addVisit("opaque", 0, true, false);
            addVisit("far", 0, true, true, 9);
            addVisit("neg10", -10);
            addVisit("neg5b", -5);
            addVisit("zeroB", 0);
            addVisit("pos1", 1);
        });
    EXPECT_THAT(visits, ElementsAre("neg10", "neg5a", "neg5b", "opaque", "far", "near", "zeroA", "zeroB",
                                    "pos1", "pos2"));
    // Depth testing and back-face culling are on for the three 3D visits alone. The transparent
    // ones test depth without writing it, so a near transparent surface does not block what lies
    // behind it for later draws. The lists after them see the state from before the frame again.
    EXPECT_THAT(states, ElementsAre("tW-", "tW-", "tW-", "TWB", "TwB", "TwB", "tW-", "tW-", "tW-", "tW-"));
    EXPECT_FALSE(renderer->getDepthTest());
    EXPECT_EQ(renderer->getCullMode(), backend::CullMode::NONE);
    // Queue 0 is the root queue, which receives commands while no group is pushed. It has to be
    // empty after rendering, or this frame's commands would draw again in the next.
    EXPECT_EQ(renderer->getRenderQueue(0)->size(), 0u);

    // Pooled callbacks go back to their pool: the next frame reuses them, reset.
    CallbackCommand* reused = renderer->nextCallbackCommand();
    EXPECT_EQ(reused->getGlobalOrder(), 0);
    EXPECT_FALSE(reused->is3D());
    EXPECT_TRUE(reused->isTransparent());
}

// The clear is an ordinary queued command sorted by its global order. Of the three orders -20000,
// -10000 and -9999, the clear is the middle one, so a quad can still be placed ahead of it.
TEST_F(RendererTest, TheFrameClearRunsFirstAndClearsTheCurrentTarget)
{
    backend::ProgramState* state = programState();
    frame(
        [&]
        {
            addQuad(quadAt(0, 0, 8, 8), whiteTexture(), state, {}, -20000);
            // The arguments after the colour are the depth value 1, the stencil value 3 and the
            // global order -10000.
            renderer->clear(backend::TargetBufferFlags::ALL, {0.25f, 0.5f, 0.75f, 1}, 1, 3, -10000);
            addQuad(quadAt(0, 0, 8, 8), whiteTexture(), state, {}, -9999);
        });
    std::vector<std::string> passes;
    // Pass beginnings are picked out of the whole log. The load action of the first colour
    // attachment tells whether a pass wiped the target or kept what was there.
    for (const Record& record : test::recording().records())
    {
        if (record.kind == RecordKind::BEGIN_RENDER_PASS)
            passes.push_back(record.pass.colorAttachments[0].loadAction == platform::metal::LoadAction::Clear
                                 ? "clear"
                                 : "load");
    }
    // The clear needs a pass of its own, and the pass after it must load; clearing again there
    // would lose what was drawn in between.
    EXPECT_THAT(passes, ElementsAre("load", "clear", "load"));
    const Color4F& clearColor = renderer->getClearColor();
    EXPECT_EQ(clearColor.g, 0.5f);
    // The two quads have equal materials but cannot merge across the clear. The clear itself adds
    // no draw to the list.
    EXPECT_EQ(indexCounts(), (std::vector<std::size_t>{6, 6}));
}

// Two neighbours share a draw when texture, blend, program and uniforms agree. Which state object
// carries them does not matter, and anything queued between them or a change of list ends the
// batch.
TEST_F(RendererTest, ConsecutiveEqualMaterialsMergeAndAnythingElseBreaksTheBatch)
{
    renderer->setBatchesAcrossTextures(false); // material ids alone decide
    backend::ProgramState* a = programState();
    backend::ProgramState* a2 = programState(); // same program, same uniforms: equal batch id
    backend::ProgramState* b = programState();
    backend::ProgramState* alphaTest = programState(backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST);
    backend::TextureBackend* red = texture(1, 1, {255, 0, 0, 255});
    backend::TextureBackend* green = texture(1, 1, {0, 255, 0, 255});
    const BlendFunc premultiplied{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
    const BlendFunc additive{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
    // Lives in the test body because the renderer keeps just its address until render(), and the
    // case that uses it runs later from the table.
    CustomCommand custom;
    custom.createVertexBuffer(24, 3, backend::BufferUsage::STATIC);
    // Drawn without indices, so this command shows up in the counts as its 3 vertices.
    custom.setDrawType(CustomCommand::DrawType::ARRAY);
    custom.getPipelineDescriptor().programState = a;

    const TexturedQuad q = quadAt(0, 0, 4, 4);
    // Worked counts: three quads of equal material give 3 * 6 = 18. A change after the first of
    // three gives {6, 12}, because the second and third still merge with each other.
    const BatchCase cases[] = {
        {"same texture, other state object",
         [&]
         {
             addQuad(q, red, a);
             addQuad(q, red, a2);
             addQuad(q, red, a);
         },
         {18}},
        {"texture change",
         [&]
         {
             addQuad(q, red, a);
             addQuad(q, green, b);
             addQuad(q, green, b);
         },
         {6, 12}},
        {"blend change",
         [&]
         {
             addQuad(q, red, a, premultiplied);
             addQuad(q, red, a, additive);
         },
         {6, 6}},
        {"program change",
         [&]
         {
             addQuad(q, red, a);
             addQuad(q, red, alphaTest);
         },
         {6, 6}},
        {"custom between",
         [&]
         {
             addQuad(q, red, a);
             // Initialised inside the case, each time it is queued. At order 0 it lands in the
             // same list as the two quads, between them.
             custom.init(0);
             renderer->addCommand(&custom);
             addQuad(q, red, a);
         },
         {6, 3, 6}},
        {"lists never share a batch",
         [&]
         {
             // Everything but the global order is equal. Orders -1 and 0 belong to different
             // lists, and a batch ends with its list.
             addQuad(q, red, a, premultiplied, -1);
             addQuad(q, red, a, premultiplied, 0);
         },
         {6, 6}},
        {"skip batching",
         [&]
         {
             // The flag isolates this command on both sides: it takes 6 indices alone, and the
             // next quad opens a new batch that the third one joins.
             addQuad(q, red, a)->setSkipBatching(true);
             addQuad(q, red, a);
             addQuad(q, red, a);
         },
         {6, 12}},
    };
    expectBatches(cases);

    // The texture change: each batch binds its own texture, at growing offsets in one index buffer.
    frame(
        [&]
        {
            addQuad(q, red, a);
            addQuad(q, green, b);
        });
    const auto recorded = draws();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0]->state.fragmentTextures[0].get(), red->getHandler());
    EXPECT_EQ(recorded[1]->state.fragmentTextures[0].get(), green->getHandler());
    EXPECT_EQ(recorded[0]->draw.indexBufferOffset, 0u);
    // The first quad's 6 indices of 2 bytes each take 12 bytes, and the second draw starts right
    // behind them.
    EXPECT_EQ(recorded[1]->draw.indexBufferOffset, 12u);
    EXPECT_EQ(recorded[0]->draw.indexBuffer, recorded[1]->draw.indexBuffer);
    const auto& blend = recorded[0]->state.pipeline->descriptor().colorAttachments[0];
    EXPECT_TRUE(blend.blendingEnabled);
    // addQuad()'s default blend is ONE over ONE_MINUS_SRC_ALPHA, so this is the default seen at
    // the far end of the pipeline.
    EXPECT_EQ(blend.destinationRGBBlendFactor, platform::metal::BlendFactor::OneMinusSourceAlpha);
}

// Blending an opaque source keeps only the source: such a draw of some size goes without blending, which
// a software rasterizer shades for less, and in its place among the others.
TEST_F(RendererTest, LargeDrawsOfOpaqueTexelsAndColoursGoWithoutBlending)
{
    // 4 x 1 texels: three opaque, the last one transparent.
    backend::TextureBackend* edged = texture(4, 1, {9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255, 0, 0, 0, 0});
    // 2 x 2 texels of 4 channels make 16 bytes, all 255.
    backend::TextureBackend* opaque = texture(2, 2, std::vector<std::uint8_t>(16, 255));
    // Three opaque texels and one at 200. A single translucent texel inside the sampled area is
    // enough to need blending.
    backend::TextureBackend* translucent =
        texture(2, 2, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 200, 200, 200, 200});
    const BlendFunc premultiplied{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
    const BlendFunc straight{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
    const BlendFunc additive{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
    // Texture coordinates from u = 0 to `right`.
    const auto across = [](float right, Color4B color = {255, 255, 255, 255})
    {
        // 32 x 32 is large enough to be worth a draw of its own; the 4 x 4 quads in this test are
        // not.
        TexturedQuad quad = quadAt(0, 0, 32, 32, color);
        // Both right-hand corners move together, so the sampled area stays a rectangle from u = 0
        // to `right`.
        quad.br.texCoords.u = quad.tr.texCoords.u = right;
        return quad;
    };
    struct Case
    {
        const char* name;
        SpriteQuad sprite;
        bool blended;
    };
    const std::uint32_t sprite = backend::ProgramType::POSITION_TEXTURE_COLOR;
    // Leaving blending out is right when texels and vertex colour both have alpha 255 and the
    // blend weighs the target by one minus source alpha, which is then 0. An additive blend keeps
    // the target whatever the alpha. In the 4-texel image u = 0.7 is texel position 2.8; half a
    // texel further is 3.3, inside the transparent fourth texel. The textures use nearest
    // filtering, yet the expected result allows for that reach.
    const Case cases[] = {
        {"opaque texels and colour", {across(1), opaque, premultiplied, sprite}, false},
        {"the same under straight alpha", {across(1), opaque, straight, sprite}, false},
        {"a colour short of opaque", {across(1, {255, 255, 255, 254}), opaque, premultiplied, sprite}, true},
        {"a translucent texel", {across(1), translucent, premultiplied, sprite}, true},
        // Filtering at u = 1/2 reads the third texel too, but never the fourth.
        {"the filter's reach opaque", {across(0.5f), edged, premultiplied, sprite}, false},
        {"a transparent texel within the filter's reach", {across(0.7f), edged, premultiplied, sprite}, true},
        {"too small to be worth a draw", {quadAt(0, 0, 4, 4), opaque, premultiplied, sprite}, true},
        {"an additive blend", {across(1), opaque, additive, sprite}, true},
        {"another program",
         {across(1), opaque, premultiplied, backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST},
         true},
    };
    for (const Case& c : cases)
    {
        frame([&] { addSprite(c.sprite); });
        const auto recorded = draws();
        ASSERT_EQ(recorded.size(), 1u) << c.name;
        EXPECT_EQ(recorded[0]->state.pipeline->descriptor().colorAttachments[0].blendingEnabled, c.blended)
            << c.name;
    }

    // Between two small quads that would share its draw, it draws alone, in its place.
    backend::ProgramState* state = programState();
    // The three quads have one texture, state and blend, so they would merge into 18 indices but
    // for the large one. Taking it out must split the batch rather than move it to the front or
    // the end, since later quads draw over earlier ones.
    frame(
        [&]
        {
            addQuad(quadAt(0, 0, 4, 4), opaque, state);
            addQuad(across(1), opaque, state);
            addQuad(quadAt(8, 8, 4, 4), opaque, state);
        });
    const auto recorded = draws();
    ASSERT_EQ(recorded.size(), 3u);
    std::vector<bool> blended;
    for (const Record* draw : recorded)
        blended.push_back(draw->state.pipeline->descriptor().colorAttachments[0].blendingEnabled);
    EXPECT_THAT(blended, ElementsAre(true, false, true));
    EXPECT_THAT(indexCounts(), ElementsAre(6u, 6u, 6u));
    // Growing offsets show that the indices were written in queue order too.
    EXPECT_LT(recorded[0]->draw.indexBufferOffset, recorded[1]->draw.indexBufferOffset);
    EXPECT_LT(recorded[1]->draw.indexBufferOffset, recorded[2]->draw.indexBufferOffset);
}

// 16 x 16 texels, zeros but a 4 x 4 box from (6, 6): the picture a sprite shows amid clear margins.
std::vector<std::uint8_t> boxedTexels()
{
    // Value-initialised to zero, so the margins are transparent black, the source a blend has to
    // ignore for trimming to be allowed.
    std::vector<std::uint8_t> texels(16 * 16 * 4, 0);
    // Texel (x, y) starts at byte (y * 16 + x) * 4; the box's first texel (6, 6) is at 408. All
    // four channels get 128, half-transparent white in premultiplied form, which also keeps these
    // quads from counting as opaque.
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            for (int c = 0; c < 4; ++c)
                texels[static_cast<std::size_t>((y * 16 + x) * 4 + c)] = 128;
    return texels;
}

// Clear margins draw nothing under a blend that keeps the target where the source is zero: a large sprite
// quad is drawn over the box its texels show only, unless a fragment left out would write depth or
// stencil.
TEST_F(RendererTest, LargeQuadsAreDrawnOverTheBoxTheirTexelsShowOnly)
{
    backend::TextureBackend* boxed = texture(16, 16, boxedTexels());
    // Half-transparent everywhere: no margins to cut, and not opaque either, so no other shortcut
    // comes into play.
    backend::TextureBackend* full = texture(2, 2, std::vector<std::uint8_t>(16, 128));
    backend::TextureBackend* empty = texture(2, 2, std::vector<std::uint8_t>(16, 0));
    // What a zero source does decides each blend. Premultiplied gives 0 + target * (1 - 0) and
    // additive gives 0 + target, so both keep the target. Replacing writes 0 and multiplying gives
    // 0 * target, so both turn the margins black and have to cover the whole quad.
    const BlendFunc premultiplied{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
    const BlendFunc additive{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
    const BlendFunc replacing{BlendFactor::ONE, BlendFactor::ZERO};
    const BlendFunc multiplying{BlendFactor::DST_COLOR, BlendFactor::ZERO};
    // One red corner among white ones makes the colour vary across the quad, and such a quad is
    // expected to be drawn whole.
    TexturedQuad twoColours = quadAt(0, 0, 32, 32);
    twoColours.tr.colors = {255, 0, 0, 255};
    const std::uint32_t sprite = backend::ProgramType::POSITION_TEXTURE_COLOR;
    // REPLACE on pass with a full write mask: every fragment leaves a mark in the stencil,
    // including those whose colour is clear. Cutting the margins would change which pixels are
    // marked.
    const auto writingStencil = [this]
    {
        renderer->setStencilTest(true);
        renderer->setStencilOperation(backend::StencilOperation::KEEP, backend::StencilOperation::KEEP,
                                      backend::StencilOperation::REPLACE);
        renderer->setStencilWriteMask(0xFF);
    };
    // With a write mask of 0 nothing reaches the stencil, whatever operation is set, so the
    // margins can go again.
    const auto testingStencil = [this]
    {
        renderer->setStencilTest(true);
        renderer->setStencilWriteMask(0);
    };
    // A clear fragment still writes its depth and can hide later draws, so the quad has to keep
    // its margins.
    const auto writingDepth = [this]
    {
        renderer->setDepthTest(true);
        renderer->setDepthWrite(true);
    };
    struct Case
    {
        const char* name;
        SpriteQuad sprite;
        std::function<void()> state;
        // The renderer's count of trimmed quads for the frame. With one sprite per case this is 0
        // or 1.
        std::uint64_t trimmed;
    };
    const Case cases[] = {
        {"clear margins", {quadAt(0, 0, 32, 32), boxed, premultiplied, sprite}, {}, 1},
        {"an additive blend", {quadAt(0, 0, 32, 32), boxed, additive, sprite}, {}, 1},
        {"nothing but zeros", {quadAt(0, 0, 32, 32), empty, premultiplied, sprite}, {}, 1},
        {"the picture reaching its edges", {quadAt(0, 0, 32, 32), full, premultiplied, sprite}, {}, 0},
        {"a blend that replaces", {quadAt(0, 0, 32, 32), boxed, replacing, sprite}, {}, 0},
        {"a blend that multiplies", {quadAt(0, 0, 32, 32), boxed, multiplying, sprite}, {}, 0},
        {"too small to be worth it", {quadAt(0, 0, 4, 4), boxed, premultiplied, sprite}, {}, 0},
        {"corners of two colours", {twoColours, boxed, premultiplied, sprite}, {}, 0},
        {"another program",
         {quadAt(0, 0, 32, 32), boxed, premultiplied,
          backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST},
         {},
         0},
        {"a stencil written", {quadAt(0, 0, 32, 32), boxed, premultiplied, sprite}, writingStencil, 0},
        {"a stencil only tested", {quadAt(0, 0, 32, 32), boxed, premultiplied, sprite}, testingStencil, 1},
        {"depth written", {quadAt(0, 0, 32, 32), boxed, premultiplied, sprite}, writingDepth, 0},
    };
    for (const Case& c : cases)
    {
        renderer->resetDrawCounters();
        frame(
            [&]
            {
                // A case without extra state has an empty std::function, and calling that would
                // throw.
                if (c.state)
                    c.state();
                addSprite(c.sprite);
            });
        // The state set in a case stays on the renderer after its frame, so the tests are switched
        // off here or they would reach the cases that follow.
        renderer->setStencilTest(false);
        renderer->setDepthTest(false);
        EXPECT_EQ(renderer->getTrimmedQuads(), c.trimmed) << c.name;
        // Trimming changes the size of the draw and not the number of draws; even the image of
        // zeros still records one.
        EXPECT_EQ(draws().size(), 1u) << c.name;
    }
}

TEST_F(RendererTest, ALargeQuadOverWhiteTexelsDrawsWithoutItsTexture)
{
    backend::TextureBackend* allWhite = texture(2, 2, std::vector<std::uint8_t>(16, 255));
    // The last texel's green is 254. One channel of one texel a step below white is enough to keep
    // the texture.
    backend::TextureBackend* nearlyWhite =
        texture(2, 2, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 254, 255, 255});
    const BlendFunc premultiplied{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
    const std::uint32_t sprite = backend::ProgramType::POSITION_TEXTURE_COLOR;
    // Sampling white multiplies the vertex colour by 1, so the picture is the same without the
    // texture. The first two cases use colour alpha 128 to show that this depends on the texels
    // alone and not on the quad being opaque.
    const struct
    {
        const char* name;
        SpriteQuad sprite;
        bool textured;
    } cases[] = {
        {"white texels",
         {quadAt(0, 0, 32, 32, {255, 255, 255, 128}), allWhite, premultiplied, sprite},
         false},
        {"one texel short of white",
         {quadAt(0, 0, 32, 32, {255, 255, 255, 128}), nearlyWhite, premultiplied, sprite},
         true},
        {"too small to be worth it", {quadAt(0, 0, 4, 4), allWhite, premultiplied, sprite}, true},
        {"another program",
         {quadAt(0, 0, 32, 32), allWhite, premultiplied,
          backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST},
         true},
    };
    for (const auto& c : cases)
    {
        frame([&] { addSprite(c.sprite); });
        const auto recorded = draws();
        ASSERT_EQ(recorded.size(), 1u) << c.name;
        // The pixels would look the same either way, so the test looks at whether slot 0 holds a
        // texture in the recorded state.
        EXPECT_EQ(recorded[0]->state.fragmentTextures[0] != nullptr, c.textured) << c.name;
    }
}

// Four corners and six indices are not enough to take a command for a quad. Indices that draw the
// same triangle twice cover half the area, and trimming them as a whole quad would change the
// picture, so the index pattern has to be checked as well.
TEST_F(RendererTest, FourCornersDrawnAsOtherThanTheirQuadAreDrawnAsGiven)
{
    backend::TextureBackend* boxed = texture(16, 16, boxedTexels());
    backend::ProgramState* state = programState();
    // Commands built by hand bypass addQuad(), which otherwise sets the state's texture.
    state->setTexture(boxed);
    TexturedQuad quad = quadAt(0, 0, 32, 32);
    // The same half of the quad twice; then its two halves over the one diagonal and the other.
    unsigned short halfTwice[] = {0, 1, 2, 0, 1, 2};
    unsigned short whole[] = {0, 1, 2, 3, 2, 1};
    for (const auto& [indices, trimmed] :
         {std::pair{halfTwice, std::uint64_t{0}}, std::pair{whole, std::uint64_t{1}}})
    {
        TrianglesCommand command;
        command.getPipelineDescriptor().programState = state;
        // The triangles point straight at the quad's corners, four vertices from `tl` on, and at
        // the local index array. Nothing is copied here, so both have to stay in place until the
        // frame is rendered.
        command.init(0, boxed, {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA},
                     {&quad.tl, indices, 4, 6}, Mat4::IDENTITY, 0);
        renderer->resetDrawCounters();
        frame([&] { renderer->addCommand(&command); });
        EXPECT_EQ(renderer->getTrimmedQuads(), trimmed);
    }
}

// A draw over few textures samples through the smallest array of slots that holds them.
TEST_F(RendererTest, ADrawOverFewTexturesPicksAmongAsFewSlots)
{
    // The shader source is searched for the declared array size, since that is where the choice of
    // slots becomes visible.
    backend::ProgramState* base = programState();
    std::vector<backend::TextureBackend*> images;
    for (int i = 0; i < 16; ++i)
        images.push_back(texture(1, 1, {static_cast<std::uint8_t>(i), 0, 0, 255}));
    TextureSlotPrograms programs(16, true);
    // The count rounds up to the next power of two, with 2 as the smallest: 1 gives 2, 3 gives 4,
    // 8 stays 8 and 9 gives 16.
    const std::pair<int, const char*> cases[] = {
        {1, "u_tex0[2];"}, {2, "u_tex0[2];"}, {3, "u_tex0[4];"}, {8, "u_tex0[8];"}, {9, "u_tex0[16];"}};
    for (const auto& [count, declared] : cases)
    {
        backend::ProgramState* slotted = programs.slottedState(base, images.data(), count);
        ASSERT_NE(slotted, nullptr) << count;
        EXPECT_NE(slotted->getProgram()->getFragmentShader().find(declared), std::string::npos) << count;
    }
    // A device of 6 slots draws 5 and 6 textures through its own 6.
    TextureSlotPrograms six(6, true);
    // Rounding 5 up would give 8, more than this device has, so the size is capped at its 6 slots.
    for (const int count : {5, 6})
        EXPECT_NE(six.slottedState(base, images.data(), count)
                      ->getProgram()
                      ->getFragmentShader()
                      .find("u_tex0[6];"),
                  std::string::npos)
            << count;
    // More textures than slots cannot be drawn at once; a null state tells the caller so.
    EXPECT_EQ(six.slottedState(base, images.data(), 7), nullptr);
}

// Asking whether a state may share a draw compiles nothing: the program over the device's slots is made
// when a draw first takes a second texture, once, and the smaller sizes when a draw first needs them.
TEST_F(RendererTest, SlottedProgramsAreMadeWhenADrawFirstNeedsThem)
{
    backend::ProgramState* base = programState();
    backend::TextureBackend* images[2] = {texture(1, 1, {255, 0, 0, 255}), texture(1, 1, {0, 255, 0, 255})};
    // canShare() reports the state's texture through its second argument, so there has to be one
    // to report.
    base->setTexture(images[0]);
    TextureSlotPrograms programs(16, true);
    backend::TextureBackend* shared = nullptr;
    // The cheap question, asked about every candidate; it answers from the state and compiles
    // nothing, as the count of 0 below confirms.
    ASSERT_TRUE(programs.canShare(base, &shared));
    EXPECT_EQ(shared, images[0]);
    EXPECT_EQ(programs.getProgramsMade(), 0u);
    EXPECT_TRUE(programs.canSlot(base));
    // Asked twice on purpose: the second call has to reuse the program that the first one made.
    EXPECT_TRUE(programs.canSlot(base));
    EXPECT_EQ(programs.getProgramsMade(), 1u); // 16 slots
    ASSERT_NE(programs.slottedState(base, images, 2), nullptr);
    ASSERT_NE(programs.slottedState(base, images, 2), nullptr);
    EXPECT_EQ(programs.getProgramsMade(), 2u); // and 2
    // Asked first for a draw, the device's own size is made before the smaller one.
    TextureSlotPrograms direct(16, true);
    // The smaller size is wanted here, but two programs are made: the 16-slot one first, then the
    // 2-slot one.
    ASSERT_NE(direct.slottedState(base, images, 2), nullptr);
    EXPECT_EQ(direct.getProgramsMade(), 2u);
    // A state of a program without a slotted variant neither shares nor slots.
    backend::ProgramState* separate =
        programState(backend::ProgramType::POSITION_TEXTURE_COLOR_SEPARATE_ALPHA);
    // A refusal must not cost a compilation, so the count stays at 2.
    EXPECT_FALSE(direct.canSlot(separate));
    EXPECT_EQ(direct.getProgramsMade(), 2u);
}

// Frames over one texture make no slotted program; the first frame over two makes what it draws with.
TEST_F(RendererTest, FramesOverOneTextureMakeNoSlottedProgram)
{
    backend::TextureBackend* images[2] = {texture(1, 1, {255, 0, 0, 255}), texture(1, 1, {0, 255, 0, 255})};
    backend::ProgramState* states[2] = {programState(), programState()};
    const TexturedQuad q = quadAt(0, 0, 4, 4);
    // Two state objects over one texture merge as equal materials, which needs no slots. The frame
    // runs twice to show that repeating it makes no program either.
    for (int i = 0; i < 2; ++i)
        frame([&] { addQuad(q, images[0], states[0]), addQuad(q, images[0], states[1]); });
    EXPECT_EQ(renderer->getTextureSlotPrograms()->getProgramsMade(), 0u);
    EXPECT_EQ(indexCounts(), std::vector<std::size_t>{12});
    frame([&] { addQuad(q, images[0], states[0]), addQuad(q, images[1], states[1]); });
    EXPECT_EQ(renderer->getTextureSlotPrograms()->getProgramsMade(), 2u); // the device's 16 slots, and 2
    EXPECT_EQ(indexCounts(), std::vector<std::size_t>{12});
}

// What a draw over several textures bound to its slots is let go once the frame is encoded: a texture the
// caches drop does not live on in a slot no later draw fills.
TEST_F(RendererTest, AFrameEndedHoldsNoTextureOfItsSlottedDraws)
{
    backend::TextureBackend* images[2] = {texture(1, 1, {255, 0, 0, 255}), texture(1, 1, {0, 255, 0, 255})};
    backend::ProgramState* sampled[2] = {programState(), programState()};
    const TexturedQuad q = quadAt(0, 0, 4, 4);
    // addQuad() will set the same textures again. Setting them before the counts are read puts the
    // states' own hold into the baseline, so that anything left over after the frame comes from
    // the slots.
    sampled[0]->setTexture(images[0]);
    sampled[1]->setTexture(images[1]);
    const unsigned held[2] = {images[0]->getReferenceCount(), images[1]->getReferenceCount()};
    frame([&] { addQuad(q, images[0], sampled[0]), addQuad(q, images[1], sampled[1]); });
    // Without this the counts below could match simply because no slotted draw took place.
    ASSERT_EQ(indexCounts(), std::vector<std::size_t>{12}) << "one draw over both textures";
    EXPECT_EQ(images[0]->getReferenceCount(), held[0]);
    EXPECT_EQ(images[1]->getReferenceCount(), held[1]);
    // The next frame over both draws as the first.
    frame([&] { addQuad(q, images[0], sampled[0]), addQuad(q, images[1], sampled[1]); });
    // Letting go of the textures must not damage the kept slotted state, so the same frame has to
    // merge again.
    EXPECT_EQ(indexCounts(), std::vector<std::size_t>{12});
}

TEST_F(RendererTest, TrianglesOverDifferentTexturesShareADrawWhileTheirSlotsLast)
{
    const int slots = TextureSlotPrograms::kMaxSlots; // the recording device samples up to 16 at once
    std::vector<backend::ProgramState*> programStates;
    std::vector<backend::TextureBackend*> images;
    // Runs one past the slot count, giving 17 textures for 16 slots, which the overflow case below
    // needs.
    for (int i = 0; i <= slots; ++i)
    {
        programStates.push_back(programState());
        images.push_back(texture(1, 1, {static_cast<std::uint8_t>(i), 0, 0, 255}));
    }
    backend::ProgramState* alphaTest = programState(backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST);
    backend::ProgramState* separateAlpha =
        programState(backend::ProgramType::POSITION_TEXTURE_COLOR_SEPARATE_ALPHA);
    backend::ProgramState* moved = programState();
    // The identity matrix. It stands for "other uniforms" because the remaining states carry the
    // orthographic projection.
    const Mat4 shifted = Mat4::IDENTITY;
    moved->setUniform(moved->getUniformLocation(backend::Uniform::MVP_MATRIX), shifted.m, sizeof(shifted.m));
    const BlendFunc additive{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
    const TexturedQuad q = quadAt(0, 0, 4, 4);
    // Translucent, so that no large quad is drawn without blending on its own.
    backend::TextureBackend* glass[2] = {texture(1, 1, {255, 0, 0, 128}), texture(1, 1, {0, 255, 0, 128})};
    // Larger than the 64 x 64 target. The size rule goes by the quad's own extent, not by how much
    // of it lands on the target.
    const TexturedQuad large = quadAt(0, 0, 128, 128);
    const TexturedQuad nearlyLarge = quadAt(0, 0, 128, 127);

    // A texture that comes back reuses its slot, so three quads over two textures still make one
    // draw of 18. With 17 textures the first 16 fill a draw of 16 * 6 = 96 indices and the last
    // one starts another. A large quad may join a batch of its own single texture, but not one
    // that already picks among slots, even if its texture is in it.
    const BatchCase cases[] = {
        {"textures taking turns",
         [&]
         {
             addQuad(q, images[0], programStates[0]);
             addQuad(q, images[1], programStates[1]);
             addQuad(q, images[0], programStates[0]);
         },
         {18}},
        {"one texture more than the slots",
         [&]
         {
             for (int i = 0; i <= slots; ++i)
                 addQuad(q, images[static_cast<std::size_t>(i)], programStates[static_cast<std::size_t>(i)]);
         },
         {static_cast<std::size_t>(slots) * 6, 6}},
        {"other uniforms",
         [&] { addQuad(q, images[0], programStates[0]), addQuad(q, images[1], moved); },
         {6, 6}},
        {"other blend",
         [&] { addQuad(q, images[0], programStates[0]), addQuad(q, images[1], programStates[1], additive); },
         {6, 6}},
        {"other program",
         [&] { addQuad(q, images[0], programStates[0]), addQuad(q, images[1], alphaTest); },
         {6, 6}},
        {"a separate alpha texture",
         [&] { addQuad(q, images[0], programStates[0]), addQuad(q, images[1], separateAlpha); },
         {6, 6}},
        {"skip batching",
         [&]
         {
             addQuad(q, images[0], programStates[0]);
             // Skipping in the middle cuts both ways: the third quad cannot go back to the first
             // one's batch, which gives three draws.
             addQuad(q, images[1], programStates[1])->setSkipBatching(true);
             addQuad(q, images[2], programStates[2]);
         },
         {6, 6, 6}},
        // A quad of 128 x 128 units or more picks no texture among slots.
        {"large quads of two textures",
         [&] { addQuad(large, glass[0], programStates[0]), addQuad(large, glass[1], programStates[1]); },
         {6, 6}},
        {"a large quad, then a small one of another texture",
         [&] { addQuad(large, glass[0], programStates[0]), addQuad(q, glass[1], programStates[1]); },
         {6, 6}},
        {"a large quad after small ones of two textures",
         [&]
         {
             addQuad(q, glass[0], programStates[0]);
             addQuad(q, glass[1], programStates[1]);
             addQuad(large, glass[0], programStates[0]);
         },
         {12, 6}},
        {"large and small quads of one texture",
         [&]
         {
             addQuad(q, glass[0], programStates[0]);
             addQuad(large, glass[0], programStates[0]);
             addQuad(q, glass[0], programStates[0]);
         },
         {18}},
        {"just under the size",
         [&] { addQuad(q, glass[0], programStates[0]), addQuad(nearlyLarge, glass[1], programStates[1]); },
         {12}},
    };
    expectBatches(cases);

    // The shared draw binds each texture once, in first-use order, and every vertex carries its slot
    // after the sprite vertex.
    frame(
        [&]
        {
            // Starts with images[2] to tell first-use order from index order: images[2] has to
            // take slot 0 and images[1] slot 1, and the third quad finds slot 0 again.
            addQuad(quadAt(0, 0, 4, 4), images[2], programStates[2]);
            addQuad(quadAt(4, 0, 4, 4), images[1], programStates[1]);
            addQuad(quadAt(8, 0, 4, 4), images[2], programStates[2]);
        });
    const auto recorded = draws();
    ASSERT_EQ(recorded.size(), 1u);
    const platform::metal::EncoderState& state = recorded[0]->state;
    EXPECT_EQ(state.fragmentTextures[0].get(), images[2]->getHandler());
    EXPECT_EQ(state.fragmentTextures[1].get(), images[1]->getHandler());
    const auto& layout = state.pipeline->descriptor().vertexDescriptor;
    ASSERT_TRUE(layout);
    // Checked before the buffer is read as SlottedVertex; with another stride the vertices below
    // would be read from the wrong places.
    ASSERT_EQ(layout->layouts[0].stride, sizeof(TextureSlotPrograms::SlottedVertex));
    const auto* vertices =
        static_cast<const TextureSlotPrograms::SlottedVertex*>(state.vertexBuffers[0].buffer->contents());
    ASSERT_NE(vertices, nullptr);
    // The binding offset is in bytes, while the pointer moves in whole vertices.
    vertices += state.vertexBuffers[0].offset / sizeof(TextureSlotPrograms::SlottedVertex);
    const float expected[3] = {0, 1, 0};
    for (int quad = 0; quad < 3; ++quad)
    {
        for (int corner = 0; corner < 4; ++corner)
        {
            const TextureSlotPrograms::SlottedVertex& v = vertices[quad * 4 + corner];
            EXPECT_EQ(v.slot, expected[quad]) << quad;
            // The quads stand side by side, quad i covering x from 4i to 4i + 4, so the position
            // shows that these vertices belong to the expected quad.
            EXPECT_GE(v.vertex.vertices.x, static_cast<float>(quad * 4)) << quad;
            EXPECT_LE(v.vertex.vertices.x, static_cast<float>(quad * 4 + 4)) << quad;
        }
    }
}

// Slotted vertices written straight into the buffer land where staged and copied ones do: each flush's
// where its draw reads them, transformed, with their slots.
TEST_F(RendererTest, SlottedVerticesWrittenInPlaceLandWhereStagedOnesDo)
{
    backend::TextureBackend* images[2] = {texture(1, 1, {255, 0, 0, 255}), texture(1, 1, {0, 255, 0, 255})};
    backend::ProgramState* states[2] = {programState(), programState()};
    states[0]->setTexture(images[0]);
    states[1]->setTexture(images[1]);
    Mat4 moved;
    Mat4::createTranslation(5, 7, 0, &moved);
    // `image` indexes the arrays above, while `slot` is the place that texture should get within
    // its own flush.
    struct Drawn
    {
        TexturedQuad quad;
        int image;
        float slot;
    };
    // Two flushes, the callback between them ending the first; the second's first texture takes slot 0.
    const Drawn drawn[] = {{quadAt(0, 0, 4, 4, {10, 20, 30, 200}), 0, 0},
                           {quadAt(8, 0, 4, 2, {40, 50, 60, 200}), 1, 1},
                           {quadAt(16, 0, 2, 4, {70, 80, 90, 200}), 1, 0},
                           {quadAt(24, 0, 4, 4, {11, 22, 33, 200}), 0, 1}};
    // Deques keep the addresses of their elements when more are added at the end. The renderer
    // holds pointers to the commands, and the commands to the quads, so a vector that reallocates
    // would leave both dangling.
    std::deque<TexturedQuad> quads;
    std::deque<QuadCommand> commands;
    const auto add = [&](const Drawn& d)
    {
        QuadCommand& command = commands.emplace_back();
        command.getPipelineDescriptor().programState = states[d.image];
        command.init(0, images[d.image], {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA},
                     &quads.emplace_back(d.quad), 1, moved, 0);
        renderer->addCommand(&command);
    };
    for (const bool inPlace : {true, false})
    {
        SCOPED_TRACE(inPlace ? "in place" : "staged");
        renderer->setWritesBuffersInPlace(inPlace);
        frame(
            [&]
            {
                add(drawn[0]);
                add(drawn[1]);
                CallbackCommand* between = renderer->nextCallbackCommand();
                between->init(0);
                // Does nothing; a callback in the queue is enough to make the renderer flush the
                // triangles gathered before it.
                between->func = [] {};
                renderer->addCommand(between);
                add(drawn[2]);
                add(drawn[3]);
            });
        const auto recorded = draws();
        ASSERT_EQ(recorded.size(), 2u);
        EXPECT_EQ(recorded[0]->draw.indexBufferOffset, 0u);
        // The first flush wrote two quads, 12 indices of 2 bytes, so the second starts at byte 24.
        EXPECT_EQ(recorded[1]->draw.indexBufferOffset, 12 * sizeof(std::uint16_t)) << "after the first flush";
        const platform::metal::EncoderState& state = recorded[1]->state;
        // Both flushes have to use one buffer, because the loop below reads all four quads from a
        // single base.
        ASSERT_EQ(state.vertexBuffers[0].buffer, recorded[0]->state.vertexBuffers[0].buffer);
        const auto* vertices =
            static_cast<const TextureSlotPrograms::SlottedVertex*>(state.vertexBuffers[0].buffer->contents());
        ASSERT_NE(vertices, nullptr);
        vertices += state.vertexBuffers[0].offset / sizeof(TextureSlotPrograms::SlottedVertex);
        // Quad q's corners are vertices 4q to 4q + 3 across both flushes: the first fills 0 to 7,
        // the second 8 to 15.
        for (std::size_t q = 0; q < std::size(drawn); ++q)
        {
            const TexturedVertex* corners = &drawn[q].quad.tl;
            for (std::size_t c = 0; c < 4; ++c)
            {
                const TextureSlotPrograms::SlottedVertex& v = vertices[q * 4 + c];
                // Vertices reach the buffer already moved by the command's transform, here by (5,
                // 7, 0).
                const Vec3 expected = corners[c].vertices + Vec3(5, 7, 0);
                EXPECT_EQ(v.vertex.vertices, expected) << q << " " << c;
                EXPECT_EQ(v.vertex.colors, corners[c].colors) << q << " " << c;
                EXPECT_EQ(v.vertex.texCoords.u, corners[c].texCoords.u) << q << " " << c;
                EXPECT_EQ(v.vertex.texCoords.v, corners[c].texCoords.v) << q << " " << c;
                EXPECT_EQ(v.slot, drawn[q].slot) << q << " " << c;
            }
        }
        // Emptied once the frame has been rendered and checked, so that the second way of writing
        // starts from new commands and quads.
        commands.clear();
        quads.clear();
    }
    renderer->setWritesBuffersInPlace(true);
}

// A flush of the queued triangles, stage by stage. Gather joins adjacent commands of one program, blend
// and uniforms into a batch (over two textures through their slots) and starts one at a command that
// skips batching and at the command after it; fill leaves each command's vertices, moved by its
// transform, where its batch's draw reads them, the second flush's behind the first's; flush draws the
// batches in their order with the state of the moment its pass opened. Alike whether the buffers are
// written in place or staged and copied.
TEST_F(RendererTest, AFlushGathersBatchesFillsTheirVerticesAndDrawsThemWithItsPassState)
{
    const Ink inks[2] = {ink(255, 0, 0), ink(0, 255, 0)};
    Mat4 moved;
    Mat4::createTranslation(5, 7, 0, &moved);
    struct Queued
    {
        TexturedQuad quad;
        int image;
        Vec3 shift; // its transform's translation
        bool skipsBatching;
    };
    struct Drawn
    {
        // Indices into `queued`, which also give each quad's position among the frame's vertices.
        std::vector<int> quads; // in its vertices' order, which is the queue's
        // In slot order for a slotted draw; otherwise the one texture bound at index 0.
        std::vector<int> images;
        bool slotted;
        std::size_t scissorX; // the pass's: the whole target, or the rectangle the callback set
    };
    // Quads 0 and 1 differ in texture alone and share a slotted draw. Quad 2 skips batching, and
    // quad 3 cannot join it, so each draws alone. Quads 4 and 5 share one ink and need no slots.
    // The last draw carries the scissor x of 4 that the callback sets.
    const Drawn expected[] = {
        {{0, 1}, {0, 1}, true, 0}, {{2}, {0}, false, 0}, {{3}, {1}, false, 0}, {{4, 5}, {0}, false, 4}};
    for (const bool inPlace : {true, false})
    {
        SCOPED_TRACE(inPlace ? "in place" : "staged");
        // Quads 0 to 3 make the first flush, a callback ends it, quads 4 and 5 make the second. Each way of
        // writing draws them at a height of its own, so that neither finds the other's vertices in place.
        const float y = inPlace ? 0.0f : 32.0f;
        const Queued queued[] = {
            {quadAt(0, y, 4, 4), 0, {}, false},  {quadAt(4, y, 4, 4), 1, {}, false},
            {quadAt(8, y, 4, 4), 0, {}, true},   {quadAt(12, y, 4, 4), 1, {5, 7, 0}, false},
            {quadAt(16, y, 4, 2), 0, {}, false}, {quadAt(20, y, 2, 4), 0, {}, false}};
        renderer->setWritesBuffersInPlace(inPlace);
        renderer->resetDrawCounters();
        // A shift other than zero always takes `moved`, so a non-zero shift in the table has to be
        // exactly (5, 7, 0), or the fill check below will compare against the wrong place.
        const auto add = [&](const Queued& q)
        {
            addInked(q.quad, inks[q.image], q.shift == Vec3() ? Mat4::IDENTITY : moved)
                ->setSkipBatching(q.skipsBatching);
        };
        frame(
            [&]
            {
                for (int i = 0; i < 4; ++i)
                    add(queued[i]);
                CallbackCommand* between = renderer->nextCallbackCommand();
                // Runs during render(), after the first flush has been drawn and before the second
                // begins. Setting the scissor inside `add` instead would apply it to both passes.
                between->func = [this]
                {
                    renderer->setScissorTest(true);
                    renderer->setScissorRect(4, 8, 16, 20);
                };
                renderer->addCommand(between);
                add(queued[4]);
                add(queued[5]);
            });
        // Switched off again so that the first flush of the staged round starts with the whole
        // target, as `expected` says.
        renderer->setScissorTest(false);

        const auto recorded = draws();
        ASSERT_EQ(recorded.size(), std::size(expected)) << "gather: four batches in two flushes";
        EXPECT_EQ(renderer->getDrawnBatches(), 4u);
        // Six quads of 6 indices make 36: the counter goes by indices drawn, not by the 24 corners
        // stored.
        EXPECT_EQ(renderer->getDrawnVertices(), 36u);
        // Over the four draws this runs 0, 24, 36 and 48 bytes, because the first draw has 12
        // indices and the next two have 6 each.
        std::size_t offset = 0; // each draw's indices follow the last one's, in one index buffer
        for (std::size_t d = 0; d < std::size(expected); ++d)
        {
            SCOPED_TRACE("draw " + std::to_string(d));
            const Drawn& drawn = expected[d];
            const platform::metal::EncoderState& state = recorded[d]->state;
            EXPECT_EQ(recorded[d]->draw.indexCount, 6 * drawn.quads.size()) << "gather";
            EXPECT_EQ(recorded[d]->draw.indexBufferOffset, offset) << "gather";
            offset += 6 * drawn.quads.size() * sizeof(std::uint16_t);
            for (std::size_t t = 0; t < drawn.images.size(); ++t)
                EXPECT_EQ(state.fragmentTextures[t].get(), inks[drawn.images[t]].image->getHandler())
                    << "gather";
            EXPECT_EQ(state.scissor.x, drawn.scissorX) << "flush";

            // Quad q's corners are vertices 4q to 4q + 3 of the pair: the first flush staged 16.
            const std::size_t stride =
                drawn.slotted ? sizeof(TextureSlotPrograms::SlottedVertex) : sizeof(TexturedVertex);
            ASSERT_EQ(state.pipeline->descriptor().vertexDescriptor->layouts[0].stride, stride) << "flush";
            // Buffer and offset are taken from this draw's own state, since slotted and plain
            // vertices differ in stride and one base would not serve both.
            const auto* bytes = static_cast<const std::uint8_t*>(state.vertexBuffers[0].buffer->contents());
            ASSERT_NE(bytes, nullptr);
            bytes += state.vertexBuffers[0].offset;
            for (std::size_t k = 0; k < drawn.quads.size(); ++k)
            {
                const Queued& q = queued[drawn.quads[k]];
                for (int c = 0; c < 4; ++c)
                {
                    TexturedVertex vertex;
                    // Counted over the frame and not from the start of the draw: quad 4's first
                    // corner is vertex 16, although it is the first one of its flush.
                    const std::size_t at = static_cast<std::size_t>(drawn.quads[k] * 4 + c) * stride;
                    // Copied out as bytes, so the position needs no particular alignment. One read
                    // serves both layouts because a slotted vertex begins with the plain one.
                    std::memcpy(&vertex, bytes + at, sizeof(vertex));
                    const TexturedVertex& corner = (&q.quad.tl)[c];
                    EXPECT_EQ(vertex.vertices, corner.vertices + q.shift) << "fill: quad " << drawn.quads[k];
                    EXPECT_EQ(vertex.colors, corner.colors) << "fill: quad " << drawn.quads[k];
                    if (drawn.slotted)
                    {
                        // Its texture's slot: the place of its image among the draw's.
                        TextureSlotPrograms::SlottedVertex slotted;
                        std::memcpy(&slotted, bytes + at, sizeof(slotted));
                        // For quad 1, image 1 stands second in {0, 1}, so its slot is 1.
                        const auto slot = std::find(drawn.images.begin(), drawn.images.end(), q.image) -
                                          drawn.images.begin();
                        EXPECT_EQ(slotted.slot, static_cast<float>(slot)) << "fill: quad " << drawn.quads[k];
                    }
                }
            }
        }
    }
    renderer->setWritesBuffersInPlace(true);
}

TEST_F(RendererTest, AStateChangedBetweenFramesBatchesByWhatItHoldsNow)
{
    backend::ProgramState* first = programState();
    backend::ProgramState* second = programState();
    backend::TextureBackend* images[2] = {texture(1, 1, {10, 0, 0, 255}), texture(1, 1, {20, 0, 0, 255})};
    const TexturedQuad q = quadAt(0, 0, 4, 4);
    // One location serves all the states here, since they are made from the same built-in program.
    const backend::UniformLocation mvp = second->getUniformLocation(backend::Uniform::MVP_MATRIX);
    const auto projection = orthoProjection();
    const Mat4 other = Mat4::IDENTITY;
    // The changes add up: each starts from the state the previous one left. That is why every
    // change that splits the draw is followed by one that undoes it, and why the callback uniform,
    // which is not undone, comes last. Keep that order when adding cases.
    struct Change
    {
        const char* name;
        std::function<void()> apply; // to the second state, before the frame
        std::vector<std::size_t> counts;
    };
    // The images differ while the rest agrees, so the quads merge to 12 when the second state's
    // batch id equals the first's. A forced id of 7 splits them though the uniforms are the same,
    // and a uniform set by callback splits them as well.
    const Change changes[] = {
        {"alike", [] {}, {12}},
        {"another uniform value", [&] { second->setUniform(mvp, other.m, sizeof(other.m)); }, {6, 6}},
        {"the value back", [&] { second->setUniform(mvp, projection.data(), sizeof(projection)); }, {12}},
        {"a batch id of its own", [&] { (void)second->updateBatchId(7); }, {6, 6}},
        {"the batch id back", [&] { (void)second->updateBatchId(first->getBatchId()); }, {12}},
        {"the uniforms copied from a state that differs",
         [&]
         {
             backend::ProgramState* moved = programState();
             moved->setUniform(mvp, other.m, sizeof(other.m));
             // A fatal assertion leaves just this lambda and not the test; the frame that follows
             // would still run and be compared.
             ASSERT_TRUE(second->copyUniformsFrom(*moved));
         },
         {6, 6}},
        {"copied back", [&] { ASSERT_TRUE(second->copyUniformsFrom(*first)); }, {12}},
        {"a callback uniform",
         [&] { second->setCallbackUniform(mvp, [](backend::ProgramState*, const auto&) {}); },
         {6, 6}},
    };
    for (const Change& change : changes)
    {
        change.apply();
        renderer->resetDrawCounters();
        frame(
            [&]
            {
                addQuad(q, images[0], first);
                addQuad(q, images[1], second);
            });
        EXPECT_EQ(indexCounts(), change.counts) << change.name;
    }
}

TEST_F(RendererTest, AFlushOfMoreBatchesThanTheInitialListDrawsThemAll)
{
    renderer->setBatchesAcrossTextures(false); // every texture change starts a batch
    backend::ProgramState* programStates[2] = {programState(), programState()};
    backend::TextureBackend* images[2] = {texture(1, 1, {255, 0, 0, 255}), texture(1, 1, {0, 255, 0, 255})};
    // One more than twice the starting capacity, so the list has to grow. The odd count also makes
    // the last quad's index even, which is why images[0] is expected at the end.
    const int count = 2 * Renderer::INITIAL_BATCH_CAPACITY + 1;
    frame(
        [&]
        {
            // The remainder keeps the quads on the target: the largest x is 59, and 59 + 4 = 63
            // fits in 64.
            for (int i = 0; i < count; ++i)
                addQuad(quadAt(static_cast<float>(i % 60), 0, 4, 4), images[i % 2], programStates[i % 2]);
        });
    const auto recorded = draws();
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(count));
    // Each earlier quad took 6 indices of 2 bytes. A wrong offset here would mean that growing the
    // list disturbed the batches.
    EXPECT_EQ(recorded.back()->draw.indexBufferOffset, static_cast<std::size_t>(count - 1) * 6 * 2);
    EXPECT_EQ(recorded.back()->state.fragmentTextures[0].get(), images[0]->getHandler());
}

// Triangles of `vertexCount` vertices (positions 0..n-1 along x) with `indexCount` indices cycling
// through them.
struct OwnedTriangles
{
    // `vertexCount` must not be 0 when there are indices, since they are taken modulo it. One
    // vertex with three indices gives 0, 0, 0, a triangle without area that still counts as a
    // draw.
    OwnedTriangles(std::uint32_t vertexCount, std::uint32_t indexCount)
        : vertices(vertexCount), indices(indexCount)
    {
        for (std::uint32_t i = 0; i < vertexCount; ++i)
            vertices[i].vertices = {static_cast<float>(i), 0, 0};
        for (std::uint32_t i = 0; i < indexCount; ++i)
            indices[i] = static_cast<unsigned short>(i % vertexCount);
    }
    // The result points into the two vectors. This object has to outlive the frame that draws it,
    // and the vectors must not be resized before then.
    Triangles triangles()
    {
        return {vertices.data(), indices.data(), static_cast<std::uint32_t>(vertices.size()),
                static_cast<std::uint32_t>(indices.size())};
    }
    std::vector<TexturedVertex> vertices;
    std::vector<unsigned short> indices;
};

TEST_F(RendererTest, BatchingBuffersFillToTheirLimitThenMoveToTheNextPairUntilTheFrameEnds)
{
    backend::ProgramState* state = programState();
    // Two of these make 65536 vertices, exactly the limit of one buffer pair and also the most
    // that 16-bit indices can address.
    OwnedTriangles half(32768, 3);
    OwnedTriangles one(1, 3);
    std::deque<TrianglesCommand> commands;
    auto add = [&](OwnedTriangles& geometry)
    {
        TrianglesCommand& command = commands.emplace_back();
        command.getPipelineDescriptor().programState = state;
        command.init(0, whiteTexture(), {}, geometry.triangles(), Mat4::IDENTITY, 0);
        renderer->addCommand(&command);
    };
    // The buffer's address serves as its identity; its contents are not looked at.
    auto vertexBufferOf = [](const Record* draw) { return draw->state.vertexBuffers[0].buffer.get(); };

    // A dynamic buffer rotates through a copy per frame in flight: learn pair 0's copies first.
    std::set<const void*> firstPair;
    // Three frames, to see the first pair's vertex buffer in each of its rotating copies. With
    // fewer, a later frame could show a copy that is not in the set.
    for (int i = 0; i < 3; ++i)
    {
        frame(
            [&]
            {
                add(half);
                add(half);
            });
        ASSERT_EQ(draws().size(), 1u) << "exactly 65536 vertices fit one pair";
        firstPair.insert(vertexBufferOf(draws()[0]));
    }

    frame(
        [&]
        {
            add(half);
            add(half);
            // Same material as the two before it, so it is the full buffer and nothing else that
            // forces a second draw.
            add(one);
        });
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_TRUE(firstPair.count(vertexBufferOf(draws()[0])));
    EXPECT_FALSE(firstPair.count(vertexBufferOf(draws()[1]))) << "one more vertex moves to a second pair";
    EXPECT_EQ(draws()[1]->draw.indexBufferOffset, 0u) << "the new pair is written from its start";
    EXPECT_GT(test::recording().count(RecordKind::NEW_BUFFER), 0u);

    // Three frames again, to pass through all the copies: each has to be one already known, with
    // no new buffer made.
    for (int i = 0; i < 3; ++i)
    {
        frame([&] { add(one); });
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_TRUE(firstPair.count(vertexBufferOf(draws()[0]))) << "each frame starts at pair 0";
        EXPECT_EQ(test::recording().count(RecordKind::NEW_BUFFER), 0u) << "pairs are kept for reuse";
    }
}

TEST_F(RendererTest, TrianglesThatCannotBeStagedAreSkippedWithoutHarmToTheRest)
{
    ScopedLogCapture log;
    backend::ProgramState* state = programState();
    // One vertex past the limit, 65537, the number looked for in the log.
    OwnedTriangles tooManyVertices(Renderer::VBO_SIZE + 1, 3);
    // Three indices past the limit, so the count stays a whole number of triangles: 98304 + 3 =
    // 98307.
    OwnedTriangles tooManyIndices(3, Renderer::INDEX_VBO_SIZE + 3);
    OwnedTriangles outOfRange(3, 3);
    // Valid indices for three vertices are 0 to 2. The counts themselves are fine, so this is
    // found only by looking at the indices.
    outOfRange.indices[2] = 3; // one past its vertices
    OwnedTriangles fine(3, 3);
    std::deque<TrianglesCommand> commands;
    auto add = [&](OwnedTriangles& geometry, backend::TextureBackend* image)
    {
        TrianglesCommand& command = commands.emplace_back();
        command.getPipelineDescriptor().programState = state;
        command.init(0, image, {}, geometry.triangles(), Mat4::IDENTITY, 0);
        renderer->addCommand(&command);
    };
    backend::TextureBackend* other = texture(1, 1, {0, 0, 0, 0});
    frame(
        [&]
        {
            // The good commands come first and last, with the rejected ones between them. Their
            // merging shows that a skipped command neither ends the batch nor shifts the indices
            // of the one after it.
            add(fine, whiteTexture());
            add(tooManyVertices, whiteTexture());
            add(tooManyIndices, whiteTexture());
            add(outOfRange, other);
            add(fine, whiteTexture());
        });
    EXPECT_EQ(indexCounts(), (std::vector<std::size_t>{6})) << "the two good commands merge";
    // Each reason has its own message, so all three are looked for; one rejection cannot stand in
    // for another.
    EXPECT_TRUE(log.contains("65537 vertices"));
    EXPECT_TRUE(log.contains("98307 indices"));
    EXPECT_TRUE(log.contains("outside its 3 vertices"));

    // What reached the index buffer: each command's indices offset by its first vertex.
    const Record* draw = draws()[0];
    EXPECT_EQ(draw->draw.indexCount, 6u);
}

// Commands are counted when they are queued but read when they are drawn, and a command can change
// in between. The totals from queueing bound what may be written.
TEST_F(RendererTest, TrianglesChangedAfterTheyWereAddedDrawNoFurtherThanTheQueueCounted)
{
    backend::ProgramState* state = programState();
    OwnedTriangles fine(3, 3);
    OwnedTriangles larger(6, 6);
    // What the middle command's triangles become once it is queued, and the draw left: grown, it takes
    // the room the queue counted for the last; without arrays, it is the one left out.
    const struct
    {
        Triangles changed;
        std::vector<std::size_t> counts;
    } cases[] = {{larger.triangles(), {9}}, {Triangles{nullptr, nullptr, 3, 3}, {6}}};
    // Three commands of 3 vertices reserve room for 9. If the middle one grows to 6, then 3 + 6
    // fills that room and the last is left out. If it loses its arrays, it is skipped itself and 3
    // + 3 = 6 remain.
    for (const auto& c : cases)
    {
        ScopedLogCapture log;
        std::deque<TrianglesCommand> commands;
        auto add = [&]() -> TrianglesCommand&
        {
            TrianglesCommand& command = commands.emplace_back();
            command.getPipelineDescriptor().programState = state;
            command.init(0, whiteTexture(), {}, fine.triangles(), Mat4::IDENTITY, 0);
            renderer->addCommand(&command);
            return command;
        };
        frame(
            [&]
            {
                add();
                // The reference stays valid over the next add() because a deque does not move its
                // elements when it grows at the end.
                TrianglesCommand& changing = add();
                add();
                // Initialised again after queueing and before render(), so the renderer still
                // holds this command but finds other triangles in it.
                changing.init(0, whiteTexture(), {}, c.changed, Mat4::IDENTITY, 0);
            });
        EXPECT_EQ(indexCounts(), c.counts);
        EXPECT_TRUE(log.contains("changed after they were added"));
    }
}

TEST_F(RendererTest, DrawsWithoutBuffersOrProgramStateAreSkippedButTheirCallbacksRun)
{
    ScopedLogCapture log;
    // Has a program state but no vertex buffer; the command after it has buffers but no state.
    // Each lacks exactly one thing a draw needs.
    CustomCommand noBuffer;
    noBuffer.getPipelineDescriptor().programState = programState();
    CustomCommand noState;
    noState.createVertexBuffer(24, 3, backend::BufferUsage::STATIC);
    noState.createIndexBuffer(backend::IndexFormat::U_SHORT, 3, backend::BufferUsage::STATIC);
    int before = 0;
    int after = 0;
    for (CustomCommand* command : {&noBuffer, &noState})
    {
        command->setBeforeCallback([&] { ++before; });
        command->setAfterCallback([&] { ++after; });
    }
    renderer->resetDrawCounters();
    frame(
        [&]
        {
            renderer->addCommand(&noBuffer);
            renderer->addCommand(&noState);
        });
    EXPECT_TRUE(draws().empty());
    // Each counter reaches 2, one call per command. Code that relies on the callbacks in pairs,
    // for instance to set and restore state, is thus served even when nothing is drawn.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(renderer->getDrawnBatches(), 0u);
    EXPECT_TRUE(log.contains("custom command skipped"));
}

TEST_F(RendererTest, GroupsDrawTheirQueueInPlaceWithDepthOffAndPooledOnesReturn)
{
    GroupCommand own(renderer);
    GroupCommand* pooled = nullptr;
    // On before the frame, so that groups switching it off and the renderer restoring it are both
    // visible.
    renderer->setDepthTest(true);
    frame(
        [&]
        {
            addVisit("before", -1);
            pooled = renderer->nextGroupCommand();
            pooled->init(0);
            // Queued before its queue is pushed, so the group lands in its parent's queue. From
            // pushGroup() to popGroup(), added commands go to the group's own queue.
            renderer->addCommand(pooled);
            renderer->pushGroup(pooled->getQueueId());
            // Order 5 counts within the group alone: this is visited before "after" with order 1,
            // because the whole group stands at order 0 in the root queue.
            addVisit("in pooled", 5);
            addVisit("3D in pooled", 0, true, false);
            renderer->popGroup();
            addVisit("after", 1);
            own.init(2);
            renderer->addCommand(&own);
            renderer->pushGroup(own.getQueueId());
            addVisit("in own", 0);
            renderer->popGroup();
        });
    EXPECT_THAT(visits, ElementsAre("before", "3D in pooled", "in pooled", "after", "in own"));
    // Two-dimensional commands in a group run with depth test and writes off, while the group's 3D
    // list still turns them on for itself. "after" between the two groups shows that the state is
    // restored in the root queue.
    EXPECT_THAT(states, ElementsAre("TW-", "TWB", "tw-", "TW-", "tw-"));
    EXPECT_TRUE(renderer->getDepthTest()) << "restored after each group";

    EXPECT_EQ(renderer->nextGroupCommand(), pooled) << "the pooled group came back";
    // A second group is taken from the pool because `own` could otherwise be waiting behind the
    // first.
    EXPECT_NE(renderer->nextGroupCommand(), &own) << "a node's group is never pooled";
}

TEST_F(RendererTest, AGroupInsideItsOwnQueueIsSkippedNotRecursed)
{
    ScopedLogCapture log;
    GroupCommand group(renderer);
    frame(
        [&]
        {
            renderer->addCommand(&group);
            renderer->pushGroup(group.getQueueId());
            // Now inside its own queue. Drawing it here would visit the same queue again without
            // end, so the renderer has to notice and skip it while still visiting the rest.
            renderer->addCommand(&group);
            addVisit("inside", 0);
            renderer->popGroup();
        });
    EXPECT_THAT(visits, ElementsAre("inside"));
    EXPECT_TRUE(log.contains("cannot draw itself"));
    // Every push above has been popped, so this one finds nothing but the root. It has to be
    // refused with a message, or later commands would have no queue to go to.
    renderer->popGroup(); // the root stays
    EXPECT_TRUE(log.contains("only the root group is left"));
}

TEST_F(RendererTest, EveryPassCarriesTheStateSetBeforeIt)
{
    backend::ProgramState* state = programState();
    frame(
        [&]
        {
            // These setters act at once, while `add` runs, and are not queued. They are therefore
            // in force when render() opens the pass for the quad.
            renderer->setScissorTest(true);
            renderer->setScissorRect(4, 8, 16, 20);
            renderer->setStencilTest(true);
            renderer->setStencilCompareFunction(backend::CompareFunction::EQUAL, 3, 0xF);
            // The operations are for stencil failure, depth failure and pass. The last two differ
            // from each other, so that swapping them would be noticed below.
            renderer->setStencilOperation(backend::StencilOperation::KEEP, backend::StencilOperation::ZERO,
                                          backend::StencilOperation::REPLACE);
            renderer->setStencilWriteMask(0x2);
            renderer->setCullMode(backend::CullMode::FRONT);
            renderer->setWinding(backend::Winding::CLOCK_WISE);
            addQuad(quadAt(0, 0, 4, 4), whiteTexture(), state);
        });
    ASSERT_EQ(draws().size(), 1u);
    const platform::metal::EncoderState& drawn = draws()[0]->state;
    EXPECT_EQ(drawn.scissor.x, 4u);
    // The renderer counts y from the bottom and the recorded scissor from the top: 64 - 8 - 20 =
    // 36.
    EXPECT_EQ(drawn.scissor.y, static_cast<std::size_t>(kSide - 8 - 20))
        << "the layer's origin is at the top";
    EXPECT_EQ(drawn.scissor.width, 16u);
    EXPECT_EQ(drawn.cullMode, platform::metal::CullMode::Front);
    EXPECT_EQ(drawn.stencilFrontReference, 3u);
    // Fatal, because the descriptor is dereferenced in the next line.
    ASSERT_TRUE(drawn.depthStencil && drawn.depthStencil->descriptor().frontFaceStencil);
    const platform::metal::StencilDescriptor& stencil = *drawn.depthStencil->descriptor().frontFaceStencil;
    EXPECT_EQ(stencil.stencilCompareFunction, platform::metal::CompareFunction::Equal);
    EXPECT_EQ(stencil.readMask, 0xFu);
    EXPECT_EQ(stencil.writeMask, 0x2u);
    EXPECT_EQ(stencil.depthFailureOperation, platform::metal::StencilOperation::Zero);
    EXPECT_EQ(stencil.depthStencilPassOperation, platform::metal::StencilOperation::Replace);
    EXPECT_EQ(renderer->getStencilCompareFunction(), backend::CompareFunction::EQUAL);
    EXPECT_EQ(renderer->getStencilReferenceValue(), 3u);
}

// A camera that projects by dropping z and reports the transform's z as its depth.
class FlatCamera : public VisitingCamera
{
public:
    explicit FlatCamera(bool isDefault) : _isDefault(isDefault) {}
    float getDepthInView(const Mat4& transform) const override { return transform.m[14]; }
    Vec2 projectToScreen(const Vec3& point) const override { return {point.x, point.y}; }
    // checkVisibility() culls for the running scene's default camera alone; any other camera makes
    // it answer true.
    bool isRunningSceneDefaultCamera() const override { return _isDefault; }

private:
    bool _isDefault;
};

TEST_F(RendererTest, VisibilityAndDepthAskTheVisitingCamera)
{
    // Asked before a scene runs, when there is nothing to cull against.
    EXPECT_TRUE(renderer->checkVisibility(Mat4::IDENTITY, {10, 10})) << "no running scene";
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    // runWithScene() is followed by one turn of the main loop, after which the scene is the
    // running one, as the assertion confirms.
    director->mainLoop(0.016f);
    ASSERT_NE(director->getRunningScene(), nullptr);

    Mat4 far;
    // The x and y put the node far outside the visible rectangle, and the z of 7 is what
    // FlatCamera reports as depth further down.
    far.translate(100, 100, 7);
    FlatCamera other(false);
    FlatCamera main(true);
    VisitingCamera::setCurrent(&other);
    EXPECT_TRUE(renderer->checkVisibility(far, {10, 10}))
        << "a camera other than the default one sees everything";
    VisitingCamera::setCurrent(&main);
    // No view: the visible rectangle is empty at the origin, widened by the node's half extent.
    EXPECT_TRUE(renderer->checkVisibility(Mat4::IDENTITY, {10, 10})) << "the border counts as inside";
    EXPECT_FALSE(renderer->checkVisibility(far, {10, 10}));

    CallbackCommand command;
    // Called through the base class to reach the overload that takes a transform and flags. The 3D
    // flag makes it ask the current camera for the depth, so a camera has to be set at this point.
    command.RenderCommand::init(0, far, RenderCommand::FLAGS_RENDER_AS_3D);
    EXPECT_EQ(command.getDepth(), 7) << "the camera's depth of the transform";
    // The cameras are locals, and the current one is kept as a plain pointer; it has to be cleared
    // before they go out of scope.
    VisitingCamera::setCurrent(nullptr);
}

// ---- Stencil clipping state ----------------------------------------------------------------------------

TEST_F(RendererTest, StencilLevelsTakeOneBitEachAndRestoreTheEnclosingState)
{
    struct Seen
    {
        unsigned int reference;
        unsigned int readMask;
        unsigned int writeMask;
        backend::CompareFunction function;
        bool test;
    };
    std::vector<Seen> seen;
    // Queues a snapshot of the stencil state. It has to be a command, because the managers change
    // that state while the queue is being rendered; reading it directly inside `add` would show
    // the state before the frame.
    auto look = [&]
    {
        CallbackCommand* command = renderer->nextCallbackCommand();
        command->func = [&]
        {
            seen.push_back({renderer->getStencilReferenceValue(), renderer->getStencilReadMask(),
                            renderer->getStencilWriteMask(), renderer->getStencilCompareFunction(),
                            renderer->getStencilTest()});
        };
        renderer->addCommand(command);
    };
    // Queues the managers' later steps at their place between the draws. All of them use order 0,
    // so they run in the order they are queued.
    auto callback = [&](std::function<void()> function)
    {
        CallbackCommand* command = renderer->nextCallbackCommand();
        command->func = std::move(function);
        renderer->addCommand(command);
    };
    // Both managers live outside the frame because queued callbacks refer to them during render().
    StencilStateManager outer;
    StencilStateManager inner;
    renderer->setStencilTest(false);
    frame(
        [&]
        {
            // One level runs from beginStencilDraw() through the shape and onAfterDrawShape() to
            // the content and onAfterDrawContent(). The inner level goes through all of this
            // within the outer one's content. begin is called directly, while the later steps are
            // queued.
            outer.beginStencilDraw(0);
            look(); // while the shape draws
            callback([&] { outer.onAfterDrawShape(); });
            look(); // outer content
            inner.beginStencilDraw(0);
            look();
            callback([&] { inner.onAfterDrawShape(); });
            look(); // inner content
            callback([&] { inner.onAfterDrawContent(); });
            look(); // outer content again
            callback([&] { outer.onAfterDrawContent(); });
            look();
        });
    ASSERT_EQ(seen.size(), 6u);
    using backend::CompareFunction;
    // The outer level owns bit 0, so it writes with mask 1. While its shape draws the comparison
    // is NEVER, so no colour appears.
    EXPECT_EQ(seen[0].writeMask, 1u);
    EXPECT_EQ(seen[0].function, CompareFunction::NEVER);
    // Content passes where the bits of all open levels are set: reference and read mask are 1 in
    // the outer level and 1 | 2 = 3 in the inner one.
    EXPECT_EQ(seen[1].reference, 1u);
    EXPECT_EQ(seen[1].readMask, 1u);
    EXPECT_EQ(seen[1].function, CompareFunction::EQUAL);
    EXPECT_EQ(seen[2].writeMask, 2u);
    EXPECT_EQ(seen[3].reference, 3u);
    EXPECT_EQ(seen[3].readMask, 3u);
    // Back in the outer content, everything has to match snapshot 1. A value left over from the
    // inner level would clip what follows by a shape that has already ended.
    EXPECT_EQ(seen[4].reference, seen[1].reference);
    EXPECT_EQ(seen[4].readMask, seen[1].readMask);
    EXPECT_EQ(seen[4].writeMask, seen[1].writeMask);
    EXPECT_EQ(seen[4].function, CompareFunction::EQUAL);
    EXPECT_FALSE(seen[5].test) << "stencil testing is off again after the outermost level";
    EXPECT_EQ(seen[5].function, CompareFunction::ALWAYS);
    // The layer count is static and so shared by all managers; -1 means that no level is open. A
    // level left open would shift the bits of whatever is clipped next.
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
    // The full-screen quads drew with the uniform-colour program, writing no colour (test NEVER).
    EXPECT_EQ(draws().size(), 2u);
}

TEST_F(RendererTest, StencilNestingBeyondTheStencilBitsIsRefused)
{
    ScopedLogCapture log;
    // Held by pointer, so that a manager keeps its address while the vector grows; the queued
    // callbacks capture that address.
    std::vector<std::unique_ptr<StencilStateManager>> levels;
    std::vector<unsigned int> readMasks;
    auto callback = [&](std::function<void()> function)
    {
        CallbackCommand* command = renderer->nextCallbackCommand();
        command->func = std::move(function);
        renderer->addCommand(command);
    };
    // One level more than the stencil has bits: 8 + 1 = 9.
    const int depth = StencilStateManager::kStencilBits + 1;
    renderer->setStencilTest(false);
    frame(
        [&]
        {
            for (int i = 0; i < depth; ++i)
            {
                levels.push_back(std::make_unique<StencilStateManager>());
                StencilStateManager* level = levels.back().get();
                level->beginStencilDraw(0);
                // `level` is captured by value because the variable ends with this turn of the
                // loop, long before render() calls back.
                callback([level] { level->onAfterDrawShape(); });
                callback([&] { readMasks.push_back(renderer->getStencilReadMask()); });
            }
            // Levels end innermost first, the reverse of how they began. The refused ninth is
            // ended like the others, so callers need not know whether their level was accepted.
            for (int i = depth - 1; i >= 0; --i)
            {
                StencilStateManager* level = levels[static_cast<std::size_t>(i)].get();
                callback([level] { level->onAfterDrawContent(); });
            }
        });
    ASSERT_EQ(readMasks.size(), static_cast<std::size_t>(depth));
    // Eight levels set bits 0 to 7, and 2^8 - 1 = 255. Entry i is the mask seen in the content of
    // level i + 1.
    EXPECT_EQ(readMasks[7], 0xFFu) << "eight levels use the eight bits";
    EXPECT_EQ(readMasks[8], 0xFFu) << "the ninth keeps the enclosing clip";
    // The message counts levels from 1, so index 8 appears as level 9.
    EXPECT_TRUE(log.contains("level 9 refused"));
    // The refused level must not unbalance the count: after nine begins and nine ends it is back
    // where no level is open.
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
    EXPECT_FALSE(renderer->getStencilTest());
}

} // namespace
} // namespace kiln::testing
