/*
 * Repacks pixel bytes from one format into another. convertPixelData is the entry: it returns
 * equal formats at once, sends RGBA8, RGB8, L8 and LA8 sources to a routine of their own, and can
 * turn five further formats into RGBA8 only. The routines pick a per-pixel lambda by target format
 * and run it through convertEach, which allocates the output and walks both buffers. A pair
 * without a rule ends in unchanged, whose result borrows the source bytes, so the source must
 * outlive it. No state is kept between calls.
 */
#include "engine/renderer/backend/PixelFormatConversion.h"

// One pass per conversion over whole pixels, one output allocation. 16-bit pixels are little-endian words;
// grey values use lum = (299 R + 587 G + 114 B + 500) / 1000.

namespace kiln::backend
{

namespace
{

// Leaves `storage` empty, which is what makes ownsData() false. The format passed in must be the
// one the bytes can be read as, because callers compare it with the format they asked for.
ConvertedPixels unchanged(const std::uint8_t* data, std::size_t length, PixelFormat format)
{
    ConvertedPixels result;
    result.format = format;
    result.data = data;
    result.length = length;
    return result;
}

// The new bytes are uninitialised, so whoever calls this must write all `length` of them. `data`
// stays valid when the result is moved, since moving the unique_ptr does not move the heap block.
// A length of 0 still gives a non-null block, so ownsData() is true even for an empty conversion.
ConvertedPixels allocate(std::size_t length, PixelFormat format)
{
    ConvertedPixels result;
    result.format = format;
    result.storage = std::make_unique_for_overwrite<std::uint8_t[]>(length);
    result.data = result.storage.get();
    result.length = length;
    return result;
}

// Gives write access to a result made by allocate, as `data` is a pointer to const. For a result
// from unchanged it is null.
std::uint8_t* bytesOf(ConvertedPixels& result)
{
    return result.storage.get();
}

std::uint8_t luminance(unsigned r, unsigned g, unsigned b)
{
    // The weights add up to 1000, so the result never exceeds 255 and a grey pixel keeps its
    // value. The 500 rounds to nearest: pure red gives (299 * 255 + 500) / 1000 = 76.
    return static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

std::uint16_t readWord(const std::uint8_t* p)
{
    // Put together from single bytes, so neither the byte order of the machine nor the alignment
    // of `p` matters: the bytes 00 F8 give 0xF800.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The counterpart of readWord: low byte first, and bits above the sixteenth are dropped.
void writeWord(std::uint8_t* p, unsigned value)
{
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

unsigned rgb565(unsigned r, unsigned g, unsigned b)
{
    // Red lands in bits 15 to 11, green in 10 to 5, blue in 4 to 0. The low bits are cut off, not
    // rounded: (255, 128, 0) gives 0xF800 | 0x0400 = 0xFC00.
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

unsigned rgba4444(unsigned r, unsigned g, unsigned b, unsigned a)
{
    // Blue needs no shift because its upper four bits already sit in bits 7 to 4. For example
    // (0x12, 0x34, 0x56, 0x78) gives 0x1357.
    return ((r >> 4) << 12) | ((g >> 4) << 8) | (b & 0xF0) | (a >> 4);
}

unsigned rgba5551(unsigned r, unsigned g, unsigned b, unsigned a)
{
    // Alpha keeps its top bit only, so 128 and above become opaque and 127 and below transparent.
    return ((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7);
}

// Writes `pixels` pixels of `bytes` each, each from the source pixel at i × `stride`.
template <std::size_t Out, typename Convert>
ConvertedPixels convertEach(const std::uint8_t* data, std::size_t pixels, std::size_t stride,
                            PixelFormat target, Convert convert)
{
    // `convert` has to fill all `Out` bytes of its pixel, since the storage starts uninitialised.
    ConvertedPixels result = allocate(pixels * Out, target);
    std::uint8_t* out = bytesOf(result);
    // Reads pixels * stride source bytes. Callers get `pixels` by integer division of the length,
    // which keeps the last read inside the source.
    for (std::size_t i = 0; i < pixels; ++i)
        convert(data + i * stride, out + i * Out);
    return result;
}

// Any 16-bit or one-byte source to RGBA8 through a per-pixel rule.
template <typename Rule>
ConvertedPixels toRGBA8(const std::uint8_t* data, std::size_t length, std::size_t sourceBytes, Rule rule)
{
    // The division drops an incomplete last pixel: 5 bytes of a two-byte format make 2 pixels and
    // 8 output bytes.
    return convertEach<4>(data, length / sourceBytes, sourceBytes, PixelFormat::RGBA8, rule);
}

} // namespace

// Targets without alpha simply lose it; colours are not multiplied by it.
ConvertedPixels convertFromRGBA8(const std::uint8_t* data, std::size_t length, PixelFormat targetFormat)
{
    // A length of 10 gives 2 pixels, and the last 2 bytes are not read.
    const std::size_t pixels = length / 4;
    switch (targetFormat)
    {
    case PixelFormat::RGB8:
        return convertEach<3>(data, pixels, 4, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = s[0], d[1] = s[1], d[2] = s[2]; });
    case PixelFormat::R5G6B5:
        return convertEach<2>(data, pixels, 4, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, rgb565(s[0], s[1], s[2])); });
    case PixelFormat::RGBA4:
        return convertEach<2>(data, pixels, 4, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, rgba4444(s[0], s[1], s[2], s[3])); });
    case PixelFormat::RGB5A1:
        return convertEach<2>(data, pixels, 4, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, rgba5551(s[0], s[1], s[2], s[3])); });
    // The source has a real alpha channel, so that is what A8 takes here; the colour is discarded.
    case PixelFormat::A8:
        return convertEach<1>(data, pixels, 4, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d) { d[0] = s[3]; });
    case PixelFormat::L8:
        return convertEach<1>(data, pixels, 4, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = luminance(s[0], s[1], s[2]); });
    case PixelFormat::LA8:
        return convertEach<2>(data, pixels, 4, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = luminance(s[0], s[1], s[2]), d[1] = s[3]; });
    // Reached for RGBA8 itself as well as for targets without a rule, and hands back the full
    // length, including any incomplete last pixel.
    default:
        return unchanged(data, length, PixelFormat::RGBA8);
    }
}

