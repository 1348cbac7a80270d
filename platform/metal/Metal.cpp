/*
 * Checks the arguments of Metal-style calls, keeps the state they bind and passes the real work to
 * hooks of the device kind, such as makeTexture, draw and committed. In a frame, nextDrawable
 * gives the texture to draw into, a command buffer hands out encoders one at a time, and commit
 * presents the drawables and queues the buffer until it is done. While a layer of the device skips
 * unchanged frames or draws damage only, new command buffers collect their passes in DeferredWork,
 * and commit then replays the whole frame, a part or nothing. The queue in flight, the spare work,
 * the log handler and the default device kind are shared by the whole process. Completion handlers
 * run inside commit, a poll or a wait, not on a thread of their own.
 */
#include "platform/metal/Metal.h"

// What both kinds of device share: argument checks of the creating calls and of the encoders, the
// encoder state, the drawing layer's drawables, command-buffer commits and the completion of the buffers
// in flight (in commit order, on the main thread), the frame semaphore, and the binding lines of a stage.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/metal/DeferredWork.h"
#include "platform/metal/DeviceAnswers.h"
#include "platform/metal/LayerLog.h"
#include "platform/metal/Recording.h"
#include "platform/metal/Window.h"

namespace platform::metal
{

namespace
{

// The highest of the 16-bit indices, the restart value (0xFFFF) counted as 0. Each index plus one wraps
// the restart value to 0, so the highest of those, less one, is the answer (0 when none is above 0).
std::uint32_t highestIndex(const std::uint16_t* values, std::size_t count)
{
    // Holds the highest index plus one. For 0, 1, 2, 0xFFFF the sums are 1, 2, 3, 0, so top ends
    // at 3 and the answer is 2.
    std::uint32_t top = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Unsigned lanes compared as signed ones with their top bit flipped.
    const __m128i one = _mm_set1_epi16(1);
    // SSE2 has a 16-bit maximum for signed lanes only. Flipping the top bit maps 0 to the lowest
    // signed value and 0xFFFF to the highest, so the order is kept; best starts as a flipped 0.
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    __m128i best = flip;
    // Takes whole groups of eight; the up to seven indices left over go through the plain loop
    // below. The load is the unaligned one because the indices may start at any even address.
    for (; i + 8 <= count; i += 8)
    {
        const __m128i next =
            _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i)), one);
        best = _mm_max_epi16(best, _mm_xor_si128(next, flip));
    }
    alignas(16) std::uint16_t lanes[8];
    // The bits are flipped back before the lanes are read as unsigned numbers.
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_xor_si128(best, flip));
    for (const std::uint16_t lane : lanes)
        top = std::max<std::uint32_t>(top, lane);
#endif
    for (; i < count; ++i)
        top = std::max<std::uint32_t>(top, static_cast<std::uint16_t>(values[i] + 1));
    // Without the test for 0, an empty list or one of restart values alone would wrap to
    // 0xFFFFFFFF.
    return top == 0 ? 0 : top - 1;
}

LogHandler& logHandler()
{
    // Built on first use, so a call made while other statics are still being set up finds a valid,
    // empty handler.
    static LogHandler handler;
    return handler;
}

std::uint64_t nextObjectId()
{
    // One counter serves buffers, textures, samplers, functions, libraries, pipeline and depth
    // states and command buffers, so an id is unique across these kinds. Counting starts at 1,
    // which leaves 0 free, and the atomic step keeps ids distinct across threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::size_t levelSize(std::size_t size, std::size_t level)
{
    // A shift by the full width of the type or more is undefined, hence the test for 64. The size
    // never drops below 1: a side of 5 gives 5, 2, 1, 1.
    return level >= 64 ? 1 : std::max<std::size_t>(size >> level, 1);
}

std::size_t fullMipCount(std::size_t width, std::size_t height)
{
    // Counts the halvings of the longer side down to 1, plus the base level: 256 x 64 gives 9, 5 x
    // 3 gives 3. A size of 0 x 0 still gives 1.
    std::size_t count = 1;
    for (std::size_t side = std::max(width, height); side > 1; side >>= 1)
        ++count;
    return count;
}

// One pixel format with its printable name and its block layout: block width, block height, bytes
// per block, has depth, has stencil.
struct FormatRow
{
    PixelFormat format;
    const char* name;
    PixelFormatLayout layout;
};

// The rows must stand in the order of the PixelFormat values, because formatRow uses the value as
// the index and does not compare the format field. A format added to the enum needs its row at the
// same place. Block sizes are in pixels: 8 x 4 pixels in 8 bytes make the 2 bits per pixel of
// PVRTC_RGB_2BPP.
constexpr FormatRow kFormats[] = {
    {PixelFormat::Invalid, "Invalid", {1, 1, 0, false, false}},
    {PixelFormat::A8Unorm, "A8Unorm", {1, 1, 1, false, false}},
    {PixelFormat::R8Unorm, "R8Unorm", {1, 1, 1, false, false}},
    {PixelFormat::RG8Unorm, "RG8Unorm", {1, 1, 2, false, false}},
    {PixelFormat::B5G6R5Unorm, "B5G6R5Unorm", {1, 1, 2, false, false}},
    {PixelFormat::A1BGR5Unorm, "A1BGR5Unorm", {1, 1, 2, false, false}},
    {PixelFormat::ABGR4Unorm, "ABGR4Unorm", {1, 1, 2, false, false}},
    {PixelFormat::BGR5A1Unorm, "BGR5A1Unorm", {1, 1, 2, false, false}},
    {PixelFormat::RGBA8Unorm, "RGBA8Unorm", {1, 1, 4, false, false}},
    {PixelFormat::BGRA8Unorm, "BGRA8Unorm", {1, 1, 4, false, false}},
    {PixelFormat::RGBA32Float, "RGBA32Float", {1, 1, 16, false, false}},
    {PixelFormat::Depth32Float, "Depth32Float", {1, 1, 4, true, false}},
    {PixelFormat::Depth24Unorm_Stencil8, "Depth24Unorm_Stencil8", {1, 1, 4, true, true}},
    {PixelFormat::Depth32Float_Stencil8, "Depth32Float_Stencil8", {1, 1, 8, true, true}},
    {PixelFormat::PVRTC_RGB_2BPP, "PVRTC_RGB_2BPP", {8, 4, 8, false, false}},
    {PixelFormat::PVRTC_RGB_4BPP, "PVRTC_RGB_4BPP", {4, 4, 8, false, false}},
    {PixelFormat::PVRTC_RGBA_2BPP, "PVRTC_RGBA_2BPP", {8, 4, 8, false, false}},
    {PixelFormat::PVRTC_RGBA_4BPP, "PVRTC_RGBA_4BPP", {4, 4, 8, false, false}},
    {PixelFormat::ETC2_RGB8, "ETC2_RGB8", {4, 4, 8, false, false}},
    {PixelFormat::EAC_RGBA8, "EAC_RGBA8", {4, 4, 16, false, false}},
    {PixelFormat::BC1_RGBA, "BC1_RGBA", {4, 4, 8, false, false}},
    {PixelFormat::BC2_RGBA, "BC2_RGBA", {4, 4, 16, false, false}},
    {PixelFormat::BC3_RGBA, "BC3_RGBA", {4, 4, 16, false, false}},
    {PixelFormat::ASTC_4x4_LDR, "ASTC_4x4_LDR", {4, 4, 16, false, false}},
    {PixelFormat::ASTC_5x5_LDR, "ASTC_5x5_LDR", {5, 5, 16, false, false}},
    {PixelFormat::ASTC_6x6_LDR, "ASTC_6x6_LDR", {6, 6, 16, false, false}},
    {PixelFormat::ASTC_8x5_LDR, "ASTC_8x5_LDR", {8, 5, 16, false, false}},
    {PixelFormat::ASTC_8x6_LDR, "ASTC_8x6_LDR", {8, 6, 16, false, false}},
    {PixelFormat::ASTC_8x8_LDR, "ASTC_8x8_LDR", {8, 8, 16, false, false}},
    {PixelFormat::ASTC_10x5_LDR, "ASTC_10x5_LDR", {10, 5, 16, false, false}},
};

const FormatRow& formatRow(PixelFormat format)
{
    const auto index = static_cast<std::size_t>(format);
    // A value outside the table is answered with the Invalid row, so callers get a layout and a
    // name for any number.
    return index < std::size(kFormats) ? kFormats[index] : kFormats[0];
}

bool isCompressed(PixelFormat format)
{
    // Formats stored pixel by pixel have 1 x 1 blocks, so a larger block on either side marks a
    // compressed one.
    const PixelFormatLayout layout = pixelFormatLayout(format);
    return layout.blockWidth > 1 || layout.blockHeight > 1;
}

} // namespace

