/*
 * Checks image decoding against fixtures with known pixels and against data that is cut,
 * mislabelled or too large. Most tests read a fixture, decode a malloc'ed copy into a heap Image,
 * compare its format, size and pixels, and release it. Refusals are checked by the returned flag
 * and, in one test, by the captured log lines. Reading a PNG in strips is judged by the whole
 * decode of the same data. The side cap is static state of Image, so the tests that lower it set
 * it back to 0 before they end.
 */
#include "ImageTestSupport.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/ImageTGA.h"
#include "engine/platform/PngWriter.h"
#include "tests/engine/platform/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kiln::testing
{
namespace
{
using backend::PixelFormat;
using ::testing::ElementsAreArray;

// The base class holds a log capture for the whole test and switches the compressed formats off at
// the end. The suites that use plain TEST go without both.
class ImageDecodeTest : public DeviceFormats
{
};

// `pixels` are the bytes expected after decoding, premultiplied where `premultiplied` is true,
// rows without padding.
struct PlainCase
{
    const char* file;
    Image::Format type;
    PixelFormat format;
    int width;
    int height;
    bool premultiplied;
    Bytes pixels;
};

TEST_F(ImageDecodeTest, LosslessFormatsGiveExactPixels)
{
    // Premultiplied 200 at alpha 128 is 200 * 128 / 255 = 100, and alpha 0 clears the colour. Grey
    // with alpha stays unmultiplied, and 16-bit grey keeps its high byte. The BMP comes out top
    // row first with an alpha of 255 added, while the TGA pixels come out bottom row first, so the
    // top-first file has its rows exchanged.
    const std::vector<PlainCase> cases = {
        {"rgba_2x2.png",
         Image::Format::PNG,
         PixelFormat::RGBA8,
         2,
         2,
         true,
         {100, 50, 25, 128, 255, 0, 0, 255, 0, 0, 0, 0, 10, 20, 30, 255}},
        {"palette_trns.png",
         Image::Format::PNG,
         PixelFormat::RGBA8,
         3,
         1,
         true,
         {255, 0, 0, 255, 0, 0, 0, 0, 100, 50, 25, 128}},
        {"palette.png",
         Image::Format::PNG,
         PixelFormat::RGB8,
         3,
         1,
         false,
         {255, 0, 0, 0, 0, 255, 200, 100, 50}},
        {"gray16.png", Image::Format::PNG, PixelFormat::L8, 2, 1, false, {0x12, 0xAB}},
        {"gray_alpha.png", Image::Format::PNG, PixelFormat::LA8, 2, 1, false, {100, 50, 200, 255}},
        {"interlaced_3x3.png", Image::Format::PNG, PixelFormat::RGB8, 3, 3, false, {0,   9,   18,  27,  36,
                                                                                    45,  54,  63,  72,  81,
                                                                                    90,  99,  108, 117, 126,
                                                                                    135, 144, 153, 162, 171,
                                                                                    180, 189, 198, 207, 216,
                                                                                    225, 234}},
        {"rgb_2x2.webp",
         Image::Format::WEBP,
         PixelFormat::RGB8,
         2,
         2,
         false,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}},
        {"rgb_2x2.bmp",
         Image::Format::BMP,
         PixelFormat::RGBA8,
         2,
         2,
         false,
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
        {"rgb_id_2x1.tga", Image::Format::TGA, PixelFormat::RGB8, 2, 1, false, {10, 20, 30, 40, 50, 60}},
        {"rle_7x1.tga", Image::Format::TGA, PixelFormat::RGBA8, 7, 1, false, {1,  2,  3,  4,  1,  2,  3,
                                                                              4,  1,  2,  3,  4,  1,  2,
                                                                              3,  4,  12, 11, 10, 13, 22,
                                                                              21, 20, 23, 32, 31, 30, 33}},
        {"gray_2x2.tga", Image::Format::TGA, PixelFormat::L8, 2, 2, false, {1, 2, 3, 4}},
        {"gray_top_2x2.tga", Image::Format::TGA, PixelFormat::L8, 2, 2, false, {3, 4, 1, 2}},
    };
    for (const PlainCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        bool ok = false;
        Image* image = decode(readFixture(c.file), &ok);
        // A fatal check, because after a refused decode there are no pixels for the comparisons
        // below to read.
        ASSERT_TRUE(ok);
        EXPECT_EQ(image->getFileType(), c.type);
        EXPECT_EQ(image->getPixelFormat(), c.format);
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_EQ(image->hasPremultipliedAlpha(), c.premultiplied);
        EXPECT_EQ(image->getDataOffset(), 0);
        // pixelsOf takes everything from the data offset to the end, so surplus bytes fail here as
        // well as wrong ones.
        EXPECT_THAT(pixelsOf(image), ElementsAreArray(c.pixels));
        image->release();
    }
}

// JPEG coding and the WebP library's own premultiplication may round differently, so these pixels
// are compared within a tolerance for each file.
TEST_F(ImageDecodeTest, LossyAndLibraryPremultipliedFormatsStayClose)
{
    struct Case
    {
        const char* file;
        PixelFormat format;
        int width;
        bool premultiplied;
        // One value per channel; its size must match the bytes per pixel of `format`, as the loop
        // below uses it to step through a pixel.
        Bytes firstPixel;
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"gray_8x8.jpg", PixelFormat::L8, 8, false, {90}, 2},
        {"rgb_16x16.jpg", PixelFormat::RGB8, 16, false, {200, 50, 100}, 4},
        {"rgba_2x2.webp", PixelFormat::RGBA8, 2, true, {100, 50, 25, 128}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        bool ok = false;
        Image* image = decode(readFixture(c.file), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(image->getPixelFormat(), c.format);
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->hasPremultipliedAlpha(), c.premultiplied);
        const long long bpp = image->getBitsPerPixel() / 8;
        // Fatal, since the loop below indexes up to width * height * bpp: 16 * 16 * 3 = 768 bytes
        // for the RGB file.
        ASSERT_EQ(image->getDataLen(), image->getWidth() * image->getHeight() * bpp);
        // Every pixel of a flat JPEG is near the flat colour; the WebP's first pixel is premultiplied.
        const long long checked = c.format == PixelFormat::RGBA8 ? 1 : image->getWidth() * image->getHeight();
        for (long long p = 0; p < checked; ++p)
            for (std::size_t ch = 0; ch < c.firstPixel.size(); ++ch)
                EXPECT_NEAR(image->getData()[p * bpp + static_cast<long long>(ch)], c.firstPixel[ch],
                            c.tolerance);
        image->release();
    }
}

// A caller sees only a false result, so the log is what tells why data was refused. These cases
// fix the wording for each way to fail.
TEST_F(ImageDecodeTest, RefusedDataSaysWhy)
{
    Bytes truncatedPng = readFixture("rgba_2x2.png");
    // The signature and the IHDR chunk take 33 bytes, so 40 ends inside the 8 bytes that open the
    // next chunk: the header reads, then the data runs out.
    truncatedPng.resize(40);
    Bytes truncatedJpeg = readFixture("rgb_16x16.jpg");
    truncatedJpeg.resize(truncatedJpeg.size() / 2);
    struct Case
    {
        const char* name;
        Bytes data;
        // Each line must turn up in the log; further lines do not fail the case.
        std::vector<const char*> lines;
    };
    // Two bytes match no magic number and fall through to the TGA reader, whose status the message
    // carries. The last case is a full 18-byte TGA header and one pixel byte: it reads, but its
    // depth is refused.
    const std::vector<Case> cases = {
        {"truncated PNG",
         truncatedPng,
         {"IMAGE: PNG: pngReaderCallback failed", "IMAGE: PNG data does not decode"}},
        {"JPEG start only",
         Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00},
         {"IMAGE: JPEG: ", "IMAGE: JPEG data does not decode"}},
        {"truncated JPEG", truncatedJpeg, {"IMAGE: JPEG: Premature end of JPEG file"}},
        {"broken gzip", Bytes{0x1F, 0x8B, 0x08, 0x00, 0x01}, {"IMAGE: gzip data does not inflate"}},
        {"unknown", Bytes{1, 2}, {"IMAGE: data of no known format, and no TGA image (status 4)"}},
        {"8-bit true-colour TGA",
         Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 7},
         {"IMAGE: TGA of type 2 and depth 8 refused"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A capture per case, so a line logged by one case cannot satisfy the next.
        ScopedLogCapture capture;
        decode(c.data)->release();
        for (const char* line : c.lines)
            EXPECT_TRUE(capture.contains(line))
                << line << " in " << ::testing::PrintToString(capture.lines());
    }

    ScopedLogCapture capture;
    Image image;
    EXPECT_FALSE(image.initWithFullPath("/no/such/picture.png"));
    EXPECT_FALSE(image.initWithRawData(nullptr, 0, 0, 1, 8));
    // An exact list this time: both refusals log one line each, in this order, and nothing else.
    EXPECT_THAT(capture.lines(), ::testing::ElementsAre("IMAGE: \"/no/such/picture.png\" is missing or empty",
                                                        "IMAGE: raw pixels of 0 x 1 refused"));
    // A decoded image says nothing.
    capture.clear();
    decode(readFixture("rgba_2x2.png"))->release();
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ImageDecodeTest, InkJpegsBecomeRgb)
{
    // Every pixel holds cyan 0, magenta 204, yellow 153 and black 51: each colour is the paper its ink
    // leaves times what black leaves.
    const int inks[4] = {0, 204, 153, 51};
    // With these inks red is 255 * 204 / 255 = 204, green 51 * 204 / 255 = 40.8 and blue 102 * 204
    // / 255 = 81.6.
    double expected[3];
    for (int channel = 0; channel < 3; ++channel)
        expected[channel] = (255.0 - inks[channel]) * (255.0 - inks[3]) / 255.0;
    // The marker-less file holds the inks as they are and the Adobe ones hold them inverted, yet
    // all three must give the same colours. A decoder that ignored the marker would get one of the
    // two kinds wrong.
    for (const char* file : {"cmyk_16x16.jpg", "cmyk_adobe_16x16.jpg", "ycck_adobe_16x16.jpg"})
    {
        SCOPED_TRACE(file);
        bool ok = false;
        Image* image = decode(readFixture(file), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(image->getFileType(), Image::Format::JPG);
        EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGB8);
        EXPECT_FALSE(image->hasPremultipliedAlpha());
        // Fatal, so that the loop below stays inside the pixels.
        ASSERT_EQ(image->getDataLen(), 16 * 16 * 3);
        for (long long p = 0; p < 16 * 16; ++p)
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(image->getData()[p * 3 + channel], expected[channel], 4.0) << "pixel " << p;
        image->release();
    }
}

// The wrapped files contain the very bytes of the plain PNG, so the type must be reported as PNG
// and the pixels must be equal.
TEST_F(ImageDecodeTest, WrappedPngDecodesLikeThePlainOne)
{
    Image* plain = decode(readFixture("rgba_2x2.png"));
    for (const char* wrapped : {"rgba_2x2.png.gz", "rgba_2x2.png.klz"})
    {
        SCOPED_TRACE(wrapped);
        bool ok = false;
        Image* image = decode(readFixture(wrapped), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(image->getFileType(), Image::Format::PNG);
        EXPECT_EQ(pixelsOf(image), pixelsOf(plain));
        image->release();
    }
    // Without ownership the caller's buffer is left alone and still valid.
    Bytes gz = readFixture("rgba_2x2.png.gz");
    // Compared after the decode to show that inflating wrote nothing into the input. The last
    // argument must be false here: the bytes belong to a vector, and an image that owned them
    // would free them a second time.
    Bytes copy = gz;
    Image image;
    EXPECT_TRUE(image.initWithImageData(gz.data(), static_cast<long long>(gz.size()), false));
    EXPECT_EQ(gz, copy);
    plain->release();
}

TEST_F(ImageDecodeTest, DetectionFollowsMagicNumbersAndLengths)
{
    // Pads the head with zeros to `length`; a length shorter than the head cuts it.
    auto bytes = [](std::initializer_list<unsigned char> head, std::size_t length)
    {
        Bytes b(head);
        b.resize(length, 0);
        return b;
    };
    struct Case
    {
        Bytes data;
        Image::Format expected;
    };
    // The format word sits at offset 28, lowest byte first, so 64 8D is 0x8D64, the value the
    // generator writes for ETC1. The copies below change just that word.
    Bytes ktxEtc1 = bytes({0xAB, 'K', 'T', 'X', ' ', '1', '1'}, 64);
    ktxEtc1[28] = 0x64, ktxEtc1[29] = 0x8D;
    Bytes ktxAtc = ktxEtc1;
    ktxAtc[28] = 0xEE, ktxAtc[29] = 0x87;
    Bytes ktxOther = ktxEtc1;
    ktxOther[28] = 0x01;
    Bytes pvr2 = bytes({}, 52);
    // The version 2 tag lies 44 bytes into the 52-byte header, not at its start, so detection has
    // to look there.
    std::memcpy(pvr2.data() + 44, "PVR!", 4);
    Bytes webp = bytes({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, 13);
    // Several magic numbers appear at two lengths, on both sides of the shortest one accepted: PNG
    // needs 9 bytes, JPEG 5 and BMP 55, one more than its 54 bytes of headers. The ASTC cases vary
    // the fourth byte, where 0x5C and 0xFC are accepted and 0x5D is not.
    const std::vector<Case> cases = {
        {bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, 8), Image::Format::UNKNOWN},
        {bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, 9), Image::Format::PNG},
        {bytes({0xFF, 0xD8}, 5), Image::Format::JPG},
        {bytes({0xFF, 0xD8}, 4), Image::Format::UNKNOWN},
        {bytes({'B', 'M'}, 54), Image::Format::UNKNOWN},
        {bytes({'B', 'M'}, 55), Image::Format::BMP},
        {webp, Image::Format::WEBP},
        {pvr2, Image::Format::PVR},
        {bytes({0x50, 0x56, 0x52, 0x03}, 52), Image::Format::PVR},
        {bytes({'D', 'D', 'S'}, 3), Image::Format::S3TC},
        {bytes({0x13, 0xAB, 0xA1, 0x5C}, 4), Image::Format::ASTC},
        {bytes({0x13, 0xAB, 0xA1, 0xFC}, 4), Image::Format::ASTC},
        {bytes({0x13, 0xAB, 0xA1, 0x5D}, 4), Image::Format::UNKNOWN},
        {ktxEtc1, Image::Format::ETC1},
        {ktxAtc, Image::Format::ATITC},
        {ktxOther, Image::Format::UNKNOWN},
        {readFixture("etc1_5x5.pkm"), Image::Format::ETC1},
        {readFixture("etc2a_4x4.pkm"), Image::Format::ETC2},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Image::detectFormat(cases[i].data.data(), static_cast<long long>(cases[i].data.size())),
                  cases[i].expected);
    }
    // A PKM whose padded width is 4 more than its width is not ETC1.
    Bytes pkm = readFixture("etc1_5x5.pkm");
    // Offset 8 holds the padded width, big-endian. The fixture is 5 wide and padded to 8, a
    // difference of 3; writing 9 makes it 4, more than padding to a block can add.
    pkm[8] = 0, pkm[9] = 9;
    EXPECT_EQ(Image::detectFormat(pkm.data(), static_cast<long long>(pkm.size())), Image::Format::UNKNOWN);
    bool ok = true;
    Image* image = decode(pkm, &ok);
    EXPECT_FALSE(ok);
    image->release();
}

// Data that starts like a known format, or is announced as one, but holds no picture must give a
// false result and leave an image that can be released.
TEST_F(ImageDecodeTest, NotQuiteImagesFailCleanly)
{
    // The last case is a KLZ header that promises 50 unpacked bytes, followed by two bytes that
    // are no zlib stream.
    const std::vector<Bytes> cases = {
        Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A,
              0x0A},                         // bare PNG signature: the TGA reader refuses it
        Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00}, // a JPEG start and nothing else
        Bytes{0x1F, 0x8B, 0x08, 0x00, 0x01}, // a broken gzip stream
        Bytes{'K', 'L', 'Z', '!', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 50, 1, 2},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        bool ok = true;
        Image* image = decode(cases[i], &ok);
        EXPECT_FALSE(ok);
        image->release();
    }
    Image image;
    // Null data and an empty length are refused before any format is tried. The vector's byte is
    // passed with ownership false, as it must not be freed by the image.
    EXPECT_FALSE(image.initWithImageData(nullptr, 10, true));
    Bytes one = {1};
    EXPECT_FALSE(image.initWithImageData(one.data(), 0, false));
}

