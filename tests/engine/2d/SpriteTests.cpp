/*
 * Checks the vertices, colours, frames and render mode a sprite ends up with, by reading its state
 * back instead of looking at pixels. Each test makes textures through the fixture, which puts them
 * in the director's texture cache under a key, then changes the sprite and inspects its quad or
 * its triangle mesh. Plain sprites are read through the quad, while polygon and nine-slice sprites
 * are read through the polygon info. Texture v grows downwards and positions grow upwards, so the
 * bottom edge of an unrotated, unflipped image carries the larger v. Several tests depend on call
 * order, because a later setter has to preserve or recompute what an earlier one left.
 */
#include <cmath>
#include <vector>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::Pointwise;

// ---- Creation, texture, blending and colour -------------------------------------------------------------

TEST_F(SpriteTest, WithoutATextureShowsTheSharedWhiteTexture)
{
    Sprite* first = Sprite::create();
    ASSERT_NE(first, nullptr);
    Texture2D* white = director->getTextureCache()->getTextureForKey(Sprite::WHITE_TEXTURE_KEY);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(first->getTexture(), white);
    EXPECT_EQ(white->getPixelWidth(), 2);
    // The white texture is 2 pixels wide, yet rectangle and content size stay zero: the fallback
    // gives the sprite something to bind, not a size.
    EXPECT_EQ(first->getTextureRect(), Rect::ZERO);
    EXPECT_EQ(first->getContentSize(), Size::ZERO);
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(first->getRenderMode(), Sprite::RenderMode::QUAD);
    EXPECT_EQ(first->getAtlasIndex(), -1);
    EXPECT_TRUE(first->isDirty());

    // Counted after the first sprite, so the white texture is already included and any growth
    // would mean a duplicate.
    const size_t cached = director->getTextureCache()->getTextureCount();
    Sprite* second = Sprite::create();
    EXPECT_EQ(second->getTexture(), white) << "the second sprite finds the cached white texture";
    EXPECT_EQ(director->getTextureCache()->getTextureCount(), cached);
}

TEST_F(SpriteTest, CreationFailuresGiveNull)
{
    // Four separate ways in: a file that is not found, an empty name, a null frame and an unknown
    // frame name. Each has to report failure by returning null, so callers must check the result.
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("not-in-the-cache.png"), nullptr);
}

TEST_F(SpriteTest, BlendingAndVertexColoursFollowPremultipliedAlpha)
{
    struct Case
    {
        bool premultiplied;
        BlendFunc blend;
        Color4B vertexColor;
    };
    // With premultiplied alpha the vertex colour is scaled by the opacity: 200 x 128 / 255 gives
    // 100, 100 gives 50 and 50 gives 25. With straight alpha the colour channels stay whole and
    // the source factor SRC_ALPHA does the scaling during blending.
    const Case cases[] = {
        {true,
         {backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA},
         Color4B(100, 50, 25, 128)},
        {false,
         {backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA},
         Color4B(200, 100, 50, 128)},
    };
    for (const Case& c : cases)
    {
        // The key differs with the alpha mode because textures are cached by key, and the two
        // cases need separate textures.
        Sprite* sprite =
            Sprite::createWithTexture(texture(4, 4, c.premultiplied ? "pma" : "straight", c.premultiplied));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getBlendFunc().src, c.blend.src) << c.premultiplied;
        EXPECT_EQ(sprite->getBlendFunc().dst, c.blend.dst) << c.premultiplied;
        EXPECT_EQ(sprite->isOpacityModifyRGB(), c.premultiplied);
        // Colour and opacity are set after creation, so both setters have to reach all four
        // corners of the existing quad.
        sprite->setColor(Color3B(200, 100, 50));
        sprite->setOpacity(128);
        for (const TexturedVertex* v :
             {&sprite->getQuad().tl, &sprite->getQuad().bl, &sprite->getQuad().tr, &sprite->getQuad().br})
        {
            EXPECT_EQ(v->colors, c.vertexColor) << c.premultiplied;
        }
    }
}

