// The shadow and the highlighter drawn on headless OpenGL over a screen of two coloured tiles: the
// highlighted tile keeps its own colour above the shade, everything else is dimmed, and the window moves
// with the highlight. Frames go to VELMORA_FRAME_DIR as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/2d/LayerColor.h"
#include "tests/game/ScreenTestSupport.h"
#include "tests/game/TutorialV3/TutorialOverlayTestSupport.h"

namespace Velmora::TutorialV3
{
namespace
{

// Puts a page of known colours under the tutorial's overlays, so that a single pixel tells whether
// its place is shaded or shown.
class OverlayPixelTest : public Testing::OverlayTest
{
protected:
    // A headless screen of the layouts' size with the scene context on it.
    kiln::Node* ShowPage()
    {
        kiln::Scene* shown = Velmora::Testing::ShowOnHeadlessScreen(*startup());
        kiln::Node* host = kiln::Node::create();
        host->setContentSize(kiln::Size(Velmora::Testing::kScreenWidth, Velmora::Testing::kScreenHeight));
        shown->addChild(host);
        Rehost(host);
        kiln::Node* page = kiln::Node::create();
        page->setContentSize(host->getContentSize());
        // The negative order keeps the page beneath whatever else is added to the host.
        host->addChild(page, -1);
        // The opaque ground fills the whole page, so a pixel beside the tiles has a known value
        // too: 200 in the open and 200 * 95 / 255 = 74 under the shade.
        page->addChild(kiln::LayerColor::create(kiln::Color4B(200, 200, 200, 255), 828.0f, 1792.0f));
        return page;
    }

    // The shade over a colour: the shadow's panels are black at 160 of 255.
    static int Dimmed(int channel) { return channel * (255 - 160) / 255; }