void setLogHandler(LogHandler handler)
{
    // An empty handler is allowed and sends the lines back to stderr.
    logHandler() = std::move(handler);
}

void layerLog(const std::string& line)
{
    if (logHandler())
        logHandler()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// ---- Pixel formats --------------------------------------------------------------------------------------

PixelFormatLayout pixelFormatLayout(PixelFormat format)
{
    return formatRow(format).layout;
}

const char* pixelFormatName(PixelFormat format)
{
    return formatRow(format).name;
}

std::size_t bytesPerRow(PixelFormat format, std::size_t width)
{
    // Rounds up to whole blocks: 33 pixels of ASTC_10x5_LDR need (33 + 9) / 10 = 4 blocks, or 64
    // bytes. Invalid has 0 bytes per block and so gives 0.
    const PixelFormatLayout layout = pixelFormatLayout(format);
    const auto blockWidth = static_cast<std::size_t>(layout.blockWidth);
    return (width + blockWidth - 1) / blockWidth * static_cast<std::size_t>(layout.bytesPerBlock);
}

bool isTextureFormatSupported(PixelFormat format)
{
    // The PVRTC formats have rows, so their sizes and names can be asked for, yet no texture can
    // be made of them. Other formats count as supported as soon as they have a row in the table.
    switch (format)
    {
    case PixelFormat::Invalid:
    case PixelFormat::PVRTC_RGB_2BPP:
    case PixelFormat::PVRTC_RGB_4BPP:
    case PixelFormat::PVRTC_RGBA_2BPP:
    case PixelFormat::PVRTC_RGBA_4BPP:
        return false;
    default:
        return static_cast<std::size_t>(format) < std::size(kFormats);
    }
}

// ---- Resources ------------------------------------------------------------------------------------------

Buffer::Buffer(std::size_t length) : _id(nextObjectId()), _length(length) {}

TextureDescriptor TextureDescriptor::texture2DDescriptor(PixelFormat format, std::size_t width,
                                                         std::size_t height, bool mipmapped)
{
    TextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    // A mipmapped texture gets the full chain down to 1 x 1: 1024 x 512 gives 11 levels.
    descriptor.mipmapLevelCount = mipmapped ? fullMipCount(width, height) : 1;
    return descriptor;
}

TextureDescriptor TextureDescriptor::textureCubeDescriptor(PixelFormat format, std::size_t size,
                                                           bool mipmapped)
{
    // A cube face is square, so the one size stands for both sides and the chain length follows
    // from it.
    TextureDescriptor descriptor = texture2DDescriptor(format, size, size, mipmapped);
    descriptor.textureType = TextureType::TypeCube;
    return descriptor;
}

namespace
{
// The sum of the storage that living textures have reported through setStorageBytes.
std::atomic<std::size_t> s_liveStorageBytes{0};
}

Texture::Texture(const TextureDescriptor& descriptor, bool framebufferOnly)
    : _descriptor(descriptor), _id(nextObjectId()), _framebufferOnly(framebufferOnly)
{
}

Texture::~Texture()
{
    // Takes out exactly what this texture reported last, so the sum keeps only the textures still
    // alive.
    s_liveStorageBytes -= _storageBytes;
}

void Texture::setStorageBytes(std::size_t bytes)
{
    // The new size goes in before the old one comes out, so a reader on another thread may briefly
    // see too much but not a sum that lacks this texture. Going from 4096 to 1024 bytes adds 1024,
    // then takes off 4096.
    s_liveStorageBytes += bytes;
    s_liveStorageBytes -= _storageBytes;
    // Remembered for the next change and for the destructor, which must subtract this same amount.
    _storageBytes = bytes;
}

std::size_t Texture::liveStorageBytes()
{
    return s_liveStorageBytes.load();
}

// Both ends of the range are included; levels past the last one are left out, and a first above
// last gives 0. Rows are counted in blocks: BC1_RGBA at 10 x 10 takes 3 rows of 24 bytes, its 5 x
// 5 level 2 rows of 16, together 104.
std::size_t Texture::levelBytes(std::size_t first, std::size_t last) const
{
    const PixelFormatLayout layout = pixelFormatLayout(pixelFormat());
    const auto blockHeight = static_cast<std::size_t>(layout.blockHeight);
    // A cube texture stores its six faces for every level.
    const std::size_t slices = textureType() == TextureType::TypeCube ? 6 : 1;
    std::size_t bytes = 0;
    for (std::size_t level = first; level <= last && level < mipmapLevelCount(); ++level)
        bytes += bytesPerRow(pixelFormat(), widthOfLevel(level)) *
                 ((heightOfLevel(level) + blockHeight - 1) / blockHeight) * slices;
    return bytes;
}

std::size_t Texture::widthOfLevel(std::size_t level) const
{
    return levelSize(_descriptor.width, level);
}

std::size_t Texture::heightOfLevel(std::size_t level) const
{
    return levelSize(_descriptor.height, level);
}

bool Texture::checkRegion(const Region& region, std::size_t level, std::size_t slice,
                          const char* operation) const
{
    const std::size_t slices = _descriptor.textureType == TextureType::TypeCube ? 6 : 1;
    const std::size_t width = widthOfLevel(level);
    const std::size_t height = heightOfLevel(level);
    // The offset is compared first, so width - region.x cannot wrap, and x + width is never
    // formed, so huge values cannot overflow. On a level 32 wide, x 16 with width 16 passes and
    // width 17 fails. An empty region, a missing level and a missing slice are refused with the
    // same message.
    if (level >= _descriptor.mipmapLevelCount || slice >= slices || region.width == 0 || region.height == 0 ||
        region.x > width || region.width > width - region.x || region.y > height ||
        region.height > height - region.y)
    {
        layerLog("METAL: " + std::string(operation) + " refused: region leaves level " +
                 std::to_string(level) + " (" + std::to_string(width) + " x " + std::to_string(height) + ")");
        return false;
    }
    return true;
}

bool Texture::replaceRegion(const Region& region, std::size_t level, const void* bytes, std::size_t rowBytes)
{
    // Writes slice 0, which is the whole of a 2D texture and the first face of a cube.
    return replaceRegion(region, level, 0, bytes, rowBytes, 0);
}

bool Texture::replaceRegion(const Region& region, std::size_t level, std::size_t slice, const void* bytes,
                            std::size_t rowBytes, std::size_t bytesPerImage)
{
    (void)bytesPerImage;
    // The cheap refusals come first; checkRegion logs its own reason, so the call after it returns
    // without another line.
    if (bytes == nullptr || isPrivate())
    {
        layerLog("METAL: replaceRegion refused: " +
                 std::string(bytes == nullptr ? "no bytes" : "the texture is private"));
        return false;
    }
    if (!checkRegion(region, level, slice, "replaceRegion"))
        return false;
    // The row length is a minimum, so rows may carry padding. Ten pixels of RGBA8Unorm need at
    // least 40 bytes per row. For compressed formats a row means a row of blocks.
    if (rowBytes < bytesPerRow(pixelFormat(), region.width))
    {
        layerLog("METAL: replaceRegion refused: " + std::to_string(rowBytes) + " bytes per row are too few");
        return false;
    }
    // Reached only when all checks have passed, so a refused call neither writes nor reports a
    // change.
    write(region, level, slice, bytes, rowBytes);
    contentsChanged();
    return true;
}

bool Texture::getBytes(void* bytes, std::size_t rowBytes, const Region& region, std::size_t level)
{
    // Private, framebuffer-only and compressed textures have no readback here. Reading covers
    // slice 0 alone, so of a cube only the first face can be read.
    if (bytes == nullptr || isPrivate() || _framebufferOnly || isCompressed(pixelFormat()))
    {
        layerLog("METAL: getBytes refused: the texture cannot be read");
        return false;
    }
    if (!checkRegion(region, level, 0, "getBytes"))
        return false;
    // The caller's memory must take whole rows; a larger row length leaves gaps between them.
    if (rowBytes < bytesPerRow(pixelFormat(), region.width))
    {
        layerLog("METAL: getBytes refused: " + std::to_string(rowBytes) + " bytes per row are too few");
        return false;
    }
    read(bytes, rowBytes, region, level);
    return true;
}

SamplerState::SamplerState(const SamplerDescriptor& descriptor) : _id(nextObjectId()), _descriptor(descriptor)
{
}

Function::Function(ShaderInterface interface) : _id(nextObjectId()), _interface(std::move(interface)) {}

Library::Library(std::shared_ptr<Function> function) : _id(nextObjectId()), _function(std::move(function)) {}

std::shared_ptr<Function> Library::newFunction(std::string_view name) const
{
    // A library holds one function at most, and any name but that function's own gives null.
    return _function && _function->name() == name ? _function : nullptr;
}

RenderPipelineState::RenderPipelineState(RenderPipelineDescriptor descriptor)
    : _id(nextObjectId()), _descriptor(std::move(descriptor))
{
}

DepthStencilState::DepthStencilState(const DepthStencilDescriptor& descriptor)
    : _id(nextObjectId()), _descriptor(descriptor)
{
}

// ---- Binding lines ------------------------------------------------------------------------------------

namespace
{

// Splits at blanks, tabs and carriage returns, so lines ending in CR LF read like others. A line
// feed is no separator; callers cut it off first. The words are views into the line and live no
// longer than its text.
std::vector<std::string_view> splitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Blanks at the end of the line leave nothing between start and i; the test keeps an empty
        // word out.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool parseInt(std::string_view text, int& value)
{
    // The whole word must be a number from 0 up: "12a", "+3", an empty word and a number too large
    // for int are refused, and so is "-1", though it parses. The value may have been overwritten
    // even when the answer is false.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

} // namespace

bool parseShaderInterface(std::string_view source, ShaderInterface& interface, std::string& error)
{
    // Starts from a blank interface, so nothing is left of an earlier parse. When a line fails,
    // the interface keeps what the lines before it gave, and the caller must go by the returned
    // value.
    interface = ShaderInterface{};
    bool haveEntry = false;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < source.size();)
    {
        // The last line may lack its line feed. The start then lands past the end of the source,
        // which ends the loop.
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos)
            end = source.size();
        const std::string_view line = source.substr(start, end - start);
        start = end + 1;
        // Counts every line from 1, blank and skipped ones too, so the number in an error fits the
        // source text.
        ++lineNumber;
        const std::vector<std::string_view> words = splitWords(line);
        if (words.empty())
            continue;
        if (words[0] == "#line")
            break; // the binding lines end here
        if (words[0] != "#pragma" || words.size() < 2 || words[1] != "metal")
            continue;

        // Writes the message and returns false, so a branch can leave the parser in one statement.
        auto fail = [&](const char* what)
        {
            error = "binding line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        const std::string_view what = words.size() > 2 ? words[2] : std::string_view();
        // The word count is part of the match here and below. An entry line with a word too few is
        // therefore reported as an unknown line and not read past its end.
        if (what == "entry" && words.size() == 5)
        {
            if (words[3] != "vertex" && words[3] != "fragment")
                return fail("unknown stage");
            interface.stage = words[3] == "vertex" ? ShaderStage::Vertex : ShaderStage::Fragment;
            interface.entryName = std::string(words[4]);
            haveEntry = true;
        }
        else if (what == "input" && words.size() == 5)
        {
            ShaderInput input{std::string(words[3]), 0};
            if (!parseInt(words[4], input.location))
                return fail("bad input location");
            interface.inputs.push_back(std::move(input));
        }
        else if (what == "uniform" && words.size() == 9)
        {
            ShaderUniform uniform{std::string(words[3]), std::string(words[4])};
            if (uniform.type != "float" && uniform.type != "int" && uniform.type != "bool")
                return fail("bad uniform type");
            // The numbers are parsed before the ranges are tested, so the tests see fresh values.
            // Vector size and columns must be 1 to 4; array size and offset need only be 0 or
            // more.
            if (!parseInt(words[5], uniform.vectorSize) || !parseInt(words[6], uniform.matrixColumns) ||
                !parseInt(words[7], uniform.arraySize) || !parseInt(words[8], uniform.offset) ||
                uniform.vectorSize < 1 || uniform.vectorSize > 4 || uniform.matrixColumns < 1 ||
                uniform.matrixColumns > 4)
                return fail("bad uniform shape");
            interface.uniforms.push_back(std::move(uniform));
        }
        else if (what == "texture" && words.size() == 7)
        {
            ShaderTexture texture{std::string(words[3])};
            if (words[4] != "2d" && words[4] != "cube")
                return fail("bad texture type");
            texture.type = words[4] == "cube" ? TextureType::TypeCube : TextureType::Type2D;
            if (!parseInt(words[5], texture.arraySize) || !parseInt(words[6], texture.binding))
                return fail("bad texture binding");
            interface.textures.push_back(std::move(texture));
        }
        else if (what == "flat" && words.size() == 4)
        {
            interface.flats.emplace_back(words[3]);
        }
        else if (what == "uniforms" && words.size() == 4)
        {
            // This is the size of the whole block, told from a single "uniform" line by its plural
            // and its four words.
            if (!parseInt(words[3], interface.uniformBlockSize))
                return fail("bad uniform block size");
        }
        else
        {
            return fail("unknown binding line");
        }
    }
    // The entry line is the only one that must be present; a shader may go without inputs,
    // uniforms and textures.
    if (!haveEntry)
    {
        error = "the source names no entry function";
        return false;
    }
    return true;
}

namespace
{

bool isPrecision(std::string_view word)
{
    return word == "lowp" || word == "mediump" || word == "highp";
}

// The name a line declares as a varying of its own ("varying", a precision before or after it, a type, the
// name and ";"); empty for any other line.
std::string_view declaredVarying(std::string_view line)
{
    // The line comes with its line feed, which splitWords would leave attached to the last word
    // and so hide the semicolon.
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    std::vector<std::string_view> words = splitWords(line);
    if (words.empty() || !words.back().ends_with(';'))
        return {};
    words.back().remove_suffix(1);
    // In "varying vec4 v ;" the semicolon stands alone, and cutting it off leaves an empty word to
    // drop.
    if (words.back().empty())
        words.pop_back();
    std::size_t i = !words.empty() && isPrecision(words[0]) ? 1 : 0;
    if (i >= words.size() || words[i] != "varying")
        return {};
    ++i;
    if (i < words.size() && isPrecision(words[i]))
        ++i;
    // Just the type and the name may be left. "varying lowp vec4 v;" gives v, while "varying vec2
    // a, b;" leaves three words and gives nothing, as does a line with a second statement after
    // the first semicolon.
    return words.size() == i + 2 && words[i + 1].find(';') == std::string_view::npos ? words[i + 1]
                                                                                     : std::string_view();
}

} // namespace

std::optional<std::string> asDesktopStage(std::string_view source, ShaderStage stage,
                                          const std::vector<std::string>& flats, std::string_view version)
{
    constexpr std::string_view kVersion100 = "#version 100\n";
    // The first line must match to the letter, for it is cut off and replaced by the version line
    // given, which comes without its line feed.
    if (!source.starts_with(kVersion100))
        return std::nullopt;
    std::string result(version);
    result += '\n';
    result.reserve(source.size() + 16 * flats.size());
    // One mark per name in flats, set when its declaration has been found.
    std::vector<bool> declared(flats.size(), false);
    // The same varying leaves the vertex stage and enters the fragment stage, so the direction
    // differs while both sides say flat.
    const std::string_view qualifier = stage == ShaderStage::Vertex ? "flat out" : "flat in";
    for (std::size_t start = kVersion100.size(); start < source.size();)
    {
        std::size_t end = source.find('\n', start);
        // The line feed stays part of the line, so copied lines keep their own ending and the
        // number of lines does not change.
        end = end == std::string_view::npos ? source.size() : end + 1;
        const std::string_view line = source.substr(start, end - start);
        start = end;
        // For other lines declaredVarying gives an empty name, which is looked up like any other
        // and, not being listed, leaves the line as it is.
        const auto flat = std::find(flats.begin(), flats.end(), declaredVarying(line));
        if (flat == flats.end())
        {
            result += line;
            continue;
        }
        declared[static_cast<std::size_t>(flat - flats.begin())] = true;
        // Only the word itself is swapped; indentation, precision, type and name stay. In the
        // vertex stage "varying lowp float v;" becomes "flat out lowp float v;".
        const std::size_t storage = line.find("varying");
        result += line.substr(0, storage);
        result += qualifier;
        result += line.substr(storage + std::string_view("varying").size());
    }
    // A name whose declaration was not recognized would lose its flat qualifier without a sign, so
    // the whole conversion is given up. A name listed twice ends here too, since the search marks
    // its first place only.
    if (std::find(declared.begin(), declared.end(), false) != declared.end())
        return std::nullopt;
    return result;
}

// ---- Render encoder -------------------------------------------------------------------------------------

ScissorRect intersection(const ScissorRect& a, const ScissorRect& b)
{
    const std::size_t left = std::max(a.x, b.x);
    const std::size_t top = std::max(a.y, b.y);
    const std::size_t right = std::min(a.x + a.width, b.x + b.width);
    const std::size_t bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch share no pixel and give an empty one. The test also keeps the
    // unsigned subtractions below from wrapping.
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

ScissorRect boundingUnion(const ScissorRect& a, const ScissorRect& b)
{
    // An empty rectangle adds nothing. Without this test an empty one at 0, 0 would pull the box
    // to the origin, and damageFor could not start from a blank rectangle.
    if (a.width == 0 || a.height == 0)
        return b;
    if (b.width == 0 || b.height == 0)
        return a;
    // The result also holds pixels that lie in neither: 5 x 5 at 10, 10 and 5 x 5 at 20, 0 give 15
    // x 15 at 10, 0.
    const std::size_t left = std::min(a.x, b.x);
    const std::size_t top = std::min(a.y, b.y);
    const std::size_t right = std::max(a.x + a.width, b.x + b.width);
    const std::size_t bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

RenderCommandEncoder::RenderCommandEncoder(std::size_t width, std::size_t height)
    : _width(width), _height(height)
{
    // Until the caller sets others, viewport and scissor cover the whole target, with depth from 0
    // to 1.
    _state.viewport = {0, 0, static_cast<double>(width), static_cast<double>(height), 0, 1};
    _state.scissor = {0, 0, width, height};
}

void RenderCommandEncoder::limitTo(const std::optional<ScissorRect>& area)
{
    _area = area;
    if (_area)
    {
        // The area is cut to the target and replaces the scissor at once; later setScissorRect
        // calls are cut to it as well. Giving no area lifts the limit for later calls but leaves
        // the current scissor as it is.
        _area = intersection(*_area, {0, 0, _width, _height});
        _state.scissor = *_area;
    }
}

void RenderCommandEncoder::addDrawnPiece(const std::array<float, 4>& box, std::uint64_t digest)
{
    // As with the two calls below, a report made after endEncoding is logged and dropped.
    if (usable("addDrawnPiece"))
        piece(box, digest);
}

void RenderCommandEncoder::addDrawnBox(const std::array<float, 4>& box)
{
    if (usable("addDrawnBox"))
        bound(box);
}

void RenderCommandEncoder::addCoveredBox(const std::array<float, 4>& box)
{
    if (usable("addCoveredBox"))
        covers(box);
}

namespace
{

// Binds `length` bytes (none when `bytes` is null) in `held`; false when it held them already.
bool bindBytes(std::vector<std::uint8_t>& held, const void* bytes, std::size_t length)
{
    // A null pointer counts as zero bytes whatever the length says, so it clears the binding.
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    const std::size_t size = bytes != nullptr ? length : 0;
    // The size is compared first, so memcmp reads only as much as both sides have, and it is not
    // called at all for zero bytes. The callers use the false answer to record nothing for a
    // repeated binding.
    if (held.size() == size && (size == 0 || std::memcmp(held.data(), first, size) == 0))
        return false;
    held.assign(first, first + size);
    return true;
}

} // namespace

bool RenderCommandEncoder::usable(const char* call) const
{
    if (_ended)
    {
        layerLog("METAL: " + std::string(call) + " refused: the encoder has ended");
        return false;
    }
    return true;
}

void RenderCommandEncoder::setRenderPipelineState(const std::shared_ptr<RenderPipelineState>& state)
{
    if (!usable("setRenderPipelineState"))
        return;
    // As in the other setters, the state is stored before recordCall, which gets just the kind of
    // call and an index, not the values themselves.
    _state.pipeline = state;
    recordCall(RecordKind::SET_RENDER_PIPELINE_STATE, 0);
}

void RenderCommandEncoder::setViewport(const Viewport& viewport)
{
    if (!usable("setViewport"))
        return;
    _state.viewport = viewport;
    recordCall(RecordKind::SET_VIEWPORT, 0);
}

void RenderCommandEncoder::setScissorRect(const ScissorRect& rect)
{
    if (!usable("setScissorRect"))
        return;
    // The origin is cut to the target first, so _width - x cannot wrap. On a target 100 wide, x 90
    // with width 50 becomes 10 wide, and x 120 becomes an empty scissor at 100.
    const std::size_t x = std::min(rect.x, _width);
    const std::size_t y = std::min(rect.y, _height);
    _state.scissor = {x, y, std::min(rect.width, _width - x), std::min(rect.height, _height - y)};
    // A caller can narrow the area set by limitTo but cannot draw outside it.
    if (_area)
        _state.scissor = intersection(_state.scissor, *_area);
    recordCall(RecordKind::SET_SCISSOR_RECT, 0);
}

void RenderCommandEncoder::setCullMode(CullMode mode)
{
    if (!usable("setCullMode"))
        return;
    _state.cullMode = mode;
    recordCall(RecordKind::SET_CULL_MODE, 0);
}

void RenderCommandEncoder::setFrontFacingWinding(Winding winding)
{
    if (!usable("setFrontFacingWinding"))
        return;
    _state.winding = winding;
    recordCall(RecordKind::SET_FRONT_FACING_WINDING, 0);
}

void RenderCommandEncoder::setVertexBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset,
                                           std::size_t index)
{
    // An index beyond the last binding is ignored without a log line; only the call on an ended
    // encoder is logged.
    if (!usable("setVertexBuffer") || index >= kMaxBufferBindings)
        return;
    // Nothing is checked here: a null buffer or an offset past the end is found by checkDraw, and
    // only if the pipeline reads from that index.
    _state.vertexBuffers[index] = {buffer, offset};
    recordCall(RecordKind::SET_VERTEX_BUFFER, index);
}

void RenderCommandEncoder::setVertexBytes(const void* bytes, std::size_t length, std::size_t index)
{
    if (!usable("setVertexBytes") || index >= kMaxBufferBindings)
        return;
    if (!bindBytes(_state.vertexBytes[index], bytes, length))
        return; // what is bound already
    recordCall(RecordKind::SET_VERTEX_BYTES, index);
}

void RenderCommandEncoder::setFragmentBytes(const void* bytes, std::size_t length, std::size_t index)
{
    if (!usable("setFragmentBytes") || index >= kMaxBufferBindings)
        return;
    if (!bindBytes(_state.fragmentBytes[index], bytes, length))
        return; // what is bound already
    recordCall(RecordKind::SET_FRAGMENT_BYTES, index);
}

void RenderCommandEncoder::setVertexTexture(const std::shared_ptr<Texture>& texture, std::size_t index)
{
    if (!usable("setVertexTexture") || index >= kMaxTextureBindings)
        return;
    _state.vertexTextures[index] = texture;
    recordCall(RecordKind::SET_VERTEX_TEXTURE, index);
}

void RenderCommandEncoder::setFragmentTexture(const std::shared_ptr<Texture>& texture, std::size_t index)
{
    if (!usable("setFragmentTexture") || index >= kMaxTextureBindings)
        return;
    _state.fragmentTextures[index] = texture;
    recordCall(RecordKind::SET_FRAGMENT_TEXTURE, index);
}

void RenderCommandEncoder::setVertexSamplerState(const std::shared_ptr<SamplerState>& sampler,
                                                 std::size_t index)
{
    if (!usable("setVertexSamplerState") || index >= kMaxTextureBindings)
        return;
    _state.vertexSamplers[index] = sampler;
    recordCall(RecordKind::SET_VERTEX_SAMPLER_STATE, index);
}

void RenderCommandEncoder::setFragmentSamplerState(const std::shared_ptr<SamplerState>& sampler,
                                                   std::size_t index)
{
    if (!usable("setFragmentSamplerState") || index >= kMaxTextureBindings)
        return;
    _state.fragmentSamplers[index] = sampler;
    recordCall(RecordKind::SET_FRAGMENT_SAMPLER_STATE, index);
}

void RenderCommandEncoder::setDepthStencilState(const std::shared_ptr<DepthStencilState>& state)
{
    if (!usable("setDepthStencilState"))
        return;
    _state.depthStencil = state;
    recordCall(RecordKind::SET_DEPTH_STENCIL_STATE, 0);
}

void RenderCommandEncoder::setStencilReferenceValues(std::uint32_t front, std::uint32_t back)
{
    if (!usable("setStencilReferenceValues"))
        return;
    _state.stencilFrontReference = front;
    _state.stencilBackReference = back;
    recordCall(RecordKind::SET_STENCIL_REFERENCE_VALUES, 0);
}

// Every buffer the pipeline's vertex layouts read must be bound and hold `vertexCount` vertices.
bool RenderCommandEncoder::checkDraw(const char* call, std::size_t vertexCount) const
{
    if (!usable(call))
        return false;
    if (!_state.pipeline)
    {
        layerLog("METAL: " + std::string(call) + " refused: no render pipeline state");
        return false;
    }
    const std::optional<VertexDescriptor>& vertexDescriptor = _state.pipeline->descriptor().vertexDescriptor;
    // A pipeline without a vertex descriptor names no buffers to measure, so there is nothing more
    // to check.
    if (!vertexDescriptor)
        return true;
    // A layout counts only when a valid attribute reads from its buffer; others may stay unbound.
    std::array<bool, kMaxVertexBuffers> used{};
    for (const VertexAttributeDescriptor& attribute : vertexDescriptor->attributes)
    {
        if (attribute.format != VertexFormat::Invalid && attribute.bufferIndex < kMaxVertexBuffers)
            used[attribute.bufferIndex] = true;
    }
    for (std::size_t index = 0; index < kMaxVertexBuffers; ++index)
    {
        const VertexBufferLayoutDescriptor& layout = vertexDescriptor->layouts[index];
        // A stride of 0 does not advance with the vertices, and other step functions do not
        // advance once per vertex, so the vertex count says nothing about how far such buffers are
        // read.
        if (!used[index] || layout.stride == 0 || layout.stepFunction != VertexStepFunction::PerVertex)
            continue;
        const EncoderState::BufferBinding& binding = _state.vertexBuffers[index];
        if (!binding.buffer)
        {
            layerLog("METAL: " + std::string(call) + " refused: no vertex buffer at index " +
                     std::to_string(index));
            return false;
        }
        // An offset at or past the end leaves 0 bytes rather than a wrapped, huge number.
        const std::size_t available =
            binding.offset < binding.buffer->length() ? binding.buffer->length() - binding.offset : 0;
        // The start of the last vertex must lie inside, so a buffer may end before the last stride
        // is full. Four vertices of stride 20 start their last one at byte 60: 76 bytes available
        // pass, 60 do not.
        if (vertexCount > 0 && (vertexCount - 1) * layout.stride >= available)
        {
            layerLog("METAL: " + std::string(call) + " refused: " + std::to_string(vertexCount) +
                     " vertices leave the vertex buffer at index " + std::to_string(index));
            return false;
        }
        // The vertices the draw reads are in the buffer's memory.
        (void)binding.buffer->contents(binding.offset + vertexCount * layout.stride);
    }
    return true;
}

void RenderCommandEncoder::drawPrimitives(PrimitiveType type, std::size_t vertexStart,
                                          std::size_t vertexCount)
{
    // The draw reads up to vertexStart + vertexCount, so the buffers must reach that far and not
    // just hold the drawn vertices. A count of 0 is dropped without a log line.
    if (vertexCount == 0 || !checkDraw("drawPrimitives", vertexStart + vertexCount))
        return;
    draw(type, vertexStart, vertexCount, 0, IndexType::UInt16, nullptr, 0);
}

void RenderCommandEncoder::drawIndexedPrimitives(PrimitiveType type, std::size_t indexCount,
                                                 IndexType indexType,
                                                 const std::shared_ptr<Buffer>& indexBuffer,
                                                 std::size_t indexBufferOffset)
{
    if (!usable("drawIndexedPrimitives") || indexCount == 0)
        return;
    if (!indexBuffer)
    {
        layerLog("METAL: drawIndexedPrimitives refused: no index buffer");
        return;
    }
    // Anything but UInt16 is taken as 32-bit.
    const std::size_t indexSize = indexType == IndexType::UInt16 ? 2 : 4;
    // The offset is tested before it is subtracted, and dividing the space left avoids a product
    // that could overflow. With 12 bytes and offset 4, four 16-bit indices fit. The offset must be
    // a multiple of the index size, as the indices are read below as whole integers.
    if (indexBufferOffset % indexSize != 0 || indexBufferOffset > indexBuffer->length() ||
        indexCount > (indexBuffer->length() - indexBufferOffset) / indexSize)
    {
        layerLog("METAL: drawIndexedPrimitives refused: " + std::to_string(indexCount) +
                 " indices leave the index buffer");
        return;
    }
    // The argument is the end of the bytes needed, counted from the start of the buffer; the
    // returned pointer is that start, so the offset is added afterwards.
    const auto* contents =
        static_cast<const std::uint8_t*>(indexBuffer->contents(indexBufferOffset + indexCount * indexSize));
    if (contents == nullptr)
    {
        layerLog("METAL: drawIndexedPrimitives refused: the index buffer has no storage");
        return;
    }
    // The highest index decides how many vertices the draw reads.
    const auto* indices = contents + indexBufferOffset;
    std::uint32_t highest = 0;
    if (indexType == IndexType::UInt16)
    {
        highest = highestIndex(reinterpret_cast<const std::uint16_t*>(indices), indexCount);
    }
    else
    {
        const auto* values = reinterpret_cast<const std::uint32_t*>(indices);
        // The 32-bit restart value is counted as 0, as highestIndex does for 16 bits; taken as an
        // index it would fail every such draw.
        for (std::size_t i = 0; i < indexCount; ++i)
            highest = std::max(highest, values[i] == 0xFFFFFFFF ? 0 : values[i]);
    }
    // Index 5 needs six vertices. A list of restart values alone has a highest index of 0 and
    // still asks for one vertex.
    if (!checkDraw("drawIndexedPrimitives", std::size_t{highest} + 1))
        return;
    draw(type, 0, 0, indexCount, indexType, indexBuffer, indexBufferOffset);
}

void RenderCommandEncoder::endEncoding()
{
    if (!usable("endEncoding"))
        return;
    // Set before end() runs, so from here on the setters and draws are refused, and a second
    // endEncoding is logged and does nothing.
    _ended = true;
    end();
    // Lets go of the pipeline, buffers, textures and samplers, so an encoder that someone still
    // holds does not keep them alive.
    _state = EncoderState{};
    _area.reset();
}

// ---- Blit encoder -------------------------------------------------------------------------------------

void BlitCommandEncoder::copyFromTexture(const std::shared_ptr<Texture>& source, std::size_t sourceSlice,
                                         std::size_t sourceLevel, Origin sourceOrigin, Size sourceSize,
                                         const std::shared_ptr<Texture>& destination,
                                         std::size_t destinationSlice, std::size_t destinationLevel,
                                         Origin destinationOrigin)
{
    if (_ended || !source || !destination)
    {
        layerLog("METAL: copyFromTexture refused: no texture or the encoder has ended");
        return;
    }
    // Nothing is converted in a copy, so both textures must have the same format.
    if (source->isFramebufferOnly() || source->pixelFormat() != destination->pixelFormat())
    {
        layerLog("METAL: copyFromTexture refused: the source is framebuffer-only or of another format");
        return;
    }
    const Region from{sourceOrigin.x, sourceOrigin.y, sourceSize.width, sourceSize.height};
    // There is no scaling: the source size is also the size at the destination, and both regions
    // must fit their own level. Each failed check logs its own reason.
    const Region to{destinationOrigin.x, destinationOrigin.y, sourceSize.width, sourceSize.height};
    if (!source->checkRegion(from, sourceLevel, sourceSlice, "copyFromTexture") ||
        !destination->checkRegion(to, destinationLevel, destinationSlice, "copyFromTexture"))
        return;
    // Both textures are announced through uses before the copy is asked for.
    uses(source);
    uses(destination);
    copy(*source, sourceSlice, sourceLevel, sourceOrigin, sourceSize, *destination, destinationSlice,
         destinationLevel, destinationOrigin);
    // Only the destination is reported as changed; the source is just read.
    destination->contentsChanged();
}

void BlitCommandEncoder::generateMipmaps(const std::shared_ptr<Texture>& texture)
{
    // Smaller levels are averages of larger ones, which this layer does not make for compressed or
    // depth formats.
    if (_ended || !texture || isCompressed(texture->pixelFormat()) ||
        pixelFormatLayout(texture->pixelFormat()).hasDepth)
    {
        layerLog("METAL: generateMipmaps refused: no texture of a filterable format");
        return;
    }
    // A texture with a single level has nothing to fill, so the call does nothing and logs
    // nothing.
    if (texture->mipmapLevelCount() > 1)
    {
        uses(texture);
        mipmaps(*texture);
        texture->contentsChanged();
    }
}

void BlitCommandEncoder::endEncoding()
{
    // Unlike the render encoder, a second call is silent.
    if (_ended)
        return;
    _ended = true;
    end();
}

// ---- Drawing layer ------------------------------------------------------------------------------------

std::shared_ptr<MetalLayer> MetalLayer::create()
{
    return std::shared_ptr<MetalLayer>(new MetalLayer());
}

MetalLayer::~MetalLayer()
{
    // Turning both modes off takes this layer out of the device's count. If it stayed in, the
    // device's later command buffers would go on deferring their work for a layer that is gone.
    setSkipsUnchangedFrames(false);
    setDrawsDamageOnly(false);
}

void MetalLayer::setDevice(std::shared_ptr<Device> device)
{
    // Both modes are switched off while the old device is still set and on again with the new one,
    // so each device's count gains and loses the same. The round trip also drops the frames
    // remembered for the old device.
    const bool skips = _skipsUnchangedFrames;
    const bool damageOnly = _drawsDamageOnly;
    setSkipsUnchangedFrames(false);
    setDrawsDamageOnly(false);
    _device = std::move(device);
    // These textures were made by the old device and cannot serve the new one.
    _textures = {};
    _windowSurface.reset();
    setSkipsUnchangedFrames(skips);
    setDrawsDamageOnly(damageOnly);
}

void MetalLayer::setSkipsUnchangedFrames(bool skips)
{
    // Setting the same value twice must not count twice on the device.
    if (skips == _skipsUnchangedFrames)
        return;
    _skipsUnchangedFrames = skips;
    // With no remembered frame, the next one cannot be taken for unchanged and is drawn.
    _lastFrame.reset();
    // Without a device nothing is counted; setDevice makes up for it when one arrives. Command
    // buffers look at this count when they are made.
    if (_device)
        _device->_layersSkippingFrames += skips ? 1 : -1;
}

void MetalLayer::setDrawsDamageOnly(bool damageOnly)
{
    if (damageOnly == _drawsDamageOnly)
        return;
    _drawsDamageOnly = damageOnly;
    // The kept drawable and the item list describe each other, so they are forgotten together. A
    // layer with both modes on counts twice on its device.
    _kept.reset();
    _keptInWindow.reset();
    _keptBehind = false;
    _lastItems.reset();
    _lastDamage.reset();
    if (_device)
        _device->_layersSkippingFrames += damageOnly ? 1 : -1;
}

std::optional<ScissorRect> MetalLayer::damageFor(const std::vector<DrawnItem>* items) const
{
    // No value means that the whole frame must be drawn. That is the answer without an item list
    // for this frame, without one from the last, or without the drawable that holds the last
    // frame.
    if (items == nullptr || !_lastItems || !_kept)
        return std::nullopt;
    const std::vector<DrawnItem>& before = *_lastItems;
    const std::vector<DrawnItem>& after = *items;
    // What the two frames share at their ends needs no comparison.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    // The tail may not reach into the head: with one item A before and A, A now, the head takes
    // one, the tail none, and one new item is left.
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::size_t n = before.size() - head - tail;
    const std::size_t m = after.size() - head - tail;
    // A pixel outside every item that is not in the longest common sequence of both frames sees the same
    // items in the same order: it keeps its colour.
    constexpr std::size_t kMostCompared = std::size_t{1} << 20;
    // The table below grows with n times m. Past about a million pairs, such as 1024 on each side,
    // drawing the whole frame is chosen instead.
    if (n > 0 && m > 0 && n * m > kMostCompared)
        return std::nullopt;
    std::vector<std::uint32_t> common((n + 1) * (m + 1), 0);
    // at(i, j) is the length of the longest common sequence of what is left from before item i and
    // after item j on. The extra row and column stay 0 for the ends of the lists.
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return common[i * (m + 1) + j]; };
    // Filled from the end backwards, because an entry needs its right and lower neighbours.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = before[head + i] == after[head + j] ? at(i + 1, j + 1) + 1
                                                           : std::max(at(i + 1, j), at(i, j + 1));
    ScissorRect damage;
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both lists along the longest common sequence; items on it are passed over, the others
    // add their box. For A, B turning into B, A, the old A is added, B matches, and the new A is
    // added, so only A's box is redrawn.
    while (i < n || j < m)
    {
        if (i < n && j < m && before[head + i] == after[head + j])
        {
            ++i;
            ++j;
        }
        else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1)))
        {
            damage = boundingUnion(damage, before[head + i++].pixels);
        }
        else
        {
            damage = boundingUnion(damage, after[head + j++].pixels);
        }
    }
    // Items may reach past the edge, and only pixels of the drawable count.
    damage = intersection(damage, {0, 0, _drawableSize.width, _drawableSize.height});
    // More than half the drawable counts as a whole frame. At 100 x 100, a box of 80 x 70 does and
    // one of 50 x 100 does not. Two equal lists give an empty box, not a missing value.
    if (2 * damage.width * damage.height > _drawableSize.width * _drawableSize.height)
        return std::nullopt;
    return damage;
}