TEST_F(SpriteTest, KeepsItsProgramForTheSameSamplersAndACustomProgramAlways)
{
    Sprite* sprite = Sprite::createWithTexture(texture(4, 4, "a"));
    backend::ProgramState* builtin = sprite->getProgramState();
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->getProgram()->getProgramType(), backend::ProgramType::POSITION_TEXTURE_COLOR);
    sprite->setTexture(texture(8, 8, "b"));
    EXPECT_EQ(sprite->getProgramState(), builtin) << "same sampler flags: the state stays";

    backend::Program* type5 =
        backend::Program::getBuiltinProgram(backend::ProgramType::POSITION_TEXTURE_COLOR);
    // Built from the shaders of the built-in program, so the sources cannot tell the two apart.
    // What marks this one as custom is its program type, which has to lie above 0xFFF.
    auto custom = RefPtr<backend::Program>::adopt(
        backend::Device::getInstance()->newProgram(type5->getVertexShader(), type5->getFragmentShader()));
    ASSERT_NE(custom, nullptr);
    ASSERT_GT(custom->getProgramType(), 0xFFFu);
    auto* state = new backend::ProgramState(custom.get());
    // The result tells whether the state changed: true for a new state, false when the same
    // pointer is set again.
    EXPECT_TRUE(sprite->setProgramState(state, false));
    EXPECT_FALSE(sprite->setProgramState(state, true)) << "the state already set";
    sprite->setTexture(texture(16, 16, "c"));
    EXPECT_EQ(sprite->getProgramState(), state) << "a custom program stays";
}

// ---- Texture coordinates, stretching, offsets and flips -------------------------------------------------

TEST_F(SpriteTest, TextureCoordinatesFollowRotationAndFlips)
{
    struct Case
    {
        Rect rect;
        bool rotated, flipX, flipY;
        std::vector<float> bl, br, tl, tr;
    };
    // Coordinates are the rectangle divided by the 200 x 100 texture: u runs from 50 / 200 = 0.25
    // to 150 / 200 = 0.75, v from 25 / 100 = 0.25 to 75 / 100 = 0.75. For the rotated rows, u
    // spans 50 to 90 (0.25 to 0.45) and v spans 0 to 60 (0 to 0.6). Moving right on screen then
    // moves along v, so a horizontal flip swaps the v values and a vertical flip swaps the u
    // values.
    const Case cases[] = {
        {Rect(50, 25, 100, 50),
         false,
         false,
         false,
         {0.25f, 0.75f},
         {0.75f, 0.75f},
         {0.25f, 0.25f},
         {0.75f, 0.25f}},
        {Rect(50, 25, 100, 50),
         false,
         true,
         false,
         {0.75f, 0.75f},
         {0.25f, 0.75f},
         {0.75f, 0.25f},
         {0.25f, 0.25f}},
        {Rect(50, 25, 100, 50),
         false,
         false,
         true,
         {0.25f, 0.25f},
         {0.75f, 0.25f},
         {0.25f, 0.75f},
         {0.75f, 0.75f}},
        // Rotated: 60 wide and 40 high on screen, lying 40 across and 60 down in the texture.
        {Rect(50, 0, 60, 40), true, false, false, {0.25f, 0.0f}, {0.25f, 0.6f}, {0.45f, 0.0f}, {0.45f, 0.6f}},
        {Rect(50, 0, 60, 40), true, true, false, {0.25f, 0.6f}, {0.25f, 0.0f}, {0.45f, 0.6f}, {0.45f, 0.0f}},
        {Rect(50, 0, 60, 40), true, false, true, {0.45f, 0.0f}, {0.45f, 0.6f}, {0.25f, 0.0f}, {0.25f, 0.6f}},
    };
    Texture2D* atlas = texture(200, 100, "atlas");
    for (const Case& c : cases)
    {
        Sprite* sprite = Sprite::createWithTexture(atlas, c.rect, c.rotated);
        ASSERT_NE(sprite, nullptr);
        // A copy, not a reference: getQuad exposes the sprite's own quad, which the flips below
        // rewrite, so a reference would compare the new positions with themselves.
        const TexturedQuad before = sprite->getQuad();
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        const TexturedQuad& q = sprite->getQuad();
        SCOPED_TRACE(::testing::Message()
                     << "rotated " << c.rotated << " flipX " << c.flipX << " flipY " << c.flipY);
        EXPECT_THAT(uv(q.bl), Pointwise(FloatEq(), c.bl));
        EXPECT_THAT(uv(q.br), Pointwise(FloatEq(), c.br));
        EXPECT_THAT(uv(q.tl), Pointwise(FloatEq(), c.tl));
        EXPECT_THAT(uv(q.tr), Pointwise(FloatEq(), c.tr));
        // This holds because the image fills the content size. An image with an offset does move
        // when flipped, as the trimmed frame test shows.
        EXPECT_EQ(xy(q.bl), xy(before.bl)) << "flips leave the positions";
        EXPECT_EQ(xy(q.tr), xy(before.tr));
    }
}

