/*
 * Checks the mesh a ProgressTimer builds on the CPU: vertex positions, indices, texture
 * coordinates and colours, read straight from the timer with no frame drawn. The fixture wraps a
 * 100 x 100 sprite, so an expected coordinate reads as a percentage of the side. Radial cases
 * expect a triangle fan around the centre, bar cases a four-vertex rectangle. The mesh appears
 * only once the percentage changes from its initial 0, so tests set a non-zero percentage before
 * they read vertices.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::Pointwise;

class ProgressTimerTest : public SpriteTest
{
protected:
    // Over a 100 x 100 sprite: positions are the alpha points times 100.
    ProgressTimer* timer()
    {
        return ProgressTimer::create(Sprite::createWithTexture(texture(100, 100, "ring")));
    }

    // Flattens the mesh to x, y pairs in vertex order: vertex i sits at 2i and 2i + 1. A wrong
    // vertex count therefore fails the comparison as well as a wrong place.
    static std::vector<float> positions(const ProgressTimer* timer)
    {
        std::vector<float> result;
        for (const ProgressTimer::Vertex& v : timer->getVertexData())
        {
            result.push_back(v.position.x);
            result.push_back(v.position.y);
        }
        return result;
    }
};

TEST_F(ProgressTimerTest, PercentagesAreClampedToTheTurn)
{
    ProgressTimer* progress = timer();
    EXPECT_EQ(progress->getPercentage(), 0.0f);
    EXPECT_TRUE(progress->getVertexData().empty()) << "no mesh until the first change";
    const struct
    {
        // NaN is stored as a full turn, 100, so no NaN reaches the mesh's geometry.
        float given, stored;
    } cases[] = {{150, 100}, {-5, 0}, {42.5f, 42.5f}, {std::numeric_limits<float>::quiet_NaN(), 100}};
    for (const auto& c : cases)
    {
        progress->setPercentage(c.given);
        EXPECT_EQ(progress->getPercentage(), c.stored) << c.given;
    }
    EXPECT_EQ(progress->getContentSize(), Size(100, 100));
    EXPECT_EQ(progress->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(ProgressTimerTest, RadialSweepsFromTwelveOClockClockwise)
{
    struct Case
    {
        float percentage;
        std::vector<float> positions;
        std::vector<std::uint16_t> indices;
    };
    // Vertex 0 is the centre, vertex 1 twelve o'clock, then the corners already passed, and last
    // the point where the sweep meets the edge. At 25 % that is corner (100, 100) and hit (100,
    // 50): four vertices, two triangles. A full turn passes all four corners and ends on a second
    // vertex at (50, 100).
    const Case cases[] = {
        {25, {50, 50, 50, 100, 100, 100, 100, 50}, {0, 2, 1, 0, 3, 2}},
        {100,
         {50, 50, 50, 100, 100, 100, 100, 0, 0, 0, 0, 100, 50, 100},
         {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 5, 4, 0, 6, 5}},
        {0, {50, 50, 50, 100, 50, 100}, {0, 2, 1}},
        // Half a turn: past the right side, the hit at six o'clock.
        {50, {50, 50, 50, 100, 100, 100, 100, 0, 50, 0}, {0, 2, 1, 0, 3, 2, 0, 4, 3}},
    };
    ProgressTimer* progress = timer();
    progress->setPercentage(10); // a mesh exists, so 0 % builds the degenerate fan
    for (const Case& c : cases)
    {
        progress->setPercentage(c.percentage);
        EXPECT_THAT(positions(progress), Pointwise(FloatNear(1e-4f), c.positions)) << c.percentage;
        EXPECT_THAT(progress->getIndexData(), ElementsAreArray(c.indices)) << c.percentage;
    }
}

TEST_F(ProgressTimerTest, TextureCoordinatesFollowARotatedFrame)
{
    Texture2D* sheet = texture(200, 100, "sheet");
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(sheet, Rect(50, 0, 60, 40), true, Vec2::ZERO, Size(60, 40)));
    ProgressTimer* progress = ProgressTimer::create(sprite);
    // At 100 % the fan holds every corner, which puts corner 1 at index 3, after the centre,
    // twelve o'clock and corner 0.
    progress->setPercentage(100);
    // Corner 1 of the image, (1, 0): at the right of the bottom edge on screen, read with x and y
    // exchanged in the texture.
    const ProgressTimer::Vertex& corner = progress->getVertexData()[3];
    EXPECT_THAT((std::vector<float>{corner.position.x, corner.position.y}), ElementsAre(60, 0));
    // The rotated 60 x 40 frame takes 40 across and 60 up in the sheet from (50, 0), so this
    // corner reads 50 / 200 = 0.25 and 60 / 100 = 0.6.
    EXPECT_FLOAT_EQ(corner.texCoord.x, 0.25f);
    EXPECT_FLOAT_EQ(corner.texCoord.y, 0.6f);
}

TEST_F(ProgressTimerTest, ABarGrowsFromItsMidpointAlongItsChangeRate)
{
    struct Case
    {
        Vec2 midpoint, rate;
        float percentage;
        std::vector<float> positions; // low-left, low-right... as (x0,y0), (x0,y1), (x1,y0), (x1,y1)
    };
    // An axis with rate 0 keeps its full extent; the other shrinks towards the midpoint. With
    // midpoint x = 1 at 25 % the bar spans 75 to 100. At 0 % the four vertices remain but the
    // width is zero.
    const Case cases[] = {
        {Vec2(0, 0.5f), Vec2(1, 0), 25, {0, 0, 0, 100, 25, 0, 25, 100}},
        {Vec2(1, 0.5f), Vec2(1, 0), 25, {75, 0, 75, 100, 100, 0, 100, 100}},
        {Vec2(0.5f, 0), Vec2(0, 1), 50, {0, 0, 0, 50, 100, 0, 100, 50}},
        {Vec2(0.5f, 0.5f), Vec2(1, 1), 50, {25, 25, 25, 75, 75, 25, 75, 75}},
        {Vec2(0, 0), Vec2(1, 0), 0, {0, 0, 0, 100, 0, 0, 0, 100}},
        {Vec2(0, 0), Vec2(1, 0), 100, {0, 0, 0, 100, 100, 0, 100, 100}},
    };
    for (const Case& c : cases)
    {
        ProgressTimer* progress = timer();
        progress->setType(ProgressTimer::Type::BAR);
        progress->setMidpoint(c.midpoint);
        progress->setBarChangeRate(c.rate);
        // A new timer already stands at 0, so the zero case goes through 1 first to make setting 0
        // a change that builds the mesh.
        progress->setPercentage(c.percentage == 0 ? 1 : c.percentage);
        progress->setPercentage(c.percentage);
        EXPECT_THAT(positions(progress), Pointwise(FloatNear(1e-4f), c.positions)) << c.percentage;
        EXPECT_THAT(progress->getIndexData(), ElementsAre(0, 1, 2, 3, 2, 1));
    }
}

TEST_F(ProgressTimerTest, TheMeshTakesTheSpritesColourAtOnce)
{
    ProgressTimer* progress = timer();
    // The mesh has to exist before the colour is set: the loop below would have no vertices to
    // look at otherwise, and no later percentage change refreshes them.
    progress->setPercentage(100);
    progress->setColor(Color3B(10, 20, 30));
    progress->setOpacity(40);
    EXPECT_EQ(progress->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(progress->getOpacity(), 40);
    for (const ProgressTimer::Vertex& v : progress->getVertexData())
    {
        EXPECT_EQ(v.color, Color4B(10, 20, 30, 40));
    }
}

} // namespace
} // namespace kiln::testing