std::shared_ptr<Texture> MetalLayer::windowForPart(std::optional<ScissorRect>& damage, bool read)
{
    // The window's back buffer can stand in only for a part, only when the frame will not be read,
    // and only if the device agrees for this pair of drawable and window.
    if (damage && !read && _window && _kept && _device->drawsPartInWindow(*_kept, *_window))
    {
        // Made once and used again until the size, the mode or the device changes.
        if (!_keptInWindow)
        {
            TextureDescriptor surface = TextureDescriptor::texture2DDescriptor(
                PixelFormat::BGRA8Unorm, _drawableSize.width, _drawableSize.height, false);
            surface.usage = TextureUsageRenderTarget;
            if ((_keptInWindow = _device->makeWindowSurface(surface, *_window)))
                _keptInWindow->_drawableLayer = this;
        }
        if (_keptInWindow)
            return _keptInWindow;
    }
    // An earlier part went into the window and is missing from the kept drawable. Drawing just the
    // new part there would show old pixels beside it, so the damage is cleared and the whole frame
    // is drawn.
    if (_keptBehind)
        damage.reset();
    return nullptr;
}

void MetalLayer::frameDrawn(const std::vector<DrawnItem>* items, const std::optional<ScissorRect>& damage,
                            bool inWindow, bool fromCover)
{
    if (damage && fromCover)
        ++_partsDrawnFromCover;
    // A whole frame is drawn into the kept drawable; a part drawn into the window is missing from it.
    _drewInWindow = inWindow && damage;
    // A part drawn into the kept drawable itself leaves the flag alone: windowForPart lets that
    // happen only while the flag is false.
    if (!damage)
        _keptBehind = false;
    else if (_drewInWindow)
        _keptBehind = true;
    // The list is copied, since the deferred work it points into is cleared right after this call.
    // Without a list the next frame has nothing to compare with and is drawn whole.
    if (items != nullptr && _drawsDamageOnly)
        _lastItems = *items;
    else
        _lastItems.reset();
    _lastDamage = damage ? *damage : ScissorRect{0, 0, _drawableSize.width, _drawableSize.height};
}

