#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/NinePatchImageParser.h"
#include "engine/platform/Image.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace kiln
{
namespace
{

// Image helpers that reach the director.
class NinePatchDirectorTest : public kiln::testing::DirectorTest
{
};

struct Pixel
{
    int x;
    int y;
};

// An RGBA image, transparent but for opaque runs of the top row [from, to] and the left column [from, to].
class TestImage
{
public:
    TestImage(int width, int height) : _width(width), _height(height), _pixels(width * height * 4, 0) {}
    TestImage& row(int y, int from, int to)
    {
        for (int x = from; x <= to; ++x)
            opaque({x, y});
        return *this;
    }
    TestImage& column(int x, int from, int to)
    {
        for (int y = from; y <= to; ++y)
            opaque({x, y});
        return *this;
    }
    TestImage& opaque(Pixel p)
    {
        _pixels[(p.y * _width + p.x) * 4 + 3] = 255;
        return *this;
    }
    Image* make() const
    {
        auto* image = new Image();
        EXPECT_TRUE(image->initWithRawData(_pixels.data(), static_cast<long long>(_pixels.size()), _width,
                                           _height, 8));
        return image;
    }

private:
    int _width;
    int _height;
    std::vector<unsigned char> _pixels;
};

Rect insetsOf(const TestImage& pixels, const Rect& frame, bool rotated = false)
{
    Image* image = pixels.make();
    NinePatchImageParser parser(image, frame, rotated);
    const Rect insets = parser.parseCapInset();
    image->release();
    return insets;
}

TEST(NinePatchImageParserTest, RecognisesTheSuffixOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {".9.png", false},  {"a.9.png", true}, {"ui/button.9.png", true},
        {"a.9.PNG", false}, {"a.png", false},  {"a.9.png.bak", false},
        {"", false},
    };
    for (const auto& [path, expected] : cases)
    {
        EXPECT_EQ(NinePatchImageParser::isNinePatchImage(path), expected) << path;
    }
}

TEST(NinePatchImageParserTest, BorderMarkersGiveTheInsets)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        TestImage image;
        Rect frame;
        Rect insets;
    } cases[] = {
        {"markers", TestImage(10, 10).row(0, 3, 5).column(0, 2, 6), Rect(0, 0, 10, 10), Rect(3, 2, 3, 5)},
        {"transparent border", TestImage(10, 10), Rect(0, 0, 10, 10), Rect(0, 0, 0, 0)},
        // A marker running to the end of the scan never ends.
        {"open marker", TestImage(10, 10).row(0, 3, 9), Rect(0, 0, 10, 10), Rect(3, 0, -3, 0)},
        // A frame inside an atlas: offsets count from its origin; fractions are cut.
        {"frame in atlas", TestImage(20, 20).row(5, 8, 9).column(4, 7, 9), Rect(4.7f, 5.2f, 8, 8),
         Rect(4, 2, 2, 3)},
        // The pixel one past the frame ends a marker when it lies inside the image.
        {"one past the frame", TestImage(12, 12).row(0, 2, 9).column(0, 1, 9), Rect(0, 0, 10, 10),
         Rect(2, 1, 8, 9)},
        {"negative size", TestImage(10, 10).row(0, 3, 5).column(0, 2, 6), Rect(0, 0, -4, -4), Rect()},
        // Frames that leave the image read nothing beyond it.
        {"frame past the image", TestImage(4, 4).row(2, 3, 3), Rect(2, 2, 100, 100), Rect(1, 0, -1, 0)},
        {"frame outside", TestImage(4, 4), Rect(-50, 900, 10, 10), Rect()},
        {"huge frame", TestImage(4, 4).row(0, 1, 3), Rect(0, 0, inf, 1e30f), Rect(1, 0, -1, 0)},
        {"NaN frame", TestImage(4, 4).row(0, 1, 2), Rect(NAN, NAN, 4, 4), Rect(1, 0, 2, 0)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(insetsOf(c.image, c.frame), c.insets) << c.name;
    }
}

TEST(NinePatchImageParserTest, RotatedFrameReadsAcrossItsArea)
{
    // A 6 x 4 frame stored rotated: its area is 4 wide and 6 high. The top row marks rows 1 to 2 of
    // the frame (read from its bottom), the right-most column marks columns 2 to 4.
    const TestImage image = TestImage(4, 6).row(0, 1, 2).column(3, 2, 4);
    EXPECT_EQ(insetsOf(image, Rect(0, 0, 6, 4), true), Rect(2, 1, 3, 2));
    // An area of no width has no right-most column.
    EXPECT_EQ(insetsOf(image, Rect(0, 0, 6, 0), true), Rect(0, 0, 0, 0));
}

TEST(NinePatchImageParserTest, WithoutUsablePixelsTheInsetsAreZero)
{
    NinePatchImageParser empty;
    EXPECT_EQ(empty.parseCapInset(), Rect());

    // Pixels that are not 8-bit RGBA are not read as such.
    Image* image = TestImage(10, 10).row(0, 3, 5).make();
    NinePatchImageParser parser;
    parser.setFrameInfo(image, Rect(0, 0, 10, 10), false);
    EXPECT_EQ(parser.parseCapInset(), Rect(3, 0, 3, 0));
    auto* undecoded = new Image();
    parser.setFrameInfo(undecoded, Rect(0, 0, 10, 10), false);
    EXPECT_EQ(parser.parseCapInset(), Rect());
    undecoded->release();
    image->release();
}

TEST_F(NinePatchDirectorTest, InsetsAreInPointsOfTheContentScale)
{
    Director* director = startDirector(false);
    director->setContentScaleFactor(2.0f);
    const TestImage image = TestImage(10, 10).row(0, 3, 5).column(0, 2, 6);
    EXPECT_EQ(insetsOf(image, Rect(0, 0, 10, 10)), Rect(1.5f, 1, 1.5f, 2.5f));
}

} // namespace
} // namespace kiln