// The source has no alpha, so targets that store colour with alpha are given a fully opaque one.
ConvertedPixels convertFromRGB8(const std::uint8_t* data, std::size_t length, PixelFormat targetFormat)
{
    const std::size_t pixels = length / 3;
    switch (targetFormat)
    {
    case PixelFormat::RGBA8:
        return convertEach<4>(data, pixels, 3, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255; });
    case PixelFormat::R5G6B5:
        return convertEach<2>(data, pixels, 3, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, rgb565(s[0], s[1], s[2])); });
    // The alpha of 0xFF becomes the low four bits, all set.
    case PixelFormat::RGBA4:
        return convertEach<2>(data, pixels, 3, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, rgba4444(s[0], s[1], s[2], 0xFF)); });
    case PixelFormat::RGB5A1:
        return convertEach<2>(data, pixels, 3, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, rgba5551(s[0], s[1], s[2], 0xFF)); });
    // With no alpha channel to copy, A8 receives the grey value, so bright pixels turn opaque and
    // dark ones transparent. Both targets hold the same bytes and differ only in the format
    // reported.
    case PixelFormat::A8:
    case PixelFormat::L8:
        return convertEach<1>(data, pixels, 3, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = luminance(s[0], s[1], s[2]); });
    case PixelFormat::LA8:
        return convertEach<2>(data, pixels, 3, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = luminance(s[0], s[1], s[2]), d[1] = 255; });
    default:
        return unchanged(data, length, PixelFormat::RGB8);
    }
}