TEST_F(SpriteTest, FlippingTwiceFlipsOnce)
{
    // The setter takes the wanted state and does not toggle. Repeating true keeps the left edge at
    // u 0.75, and false brings back 0.25.
    Sprite* sprite = Sprite::createWithTexture(texture(200, 100, "atlas"), Rect(50, 25, 100, 50));
    sprite->setFlippedX(true);
    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_THAT(uv(sprite->getQuad().bl), Pointwise(FloatEq(), {0.75f, 0.75f}));
    sprite->setFlippedX(false);
    EXPECT_THAT(uv(sprite->getQuad().bl), Pointwise(FloatEq(), {0.25f, 0.75f}));
}

TEST_F(SpriteTest, StretchesToItsContentSizeOrCentresTheImage)
{
    Sprite* sprite = Sprite::createWithTexture(texture(100, 50, "stretch"));
    sprite->setContentSize(Size(200, 100));
    // The factor is content size over image size: 200 / 100 and 100 / 50.
    EXPECT_EQ(sprite->getStretchFactor(), Vec2(2, 2));
    EXPECT_THAT(xy(sprite->getQuad().bl), ElementsAre(0, 0));
    EXPECT_THAT(xy(sprite->getQuad().tr), ElementsAre(200, 100));

    // Without stretching the image keeps its 100 x 50 size and is centred: (200 - 100) / 2 = 50
    // and (100 - 50) / 2 = 25 for the lower left corner.
    sprite->setStretchEnabled(false);
    EXPECT_FALSE(sprite->isStretchEnabled());
    EXPECT_THAT(xy(sprite->getQuad().bl), ElementsAre(50, 25));
    EXPECT_THAT(xy(sprite->getQuad().tr), ElementsAre(150, 75));

    // Content and image are both emptied while stretching is on, which makes the factor a division
    // of zero by zero. A NaN would spread into every position computed from it.
    sprite->setContentSize(Size(0, 0));
    sprite->setStretchEnabled(true);
    sprite->setTextureRect(Rect::ZERO);
    EXPECT_EQ(sprite->getStretchFactor(), Vec2(0, 0)) << "0 / 0 gives 0, not NaN";
}

TEST_F(SpriteTest, ATrimmedFrameIsPlacedByItsOffsetMirroredByFlips)
{
    Texture2D* sheet = texture(256, 256, "sheet");
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(sheet, Rect(0, 0, 100, 50), false, Vec2(5, -3), Size(120, 70));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(120, 70));
    // The offset is measured between centres, so half of the trimmed space is added: (120 - 100) /
    // 2 + 5 = 15 and (70 - 50) / 2 - 3 = 7.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(15, 7));
    EXPECT_THAT(xy(sprite->getQuad().bl), ElementsAre(15, 7));
    EXPECT_THAT(xy(sprite->getQuad().tr), ElementsAre(115, 57));
    // A flip negates the offset on its axis, so that the trimmed image mirrors within the
    // untrimmed size: 10 - 5 = 5 horizontally, then 10 + 3 = 13 vertically.
    sprite->setFlippedX(true);
    EXPECT_THAT(xy(sprite->getQuad().bl), ElementsAre(5, 7));
    sprite->setFlippedY(true);
    EXPECT_THAT(xy(sprite->getQuad().bl), ElementsAre(5, 13));
}

// ---- Frames ---------------------------------------------------------------------------------------------

