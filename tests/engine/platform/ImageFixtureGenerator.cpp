// Writes the small image fixtures of the image tests into the folder given on the command line:
// encoded with the real libraries (PNG, JPEG, WebP, ASTC) or laid out byte by byte (BMP, TGA and the
// texture containers), each with pixels the tests know.
extern "C"
{
#include <astcenc.h>
}
#include <cstdio>
#include <jpeglib.h>

#include "engine/base/Data.h"
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;
// Set by main before the first fixture is written; write() joins it and the file name with a
// slash.
std::string g_dir;

// Binary mode keeps a pixel byte of 10 from being turned into a line ending on platforms that
// translate text. An older file of the same name is replaced, but the folder must exist, since an
// ofstream creates no folders.
void write(const std::string& name, const Bytes& bytes)
{
    std::ofstream out(g_dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The four helpers below fix the byte order by shifting, so the fixtures come out the same on any
// host. le16(b, 0x1234) appends 34 12.
void le16(Bytes& b, unsigned v)
{
    b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF);
}
// Lowest byte first: 0x8D64 becomes 64 8D 00 00, which is how the KTX format word lands in the
// file.
void le32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}
// Highest byte first, as the PKM and KLZ headers store their numbers: 5 becomes 00 05.
void be16(Bytes& b, unsigned v)
{
    b.push_back((v >> 8) & 0xFF), b.push_back(v & 0xFF);
}
void be32(Bytes& b, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back((v >> (8 * i)) & 0xFF);
}
// The two arguments must be different vectors, because inserting a vector's own range into itself
// is undefined.
void append(Bytes& b, const Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
}

// libpng hands over the file in pieces, so each call adds to the end of the Bytes that encodePng
// registered as the io pointer.
void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// The bytes are in memory at once, so there is nothing to flush. Passing a function at all
// matters: given null, libpng falls back to its own flush, which takes the io pointer for a FILE.
void pngFlush(png_structp) {}

// `rows` holds the picture without padding between rows, 16-bit samples high byte first as PNG
// stores them. `height` must not be 0, since the stride comes from a division by it. `trns` gives
// one alpha per palette entry, in palette order.
Bytes encodePng(int width, int height, int bitDepth, int colorType, const Bytes& rows,
                const std::vector<png_color>& palette = {}, const Bytes& trns = {},
                int interlace = PNG_INTERLACE_NONE)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Redirects the output to `out`; it has to be in place before png_write_info, which writes the
    // first bytes.
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alphas are chunks that stand before the pixel data, so both must be set
    // before png_write_info sends the header chunks.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty())
        png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    // Dividing the size serves every depth and colour type without a table: the 2 x 1 picture of
    // 16-bit grey has 4 bytes in 1 row, the 3 x 3 RGB grid 27 / 3 = 9 bytes per row.
    const std::size_t stride = rows.size() / height;
    std::vector<png_bytep> pointers(height);
    for (int y = 0; y < height; ++y)
        pointers[y] = const_cast<png_bytep>(rows.data() + y * stride);
    // Adam7 interlacing goes over the picture seven times, which is why all row pointers are
    // collected first instead of writing row by row. The rows are read, not changed, so the
    // const_cast above is harmless.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Grey (1 component), RGB (3) or CMYK inks (4), these coded as `inkSpace` (JCS_CMYK or JCS_YCCK) with
// or without the Adobe marker.
Bytes encodeJpeg(int width, int height, int components, const Bytes& pixels,
                 J_COLOR_SPACE inkSpace = JCS_CMYK, bool adobeMarker = true)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager must be set before jpeg_create_compress, which already reports through it.
    // The standard one ends the process on a fatal error, so a failed encode does not reach
    // write().
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // A null buffer of size 0 makes jpeg_mem_dest allocate the output itself and replace it with a
    // larger block when it fills up.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // jpeg_set_defaults chooses the colour space of the file from this field, so it has to be
    // filled in first.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    if (components == 4)
    {
        // Choosing CMYK or YCCK switches the Adobe marker on, so the marker is set afterwards; in
        // the other order `adobeMarker` false would have no effect.
        jpeg_set_colorspace(&info, inkSpace);
        info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    }
    // High quality keeps the coding error of the flat pictures small enough for the tests'
    // tolerances of 2 to 4 levels.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. In a 16-pixel-wide picture
    // of 4 components, row 2 starts at byte 2 * 16 * 4 = 128.
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + info.next_scanline * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Taken over only after jpeg_finish_compress, because `buffer` and `size` have their final
    // values from then on; an earlier pointer could be a block the library has replaced.
    const kiln::MallocPtr<unsigned char> compressed(buffer); // jpeg_mem_dest's block
    return Bytes(compressed.get(), compressed.get() + size);
}