// A cut file may decode or be refused; what counts is that neither goes out of bounds and that a
// success has pixels.
TEST_F(ImageDecodeTest, EveryTruncationOfEveryFixtureIsSafe)
{
    for (const char* file :
         {"rgba_2x2.png", "palette_trns.png", "gray_8x8.jpg", "rgb_16x16.jpg", "rgba_2x2.webp", "rgb_2x2.bmp",
          "rgb_id_2x1.tga", "rle_7x1.tga", "rgba_2x2.png.gz", "rgba_2x2.png.klz"})
    {
        SCOPED_TRACE(file);
        const Bytes data = readFixture(file);
        for (std::size_t length = 1; length < data.size(); ++length)
        {
            // decode copies `length` bytes into a block of just that size, so a read past the cut
            // leaves the allocation, where a memory checker can catch it.
            bool ok = false;
            Image* image = decode(data, &ok, length);
            if (ok)
            {
                EXPECT_GE(image->getDataLen(), 1);
            }
            image->release();
        }
    }
}

TEST_F(ImageDecodeTest, DimensionsBeyondTheCapAreRefused)
{
    // With a cap of 1 even the 2 x 2 fixtures are too large, so one setting covers the size check
    // of five formats.
    Image::setMaxImageSideOverride(1);
    for (const char* file : {"rgba_2x2.png", "gray_8x8.jpg", "rgba_2x2.webp", "rgb_2x2.bmp", "gray_2x2.tga"})
    {
        SCOPED_TRACE(file);
        bool ok = true;
        Image* image = decode(readFixture(file), &ok);
        EXPECT_FALSE(ok);
        image->release();
    }
    // The checks above are EXPECTs, which do not leave the test, so this line is reached even when
    // one fails. A cap of 1 left behind would make later decodes fail.
    Image::setMaxImageSideOverride(0);
}

