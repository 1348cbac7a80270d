// What sprites, batches, atlas nodes and progress timers hand to the renderer, on the recording device:
// the commands queued by a visit and the draw calls a frame makes after batching.

#include <cstring>

#include "engine/2d/AtlasNode.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/QuadPool.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TrianglesCommand.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace kiln::testing
{
namespace
{

// Offers two views of drawing: queued() visits one node and returns its commands, and drawCalls()
// runs a whole frame of a scene and counts what is left after batching.
class SpriteDrawTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        // The 64 x 64 view is what culling measures against: the tests place sprites around 32 to
        // be seen and at -100 to be dropped.
        attachView(64, 64);
        renderer = director->getRenderer();
        // Not white: a large command over white texels draws without a texture, on its own.
        sheet = texture(16, 16, "sheet", false, Color4B(255, 255, 255, 200));
    }

    // The commands one visit of the node queues (the queue is emptied again).
    std::vector<RenderCommand*> queued(Node* node)
    {
        // The dirty flag makes the node work out its transform even if it was visited before, and
        // the identity parent leaves only the node's own transform.
        node->visit(renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
        const RenderQueue* queue = renderer->getRenderQueue(0);
        std::vector<RenderCommand*> commands;
        // All groups are read in turn, so a command is counted whichever group its depth or z
        // order put it in.
        for (int group = 0; group < RenderQueue::QUEUE_COUNT; ++group)
        {
            const auto& list = queue->getSubQueue(static_cast<RenderQueue::QUEUE_GROUP>(group));
            commands.insert(commands.end(), list.begin(), list.end());
        }
        // Rendering empties the queue; otherwise the next call would return these commands again
        // along with its own.
        renderer->render();
        return commands;
    }

    // Runs the scene for one frame; the draw calls of that frame.
    std::uint64_t drawCalls(Scene* scene)
    {
        // Only a scene that is not yet running is started, so a second call with the same scene
        // simply draws its next frame, which the culling test relies on.
        if (director->getRunningScene() != scene)
        {
            director->runWithScene(scene);
        }
        director->drawScene();
        return renderer->getDrawnBatches();
    }

    Renderer* renderer = nullptr;
    Texture2D* sheet = nullptr;
};

TEST_F(SpriteDrawTest, ASpriteQueuesItsTrianglesInItsOwnSpace)
{
    Sprite* sprite = Sprite::createWithTexture(sheet, Rect(0, 0, 8, 4));
    sprite->setPosition(20, 30);
    const std::vector<RenderCommand*> commands = queued(sprite);
    ASSERT_EQ(commands.size(), 1u);
    auto* triangles = static_cast<TrianglesCommand*>(commands[0]);
    ASSERT_EQ(triangles->getType(), RenderCommand::Type::TRIANGLES_COMMAND);
    EXPECT_EQ(triangles->getVertexCount(), 4u);
    EXPECT_EQ(triangles->getIndexCount(), 6u);
    // The sprite stands at (20, 30), yet the corner reads (8, 0): the vertices stay in the
    // sprite's space, and the position is not mixed into them.
    EXPECT_EQ(triangles->getVertices()[3].vertices, Vec3(8, 0, 0)) << "bottom-right, untransformed";
    EXPECT_EQ(triangles->getBlendType(), sprite->getBlendFunc());

    // A centre rect cuts the sprite into 3 x 3 cells: 4 x 4 = 16 grid points and 9 cells * 6
    // indices = 54, still in one command.
    sprite->setCenterRect(Rect(2, 1, 4, 2));
    const std::vector<RenderCommand*> slices = queued(sprite);
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(static_cast<TrianglesCommand*>(slices[0])->getVertexCount(), 16u);
    EXPECT_EQ(static_cast<TrianglesCommand*>(slices[0])->getIndexCount(), 54u);
}

TEST_F(SpriteDrawTest, ASpriteQuadInThePoolSurvivesThePoolGrowingAndItsNeighboursFreed)
{
    RefPtr<Sprite> sprite(Sprite::createWithTexture(sheet, Rect(0, 0, 8, 4)));
    // A copy by value, taken before the pool changes, to compare with what the sprite's place in
    // the pool holds later.
    const TexturedQuad expected = sprite->getQuad();
    // The pool is shared, and other sprites may hold quads in it, so the counts below are relative
    // to this one.
    const std::size_t before = QuadPool::shared().inUse();
    std::vector<RefPtr<Sprite>> neighbours;
    // Twice the number of quads in a block cannot fit into one block, so the neighbours spread
    // over several.
    for (std::size_t i = 0; i < 2 * QuadPool::kBlockQuads; ++i)
        neighbours.emplace_back(Sprite::createWithTexture(sheet, Rect(0, 0, 2, 2)));
    EXPECT_EQ(QuadPool::shared().inUse(), before + neighbours.size());
    // Dropping every second sprite scatters the freed places between ones still in use instead of
    // freeing a whole block.
    for (std::size_t i = 0; i < neighbours.size(); i += 2)
        neighbours[i] = nullptr;
    // Newly created sprites are still held by the autorelease pool; only after draining it are
    // they destroyed and their quads returned.
    drain();
    EXPECT_EQ(QuadPool::shared().inUse(), before + neighbours.size() / 2)
        << "freed sprites give their quads back";

    const TexturedQuad& quad = sprite->getQuad();
    for (const auto& [held, kept] : {std::pair{&quad.tl, &expected.tl}, std::pair{&quad.bl, &expected.bl},
                                     std::pair{&quad.tr, &expected.tr}, std::pair{&quad.br, &expected.br}})
    {
        EXPECT_EQ(held->vertices, kept->vertices);
        EXPECT_EQ(held->colors, kept->colors);
        EXPECT_EQ(held->texCoords.u, kept->texCoords.u);
        EXPECT_EQ(held->texCoords.v, kept->texCoords.v);
    }
    const std::vector<RenderCommand*> commands = queued(sprite.get());
    ASSERT_EQ(commands.size(), 1u);
    auto* triangles = static_cast<TrianglesCommand*>(commands[0]);
    // The addresses are compared, not the contents: tl is the first vertex of the quad, and the
    // command reads all four from there, with bottom-right as the fourth.
    EXPECT_EQ(triangles->getVertices(), &quad.tl) << "the command draws the pooled quad";
    EXPECT_EQ(triangles->getVertices()[3].vertices, Vec3(8, 0, 0));

    // A sprite made now takes a freed place and starts from a fresh quad.
    RefPtr<Sprite> late(Sprite::createWithTexture(sheet, Rect(0, 0, 4, 4)));
    // The freed sprites were 2 x 2, so a leftover quad would show (2, 0) here instead of (4, 0).
    EXPECT_EQ(late->getQuad().br.vertices, Vec3(4, 0, 0));
    EXPECT_EQ(QuadPool::shared().inUse(), before + neighbours.size() / 2 + 1);
}

TEST_F(SpriteDrawTest, AProgramStateHoldsTheProjectionOfEachDrawOfItsSprites)
{
    Sprite* a = Sprite::createWithTexture(sheet);
    Sprite* b = Sprite::createWithTexture(sheet);
    director->runWithScene(Scene::create());
    backend::ProgramState* shared = a->getProgramState();
    // Both sprites now write into one uniform buffer, so each draw can replace the projection that
    // the other left there.
    ASSERT_TRUE(b->setProgramState(shared, true));
    const backend::UniformLocation mvp = shared->getUniformLocation(backend::Uniform::MVP_MATRIX);
    ASSERT_EQ(mvp.shaderStage, backend::ShaderStage::VERTEX);
    // Copies the matrix out of the raw vertex uniform buffer. The location is a byte offset into
    // it, and the whole matrix, 16 floats, has to lie within the buffer's size.
    const auto held = [&](Sprite* sprite)
    {
        const auto [bytes, size] = sprite->getProgramState()->getVertexUniformBuffer();
        Mat4 matrix;
        EXPECT_LE(static_cast<std::size_t>(mvp.location[0]) + sizeof(matrix.m), size);
        std::memcpy(matrix.m, bytes + mvp.location[0], sizeof(matrix.m));
        return matrix;
    };
    // The two projections span 64 and 32 units, so their x scales are 2 / 64 and 2 / 32 and a
    // stale matrix cannot pass for the right one.
    Mat4 p1;
    Mat4::createOrthographicOffCenter(0, 64, 0, 64, -1, 1, &p1);
    Mat4 p2;
    Mat4::createOrthographicOffCenter(0, 32, 0, 32, -1, 1, &p2);
    const auto projection = MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION;

    struct Step
    {
        const char* what;
        const Mat4* projection;
        Sprite* drawn;
        bool overwritten; // the uniform written by someone else before the draw
        bool newFrame;    // a frame drawn before
    };
    // The order matters, since each step starts from the buffer the one before left. When a draws
    // after b, its own last projection was already p2, but the buffer holds b's p1; a sprite that
    // compared only with its own last value would skip the write and fail.
    const Step steps[] = {
        {"the first draw", &p1, a, false, false},
        {"the projection changed within the frame", &p2, a, false, false},
        {"the same projection again", &p2, a, false, false},
        {"the uniform written by another", &p2, a, true, false},
        {"a sprite sharing the state, under the first projection", &p1, b, false, false},
        {"the first sprite after it, under the second", &p2, a, false, false},
        {"the first projection loaded again", &p1, a, false, false},
        {"the next frame, the same projection", &p1, a, false, true},
        {"the next frame, the other projection", &p2, a, false, true},
    };
    for (const Step& step : steps)
    {
        if (step.newFrame)
            director->drawScene(); // the projection it loads is replaced below
        director->loadMatrix(projection, *step.projection);
        // The projection is the same as in the step before, so only a check against the buffer's
        // real content notices that zeros have replaced it.
        if (step.overwritten)
        {
            const Mat4 garbage = Mat4::ZERO;
            step.drawn->getProgramState()->setUniform(mvp, garbage.m, sizeof(garbage.m));
        }
        (void)queued(step.drawn);
        EXPECT_EQ(held(step.drawn), *step.projection) << step.what;
    }
}

TEST_F(SpriteDrawTest, SpritesOfOneTextureDrawInOneCallAndABatchInOne)
{
    Scene* scene = Scene::create();
    for (int i = 0; i < 20; ++i)
    {
        Sprite* sprite = Sprite::createWithTexture(sheet);
        // The x positions run from 8 to 46, inside the 64-wide view, so no sprite is culled and
        // all twenty count towards the draw.
        sprite->setPosition(static_cast<float>(2 * i + 8), 32);
        scene->addChild(sprite);
    }
    EXPECT_EQ(drawCalls(scene), 1u) << "twenty sprites, one material";

    Scene* batched = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 4);
    for (int i = 0; i < 20; ++i)
    {
        Sprite* sprite = Sprite::createWithTexture(sheet);
        sprite->setPosition(static_cast<float>(2 * i + 8), 32);
        batch->addChild(sprite);
    }
    batched->addChild(batch);
    EXPECT_EQ(queued(batch).size(), 1u) << "one quad command for the whole batch";
    director->replaceScene(batched);
    EXPECT_EQ(drawCalls(batched), 1u);

    Sprite* other = Sprite::createWithTexture(texture(16, 16, "other", false, Color4B(200, 255, 255, 200)));
    other->setPosition(32, 32);
    batched->addChild(other);
    // The batch and the single sprite use different textures and different kinds of command, and
    // still end up in one call.
    EXPECT_EQ(drawCalls(batched), 1u) << "another texture of the same program shares the draw";
    renderer->setBatchesAcrossTextures(false);
    EXPECT_EQ(drawCalls(batched), 2u) << "without batching across textures, another texture, another call";
    // The switch belongs to the renderer and not to the scene, so it is turned on again here.
    renderer->setBatchesAcrossTextures(true);
}

