/*
 * Checks the vertices a draw node collects for triangles, points and lines, on the CPU and in the
 * device buffers, and the draw calls they turn into. The tests add primitives to a fresh node made
 * by the fixture, then compare a stream's array and count with what its draw command and vertex
 * buffer hold. The Metal device is a recording one, so buffer bytes can be read back and issued
 * draws listed. The rendering test clears that recording before a frame it counts, so that earlier
 * draws do not mix in.
 */
#include "engine/2d/DrawNode.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/metal/BufferMTL.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::SceneGraphTest;

class DrawNodeTest : public SceneGraphTest
{
protected:
    // The device has to be in place before the node is created, because creation already makes a
    // vertex buffer for each stream. A failed assertion here is fatal, so Google Test skips the
    // test body and no test runs with a null node.
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        kiln::test::useRecordingDevice(64, 64);
        node = DrawNode::create(2.0f);
        ASSERT_NE(node, nullptr);
    }
    // The device goes last, so whatever the scene graph tears down can still reach it.
    void TearDown() override
    {
        node = nullptr;
        SceneGraphTest::TearDown();
        kiln::test::releaseDevice();
    }

    // The vertices the stream's device buffer holds, as far as the stream uses them.
    static std::vector<DrawNode::Vertex> uploaded(const DrawNode::Stream& stream)
    {
        // The unchecked cast holds because the fixture's device is a Metal one. Only count
        // vertices are copied, not the whole capacity, which keeps the spare tail of the buffer
        // out of the comparisons.
        auto* buffer = static_cast<backend::BufferMTL*>(stream.command.getVertexBuffer());
        std::vector<DrawNode::Vertex> vertices(static_cast<std::size_t>(stream.count));
        std::memcpy(vertices.data(), buffer->getMTLBuffer()->contents(),
                    vertices.size() * sizeof(DrawNode::Vertex));
        return vertices;
    }

    // Reads the CPU array, where uploaded() reads the device copy; a test that must prove the
    // upload needs the latter.
    static std::vector<Vec2> positions(const DrawNode::Stream& stream)
    {
        std::vector<Vec2> out;
        for (int i = 0; i < stream.count; ++i)
            out.push_back(stream.vertices[static_cast<std::size_t>(i)].position);
        return out;
    }

    // A plain pointer that adds no reference, valid from SetUp to TearDown.
    DrawNode* node = nullptr;
};

TEST_F(DrawNodeTest, StartsEmptyWithItsInitialCapacities)
{
    EXPECT_EQ(node->getTriangles().capacity, 512);
    EXPECT_EQ(node->getPoints().capacity, 64);
    EXPECT_EQ(node->getLines().capacity, 256);
    for (const DrawNode::Stream* stream : {&node->getTriangles(), &node->getPoints(), &node->getLines()})
    {
        EXPECT_EQ(stream->count, 0);
        ASSERT_NE(stream->command.getVertexBuffer(), nullptr);
        // A vertex is 20 bytes: two position floats (8), four colour bytes (4) and two texture
        // floats (8). The buffers have their full size from the start, so the triangle one holds
        // 512 x 20 = 10240 bytes while its draw count is still 0.
        EXPECT_EQ(stream->command.getVertexBuffer()->getSize(),
                  static_cast<std::size_t>(stream->capacity) * 20);
        EXPECT_EQ(stream->command.getVertexDrawCount(), 0u);
    }
    EXPECT_EQ(node->getBlendFunc(),
              (BlendFunc{backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA}));
}

