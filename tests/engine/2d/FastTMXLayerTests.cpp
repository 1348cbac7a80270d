/*
 * Builds tile map layers from TMX text put together in the tests and checks their quads, depth
 * groups, culling, animation and draw commands. updateTotalQuads() makes a quad for each filled
 * cell, then updateTiles() picks those near a rectangle and counts them per Z group, so tests that
 * call both do so in that order. draw() manages without either call. A layer without a texture
 * gets its image size from the layer() helper, since texture coordinates depend on it.
 */
#include <string>
#include <vector>

#include "engine/2d/FastTMXTiledMap.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// Maps of 32 × 32 tiles over a 128 × 128 tileset image.
class FastTMXLayerTest : public SceneGraphTest
{
protected:
    // The view is as large as a map of 10 x 10 tiles, 10 x 32 = 320, which lets the draw test
    // expect all 100 tiles to be visible.
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        kiln::test::useRecordingDevice();
        attachView(320, 320);
    }
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        kiln::test::releaseDevice();
    }

    // layerExtra, such as a properties element, goes inside the layer ahead of its data. The 128 x
    // 128 image holds 4 x 4 tiles, gids 1 to 16. Tile id 1, which is gid 2, is animated in every
    // map made here, so tests that want still tiles use gid 1.
    static std::string csvMap(int columns, int rows, const std::string& csv,
                              const std::string& layerExtra = "",
                              const std::string& orientation = "orthogonal")
    {
        return "<map orientation=\"" + orientation + "\" width=\"" + std::to_string(columns) +
               "\" height=\"" + std::to_string(rows) +
               "\" tilewidth=\"32\" tileheight=\"32\">"
               "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
               "<image source=\"t.png\" width=\"128\" height=\"128\"/>"
               "<tile id=\"1\"><animation><frame tileid=\"1\" duration=\"100\"/><frame tileid=\"2\" "
               "duration=\"200\"/>"
               "</animation></tile></tileset>"
               "<layer name=\"ground\" width=\"" +
               std::to_string(columns) + "\" height=\"" + std::to_string(rows) + "\">" + layerExtra +
               "<data encoding=\"csv\">" + csv + "</data></layer></map>";
    }

    // The comma goes before each value but the first, so the list has no trailing one.
    static std::string filled(int cells, std::uint32_t gid)
    {
        std::string csv;
        for (int i = 0; i < cells; ++i)
            csv += (i ? "," : "") + std::to_string(gid);
        return csv;
    }

    // The RefPtr keeps the map alive, and with it the layers that the tests use through raw
    // pointers.
    RefPtr<FastTMXTiledMap> build(const std::string& xml)
    {
        RefPtr<FastTMXTiledMap> map(FastTMXTiledMap::createWithXML(xml, ""));
        return map;
    }

    // The layer of the tag, its tileset given the image size a loaded texture would have.
    static FastTMXLayer* layer(const RefPtr<FastTMXTiledMap>& map, int tag = 0)
    {
        // Has to run before quads are built, because texture coordinates are fractions of the
        // image size: a tile 32 pixels wide spans 32 / 128 = 0.25. A tag with no child gives null.
        auto* found = static_cast<FastTMXLayer*>(map->getChildByTag(tag));
        if (found != nullptr && found->getTexture() == nullptr)
            found->getTileSet()->_imageSize = Size(128, 128);
        return found;
    }

    // As a member it exists before SetUp runs and until after TearDown.
    ScopedLogCapture capture;
};

TEST_F(FastTMXLayerTest, BuildsOneQuadPerTileInOneZGroup)
{
    auto map = build(csvMap(10, 10, filled(100, 1)));
    ASSERT_NE(map, nullptr);
    FastTMXLayer* ground = layer(map);
    ASSERT_NE(ground, nullptr);
    ground->updateTotalQuads();
    EXPECT_EQ(ground->getTotalQuads().size(), 100u);
    EXPECT_EQ(ground->getVertexZOffsets(), (std::map<int, int>{{0, 0}}));
    ground->updateTiles(Rect(0, 0, 320, 320));
    ASSERT_EQ(ground->getVisibleCounts().size(), 1u);
    EXPECT_EQ(ground->getVisibleCounts().at(0), 100);
    EXPECT_EQ(map->getContentSize(), Size(320, 320));
    // Tile (0, 0) is the top-left one: its quad starts at the top row of the node.
    const FastTMXLayer::TileQuad& first = ground->getTotalQuads()[0];
    // y grows upwards while rows count downwards: row 0 of 10 starts at (10 - 0 - 1) x 32 = 288
    // and ends at 320. Vertex 0 is the bottom-left corner and vertex 3 the top-right one.
    EXPECT_EQ(first.vertices[0].vertices, Vec3(0, 288, 0));
    EXPECT_EQ(first.vertices[3].vertices, Vec3(32, 320, 0));
    // The size in the text is that of one tile, not the layer's 320 x 320.
    EXPECT_EQ(ground->getDescription(), "<FastTMXLayer | tag = 0, size = 32,32>");
}