void MetalLayer::framePresented(const std::optional<FrameDigest>& digest)
{
    ++_presentedFrames;
    // The digest is remembered only while unchanged frames are skipped; otherwise no later frame
    // can match.
    _lastFrame = _skipsUnchangedFrames ? digest : std::nullopt;
}

void MetalLayer::setPixelFormat(PixelFormat format)
{
    // Nothing is stored here: the drawables are made as BGRA8Unorm in any case, and other formats
    // are only logged.
    if (format != PixelFormat::BGRA8Unorm)
        layerLog(std::string("METAL: layer pixel format ") + pixelFormatName(format) + " refused");
}

void MetalLayer::setDrawableSize(Size size)
{
    // Setting the same size again must not throw away the kept drawable and the frame it shows.
    if (size.width == _drawableSize.width && size.height == _drawableSize.height)
        return;
    _drawableSize = size;
    // All of these have the old size or describe a frame of it, so the next frame is drawn whole
    // into new textures.
    _textures = {};
    _windowSurface.reset();
    _lastFrame.reset();
    _kept.reset();
    _keptInWindow.reset();
    _keptBehind = false;
    _lastItems.reset();
}

std::shared_ptr<Drawable> MetalLayer::nextDrawable()
{
    if (!_device || _drawableSize.width == 0 || _drawableSize.height == 0)
        return nullptr;
    TextureDescriptor surface = TextureDescriptor::texture2DDescriptor(
        PixelFormat::BGRA8Unorm, _drawableSize.width, _drawableSize.height, false);
    surface.usage = TextureUsageRenderTarget;
    if (_drawsDamageOnly)
    {
        // One drawable, kept with what it shows, which presenting copies to the window.
        if (!_kept && surface.width <= 16384 && surface.height <= 16384)
        {
            // The kept drawable is also read when it is copied, so it needs more than the render
            // target usage.
            surface.usage = TextureUsageRenderTarget | TextureUsageShaderRead;
            _kept = _device->makeTexture(surface, false);
            // A new texture shows nothing yet. Without the old list, damageFor asks for the whole
            // frame.
            _lastItems.reset();
            if (_kept)
                _kept->_drawableLayer = this;
        }
        return _kept ? std::shared_ptr<Drawable>(new Drawable(this, _kept)) : nullptr;
    }
    // Drawing straight into the window is open only to framebuffer-only drawables, which nobody
    // may read back.
    if (_window && _framebufferOnly)
    {
        const Size shown = _window->drawableSize();
        // A window of another size cannot be drawn into directly, so the surface is dropped and
        // the frame takes one of the textures below.
        if (shown.width != _drawableSize.width || shown.height != _drawableSize.height)
            _windowSurface.reset();
        else if (!_windowSurface && (_windowSurface = _device->makeWindowSurface(surface, *_window)))
            _windowSurface->_drawableLayer = this;
        if (_windowSurface)
            return std::shared_ptr<Drawable>(new Drawable(this, _windowSurface));
    }
    std::shared_ptr<Texture>& texture = _textures[_next];
    // The textures are used in turn. One is made on first use and made anew when the
    // framebuffer-only setting has changed since.
    if (!texture || _texturesFramebufferOnly[_next] != _framebufferOnly)
    {
        TextureDescriptor descriptor = TextureDescriptor::texture2DDescriptor(
            PixelFormat::BGRA8Unorm, _drawableSize.width, _drawableSize.height, false);
        descriptor.usage = TextureUsageRenderTarget | TextureUsageShaderRead;
        // makeTexture is called directly, without the checks of newTexture, so the same size limit
        // is applied here.
        if (descriptor.width > 16384 || descriptor.height > 16384)
            return nullptr;
        texture = _device->makeTexture(descriptor, _framebufferOnly);
        _texturesFramebufferOnly[_next] = _framebufferOnly;
        if (!texture)
            return nullptr;
        texture->_drawableLayer = this;
    }
    auto drawable = std::shared_ptr<Drawable>(new Drawable(this, texture));
    // The turn moves on only after a drawable was given, so a failed attempt tries the same place
    // again.
    _next = (_next + 1) % _textures.size();
    return drawable;
}