TEST_F(ImageDecodeTest, FromFilesByPath)
{
    const std::string path = std::string(VELMORA_FIXTURES_DIR) + "/images/rgba_2x2.png";
    Image byName;
    ASSERT_TRUE(byName.initWithImageFile(path));
    EXPECT_EQ(byName.getFilePath(), path);
    EXPECT_EQ(byName.getWidth(), 2);
    Image byFullPath;
    ASSERT_TRUE(byFullPath.initWithFullPath(path));
    // Both ways of loading must end in the same pixels.
    EXPECT_EQ(pixelsOf(&byFullPath), pixelsOf(&byName));
    Image missing;
    EXPECT_FALSE(missing.initWithFullPath(path + ".missing"));
    // The path is kept even though loading failed, so a caller can still name the file.
    EXPECT_EQ(missing.getFilePath(), path + ".missing");
}

// The decoded pixels alive are counted once per image: a second decode into the same image replaces its
// count, a refused one leaves none, and an image that goes takes its count with it.
TEST_F(ImageDecodeTest, LivePixelBytesFollowTheImagesAlive)
{
    // The count covers the whole process, so the checks use the difference from this starting
    // value.
    const long long before = Image::livePixelBytes();
    const std::string folder = std::string(VELMORA_FIXTURES_DIR) + "/images/";
    const Bytes raw(3 * 1 * 4, 7);
    {
        // The block ends the life of `decoded` before the last check, which expects the count back
        // at its start.
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageFile(folder + "rgba_2x2.png"));
        EXPECT_EQ(Image::livePixelBytes() - before, 2 * 2 * 4);
        ASSERT_TRUE(decoded.initWithRawData(raw.data(), 12, 3, 1, 8));
        EXPECT_EQ(Image::livePixelBytes() - before, 3 * 1 * 4) << "the second decode replaced the first";
        // adopt takes over the reference the new image starts with, so setting `other` to null
        // below destroys the image at once and its 16 bytes leave the count.
        auto other = RefPtr<Image>::adopt(new Image());
        ASSERT_TRUE(other->initWithImageFile(folder + "rgba_2x2.png"));
        EXPECT_EQ(Image::livePixelBytes() - before, 3 * 1 * 4 + 2 * 2 * 4);
        other = nullptr;
        EXPECT_EQ(Image::livePixelBytes() - before, 3 * 1 * 4);
        ScopedLogCapture quiet;
        Image refused;
        // Twelve bytes of 7 are no known format. They belong to `raw`, hence ownership false, and
        // the const_cast only satisfies the parameter type.
        EXPECT_FALSE(refused.initWithImageData(const_cast<unsigned char*>(raw.data()), 12, false));
        EXPECT_EQ(Image::livePixelBytes() - before, 3 * 1 * 4);
    }
    EXPECT_EQ(Image::livePixelBytes(), before);
}

