/*
 * Exercises the Metal backend against a recording device, checking both what its objects return
 * and which calls reached the device. The base fixture installs that device before a test and
 * releases it afterwards; the fixtures derived from it add a program state, default render target
 * and pipeline, and then a command buffer with a depth-stencil state. Tests get their objects from
 * the one Device instance and judge them by the shared recording, whose counts grow through a
 * test. Command buffer tests work between beginFrame and endFrame and begin a render pass before
 * they set state or draw.
 */
#include "engine/renderer/backend/metal/BufferMTL.h"
#include "engine/renderer/backend/metal/CommandBufferMTL.h"
#include "engine/renderer/backend/metal/DepthStencilStateMTL.h"
#include "engine/renderer/backend/metal/DeviceInfoMTL.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/renderer/backend/metal/ProgramMTL.h"
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"
#include "engine/renderer/backend/metal/RenderTargetMTL.h"
#include "engine/renderer/backend/metal/TextureMTL.h"

#include "engine/base/Log.h"
#include "engine/renderer/backend/ProgramManager.h"
#include "engine/renderer/backend/ProgramState.h"
#include "platform/metal/DeviceAnswers.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace kiln::backend
{
namespace
{

using platform::metal::Record;
using platform::metal::RecordKind;

// googletest builds a fresh fixture object for each test, so a size changed by a derived fixture
// does not reach the next test.
class BackendMTLTest : public ::testing::Test
{
protected:
    // Reads the two sizes at the time of the call: a derived fixture that wants another target
    // size must set them before it calls up to here.
    void SetUp() override { test::useRecordingDevice(_width, _height); }
    void TearDown() override
    {
        // The device answers are reached through a free function and outlive the fixture. Without
        // the reset, a feature set chosen by one test would still be answered in the next.
        test::releaseDevice();
        platform::metal::resetDeviceAnswers();
    }

    // Counts taken from here are totals since the recording began, not per step. Tests therefore
    // either expect running totals or take a count beforehand and compare the difference.
    platform::metal::Recording& calls() { return test::recording(); }
    Device* device() { return Device::getInstance(); }

    // T is deduced from the argument, so a cast at the call decides the pointer's type: adopting a
    // static_cast to BufferMTL* gives a RefPtr<BufferMTL> with the Metal-only methods in reach.
    template <typename T> static RefPtr<T> adopt(T* object) { return RefPtr<T>::adopt(object); }

    // The sides differ, so code that mixes up width and height, or flips y with the wrong one,
    // gives other numbers in the viewport and scissor tests.
    std::size_t _width = 200;
    std::size_t _height = 400;

    // Fields that are not set here keep the descriptor's defaults, the texture type among them.
    // Callers cast the result to Texture2DBackend, so they rely on that default being a 2D
    // texture.
    RefPtr<TextureBackend> texture(PixelFormat format, std::uint32_t width, std::uint32_t height,
                                   TextureUsage usage = TextureUsage::READ)
    {
        TextureDescriptor descriptor;
        descriptor.textureFormat = format;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.textureUsage = usage;
        return adopt(device()->newTexture(descriptor));
    }
};

// ---- Device information ------------------------------------------------------------------------------

TEST_F(BackendMTLTest, DeviceInformationFollowsTheFeatureSet)
{
    struct Case
    {
        int featureSet;
        const char* version;
        int maxTextureSize;
        bool astc;
    };
    // The rows vary the size limit and ASTC apart from each other: the last one has the smallest
    // limit, 4096, and still supports ASTC, while the middle one has 8192 and does not.
    const Case cases[] = {
        {14, "iOS_GPUFamily3_v4", 16384, true},
        {2, "iOS_GPUFamily1_v2", 8192, false},
        {1, "iOS_GPUFamily2_v1", 4096, true},
    };
    for (const Case& c : cases)
    {
        // The answers are set before the device is created and init() runs, so that this row's
        // values are the ones the information is built from.
        platform::metal::deviceAnswers().featureSet = c.featureSet;
        platform::metal::deviceAnswers().renderer = "Answer GPU";
        DeviceInfoMTL info(platform::metal::createRecordingDevice());
        ASSERT_TRUE(info.init());
        EXPECT_EQ(info.getVersion(), c.version);
        EXPECT_EQ(info.getMaxTextureSize(), c.maxTextureSize);
        EXPECT_EQ(info.getMaxAttributes(), 31);
        // The feature set is streamed into the message because the check runs in a loop: a failure
        // would otherwise not tell which row it came from.
        EXPECT_EQ(info.checkForFeatureSupported(FeatureType::ASTC), c.astc) << c.featureSet;
        EXPECT_EQ(info.getRenderer(), "Answer GPU");
        EXPECT_TRUE(info.checkForFeatureSupported(FeatureType::ETC2));
        EXPECT_FALSE(info.checkForFeatureSupported(FeatureType::S3TC));
        // Mesa samples no PVRTC: the answers say so whatever the feature set.
        EXPECT_FALSE(info.checkForFeatureSupported(FeatureType::PVRTC));
    }
    // With a feature set of -1, init() still succeeds but the version is empty and the size limit
    // 0. ETC1 goes with the feature set; BGRA8888 is reported regardless of it.
    platform::metal::deviceAnswers().featureSet = -1;
    DeviceInfoMTL none(platform::metal::createRecordingDevice());
    ASSERT_TRUE(none.init());
    EXPECT_EQ(none.getVersion(), "");
    EXPECT_EQ(none.getMaxTextureSize(), 0);
    EXPECT_FALSE(none.checkForFeatureSupported(FeatureType::ETC1));
    EXPECT_TRUE(none.checkForFeatureSupported(FeatureType::BGRA8888));
}

// ---- Buffers -------------------------------------------------------------------------------------------

TEST_F(BackendMTLTest, DynamicBuffersStepThroughThreeCopies)
{
    auto dynamic =
        adopt(static_cast<BufferMTL*>(device()->newBuffer(64, BufferType::VERTEX, BufferUsage::DYNAMIC)));
    auto fixed =
        adopt(static_cast<BufferMTL*>(device()->newBuffer(64, BufferType::INDEX, BufferUsage::STATIC)));
    // Kept from before any write, to compare after four frames: a static buffer must still have
    // the same Metal buffer then, however often it was written.
    const auto staticCopy = fixed->getMTLBuffer();
    const std::uint8_t bytes[16] = {};
    std::vector<int> rings;
    for (int frame = 0; frame < 4; ++frame)
    {
        // Stands for the start of a new frame. The first write after it moves a dynamic buffer to
        // its next copy; without it the writes of all four rounds would land in one copy.
        BufferMTL::resetUpdateFlags();
        ASSERT_TRUE(dynamic->updateData(bytes, 16));
        const auto copy = dynamic->getMTLBuffer();
        ASSERT_TRUE(dynamic->updateSubData(bytes, 16, 16));
        EXPECT_EQ(dynamic->getMTLBuffer(), copy); // the same copy within a frame
        // Taken after both writes of the round, so a second step within a frame would show up in
        // the sequence as well.
        rings.push_back(dynamic->getRingIndex());
        ASSERT_TRUE(fixed->updateData(bytes, 16));
    }
    // The index starts at 0 and steps before the write, modulo 3: 0 to 1, 1 to 2, 2 back to 0,
    // then 1 again.
    EXPECT_EQ(rings, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(fixed->getMTLBuffer(), staticCopy);

    ScopedLogCapture log;
    // Both writes leave the 64 bytes: 60 + 16 ends at 76, and 65 is one byte too long. Each must
    // return false, and the first one's size and offset appear in the log.
    EXPECT_FALSE(fixed->updateSubData(bytes, 60, 16));
    EXPECT_FALSE(fixed->updateData(bytes, 65));
    EXPECT_TRUE(log.contains("METAL: buffer write of 16 bytes at 60 refused"));
}

TEST_F(BackendMTLTest, AMappedRangeIsTheBytesAWriteThereWouldFillAndMovesTheRingAsAWriteDoes)
{
    auto dynamic =
        adopt(static_cast<BufferMTL*>(device()->newBuffer(64, BufferType::VERTEX, BufferUsage::DYNAMIC)));
    BufferMTL::resetUpdateFlags();
    // The expected index is worked out from this value, so the test holds whichever copy the
    // buffer starts on.
    const int before = dynamic->getRingIndex();
    // The arguments are offset and length: the pointer stands for bytes 16 to 23 of the buffer,
    // and index 0 below is byte 16.
    auto* mapped = static_cast<std::uint8_t*>(dynamic->map(16, 8));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(dynamic->getRingIndex(), (before + 1) % 3) << "the frame's first access moves to the next copy";
    for (std::uint8_t i = 0; i < 8; ++i)
        mapped[i] = static_cast<std::uint8_t>(i + 1);
    // Written at offset 24, directly behind the mapped bytes 16 to 23. If the write moved to
    // another copy, the two parts would not be found together below.
    const std::uint8_t tail[4] = {9, 9, 9, 9};
    ASSERT_TRUE(dynamic->updateSubData(tail, 24, 4));
    EXPECT_EQ(dynamic->getRingIndex(), (before + 1) % 3) << "a write after the map stays in its copy";
    // Fetched after the write, since getMTLBuffer() gives the copy that is current at the time of
    // the call.
    const auto* contents = static_cast<const std::uint8_t*>(dynamic->getMTLBuffer()->contents());
    ASSERT_NE(contents, nullptr);
    // Bytes 16 to 27 hold the eight mapped values followed by the four of the tail, which shows
    // that the mapping was written to the buffer itself at the right offset.
    EXPECT_EQ(std::vector<std::uint8_t>(contents + 16, contents + 28),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}));

    ScopedLogCapture log;
    // 60 + 8 ends at 68, past the 64 bytes. The refusal is a null pointer, with the same log text
    // as a refused write; 56 + 8 ends exactly at 64 and is allowed.
    EXPECT_EQ(dynamic->map(60, 8), nullptr);
    EXPECT_TRUE(log.contains("METAL: buffer write of 8 bytes at 60 refused"));
    EXPECT_NE(dynamic->map(56, 8), nullptr) << "a range that ends at the end fits";
}

// ---- Textures -------------------------------------------------------------------------------------------

TEST_F(BackendMTLTest, TexturesAndTheirSubTextures)
{
    // Formats without a layer format get no texture.
    for (PixelFormat format : {PixelFormat::RGB8, PixelFormat::LA8})
    {
        // The backend object itself is still returned and can be asked: it has a count of 0, a
        // null handler and refuses uploads. Callers can't take a non-null texture as proof that
        // there is something to draw.
        RefPtr<TextureBackend> none = texture(format, 4, 4);
        EXPECT_EQ(none->getCount(), 0);
        EXPECT_EQ(none->getHandler(0), nullptr);
        // updateData() is given no length, so the array must cover what the size implies. 4 x 4
        // texels of three bytes are 48, so the refusal is not for want of data.
        const std::uint8_t data[48] = {};
        EXPECT_FALSE(static_cast<Texture2DBackend*>(none.get())->updateData(data, 4, 4, 0));
    }
    RefPtr<TextureBackend> color = texture(PixelFormat::RGBA8, 4, 4);
    EXPECT_EQ(color->getCount(), 1);
    TextureDescriptor descriptor;
    descriptor.width = descriptor.height = 4;
    // The index says which texture of the object to describe. Index 1 adds a second one beside the
    // first, raising the count to 2; an index with no texture behind it, such as 2, has a null
    // handler.
    ASSERT_TRUE(color->updateTextureDescriptor(descriptor, 1));
    EXPECT_EQ(color->getCount(), 2);
    EXPECT_NE(color->getHandler(1), color->getHandler(0));
    EXPECT_EQ(color->getHandler(2), nullptr);
    EXPECT_EQ(color->getBitsPerPixel(), 32);
}

TEST_F(BackendMTLTest, AReloadWithAnotherSizeOrFormatMakesANewTexture)
{
    RefPtr<TextureBackend> reloaded = texture(PixelFormat::RGBA8, 4, 4);
    auto* texture2D = static_cast<Texture2DBackend*>(reloaded.get());
    const void* first = reloaded->getHandler(0);
    TextureDescriptor larger;
    larger.width = 16;
    larger.height = 8;
    // The object stays the same and only the Metal texture behind index 0 is replaced. A handler
    // fetched before such a call must be fetched again.
    ASSERT_TRUE(reloaded->updateTextureDescriptor(larger, 0));
    EXPECT_NE(reloaded->getHandler(0), first);
    const auto* layerTexture = static_cast<platform::metal::Texture*>(reloaded->getHandler(0));
    EXPECT_EQ(layerTexture->width(), 16u);
    EXPECT_EQ(layerTexture->height(), 8u);
    // 16 * 8 * 4 = 512 bytes fill the new size. The upload succeeds only if the backend checks it
    // against the new texture and not the 4 x 4 one.
    const std::vector<std::uint8_t> pixels(16 * 8 * 4, 7);
    EXPECT_TRUE(texture2D->updateData(pixels.data(), 16, 8, 0));

    // Describing the texture again with the same size and format must keep it, and with it the
    // texels just uploaded.
    const void* sameSize = reloaded->getHandler(0);
    EXPECT_TRUE(reloaded->updateTextureDescriptor(larger, 0));
    EXPECT_EQ(reloaded->getHandler(0), sameSize);

    // The size stays 16 x 8, so the format alone must be enough to cause the replacement.
    larger.textureFormat = PixelFormat::A8;
    ASSERT_TRUE(reloaded->updateTextureDescriptor(larger, 0));
    EXPECT_EQ(static_cast<platform::metal::Texture*>(reloaded->getHandler(0))->pixelFormat(),
              platform::metal::PixelFormat::A8Unorm);

    // An upload that leaves the texture is refused, not written.
    ScopedLogCapture log;
    // The first upload is 32 wide in a texture of 16; the second starts at column 12 and would end
    // at 20. The texture now has one byte per texel, so the 512 bytes would cover either size and
    // only the bounds can refuse them.
    EXPECT_FALSE(texture2D->updateData(pixels.data(), 32, 8, 0));
    EXPECT_FALSE(texture2D->updateSubData(12, 0, 8, 8, 0, pixels.data()));
    EXPECT_TRUE(log.contains("METAL: replaceRegion refused"));
}

TEST_F(BackendMTLTest, UploadsReadBackAndMipmaps)
{
    RefPtr<TextureBackend> mipmapped = texture(PixelFormat::RGBA8, 8, 8);
    auto* texture2D = static_cast<Texture2DBackend*>(mipmapped.get());
    std::vector<std::uint8_t> pixels(8 * 8 * 4);
    // 8 * 8 * 4 is 256 bytes, so each byte value from 0 to 255 occurs exactly once and a swapped
    // channel or shifted row can't go unnoticed.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(texture2D->updateData(pixels.data(), 8, 8, 0));
    std::vector<std::uint8_t> back(pixels.size());
    auto* layerTexture = static_cast<platform::metal::Texture*>(mipmapped->getHandler(0));
    // 32 is the length of a row in bytes, 8 texels of 4 bytes; the region is the whole texture and
    // the final 0 is the mipmap level.
    ASSERT_TRUE(layerTexture->getBytes(back.data(), 32, {0, 0, 8, 8}, 0));
    EXPECT_EQ(back, pixels);

    // The second call finds the mipmaps already made and must not encode them again, so the count
    // below is 1 and not 2.
    mipmapped->generateMipmaps();
    mipmapped->generateMipmaps();
    EXPECT_EQ(calls().count(RecordKind::GENERATE_MIPMAPS), 1u);
    EXPECT_TRUE(mipmapped->hasMipmaps());

    RefPtr<TextureBackend> alpha = texture(PixelFormat::A8, 8, 8);
    // An A8 texture gets no mipmaps: the total stays at the 1 that the first texture recorded.
    alpha->generateMipmaps();
    EXPECT_EQ(calls().count(RecordKind::GENERATE_MIPMAPS), 1u);

    // A level uploaded by hand marks the texture as mipmapped.
    RefPtr<TextureBackend> levels = texture(PixelFormat::RGBA8, 8, 8);
    // Level 1 of an 8 x 8 texture is 4 x 4. Generating afterwards must record nothing, as it would
    // overwrite the level supplied here.
    ASSERT_TRUE(static_cast<Texture2DBackend*>(levels.get())->updateData(pixels.data(), 4, 4, 1));
    EXPECT_TRUE(levels->hasMipmaps());
    levels->generateMipmaps();
    EXPECT_EQ(calls().count(RecordKind::GENERATE_MIPMAPS), 1u);

    // Compressed data shorter than its blocks is refused.
    RefPtr<TextureBackend> etc = texture(PixelFormat::ETC2, 8, 8);
    // ETC2 stores blocks of 4 x 4 texels, so 8 x 8 texels are four blocks, here of 8 bytes each:
    // 32 bytes. The 16 bytes claimed in the first call cover only half of them.
    const std::vector<std::uint8_t> blocks(4 * 8);
    ScopedLogCapture log;
    EXPECT_FALSE(static_cast<Texture2DBackend*>(etc.get())->updateCompressedData(blocks.data(), 8, 8, 16, 0));
    EXPECT_TRUE(static_cast<Texture2DBackend*>(etc.get())->updateCompressedData(blocks.data(), 8, 8, 32, 0));
}

TEST_F(BackendMTLTest, OpaqueRegionsAreTheTexelsSamplingReads)
{
    // 4 x 4, opaque but the texel at column 3 of row 0.
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    // Byte 15 is the alpha of column 3 in row 0: 3 texels of 4 bytes, then the fourth channel. The
    // colour stays 255, so only alpha can make the answer false.
    pixels[3 * 4 + 3] = 0;
    RefPtr<TextureBackend> image = texture(PixelFormat::RGBA8, 4, 4);
    auto* image2D = static_cast<Texture2DBackend*>(image.get());
    ASSERT_TRUE(image2D->updateData(pixels.data(), 4, 4, 0));
    struct Case
    {
        const char* name;
        int left, top, right, bottom;
        bool opaque;
    };
    // Right and bottom are exclusive: 0, 0, 3, 4 covers columns 0 to 2 and so misses the clear
    // texel. Rows above the texture clamp to row 0, so 2, -2, 4, 1 does read it. An empty region
    // answers false, not true.
    const Case cases[] = {
        {"the three opaque columns", 0, 0, 3, 4, true},
        {"the whole texture", 0, 0, 4, 4, false},
        {"the transparent texel alone", 3, 0, 4, 1, false},
        {"the middle", 1, 1, 3, 3, true},
        {"past the left and bottom edges, which clamp", -2, 1, 3, 9, true},
        {"past the top edge onto the transparent texel", 2, -2, 4, 1, false},
        {"empty", 2, 2, 2, 3, false},
        {"wholly outside", 5, 0, 7, 2, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(image->isRegionOpaque(c.left, c.top, c.right, c.bottom), c.opaque) << c.name;
        // Asked twice because an answer may be remembered: the repeated question must give the
        // same result as the first.
        EXPECT_EQ(image->isRegionOpaque(c.left, c.top, c.right, c.bottom), c.opaque) << c.name << ", again";
    }

    // An answer holds only for the contents it was read from.
    const std::uint8_t opaqueTexel[4] = {9, 9, 9, 255};
    // Overwrites the single clear texel. The whole texture answered false in the table above, so a
    // remembered answer that survived the upload would fail the next check.
    ASSERT_TRUE(image2D->updateSubData(3, 0, 1, 1, 0, opaqueTexel));
    EXPECT_TRUE(image->isRegionOpaque(0, 0, 4, 4));

    // An edge that repeats reads the other side: not known without its texels.
    image->updateSamplerDescriptor({SamplerFilter::DONT_CARE, SamplerFilter::DONT_CARE,
                                    SamplerAddressMode::REPEAT, SamplerAddressMode::DONT_CARE});
    // By now every texel is opaque, so false here means "not known" and not that a clear texel was
    // found. The region that stays inside the edges is unaffected by the address mode.
    EXPECT_FALSE(image->isRegionOpaque(-1, 0, 3, 4));
    EXPECT_TRUE(image->isRegionOpaque(0, 0, 3, 4));

    // Mipmaps, a render target, a format without a byte of alpha, a separate alpha texture: not told.
    image->generateMipmaps();
    // The same region answered true just before, so the mipmaps alone turn the answer to false.
    EXPECT_FALSE(image->isRegionOpaque(0, 0, 3, 4));
    RefPtr<TextureBackend> target = texture(PixelFormat::RGBA8, 4, 4, TextureUsage::RENDER_TARGET);
    EXPECT_FALSE(target->isRegionOpaque(0, 0, 4, 4));
    RefPtr<TextureBackend> alpha = texture(PixelFormat::A8, 4, 4);
    const std::vector<std::uint8_t> full(16, 255);
    ASSERT_TRUE(static_cast<Texture2DBackend*>(alpha.get())->updateData(full.data(), 4, 4, 0));
    // Every texel was uploaded as 255, yet the answer is false: callers must read false as "can't
    // tell", not as "has clear texels".
    EXPECT_FALSE(alpha->isRegionOpaque(0, 0, 4, 4));
    RefPtr<TextureBackend> companion = texture(PixelFormat::RGBA8, 4, 4);
    ASSERT_TRUE(static_cast<Texture2DBackend*>(companion.get())->updateData(pixels.data(), 4, 4, 0));
    TextureDescriptor second;
    second.width = second.height = 4;
    ASSERT_TRUE(companion->updateTextureDescriptor(second, 1));
    // These pixels have their clear texel in column 3, outside the region, and the first row of
    // the table shows the region to be opaque. The second texture is the only thing left to turn
    // the answer to false.
    EXPECT_FALSE(companion->isRegionOpaque(0, 0, 3, 4));
}

TEST_F(BackendMTLTest, TheVisibleBoxOfARegionHoldsEveryTexelThatIsNotAllZeros)
{
    // 6 x 4 of zeros but (1, 1), clear yet coloured, and (3, 2).
    std::vector<std::uint8_t> pixels(6 * 4 * 4, 0);
    // Offsets are (row * 6 + column) * 4 + channel. This texel has red 7 and alpha 0: a test on
    // alpha alone would drop it, while blending with a source factor of one would still add its
    // colour.
    pixels[(1 * 6 + 1) * 4 + 0] = 7;
    pixels[(2 * 6 + 3) * 4 + 3] = 200;
    RefPtr<TextureBackend> image = texture(PixelFormat::RGBA8, 6, 4);
    ASSERT_TRUE(static_cast<Texture2DBackend*>(image.get())->updateData(pixels.data(), 6, 4, 0));
    struct Case
    {
        const char* name;
        std::array<int, 4> region, box; // left, top, right, bottom
    };
    // Right and bottom are one past the last texel: (1, 1) and (3, 2) give 1, 1, 4, 3. With
    // nothing visible the box collapses onto the region's left top corner, as in 4, 0, 4, 0, and
    // the call still returns true. Past the left edge, column 0 is read, which is all zeros, so
    // the box does not grow.
    const Case cases[] = {
        {"the whole texture", {0, 0, 6, 4}, {1, 1, 4, 3}},
        {"a region holding one of them", {2, 0, 6, 4}, {3, 2, 4, 3}},
        {"none of them: empty", {4, 0, 6, 4}, {4, 0, 4, 0}},
        // Clamped, the edge's texels are read past it: the region keeps its reach where they show.
        {"past the left edge, which clamps", {-3, 0, 6, 4}, {1, 1, 4, 3}},
    };
    for (const Case& c : cases)
    {
        // The bindings are copies: narrowToVisible() changes its four arguments in place, and the
        // table must keep its values.
        auto [left, top, right, bottom] = c.region;
        ASSERT_TRUE(image->narrowToVisible(left, top, right, bottom)) << c.name;
        EXPECT_EQ((std::array<int, 4>{left, top, right, bottom}), c.box) << c.name;
    }
    // Past an edge the sampler repeats, or from a mipmapped texture: not told, the region as it was.
    image->updateSamplerDescriptor({SamplerFilter::DONT_CARE, SamplerFilter::DONT_CARE,
                                    SamplerAddressMode::REPEAT, SamplerAddressMode::DONT_CARE});
    // The left edge at -1 reaches past the side that now repeats. On a false return the four
    // values must be left as they were, since the caller goes on to use the whole region.
    int left = -1, top = 0, right = 6, bottom = 4;
    EXPECT_FALSE(image->narrowToVisible(left, top, right, bottom));
    EXPECT_EQ((std::array<int, 4>{left, top, right, bottom}), (std::array<int, 4>{-1, 0, 6, 4}));
    image->generateMipmaps();
    // Moves the region back inside the texture, so that the repeating edge no longer matters and
    // only the mipmaps can be the reason for refusing.
    left = 0;
    EXPECT_FALSE(image->narrowToVisible(left, top, right, bottom));
}

TEST_F(BackendMTLTest, ARegionIsWhiteWhenEveryTexelItReadsIsWhite)
{
    // 4 x 2 of white but (3, 1), one short of white in blue.
    std::vector<std::uint8_t> pixels(4 * 2 * 4, 255);
    // Byte (1 * 4 + 3) * 4 + 2 = 30 is the blue of column 3 in row 1. At 254 it is the smallest
    // possible step from white, so the comparison has to be exact.
    pixels[(1 * 4 + 3) * 4 + 2] = 254;
    RefPtr<TextureBackend> image = texture(PixelFormat::RGBA8, 4, 2);
    ASSERT_TRUE(static_cast<Texture2DBackend*>(image.get())->updateData(pixels.data(), 4, 2, 0));
    // Columns 0 to 2 only. The clamped region below takes in column 3 neither, as it ends at 3 and
    // reads column 0 and row 0 for what lies outside.
    EXPECT_TRUE(image->isRegionWhite(0, 0, 3, 2));
    EXPECT_TRUE(image->isRegionWhite(-2, -2, 3, 1)) << "past the clamped edges";
    EXPECT_FALSE(image->isRegionWhite(0, 0, 4, 2));
    EXPECT_FALSE(image->isRegionWhite(3, 1, 4, 2));
    // Answers hold for the contents they were read from.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Makes the last texel white too; the whole region, refused above, must now be accepted.
    ASSERT_TRUE(static_cast<Texture2DBackend*>(image.get())->updateSubData(3, 1, 1, 1, 0, white));
    EXPECT_TRUE(image->isRegionWhite(0, 0, 4, 2));
    image->generateMipmaps();
    EXPECT_FALSE(image->isRegionWhite(0, 0, 4, 2)) << "not told for a mipmapped texture";
}

TEST_F(BackendMTLTest, SamplerValuesKeepWhatDontCareLeaves)
{
    RefPtr<TextureBackend> repeated = texture(PixelFormat::RGBA8, 4, 4);
    auto* texture2D = static_cast<TextureMTL*>(repeated.get());
    // The order of the values is magnification filter, minification filter, then the s and t
    // address modes.
    repeated->updateSamplerDescriptor({SamplerFilter::NEAREST, SamplerFilter::LINEAR_MIPMAP_NEAREST,
                                       SamplerAddressMode::REPEAT, SamplerAddressMode::MIRROR_REPEAT});
    // Only t is given here. The filters and s must keep the values of the first call, while
    // MIRROR_REPEAT gives way to CLAMP_TO_EDGE.
    repeated->updateSamplerDescriptor({SamplerFilter::DONT_CARE, SamplerFilter::DONT_CARE,
                                       SamplerAddressMode::DONT_CARE, SamplerAddressMode::CLAMP_TO_EDGE});
    const platform::metal::SamplerDescriptor& sampler = texture2D->getMTLSamplerState()->descriptor();
    EXPECT_EQ(sampler.magFilter, platform::metal::SamplerMinMagFilter::Nearest);
    // LINEAR_MIPMAP_NEAREST is split up: its linear part becomes the minification filter, and the
    // mip filter stays NotMipmapped on this texture, for which no mipmaps were made.
    EXPECT_EQ(sampler.minFilter, platform::metal::SamplerMinMagFilter::Linear);
    EXPECT_EQ(sampler.sAddressMode, platform::metal::SamplerAddressMode::Repeat);
    EXPECT_EQ(sampler.tAddressMode, platform::metal::SamplerAddressMode::ClampToEdge);
    EXPECT_EQ(sampler.mipFilter, platform::metal::SamplerMipFilter::NotMipmapped);
}

TEST_F(BackendMTLTest, CubeFacesAndDescriptorTypes)
{
    TextureDescriptor descriptor;
    descriptor.textureType = TextureType::TEXTURE_CUBE;
    descriptor.width = descriptor.height = 2;
    auto cube = adopt(static_cast<TextureCubemapBackend*>(device()->newTexture(descriptor)));
    ASSERT_EQ(cube->getCount(), 1);
    // One face is 2 x 2 texels of 4 bytes, 16 bytes in all; the same data serves for all six
    // sides.
    const std::uint8_t face[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int side = 0; side < 6; ++side)
        EXPECT_TRUE(cube->updateFaceData(static_cast<TextureCubeFace>(side), face));
    // The sides run from 0 to 5. The last recorded upload is still the one to slice 5, so the
    // refused side 6 never reached the device.
    EXPECT_FALSE(cube->updateFaceData(static_cast<TextureCubeFace>(6), face));
    EXPECT_EQ(calls().ofKind(RecordKind::REPLACE_REGION).back()->slice, 5u);

    // A type the device can't make gives a null pointer. This differs from an unsupported pixel
    // format, which gives an object with no texture in it.
    descriptor.textureType = static_cast<TextureType>(2);
    EXPECT_EQ(device()->newTexture(descriptor), nullptr);
}

// ---- Pipeline and depth-stencil states ---------------------------------------------------------------

class PipelineTest : public BackendMTLTest
{
protected:
    void SetUp() override
    {
        // Must run first: the render target and the pipeline below are made by the device that it
        // installs.
        BackendMTLTest::SetUp();
        _state = adopt(new ProgramState(Program::getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR)));
        _target = adopt(device()->newDefaultRenderTarget(TargetBufferFlags::ALL));
        _pipeline = adopt(static_cast<RenderPipelineMTL*>(device()->newRenderPipeline()));
    }

    // The descriptor holds a bare pointer to _state, so it must not be used longer than the
    // fixture's program state lives. The blend factors are those for colours already multiplied by
    // alpha; the mask is the one thing a test varies.
    PipelineDescriptor descriptor(ColorWriteMask mask = ColorWriteMask::ALL)
    {
        PipelineDescriptor pipeline;
        pipeline.programState = _state.get();
        pipeline.blendDescriptor.writeMask = mask;
        pipeline.blendDescriptor.blendEnabled = true;
        pipeline.blendDescriptor.sourceRGBBlendFactor = BlendFactor::ONE;
        pipeline.blendDescriptor.destinationRGBBlendFactor = BlendFactor::ONE_MINUS_SRC_ALPHA;
        return pipeline;
    }

    RefPtr<ProgramState> _state;
    RefPtr<RenderTarget> _target;
    RefPtr<RenderPipelineMTL> _pipeline;
};

TEST_F(PipelineTest, OneStatePerKey)
{
    // update() finds or makes the state for the target and descriptor, and the getter returns the
    // one chosen last. A second update() with equal values must give the same object and record no
    // second creation.
    _pipeline->update(_target.get(), descriptor());
    const auto first = _pipeline->getMTLRenderPipelineState();
    ASSERT_TRUE(first);
    _pipeline->update(_target.get(), descriptor());
    EXPECT_EQ(_pipeline->getMTLRenderPipelineState(), first);
    EXPECT_EQ(calls().count(RecordKind::NEW_RENDER_PIPELINE_STATE), 1u);

    const platform::metal::RenderPipelineDescriptor& made = first->descriptor();
    // The formats come from the render target, not from the descriptor: the default target is
    // BGRA8 with a combined depth and stencil format. An Invalid format marks an unused colour
    // slot.
    EXPECT_EQ(made.colorAttachments[0].pixelFormat, platform::metal::PixelFormat::BGRA8Unorm);
    EXPECT_EQ(made.colorAttachments[1].pixelFormat, platform::metal::PixelFormat::Invalid);
    EXPECT_EQ(made.depthAttachmentPixelFormat, platform::metal::PixelFormat::Depth32Float_Stencil8);
    EXPECT_TRUE(made.colorAttachments[0].blendingEnabled);
    EXPECT_EQ(made.colorAttachments[0].destinationRGBBlendFactor,
              platform::metal::BlendFactor::OneMinusSourceAlpha);
    ASSERT_TRUE(made.vertexDescriptor);
    EXPECT_EQ(made.vertexDescriptor->layouts[0].stride, 24u);
    // The attribute's index is asked from the program, as the shader's translation decides it; the
    // vertex descriptor must use the same one.
    const int color = _state->getProgram()->getAttributeLocation(Attribute::COLOR);
    EXPECT_EQ(made.vertexDescriptor->attributes[static_cast<std::size_t>(color)].format,
              platform::metal::VertexFormat::UChar4Normalized);
}

TEST_F(PipelineTest, FragmentTextsAreTranslatedWithTheMetalDefine)
{
    const auto* program = static_cast<const ProgramMTL*>(_state->getProgram());
    // The module's hash is that of the text it was made from, so comparing hashes shows which text
    // was translated: the vertex text unchanged, the fragment text with the define put in front.
    EXPECT_EQ(program->getVertexShaderModule()->getHashValue(),
              std::hash<std::string>{}(program->getVertexShader()));
    EXPECT_EQ(program->getFragmentShaderModule()->getHashValue(),
              std::hash<std::string>{}("#define METAL\n" + program->getFragmentShader()));
    EXPECT_EQ(program->getFragmentShaderModule()->getShaderStage(), ShaderStage::FRAGMENT);
}

TEST_F(PipelineTest, WriteMasksMapBitByBit)
{
    struct Case
    {
        ColorWriteMask mask;
        unsigned int expected;
    };
    using namespace platform::metal;
    const Case cases[] = {
        {ColorWriteMask::ALL, ColorWriteMaskAll},
        {ColorWriteMask::RED | ColorWriteMask::GREEN | ColorWriteMask::BLUE,
         ColorWriteMaskRed | ColorWriteMaskGreen | ColorWriteMaskBlue},
        {ColorWriteMask::ALPHA, ColorWriteMaskAlpha},
        {ColorWriteMask::NONE, ColorWriteMaskNone},
    };
    for (const Case& c : cases)
    {
        // The mask is part of the key, so four different masks make four states; a key without it
        // would return the first state again and fail the check below.
        _pipeline->update(_target.get(), descriptor(c.mask));
        EXPECT_EQ(_pipeline->getMTLRenderPipelineState()->descriptor().colorAttachments[0].writeMask,
                  c.expected);
    }
    EXPECT_EQ(_pipeline->getCacheSize(), 4u);
}

TEST_F(PipelineTest, ARefusedPipelineIsLoggedOnceAndCachedAsNull)
{
    ScopedLogCapture log;
    // The vertex text is sound and only the fragment text can't be translated. The program object
    // is created all the same; the failure first shows when a pipeline state is wanted.
    RefPtr<Program> broken = adopt(ProgramManager::getInstance()->createProgram(
        "attribute vec4 a_position; void main() { gl_Position = a_position; }", "this is not a shader",
        [](Program*) {}));
    ASSERT_TRUE(broken);
    auto state = adopt(new ProgramState(broken.get()));
    PipelineDescriptor pipeline;
    pipeline.programState = state.get();
    _pipeline->update(_target.get(), pipeline);
    EXPECT_FALSE(_pipeline->getMTLRenderPipelineState());
    EXPECT_TRUE(log.contains("Can not create renderpipeline state: no fragment function"));
    // Emptied so that the next check sees only what the second update() writes. Caching the null
    // is what keeps a broken shader from being tried and logged on every draw.
    log.clear();
    _pipeline->update(_target.get(), pipeline);
    EXPECT_FALSE(log.contains("Can not create renderpipeline state"));
    // The null result counts as an entry of the cache.
    EXPECT_EQ(_pipeline->getCacheSize(), 1u);
}

TEST_F(PipelineTest, DepthStencilStates)
{
    auto depthStencil = adopt(static_cast<DepthStencilStateMTL*>(device()->newDepthStencilState()));
    DepthStencilDescriptor none;
    // Writing depth without the depth or stencil test needs no state at all, so the getter returns
    // null here.
    none.flags = DepthStencilFlags::DEPTH_WRITE;
    depthStencil->update(none);
    EXPECT_FALSE(depthStencil->getMTLDepthStencilState());

    DepthStencilDescriptor stencilOnly;
    // Set although the depth test is off: the state made must ignore LESS and use Always, or the
    // stencilled draw would lose fragments to the depth buffer.
    stencilOnly.depthCompareFunction = CompareFunction::LESS;
    stencilOnly.flags = DepthStencilFlags::STENCIL_TEST;
    stencilOnly.frontFaceStencil.stencilCompareFunction = CompareFunction::EQUAL;
    stencilOnly.frontFaceStencil.readMask = 0xFF;
    depthStencil->update(stencilOnly);
    ASSERT_TRUE(depthStencil->getMTLDepthStencilState());
    const platform::metal::DepthStencilDescriptor& made =
        depthStencil->getMTLDepthStencilState()->descriptor();
    EXPECT_EQ(made.depthCompareFunction, platform::metal::CompareFunction::Always);
    EXPECT_FALSE(made.depthWriteEnabled);
    ASSERT_TRUE(made.frontFaceStencil);
    EXPECT_EQ(made.frontFaceStencil->stencilCompareFunction, platform::metal::CompareFunction::Equal);
    EXPECT_EQ(made.frontFaceStencil->readMask, 0xFFu);
    // Only the front face was changed from its defaults, so the two faces differ.
    EXPECT_FALSE(depthStencil->isBackFrontStencilEqual());

    // The depth write bit alone writes nothing: with the depth test off a stencilled 2D draw leaves the
    // depth of the 3D scene under it alone.
    stencilOnly.flags = DepthStencilFlags::STENCIL_TEST | DepthStencilFlags::DEPTH_WRITE;
    depthStencil->update(stencilOnly);
    EXPECT_FALSE(depthStencil->getMTLDepthStencilState()->descriptor().depthWriteEnabled);
    stencilOnly.flags = DepthStencilFlags::STENCIL_TEST;

    DepthStencilDescriptor depth;
    depth.flags = DepthStencilFlags::DEPTH_TEST | DepthStencilFlags::DEPTH_WRITE;
    depthStencil->update(depth);
    // The compare function was not set here, so Less is the descriptor's default. Without the
    // stencil test no stencil descriptor is attached.
    EXPECT_EQ(depthStencil->getMTLDepthStencilState()->descriptor().depthCompareFunction,
              platform::metal::CompareFunction::Less);
    EXPECT_FALSE(depthStencil->getMTLDepthStencilState()->descriptor().frontFaceStencil);
    depthStencil->update(stencilOnly);
    // The three are stencil only, stencil with the depth write bit, and depth. The first
    // descriptor made none, and going back to stencil only found its state in the cache.
    EXPECT_EQ(calls().count(RecordKind::NEW_DEPTH_STENCIL_STATE), 3u);
    // The key holds every field: only the front read mask differs.
    stencilOnly.frontFaceStencil.readMask = 0x7F;
    EXPECT_NE(DepthStencilStateMTL::makeKey(stencilOnly), DepthStencilStateMTL::makeKey(depth));
    depthStencil->update(stencilOnly);
    // A changed read mask must lead to a new state; had the key left it out, the state with mask
    // 0xFF would be reused and the count would stay at 3.
    EXPECT_EQ(calls().count(RecordKind::NEW_DEPTH_STENCIL_STATE), 4u);
}

// ---- Render targets and the command buffer ------------------------------------------------------------

class CommandBufferTest : public PipelineTest
{
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        _commands = adopt(static_cast<CommandBufferMTL*>(device()->newCommandBuffer()));
        // The command buffer is given the pipeline object up front, but no state is chosen yet:
        // that takes updatePipelineState(), without which draws are skipped.
        _commands->setRenderPipeline(_pipeline.get());
        _depthStencil = adopt(device()->newDepthStencilState());
        _commands->setDepthStencilState(_depthStencil.get());
    }
    void TearDown() override
    {
        // The command buffer is let go while the device still exists, before the base fixture
        // releases it.
        _commands = nullptr;
        PipelineTest::TearDown();
    }

    // Clears only the first colour attachment, to an opaque shade of red. Depth and stencil are
    // not cleared unless a test adds their flags.
    RenderPassDescriptor clearTo(float red)
    {
        RenderPassDescriptor pass;
        pass.clearColorValue[0] = red;
        pass.clearColorValue[3] = 1;
        pass.flags.clear = TargetBufferFlags::COLOR0;
        return pass;
    }

    // Dereferences the newest record, so one of that kind must already exist.
    const Record& last(RecordKind kind) { return *calls().ofKind(kind).back(); }

    RefPtr<CommandBufferMTL> _commands;
    RefPtr<DepthStencilState> _depthStencil;
};