TEST_F(FastTMXLayerTest, FlipBitsMirrorTheCornersNotTheTextureCoordinates)
{
    // The top bit of a gid is the horizontal flip in TMX, so the second cell is gid 1 mirrored.
    auto map = build(csvMap(2, 1, "1," + std::to_string(0x80000001u)));
    ASSERT_NE(map, nullptr);
    FastTMXLayer* ground = layer(map);
    ground->updateTotalQuads();
    const auto& quads = ground->getTotalQuads();
    ASSERT_EQ(quads.size(), 2u);
    const auto& plain = quads[0].vertices;
    const auto& mirrored = quads[1].vertices;
    // Column 1 spans x 32 to 64. Unflipped, vertex 0 would sit at 32 and vertex 2 at 64; swapping
    // them under unchanged texture coordinates mirrors the picture.
    EXPECT_EQ(mirrored[0].vertices, Vec3(64, 0, 0)) << "vertex 0 sits at the right edge";
    EXPECT_EQ(mirrored[2].vertices, Vec3(32, 0, 0));
    EXPECT_FLOAT_EQ(mirrored[0].texCoords.u, plain[0].texCoords.u) << "(uL, vB) stays on vertex 0";
    EXPECT_FLOAT_EQ(mirrored[0].texCoords.v, plain[0].texCoords.v);
    // uL = 0 / 128 + 1 / (128 × 32), vB = 32 / 128 - 1 / (128 × 32).
    EXPECT_FLOAT_EQ(plain[0].texCoords.u, 1.0f / 4096);
    // The inset is 1/32 of a texel, which keeps sampling off the border with the neighbouring
    // tile.
    EXPECT_FLOAT_EQ(plain[0].texCoords.v, 0.25f - 1.0f / 4096);
}

TEST_F(FastTMXLayerTest, AutomaticVertexZGroupsRows)
{
    auto map = build(csvMap(3, 10, filled(30, 1),
                            "<properties><property name=\"kl_vertexz\" value=\"automatic\"/>"
                            "<property name=\"kl_alpha_func\" value=\"0.5\"/></properties>"));
    ASSERT_NE(map, nullptr);
    FastTMXLayer* ground = layer(map);
    EXPECT_TRUE(ground->isAutomaticVertexZ());
    ground->updateTotalQuads();
    ground->updateTiles(Rect(0, 0, 96, 320));
    std::vector<int> zs;
    // Z is the row minus the row count, so row 0 gives -10 and row 9 gives -1. std::map walks its
    // keys in ascending order, and start is the number of quads in the groups before.
    for (const auto& [z, start] : ground->getVertexZOffsets())
    {
        zs.push_back(z);
        EXPECT_EQ(ground->getVisibleCounts().at(z), 3) << z;
        EXPECT_EQ(start, (z + 10) * 3) << "row 0 is Z -10 and comes first";
    }
    // Catches a missing group as well, which the loop alone would pass over.
    EXPECT_EQ(zs, (std::vector<int>{-10, -9, -8, -7, -6, -5, -4, -3, -2, -1}));
    EXPECT_EQ(ground->getTotalQuads()[0].vertices[0].vertices.z, -10.0f);

    // A number in place of "automatic" puts the whole layer into one group with that Z, starting
    // at quad 0.
    auto fixed = build(
        csvMap(2, 2, "1,1,1,1", "<properties><property name=\"kl_vertexz\" value=\"7\"/></properties>"));
    FastTMXLayer* raised = layer(fixed);
    raised->updateTotalQuads();
    EXPECT_EQ(raised->getVertexZValue(), 7);
    EXPECT_EQ(raised->getVertexZOffsets(), (std::map<int, int>{{7, 0}}));
}