// ---- PNG in strips --------------------------------------------------------------------------------------

// The rows of PNG data read `band` rows at a time; empty when the header or a band does not read.
Bytes stripsOf(const Bytes& data, int band, bool* opened = nullptr, PngStrips* header = nullptr)
{
    PngStrips local;
    // A caller that passes `header` can still ask the reader for size, format and rows read after
    // the call; otherwise a local one serves.
    PngStrips& strips = header != nullptr ? *header : local;
    const bool open = strips.open(data.data(), static_cast<long long>(data.size()));
    if (opened != nullptr)
        *opened = open;
    if (!open)
        return {};
    Bytes rows(static_cast<std::size_t>(strips.getDecodedBytes()));
    // The last band may be shorter: 5 rows in bands of 2 are read as 2, 2 and 1, and a band of 100
    // reads all 5 at once. Each read continues below the one before, so `top` places it in `rows`.
    for (int top = 0; top < strips.getHeight(); top += band)
    {
        const int count = std::min(band, strips.getHeight() - top);
        // Rows already read are thrown away, so an empty result stands for any failure.
        // CutStripsFailWhereTheWholeDecodeFails relies on that.
        if (!strips.read(rows.data() + static_cast<std::size_t>(top) * strips.getRowBytes(), count))
            return {};
    }
    return rows;
}

