// Character-map labels: cells picked by byte, quads in points, the atlas keeping its larger count.

#include <gtest/gtest.h>

#include "engine/2d/LabelAtlas.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureAtlas.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace kiln::testing
{
namespace
{

class LabelAtlasTest : public SpriteTest
{
};

TEST_F(LabelAtlasTest, EachByteSelectsItsCellAndTheQuadsLineUpInPoints)
{
    // 160 x 48 pixels of 16 x 24 cells: ten per row, the digits from '0'.
    LabelAtlas* label = LabelAtlas::create("01:", texture(160, 48, "digits"), 16, 24, '0');
    ASSERT_NE(label, nullptr);
    // 160 / 16 = 10 cells per row. The content is three items wide, 3 * 16 = 48, and one item
    // high.
    EXPECT_EQ(label->getItemsPerRow(), 10);
    EXPECT_EQ(label->getContentSize(), Size(48, 24));
    EXPECT_EQ(label->getQuadsToDraw(), 3u);

    // Quads follow the order of the text, so index 1 is '1' and index 2 is ':'.
    const TexturedQuad* quads = label->getTextureAtlas()->getQuads();
    // '1' is cell 1: u from 0.1 to 0.2 on the top row.
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.u, 0.1f);
    EXPECT_FLOAT_EQ(quads[1].br.texCoords.u, 0.2f);
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(quads[1].br.texCoords.v, 0.5f);
    // ':' is cell 10: the first of the second row.
    EXPECT_FLOAT_EQ(quads[2].tl.texCoords.u, 0.0f);
    EXPECT_FLOAT_EQ(quads[2].tl.texCoords.v, 0.5f);
    EXPECT_FLOAT_EQ(quads[2].bl.texCoords.v, 1.0f);
    // Vertices one item after another, in points.
    EXPECT_EQ(xy(quads[1].bl), (std::vector<float>{16, 0}));
    EXPECT_EQ(xy(quads[1].tr), (std::vector<float>{32, 24}));
}

TEST_F(LabelAtlasTest, AShorterTextKeepsTheAtlasCountAndDrawsOnlyItsLength)
{
    LabelAtlas* label = LabelAtlas::create("12345", texture(160, 24, "row"), 16, 24, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(80, 24));
    // The atlas still holds five quads, three of them left over from the old text. The label's own
    // count of 2 is what keeps those from being drawn.
    label->setString("42");
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 5u);
    EXPECT_EQ(label->getQuadsToDraw(), 2u);
    EXPECT_EQ(label->getContentSize(), Size(32, 24));
    // More characters than before, so the atlas has to have room for ten quads before they are
    // written.
    label->setString("0123456789");
    EXPECT_EQ(label->getQuadsToDraw(), 10u);
    EXPECT_GE(label->getTextureAtlas()->getCapacity(), 10u);

    label->setTag(3);
    label->setString("42");
    EXPECT_EQ(label->getDescription(), "<LabelAtlas | Tag = 3, Label = '42'>");
}

TEST_F(LabelAtlasTest, ColoursReachEveryQuadPremultipliedWhenTheOpacityModifiesThem)
{
    LabelAtlas* label = LabelAtlas::create("00", texture(160, 24, "tint"), 16, 24, '0');
    ASSERT_NE(label, nullptr);
    label->setOpacityModifyRGB(true);
    label->setColor(Color3B(200, 100, 50));
    label->setOpacity(128);
    // Each channel is scaled by the opacity: 200 * 128 / 255 is 100.4, stored as 100, while alpha
    // keeps 128.
    const TexturedQuad* quads = label->getTextureAtlas()->getQuads();
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(quads[i].br.colors, Color4B(100, 50, 25, 128)) << i;
    }
}

TEST_F(LabelAtlasTest, AMissingMapOrAnEmptyItemGivesNull)
{
    ScopedLogCapture capture;
    EXPECT_EQ(LabelAtlas::create("1", "no/such/map.png", 16, 24, '0'), nullptr);
    // A cell of width 0 leaves no number of items per row to divide the texture into, so it is
    // refused up front.
    EXPECT_EQ(LabelAtlas::create("1", texture(16, 16, "small"), 0, 24, '0'), nullptr);
    // "0x24" reads as width x height, 0 by 24, and is no hexadecimal number.
    EXPECT_TRUE(capture.contains("LABEL: character map item size 0x24 refused"));
}

} // namespace
} // namespace kiln::testing