void MetalLayer::present(const Drawable& drawable, const std::optional<ScissorRect>& changed)
{
    if (!_device || !drawable.texture())
        return;
    // A part drawn into the window is shown from its back buffer.
    const bool inWindow = changed && _drewInWindow && _keptInWindow && drawable.texture() == _kept;
    _device->present(inWindow ? *_keptInWindow : *drawable.texture(), _window.get(), changed);
}

// ---- Command buffers, completion and the semaphore ------------------------------------------------------

namespace
{
// Committed command buffers whose handlers have not run, oldest first.
std::deque<std::shared_ptr<CommandBuffer>>& inFlight()
{
    // One queue for all devices of the process. It owns the buffers, so one that the caller has
    // let go still lives until its handlers have run.
    static std::deque<std::shared_ptr<CommandBuffer>> buffers;
    return buffers;
}

// Completes the oldest buffer in flight, waiting for it when asked; false when it is not done.
bool completeOldest(bool wait)
{
    auto& buffers = inFlight();
    if (buffers.empty() || !buffers.front()->isFinished(wait))
        return false;
    // Taken out of the queue before it completes, because its handlers may commit, poll or wait
    // and so change the queue themselves.
    std::shared_ptr<CommandBuffer> buffer = std::move(buffers.front());
    buffers.pop_front();
    buffer->complete();
    return true;
}
} // namespace

