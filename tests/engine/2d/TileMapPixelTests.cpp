// Tile maps drawn on headless OpenGL (Mesa) into an off-screen target and read back: each cell shows its
// tile's texels where the layer's orientation puts the cell, and animated tiles change their texels.

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/2d/FastTMXTiledMap.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::kBlack;
using kiln::testing::kBlue;
using kiln::testing::kGreen;
using kiln::testing::kRed;
using kiln::testing::kWhite;
using kiln::testing::kYellow;
using kiln::testing::OffscreenPixelTest;

constexpr int kTileSize = 64;

// Fixture with a target of 64 × 64 pixels and a temporary folder. A test writes a tileset image
// and a map file into the folder, loads the map, draws it through frame and compares pixels;
// TearDown deletes the listed files before the folder, since rmdir needs it empty.
class TileMapPixelTest : public OffscreenPixelTest
{
protected:
    TileMapPixelTest() : OffscreenPixelTest(kTileSize) {}

    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        // mkdtemp replaces the six X in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tilemap-pixels-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        for (const std::string& file : files)
            std::remove(file.c_str());
        rmdir(folder.c_str());
        OffscreenPixelTest::TearDown();
    }

    // A tileset image of 2 × 2 tiles of the size: gid 1 red on its left half and yellow on its right,
    // gid 2 green, gid 3 blue, gid 4 white.
    void writeTileset(const std::string& name, int tileWidth, int tileHeight)
    {
        const int width = tileWidth * 2;
        const int height = tileHeight * 2;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const bool right = x >= tileWidth;
                const bool bottom = y >= tileHeight;
                // Tile 1 alone has two colours, which makes a horizontal flip visible. With 4 × 4
                // tiles, x 0..1 is red, 2..3 yellow and 4..7 green in the rows 0..3.
                Color4B c = !bottom ? (right ? kGreen : (x < tileWidth / 2 ? kRed : kYellow))
                                    : (right ? kWhite : kBlue);
                std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        // Listed before it is written, so that TearDown also deletes what a failed write leaves
        // behind.
        files.push_back(folder + "/" + name);
        ASSERT_TRUE(kiln::test::writePng(files.back(), rgba.data(), width, height));
    }

    RefPtr<FastTMXTiledMap> map(const std::string& name, const std::string& xml)
    {
        files.push_back(folder + "/" + name);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before create reads it.
        std::ofstream(files.back()) << xml;
        RefPtr<FastTMXTiledMap> made(FastTMXTiledMap::create(files.back()));
        // ASSERT_NE cannot be used in a function that returns a value, so a failed load is
        // recorded and null handed back.
        EXPECT_NE(made, nullptr);
        return made;
    }

    // The image is declared two tiles wide and high to match writeTileset, and the single layer is
    // as large as the map. Extra tile elements, such as an animation, go inside the tileset after
    // its image.
    static std::string tmx(const char* orientation, int columns, int rows, int tileWidth, int tileHeight,
                           const char* image, const std::string& csv, const std::string& tiles = "")
    {
        const std::string tw = std::to_string(tileWidth);
        const std::string th = std::to_string(tileHeight);
        return std::string("<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"") + orientation +
               "\" width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
               "\" tilewidth=\"" + tw + "\" tileheight=\"" + th +
               "\"><tileset firstgid=\"1\" name=\"colours\" tilewidth=\"" + tw + "\" tileheight=\"" + th +
               "\"><image source=\"" + image + "\" width=\"" + std::to_string(tileWidth * 2) +
               "\" height=\"" + std::to_string(tileHeight * 2) + "\"/>" + tiles +
               "</tileset><layer name=\"ground\" width=\"" + std::to_string(columns) + "\" height=\"" +
               std::to_string(rows) + "\"><data encoding=\"csv\">" + csv + "</data></layer></map>";
    }

    // Compares every pixel with the expectation; stops at the first difference.
    static void expectFrame(const backend::PixelBuffer& pixels,
                            const std::function<Color4B(int, int)>& expected)
    {
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x)
                ASSERT_EQ(pixelAt(pixels, x, y), expected(x, y)) << "pixel " << x << "," << y;
    }

    std::string folder;
    std::vector<std::string> files;
};