Bytes gzip(const Bytes& in)
{
    z_stream s{};
    // Window bits of 31 are 15, the largest window, plus 16, which asks zlib for a gzip header and
    // trailer instead of its own.
    deflateInit2(&s, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // With deflateBound as the capacity, one deflate call with Z_FINISH can complete the stream,
    // so no loop is needed. The buffer is cut to total_out afterwards.
    Bytes out(deflateBound(&s, in.size()) + 64);
    s.next_in = const_cast<unsigned char*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// A 16-byte header followed by a zlib stream. The byte orders are mixed: the length of the
// unpacked data, at offset 12, is big-endian.
Bytes klz(const Bytes& in)
{
    Bytes out = {'K', 'L', 'Z', '!'};
    be16(out, 0);
    be16(out, 1);
    le32(out, 0);
    be32(out, static_cast<std::uint32_t>(in.size()));
    // `size` goes into compress2 as the room in `packed` and comes back as the bytes used, hence
    // the second resize.
    uLongf size = compressBound(in.size());
    Bytes packed(size);
    compress2(packed.data(), &size, in.data(), in.size(), 9);
    packed.resize(size);
    append(out, packed);
    return out;
}

// A count of 0 or less gives an empty result.
Bytes repeat(const Bytes& block, int count)
{
    Bytes out;
    for (int i = 0; i < count; ++i)
        append(out, block);
    return out;
}

// An ETC1 block in individual mode: left half grey 136+2, right half grey 68+2 (table 0, index 0).
const Bytes kEtc1Block = {0x84, 0x84, 0x84, 0x00, 0, 0, 0, 0};

// An EAC alpha block: base 100, multiplier 1, table 0, every index 4 (+2): alpha 102.
Bytes eacBlock()
{
    Bytes b = {100, 0x10};
    std::uint64_t bits = 0;
    // Sixteen 3-bit indices fill 48 bits. Index 4 is binary 100, so the six bytes read 92 49 24 92
    // 49 24, written from the highest byte down.
    for (int i = 0; i < 16; ++i)
        bits = (bits << 3) | 4;
    for (int i = 5; i >= 0; --i)
        b.push_back((bits >> (8 * i)) & 0xFF);
    return b;
}

// Both colours come first, then 2 bits per pixel. Index 0 picks `c0`, so with `indices` 0 the
// block is flat in `c0`; 0xF800 is red in 5:6:5. The callers keep `c0` greater than `c1`, which in
// DXT1 selects the mode without transparency.
Bytes dxt1Block(unsigned c0, unsigned c1, std::uint32_t indices)
{
    Bytes b;
    le16(b, c0), le16(b, c1), le32(b, indices);
    return b;
}

// Magic and header make 128 bytes, and the block data follows directly. `fourcc` must have at
// least four characters; its terminator is not copied.
Bytes ddsHeader(int width, int height, int mips, const char* fourcc)
{
    Bytes b = {'D', 'D', 'S', ' '};
    le32(b, 124);
    // The mipmap-count flag joins in only for a real chain: `mips` of 0 or 1 leaves 0x1007. Height
    // comes before width in this format.
    le32(b, 0x1007 | (mips > 1 ? 0x20000 : 0));
    le32(b, height);
    le32(b, width);
    le32(b, 0);
    le32(b, 0);
    le32(b, mips);
    // Eight fields of 4 bytes are written so far; zeros fill the reserved words up to offset 76,
    // where the pixel format begins.
    b.resize(76, 0);
    le32(b, 32);
    le32(b, 4);
    b.insert(b.end(), fourcc, fourcc + 4);
    b.resize(128, 0);
    return b;
}

// Twelve identifier bytes and thirteen words make 64 bytes, with `internalFormat` at offset 28.
// The key/value data follows, and the caller must then put a 4-byte size before each level.
Bytes ktxHeader(std::uint32_t internalFormat, int width, int height, int mips, const Bytes& keyValue)
{
    Bytes b = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    // Written lowest byte first, this gives 01 02 03 04, the mark of a file whose words are
    // little-endian.
    le32(b, 0x04030201);
    le32(b, 0);
    le32(b, 1);
    le32(b, 0);
    le32(b, internalFormat);
    le32(b, 0);
    le32(b, width);
    le32(b, height);
    le32(b, 0);
    le32(b, 0);
    le32(b, 1);
    le32(b, mips);
    le32(b, static_cast<std::uint32_t>(keyValue.size()));
    append(b, keyValue);
    return b;
}

// Sixteen bytes with big-endian numbers. The sizes appear twice: first padded to whole 4 x 4
// blocks at offset 8, then as they are at offset 12. A width of 5 is padded to (5 + 3) & ~3 = 8.
Bytes pkmHeader(char version, int type, int width, int height)
{
    Bytes b = {'P', 'K', 'M', ' ', static_cast<unsigned char>(version), '0'};
    be16(b, type);
    be16(b, (width + 3) & ~3);
    be16(b, (height + 3) & ~3);
    be16(b, width);
    be16(b, height);
    return b;
}

Bytes astcHeader(int blockWidth, int blockHeight, int width, int height)
{
    Bytes b = {0x13,
               0xAB,
               0xA1,
               0x5C,
               static_cast<unsigned char>(blockWidth),
               static_cast<unsigned char>(blockHeight),
               1};
    // Width, height and a depth of 1, each in three bytes, lowest first: 100 becomes 64 00 00.
    // They complete the 16-byte header.
    for (int v : {width, height, 1})
        b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF), b.push_back((v >> 16) & 0xFF);
    return b;
}

// A constant-colour ASTC block with 16-bit UNORM channels.
Bytes astcConstantBlock(unsigned r, unsigned g, unsigned bl, unsigned a)
{
    // Eight fixed bytes and four 16-bit channels make the 16 bytes of an ASTC block.
    Bytes b = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    le16(b, r), le16(b, g), le16(b, bl), le16(b, a);
    return b;
}

// A gradient the ASTC test compares against with a tolerance.
unsigned char gradient(int x, int y, int c)
{
    // The divisors fit a 100 x 60 picture, where x = 99 and y = 59 reach 255. A larger x would
    // wrap: 100 * 255 / 99 is 257, which a byte holds as 1.
    switch (c)
    {
    case 0:
        return static_cast<unsigned char>(x * 255 / 99);
    case 1:
        return static_cast<unsigned char>(y * 255 / 59);
    case 2:
        return 128;
    default:
        return 255;
    }
}

// Returns the blocks alone; the caller puts astcHeader in front with the same sizes.
Bytes astcCompressed(int width, int height, int blockWidth, int blockHeight)
{
    Bytes pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                pixels[(y * width + x) * 4 + c] = gradient(x, y, c);
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, blockWidth, blockHeight, 1, ASTCENC_PRE_MEDIUM, 0, &config);
    astcenc_context* context = nullptr;
    // The context is made for one thread, so the compress call below passes thread index 0 and
    // needs no other calls to finish the picture.
    astcenc_context_alloc(&config, 1, &context);
    void* slices[1] = {pixels.data()};
    astcenc_image image{static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8,
                        slices};
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    // Partial blocks at the right and bottom edges count as whole ones. For 100 x 60 in 6 x 6
    // blocks that is 17 * 10 = 170 blocks of 16 bytes, 2720 bytes.
    const int blocks = ((width + blockWidth - 1) / blockWidth) * ((height + blockHeight - 1) / blockHeight);
    Bytes out(static_cast<std::size_t>(blocks) * 16);
    astcenc_compress_image(context, &image, &swizzle, out.data(), out.size(), 0);
    astcenc_context_free(context);
    return out;
}