void pollCompletedCommandBuffers()
{
    // Stops at the first buffer that is not done, even if a later one is, so handlers keep the
    // order of the commits.
    while (completeOldest(false))
    {
    }
}

bool Semaphore::wait()
{
    // Does not sleep on the count; it completes buffers until a handler has raised it. With a
    // count of 0 and one buffer in flight whose handler adds 1, that buffer is completed, the
    // count returns to 0 and the answer is true.
    while (_value <= 0)
    {
        // With nothing in flight no handler is left to raise the count. The call gives false and
        // takes nothing, where it would otherwise loop forever.
        if (inFlight().empty())
            return false;
        completeOldest(true);
    }
    --_value;
    return true;
}

namespace
{
// The work of the last committed buffer that deferred its work, emptied, for the next one: a frame then
// allocates none of it again.
std::unique_ptr<DeferredWork>& spareWork()
{
    static std::unique_ptr<DeferredWork> spare;
    return spare;
}
} // namespace

CommandBuffer::CommandBuffer(std::shared_ptr<Device> device) : _device(std::move(device)), _id(nextObjectId())
{
    // Decided once, when the buffer is made: switching a layer's mode later affects only the
    // buffers made after that.
    if (!_device || _device->_layersSkippingFrames <= 0)
        return;
    // Taking the spare leaves the slot empty, so a second buffer open at the same time gets work
    // of its own.
    _deferred = spareWork() ? std::move(spareWork()) : std::make_unique<DeferredWork>();
}