TEST_F(ImageDecodeTest, StripsGiveTheWholeDecodesPixels)
{
    // The fixtures (palettes, tRNS, 16-bit grey) and 7 x 5 pictures of every kind the PNG writer makes,
    // their alpha varied so that premultiplication changes colours.
    TempFolder folder;
    std::vector<std::string> files = {"rgba_2x2.png", "palette_trns.png", "palette.png", "gray16.png",
                                      "gray_alpha.png"};
    for (int channels = 1; channels <= 4; ++channels)
    {
        Bytes pixels(7 * 5 * static_cast<std::size_t>(channels));
        // The bytes wrap around at 256 and vary from pixel to pixel. With four channels the first
        // alpha is 3 * 37 + 11 = 122 and the next 7 * 37 + 11 = 270, stored as 14.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 37 + 11);
        const std::string name = "made_" + std::to_string(channels) + ".png";
        ASSERT_TRUE(writePng(folder / name, pixels.data(), 7, 5, channels));
        files.push_back(folder / name);
    }
    for (const std::string& file : files)
    {
        Bytes data;
        // Pictures made here are listed by their absolute path and fixtures by bare name, so the
        // leading slash tells which reader to use.
        if (file.front() == '/')
        {
            const std::string text = TempFolder::read(file);
            data.assign(text.begin(), text.end());
        }
        else
        {
            data = readFixture(file);
        }
        Image* whole = decode(data);
        for (int band : {1, 2, 3, 100})
        {
            SCOPED_TRACE(file + " in bands of " + std::to_string(band));
            // A new reader for each band height, because reading only moves forward and the last
            // check uses up the rows.
            PngStrips strips;
            EXPECT_EQ(stripsOf(data, band, nullptr, &strips), pixelsOf(whole));
            EXPECT_EQ(strips.getWidth(), whole->getWidth());
            EXPECT_EQ(strips.getHeight(), whole->getHeight());
            EXPECT_EQ(strips.getPixelFormat(), whole->getPixelFormat());
            EXPECT_EQ(strips.hasPremultipliedAlpha(), whole->hasPremultipliedAlpha());
            EXPECT_EQ(strips.getRowsRead(), whole->getHeight());
            // The 64 bytes exceed the widest row, 7 * 4 = 28, so a read that wrongly succeeded
            // would still stay in the buffer. The temporary lives until the call is over.
            EXPECT_FALSE(strips.read(Bytes(64).data(), 1)) << "no row is left";
        }
        whole->release();
    }
}