TEST_F(DrawNodeTest, ArraysAtLeastDoubleAndTheirBuffersKeepEveryVertex)
{
    const Color4B red(255, 0, 0, 255);
    std::vector<int> capacities;
    for (int i = 0; i < 300; ++i)
    {
        node->drawLine(Vec2(static_cast<float>(i), 0), Vec2(static_cast<float>(i), 1), red);
        if (capacities.empty() || capacities.back() != node->getLines().capacity)
            capacities.push_back(node->getLines().capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int>{256, 512, 1024}));
    const DrawNode::Stream& lines = node->getLines();
    ASSERT_EQ(lines.count, 600);
    EXPECT_EQ(lines.command.getVertexBuffer()->getSize(), 1024u * 20);
    EXPECT_EQ(lines.command.getVertexDrawCount(), 600u);
    // Reading the device copy shows that vertices written before either growth were carried into
    // the larger buffer, not just those added since.
    const std::vector<DrawNode::Vertex> gpu = uploaded(lines);
    for (int i = 0; i < 300; ++i)
    {
        EXPECT_EQ(gpu[2 * i].position, Vec2(static_cast<float>(i), 0)) << i;
        EXPECT_EQ(gpu[2 * i + 1].position, Vec2(static_cast<float>(i), 1)) << i;
        EXPECT_EQ(gpu[2 * i].color, red);
    }

    // One append larger than the capacity grows by what it needs.
    std::vector<Vec2> many(2000, Vec2(1, 1));
    // 2000 closed points make 2000 segments, so 4000 vertices on top of the 600 in use. Doubling
    // to 2048 would not do, so the array grows by the larger of its capacity and the append: 1024
    // + 4000 = 5024, a little more than the 4600 in use.
    node->drawPoly(many.data(), static_cast<int>(many.size()), true, red);
    EXPECT_EQ(node->getLines().capacity, 1024 + 4000);
    EXPECT_EQ(node->getLines().count, 4600);
}

TEST_F(DrawNodeTest, PrimitivesAppendTheirVertices)
{
    const Color4B c(10, 20, 30, 40);
    node->drawPoint(Vec2(3, 4), 7.0f, c);
    const DrawNode::Vertex point = node->getPoints().vertices[0];
    EXPECT_EQ(point.position, Vec2(3, 4));
    EXPECT_EQ(point.texCoords.u, 7.0f) << "the point size rides in u";
    EXPECT_EQ(point.texCoords.v, 0.0f);
    EXPECT_EQ(uploaded(node->getPoints())[0].texCoords.u, 7.0f);

    const Vec2 tri[] = {{0, 0}, {10, 0}, {10, 10}};
    // The point went to its own stream, so the lines are still empty here. An open run of n points
    // gives n - 1 segments and a closed one n, and neighbouring segments repeat their common
    // point: three points give 4 and 6 vertices.
    node->drawPoly(tri, 3, false, c);
    EXPECT_EQ(positions(node->getLines()), (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 0}, {10, 10}}));
    node->clear();
    node->drawPoly(tri, 3, true, c);
    EXPECT_EQ(positions(node->getLines()),
              (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 0}}));
    node->clear();
    node->drawPoly(tri, 1, false, c);
    EXPECT_EQ(node->getLines().count, 0) << "one open point is no segment";
    node->drawPoly(tri, 1, true, c);
    EXPECT_EQ(node->getLines().count, 2) << "closed, it is a segment back to itself";
}