TEST_F(FastTMXLayerTest, CullingKeepsOnlyTilesNearTheRectangle)
{
    auto map = build(csvMap(100, 100, filled(10000, 1)));
    FastTMXLayer* ground = layer(map);
    ground->updateTotalQuads();
    // Rows count from the top: node y 0 .. 64 is the bottom rows 98 and 99.
    ground->updateTiles(Rect(0, 0, 64, 64));
    // The rectangle covers 2 x 2 cells, so fewer than 4 would leave a hole. The upper bound allows
    // a margin of two cells: columns 0 to 3 by rows 96 to 99 make 16.
    const int visible = ground->getVisibleCounts().at(0);
    EXPECT_GE(visible, 4);
    EXPECT_LE(visible, 16);
    for (int quad : ground->visibleQuads(0, visible))
    {
        // A quad number splits into row and column here because every cell is filled, which makes
        // quad and cell numbers equal: quad 9802 is row 98, column 2.
        const int column = quad % 100;
        const int row = quad / 100;
        EXPECT_LE(column, 3) << quad;
        EXPECT_GE(row, 96) << quad;
    }
    // Empty cells get no quad and no indices.
    auto sparse = build(csvMap(3, 1, "1,0,1"));
    FastTMXLayer* gaps = layer(sparse);
    gaps->updateTotalQuads();
    // The list has an entry per cell, with -1 for an empty one, so the third cell is quad 1 and
    // not 2.
    EXPECT_THAT(gaps->getTileToQuadIndex(), ElementsAre(0, -1, 1));
    gaps->updateTiles(Rect(0, 0, 96, 32));
    EXPECT_THAT(gaps->visibleQuads(0, gaps->getVisibleCounts().at(0)), ElementsAre(0, 1));
}

TEST_F(FastTMXLayerTest, MoreTilesThan16BitIndicesReachUseWideIndices)
{
    auto map = build(csvMap(200, 100, filled(20000, 1)));
    FastTMXLayer* ground = layer(map);
    ground->updateTotalQuads();
    // With 4 vertices a quad, 20000 quads need indices up to 79999, past the 65535 that 16 bits
    // can hold.
    EXPECT_TRUE(ground->usesWideIndices());
    // Reaches past the 6400 x 3200 layer on all sides, so the exact count also shows that cells
    // outside it are not counted.
    ground->updateTiles(Rect(-1000, -1000, 10000, 10000));
    ASSERT_EQ(ground->getVisibleCounts().at(0), 20000);
    const std::vector<int> all = ground->visibleQuads(0, 20000);
    // In 16 bits vertex 79996, the first of this quad, would become 79996 - 65536 = 14460, which
    // belongs to quad 3615.
    EXPECT_EQ(all.back(), 19999) << "the last quad is addressed, not wrapped to a low one";
}

TEST_F(FastTMXLayerTest, MapsSkipHiddenAndEmptyLayers)
{
    const std::string tileset = "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
                                "<image source=\"t.png\" width=\"64\" height=\"64\"/></tileset>";
    auto map =
        build("<map orientation=\"orthogonal\" width=\"4\" height=\"4\" tilewidth=\"32\" tileheight=\"32\">" +
              tileset +
              "<layer name=\"a\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,1,1,1</data></layer>"
              "<layer name=\"b\" width=\"2\" height=\"2\" visible=\"0\"><data "
              "encoding=\"csv\">1,1,1,1</data></layer>"
              "<layer name=\"c\" width=\"2\" height=\"2\"><data encoding=\"csv\">0,0,0,0</data></layer>"
              "<layer name=\"d\" width=\"4\" height=\"3\"><data encoding=\"csv\">" +
              filled(12, 2) + "</data></layer></map>");
    ASSERT_NE(map, nullptr);
    // Layers a and d remain. The hidden one takes no index, so a, c and d count as 0, 1 and 2.
    ASSERT_EQ(map->getChildrenCount(), 2);
    EXPECT_EQ(layer(map, 0)->getLayerName(), "a");
    EXPECT_EQ(map->getChildByTag(1), nullptr) << "the empty layer used up its index";
    EXPECT_EQ(layer(map, 2)->getLayerName(), "d");
    // Comes from the largest layer built, 4 x 3 cells, and not from the map's own 4 x 4, which
    // would give 128 x 128.
    EXPECT_EQ(map->getContentSize(), Size(128, 96));
    EXPECT_EQ(map->getDescription(), "<FastTMXTiledMap | Tag = -1, Layers = 2");
    EXPECT_EQ(FastTMXTiledMap::create(std::string(VELMORA_FIXTURES_DIR) + "/tmx/none.tmx"), nullptr);
}