TEST_F(CommandBufferTest, PassesReuseTheEncoderWhileNothingChanges)
{
    ASSERT_TRUE(_commands->beginFrame());
    _commands->beginRenderPass(_target.get(), clearTo(1));
    // Target and descriptor equal those of the open pass, so the encoder goes on being used and
    // the clear does not run twice.
    _commands->beginRenderPass(_target.get(), clearTo(1));
    EXPECT_EQ(calls().count(RecordKind::BEGIN_RENDER_PASS), 1u);
    _commands->beginRenderPass(_target.get(), clearTo(0.5f));
    EXPECT_EQ(calls().count(RecordKind::BEGIN_RENDER_PASS), 2u);
    // The descriptor stays the same from here on; the change to the target alone must force a new
    // encoder.
    _target->setTargetFlags(TargetBufferFlags::COLOR0);
    _commands->beginRenderPass(_target.get(), clearTo(0.5f));
    EXPECT_EQ(calls().count(RecordKind::BEGIN_RENDER_PASS), 3u);
    _commands->endFrame();
    EXPECT_EQ(calls().count(RecordKind::PRESENT_DRAWABLE), 1u);
    EXPECT_EQ(calls().count(RecordKind::COMMIT), 1u);
}

TEST_F(CommandBufferTest, AttachmentsFollowThePassFlags)
{
    ASSERT_TRUE(_commands->beginFrame());
    RenderPassDescriptor pass = clearTo(1);
    pass.flags.discardStart = TargetBufferFlags::DEPTH;
    pass.flags.discardEnd = TargetBufferFlags::STENCIL;
    // Added to the flags rather than assigned, so that the colour clear set by clearTo() stays.
    pass.flags.clear = pass.flags.clear | TargetBufferFlags::STENCIL;
    pass.clearStencilValue = 3;
    _commands->beginRenderPass(_target.get(), pass);
    const platform::metal::RenderPassDescriptor& made = last(RecordKind::BEGIN_RENDER_PASS).pass;
    using platform::metal::LoadAction;
    using platform::metal::StoreAction;
    // Clear flags give a Clear load, discardStart gives DontCare on load and discardEnd gives
    // DontCare on store. Depth is discarded only at the start, so it is still stored.
    EXPECT_EQ(made.colorAttachments[0].loadAction, LoadAction::Clear);
    EXPECT_EQ(made.colorAttachments[0].clearColor.red, 1.0);
    EXPECT_EQ(made.colorAttachments[0].texture, DeviceMTL::getCurrentDrawable()->texture());
    EXPECT_FALSE(made.colorAttachments[1].texture);
    // Depth and stencil are the default depth-stencil texture.
    EXPECT_EQ(made.depthAttachment.texture, UtilsMTL::getDefaultDepthStencilTexture());
    EXPECT_EQ(made.stencilAttachment.texture, made.depthAttachment.texture);
    EXPECT_EQ(made.depthAttachment.loadAction, LoadAction::DontCare);
    EXPECT_EQ(made.depthAttachment.storeAction, StoreAction::Store);
    EXPECT_EQ(made.stencilAttachment.loadAction, LoadAction::Clear);
    EXPECT_EQ(made.stencilAttachment.storeAction, StoreAction::DontCare);
    EXPECT_EQ(made.stencilAttachment.clearStencil, 3u);
    // Beginning the pass has taken up the target's settings, so it no longer counts as changed.
    EXPECT_FALSE(_target->isDirty());
    _commands->endFrame();
}