TEST_F(SpriteTest, FramesAreDisplayedByRectangleTextureAndOffset)
{
    Texture2D* sheet = texture(64, 64, "sheet");
    Texture2D* other = texture(64, 64, "other");
    SpriteFrame* frame = SpriteFrame::create(sheet, Rect(0, 0, 16, 16));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    // Each of these two frames differs from the displayed one in a single respect, first the
    // texture and then the rectangle, so neither comparison can be skipped.
    EXPECT_FALSE(sprite->isFrameDisplayed(SpriteFrame::create(other, Rect(0, 0, 16, 16))));
    EXPECT_FALSE(sprite->isFrameDisplayed(SpriteFrame::create(sheet, Rect(16, 0, 16, 16))));

    const unsigned int references = frame->getReferenceCount();
    // Changing the rectangle by hand leaves the frame in place. Setting that frame again must
    // therefore still apply its rectangle, although the pointer is unchanged.
    sprite->setTextureRect(Rect(8, 8, 8, 8));
    sprite->setSpriteFrame(frame);
    EXPECT_EQ(frame->getReferenceCount(), references) << "the frame already set is not retained again";
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 16)) << "but its rectangle is applied again";

    // No frame was given to this sprite, so getSpriteFrame builds one from its current texture and
    // rectangle. Callers cannot compare such frames by pointer.
    Sprite* plain = Sprite::createWithTexture(sheet, Rect(4, 4, 8, 8));
    SpriteFrame* made = plain->getSpriteFrame();
    EXPECT_NE(made, plain->getSpriteFrame()) << "a new frame each call";
    EXPECT_EQ(made->getRect(), Rect(4, 4, 8, 8));
    EXPECT_EQ(made->getTexture(), sheet);
}

TEST_F(SpriteTest, FrameNamesAndAnimationsThatAreMissingChangeNothing)
{
    Texture2D* sheet = texture(64, 64, "sheet");
    SpriteFrame* frame = SpriteFrame::create(sheet, Rect(0, 0, 16, 16));
    SpriteFrameCache::getInstance()->insertFrame(std::make_shared<SpriteSheet>(), "hero.png", frame);
    Sprite* sprite = Sprite::createWithSpriteFrameName("hero.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), frame);

    // An unknown name, a string view without data and an unknown animation are all ignored,
    // leaving the current frame in place.
    sprite->setSpriteFrame("missing.png");
    sprite->setSpriteFrame(std::string_view());
    sprite->setDisplayFrameWithAnimationName("no animation", 0);
    EXPECT_EQ(sprite->getSpriteFrame(), frame);

    auto frames = Vector<SpriteFrame*>();
    // The animation's only frame has another rectangle than "hero.png", so a switch is visible.
    // Index 0 is the single valid one; index 1 is already past the end.
    frames.pushBack(SpriteFrame::create(sheet, Rect(16, 0, 16, 16)));
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(frames), "walk");
    sprite->setDisplayFrameWithAnimationName("walk", 1);
    EXPECT_EQ(sprite->getSpriteFrame(), frame) << "an index outside the frames";
    sprite->setDisplayFrameWithAnimationName("walk", 0);
    EXPECT_EQ(sprite->getTextureRect(), Rect(16, 0, 16, 16));
}

TEST_F(SpriteTest, AFrameWithAPolygonDrawsItsMesh)
{
    Texture2D* sheet = texture(64, 64, "sheet");
    SpriteFrame* frame = SpriteFrame::create(sheet, Rect(0, 0, 32, 32));
    auto vertices = std::make_unique<TexturedVertex[]>(3);
    vertices[0].vertices = Vec3(0, 0, 0);
    vertices[1].vertices = Vec3(32, 0, 0);
    vertices[2].vertices = Vec3(0, 32, 0);
    auto indices = std::make_unique<unsigned short[]>(3);
    indices[0] = 0;
    indices[1] = 1;
    indices[2] = 2;
    PolygonInfo mesh;
    // The arrays are moved into the polygon info, which owns them from here on; the local pointers
    // are empty afterwards.
    mesh.setOwnedTriangles(std::move(vertices), 3, std::move(indices), 3);
    frame->setPolygonInfo(mesh);

    Sprite* sprite = Sprite::create();
    // Flip and colour are set before the mesh arrives, so setting the frame has to apply both to
    // the new vertices.
    sprite->setFlippedX(true);
    sprite->setColor(Color3B(10, 20, 30));
    sprite->setSpriteFrame(frame);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON);
    const Triangles& drawn = sprite->getPolygonInfo().triangles;
    ASSERT_EQ(drawn.vertCount, 3u);
    // Mirroring replaces x by 32 - x: the vertex at 32 lands on 0 and the one at 0 lands on 32.
    EXPECT_THAT(xy(drawn.verts[1]), ElementsAre(0, 0)) << "mirrored across the content width";
    EXPECT_THAT(xy(drawn.verts[0]), ElementsAre(32, 0));
    EXPECT_EQ(drawn.verts[2].colors, Color4B(10, 20, 30, 255));

    sprite->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    sprite->setCenterRect(Rect(4, 4, 8, 8));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON) << "centre rectangles are ignored";
}

