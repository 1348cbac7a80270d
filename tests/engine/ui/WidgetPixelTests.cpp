// Widgets drawn on headless OpenGL (Mesa) into the layer's drawable (colour and a stencil buffer) and read
// back: nine-slice sprites put each slice of their frame where the slice geometry says, flipped, rotated
// and trimmed; layouts draw their colour and gradient backgrounds and clip by stencil and by scissor; a
// widget screen shows every widget where the layout numbers put it and nothing of the clipped content
// outside the clip. Set VELMORA_FRAME_DIR to a folder to get each frame as a PNG there.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::ui
{
namespace
{

using Pixel = std::array<int, 4>;

constexpr int kSide = 200;

const Pixel BLACK{0, 0, 0, 255};

// (x, y) with the origin at the bottom left.
Pixel at(const backend::PixelBuffer& pixels, int x, int y)
{
    const unsigned char* p =
        pixels.data.getBytes() + (static_cast<std::size_t>(pixels.height - 1 - y) * pixels.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Every pixel of [x0, x1) x [y0, y1) is `colour`; the first that is not, if any.
std::string region(const backend::PixelBuffer& pixels, int x0, int y0, int x1, int y1, Pixel colour)
{
    if (pixels.width != kSide || pixels.height != kSide)
        return "no frame read back";
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            const Pixel got = at(pixels, x, y);
            if (got != colour)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       std::to_string(got[0]) + "," + std::to_string(got[1]) + "," + std::to_string(got[2]) +
                       "," + std::to_string(got[3]);
        }
    }
    return "";
}

class WidgetPixelTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        ASSERT_TRUE(test::useOpenGLDevice(kSide, kSide)) << "no headless OpenGL context";
        attachView(static_cast<float>(kSide), static_cast<float>(kSide));
        director->setProjection(Director::Projection::_2D);
        renderer = director->getRenderer();
        renderer->init();
        renderer->setViewport(0, 0, kSide, kSide);
        renderer->setDepthTest(false);
    }

    void TearDown() override
    {
        SceneGraphTest::TearDown();
        test::releaseDevice();
    }

    // The node drawn over opaque black, the stencil cleared, and the frame read back.
    backend::PixelBuffer frame(Node* node, const char* name)
    {
        backend::Device::getInstance()->setFrameBufferOnly(false);
        renderer->beginFrame();
        renderer->clear(backend::TargetBufferFlags::ALL, Color4F(0, 0, 0, 1), 1, 0, -10000);
        node->visit(renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
        renderer->render();
        backend::PixelBuffer pixels;
        renderer->getCommandBuffer()->capture(nullptr, [&](const backend::PixelBuffer& captured)
                                              { pixels = captured; });
        renderer->endFrame();
        if (const char* folder = std::getenv("VELMORA_FRAME_DIR"); folder != nullptr)
            test::writePng(std::string(folder) + "/" + name + ".png", pixels);
        return pixels;
    }

    // A texture of RGBA texels (rows top first) under the key, sampled nearest.
    Texture2D* texture(const std::string& key, int width, int height, const std::vector<std::uint8_t>& rgba)
    {
        auto image = RefPtr<Image>::adopt(new Image());
        EXPECT_TRUE(image->initWithRawData(rgba.data(), static_cast<long long>(rgba.size()), width, height, 8,
                                           false));
        Texture2D* result = director->getTextureCache()->addImageForKey(image.get(), key);
        result->useNearestFiltering();
        return result;
    }

    // A one-texel texture of the colour under the key.
    const std::string& solid(const std::string& key, Pixel colour)
    {
        (void)texture(key, 1, 1,
                      {static_cast<std::uint8_t>(colour[0]), static_cast<std::uint8_t>(colour[1]),
                       static_cast<std::uint8_t>(colour[2]), static_cast<std::uint8_t>(colour[3])});
        return key;
    }

    Renderer* renderer = nullptr;
};

// ---- Nine-slice sprites ---------------------------------------------------------------------------------

// Nine 4 x 4 blocks, each its own colour: slice (column, row from the top).
Pixel sliceColour(int column, int row)
{
    return {40 + 100 * column, 40 + 100 * row, column == 1 && row == 1 ? 255 : 0, 255};
}

std::vector<std::uint8_t> nineBlocks(bool rotated)
{
    // Unrotated: 12 x 12, texel (x, y) with y down. Rotated as sheets store it: the image turned a quarter
    // clockwise, so that image column x runs down the texture and image rows run right to left.
    std::vector<std::uint8_t> rgba(12 * 12 * 4);
    for (int y = 0; y < 12; ++y)
    {
        for (int x = 0; x < 12; ++x)
        {
            const int imageX = rotated ? y : x;
            const int imageY = rotated ? 11 - x : y;
            const Pixel colour = sliceColour(imageX / 4, imageY / 4);
            for (int c = 0; c < 4; ++c)
                rgba[static_cast<std::size_t>((y * 12 + x) * 4 + c)] = static_cast<std::uint8_t>(colour[c]);
        }
    }
    return rgba;
}

// Each slice of a 60 x 36 sprite at (10, 10) in its place: corners 4 x 4, edges stretched one way, the
// centre both ways; mirrored columns when flipped.
void expectNineSlices(const backend::PixelBuffer& pixels, bool flippedX, const char* what)
{
    const int columnX[3][2] = {{10, 14}, {14, 66}, {66, 70}};
    const int rowY[3][2] = {{42, 46}, {14, 42}, {10, 14}}; // rows from the image's top
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const int shown = flippedX ? 2 - column : column;
            EXPECT_EQ(region(pixels, columnX[shown][0], rowY[row][0], columnX[shown][1], rowY[row][1],
                             sliceColour(column, row)),
                      "")
                << what << ": slice " << column << "," << row;
        }
    }
    EXPECT_EQ(region(pixels, 0, 0, kSide, 10, BLACK), "") << what << ": nothing below";
    EXPECT_EQ(region(pixels, 70, 10, kSide, 46, BLACK), "") << what << ": nothing to the right";
}