// Thirteen words, 52 bytes, with the PVR! tag at offset 44. Height comes before width, and
// `dataLength` must cover the blocks of all levels.
Bytes pvr2Header(int width, int height, unsigned pixelType, std::uint32_t dataLength)
{
    Bytes b;
    le32(b, 52);
    le32(b, height);
    le32(b, width);
    le32(b, 0);
    le32(b, pixelType);
    le32(b, dataLength);
    le32(b, 4);
    for (int i = 0; i < 4; ++i)
        le32(b, 0);
    b.insert(b.end(), {'P', 'V', 'R', '!'});
    le32(b, 1);
    return b;
}

// 52 bytes before the metadata, whose length is the last word. The first word gives the bytes P,
// V, R, 3, and the 64-bit format is split with its low half first.
Bytes pvr3Header(std::uint32_t flags, std::uint64_t format, int width, int height, int mips,
                 const Bytes& meta)
{
    Bytes b;
    le32(b, 0x03525650);
    le32(b, flags);
    le32(b, static_cast<std::uint32_t>(format));
    le32(b, static_cast<std::uint32_t>(format >> 32));
    le32(b, 0);
    le32(b, 0);
    le32(b, height);
    le32(b, width);
    le32(b, 1);
    le32(b, 1);
    le32(b, 1);
    le32(b, mips);
    le32(b, static_cast<std::uint32_t>(meta.size()));
    append(b, meta);
    return b;
}