// Defined here, where DeferredWork is a complete type, as the owning pointer needs it to delete
// one.
CommandBuffer::~CommandBuffer() = default;

std::shared_ptr<RenderCommandEncoder>
CommandBuffer::renderCommandEncoder(const RenderPassDescriptor& descriptor)
{
    // The last encoder is tracked by a weak reference. A new one is given only after every holder
    // has let go of the last, whether it had ended or not.
    if (_status != CommandBufferStatus::NotEnqueued || !_openEncoder.expired())
    {
        layerLog("METAL: renderCommandEncoder refused: the buffer is committed or has an open encoder");
        return nullptr;
    }
    std::size_t width = 0;
    std::size_t height = 0;
    bool sizeMismatch = false;
    // The first attachment sets the size of the pass and the others must match it at their own
    // level: level 1 of a 512 texture fits level 0 of a 256 one. A width of 0 can mean "none yet"
    // because levels are at least 1 wide.
    auto take = [&](const std::shared_ptr<Texture>& texture, std::size_t level)
    {
        if (!texture)
            return;
        const std::size_t w = texture->widthOfLevel(level);
        const std::size_t h = texture->heightOfLevel(level);
        if (width == 0)
        {
            width = w;
            height = h;
        }
        else if (w != width || h != height)
        {
            sizeMismatch = true;
        }
        // A missing level and a texture that is no render target raise the same flag, so all these
        // cases share one message.
        if (level >= texture->mipmapLevelCount() || (texture->usage() & TextureUsageRenderTarget) == 0)
            sizeMismatch = true;
    };
    for (const RenderPassColorAttachmentDescriptor& attachment : descriptor.colorAttachments)
        take(attachment.texture, attachment.level);
    take(descriptor.depthAttachment.texture, descriptor.depthAttachment.level);
    take(descriptor.stencilAttachment.texture, descriptor.stencilAttachment.level);
    if (width == 0 || sizeMismatch)
    {
        layerLog(
            "METAL: renderCommandEncoder refused: no attachment, an attachment that is not a render target, "
            "or attachments of different sizes");
        return nullptr;
    }
    // A deferred buffer hands out a collecting encoder; the device's own encoder is made later,
    // when commit replays the passes.
    std::shared_ptr<RenderCommandEncoder> encoder = _deferred
                                                        ? _deferred->renderEncoder(descriptor, width, height)
                                                        : makeRenderEncoder(descriptor, width, height);
    // The pass draws into its attachments from now on.
    for (const RenderPassColorAttachmentDescriptor& attachment : descriptor.colorAttachments)
    {
        if (attachment.texture)
            attachment.texture->contentsChanged();
    }
    for (const std::shared_ptr<Texture>& plane :
         {descriptor.depthAttachment.texture, descriptor.stencilAttachment.texture})
    {
        if (plane)
            plane->contentsChanged();
    }
    _openEncoder = encoder;
    return encoder;
}

std::shared_ptr<BlitCommandEncoder> CommandBuffer::blitCommandEncoder()
{
    if (_status != CommandBufferStatus::NotEnqueued || !_openEncoder.expired())
    {
        layerLog("METAL: blitCommandEncoder refused: the buffer is committed or has an open encoder");
        return nullptr;
    }
    std::shared_ptr<BlitCommandEncoder> encoder = _deferred ? _deferred->blitEncoder() : makeBlitEncoder();
    _openEncoder = encoder;
    return encoder;
}

void CommandBuffer::presentDrawable(const std::shared_ptr<Drawable>& drawable)
{
    // Only noted here and shown by commit. A null drawable or a call after the commit is ignored.
    if (drawable && _status == CommandBufferStatus::NotEnqueued)
        _drawables.push_back(drawable);
}

void CommandBuffer::addCompletedHandler(Handler handler)
{
    // Handlers may still be added between commit and completion. One added after completion is
    // dropped and never runs.
    if (handler && _status != CommandBufferStatus::Completed)
        _handlers.push_back(std::move(handler));
}