TEST_F(WidgetPixelTest, NineSlicesLandWhereTheirGeometryPutsThemFlippedAndRotated)
{
    Texture2D* plain = texture("nine", 12, 12, nineBlocks(false));
    Texture2D* turned = texture("nine-rotated", 12, 12, nineBlocks(true));
    struct Case
    {
        const char* name;
        Texture2D* texture;
        bool rotated;
        bool flippedX;
    };
    for (const Case& c :
         {Case{"nine_slices", plain, false, false}, Case{"nine_slices_flipped", plain, false, true},
          Case{"nine_slices_rotated", turned, true, false}})
    {
        RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
        RefPtr<SpriteFrame> spriteFrame(SpriteFrame::createWithTexture(c.texture, Rect(0, 0, 12, 12),
                                                                       c.rotated, Vec2::ZERO, Size(12, 12)));
        ASSERT_TRUE(sprite->initWithSpriteFrame(spriteFrame, Rect(4, 4, 4, 4)));
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(10, 10);
        sprite->setPreferredSize(Size(60, 36));
        sprite->setFlippedX(c.flippedX);
        expectNineSlices(frame(sprite, c.name), c.flippedX, c.name);
    }
}

TEST_F(WidgetPixelTest, ATrimmedFrameDrawsInItsPlaceInTheUntrimmedBoxTintedByColourAndOpacity)
{
    // A white 8 x 8 frame trimmed from a 12 x 12 image, its centre (1, -1) from the image's centre: in the
    // untrimmed box it covers x 3..11 and y 1..9. Drawn as one quad stretched to 24 x 24 (factor 2).
    Texture2D* white = texture("white8", 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
    RefPtr<SpriteFrame> trimmed(
        SpriteFrame::createWithTexture(white, Rect(0, 0, 8, 8), false, Vec2(1, -1), Size(12, 12)));
    RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
    ASSERT_TRUE(sprite->initWithSpriteFrame(trimmed, Rect::ZERO));
    sprite->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(20, 20);
    sprite->setPreferredSize(Size(24, 24));
    sprite->setColor(Color3B(255, 0, 0));
    sprite->setOpacity(255);
    auto pixels = frame(sprite, "nine_trimmed");
    EXPECT_EQ(region(pixels, 26, 22, 42, 38, {255, 0, 0, 255}), "");
    EXPECT_EQ(region(pixels, 20, 20, 26, 44, BLACK), "") << "left of the trimmed part";
    EXPECT_EQ(region(pixels, 42, 20, 44, 44, BLACK), "") << "right of it";
    EXPECT_EQ(region(pixels, 26, 38, 42, 44, BLACK), "") << "above it";
    EXPECT_EQ(region(pixels, 26, 20, 42, 22, BLACK), "") << "below it";

    sprite->setOpacity(128); // straight alpha over black: 255 x 128 / 255
    pixels = frame(sprite, "nine_trimmed_half");
    const Pixel half = at(pixels, 30, 30);
    EXPECT_NEAR(half[0], 128, 1);
    EXPECT_EQ(half[1], 0);
}

TEST_F(WidgetPixelTest, GreyLooksShowTheLuminanceOfTheTexel)
{
    RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
    ASSERT_TRUE(sprite->initWithFile(solid("red", {255, 0, 0, 255})));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPreferredSize(Size(16, 16));
    sprite->setState(Scale9Sprite::State::GRAY);
    const Pixel grey = at(frame(sprite, "nine_grey"), 8, 8);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(grey[c], 54, 1) << "0.2126 of red in every channel";
}

// ---- Layout backgrounds and clipping --------------------------------------------------------------------

TEST_F(WidgetPixelTest, LayoutsDrawTheirColourAndGradientBackgrounds)
{
    RefPtr<Layout> layout(Layout::create());
    layout->setContentSize(Size(40, 100));
    layout->setPosition(Vec2(10, 20));
    layout->setBackgroundColorType(Layout::BackgroundColorType::SOLID);
    layout->setBackgroundColor(Color3B(10, 200, 30));
    auto pixels = frame(layout, "layout_colour");
    EXPECT_EQ(region(pixels, 10, 20, 50, 120, {10, 200, 30, 255}), "");
    EXPECT_EQ(region(pixels, 50, 0, kSide, kSide, BLACK), "");
    EXPECT_EQ(region(pixels, 0, 0, 10, kSide, BLACK), "");

    // From the start colour at the top to the end colour at the bottom (vector (0, -1)).
    layout->setBackgroundColorType(Layout::BackgroundColorType::GRADIENT);
    layout->setBackgroundGradientColors(Color3B(255, 0, 0), Color3B(0, 0, 255));
    pixels = frame(layout, "layout_gradient");
    const Pixel top = at(pixels, 30, 119);
    const Pixel middle = at(pixels, 30, 70);
    const Pixel bottom = at(pixels, 30, 20);
    EXPECT_GT(top[0], 250);
    EXPECT_LT(top[2], 5);
    EXPECT_LT(bottom[0], 5);
    EXPECT_GT(bottom[2], 250);
    EXPECT_NEAR(middle[0], 127, 3);
    EXPECT_NEAR(middle[2], 127, 3);
    EXPECT_EQ(region(pixels, 50, 0, kSide, kSide, BLACK), "");
}

TEST_F(WidgetPixelTest, StencilAndScissorClippingKeepChildrenInsideTheLayout)
{
    for (const Layout::ClippingType type : {Layout::ClippingType::STENCIL, Layout::ClippingType::SCISSOR})
    {
        const bool stencil = type == Layout::ClippingType::STENCIL;
        RefPtr<Layout> layout(Layout::create());
        layout->setContentSize(Size(60, 40));
        layout->setPosition(Vec2(30, 50));
        layout->setClippingType(type);
        layout->setClippingEnabled(true);
        // A child larger than the layout on every side, and a nested clipping layout half outside.
        LayerColor* child = LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
        child->setPosition(-20, -30);
        layout->addChild(child);
        Layout* nested = Layout::create();
        nested->setContentSize(Size(40, 20));
        nested->setPosition(Vec2(40, 30)); // x 70..110, y 80..100: only x 70..90, y 80..90 is inside
        nested->setClippingType(type);
        nested->setClippingEnabled(true);
        LayerColor* inner = LayerColor::create(Color4B(0, 0, 255, 255), 200, 200);
        inner->setPosition(-50, -50);
        nested->addChild(inner);
        layout->addChild(nested);

        const auto pixels = frame(layout, stencil ? "clip_stencil" : "clip_scissor");
        const char* what = stencil ? "stencil" : "scissor";
        EXPECT_EQ(region(pixels, 30, 50, 70, 90, {255, 0, 0, 255}), "") << what;
        EXPECT_EQ(region(pixels, 70, 50, 90, 80, {255, 0, 0, 255}), "") << what;
        EXPECT_EQ(region(pixels, 70, 80, 90, 90, {0, 0, 255, 255}), "") << what << ": both clips intersect";
        EXPECT_EQ(region(pixels, 0, 0, 30, kSide, BLACK), "") << what;
        EXPECT_EQ(region(pixels, 90, 0, kSide, kSide, BLACK), "") << what;
        EXPECT_EQ(region(pixels, 30, 0, 90, 50, BLACK), "") << what;
        EXPECT_EQ(region(pixels, 30, 90, 90, kSide, BLACK), "") << what;
    }
}

TEST_F(WidgetPixelTest, AnUprightStencilClipDrawsByScissorAndATurnedOneByItsStencil)
{
    const auto clipped = [](float rotation)
    {
        RefPtr<Layout> layout(Layout::create());
        layout->setContentSize(Size(60, 40));
        layout->setAnchorPoint(Vec2(0.5f, 0.5f));
        layout->setPosition(Vec2(100, 100));
        layout->setRotation(rotation);
        layout->setClippingEnabled(true); // the stencil type
        LayerColor* child = LayerColor::create(Color4B(255, 0, 0, 255), 200, 200);
        child->setPosition(-70, -80);
        layout->addChild(child);
        return layout;
    };

    // Red over `inside` and black everywhere past `outside` (left, bottom, right, top; the band between
    // holds the clip's edge); the first mismatch, if any.
    using Box = std::array<int, 4>;
    const auto redWithinBlackBeyond = [](const backend::PixelBuffer& pixels, Box inside, Box outside)
    {
        const auto [left, bottom, right, top] = outside;
        std::string wrong = region(pixels, inside[0], inside[1], inside[2], inside[3], {255, 0, 0, 255});
        for (const Box& beyond : {Box{0, 0, left, kSide}, Box{right, 0, kSide, kSide},
                                  Box{left, 0, right, bottom}, Box{left, top, right, kSide}})
            if (wrong.empty())
                wrong = region(pixels, beyond[0], beyond[1], beyond[2], beyond[3], BLACK);
        return wrong;
    };

    RefPtr<Layout> upright = clipped(0.0f);
    renderer->resetDrawCounters();
    auto pixels = frame(upright, "clip_stencil_upright");
    // The content alone: no stencil shape drawn before it.
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(redWithinBlackBeyond(pixels, {70, 80, 130, 120}, {70, 80, 130, 120}), "");

    // A quarter turn: 40 wide and 60 high on the screen, clipped by the stencil.
    RefPtr<Layout> turned = clipped(90.0f);
    renderer->resetDrawCounters();
    pixels = frame(turned, "clip_stencil_turned");
    const std::uint64_t stencilled = renderer->getDrawnBatches();
    EXPECT_GT(stencilled, 1u) << "the stencil's shape, then the content";
    EXPECT_EQ(redWithinBlackBeyond(pixels, {81, 71, 119, 129}, {79, 69, 121, 131}), "");

    // Upright inside a turned clip: the inner clip keeps to the stencil of the outer one.
    RefPtr<Layout> outer = clipped(90.0f);
    RefPtr<Layout> inner = clipped(0.0f);
    outer->addChild(inner.get());
    inner->setPosition(Vec2(30, 20));
    renderer->resetDrawCounters();
    pixels = frame(outer, "clip_stencil_nested");
    EXPECT_EQ(renderer->getDrawnBatches(), 2 * stencilled) << "both clip by stencil";
    EXPECT_EQ(region(pixels, 81, 81, 119, 119, {255, 0, 0, 255}), "");
    EXPECT_EQ(region(pixels, 0, 0, 79, kSide, BLACK), "");
    EXPECT_EQ(region(pixels, 121, 0, kSide, kSide, BLACK), "");
}

// ---- A widget screen ------------------------------------------------------------------------------------

TEST_F(WidgetPixelTest, AWidgetScreenShowsEveryWidgetWhereTheLayoutPutsIt)
{
    const Pixel backgroundColour{20, 40, 60, 255};
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const Pixel normal{0, 128, 255, 255}, pressed{255, 255, 0, 255};
    const Pixel barColour{255, 0, 255, 255};
    const Pixel track{128, 128, 128, 255}, progress{0, 255, 255, 255}, ball{255, 255, 255, 255};

    const auto place = [](Widget* widget, float x, float y, float width, float height)
    {
        widget->ignoreContentAdaptWithSize(false);
        widget->setAnchorPoint(Vec2::ZERO);
        widget->setPosition(Vec2(x, y));
        widget->setContentSize(Size(width, height));
    };

    RefPtr<Layout> screen(Layout::create());
    screen->setContentSize(Size(kSide, kSide));
    screen->setBackgroundColorType(Layout::BackgroundColorType::SOLID);
    screen->setBackgroundColor(Color3B(20, 40, 60));

    // A scroll view over x 20..120, y 100..160, its 100 x 160 content top-aligned: content (x, y) is at
    // (20 + x, 100 - 100 + y) on screen.
    ScrollView* scroll = ScrollView::create();
    place(scroll, 20, 100, 100, 60);
    scroll->setScrollBarEnabled(false);
    scroll->setInnerContainerSize(Size(100, 160));
    screen->addChild(scroll);
    const auto image = [&](const std::string& texture, float x, float y, float width, float height)
    {
        ImageView* view = ImageView::create(texture);
        place(view, x, y, width, height);
        scroll->addChild(view);
    };
    image(solid("red", red), 10, 130, 30, 40);    // x 30..60, y 130..170: above 160 clipped
    image(solid("green", green), 40, 10, 30, 30); // x 60..90, y 10..40: entirely below the view
    image(solid("blue", blue), 60, 110, 60, 20);  // x 80..140, y 110..130: right of 120 clipped

    // A button in its pressed look over x 130..190, y 140..170.
    Button* button = Button::create(solid("normal", normal), solid("pressed", pressed));
    place(button, 130, 140, 60, 30);
    button->setHighlighted(true);
    screen->addChild(button);

    // A loading bar over x 130..190, y 100..110 at 40 %: the bar covers 24 points from the left.
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture(solid("bar", barColour));
    bar->setPercent(40);
    place(bar, 130, 100, 60, 10);
    screen->addChild(bar);

    // A slider over x 130..190, y 60..70 at 50 %: the progress to x 160, the 10 x 10 ball centred there.
    Slider* slider = Slider::create();
    slider->loadBarTexture(solid("track", track));
    (void)texture("ball", 10, 10, std::vector<std::uint8_t>(10 * 10 * 4, 255)); // white
    slider->loadSlidBallTextures("ball");
    slider->loadProgressBarTexture(solid("progress", progress));
    place(slider, 130, 60, 60, 10);
    slider->setPercent(50);
    screen->addChild(slider);

    const auto pixels = frame(screen, "widget_screen");
    ASSERT_EQ(scroll->getInnerContainerPosition(), Vec2(0, -100)) << "the content is top-aligned";

    // The clipped scroll view.
    EXPECT_EQ(region(pixels, 30, 130, 60, 160, red), "");
    EXPECT_EQ(region(pixels, 80, 110, 120, 130, blue), "");
    EXPECT_EQ(region(pixels, 30, 160, 60, 170, backgroundColour), "") << "red above the clip";
    EXPECT_EQ(region(pixels, 120, 110, 130, 130, backgroundColour), "") << "blue right of the clip";
    EXPECT_EQ(region(pixels, 60, 10, 90, 40, backgroundColour), "") << "green below the clip";
    EXPECT_EQ(region(pixels, 20, 100, 30, 160, backgroundColour), "") << "the view's own empty part";

    EXPECT_EQ(region(pixels, 130, 140, 190, 170, pressed), "") << "the pressed look";
    EXPECT_EQ(region(pixels, 130, 100, 154, 110, barColour), "");
    EXPECT_EQ(region(pixels, 154, 100, 190, 110, backgroundColour), "") << "past 40 %";
    EXPECT_EQ(region(pixels, 130, 60, 155, 70, progress), "");
    EXPECT_EQ(region(pixels, 155, 60, 165, 70, ball), "") << "the ball at 50 %";
    EXPECT_EQ(region(pixels, 165, 60, 190, 70, track), "");
    EXPECT_EQ(region(pixels, 0, 0, 20, kSide, backgroundColour), "");
    EXPECT_EQ(region(pixels, 190, 0, kSide, kSide, backgroundColour), "");
    EXPECT_EQ(region(pixels, 130, 70, 190, 100, backgroundColour), "");
    EXPECT_EQ(region(pixels, 0, 170, kSide, kSide, backgroundColour), "");

    button->setHighlighted(false);
    EXPECT_EQ(region(frame(screen, "widget_screen_released"), 130, 140, 190, 170, normal), "")
        << "the normal look";
}

} // namespace
} // namespace kiln::ui