// Strips are narrower than the whole decoder: an interlaced PNG and PNG data inside gzip or KLZ
// decode as a whole but do not open here.
TEST_F(ImageDecodeTest, StripsTakeOnlyPlainPngData)
{
    for (const char* file : {"interlaced_3x3.png", "rgba_2x2.png.gz", "rgba_2x2.png.klz", "rgb_2x2.bmp"})
    {
        bool opened = true;
        stripsOf(readFixture(file), 1, &opened);
        EXPECT_FALSE(opened) << file;
    }
    Image::setMaxImageSideOverride(1);
    bool opened = true;
    stripsOf(readFixture("rgba_2x2.png"), 1, &opened);
    // Put back before the check, so the cap does not outlast this step whatever the result.
    Image::setMaxImageSideOverride(0);
    EXPECT_FALSE(opened) << "a side beyond the cap";

    PngStrips strips;
    const Bytes data = readFixture("rgba_2x2.png");
    ASSERT_TRUE(strips.open(data.data(), static_cast<long long>(data.size())));
    // Room for the whole picture, 2 rows of 2 * 4 bytes.
    Bytes rows(16);
    EXPECT_FALSE(strips.read(rows.data(), 3)) << "more rows than the picture has";
    EXPECT_FALSE(strips.read(rows.data(), 0));
    // Asking for too many rows or for none fails without using up any, so both rows can still be
    // read afterwards.
    EXPECT_TRUE(strips.read(rows.data(), 2));
}