ConvertedPixels convertFromL8(const std::uint8_t* data, std::size_t length, PixelFormat targetFormat)
{
    // One byte is one pixel, so there is never a remainder.
    const std::size_t pixels = length;
    switch (targetFormat)
    {
    case PixelFormat::RGBA8:
        return convertEach<4>(data, pixels, 1, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = s[0], d[1] = s[0], d[2] = s[0], d[3] = 255; });
    case PixelFormat::RGB8:
        return convertEach<3>(data, pixels, 1, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = s[0], d[1] = s[0], d[2] = s[0]; });
    case PixelFormat::R5G6B5:
        return convertEach<2>(data, pixels, 1, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, rgb565(s[0], s[0], s[0])); });
    // Multiplying by 0x1110 copies the upper four grey bits into the red, green and blue fields
    // without carries: 0x9C gives 9 * 0x1110 = 0x9990, and the opaque alpha makes it 0x999F.
    case PixelFormat::RGBA4:
        return convertEach<2>(data, pixels, 1, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, (s[0] >> 4) * 0x1110u | 0xF); });
    // 0x842 has bits 11, 6 and 1 set, the lowest bits of the three colour fields, so the product
    // repeats the five grey bits in each. Grey 255 gives 31 * 0x842 = 0xFFFE, and the alpha bit
    // makes it 0xFFFF.
    case PixelFormat::RGB5A1:
        return convertEach<2>(data, pixels, 1, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, (s[0] >> 3) * 0x842u | 1); });
    case PixelFormat::LA8:
        return convertEach<2>(data, pixels, 1, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d) { d[0] = s[0], d[1] = 255; });
    case PixelFormat::A8:
        // The grey bytes serve as the alpha bytes as they stand.
        return unchanged(data, length, PixelFormat::A8);
    default:
        return unchanged(data, length, PixelFormat::L8);
    }
}

// Byte 0 of each source pixel is grey and byte 1 is alpha; grey is repeated for every colour
// channel the target has.
ConvertedPixels convertFromLA8(const std::uint8_t* data, std::size_t length, PixelFormat targetFormat)
{
    const std::size_t pixels = length / 2;
    switch (targetFormat)
    {
    case PixelFormat::RGBA8:
        return convertEach<4>(data, pixels, 2, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = s[0], d[1] = s[0], d[2] = s[0], d[3] = s[1]; });
    case PixelFormat::RGB8:
        return convertEach<3>(data, pixels, 2, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { d[0] = s[0], d[1] = s[0], d[2] = s[0]; });
    case PixelFormat::R5G6B5:
        return convertEach<2>(data, pixels, 2, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, rgb565(s[0], s[0], s[0])); });
    // The same spreading of grey as for L8, with the pixel's own alpha in the low four bits:
    // (0x9C, 0x80) gives 0x9998.
    case PixelFormat::RGBA4:
        return convertEach<2>(data, pixels, 2, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, (s[0] >> 4) * 0x1110u | (s[1] >> 4)); });
    case PixelFormat::RGB5A1:
        return convertEach<2>(data, pixels, 2, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d)
                              { writeWord(d, (s[0] >> 3) * 0x842u | (s[1] >> 7)); });
    case PixelFormat::A8:
        return convertEach<1>(data, pixels, 2, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d) { d[0] = s[1]; });
    case PixelFormat::L8:
        return convertEach<1>(data, pixels, 2, targetFormat,
                              [](const std::uint8_t* s, std::uint8_t* d) { d[0] = s[0]; });
    default:
        return unchanged(data, length, PixelFormat::LA8);
    }
}