TEST_F(DrawNodeTest, PolygonsFillAsFansAndOutlineWithMitres)
{
    const Vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Color4B fill(0, 0, 255, 255);
    const Color4B border(255, 255, 255, 255);
    // An outline is added when the width is above zero and the border colour has some alpha. The
    // fill takes (4 - 2) x 3 = 6 vertices and the outline 4 edges x 6 = 24, hence 30 in the last
    // case.
    struct Case
    {
        float width;
        Color4B border;
        int vertices;
    };
    const Case cases[] = {
        {0.0f, border, 6},
        {1.0f, Color4B(255, 255, 255, 0), 6},
        {-1.0f, border, 6},
        {1.0f, border, 30},
    };
    for (const Case& c : cases)
    {
        node->clear();
        node->drawPolygon(square, 4, fill, c.width, c.border);
        EXPECT_EQ(node->getTriangles().count, c.vertices) << c.width << " " << int(c.border.a);
    }
    // Looks at what the last case left in the node, so the outlined square has to stay last in the
    // list. Vertices 0 to 5 are the fill and the outline starts at 6.
    const DrawNode::Stream& triangles = node->getTriangles();
    EXPECT_EQ(positions(triangles)[0], Vec2(0, 0));
    EXPECT_EQ(positions(triangles)[4], Vec2(10, 10)) << "the fan's second triangle";
    // The border straddles each corner by the width along its mitre: corner (0, 0) of the square with
    // width 1 gives (-1, -1) and (1, 1); its edge to (10, 0) carries that edge's normal (0, 1).
    const DrawNode::Vertex& inner = triangles.vertices[6];
    const DrawNode::Vertex& outer = triangles.vertices[10];
    EXPECT_EQ(inner.position, Vec2(-1, -1));
    EXPECT_EQ(outer.position, Vec2(1, 1));
    EXPECT_EQ(inner.color, border);
    // v is the y of the edge normal (0, 1), with its sign turned on the (-1, -1) side, so it runs
    // from -1 to 1 across the border.
    EXPECT_FLOAT_EQ(inner.texCoords.v, -1.0f);
    EXPECT_FLOAT_EQ(outer.texCoords.v, 1.0f);
    // The edges meeting here have the normals (0, 1) and (-1, 0), so the mitre is (-1, 1) and (10,
    // 0) moves to (9, 1).
    EXPECT_EQ(triangles.vertices[8].position, Vec2(9, 1)) << "corner (10, 0) along its own mitre";
}

TEST_F(DrawNodeTest, DegeneratePolygonsAreIgnoredOrStayFinite)
{
    ScopedLogCapture capture;
    const Vec2 two[] = {{0, 0}, {5, 5}};
    node->drawPolygon(two, 2, Color4B(1, 1, 1, 1), 1.0f, Color4B(1, 1, 1, 255));
    // A null array is turned down even when the count is valid, and the polyline calls below cover
    // zero and negative counts. None of them may leave a vertex behind.
    node->drawPolygon(nullptr, 3, Color4B(1, 1, 1, 1), 1.0f, Color4B(1, 1, 1, 255));
    node->drawPoly(two, 0, true, Color4B(1, 1, 1, 1));
    node->drawPoly(two, -4, false, Color4B(1, 1, 1, 1));
    EXPECT_EQ(node->getTriangles().count, 0);
    EXPECT_EQ(node->getLines().count, 0);
    EXPECT_TRUE(capture.contains("DRAW: a polygon needs at least three points, 2 ignored"));
    EXPECT_TRUE(capture.contains("DRAW: a polyline needs at least one point, -4 ignored"));

    // A spike that turns straight back and a repeated point keep every vertex finite.
    const Vec2 spike[] = {{0, 0}, {10, 0}, {0, 0}, {0, 0}, {0, 10}};
    // A mitre divides by a term that goes to zero where the path turns straight back, and the
    // repeated point gives an edge with no direction. Nothing is left out for that: 3 fan
    // triangles give 9 vertices and 5 edges give 30.
    node->drawPolygon(spike, 5, Color4B(1, 1, 1, 1), 2.0f, Color4B(1, 1, 1, 255));
    ASSERT_EQ(node->getTriangles().count, 9 + 30);
    for (int i = 0; i < node->getTriangles().count; ++i)
    {
        const Vec2& p = node->getTriangles().vertices[static_cast<std::size_t>(i)].position;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
    }
}

TEST_F(DrawNodeTest, ClearKeepsTheBuffersAndRestoresTheLineWidth)
{
    node->setLineWidth(3.0f);
    for (int i = 0; i < 200; ++i)
        node->drawLine(Vec2(0, 0), Vec2(1, 1), Color4B(1, 2, 3, 4));
    // 200 lines need 400 vertices, so the array has already grown from 256 to 512. Finding the
    // same buffer and capacity after clear() shows that it does not fall back to the initial size.
    const backend::Buffer* buffer = node->getLines().command.getVertexBuffer();
    const int capacity = node->getLines().capacity;
    node->clear();
    // 2.0 is the width SetUp passed to create(), which clear() brings back in place of the 3.0 set
    // above.
    EXPECT_EQ(node->getLineWidth(), 2.0f);
    node->drawLine(Vec2(5, 6), Vec2(7, 8), Color4B(9, 9, 9, 9));
    EXPECT_EQ(node->getLines().command.getVertexBuffer(), buffer);
    EXPECT_EQ(node->getLines().command.getVertexDrawStart(), 0u);
    EXPECT_EQ(node->getLines().command.getVertexDrawCount(), 2u);
    EXPECT_EQ(node->getLines().capacity, capacity);
    EXPECT_EQ(node->getLines().count, 2);
    EXPECT_EQ(uploaded(node->getLines())[0].position, Vec2(5, 6)) << "written at vertex 0";
}