// ---- Nine-slice -----------------------------------------------------------------------------------------

class NineSliceTest : public SpriteTest
{
protected:
    // Positions and texture coordinates of the 4 x 4 grid, vertex 4 x row + column.
    static void expectGrid(const Sprite* sprite, const float (&x)[4], const float (&y)[4],
                           const float (&u)[4], const float (&v)[4])
    {
        const Triangles& mesh = sprite->getPolygonInfo().triangles;
        // Sixteen vertices bound nine cells, each of two triangles: 9 x 2 x 3 = 54 indices. A
        // failed count leaves this helper before the loop reads past the mesh, but the calling
        // test carries on.
        ASSERT_EQ(mesh.vertCount, 16u);
        ASSERT_EQ(mesh.indexCount, 54u);
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
            {
                // Row 0 is the bottom row, which is why callers list y rising from 0 while v falls
                // from 1.
                const TexturedVertex& vertex = mesh.verts[4 * row + column];
                SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
                EXPECT_THAT(xy(vertex), Pointwise(FloatEq(), {x[column], y[row]}));
                EXPECT_THAT(uv(vertex), Pointwise(FloatEq(), {u[column], v[row]}));
            }
        }
    }
};

TEST_F(NineSliceTest, StretchesOnlyTheCentre)
{
    Sprite* sprite = Sprite::createWithTexture(texture(100, 100, "nine"));
    sprite->setContentSize(Size(200, 200));
    sprite->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    // The fixed margins take 25 + 25 of the 200 points, and the remaining 150 over the 50-point
    // centre gives 3. The inner grid lines therefore fall at 25 and 200 - 25 = 175.
    EXPECT_EQ(sprite->getStretchFactor(), Vec2(3, 3));
    EXPECT_EQ(sprite->getCenterRect(), Rect(25, 25, 50, 50));
    expectGrid(sprite, {0, 25, 175, 200}, {0, 25, 175, 200}, {0, 0.25f, 0.75f, 1}, {1, 0.75f, 0.25f, 0});

    // Each cell splits along the diagonal from its lower left to its upper right corner, both
    // triangles wound counter-clockwise. The first cell uses 4, 0, 5 and 1, 5, 0, and the next
    // adds one to each index. The last six indices belong to the ninth cell, whose lower left
    // vertex is 4 x 2 + 2 = 10.
    const unsigned short* indices = sprite->getPolygonInfo().triangles.indices;
    EXPECT_THAT(std::vector<unsigned short>(indices, indices + 12),
                ElementsAre(4, 0, 5, 1, 5, 0, 5, 1, 6, 2, 6, 1));
    EXPECT_THAT(std::vector<unsigned short>(indices + 48, indices + 54), ElementsAre(14, 10, 15, 11, 15, 10));
}

TEST_F(NineSliceTest, FlippedHorizontallyMirrorsTheMesh)
{
    Sprite* sprite = Sprite::createWithTexture(texture(100, 100, "nine"));
    sprite->setContentSize(Size(200, 200));
    sprite->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    sprite->setFlippedX(true);
    // Only u is reversed. Vertices still run from left to right, so the winding stays the same,
    // and the equal margins keep the columns where they were.
    expectGrid(sprite, {0, 25, 175, 200}, {0, 25, 175, 200}, {1, 0.75f, 0.25f, 0}, {1, 0.75f, 0.25f, 0});
}