void CommandBuffer::commit()
{
    if (_status != CommandBufferStatus::NotEnqueued)
        return;
    // An encoder left open is ended for the caller, so its pass is closed before the work goes on.
    if (auto open = _openEncoder.lock(); open && !open->hasEnded())
        open->endEncoding();
    _status = CommandBufferStatus::Committed;
    std::optional<FrameDigest> digest;
    // A layer that draws only what changed: the box this frame must draw into its drawable.
    MetalLayer* damaged = nullptr;
    const std::vector<DrawnItem>* items = nullptr;
    std::optional<ScissorRect> damage;
    // Where the part goes straight into the window: its back buffer stands for the kept drawable.
    std::shared_ptr<Texture> inWindow;
    const Texture* kept = nullptr;
    // Drawing in part needs deferred work, since the items must be known before anything is drawn,
    // and exactly one drawable to compare them for.
    if (_deferred && _drawables.size() == 1 && _drawables.front()->layer()->drawsDamageOnly())
    {
        damaged = _drawables.front()->layer();
        items = _deferred->drawnInto(damaged);
        damage = damaged->damageFor(items);
        // May clear the damage, so it has to come before the replay that uses it. A buffer that is
        // not skippable counts as one whose result is read.
        inWindow = damaged->windowForPart(damage, !_skippable);
        if (inWindow)
            kept = _drawables.front()->texture().get();
    }
    if (_deferred)
    {
        digest = _deferred->digest();
        // Skips only if every drawable's layer already shows a frame with this digest; one layer
        // that differs makes the whole buffer draw. A buffer without drawables is not skipped.
        _skipped = _skippable && !_drawables.empty() &&
                   std::all_of(_drawables.begin(), _drawables.end(),
                               [&](const std::shared_ptr<Drawable>& drawable)
                               {
                                   const MetalLayer* layer = drawable->layer();
                                   return layer->skipsUnchangedFrames() && layer->showsFrame(*digest);
                               });
        bool fromCover = false;
        if (!_skipped)
            fromCover = _deferred->replay(
                [&](const RenderPassDescriptor& pass, std::size_t width, std::size_t height)
                {
                    // Passes into other textures go through unchanged. Only those whose first
                    // colour attachment is the kept drawable are sent to the window.
                    if (kept == nullptr || pass.colorAttachments[0].texture.get() != kept)
                        return makeRenderEncoder(pass, width, height);
                    // A copy is changed, so the recorded pass still names the kept drawable.
                    RenderPassDescriptor window = pass;
                    window.colorAttachments[0].texture = inWindow;
                    return makeRenderEncoder(window, width, height);
                },
                [this] { return makeBlitEncoder(); }, damage);
        // Not told of a skipped frame, so the layer keeps the items and damage of the frame it
        // really shows.
        if (damaged != nullptr && !_skipped)
            damaged->frameDrawn(items, damage, inWindow != nullptr, fromCover);
        // The digest and items were read before this point. The emptied work becomes the spare,
        // and any spare already there is replaced.
        _deferred->clear();
        spareWork() = std::move(_deferred);
    }
    for (const std::shared_ptr<Drawable>& drawable : _drawables)
    {
        if (_skipped)
        {
            drawable->layer()->frameSkipped();
            continue;
        }
        // The kept drawable of a frame drawn in part changed in that part alone.
        drawable->layer()->present(*drawable, drawable->layer() == damaged ? damage : std::nullopt);
        // Called after presenting, with the digest that a later commit is compared with.
        drawable->layer()->framePresented(digest);
    }
    // Worked out while the drawables are still listed; layers without a window do not count as
    // presenting.
    const bool presented = !_skipped && std::any_of(_drawables.begin(), _drawables.end(),
                                                    [](const std::shared_ptr<Drawable>& drawable)
                                                    { return drawable->layer()->window() != nullptr; });
    // The drawables are let go before the completion handlers can run.
    _drawables.clear();
    // A skipped buffer completes in its turn, without the device.
    if (_skipped ? inFlight().empty() : committed(presented))
        complete();
    else
        inFlight().push_back(shared_from_this());
}

void CommandBuffer::waitUntilCompleted()
{
    // Buffers committed earlier complete first, so their handlers run within this call too. A
    // buffer not yet committed returns at once.
    while (_status == CommandBufferStatus::Committed)
    {
        if (!completeOldest(true))
            break;
    }
}

void CommandBuffer::complete()
{
    // Set before the handlers run, so they see a completed buffer, and a handler they try to add
    // is dropped.
    _status = CommandBufferStatus::Completed;
    completed();
    // The handlers are moved to a local list, so whatever they do to this buffer cannot disturb
    // the loop, and what they hold is released when it ends.
    std::vector<Handler> handlers = std::move(_handlers);
    _handlers.clear();
    for (Handler& handler : handlers)
        handler(*this);
}

std::shared_ptr<CommandBuffer> CommandQueue::commandBuffer()
{
    return _device->makeCommandBuffer();
}

// ---- Device -------------------------------------------------------------------------------------------

std::string Device::name() const
{
    return deviceAnswers().renderer;
}

bool Device::supportsFeatureSet(int featureSet) const
{
    // Feature sets count upwards: the device supports those from 0 up to its own, that one
    // included.
    return featureSet >= 0 && featureSet <= deviceAnswers().featureSet;
}

std::shared_ptr<CommandQueue> Device::newCommandQueue()
{
    // The queue shares ownership of the device, so the device must itself be held by a shared
    // pointer.
    return std::shared_ptr<CommandQueue>(new CommandQueue(shared_from_this()));
}

std::shared_ptr<Buffer> Device::newBuffer(std::size_t length, unsigned int options)
{
    (void)options;
    // An empty buffer is refused with null and without a log line.
    if (length == 0)
        return nullptr;
    return makeBuffer(length);
}

std::shared_ptr<Texture> Device::newTexture(const TextureDescriptor& descriptor)
{
    const bool cube = descriptor.textureType == TextureType::TypeCube;
    const PixelFormatLayout layout = pixelFormatLayout(descriptor.pixelFormat);
    // The first reason found is the one logged, and the order matters: the size is known to be
    // sound before the mip count is taken from it. A 1024 x 1024 texture may have 1 to 11 levels.
    const char* reason = nullptr;
    if (!isTextureFormatSupported(descriptor.pixelFormat))
        reason = "the format is not supported";
    else if (descriptor.width == 0 || descriptor.height == 0 || descriptor.width > 16384 ||
             descriptor.height > 16384)
        reason = "the size is 0 or above 16384";
    else if (descriptor.mipmapLevelCount == 0 ||
             descriptor.mipmapLevelCount > fullMipCount(descriptor.width, descriptor.height))
        reason = "the size has not that many mip levels";
    else if (cube && descriptor.width != descriptor.height)
        reason = "a cube texture must be square";
    else if ((descriptor.usage & TextureUsageRenderTarget) != 0 && isCompressed(descriptor.pixelFormat))
        reason = "a compressed format cannot be drawn into";
    else if (cube && (layout.hasDepth || layout.hasStencil))
        reason = "a cube texture cannot hold depth";
    if (reason != nullptr)
    {
        layerLog("METAL: newTexture refused (" + std::string(pixelFormatName(descriptor.pixelFormat)) + ", " +
                 std::to_string(descriptor.width) + " x " + std::to_string(descriptor.height) +
                 "): " + reason);
        return nullptr;
    }
    // Textures made by callers are never framebuffer-only; only the layer's own drawables can be.
    return makeTexture(descriptor, false);
}

std::shared_ptr<SamplerState> Device::newSamplerState(const SamplerDescriptor& descriptor)
{
    return makeSamplerState(descriptor);
}

std::shared_ptr<Library> Device::newLibrary(std::string_view source, std::string* error)
{
    std::string reason;
    ShaderInterface interface;
    // The binding lines are read first, so a source with bad ones never reaches the device. The
    // error text is optional and is not logged.
    if (!parseShaderInterface(source, interface, reason))
    {
        if (error != nullptr)
            *error = reason;
        return nullptr;
    }
    return makeLibrary(std::move(interface), source, error);
}

std::shared_ptr<RenderPipelineState>
Device::newRenderPipelineState(const RenderPipelineDescriptor& descriptor, std::string* error)
{
    // Both stages must be present and of their own kind, so swapped functions are refused. The
    // vertex function is reported first if both are wrong.
    const char* reason = nullptr;
    if (!descriptor.vertexFunction || descriptor.vertexFunction->stage() != ShaderStage::Vertex)
        reason = "no vertex function";
    else if (!descriptor.fragmentFunction || descriptor.fragmentFunction->stage() != ShaderStage::Fragment)
        reason = "no fragment function";
    if (reason != nullptr)
    {
        if (error != nullptr)
            *error = reason;
        return nullptr;
    }
    return makeRenderPipelineState(descriptor, error);
}

std::shared_ptr<DepthStencilState> Device::newDepthStencilState(const DepthStencilDescriptor& descriptor)
{
    return makeDepthStencilState(descriptor);
}

namespace
{
DeviceKind& defaultKind()
{
    // OpenGL unless setDefaultDeviceKind says otherwise.
    static DeviceKind kind = DeviceKind::OPENGL;
    return kind;
}
} // namespace

void setDefaultDeviceKind(DeviceKind kind)
{
    defaultKind() = kind;
}

DeviceKind defaultDeviceKind()
{
    return defaultKind();
}

std::shared_ptr<Device> createSystemDefaultDevice()
{
    // The kind is read at each call, so a later change affects new devices and leaves existing
    // ones alone.
    return defaultKind() == DeviceKind::RECORDING ? createRecordingDevice() : createOpenGLDevice();
}

} // namespace platform::metal