ConvertedPixels convertPixelData(const std::uint8_t* data, std::size_t length, PixelFormat sourceFormat,
                                 PixelFormat targetFormat)
{
    if (sourceFormat == targetFormat)
        return unchanged(data, length, sourceFormat);
    // All four cases return, so the code after this switch sees only other source formats.
    switch (sourceFormat)
    {
    case PixelFormat::RGBA8:
        return convertFromRGBA8(data, length, targetFormat);
    case PixelFormat::RGB8:
        return convertFromRGB8(data, length, targetFormat);
    case PixelFormat::L8:
        return convertFromL8(data, length, targetFormat);
    case PixelFormat::LA8:
        return convertFromLA8(data, length, targetFormat);
    default:
        break;
    }
    // The remaining sources can be expanded to RGBA8 and to nothing else.
    if (targetFormat != PixelFormat::RGBA8)
        return unchanged(data, length, sourceFormat);
    switch (sourceFormat)
    {
    case PixelFormat::BGRA8:
    {
        // Exactly `length` bytes long; trailing bytes that make no whole pixel are left unwritten.
        ConvertedPixels result = allocate(length, PixelFormat::RGBA8);
        std::uint8_t* out = bytesOf(result);
        // Swaps red and blue and keeps green and alpha in place. The test i + 4 <= length stops
        // before an incomplete pixel.
        for (std::size_t i = 0; i + 4 <= length; i += 4)
        {
            out[i] = data[i + 2];
            out[i + 1] = data[i + 1];
            out[i + 2] = data[i];
            out[i + 3] = data[i + 3];
        }
        // The result's length counts the trailing bytes too, and allocate left them uninitialised,
        // so they are set to 0. With a length of 10, bytes 8 and 9 are cleared here.
        for (std::size_t i = length / 4 * 4; i < length; ++i)
            out[i] = 0;
        return result;
    }
    // Each field is moved to the top of its byte and the low bits stay 0, so 0xFFFF becomes (248,
    // 252, 248, 255).
    case PixelFormat::R5G6B5:
        return toRGBA8(data, length, 2,
                       [](const std::uint8_t* s, std::uint8_t* d)
                       {
                           const unsigned v = readWord(s);
                           d[0] = static_cast<std::uint8_t>((v >> 8) & 0xF8);
                           d[1] = static_cast<std::uint8_t>((v >> 3) & 0xFC);
                           d[2] = static_cast<std::uint8_t>((v << 3) & 0xFF);
                           d[3] = 255;
                       });
    case PixelFormat::RGBA4:
        return toRGBA8(data, length, 2,
                       [](const std::uint8_t* s, std::uint8_t* d)
                       {
                           const unsigned v = readWord(s);
                           // Multiplying by 17 repeats the four bits in both halves of the byte,
                           // which covers the full range: 0 stays 0, 9 becomes 153 and 15 becomes
                           // 255.
                           d[0] = static_cast<std::uint8_t>((v >> 12) * 17);
                           d[1] = static_cast<std::uint8_t>(((v >> 8) & 0xF) * 17);
                           d[2] = static_cast<std::uint8_t>(((v >> 4) & 0xF) * 17);
                           d[3] = static_cast<std::uint8_t>((v & 0xF) * 17);
                       });
    // Red is in bits 15 to 11, green in 10 to 6, blue in 5 to 1 and alpha in bit 0. For example
    // 0x07C1 becomes (0, 248, 0, 255).
    case PixelFormat::RGB5A1:
        return toRGBA8(data, length, 2,
                       [](const std::uint8_t* s, std::uint8_t* d)
                       {
                           const unsigned v = readWord(s);
                           d[0] = static_cast<std::uint8_t>((v >> 8) & 0xF8);
                           d[1] = static_cast<std::uint8_t>((v >> 3) & 0xF8);
                           d[2] = static_cast<std::uint8_t>((v << 2) & 0xF8);
                           d[3] = (v & 1) != 0 ? 255 : 0;
                       });
    // The colour becomes black and only the alpha carries the source byte.
    case PixelFormat::A8:
        return toRGBA8(data, length, 1,
                       [](const std::uint8_t* s, std::uint8_t* d)
                       { d[0] = 0, d[1] = 0, d[2] = 0, d[3] = s[0]; });
    default:
        return unchanged(data, length, sourceFormat);
    }
}

} // namespace kiln::backend