TEST_F(CommandBufferTest, ViewportAndScissorTurnToATopLeftOrigin)
{
    ASSERT_TRUE(_commands->beginFrame());
    _commands->beginRenderPass(_target.get(), clearTo(0));
    // The caller's y counts from the bottom, Metal's from the top: 400 - 0 - 50 = 350.
    _commands->setViewport(0, 0, 100, 50);
    EXPECT_EQ(last(RecordKind::SET_VIEWPORT).viewport, (platform::metal::Viewport{0, 350, 100, 50, 0, 1}));

    struct Case
    {
        float x, y, width, height;
        platform::metal::ScissorRect expected;
    };
    // The target is 200 x 400.
    const Case cases[] = {
        {10, 20, 30, 40, {10, 340, 30, 40}},
        {-50, 0, 20, 10, {0, 390, 0, 0}}, // no width left: no size either
        {190, 390, 50, 50, {190, 0, 10, 10}},
    };
    for (const Case& c : cases)
    {
        _commands->setScissorRect(true, c.x, c.y, c.width, c.height);
        EXPECT_EQ(last(RecordKind::SET_SCISSOR_RECT).scissor, c.expected) << c.x << ',' << c.y;
    }
    // Switched off, the scissor becomes the whole target and the four numbers are ignored. Metal
    // keeps the last rectangle on the encoder, so an earlier one would otherwise go on cutting.
    _commands->setScissorRect(false, 1, 2, 3, 4);
    EXPECT_EQ(last(RecordKind::SET_SCISSOR_RECT).scissor, (platform::metal::ScissorRect{0, 0, 200, 400}));
    _commands->endFrame();
}