// The header is 18 bytes; the zeros up to offset 12 leave out a colour map and an origin. If
// `idLength` is not 0, the caller must append that many bytes before the pixels.
Bytes tgaHeader(int idLength, int type, int width, int height, int depth, int descriptor)
{
    Bytes b = {static_cast<unsigned char>(idLength), 0, static_cast<unsigned char>(type)};
    b.resize(12, 0);
    le16(b, width);
    le16(b, height);
    b.push_back(static_cast<unsigned char>(depth));
    b.push_back(static_cast<unsigned char>(descriptor));
    return b;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    g_dir = argv[1];

    // PNG: RGBA (premultiplied on load), palette with and without tRNS, 16-bit grey, grey + alpha.
    const Bytes rgba = {200, 100, 50, 128, 255, 0, 0, 255, 0, 255, 0, 0, 10, 20, 30, 255};
    // Kept in a variable so that the plain, gzip and KLZ files wrap the same PNG and must decode
    // to the same pixels.
    const Bytes rgbaPng = encodePng(2, 2, 8, PNG_COLOR_TYPE_RGBA, rgba);
    write("rgba_2x2.png", rgbaPng);
    write("rgba_2x2.png.gz", gzip(rgbaPng));
    write("rgba_2x2.png.klz", klz(rgbaPng));
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}, {200, 100, 50}};
    // The alphas belong to the palette entries in order: red opaque, blue transparent, the third
    // at 128.
    write("palette_trns.png", encodePng(3, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1, 2}, palette, {255, 0, 128}));
    write("palette.png", encodePng(3, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1, 2}, palette));
    write("gray16.png", encodePng(2, 1, 16, PNG_COLOR_TYPE_GRAY, {0x12, 0x34, 0xAB, 0xCD}));
    // The 27 bytes run from 0 to 26 * 9 = 234 without repeating, so a pixel put in the wrong place
    // by the interlacing shows.
    Bytes grid(3 * 3 * 3);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<unsigned char>(i * 9);
    write("interlaced_3x3.png", encodePng(3, 3, 8, PNG_COLOR_TYPE_RGB, grid, {}, {}, PNG_INTERLACE_ADAM7));
    write("gray_alpha.png", encodePng(2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {100, 50, 200, 255}));

    // JPEG: flat colours survive the lossy coding within a few levels.
    write("gray_8x8.jpg", encodeJpeg(8, 8, 1, Bytes(64, 90)));
    Bytes rgb(16 * 16 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        rgb[i] = 200, rgb[i + 1] = 50, rgb[i + 2] = 100;
    write("rgb_16x16.jpg", encodeJpeg(16, 16, 3, rgb));
    // JPEG in inks: cyan 0, magenta 204, yellow 153, black 51 on every pixel. Files with the Adobe marker
    // store each ink inverted, as Adobe's programs write them; the plain CMYK file stores them as they are.
    const Bytes inks = {0, 204, 153, 51};
    Bytes plainInks, invertedInks;
    for (int i = 0; i < 16 * 16; ++i)
        for (unsigned char ink : inks)
            plainInks.push_back(ink), invertedInks.push_back(static_cast<unsigned char>(255 - ink));
    write("cmyk_16x16.jpg", encodeJpeg(16, 16, 4, plainInks, JCS_CMYK, false));
    write("cmyk_adobe_16x16.jpg", encodeJpeg(16, 16, 4, invertedInks, JCS_CMYK, true));
    write("ycck_adobe_16x16.jpg", encodeJpeg(16, 16, 4, invertedInks, JCS_YCCK, true));

    // WebP, lossless: with alpha and without.
    {
        // The last number is the stride, 2 pixels of 4 bytes here and 2 of 3 below. The library
        // owns the buffer, so it is copied into Bytes before WebPFree.
        std::uint8_t* out = nullptr;
        std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 2, 2, 8, &out);
        write("rgba_2x2.webp", Bytes(out, out + size));
        WebPFree(out);
        const Bytes rgbPixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
        size = WebPEncodeLosslessRGB(rgbPixels.data(), 2, 2, 6, &out);
        write("rgb_2x2.webp", Bytes(out, out + size));
        WebPFree(out);
    }

    // BMP: 2 x 2, 24 bits, stored bottom-up in B, G, R order with 4-byte row padding.
    {
        // The headers take 14 + 40 = 54 bytes, which is also the pixel offset. A row is 6 bytes
        // plus 2 of padding, so the pixels take 16 and the file 70.
        Bytes b = {'B', 'M'};
        le32(b, 14 + 40 + 16);
        le32(b, 0);
        le32(b, 54);
        le32(b, 40);
        le32(b, 2);
        le32(b, 2);
        le16(b, 1);
        le16(b, 24);
        le32(b, 0);
        le32(b, 16);
        le32(b, 2835);
        le32(b, 2835);
        le32(b, 0);
        le32(b, 0);
        // bottom row: blue, white; top row: red, green
        append(b, {255, 0, 0, 255, 255, 255, 0, 0});
        append(b, {0, 0, 255, 0, 255, 0, 0, 0});
        write("rgb_2x2.bmp", b);
    }

    // TGA: uncompressed 24-bit with an image ID, run-length 32-bit, greyscale, top-first 2 x 2.
    {
        // The three ID bytes must lie between header and pixels; a reader that ignores the ID
        // length would take them for the first pixel.
        Bytes b = tgaHeader(3, 2, 2, 1, 24, 0);
        append(b, {'I', 'D', '!'});
        append(b, {30, 20, 10, 60, 50, 40});
        write("rgb_id_2x1.tga", b);

        // A packet's top bit marks a run and its low seven bits hold the count less one: 0x83 is a
        // run of 4, 0x02 three raw pixels, together the width of 7.
        Bytes r = tgaHeader(0, 10, 7, 1, 32, 0);
        append(r, {0x83, 3, 2, 1, 4}); // run of four (B, G, R, A) = (3, 2, 1, 4)
        append(r, {0x02, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33}); // three raw pixels
        write("rle_7x1.tga", r);

        Bytes g = tgaHeader(0, 3, 2, 2, 8, 0);
        append(g, {1, 2, 3, 4});
        write("gray_2x2.tga", g);

        // The pixel bytes are those of the file above and only the descriptor differs, so the two
        // must decode with their rows swapped.
        Bytes f = tgaHeader(0, 3, 2, 2, 8, 0x20);
        append(f, {1, 2, 3, 4});
        write("gray_top_2x2.tga", f);
    }

    // ETC1 in PKM (5 x 5: 2 x 2 blocks) and KTX; ETC2 RGBA in PKM.
    {
        Bytes p = pkmHeader('1', 0, 5, 5);
        append(p, repeat(kEtc1Block, 4));
        write("etc1_5x5.pkm", p);

        // The four key/value bytes move the level's size field from offset 64 to 68, so a reader
        // has to skip them.
        Bytes k = ktxHeader(0x8D64, 4, 4, 1, {1, 2, 3, 4});
        le32(k, 8);
        append(k, kEtc1Block);
        write("etc1_4x4.ktx", k);

        // The alpha block precedes the colour block, 16 bytes for the 4 x 4 pixels.
        Bytes e = pkmHeader('2', 3, 4, 4);
        append(e, eacBlock());
        append(e, kEtc1Block);
        write("etc2a_4x4.pkm", e);
    }

    // DDS: DXT1 6 x 6 with four differently coloured blocks; DXT5 8 x 8 with its full chain.
    {
        // Six pixels need two blocks per side. They are stored row by row: red and green, then
        // blue and white. The mip count of 0 still comes with one level of data.
        Bytes d = ddsHeader(6, 6, 0, "DXT1");
        append(d, dxt1Block(0xF800, 0x0000, 0));
        append(d, dxt1Block(0x07E0, 0x0000, 0));
        append(d, dxt1Block(0x001F, 0x0000, 0));
        append(d, dxt1Block(0xFFFF, 0x0000, 0));
        write("dxt1_6x6.dds", d);

        Bytes alpha = {255, 0, 0, 0, 0, 0, 0, 0}; // alpha endpoints 255 and 0, every index 0: alpha 255
        Bytes half = {128, 128, 0, 0, 0, 0, 0, 0};
        // The levels are 8, 4, 2 and 1 pixels wide. The first takes four blocks and the others one
        // each, because even a single pixel fills a block. The small levels are blue with alpha
        // 128, so they cannot be mistaken for the first.
        Bytes x = ddsHeader(8, 8, 4, "DXT5");
        for (int i = 0; i < 4; ++i)
        {
            append(x, alpha);
            append(x, dxt1Block(0xF800, 0x0000, 0));
        }
        for (int level = 1; level < 4; ++level)
        {
            append(x, half);
            append(x, dxt1Block(0x001F, 0x0000, 0));
        }
        write("dxt5_8x8_mips.dds", x);
    }

    // KTX with ATC RGB: 4 x 4 and its 2 x 2 and 1 x 1 levels, each after its size field.
    {
        Bytes a = ktxHeader(0x8C92, 4, 4, 3, {});
        for (unsigned colour : {0x7C00u, 0x03E0u, 0x001Fu}) // red, green, blue in the 5:5:5 first colour
        {
            le32(a, 8);
            append(a, dxt1Block(colour, 0x0000, 0));
        }
        write("atc_4x4_mips.ktx", a);
    }

    // ASTC: constant-colour blocks (exact), and a 100 x 60 gradient in 6 x 6 blocks from the encoder.
    {
        // Eight pixels across make two blocks. 0x8080 is 128 * 257, so the second block's alpha is
        // exactly 128 in 8 bits.
        Bytes c = astcHeader(4, 4, 8, 4);
        append(c, astcConstantBlock(0xFFFF, 0, 0, 0xFFFF));
        append(c, astcConstantBlock(0, 0, 0xFFFF, 0x8080));
        write("constant_8x4.astc", c);

        Bytes g = astcHeader(6, 6, 100, 60);
        append(g, astcCompressed(100, 60, 6, 6));
        write("gradient_100x60.astc", g);
    }

    // PVR version 2 PVRTC 4 bpp (8 x 8, full chain, opaque red), version 3 RGBA8 with two levels and the
    // premultiplied flag, version 3 ETC1 with metadata.
    {
        Bytes block;
        le32(block, 0);
        le32(block, 0xFC00FC00u);
        // A PVRTC level takes at least 2 x 2 blocks of 8 bytes, so the levels of 8, 4, 2 and 1
        // pixels are 32 bytes each: 128 bytes, or 16 blocks.
        Bytes v2 = pvr2Header(8, 8, 0x19, 4 * 32);
        append(v2, repeat(block, 16));
        write("pvrtc4_8x8.pvr", v2);

        // The low half of the format spells r, g, b, a and the high half gives 8 bits for each.
        // Level 0 takes 16 bytes and the single pixel of level 1 follows directly, with no size
        // field between them.
        Bytes v3 = pvr3Header(2, 0x0808080861626772ULL, 2, 2, 2, {});
        append(v3, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160});
        append(v3, {1, 2, 3, 4});
        write("rgba8_2x2_mips.pvr", v3);

        Bytes e = pvr3Header(0, 6, 4, 4, 1, {'P', 'V', 'R', 3, 0, 0, 0, 0});
        append(e, kEtc1Block);
        write("etc1_4x4_v3.pvr", e);
    }
    return 0;
}