    // A difference of 3 per channel is allowed, which leaves room for rounding in the blending;
    // alpha is not compared.
    static void ExpectColour(const kiln::Color4B& seen, int r, int g, int b, const char* where)
    {
        EXPECT_NEAR(seen.r, r, 3) << where;
        EXPECT_NEAR(seen.g, g, 3) << where;
        EXPECT_NEAR(seen.b, b, 3) << where;
    }
};

TEST_F(OverlayPixelTest, TheHighlightedTileShowsAboveTheShadeAndTheWindowMovesWithIt)
{
    kiln::Node* page = ShowPage();
    kiln::LayerColor* red = kiln::LayerColor::create(kiln::Color4B(220, 40, 40, 255), 200.0f, 120.0f);
    // The tile covers x from 100 to 300 and y from 1200 to 1320. The sample points below are
    // chosen from these edges.
    red->setPosition(100.0f, 1200.0f);
    page->addChild(red);
    kiln::LayerColor* blue = kiln::LayerColor::create(kiln::Color4B(40, 60, 220, 255), 160.0f, 160.0f);
    blue->setPosition(500.0f, 400.0f);
    page->addChild(blue);

    Layer* layer = AddOverlays(*loader, sceneContext, page, kiln::Vec2(828.0f, 1792.0f));
    ASSERT_NE(layer, nullptr);
    layer->Highlight(red);
    // The shade fades in, so the frame is taken only after enough steps for it to reach its full
    // strength.
    startup()->step(30);
    const kiln::backend::PixelBuffer first =
        Velmora::Testing::CaptureScreen(*startup(), "tutorial_highlight_red");
    ASSERT_EQ(first.width, 828);
    ExpectColour(Velmora::Testing::PixelAt(first, 200.0f, 1260.0f), 220, 40, 40, "red, highlighted");
    // This point lies 5 inside the tile's corner, and two later samples lie 5 outside its left and
    // upper edges, at x 95 and y 1325. Together they show that the window fits the tile closely.
    ExpectColour(Velmora::Testing::PixelAt(first, 105.0f, 1205.0f), 220, 40, 40, "red's corner");
    // The centre of the blue tile, which covers 500 to 660 by 400 to 560. Its colour 40, 60, 220
    // becomes 14, 22, 81 under the shade.
    ExpectColour(Velmora::Testing::PixelAt(first, 580.0f, 480.0f), Dimmed(40), Dimmed(60), Dimmed(220),
                 "blue, shaded");
    ExpectColour(Velmora::Testing::PixelAt(first, 95.0f, 1260.0f), Dimmed(200), Dimmed(200), Dimmed(200),
                 "just left of the window");
    ExpectColour(Velmora::Testing::PixelAt(first, 200.0f, 1325.0f), Dimmed(200), Dimmed(200), Dimmed(200),
                 "just above the window");

    layer->Highlight(blue);
    // Two steps are enough now, because the shade is already up and only its window has to move.
    startup()->step(2);
    const kiln::backend::PixelBuffer second =
        Velmora::Testing::CaptureScreen(*startup(), "tutorial_highlight_blue");
    ExpectColour(Velmora::Testing::PixelAt(second, 580.0f, 480.0f), 40, 60, 220, "blue, highlighted");
    // The place of the old window must be covered again: 220, 40, 40 turns into 81, 14, 14.
    ExpectColour(Velmora::Testing::PixelAt(second, 200.0f, 1260.0f), Dimmed(220), Dimmed(40), Dimmed(40),
                 "red, shaded");

    // Cleared: the shade fades and the screen is as it was.
    layer->ClearHighlights();
    startup()->step(30);
    const kiln::backend::PixelBuffer cleared =
        Velmora::Testing::CaptureScreen(*startup(), "tutorial_cleared");
    ExpectColour(Velmora::Testing::PixelAt(cleared, 580.0f, 480.0f), 40, 60, 220, "blue, cleared");
    ExpectColour(Velmora::Testing::PixelAt(cleared, 200.0f, 1260.0f), 220, 40, 40, "red, cleared");
    // This point lies on neither tile, so it shows that the shade is gone from the ground as well.
    ExpectColour(Velmora::Testing::PixelAt(cleared, 400.0f, 900.0f), 200, 200, 200, "ground, cleared");
}

TEST_F(OverlayPixelTest, AHighlightWithoutANodeDimsTheWholeScreenUnderTheMessage)
{
    kiln::Node* page = ShowPage();
    Layer* layer = AddOverlays(*loader, sceneContext, page, kiln::Vec2(828.0f, 1792.0f));
    ASSERT_NE(layer, nullptr);
    // A null node still brings up the shade, but without a window in it.
    layer->Highlight(nullptr);
    layer->ShowMessage("Accommodation.1", MsgPosition::Bottom, MessageType::Left, MessageBtnStyle::Confirm);
    startup()->step(30);
    const kiln::backend::PixelBuffer frame = Velmora::Testing::CaptureScreen(*startup(), "tutorial_message");
    // The message sits at the bottom, so a point near the top shows plain shaded ground, 74 in
    // each channel.
    ExpectColour(Velmora::Testing::PixelAt(frame, 400.0f, 1600.0f), Dimmed(200), Dimmed(200), Dimmed(200),
                 "ground, shaded");
}

TEST_F(OverlayPixelTest, TheStartPanelTellsTheStoryInItsBubbleOverTheShade)
{
    kiln::Node* page = ShowPage();
    Layer* layer = AddOverlays(*loader, sceneContext, page, kiln::Vec2(828.0f, 1792.0f));
    ASSERT_NE(layer, nullptr);
    layer->BlockTouches(true);
    layer->Highlight(nullptr);
    // The start layer is opened once; each case after it changes only the message and the kind of
    // dialog.
    layer->ShowStartLayer();
    struct Case
    {
        StartDialogType type;
        const char* frame;
    };
    for (const Case& c : {Case{StartDialogType::ShrampCenter, "tutorial_start_guide"},
                          Case{StartDialogType::CharacterStart, "tutorial_start_picture"},
                          Case{StartDialogType::CharacterLeaderBoard, "tutorial_start_leader_board"}})
    {
        layer->ShowStartPanelMessage("Start.1", c.type);
        startup()->step(30);
        const kiln::backend::PixelBuffer frame = Velmora::Testing::CaptureScreen(*startup(), c.frame);
        // The bubble's surface (the kit's panel colour, a light cream) and the shade beside it.
        const kiln::Color4B bubble = Velmora::Testing::PixelAt(frame, 700.0f, 250.0f);
        // The limits lie above the open ground's 200 and far above its shaded 74, so neither can
        // pass for the bubble.
        EXPECT_GT(bubble.r, 230) << c.frame;
        EXPECT_GT(bubble.g, 220) << c.frame;
        // Close to the left edge and outside the bubble, so the shade must be seen here for each
        // kind of dialog.
        ExpectColour(Velmora::Testing::PixelAt(frame, 20.0f, 1500.0f), Dimmed(200), Dimmed(200), Dimmed(200),
                     c.frame);
    }
}

} // namespace
} // namespace Velmora::TutorialV3