class SquareTargetTest : public CommandBufferTest
{
protected:
    void SetUp() override
    {
        // Set before the call below, as the base SetUp() makes the device with these sizes.
        _width = _height = 100;
        CommandBufferTest::SetUp();
    }
};

TEST_F(SquareTargetTest, Scissor)
{
    ASSERT_TRUE(_commands->beginFrame());
    _commands->beginRenderPass(_target.get(), clearTo(0));
    // The flip uses this target's height: 100 - 20 - 40 = 40.
    _commands->setScissorRect(true, 10, 20, 30, 40);
    EXPECT_EQ(last(RecordKind::SET_SCISSOR_RECT).scissor, (platform::metal::ScissorRect{10, 40, 30, 40}));
    _commands->endFrame();
}

TEST_F(CommandBufferTest, DrawsCarryUniformsTexturesAndPrimitives)
{
    // Room for six vertices of 24 bytes, the stride of this program's layout; the index buffer
    // holds six 16-bit indices in its 12 bytes.
    auto vertices = adopt(device()->newBuffer(24 * 6, BufferType::VERTEX, BufferUsage::DYNAMIC));
    auto indices = adopt(device()->newBuffer(12, BufferType::INDEX, BufferUsage::STATIC));
    const std::uint16_t quad[6] = {0, 1, 2, 3, 2, 1};
    ASSERT_TRUE(indices->updateData(quad, sizeof(quad)));
    std::vector<std::uint8_t> vertexBytes(24 * 6);
    RefPtr<TextureBackend> image = texture(PixelFormat::RGBA8, 2, 2);
    _state->setTexture(image.get());
    float mvp[16] = {};
    // A value that is easy to recognise in the recorded bytes: the rest of the matrix is zero.
    mvp[0] = 2;
    _state->setUniform(_state->getUniformLocation(Uniform::MVP_MATRIX), mvp, sizeof(mvp));

    ASSERT_TRUE(_commands->beginFrame());
    // Written inside the frame, which moves the dynamic buffer to the copy that the draws then
    // bind.
    ASSERT_TRUE(vertices->updateData(vertexBytes.data(), vertexBytes.size()));
    _commands->beginRenderPass(_target.get(), clearTo(0));
    _commands->updatePipelineState(_target.get(), descriptor());
    _commands->setProgramState(_state.get());
    _commands->setVertexBuffer(vertices.get());
    _commands->setIndexBuffer(indices.get());
    _commands->drawElements(PrimitiveType::TRIANGLE, IndexFormat::U_SHORT, 6, 0);
    _commands->drawArrays(static_cast<PrimitiveType>(2), 0, 3);
    _commands->drawArrays(static_cast<PrimitiveType>(9), 0, 3);
    _commands->endRenderPass();
    _commands->endFrame();

    const std::vector<const Record*> draws = calls().draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->draw.indexCount, 6u);
    EXPECT_EQ(draws[0]->draw.indexType, platform::metal::IndexType::UInt16);
    // Nothing has written to the buffer since, so the copy current now is still the one the draw
    // used.
    EXPECT_EQ(draws[0]->state.vertexBuffers[0].buffer,
              static_cast<BufferMTL*>(vertices.get())->getMTLBuffer());
    // The vertex buffer sits at index 0 and the uniforms at index 1, passed as bytes: 16 floats
    // make 64.
    EXPECT_EQ(draws[0]->state.vertexBytes[1].size(), 64u);
    float drawn = 0;
    // Copied out rather than read through a cast pointer, as the bytes carry no promise of
    // alignment for a float.
    std::memcpy(&drawn, draws[0]->state.vertexBytes[1].data(), 4);
    EXPECT_EQ(drawn, 2.0f);
    // The second entry of the location is the one that indexes the fragment stage's textures and
    // samplers.
    const int binding = _state->getUniformLocation(Uniform::TEXTURE).location[1];
    EXPECT_EQ(draws[0]->state.fragmentTextures[static_cast<std::size_t>(binding)],
              static_cast<TextureMTL*>(image.get())->getMTLTexture());
    EXPECT_TRUE(draws[0]->state.fragmentSamplers[static_cast<std::size_t>(binding)]);
    // A line loop and any value above the strip draw as triangle lists.
    EXPECT_EQ(draws[1]->draw.primitiveType, platform::metal::PrimitiveType::Triangle);
    EXPECT_EQ(draws[2]->draw.primitiveType, platform::metal::PrimitiveType::Triangle);
}

