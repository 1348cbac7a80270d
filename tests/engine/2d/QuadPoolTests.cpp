// The pools sprites keep their quads and commands in: handed out side by side, blocks that never move,
// freed ones handed out again as new.

#include <gtest/gtest.h>

#include <vector>

#include "engine/2d/QuadPool.h"
#include "engine/2d/TextureProtocol.h"

namespace kiln::testing
{
namespace
{

// Sets one distinct field in three of the corners and leaves the rest zero, so a quad that was
// moved, overwritten or cleared shows up in same().
TexturedQuad marked(float x)
{
    TexturedQuad quad{};
    quad.tl.vertices = Vec3(x, 1, 2);
    quad.br.colors = Color4B(1, 2, 3, 4);
    quad.tr.texCoords = Tex2F{0.25f, 0.75f};
    return quad;
}

// Compares only the fields marked() sets, plus the bottom-left position, which stays zero in both.
bool same(const TexturedQuad& a, const TexturedQuad& b)
{
    return a.tl.vertices == b.tl.vertices && a.br.colors == b.br.colors &&
           a.tr.texCoords.u == b.tr.texCoords.u && a.tr.texCoords.v == b.tr.texCoords.v &&
           a.bl.vertices == b.bl.vertices;
}

TEST(QuadPoolTest, QuadsAreHandedOutSideBySideAndStayPutAsThePoolGrows)
{
    QuadPool pool;
    std::vector<TexturedQuad*> quads;
    // Two full blocks and three quads more, so the pool has to grow twice and ends with three
    // blocks.
    for (std::size_t i = 0; i < 2 * QuadPool::kBlockQuads + 3; ++i)
    {
        quads.push_back(pool.acquire());
        *quads.back() = marked(static_cast<float>(i));
    }
    EXPECT_EQ(pool.blockCount(), 3u);
    EXPECT_EQ(pool.inUse(), quads.size());
    // Runs after all the growth, so a block that had moved would show in the old pointers.
    // Adjacency is expected only within a block: quad kBlockQuads opens the second one and need
    // not follow its predecessor in memory.
    for (std::size_t i = 1; i < quads.size(); ++i)
    {
        if (i % QuadPool::kBlockQuads != 0)
            EXPECT_EQ(quads[i], quads[i - 1] + 1) << "quad " << i << " follows the one before";
        EXPECT_TRUE(same(*quads[i], marked(static_cast<float>(i)))) << "quad " << i << " kept its contents";
    }
    EXPECT_TRUE(same(*quads[0], marked(0.0f))) << "the first block kept its place and contents";
}

TEST(QuadPoolTest, AFreedQuadIsHandedOutAgainZeroedAndItsNeighboursKeepTheirs)
{
    QuadPool pool;
    TexturedQuad* a = pool.acquire();
    TexturedQuad* b = pool.acquire();
    TexturedQuad* c = pool.acquire();
    *a = marked(1);
    *b = marked(2);
    *c = marked(3);
    // The middle quad is freed so that both neighbours can be checked for damage.
    pool.release(b);
    EXPECT_EQ(pool.inUse(), 2u);
    EXPECT_TRUE(same(*a, marked(1)));
    EXPECT_TRUE(same(*c, marked(3)));

    TexturedQuad* again = pool.acquire();
    EXPECT_EQ(again, b) << "the freed place is used before a new one";
    EXPECT_TRUE(same(*again, TexturedQuad{})) << "handed out zeroed";
    // The one freed place is taken again, so this quad comes from the unused space after c, still
    // in the first block. In use are now a, b, c and this one.
    EXPECT_EQ(pool.acquire(), c + 1);
    EXPECT_EQ(pool.blockCount(), 1u);
    pool.release(nullptr);
    EXPECT_EQ(pool.inUse(), 4u) << "releasing nothing changes nothing";
}

TEST(QuadPoolTest, CommandsComeSideBySideAndAFreedOneComesBackAsNew)
{
    CommandPool pool;
    TrianglesCommand* a = pool.acquire();
    TrianglesCommand* b = pool.acquire();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(a->getType(), RenderCommand::Type::TRIANGLES_COMMAND);

    // Static storage keeps the arrays alive longer than the pool and the command that is given
    // them.
    static TexturedVertex vertices[4] = {};
    static unsigned short indices[6] = {0, 1, 2, 3, 2, 1};
    // Order 2, four vertices and the skip flag all differ from a new command's values, so anything
    // left over after the release fails a check below.
    a->init(2.0f, nullptr, BLEND_PREMULTIPLIED, Triangles{vertices, indices, 4, 6}, Mat4::IDENTITY, 0);
    a->setSkipBatching(true);
    pool.release(a);
    TrianglesCommand* again = pool.acquire();
    // The checks that follow say something about reuse only if this is the same place, hence the
    // assertion that stops the test.
    ASSERT_EQ(again, a);
    EXPECT_EQ(again->getVertexCount(), 0u) << "nothing of its last use is left";
    EXPECT_EQ(again->getGlobalOrder(), 0.0f);
    EXPECT_FALSE(again->isSkipBatching());
    EXPECT_EQ(again->getType(), RenderCommand::Type::TRIANGLES_COMMAND);
    EXPECT_EQ(pool.inUse(), 2u);
}

} // namespace
} // namespace kiln::testing