// Both readers must agree at every cut, whether it falls in the header, the pixel data or the
// chunks after it. Strips that accepted data the whole decoder refuses, or the other way round,
// would make a picture's fate depend on how it is loaded.
TEST_F(ImageDecodeTest, CutStripsFailWhereTheWholeDecodeFails)
{
    for (const char* file : {"rgba_2x2.png", "palette_trns.png", "gray_alpha.png"})
    {
        const Bytes data = readFixture(file);
        for (std::size_t length = 1; length < data.size(); ++length)
        {
            SCOPED_TRACE(std::string(file) + " cut at " + std::to_string(length));
            const Bytes cut(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
            bool ok = false;
            Image* whole = decode(cut, &ok);
            const Bytes rows = stripsOf(cut, 1);
            // stripsOf returns no bytes on failure and these pictures have at least one pixel, so
            // a result with bytes means success.
            EXPECT_EQ(!rows.empty(), ok);
            if (ok)
                EXPECT_EQ(rows, pixelsOf(whole));
            whole->release();
        }
    }
}

TEST(ImagePixels, PremultiplyAndRawData)
{
    const Bytes raw = {200, 100, 50, 128, 10, 20, 30, 255, 90, 80, 70, 0};
    Image image;
    EXPECT_FALSE(image.initWithRawData(raw.data(), 12, 0, 1, 8));
    EXPECT_FALSE(image.initWithRawData(raw.data(), 11, 3, 1, 8)); // shorter than width x height x 4
    // The final false declares the colours as not premultiplied, which leaves the multiplication
    // to premultiplyAlpha below.
    ASSERT_TRUE(image.initWithRawData(raw.data(), 12, 3, 1, 8, false));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(image.getBitsPerPixel(), 32);
    EXPECT_FALSE(image.isCompressed());
    image.premultiplyAlpha();
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    // 200, 100, 50 at alpha 128 become 100, 50, 25; alpha 255 leaves the colours as they are, and
    // alpha 0 clears them.
    EXPECT_THAT(pixelsOf(&image), ElementsAreArray({100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
}

TEST(ImagePixels, PremultipliedAlphaMask)
{
    // The flags are static and outlive the test, so the ASTC one is remembered here and restored
    // on the last line.
    const bool astc = Image::hasPremultipliedAlphaFlag(PMA_ASTC);
    Image::setPremultipliedAlphaFlags(PMA_ASTC | PMA_PVRV2, true);
    EXPECT_TRUE(Image::hasPremultipliedAlphaFlag(PMA_ASTC));
    EXPECT_TRUE(Image::hasPremultipliedAlphaFlag(PMA_PVRV2));
    Image::setPremultipliedAlphaFlags(PMA_PVRV2, false);
    EXPECT_FALSE(Image::hasPremultipliedAlphaFlag(PMA_PVRV2));
    // Neither call named this flag, so it must still be on: setting or clearing some bits leaves
    // the others alone.
    EXPECT_TRUE(Image::hasPremultipliedAlphaFlag(PMA_ETC1_ALPHA));
    Image::setPremultipliedAlphaFlags(PMA_ASTC, astc);
}

// ---- TGA reader -----------------------------------------------------------------------------------------

Bytes tga(int type, int width, int height, int depth, int descriptor, std::size_t length)
{
    Bytes b(length, 0);
    // Lengths below the 18-byte header are wanted too, so each field is written only when its
    // bytes exist. The pixels after the header stay zero.
    if (length > 2)
        b[2] = static_cast<unsigned char>(type);
    if (length > 16)
    {
        b[12] = width & 0xFF, b[13] = (width >> 8) & 0xFF;
        b[14] = height & 0xFF, b[15] = (height >> 8) & 0xFF;
        b[16] = static_cast<unsigned char>(depth);
    }
    if (length > 17)
        b[17] = static_cast<unsigned char>(descriptor);
    return b;
}

TEST(TgaReader, StatusCodes)
{
    struct Case
    {
        Bytes data;
        int status;
    };
    // Fewer than 18 bytes cannot hold the header and give the memory status. With 18 the header is
    // complete but the pixel is absent, and 21 adds the 3 bytes of one 24-bit pixel. Types 1 and
    // 11 are refused by their kind although a pixel byte is there.
    const std::vector<Case> cases = {
        {tga(2, 1, 1, 24, 0, 2), TGA_ERROR_MEMORY},
        {tga(2, 1, 1, 24, 0, 16), TGA_ERROR_MEMORY},
        {tga(2, 1, 1, 24, 0, 17), TGA_ERROR_MEMORY},
        {tga(2, 1, 1, 24, 0, 18), TGA_ERROR_READING_FILE},
        {tga(2, 1, 1, 24, 0, 21), TGA_OK},
        {tga(1, 1, 1, 8, 0, 19), TGA_ERROR_INDEXED_COLOR},
        {tga(11, 1, 1, 8, 0, 19), TGA_ERROR_COMPRESSED_FILE},
        {tga(2, 1, 1, 8, 0, 19), TGA_OK},
        {tga(10, 2, 2, 24, 0, 18), TGA_OK}, // an empty run-length stream leaves zero pixels
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        const MallocPtr<TgaReadResult> result(
            readTgaImage(cases[i].data.data(), static_cast<long long>(cases[i].data.size())));
        ASSERT_NE(result, nullptr);
        // The result and its pixels are separate malloc blocks, so each needs an owner. The null
        // check must come first, as this line reads through `result`.
        const MallocPtr<unsigned char> pixels(result->imageData);
        EXPECT_EQ(result->status, cases[i].status);
    }
    EXPECT_EQ(readTgaImage(nullptr, 10), nullptr);
}

TEST(TgaReader, SizesAreUnsignedAndConversionRefusesOddDepths)
{
    // 40000 is 0x9C40, which a signed 16-bit number would turn into -25536. The file is a bare
    // header, so no pixels need to exist for the width to be reported.
    Bytes wide = tga(3, 40000, 1, 8, 0, 18);
    const MallocPtr<TgaReadResult> result(readTgaImage(wide.data(), static_cast<long long>(wide.size())));
    ASSERT_NE(result, nullptr);
    const MallocPtr<unsigned char> pixels(result->imageData);
    EXPECT_EQ(result->width, 40000);
    EXPECT_NE(result->status, TGA_OK); // wider than any texture

    // An 8-bit true-colour file reads but is refused by the conversion.
    bool ok = true;
    Image* image = decode(tga(2, 1, 1, 8, 0, 19), &ok);
    EXPECT_FALSE(ok);
    // The reader had produced a pixel by then, so this shows that a refused image does not keep
    // it.
    EXPECT_EQ(image->getData(), nullptr);
    image->release();
}

} // namespace
} // namespace kiln::testing