TEST_F(CommandBufferTest, DrawsWithoutWhatTheyNeedAreSkipped)
{
    auto vertices = adopt(device()->newBuffer(24 * 6, BufferType::VERTEX, BufferUsage::STATIC));
    ASSERT_TRUE(_commands->beginFrame());
    _commands->beginRenderPass(_target.get(), clearTo(0));
    _commands->setProgramState(_state.get());
    ScopedLogCapture log;
    // No updatePipelineState() has run yet. The steps below supply one thing at a time, so each
    // skipped draw is refused for exactly one missing item.
    _commands->drawArrays(PrimitiveType::TRIANGLE, 0, 3);
    EXPECT_TRUE(log.contains("METAL: drawArrays skipped: no render pipeline state"));
    _commands->updatePipelineState(_target.get(), descriptor());
    _commands->setVertexBuffer(nullptr);
    _commands->drawArrays(PrimitiveType::TRIANGLE, 0, 3);
    EXPECT_TRUE(log.contains("METAL: drawArrays skipped: no vertex buffer"));
    _commands->setVertexBuffer(vertices.get());
    _commands->setIndexBuffer(nullptr);
    _commands->drawElements(PrimitiveType::TRIANGLE, IndexFormat::U_SHORT, 3, 0);
    EXPECT_TRUE(log.contains("METAL: drawElements skipped: no index buffer"));
    // The index buffer is still missing, but drawArrays() does not need one. This is the single
    // draw recorded; the three before it left none.
    _commands->drawArrays(PrimitiveType::TRIANGLE, 0, 3);
    _commands->endFrame();
    EXPECT_EQ(calls().draws().size(), 1u);
}