TEST_F(FastTMXLayerTest, TileAnimationsAdvanceTheirCells)
{
    // Gid 2 (tile id 1) is animated: frames of gids 2 (100 ms) and 3 (200 ms).
    auto map = build(csvMap(3, 1, "2,1," + std::to_string(0x80000002u)));
    FastTMXLayer* ground = layer(map);
    TMXTileAnimManager* manager = ground->getTileAnimManager();
    ASSERT_NE(manager, nullptr);
    // Cells 0 and 2 hold the animated tile, the latter mirrored: the flip bit must not hide it
    // from the animation lookup.
    ASSERT_EQ(manager->getTasks().size(), 2u);
    std::vector<std::string> keys;
    for (TMXTileAnimTask* task : manager->getTasks())
        keys.push_back(task->getKey());
    // Sorted so that the check does not depend on the order in which the manager holds its tasks.
    std::sort(keys.begin(), keys.end());
    EXPECT_THAT(keys, ElementsAre("TickAnimOnTilePos(0,0)", "TickAnimOnTilePos(2,0)"));

    ground->updateTotalQuads();
    const float before = ground->getTotalQuads()[0].vertices[0].texCoords.u;
    manager->startAll();
    // 0.05 s is still inside the first frame of 0.1 s; the next step makes 0.11 s and passes it.
    ground->update(0.05f);
    EXPECT_EQ(ground->getTileGIDAt(0, 0), 2u);
    ground->update(0.06f);
    EXPECT_EQ(ground->getTileGIDAt(0, 0), 3u);
    EXPECT_EQ(ground->getTileGIDAt(2, 0), 0x80000003u) << "the flip bits stay";
    EXPECT_EQ(ground->getTileGIDAt(1, 0), 1u);
    // The next tile lies one to the right in the image, so u moves by 0.25. update() alone has to
    // change the quad, as nothing here rebuilds them.
    EXPECT_FLOAT_EQ(ground->getTotalQuads()[0].vertices[0].texCoords.u, before + 32.0f / 128)
        << "quad rewritten";
    // 0.11 + 0.2 = 0.31 s, past the full cycle of 0.3 s.
    ground->update(0.2f);
    EXPECT_EQ(ground->getTileGIDAt(0, 0), 2u) << "back to the first frame";
}

TEST_F(FastTMXLayerTest, DrawsOneCommandPerVisibleZGroup)
{
    Renderer* renderer = director->getRenderer();
    auto flat = build(csvMap(10, 10, filled(100, 1)));
    FastTMXLayer* ground = layer(flat);
    const std::size_t before = renderer->getRenderQueue(0)->size();
    // Neither update method was called, so draw() has to build the quads and cull them itself. The
    // 100 visible quads take 6 indices each, 600 in one command.
    ground->draw(renderer, Mat4::IDENTITY, 1);
    EXPECT_EQ(renderer->getRenderQueue(0)->size(), before + 1);
    ASSERT_NE(ground->getRenderCommand(0), nullptr);
    EXPECT_EQ(ground->getRenderCommand(0)->getIndexDrawCount(), 600u);
    EXPECT_EQ(ground->getRenderCommand(0)->getIndexDrawOffset(), 0u);

    auto rows = build(csvMap(3, 10, filled(30, 1),
                             "<properties><property name=\"kl_vertexz\" value=\"automatic\"/></properties>"));
    FastTMXLayer* stacked = layer(rows);
    stacked->draw(renderer, Mat4::IDENTITY, 1);
    EXPECT_EQ(stacked->drawCommandCount(), 10);
    ASSERT_NE(stacked->getRenderCommand(-9), nullptr);
    // Z -9 is row 1 and follows the 3 quads of row 0: 3 x 6 indices x 2 bytes = 36. The 120
    // vertices of this map fit 16-bit indices.
    EXPECT_EQ(stacked->getRenderCommand(-9)->getIndexDrawOffset(), 3u * 6 * sizeof(std::uint16_t));
    renderer->render(); // runs and empties the queue while the layers live
}

} // namespace
} // namespace kiln::testing