TEST_F(NineSliceTest, MarginsShareAContentSmallerThanThemAndTheCentreVanishes)
{
    Sprite* sprite = Sprite::createWithTexture(texture(100, 100, "nine"));
    sprite->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    sprite->setContentSize(Size(40, 100));
    // The margins need 50 points but only 40 are there, so the centre factor stops at 0 instead of
    // going negative and the margins shrink to 20 each. Columns 1 and 2 meet at x 20 but keep
    // their own u, so the margins are squeezed, not cropped. The height equals the image, hence
    // factor 1.
    EXPECT_EQ(sprite->getStretchFactor(), Vec2(0, 1));
    expectGrid(sprite, {0, 20, 20, 40}, {0, 25, 75, 100}, {0, 0.25f, 0.75f, 1}, {1, 0.75f, 0.25f, 0});
}

TEST_F(NineSliceTest, TheWholeRectangleReturnsToAQuad)
{
    Sprite* sprite = Sprite::createWithTexture(texture(100, 100, "nine"));
    // Coloured while still a quad, so the mesh built by the next call has to take over the
    // existing colour. Vertex 5 is an inner corner of the grid, at row 1 and column 1.
    sprite->setColor(Color3B(1, 2, 3));
    sprite->setCenterRect(Rect(25, 25, 50, 50));
    ASSERT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    EXPECT_EQ(sprite->getPolygonInfo().triangles.verts[5].colors, Color4B(1, 2, 3, 255))
        << "the mesh gets the colour";
    EXPECT_EQ(sprite->getCenterRectNormalized(), Rect(0.25f, 0.25f, 0.5f, 0.5f));

    // The address is kept to show that an equal centre does not reallocate the mesh.
    const TexturedVertex* mesh = sprite->getPolygonInfo().triangles.verts;
    sprite->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(sprite->getPolygonInfo().triangles.verts, mesh) << "the same centre twice changes nothing";

    sprite->setCenterRectNormalized(Rect(0, 0, 1, 1));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    EXPECT_EQ(sprite->getPolygonInfo().triangles.vertCount, 4u);
    // Back in quad mode the triangles point at the sprite's own quad, starting with its top left
    // vertex, so they are valid only as long as the sprite is.
    EXPECT_EQ(sprite->getPolygonInfo().triangles.verts, &sprite->getQuad().tl);

    // The sprite is a quad again at this point, so a centre is set first to give the disabling of
    // stretching something to undo.
    sprite->setCenterRect(Rect(25, 25, 50, 50));
    sprite->setStretchEnabled(false);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD) << "no stretching leaves nine-slice";
}

TEST_F(NineSliceTest, AnUpperCentreIsStoredFromTheBottom)
{
    Sprite* sprite = Sprite::createWithTexture(texture(100, 100, "nine"));
    sprite->setContentSize(Size(100, 160));
    // The centre band is 10 points from the top and 30 points high; the bottom margin is 60 points.
    sprite->setCenterRectNormalized(Rect(0, 0.1f, 1, 0.3f));
    // The margins take 10 + 60 of the 160 points, and the 90 left over the 30-point centre give 3.
    // From the bottom the grid lines are 60, 60 + 90 = 150 and 160. The comparisons allow a
    // tolerance because 0.1 and 0.3 have no exact binary form.
    EXPECT_NEAR(sprite->getStretchFactor().y, 3.0f, 1e-5f);
    const Triangles& mesh = sprite->getPolygonInfo().triangles;
    EXPECT_NEAR(mesh.verts[4].vertices.y, 60.0f, 1e-4f);
    EXPECT_NEAR(mesh.verts[8].vertices.y, 150.0f, 1e-4f);
    EXPECT_NEAR(mesh.verts[12].vertices.y, 160.0f, 1e-4f);
    // Vertex 8 starts the row at the upper edge of the centre, which keeps the v of 0.1 given from
    // the top.
    EXPECT_NEAR(mesh.verts[8].texCoords.v, 0.1f, 1e-6f);
}

} // namespace
} // namespace kiln::testing
