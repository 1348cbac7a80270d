// A list drawn on headless OpenGL (Mesa) and read back: the rows on screen lie where spacing, padding and
// scrolling put them, the gaps show what is behind, and the view clips the rows that stick out. Set
// VELMORA_FRAME_DIR to a folder to get the frames as PNGs there.

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/List.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Color3B;
using kiln::Color4B;
using Testing::kRowColours;

const Color4B kOpaqueBlack(0, 0, 0, 255);

// A 160 x 200 list at x 20 in a 200 x 200 frame: spacing 10, top padding 20.
class ListPixelTest : public kiln::testing::OffscreenPixelTest
{
protected:
    ListPixelTest() : OffscreenPixelTest(200) {}

    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        root = kiln::RefPtr<kiln::Node>(kiln::Node::create());
        list = List::Create(std::make_shared<Testing::ColourRows>(40, 50.0f, 60.0f));
        ASSERT_NE(list, nullptr);
        list->setContentSize(kiln::Size(160.0f, 200.0f));
        list->setPosition(kiln::Vec2(20.0f, 0.0f));
        list->SetSpacing(10.0f);
        list->SetTopPadding(20.0f);
        kiln::ui::ScrollView* scroll = kiln::ui::ScrollView::create();
        scroll->setName("Scroll");
        scroll->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
        list->addChild(scroll);
        root->addChild(list);
        QethGames::Kiln::RunLoadPass(root.get());
        QethGames::Kiln::RunLayoutPass(root.get());
    }

    void TearDown() override
    {
        root = nullptr;
        OffscreenPixelTest::TearDown();
    }

    static Color4B Opaque(Color3B colour) { return Color4B(colour.r, colour.g, colour.b, 255); }

    kiln::RefPtr<kiln::Node> root;
    List* list = nullptr;
};

TEST_F(ListPixelTest, RowsLieWhereSpacingPaddingAndScrollingPutThem)
{
    // At the top: rows at 180-130, 120-70, 60-10, the padding above them.
    const kiln::backend::PixelBuffer top = frame(root.get(), "list-top");
    const struct
    {
        int y;
        Color4B colour;
    } atTop[] = {{190, kOpaqueBlack},           {178, Opaque(kRowColours[0])},
                 {132, Opaque(kRowColours[0])}, {125, kOpaqueBlack},
                 {100, Opaque(kRowColours[1])}, {65, kOpaqueBlack},
                 {35, Opaque(kRowColours[2])},  {5, kOpaqueBlack}};
    for (const auto& c : atTop)
    {
        EXPECT_EQ(pixelAt(top, 100, c.y), c.colour) << "y " << c.y;
        EXPECT_EQ(pixelAt(top, 22, c.y), c.colour) << "left edge, y " << c.y;
    }
    EXPECT_EQ(pixelAt(top, 10, 150), kOpaqueBlack) << "left of the list";
    EXPECT_EQ(pixelAt(top, 190, 150), kOpaqueBlack) << "right of the list";

    // Moved up by 45: the first row half out at the top, the fourth in from the bottom, both clipped.
    kiln::ui::ScrollView* scroll = list->GetScrollView();
    scroll->setInnerContainerPosition(scroll->getInnerContainerPosition() + kiln::Vec2(0.0f, 45.0f));
    ASSERT_EQ(list->GetCreatedCount(), 4);
    const kiln::backend::PixelBuffer moved = frame(root.get(), "list-moved");
    const struct
    {
        int y;
        Color4B colour;
    } afterMove[] = {{198, Opaque(kRowColours[0])},
                     {177, Opaque(kRowColours[0])},
                     {170, kOpaqueBlack},
                     {150, Opaque(kRowColours[1])},
                     {110, kOpaqueBlack},
                     {80, Opaque(kRowColours[2])},
                     {50, kOpaqueBlack},
                     {30, Opaque(kRowColours[3])},
                     {1, Opaque(kRowColours[3])}};
    for (const auto& c : afterMove)
        EXPECT_EQ(pixelAt(moved, 100, c.y), c.colour) << "y " << c.y;
}

} // namespace
} // namespace Velmora::Kiln
