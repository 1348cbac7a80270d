// Rich-text images drawn on headless OpenGL: each image element is a sprite of its file, drawn in the
// box the rich-text layout gives it.

#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextDefaults.h"
#include "tests/engine/2d/TextPixelTestSupport.h"

namespace kiln::ui
{
namespace
{

using kiln::testing::GameFonts;

// Side of the square frame in pixels; the drawn boxes must end before it.
constexpr int kSize = 64;

class RichTextPixelTest : public kiln::testing::TextPixelTest
{
protected:
    RichTextPixelTest() : TextPixelTest(kSize) {}

    // An opaque one-colour image file in the resource root.
    void writeImage(const std::string& name, int width, int height, const Color4B& colour)
    {
        // Four bytes per pixel, row after row, matching the channel count of 4 given to writePng.
        std::vector<unsigned char> pixels;
        for (int i = 0; i < width * height; ++i)
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        // A fatal failure in a helper leaves only the helper, so the test itself carries on.
        ASSERT_TRUE(kiln::testing::writePng(root.path() + "/" + name, pixels.data(), width, height, 4));
    }

    // Builds the widget with its lower left corner at (4, 8). The whole-number position lines
    // images up with pixels, and the margin leaves room for the pixels that expectDrawnInItsBox
    // reads to the left of a box and below it.
    RefPtr<RichText> make(const std::string& markup)
    {
        ValueMap options;
        options[RichTextDefaults::KEY_FONT_FACE] = GameFonts::roboto;
        options[RichTextDefaults::KEY_FONT_SIZE] = 20;
        RefPtr<RichText> widget(RichText::createWithXML(markup, options));
        EXPECT_NE(widget, nullptr);
        widget->setAnchorPoint(Vec2::ZERO);
        widget->setPosition(4.f, 8.f);
        return widget;
    }

    // Text children are not sprites, so the cast filters them out. The pointers are borrowed and
    // hold only while the widget keeps its children.
    static std::vector<Sprite*> images(const RichText& widget)
    {
        std::vector<Sprite*> out;
        for (Node* child : widget.getProtectedChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child))
                out.push_back(sprite);
        return out;
    }

    // The image's box in frame pixels: every pixel inside is the image's colour, the pixels around it
    // are not.
    void expectDrawnInItsBox(const backend::PixelBuffer& pixels, Sprite* image, const Color4B& colour)
    {
        // World units are used directly as frame pixels, so the two opposite corners of the image
        // give its box on the screen.
        const Vec2 from = image->convertToWorldSpace(Vec2::ZERO);
        const Vec2 to =
            image->convertToWorldSpace(Vec2(image->getContentSize().width, image->getContentSize().height));
        // Text widths are fractional, so an image placed after text can start between two pixels;
        // rounding picks the nearest edge. The box includes left and bottom but not right and top.
        const int left = static_cast<int>(std::lround(from.x));
        const int bottom = static_cast<int>(std::lround(from.y));
        const int right = static_cast<int>(std::lround(to.x));
        const int top = static_cast<int>(std::lround(to.y));
        ASSERT_GT(right, left);
        ASSERT_GT(top, bottom);
        // Strictly less, because the column at right and the row at top are read too.
        ASSERT_LT(right, kSize);
        ASSERT_LT(top, kSize);
        // Matches are counted and compared once, so a misplaced image gives one failure and not
        // one for each pixel. A 12 by 20 box must count 240.
        int inside = 0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x)
                inside += pixelAt(pixels, x, y) == colour;
        EXPECT_EQ(inside, (right - left) * (top - bottom));
        // Looks at the pixels bordering the four sides, leaving out the corners. An image drawn
        // too large would fill the box and fail only here.
        for (int y = bottom; y < top; ++y)
        {
            EXPECT_NE(pixelAt(pixels, left - 1, y), colour) << "left of the box, row " << y;
            EXPECT_NE(pixelAt(pixels, right, y), colour) << "right of the box, row " << y;
        }
        for (int x = left; x < right; ++x)
        {
            EXPECT_NE(pixelAt(pixels, x, bottom - 1), colour) << "under the box, column " << x;
            EXPECT_NE(pixelAt(pixels, x, top), colour) << "over the box, column " << x;
        }
    }
};

TEST_F(RichTextPixelTest, AnImageFollowsTheTextAtItsNaturalOrGivenSize)
{
    const Color4B red(255, 0, 0, 255);
    writeImage("Images/red.png", 6, 10, red);
    // Serves as a ruler for the text before the image, so its font and size must equal the ones
    // set in make().
    RefPtr<Label> ab(Label::createWithTTF("ab", GameFonts::roboto, 20.f));
    for (const char* markup :
         {"ab<img src=\"Images/red.png\"/>", "ab<img src=\"Images/red.png\" width=\"12\" height=\"20\"/>"})
    {
        SCOPED_TRACE(markup);
        RefPtr<RichText> widget = make(markup);
        const backend::PixelBuffer pixels = frame(widget.get(), "rich_text_image");
        const std::vector<Sprite*> sprites = images(*widget);
        ASSERT_EQ(sprites.size(), 1u);
        // The box is relative to the image's parent, so the widget's offset of 4 is not part of it
        // and x can be compared with the text width directly.
        const Rect box = sprites[0]->getBoundingBox();
        EXPECT_FLOAT_EQ(box.origin.x, ab->getContentSize().width) << "right after the text";
        // The expected size depends on the markup: 12 by 20 where the attributes are given,
        // otherwise the file's own 6 by 10.
        EXPECT_FLOAT_EQ(box.size.width, std::string(markup).find("width") != std::string::npos ? 12.f : 6.f);
        EXPECT_FLOAT_EQ(box.size.height,
                        std::string(markup).find("height") != std::string::npos ? 20.f : 10.f);
        expectDrawnInItsBox(pixels, sprites[0], red);
    }
}

TEST_F(RichTextPixelTest, AWrappedImageStartsTheNextLineWhenItDoesNotFit)
{
    const Color4B green(0, 255, 0, 255);
    writeImage("Images/green.png", 8, 8, green);
    RefPtr<RichText> widget = make("ab <img src=\"Images/green.png\" width=\"16\" height=\"16\"/>");
    // The trailing space is measured too, since it stands before the image in the markup.
    RefPtr<Label> ab(Label::createWithTTF("ab ", GameFonts::roboto, 20.f));
    // Wrapping needs a fixed width, so the widget must not adapt to its content.
    widget->ignoreContentAdaptWithSize(false);
    // Only 8 units are left after the text for an image 16 wide.
    widget->setContentSize(Size(ab->getContentSize().width + 8.f, 0.f)); // the image does not fit beside
    const backend::PixelBuffer pixels = frame(widget.get(), "rich_text_image_wrapped");
    const std::vector<Sprite*> sprites = images(*widget);
    ASSERT_EQ(sprites.size(), 1u);
    const Rect box = sprites[0]->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0.f) << "at the start of the second line";
    EXPECT_FLOAT_EQ(box.origin.y, 0.f) << "the lowest line";
    EXPECT_FLOAT_EQ(box.size.width, 16.f);
    // With the widget at (4, 8), the image must cover x 4 to 19 and y 8 to 23, which is 256
    // pixels.
    expectDrawnInItsBox(pixels, sprites[0], green);
}

} // namespace
} // namespace kiln::ui