TEST_F(CommandBufferTest, ScreenCapturesShareOneRead)
{
    // Metal does not allow copies from a drawable whose layer is framebuffer-only, so this must be
    // off before the frame takes its drawable.
    device()->setFrameBufferOnly(false);
    ASSERT_TRUE(_commands->beginFrame());
    _commands->beginRenderPass(_target.get(), clearTo(1));
    std::vector<PixelBuffer> captured;
    // Null and the default target both mean the screen. The callbacks append to a local vector,
    // which must therefore outlive endFrame().
    _commands->capture(nullptr, [&](const PixelBuffer& pixels) { captured.push_back(pixels); });
    _commands->capture(_target.get(), [&](const PixelBuffer& pixels) { captured.push_back(pixels); });
    // Counted before endFrame(), where the read happens: two captures of the same screen must add
    // one copy, not two.
    const std::size_t copiesBefore = calls().count(RecordKind::COPY_TEXTURE);
    _commands->endFrame();
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(calls().count(RecordKind::COPY_TEXTURE), copiesBefore + 1);
    EXPECT_EQ(captured[0].width, 200);
    EXPECT_EQ(captured[0].height, 400);
    ASSERT_EQ(captured[0].data.getSize(), 200 * 400 * 4);
    // The clear reached the drawable; the read hands back RGBA.
    const unsigned char* pixel = captured[0].data.getBytes();
    // The drawable is BGRA, so its first byte is blue, which is 0 here. Finding 255 first shows
    // that the channels were put in RGBA order.
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_EQ(captured[1].data.getSize(), captured[0].data.getSize());
    // Once the captures are served, the layer is back to framebuffer-only; a later capture has to
    // turn it off again.
    EXPECT_TRUE(DeviceMTL::getCAMetalLayer()->framebufferOnly());
}

TEST_F(CommandBufferTest, ThreeFramesInFlight)
{
    // Committed command buffers now stay unfinished until something waits for them, which lets the
    // test see whether beginFrame() waits.
    calls().setDeferredCompletion(true);
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_TRUE(_commands->beginFrame());
        _commands->endFrame();
    }
    EXPECT_EQ(calls().count(RecordKind::COMPLETE), 0u);
    // The fourth frame waits until the first completed.
    ASSERT_TRUE(_commands->beginFrame());
    // Exactly one completion: the fourth frame waits for a single free place and does not drain
    // the frames still in flight.
    EXPECT_EQ(calls().count(RecordKind::COMPLETE), 1u);
    _commands->endFrame();
    calls().setDeferredCompletion(false);
}

} // namespace
} // namespace kiln::backend
