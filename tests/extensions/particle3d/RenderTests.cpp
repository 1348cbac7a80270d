// The renders on synthetic particles: the quad layout of each billboard type with its origin, atlas cell
// and rotation; boxes and spheres; billboard chains, beams and ribbon trails; the 16-bit limits of each;
// and one frame drawn through the recording device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/3d/MeshRenderer.h"
#include "extensions/particle3d/PUBeamRender.h"
#include "extensions/particle3d/PUBillboardChain.h"
#include "extensions/particle3d/PUEntityRenders.h"
#include "extensions/particle3d/PUModelRender.h"
#include "extensions/particle3d/PURibbonTrail.h"
#include "tests/engine/3d/ModelFileWriter.h"
#include "tests/extensions/particle3d/Particle3DTestSupport.h"

namespace kiln::testing
{
namespace
{

// A quarter turn in radians; the camera test doubles it for a half turn.
constexpr float kHalfPi = 1.57079633f;

// Compares each component on its own with an absolute tolerance. A failure is reported at the line
// in here and not at the caller's, so `what` has to say which check it was.
void expectNear(const Vec3& actual, const Vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Ten times tighter than the overload for positions: the texture coordinates compared here lie
// between 0 and 1, while positions reach 12.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// Renders are called directly on a system whose particles are placed by hand. It is never started
// or updated here, so nothing moves or expires between two builds.
class PURenderTest : public Particle3DTest
{
protected:
    void SetUp() override
    {
        Particle3DTest::SetUp();
        system = RefPtr<PUParticleSystem3D>(PUParticleSystem3D::create());
        // The quota does not fill the pool, since add() puts in a record per call. It matters to
        // the model render, which makes as many models as the quota says; that test lowers it to
        // 3.
        system->setParticleQuota(4000);
    }
    void TearDown() override
    {
        // Dropped before the base class takes down the device and director. Left to the
        // destructor, the member would release the system after they are gone.
        system = nullptr;
        Particle3DTest::TearDown();
    }

    // A live record in the technique's visual pool.
    PUParticle3D* add(const Vec3& position, float width = 1.0f, float height = 1.0f, float depth = 1.0f)
    {
        ParticlePool& pool = system->getVisualPool();
        // One spare record goes in, then createData() makes a spare record live. After a release
        // the pool holds other spares too, so the record to fill is the one createData() returns
        // and not necessarily the one just added. The cast relies on the pool holding nothing but
        // PUParticle3D records.
        pool.addData(std::make_unique<PUParticle3D>());
        auto* particle = static_cast<PUParticle3D*>(pool.createData());
        particle->position = position;
        particle->width = width;
        particle->height = height;
        particle->depth = depth;
        return particle;
    }

    std::vector<Vec3> positions(const std::vector<PUVertex>& vertices, std::size_t from, std::size_t count)
    {
        std::vector<Vec3> result;
        for (std::size_t i = from; i < from + count && i < vertices.size(); ++i)
            result.push_back(vertices[i].position);
        return result;
    }

    // Filled through add(). The beam test loads a system of its own from a script instead, because
    // it needs an emitter and a running technique.
    RefPtr<PUParticleSystem3D> system;
};

// ---- Quads ----------------------------------------------------------------------------------------------

TEST_F(PURenderTest, QuadCornersFollowTheOriginAndTheIndexPattern)
{
    PUParticle3DQuadRender* quad = PUParticle3DQuadRender::create();
    // Width and height differ, so a layout that swaps them cannot pass.
    PUParticle3D* particle = add(Vec3(10, 0, 0), 2.0f, 4.0f);
    particle->color = Vec4(0.2f, 0.4f, 0.6f, 0.8f);
    struct Case
    {
        int origin;
        Vec3 corners[4];
    };
    // Corners run lower left, lower right, upper left, upper right. For the 2 x 4 particle at x =
    // 10, CENTER spans x from 9 to 11 and y from -2 to 2. TOP_LEFT puts the position at the top
    // left corner, so x runs from 10 to 12 and y from -4 to 0; BOTTOM_RIGHT gives x from 8 to 10
    // and y from 0 to 4.
    const Case cases[] = {
        {PUParticle3DQuadRender::CENTER, {{9, -2, 0}, {11, -2, 0}, {9, 2, 0}, {11, 2, 0}}},
        {PUParticle3DQuadRender::TOP_LEFT, {{10, -4, 0}, {12, -4, 0}, {10, 0, 0}, {12, 0, 0}}},
        {PUParticle3DQuadRender::BOTTOM_RIGHT, {{8, 0, 0}, {10, 0, 0}, {8, 4, 0}, {10, 4, 0}}},
        // An origin that names none is taken as the top left.
        {42, {{10, -4, 0}, {12, -4, 0}, {10, 0, 0}, {12, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        quad->setOrigin(c.origin);
        // The identity camera has right along +x and up along +y. The same render is built once
        // per case, so a size of 4 also shows that a build replaces the earlier vertices and does
        // not append to them.
        ASSERT_EQ(quad->buildQuads(system.get(), Mat4::IDENTITY), 1u);
        ASSERT_EQ(quad->getVertices().size(), 4u);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(::testing::Message() << "origin " << c.origin << " vertex " << i);
            expectNear(quad->getVertices()[i].position, c.corners[i], "corner");
            EXPECT_FLOAT_EQ(quad->getVertices()[i].color.w, 0.8f);
        }
    }
    // Both triangles share the diagonal from lower left (0) to upper right (3) and run
    // counter-clockwise as seen from +z. Reversing one of them would make it face away from the
    // other and fall to culling.
    EXPECT_EQ(quad->getIndices(), (std::vector<std::uint16_t>{0, 1, 3, 0, 3, 2}));
    // The coordinates belong to the corner and not to the origin: v grows upwards, so the lower
    // left vertex has (0, 0) even after the last case moved the quad.
    const auto& uv = quad->getVertices();
    expectNear(uv[0].uv, {0, 0}, "lower left");
    expectNear(uv[3].uv, {1, 1}, "upper right");
}

TEST_F(PURenderTest, BillboardTypesTurnTheQuad)
{
    PUParticle3DQuadRender* quad = PUParticle3DQuadRender::create();
    PUParticle3D* particle = add(Vec3(10, 0, 0), 2.0f, 4.0f);
    // The length of 3 is deliberate: the corners below come out at the plain width and height, so
    // the direction has to be normalized before use.
    particle->direction = Vec3(3, 0, 0);

    // Oriented self: up along the direction, right = direction x camera direction.
    quad->setBillboardType(PUParticle3DQuadRender::ORIENTED_SELF);
    quad->buildQuads(system.get(), Mat4::IDENTITY);
    // Up is +x, so the height of 4 spans x from 8 to 12. Right comes out as -y, which puts the
    // lower left vertex at y = 1 and the upper right one at y = -1.
    expectNear(quad->getVertices()[0].position, {8, 1, 0}, "oriented self");
    expectNear(quad->getVertices()[3].position, {12, -1, 0}, "oriented self");

    // Oriented shape: up along the vector part of the particle's orientation.
    quad->setBillboardType(PUParticle3DQuadRender::ORIENTED_SHAPE);
    // The first three components are the vector part, here (1, 0, 0). That is the same up axis as
    // before, hence the same corner.
    particle->orientation = Quaternion(1, 0, 0, 0);
    quad->buildQuads(system.get(), Mat4::IDENTITY);
    expectNear(quad->getVertices()[0].position, {8, 1, 0}, "oriented shape");

    // Oriented common: the common direction for all.
    quad->setBillboardType(PUParticle3DQuadRender::ORIENTED_COMMON);
    // Up is +y again and right is +x, which gives the unturned quad. The particle still has its
    // own direction along x, so the result also shows that this type ignores it.
    quad->setCommonDirection(Vec3(0, 5, 0));
    quad->buildQuads(system.get(), Mat4::IDENTITY);
    expectNear(quad->getVertices()[0].position, {9, -2, 0}, "oriented common");

    // Perpendicular types face along a direction and draw both sides.
    EXPECT_TRUE(quad->getDrawState().getStateBlock().isCullFace());
    // Culling changes in the setter itself, before any build. Going back to POINT further down has
    // to turn it on again, or the state of the earlier type would stick.
    quad->setBillboardType(PUParticle3DQuadRender::PERPENDICULAR_COMMON);
    EXPECT_FALSE(quad->getDrawState().getStateBlock().isCullFace());
    // A quad facing along z lies in the plane z = 0, where the particle is, so all four vertices
    // must have z = 0.
    quad->setCommonDirection(Vec3(0, 0, 1));
    quad->buildQuads(system.get(), Mat4::IDENTITY);
    for (const PUVertex& vertex : quad->getVertices())
        EXPECT_NEAR(vertex.position.z, 0.0f, 1e-5f);
    quad->setBillboardType(PUParticle3DQuadRender::PERPENDICULAR_SELF);
    particle->direction = Vec3(0, 0, 2);
    quad->buildQuads(system.get(), Mat4::IDENTITY);
    for (const PUVertex& vertex : quad->getVertices())
        EXPECT_NEAR(vertex.position.z, 0.0f, 1e-5f) << "the quad lies across its direction";
    quad->setBillboardType(PUParticle3DQuadRender::POINT);
    EXPECT_TRUE(quad->getDrawState().getStateBlock().isCullFace());

    // A camera turned half a turn about y faces the quad from behind: right runs along -x.
    Mat4 turned;
    Mat4::createRotation(Vec3(0, 1, 0), 2.0f * kHalfPi, &turned);
    quad->buildQuads(system.get(), turned);
    // With right along -x the lower left corner is 10 + 1 = 11 in x; up is unchanged, so y stays
    // at -2.
    expectNear(quad->getVertices()[0].position, {11, -2, 0}, "camera behind");
}

TEST_F(PURenderTest, AtlasCellsAndTextureRotation)
{
    PUParticle3DQuadRender* quad = PUParticle3DQuadRender::create();
    PUParticle3D* particle = add(Vec3(), 1.0f, 1.0f);
    quad->setTextureCoordsRows(2);
    quad->setTextureCoordsColumns(4);
    struct Cell
    {
        std::uint16_t coordinate;
        Vec2 lowerLeft;
        Vec2 upperRight;
    };
    // Cells are counted along the rows from the top, while v grows upwards. With 4 columns and 2
    // rows, cell 5 is column 1 of the second row: u from 0.25 to 0.5 and v from 0 to 0.5. Cell 0
    // is in the top row, so its v runs from 0.5 to 1.
    for (const Cell& cell : {Cell{5, {0.25f, 0.0f}, {0.5f, 0.5f}}, Cell{0, {0.0f, 0.5f}, {0.25f, 1.0f}},
                             Cell{7, {0.75f, 0.0f}, {1.0f, 0.5f}}})
    {
        particle->textureCoordsCurrent = cell.coordinate;
        quad->buildQuads(system.get(), Mat4::IDENTITY);
        // The build writes the cell's corners back into the particle record, and the vertices
        // carry the same values.
        expectNear(particle->lowerLeftUV, cell.lowerLeft, "lower left");
        expectNear(particle->upperRightUV, cell.upperRight, "upper right");
        expectNear(quad->getVertices()[0].uv, cell.lowerLeft, "first vertex");
    }

    // Texture rotation turns the coordinates about the cell centre, not the corners.
    quad->setTextureCoordsRows(1);
    quad->setTextureCoordsColumns(1);
    // The record still holds the corners of cell 7 from the last build, so they are set back to
    // the whole texture.
    particle->lowerLeftUV = Vec2(0, 0);
    particle->upperRightUV = Vec2(1, 1);
    particle->zRotation = kHalfPi;
    quad->buildQuads(system.get(), Mat4::IDENTITY);
    // A quarter turn about (0.5, 0.5) takes (0, 0) to (0, 1).
    expectNear(quad->getVertices()[0].uv, {0, 1}, "turned texture");
    expectNear(quad->getVertices()[0].position, {-0.5f, -0.5f, 0}, "corner unturned");

    // Vertex rotation turns the corners instead, leaving the coordinates.
    quad->setRotateType(PUParticle3DQuadRender::VERTEX);
    // A square turned by a quarter has the same absolute corner values as before, so the sides are
    // made unequal. The corner (-1, -2) then ends with 2 in x and 1 in y; the absolute values
    // leave the sense of the turn open.
    particle->width = 2.0f;
    particle->height = 4.0f;
    quad->buildQuads(system.get(), Mat4::IDENTITY);
    expectNear(quad->getVertices()[0].uv, {0, 0}, "coordinates unturned");
    const Vec3 corner = quad->getVertices()[0].position;
    EXPECT_NEAR(std::fabs(corner.x), 2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(corner.y), 1.0f, 1e-4f);
}

TEST_F(PURenderTest, QuadsStopAtTheirLimitAndDrawOnceThroughTheDevice)
{
    PUParticle3DQuadRender* quad = PUParticle3DQuadRender::create();
    for (int i = 0; i < 3; ++i)
        add(Vec3(static_cast<float>(i), 0, 0));
    // Three particles are live but the caller allows two, so 2 x 4 vertices and 2 x 6 indices are
    // built.
    EXPECT_EQ(quad->buildQuads(system.get(), Mat4::IDENTITY, 2), 2u);
    EXPECT_EQ(quad->getVertices().size(), 8u);
    EXPECT_EQ(quad->getIndices().size(), 12u);
    // A quad costs four vertices and six indices, and the class limit has to respect both 16-bit
    // bounds at once.
    EXPECT_LE(PUParticle3DQuadRender::MAX_QUADS * 6, PU_MAX_INDEX_ENTRIES);
    EXPECT_LE(PUParticle3DQuadRender::MAX_QUADS * 4, PU_MAX_INDEXED_VERTICES);

    Renderer* renderer = director->getRenderer();
    // Clears what was recorded earlier, so the count below covers this frame alone.
    kiln::test::recording().clear();
    renderer->beginFrame();
    quad->render(renderer, Mat4::IDENTITY, system.get());
    renderer->render();
    renderer->endFrame();
    const auto draws = kiln::test::recording().ofKind(platform::metal::RecordKind::DRAW_INDEXED_PRIMITIVES);
    ASSERT_EQ(draws.size(), 1u) << kiln::test::recording().describe();
    // All three quads share one draw: 3 x 6 = 18 indices.
    EXPECT_EQ(draws[0]->draw.indexCount, 18u);
    EXPECT_EQ(draws[0]->draw.indexType, platform::metal::IndexType::UInt16);

    // A render that is not visible, or a system without particles, draws nothing.
    kiln::test::recording().clear();
    // The render still holds the three quads of the last frame. Neither an empty system nor a null
    // one may cause those old buffers to be drawn again.
    RefPtr<PUParticleSystem3D> empty(PUParticleSystem3D::create());
    renderer->beginFrame();
    quad->render(renderer, Mat4::IDENTITY, empty.get());
    quad->render(renderer, Mat4::IDENTITY, nullptr);
    renderer->render();
    renderer->endFrame();
    EXPECT_EQ(kiln::test::recording().draws().size(), 0u);
}

// ---- Boxes and spheres ----------------------------------------------------------------------------------

TEST_F(PURenderTest, BoxesTakeEachParticlesExtentAndOnlyTheLiveOnesAreDrawn)
{
    PUParticle3DBoxRender* box = PUParticle3DBoxRender::create();
    // Three different extents show which one goes to which axis.
    add(Vec3(), 2.0f, 4.0f, 6.0f);
    for (int i = 0; i < 4; ++i)
        add(Vec3(static_cast<float>(i), 0, 0));
    ASSERT_EQ(box->buildBoxes(system.get(), Mat4::IDENTITY, 5), 5u);
    // The first vertex is half the extent away on the near side, (-1, -2, 3), and the eighth is
    // the opposite corner, (1, 2, -3).
    expectNear(box->getVertices()[0].position, {-1, -2, 3}, "first corner");
    expectNear(box->getVertices()[7].position, {1, 2, -3}, "last corner");
    const std::size_t indices = box->getIndices().size();
    // Six faces of two triangles make 36 indices per box. With 8 vertices per box, five boxes use
    // the indices 0 to 39.
    EXPECT_EQ(indices, 5u * 36u);
    EXPECT_LT(*std::max_element(box->getIndices().begin(), box->getIndices().end()), 40);

    // Two records go back to the pool: the next build covers three boxes.
    ParticlePool& pool = system->getVisualPool();
    int released = 0;
    // walk() hands each live record to the function with a callback that returns it to the pool.
    // The limit passed to the next build is still 5, so the count of 3 comes from the live
    // records.
    pool.walk(
        [&](Particle3D*, auto&& release)
        {
            if (released++ < 2)
                release();
        });
    EXPECT_EQ(box->buildBoxes(system.get(), Mat4::IDENTITY, 5), 3u);

    // More live particles than 16-bit indices reach are cut at the limit.
    for (int i = 0; i < 2000; ++i)
        add(Vec3());
    // There are 3 + 2000 = 2003 live records and the caller allows 4000, so the class's own bound
    // decides.
    EXPECT_EQ(box->buildBoxes(system.get(), Mat4::IDENTITY, 4000), PUParticle3DBoxRender::MAX_BOXES);
    EXPECT_LE(box->getIndices().size(), PU_MAX_INDEX_ENTRIES);
}

TEST_F(PURenderTest, SpheresAreOneTemplateScaledAndPlacedPerParticle)
{
    PUSphereRender* sphere = PUSphereRender::create();
    EXPECT_EQ(sphere->getVerticesPerSphere(), 289u);
    EXPECT_EQ(sphere->getIndicesPerSphere(), 1632u);
    // Width is 4 while height and depth stay 1. The sphere still reaches from y = 0 to y = 4
    // around its centre at y = 2, so the width gives the diameter along y as well.
    add(Vec3(1, 2, 3), 4.0f);
    ASSERT_EQ(sphere->buildSpheres(system.get(), Mat4::IDENTITY, 1), 1u);
    expectNear(sphere->getVertices()[0].position, {1, 4, 3}, "top of the sphere");
    expectNear(sphere->getVertices()[0].uv, {0, 1}, "top coordinate");
    // 288 is the last of the sphere's 289 vertices.
    expectNear(sphere->getVertices()[288].position, {1, 0, 3}, "bottom of the sphere");

    // The bound depends on the size of the template, so it is asked from the object and then
    // checked against both 16-bit limits.
    const std::size_t limit = sphere->getMaxSpheres();
    EXPECT_LE(limit * 289, PU_MAX_INDEXED_VERTICES);
    EXPECT_LE(limit * 1632, PU_MAX_INDEX_ENTRIES);
    for (std::size_t i = 0; i < limit + 10; ++i)
        add(Vec3());
    EXPECT_EQ(sphere->buildSpheres(system.get(), Mat4::IDENTITY, limit + 10), limit);
    const std::size_t vertices = sphere->getVertices().size();
    // An index past the end would make the draw read outside the vertex buffer. ASSERT stops at
    // the first bad one, as the list is long.
    for (std::uint16_t index : sphere->getIndices())
        ASSERT_LT(index, vertices);
}

TEST_F(PURenderTest, ModelsAreMadeForTheQuotaAndScaledByTheParticleOverAFlatBox)
{
    const std::vector<std::uint8_t> bytes = writeK3b(staticTexturedModel(), 0, 9);
    // The fixture made this folder the resource root, so the render can open the file by its bare
    // name.
    folder.write("quad.k3b", std::string(bytes.begin(), bytes.end()));
    // One particle is live, yet three models are expected after the first render: the count
    // follows the quota and not the live particles.
    system->setParticleQuota(3);
    RefPtr<PUParticle3DModelRender> model(PUParticle3DModelRender::create("quad.k3b"));
    PUParticle3D* particle = add(Vec3(1, 2, 3), 10.0f, 4.0f, 6.0f);
    Renderer* renderer = director->getRenderer();
    model->render(renderer, Mat4::IDENTITY, system.get());
    ASSERT_EQ(model->getModels().size(), 3u);
    // The quad is 2 x 2 and flat: its depth counts 1, so no scale is infinite.
    expectNear(model->getModelSize(), {2, 2, 1}, "model size");
    const Mat4& placed = model->getModels()[0]->getModelViewTransform();
    // Each scale is the particle's extent over the model's size: 10 / 2 = 5, 4 / 2 = 2 and 6 / 1 =
    // 6. Elements 12 to 14 of the matrix hold the translation.
    EXPECT_NEAR(placed.m[0], 5.0f, 1e-4f);
    EXPECT_NEAR(placed.m[5], 2.0f, 1e-4f);
    EXPECT_NEAR(placed.m[10], 6.0f, 1e-4f);
    EXPECT_NEAR(placed.m[12], particle->position.x, 1e-4f);
    // The model's own node sits 2 behind its origin, scaled with the rest: 3 + 6 x -2.
    EXPECT_NEAR(placed.m[14], -9.0f, 1e-4f);

    // Holding a reference keeps the old model alive past reset(). Otherwise a new model could be
    // allocated at the same address and the comparison below would fail by chance.
    const RefPtr<MeshRenderer> first = model->getModels()[0];
    // reset() drops the models, and the next render makes a full new set.
    model->reset();
    EXPECT_TRUE(model->getModels().empty());
    model->render(renderer, Mat4::IDENTITY, system.get());
    ASSERT_EQ(model->getModels().size(), 3u);
    EXPECT_NE(model->getModels()[0], first);

    // A model that does not load draws nothing and stays hidden.
    RefPtr<PUParticle3DModelRender> missing(PUParticle3DModelRender::create("nowhere.k3b"));
    missing->render(renderer, Mat4::IDENTITY, system.get());
    EXPECT_TRUE(missing->getModels().empty());
}

// ---- Chains, beams and trails ---------------------------------------------------------------------------

TEST(PUBillboardChainTest, ARingOfElementsDropsItsOldestAndIndexesItsStrip)
{
    PUBillboardChain chain("", 3, 1);
    const auto element = [](float x)
    { return PUBillboardChain::Element(Vec3(x, 0, 0), 2.0f, 0.0f, Vec4(1, 1, 1, 1), Quaternion()); };
    // The ring holds three elements, so the fourth overwrites the one at x = 1. Index 0 is the
    // newest: the order is then 4, 3, 2.
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        chain.addChainElement(0, element(x));
    ASSERT_EQ(chain.getNumChainElements(0), 3u);
    EXPECT_FLOAT_EQ(chain.getChainElement(0, 0).position.x, 4.0f);
    EXPECT_FLOAT_EQ(chain.getChainElement(0, 2).position.x, 2.0f);
    chain.removeChainElement(0);
    EXPECT_EQ(chain.getNumChainElements(0), 2u);
    // Chains that do not exist are left alone.
    chain.addChainElement(7, element(0.0f));
    chain.removeChainElement(7);
    EXPECT_EQ(chain.getNumChainElements(7), 0u);
    // Removing from a chain already empty has to leave the count at 0 and not wrap it round.
    chain.clearChain(0);
    chain.removeChainElement(0);
    EXPECT_EQ(chain.getNumChainElements(0), 0u);

    PUBillboardChain strip("", 4, 1);
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f})
        strip.addChainElement(0, element(x));
    strip.updateIndexBuffer();
    // Element e owns the vertices 2e and 2e + 1, and each pair of neighbours is joined by two
    // triangles. Four elements give three joints: 3 x 6 = 18 indices, the middle joint being 2, 3,
    // 4 and 3, 5, 4.
    const std::vector<std::uint16_t> expected{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6, 5, 7, 6};
    // The buffer may be longer than what is in use. getIndexCount() gives the used part, and only
    // that part is compared.
    ASSERT_GE(strip.getIndices().size(), expected.size());
    EXPECT_EQ(strip.getIndexCount(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), strip.getIndices().begin()));

    // Seen from a camera on +z, a chain along x is width / 2 either side in y.
    Mat4 camera;
    Mat4::createTranslation(Vec3(0, 0, 50), &camera);
    strip.updateVertexBuffer(camera);
    ASSERT_GE(strip.getVertices().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(std::fabs(strip.getVertices()[i].position.y), 1.0f, 1e-4f) << i;

    // The texture's length now runs along v, so u tells the two sides of the strip apart: 0 on
    // one, 1 on the other.
    strip.setTextureCoordDirection(PUBillboardChain::TCD_V);
    strip.updateVertexBuffer(camera);
    EXPECT_FLOAT_EQ(strip.getVertices()[0].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(strip.getVertices()[1].uv.x, 1.0f);
}

TEST(PUBillboardChainTest, OnlyTheChainsSixteenBitIndicesReachAreDrawn)
{
    PUBillboardChain chain("", 100, 200);
    // The cap is counted in elements but applied in whole chains, so a chain is never drawn in
    // part. All 200 full chains would need 200 x 99 x 6 = 118800 indices.
    EXPECT_EQ(chain.getDrawnChainCount(), PUBillboardChain::MAX_DRAWN_ELEMENTS / 100);
    for (std::size_t c = 0; c < 200; ++c)
        for (int e = 0; e < 100; ++e)
            chain.addChainElement(c, PUBillboardChain::Element(Vec3(static_cast<float>(e), 0, 0), 1.0f, 0.0f,
                                                               Vec4(1, 1, 1, 1), Quaternion()));
    chain.updateIndexBuffer();
    chain.updateVertexBuffer(Mat4::IDENTITY);
    EXPECT_LE(chain.getIndexCount(), PU_MAX_INDEX_ENTRIES);
    const std::size_t vertices = chain.getVertices().size();
    EXPECT_LE(vertices, PU_MAX_INDEXED_VERTICES);
    for (std::size_t i = 0; i < chain.getIndexCount(); ++i)
        ASSERT_LT(chain.getIndices()[i], vertices) << i;
}

TEST_F(PURenderTest, BeamPointsJumpOrMoveTowardsPlacesBesideTheLineAndAreClampedToOneHundred)
{
    RefPtr<PUBeamRender> clamped(PUBeamRender::create());
    clamped->setNumberOfSegments(500);
    EXPECT_EQ(clamped->getNumberOfSegments(), 100u);

    // Draws of a seeded source, so the random directions across the line are not all zero.
    PUSeededRandomSource seeded(3);
    // Declared after the source it installs, so it is destroyed first and puts the fixture's
    // source back while this one still exists.
    RandomSourceScope seededScope(&seeded);
    // The particles stay at x = 6, as their velocity is 0. Two segments put two inner points on
    // the line from the origin, at x = 2 and x = 4. Forced emission matters: a rate of 2 over the
    // single frame of 0.1 seconds would not otherwise give both particles.
    PUParticleSystem3D* beams = load("scripts/beam.pu", R"(system beams
{
    technique t
    {
        visual_particle_quota 2
        emitter Point p
        {
            position 6 0 0
            emission_rate 2
            force_emission true
            velocity 0
            time_to_live 100
        }
        renderer Beam
        {
            number_of_segments 2
            beam_jump_segments true
            beam_deviation 0.5
            update_interval 0
        }
    }
}
)");
    PUParticleSystem3D* t = technique(beams);
    ASSERT_NE(t, nullptr);
    // The renderer belongs to the technique, a child of the loaded system, and not to the system
    // itself.
    auto* beam = dynamic_cast<PUBeamRender*>(t->getRender());
    ASSERT_NE(beam, nullptr);
    beams->startParticleSystem();
    advance(beams, 0.1f);
    ASSERT_EQ(t->getVisualPool().getActiveCount(), 2u);
    EXPECT_EQ(beam->getFreeVisualDataCount(), 0u) << "both beams are in use";
    auto* particle = static_cast<PUParticle3D*>(t->getVisualPool().getActiveDataList().front().get());
    // The visual data is whatever the technique's render attached to the particle; the cast relies
    // on that render being the beam checked above.
    auto* data = static_cast<PUParticle3DBeamVisualData*>(particle->visualData);
    ASSERT_NE(data, nullptr);
    for (std::size_t i = 0; i < 2; ++i)
    {
        // A third and two thirds of the way, moved the deviation across the line.
        const Vec3 offset = data->half[i] - Vec3(2.0f * static_cast<float>(i + 1), 0, 0);
        EXPECT_NEAR(offset.x, 0.0f, 1e-4f) << i;
        // The sideways move is exactly the script's beam_deviation of 0.5, whatever direction was
        // drawn.
        EXPECT_NEAR(offset.length(), 0.5f, 1e-4f) << i;
        expectNear(data->half[i], data->destinationHalf[i], "jumped");
    }

    // Without jumping a point goes the part of the way the frame's seconds give.
    beam->setJump(false);
    // Copied by value, since the update moves data->half in place. The destination is read after
    // the call, so the expected point is measured against the place the call left there.
    const Vec3 before = data->half[0];
    beam->updateRender(particle, true, 0.5f);
    expectNear(data->half[0], before + (data->destinationHalf[0] - before) * 0.5f, "half way");
    beams->stopParticleSystem();
}

TEST(PURibbonTrailTest, ChainsAreHandedOutAndEachTrailFadesOnItsOwnTimer)
{
    PURibbonTrail trail("", 20, 0);
    trail.setTrailLength(100.0f);
    // The length is shared out over the 20 elements: 100 / 20 = 5, and its square is 25.
    EXPECT_FLOAT_EQ(trail.getElementLength(), 5.0f);
    EXPECT_FLOAT_EQ(trail.getSquaredElementLength(), 25.0f);
    trail.setNumberOfChains(3);
    // Free chains are taken from the back of the list, so the first node gets chain 0.
    EXPECT_EQ(trail.getFreeChains(), (std::vector<std::size_t>{2, 1, 0}));
    RefPtr<Node> nodes[4] = {RefPtr<Node>(Node::create()), RefPtr<Node>(Node::create()),
                             RefPtr<Node>(Node::create()), RefPtr<Node>(Node::create())};
    for (auto& node : nodes)
        trail.addNode(node.get());
    EXPECT_EQ(trail.getChainIndexForNode(nodes[0].get()), 0u);
    // No chain was left for the fourth node.
    EXPECT_EQ(trail.getNodes().size(), 3u);
    RefPtr<Node> stranger(Node::create());
    trail.removeNode(stranger.get());
    EXPECT_EQ(trail.getNodes().size(), 3u);
    trail.removeNode(nodes[1].get());
    // The chain of the removed node goes back to the free list. A node that was never added
    // changes nothing.
    EXPECT_EQ(trail.getFreeChains(), (std::vector<std::size_t>{1}));

    // Two trails with the same fading: time spent by one never fades the other.
    PURibbonTrail first("", 20, 1);
    PURibbonTrail second("", 20, 1);
    RefPtr<Node> a(Node::create());
    RefPtr<Node> b(Node::create());
    for (auto [trailOf, node] : {std::pair{&first, a.get()}, std::pair{&second, b.get()}})
    {
        // Width and fading are set before the node is added, because adding it lays down the first
        // two elements with the initial width.
        trailOf->setInitialWidth(0, 1.0f);
        trailOf->setWidthChange(0, 2.0f);
        trailOf->addNode(node);
        ASSERT_EQ(trailOf->getNumChainElements(0), 2u);
    }
    first.update(0.6f);
    second.update(0.1f);
    // If the two trails shared a timer, the 0.6 seconds given to the first would show up here as a
    // narrower tail.
    EXPECT_FLOAT_EQ(second.getChainElement(0, 1).width, 1.0f);
    first.update(0.1f);
    // The tail has lost 0.2, which is the width change of 2.0 times the 0.1 of this second update
    // and not times the 0.7 passed in total. Element 0, the head, keeps its full width.
    EXPECT_NEAR(first.getChainElement(0, 1).width, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(first.getChainElement(0, 0).width, 1.0f);
    EXPECT_FLOAT_EQ(second.getChainElement(0, 1).width, 1.0f);
}

} // namespace
} // namespace kiln::testing