TEST_F(TileMapPixelTest, AnOrthogonalMapShowsEachCellsTile)
{
    writeTileset("square.png", 4, 4);
    // Row 0 on top: gids 1, 2, empty; row 1: 3, 4, then gid 1 flipped horizontally.
    auto ground = map("square.tmx", tmx("orthogonal", 3, 2, 4, 4, "square.png",
                                        "1,2,0,3,4," + std::to_string(0x80000001u)));
    ground->setScale(4); // a tile is 16 × 16 pixels; the map covers x 0..48, y 0..32

    const backend::PixelBuffer pixels = frame(ground.get(), "tilemap_orthogonal");
    expectFrame(pixels,
                [](int x, int y)
                {
                    if (x >= 48 || y >= 32)
                        return kBlack;
                    const int column = x / 16;
                    // Pixel rows count from the bottom but map rows from the top: y 20 gives 20 /
                    // 16 = 1 and so row 0, while y 5 gives row 1.
                    const int row = 1 - y / 16;
                    const bool leftHalf = x % 16 < 8;
                    switch (column + row * 3)
                    {
                    case 0:
                        return leftHalf ? kRed : kYellow;
                    case 1:
                        return kGreen;
                    case 2:
                        return kBlack;
                    case 3:
                        return kBlue;
                    case 4:
                        return kWhite;
                    // Cell 5 holds 0x80000001: the top bit asks for the horizontal flip and the
                    // low bits still say gid 1, so yellow comes first.
                    default:
                        return leftHalf ? kYellow : kRed; // mirrored
                    }
                });
}

TEST_F(TileMapPixelTest, AnIsometricMapPlacesItsDiamondGridAndPaintsInCellOrder)
{
    writeTileset("diamond.png", 8, 4);
    auto ground = map("diamond.tmx", tmx("isometric", 2, 2, 8, 4, "diamond.png", "2,2,3,4"));
    // The grid spans 16 × 8 points, so at this scale it fills 64 × 32 pixels and the upper half of
    // the target stays black.
    ground->setScale(4);
    // Tile rectangles of 8 × 4 points: (column, row) at x = 4 (column - row + 1), y = 4 - 2 (column + row);
    // later cells (row-major) paint over earlier ones.
    struct Cell
    {
        int x, y;
        Color4B colour;
    };
    // Gids 2, 2, 3, 4 in row-major order, each a single colour. Cell (1, 0), for instance, gets x
    // = 4 (1 - 0 + 1) = 8 and y = 4 - 2 = 2.
    const std::vector<Cell> cells = {{4, 4, kGreen}, {8, 2, kGreen}, {0, 2, kBlue}, {4, 0, kWhite}};
    const backend::PixelBuffer pixels = frame(ground.get(), "tilemap_isometric");
    expectFrame(pixels,
                [&](int x, int y)
                {
                    Color4B colour = kBlack;
                    // The loop goes on after a match, so the last cell covering the pixel wins, as
                    // in painting. Pixel (32, 10) lies in the second and the fourth cell and is
                    // white, not green.
                    for (const Cell& cell : cells)
                        if (x >= cell.x * 4 && x < (cell.x + 8) * 4 && y >= cell.y * 4 &&
                            y < (cell.y + 4) * 4)
                            colour = cell.colour;
                    return colour;
                });
}

TEST_F(TileMapPixelTest, AnAnimatedTileSwapsItsTexelsAfterItsDelay)
{
    writeTileset("square.png", 4, 4);
    // Frames count tiles from 0 within the tileset while gids start at 1: tileid 0 is gid 1, red
    // and yellow, and tileid 2 is gid 3, blue.
    const std::string frames = "<tile id=\"0\"><animation><frame tileid=\"0\" duration=\"100\"/><frame "
                               "tileid=\"2\" duration=\"100\"/>"
                               "</animation></tile>";
    auto ground = map("animated.tmx", tmx("orthogonal", 2, 1, 4, 4, "square.png", "1,2", frames));
    ground->setScale(4);
    ground->onEnter(); // on stage: the animation plays with the scheduler

    // The test steps the scheduler itself, so the timing does not depend on a real clock: 90 ms
    // falls inside the first frame, and the 20 ms added later make 110, just past its 100.
    Scheduler* scheduler = director->getScheduler();
    scheduler->update(0.09f);
    backend::PixelBuffer pixels = frame(ground.get(), "tile_animation_before");
    // x 4 and 12 sample the two halves of the animated tile, x 24 the middle of the still one.
    EXPECT_EQ(pixelAt(pixels, 4, 8), kRed) << "the first frame until its 100 ms are over";
    EXPECT_EQ(pixelAt(pixels, 12, 8), kYellow);
    EXPECT_EQ(pixelAt(pixels, 24, 8), kGreen);

    scheduler->update(0.02f);
    pixels = frame(ground.get(), "tile_animation_after");
    EXPECT_EQ(pixelAt(pixels, 4, 8), kBlue) << "the second frame's texels";
    EXPECT_EQ(pixelAt(pixels, 12, 8), kBlue);
    EXPECT_EQ(pixelAt(pixels, 24, 8), kGreen) << "the still tile stays";

    ground->onExit(); // off stage the tile stops where it is
    scheduler->update(0.2f);
    pixels = frame(ground.get(), "tile_animation_stopped");
    EXPECT_EQ(pixelAt(pixels, 4, 8), kBlue);
}

} // namespace