TEST_F(DrawNodeTest, DrawsTrianglesPointsAndLinesWithTheirBlend)
{
    attachView(64, 64);
    Renderer* renderer = director->getRenderer();
    renderer->init();
    const Vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    node->drawPolygon(square, 4, Color4B(0, 0, 255, 255), 0, Color4B());
    node->drawPoint(Vec2(1, 1), 4, Color4B(255, 0, 0, 255));
    node->drawLine(Vec2(0, 0), Vec2(5, 5), Color4B(0, 255, 0, 255));
    // Set after the line was added and still expected in the draw: the width belongs to the draw
    // command, not to the vertices.
    node->setLineWidth(3);

    struct Case
    {
        BlendFunc blend;
        backend::BlendFactor source;
        bool opacityModifiesRGB;
    };
    const Case cases[] = {
        {{backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA},
         backend::BlendFactor::ONE,
         true},
        {{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA},
         backend::BlendFactor::SRC_ALPHA,
         false},
    };
    for (const Case& c : cases)
    {
        // The node already holds its primitives, so the new factors must reach all three commands
        // without drawing again. A source factor of ONE means premultiplied colours, where opacity
        // has to scale RGB as well as alpha; with SRC_ALPHA the blend does that scaling.
        node->setBlendFunc(c.blend);
        kiln::test::recording().clear();
        renderer->beginFrame();
        node->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
        renderer->endFrame();
        EXPECT_EQ(node->isOpacityModifyRGB(), c.opacityModifiesRGB);
        for (const DrawNode::Stream* stream : {&node->getTriangles(), &node->getPoints(), &node->getLines()})
        {
            const backend::BlendDescriptor& blend = stream->command.getPipelineDescriptor().blendDescriptor;
            EXPECT_TRUE(blend.blendEnabled);
            EXPECT_EQ(blend.sourceRGBBlendFactor, c.source);
            EXPECT_EQ(blend.sourceAlphaBlendFactor, c.source);
            EXPECT_EQ(blend.destinationRGBBlendFactor, backend::BlendFactor::ONE_MINUS_SRC_ALPHA);
        }
        EXPECT_EQ(node->getLines().command.getLineWidth(), 3.0f);

        const std::vector<const platform::metal::Record*> draws = kiln::test::recording().draws();
        ASSERT_EQ(draws.size(), 3u) << "triangles, points, lines";
        EXPECT_EQ(draws[0]->draw.primitiveType, platform::metal::PrimitiveType::Triangle);
        EXPECT_EQ(draws[0]->draw.vertexCount, 6u);
        EXPECT_EQ(draws[1]->draw.primitiveType, platform::metal::PrimitiveType::Point);
        EXPECT_EQ(draws[1]->draw.vertexCount, 1u);
        EXPECT_EQ(draws[2]->draw.primitiveType, platform::metal::PrimitiveType::Line);
        EXPECT_EQ(draws[2]->draw.vertexCount, 2u);
    }

    // The streams and their commands remain after clear(), so a count of 0 must be enough to keep
    // a stream from issuing a draw.
    node->clear();
    kiln::test::recording().clear();
    renderer->beginFrame();
    node->visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    renderer->endFrame();
    EXPECT_TRUE(kiln::test::recording().draws().empty()) << "an empty draw node draws nothing";
}

} // namespace
