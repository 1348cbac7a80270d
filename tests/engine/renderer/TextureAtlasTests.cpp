/*
 * Exercises the quad store of a texture atlas: inserting, overwriting, removing and resizing, and
 * the index list that goes with the quads. Quads are marked by a number, and the numbers are read
 * back as a list, so that one comparison checks both count and order. Each test starts with an
 * empty atlas of capacity 4 over a small blank texture. Requests out of range are checked by the
 * lines they log and by the atlas staying as it was.
 */
#include "engine/renderer/TextureAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace kiln
{
namespace
{

// A quad told apart by its top-left x.
TexturedQuad quad(float tag)
{
    TexturedQuad q;
    q.tl.vertices.x = tag;
    return q;
}

// Stops at the quad count, not the capacity, so unused room does not show up in the list.
std::vector<float> tags(TextureAtlas& atlas)
{
    std::vector<float> result;
    const TexturedQuad* quads = atlas.getQuads();
    for (std::size_t i = 0; i < atlas.getTotalQuads(); ++i)
        result.push_back(quads[i].tl.vertices.x);
    return result;
}

class TextureAtlasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        texture = test::blankTexture(4, 4);
        ASSERT_NE(texture, nullptr);
        atlas = RefPtr<TextureAtlas>::adopt(new TextureAtlas());
        ASSERT_TRUE(atlas->init(texture.get(), 4));
    }
    void TearDown() override { test::releaseDevice(); }

    RefPtr<Texture2D> texture;
    RefPtr<TextureAtlas> atlas;
};

TEST_F(TextureAtlasTest, InitZeroesTheQuadsAndWritesTheIndexPattern)
{
    EXPECT_EQ(atlas->getCapacity(), 4u);
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    EXPECT_EQ(atlas->getTexture(), texture.get());
    EXPECT_EQ(texture->getReferenceCount(), 2u) << "the atlas holds the texture";
    EXPECT_TRUE(atlas->isDirty());
    const std::uint16_t* indices = atlas->getIndices();
    const std::uint16_t first[6] = {0, 1, 2, 3, 2, 1};
    // Quad i uses the vertices from 4 * i on, in the order 0, 1, 2, 3, 2, 1. The last of four
    // starts at vertex 3 * 4 = 12 and at index 3 * 6 = 18.
    const std::uint16_t last[6] = {12, 13, 14, 15, 14, 13};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(indices[i], first[i]);
        EXPECT_EQ(indices[18 + i], last[i]);
    }
    EXPECT_EQ(atlas->getDescription(), "<TextureAtlas | totalQuads = 0>");
}

TEST_F(TextureAtlasTest, QuadsKeepTheirOrderThroughUpdatesInsertsAndRemovals)
{
    atlas->updateQuad(quad(5), 3);
    EXPECT_EQ(atlas->getTotalQuads(), 4u) << "an update at index 3 of an empty atlas counts 4 quads";
    atlas->removeAllQuads();

    for (float tag : {1.f, 2.f, 3.f})
        atlas->insertQuad(quad(tag), atlas->getTotalQuads());
    // The atlas has been dirty since init, so the flag is cleared first; otherwise the check below
    // would pass without the insert raising it.
    atlas->setDirty(false);
    atlas->insertQuad(quad(0), 0);
    EXPECT_TRUE(atlas->isDirty());
    EXPECT_EQ(tags(*atlas), (std::vector<float>{0, 1, 2, 3}));
    atlas->removeQuad(1);
    EXPECT_EQ(tags(*atlas), (std::vector<float>{0, 2, 3}));
    atlas->removeQuad(2);
    EXPECT_EQ(tags(*atlas), (std::vector<float>{0, 2}));
    // The argument is added to the count, 2 + 2 = 4; it is not the new total.
    atlas->growTotalQuads(2);
    EXPECT_EQ(atlas->getTotalQuads(), 4u);
}

TEST_F(TextureAtlasTest, ResizingKeepsTheQuadsThatFitAndGrowsTheIndices)
{
    for (float tag : {1.f, 2.f, 3.f, 4.f})
        atlas->updateQuad(quad(tag), static_cast<std::size_t>(tag) - 1);
    ASSERT_TRUE(atlas->resizeCapacity(2));
    EXPECT_EQ(tags(*atlas), (std::vector<float>{1, 2}));

    ASSERT_TRUE(atlas->resizeCapacity(10));
    EXPECT_EQ(atlas->getCapacity(), 10u);
    EXPECT_EQ(tags(*atlas), (std::vector<float>{1, 2}));
    // Index 9 is past the count of 2 but inside the capacity of 10, so the slot exists and can be
    // read.
    EXPECT_EQ(atlas->getQuads()[9].tl.vertices.x, 0.0f) << "new room is zeroed";
    const std::uint16_t* indices = atlas->getIndices();
    const std::uint16_t last[6] = {36, 37, 38, 39, 38, 37};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[54 + i], last[i]);

    // The largest capacity whose indices fit 16 bits.
    ASSERT_TRUE(atlas->resizeCapacity(TextureAtlas::kMaxCapacity));
    // The fourth index of the last quad, at 6 * N - 6 + 3, names the highest vertex, 4 * N - 1.
    // That is 65535 for N = 16384; one quad more would need 65539.
    EXPECT_EQ(atlas->getIndices()[TextureAtlas::kMaxCapacity * 6 - 3], 65535);
}

TEST_F(TextureAtlasTest, OutOfRangeRequestsAreRefusedAndChangeNothing)
{
    ScopedLogCapture capture;
    atlas->insertQuad(quad(1), 0);
    // With one quad in a capacity of 4, index 4 is past the room, an insert at 2 would leave a gap
    // at 1, there is no quad 1 to remove, and growing by 4 would make 5.
    atlas->updateQuad(quad(9), 4);
    atlas->insertQuad(quad(9), 2);
    atlas->removeQuad(1);
    atlas->growTotalQuads(4);
    EXPECT_EQ(tags(*atlas), (std::vector<float>{1}));
    EXPECT_FALSE(atlas->resizeCapacity(TextureAtlas::kMaxCapacity + 1));
    EXPECT_EQ(atlas->getCapacity(), 4u);
    auto big = RefPtr<TextureAtlas>::adopt(new TextureAtlas());
    EXPECT_FALSE(big->init(texture.get(), TextureAtlas::kMaxCapacity + 1));
    // Four refused quad requests, the resize and the init make six lines; the first insert
    // succeeds and logs nothing.
    EXPECT_EQ(capture.lines().size(), 6u);
    EXPECT_TRUE(capture.contains("TEXTURE: TextureAtlas::updateQuad refused"));

    // A full atlas takes no insert.
    for (std::size_t i = 1; i < 4; ++i)
        atlas->insertQuad(quad(2), i);
    atlas->insertQuad(quad(3), 0);
    EXPECT_EQ(atlas->getTotalQuads(), 4u);
    // The refused insert was aimed at index 0, so the old first quad still being there shows that
    // nothing was shifted.
    EXPECT_EQ(tags(*atlas)[0], 1.0f);
}

} // namespace
} // namespace kiln