TEST_F(SpriteDrawTest, EmptyBatchesAndAtlasNodesQueueNothing)
{
    EXPECT_TRUE(queued(SpriteBatchNode::createWithTexture(sheet, 4)).empty());
    // The node takes its texture by the name the fixture registered and has room for 3 tiles, but
    // as long as no quad is written there is nothing to draw.
    AtlasNode* atlas = AtlasNode::create("sheet", 4, 4, 3);
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(queued(atlas).empty());

    TexturedQuad quad{};
    atlas->getTextureAtlas()->updateQuad(quad, 0);
    // Three quads are asked for while only index 0 was written, so the count is cut to 1 quad * 6
    // indices = 6.
    atlas->setQuadsToDraw(3);
    const std::vector<RenderCommand*> commands = queued(atlas);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(static_cast<QuadCommand*>(commands[0])->getIndexCount(), 6u)
        << "never more quads than the atlas holds";
}

TEST_F(SpriteDrawTest, ASpriteOffTheDefaultCameraIsCulledAndTheResultKept)
{
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(sheet);
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    EXPECT_EQ(drawCalls(scene), 1u);
    EXPECT_TRUE(sprite->isInsideBounds());

    // The 16 x 16 sprite now spans -108 to -92 on both axes, wholly outside the view.
    sprite->setPosition(-100, -100);
    EXPECT_EQ(drawCalls(scene), 0u);
    EXPECT_FALSE(sprite->isInsideBounds());
    EXPECT_EQ(drawCalls(scene), 0u) << "not moved: the last result stands";

    // Moving the sprite makes the kept result out of date, so it is tested again and drawn.
    sprite->setPosition(10, 10);
    EXPECT_EQ(drawCalls(scene), 1u);
}

TEST_F(SpriteDrawTest, AProgressTimerDrawsItsFanWithACustomCommand)
{
    ProgressTimer* progress = ProgressTimer::create(Sprite::createWithTexture(sheet));
    EXPECT_TRUE(queued(progress).empty()) << "no mesh at 0 percent before any change";
    progress->setPercentage(100);
    const std::vector<RenderCommand*> commands = queued(progress);
    ASSERT_EQ(commands.size(), 1u);
    auto* custom = static_cast<CustomCommand*>(commands[0]);
    ASSERT_EQ(custom->getType(), RenderCommand::Type::CUSTOM_COMMAND);
    // A full circle takes the centre and six points on the rim, 7 vertices, which a fan joins into
    // 5 triangles of 3 indices, 15 in all.
    EXPECT_EQ(custom->getVertexCapacity(), 7u);
    EXPECT_EQ(custom->getIndexCapacity(), 15u);
    EXPECT_TRUE(custom->getPipelineDescriptor().blendDescriptor.blendEnabled);
    // The command points at the timer's own program state, so the uniforms set there are the ones
    // used in the draw.
    EXPECT_EQ(custom->getPipelineDescriptor().programState, progress->getProgramState());
}

} // namespace
} // namespace kiln::testing
