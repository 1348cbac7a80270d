#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/platform/AccelerometerDispatcher.h"
#include "engine/platform/Device.h"
#include "platform/coremotion/MotionManager.h"
#include "platform/coretext/TextRenderer.h"
#include "platform/uiscreen/Screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kiln
{
namespace
{
using platform::uiscreen::Idiom;

TEST(DeviceDpi, ScaleTimesIdiomDensityCachedOnce)
{
    struct Case
    {
        bool answersScale;
        double scale;
        Idiom idiom;
        int dpi;
    };
    const std::vector<Case> cases = {
        {true, 2.0, Idiom::Pad, 264},
        {true, 3.0, Idiom::Phone, 489},
        {false, 3.0, Idiom::Phone, 163},
        {true, 2.0, Idiom::TV, 320},
    };
    for (const Case& c : cases)
    {
        platform::uiscreen::resetScreenAnswers();
        platform::uiscreen::screenAnswers() = {c.answersScale, c.scale, c.idiom,
                                               platform::uiscreen::Orientation::Portrait};
        Device::resetDPICache();
        EXPECT_EQ(Device::getDPI(), c.dpi);
        const int queries = platform::uiscreen::queryCount();
        platform::uiscreen::screenAnswers().scale = 1.0;
        EXPECT_EQ(Device::getDPI(), c.dpi);
        EXPECT_EQ(platform::uiscreen::queryCount(), queries); // the cached value, no new question
    }
    platform::uiscreen::resetScreenAnswers();
    Device::resetDPICache();
}

FontDefinition font(int size, float width = 0, float height = 0)
{
    FontDefinition def;
    def._fontName = "DejaVuSans";
    def._fontSize = size;
    def._dimensionsWidth = width;
    def._dimensionsHeight = height;
    return def;
}

struct Bitmap
{
    Data data;
    int width = 0;
    int height = 0;
    bool premultiplied = false;
};

Bitmap render(std::string_view text, const FontDefinition& def,
              Device::TextAlign align = Device::TextAlign::TOP_LEFT)
{
    Bitmap b;
    b.data = Device::getTextureDataForText(text, def, align, b.width, b.height, b.premultiplied);
    return b;
}

// The bounding box of pixels with any alpha.
struct Ink
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink inkOf(const Bitmap& b)
{
    Ink ink;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.data.getBytes()[(y * b.width + x) * 4 + 3] != 0)
            {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST(DeviceText, FreeBoxIsTheMeasuredTextAndPixelsArePremultiplied)
{
    FontDefinition def = font(20);
    def._fontFillColor[0] = def._fontFillColor[1] = def._fontFillColor[2] = 255;
    const Bitmap b = render("Hello", def);
    ASSERT_FALSE(b.data.isNull());
    EXPECT_TRUE(b.premultiplied);
    const platform::coretext::Size measured = platform::coretext::boundingSize(
        "Hello", *platform::coretext::Font::withName("DejaVuSans", 20), 10000, 10000, true);
    EXPECT_EQ(b.width, static_cast<int>(std::ceil(measured.width)));
    EXPECT_EQ(b.height, static_cast<int>(std::ceil(measured.height)));
    EXPECT_EQ(b.data.getSize(), static_cast<long long>(b.width) * b.height * 4);
    bool opaque = false, partial = false;
    for (long long i = 0; i < b.data.getSize(); i += 4)
    {
        const unsigned char* p = b.data.getBytes() + i;
        for (int c = 0; c < 3; ++c)
            ASSERT_LE(p[c], p[3]);
        opaque = opaque || (p[0] == 255 && p[3] == 255);
        partial = partial || (p[3] > 0 && p[3] < 255);
    }
    EXPECT_TRUE(opaque);
    EXPECT_TRUE(partial);
}

TEST(DeviceText, AlignmentPlacesTheTextInTheBox)
{
    const FontDefinition def = font(16, 200, 100);
    const Bitmap left = render("Hi", def, Device::TextAlign::TOP_LEFT);
    const Bitmap centre = render("Hi", def, Device::TextAlign::CENTER);
    const Bitmap right = render("Hi", def, Device::TextAlign::BOTTOM_RIGHT);
    for (const Bitmap* b : {&left, &centre, &right})
    {
        ASSERT_EQ(b->width, 200);
        ASSERT_EQ(b->height, 100);
    }
    const Ink l = inkOf(left), c = inkOf(centre), r = inkOf(right);
    EXPECT_LT(l.left, 5);
    EXPECT_LT(l.top, 20);
    EXPECT_NEAR((c.left + c.right) / 2.0, 100.0, 4.0);
    EXPECT_NEAR((c.top + c.bottom) / 2.0, 50.0, 8.0);
    EXPECT_GT(r.right, 194);
    EXPECT_GT(r.bottom, 80);
}

TEST(DeviceText, WrappingAndShrinkToFit)
{
    const std::string text = "a long line of words that needs several lines";
    const Bitmap wrapped = render(text, font(16, 120, 0));
    ASSERT_EQ(wrapped.width, 120);
    EXPECT_GT(wrapped.height, 3 * 16); // several lines

    // Shrinking: the largest whole size at which the text fits 100 x 20.
    int w = 0, h = 0;
    float size = 0;
    Device::shrinkTextToFit(text, "DejaVuSans", 30, false, 100, 20, w, h, size);
    ASSERT_GT(size, 0.f);
    EXPECT_LE(w, 100);
    EXPECT_LE(h, 20);
    const auto larger = platform::coretext::Font::withName("DejaVuSans", size + 1);
    const platform::coretext::Size above =
        platform::coretext::boundingSize(text, *larger, 10000, 10000, false);
    EXPECT_TRUE(above.width > 100 || above.height > 20);

    FontDefinition shrink = font(30, 100, 20);
    shrink._overflow = 2;
    shrink._enableWrap = false;
    const Bitmap b = render(text, shrink);
    EXPECT_EQ(b.width, 100);
    EXPECT_EQ(b.height, 20);
    EXPECT_NE(inkOf(b).right, -1);

    EXPECT_FLOAT_EQ(Device::strokeWidthPercent(2, 20), 10.f);
}

TEST(DeviceText, StrokeDrawsAnOutlineAroundTheFill)
{
    FontDefinition plain = font(24);
    FontDefinition stroked = plain;
    stroked._strokeEnabled = true;
    stroked._strokeSize = 3;
    stroked._strokeColor[0] = 255, stroked._strokeColor[1] = 0, stroked._strokeColor[2] = 0;
    plain._fontFillColor[0] = plain._fontFillColor[1] = plain._fontFillColor[2] = 0;
    stroked._fontFillColor[0] = stroked._fontFillColor[1] = stroked._fontFillColor[2] = 0;
    const Bitmap a = render("O", plain), b = render("O", stroked);
    ASSERT_EQ(a.width, b.width);
    long long inkA = 0, inkB = 0, red = 0;
    for (long long i = 0; i < a.data.getSize(); i += 4)
    {
        inkA += a.data.getBytes()[i + 3] != 0;
        inkB += b.data.getBytes()[i + 3] != 0;
        red += b.data.getBytes()[i] > 100;
    }
    EXPECT_GT(inkB, inkA);
    EXPECT_GT(red, 0);
}

TEST(DeviceText, FailuresGiveEmptyData)
{
    EXPECT_TRUE(render("", font(20)).data.isNull());
    FontDefinition unknown = font(20);
    unknown._fontName = "NoSuchFontAnywhere";
    EXPECT_FALSE(render("x", unknown).data.isNull()); // falls back to the system font
    platform::coretext::setSystemFontPath("/nonexistent/font.ttf");
    EXPECT_TRUE(render("x", unknown).data.isNull());
    platform::coretext::resetFontSettings();
    // Bytes past the view are not read: the text need not end in a NUL.
    const std::string buffer = "AB\xff\xfe";
    EXPECT_FALSE(render(std::string_view(buffer.data(), 2), font(12)).data.isNull());
    // Text that is not well-formed UTF-8 gives nothing; well-formed multi-byte text renders.
    for (const char* bad : {"\xff\xc3", "ab\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                            "a\x80"
                            "b"})
        EXPECT_TRUE(render(bad, font(12)).data.isNull()) << bad;
    EXPECT_FALSE(render("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", font(12)).data.isNull());
}

class AccelerationListener : public EventListener
{
public:
    static AccelerationListener* make(std::vector<Acceleration>* seen)
    {
        auto* listener = new AccelerationListener();
        listener->init(Type::UNKNOWN, listener_ids::ACCELERATION,
                       [seen](Event* event)
                       { seen->push_back(static_cast<EventAcceleration*>(event)->getAcceleration()); });
        return listener;
    }
    bool checkAvailable() override { return true; }
    EventListener* clone() override { return nullptr; }
};

TEST(Accelerometer, SamplesAreRemappedByOrientationAndDispatched)
{
    using platform::uiscreen::Orientation;
    std::vector<Acceleration> seen;
    auto* listener = AccelerationListener::make(&seen);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    const bool wasEnabled = dispatcher->isEnabled();
    dispatcher->setEnabled(true); // the director enables it once it has a view
    dispatcher->addEventListenerWithFixedPriority(listener, 1);

    auto* accelerometer = KLAccelerometerDispatcher::sharedAccelerometerDispatcher();
    EXPECT_DOUBLE_EQ(accelerometer->motionManager()->accelerometerUpdateInterval(), 0.02);
    accelerometer->setAccelerometerEnabled(true);
    struct Case
    {
        Orientation orientation;
        double x, y;
    };
    const std::vector<Case> cases = {{Orientation::Portrait, 0.1, 0.2},
                                     {Orientation::PortraitUpsideDown, -0.2, -0.1},
                                     {Orientation::LandscapeRight, -0.2, 0.1},
                                     {Orientation::LandscapeLeft, 0.2, -0.1},
                                     {Orientation::Unknown, 0.1, 0.2}};
    for (const Case& c : cases)
    {
        platform::uiscreen::screenAnswers().orientation = c.orientation;
        ASSERT_TRUE(accelerometer->motionManager()->deliverSample({0.1, 0.2, -0.9, 5.0}));
        ASSERT_FALSE(seen.empty());
        EXPECT_DOUBLE_EQ(seen.back().x, c.x);
        EXPECT_DOUBLE_EQ(seen.back().y, c.y);
        EXPECT_DOUBLE_EQ(seen.back().z, -0.9);
        EXPECT_DOUBLE_EQ(seen.back().timestamp, 5.0);
    }
    const std::size_t count = seen.size();
    accelerometer->setAccelerometerEnabled(false);
    EXPECT_FALSE(accelerometer->motionManager()->deliverSample({1, 1, 1, 1}));
    EXPECT_EQ(seen.size(), count);
    accelerometer->setAccelerometerInterval(0.1f);
    EXPECT_NEAR(accelerometer->motionManager()->accelerometerUpdateInterval(), 0.1, 1e-6);

    dispatcher->removeEventListener(listener);
    dispatcher->setEnabled(wasEnabled);
    listener->release();
    KLAccelerometerDispatcher::destroyInstance();
    platform::uiscreen::resetScreenAnswers();
}

} // namespace
} // namespace kiln
