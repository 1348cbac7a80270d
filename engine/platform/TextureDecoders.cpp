// Software decoders of block-compressed textures to RGBA8: ETC1, ETC2 and EAC, S3TC (DXT1, 3 and 5),
// ATC and PVRTC. They read only the blocks of the given size and write only the visible pixels of edge
// blocks; the caller owns both buffers. Safe on any thread.

#include "engine/platform/TextureDecoders.h"

#include <algorithm>
#include <cstring>

namespace kiln
{

namespace
{
// Base colour plus modifier can leave the byte range on either side: 250 + 17 gives 255 and 5 - 8
// gives 0.
unsigned char clamp255(int value)
{
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

// Writes the visible part of a decoded 4x4 RGBA block at block position (bx, by).
void storeBlock(const unsigned char (&texels)[16][4], unsigned char* output, int width, int height, int bx,
                int by)
{
    for (int y = 0; y < 4; ++y)
    {
        // Texels past the right or bottom edge are dropped: for a 5 x 5 image, the block at (1, 1)
        // writes a single pixel.
        const int py = by * 4 + y;
        if (py >= height)
            break;
        for (int x = 0; x < 4; ++x)
        {
            const int px = bx * 4 + x;
            if (px >= width)
                break;
            // The row offset is computed in 64 bits, since width times height times 4 can exceed
            // an int.
            std::memcpy(output + (static_cast<long long>(py) * width + px) * 4, texels[y * 4 + x], 4);
        }
    }
}

// Rounds up, so a partly covered block counts: 5 pixels need 2 blocks of 4. Expects a positive
// size.
int blocksAcross(int size, int blockSize)
{
    return (size + blockSize - 1) / blockSize;
}

// ---- ETC2 / EAC -----------------------------------------------------------------------------------------

constexpr int kEtcModifiers[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                                     {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                                     {33, 106, -33, -106}, {47, 183, -47, -183}};
constexpr int kEtcDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
constexpr int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// The extend functions widen a value to 8 bits by repeating its top bits below it, so that zero
// stays 0 and the maximum becomes 255. Here 10 becomes 170.
int extend4(int v)
{
    return (v << 4) | v;
}
// 16 becomes 128 | 4 = 132, and 31 becomes 255.
int extend5(int v)
{
    return (v << 3) | (v >> 2);
}
int extend6(int v)
{
    return (v << 2) | (v >> 4);
}
int extend7(int v)
{
    return (v << 1) | (v >> 6);
}

// 2-bit pixel index of texel (x, y): texels are numbered down the columns.
int etcIndex(std::uint32_t indices, int x, int y)
{
    // The two bits of an index lie 16 apart: texel (1, 2) is number 6, with its high bit at 22 and
    // its low bit at 6.
    const int i = x * 4 + y;
    return static_cast<int>((((indices >> (i + 16)) & 1u) << 1) | ((indices >> i) & 1u));
}

// Opaque texels from the four paint colours of a T or H mode block.
void paintTexels(const int (&paint)[4][3], std::uint32_t indices, unsigned char (&texels)[16][4])
{
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int* p = paint[etcIndex(indices, x, y)];
            unsigned char* t = texels[y * 4 + x];
            t[0] = clamp255(p[0]), t[1] = clamp255(p[1]), t[2] = clamp255(p[2]), t[3] = 255;
        }
}

// Decodes the 8-byte colour block shared by ETC1 and ETC2 and sets every alpha to 255. In
// differential mode the second base colour is the first plus a small delta; a sum outside 0 to 31
// is how ETC2 signals its extra modes. Red is tested first, then green, then blue, and this order
// decides the mode when several overflow.
void decodeEtcColor(const unsigned char* b, unsigned char (&texels)[16][4])
{
    // The index word is big-endian. Planar blocks reuse these bytes for colour and ignore it.
    const std::uint32_t indices = (static_cast<std::uint32_t>(b[4]) << 24) |
                                  (static_cast<std::uint32_t>(b[5]) << 16) |
                                  (static_cast<std::uint32_t>(b[6]) << 8) | b[7];
    const bool diff = (b[3] & 2) != 0;
    const bool flip = (b[3] & 1) != 0;
    int base[2][3];
    if (diff)
    {
        const int r = b[0] >> 3, g = b[1] >> 3, bl = b[2] >> 3;
        // A 3-bit two's complement number: 3 stays 3, 4 becomes -4 and 7 becomes -1.
        auto delta = [](int v) { return (v & 4) ? (v & 7) - 8 : (v & 7); };
        const int r2 = r + delta(b[0]), g2 = g + delta(b[1]), b2 = bl + delta(b[2]);
        // For example, a first byte of 0xFB holds red 31 and delta 3; the sum of 34 cannot be a
        // colour.
        if (r2 < 0 || r2 > 31)
        {
            // T mode.
            const int c1[3] = {extend4((((b[0] >> 3) & 3) << 2) | (b[0] & 3)), extend4(b[1] >> 4),
                               extend4(b[1] & 15)};
            const int c2[3] = {extend4(b[2] >> 4), extend4(b[2] & 15), extend4(b[3] >> 4)};
            // Bit 1 of byte 3 is the differential flag, so the distance index is gathered from
            // bits 3, 2 and 0 around it.
            const int d = kEtcDistances[(((b[3] >> 2) & 3) << 1) | (b[3] & 1)];
            int paint[4][3];
            for (int c = 0; c < 3; ++c)
            {
                // One colour stands alone and the other is spread into a line of three. The sums
                // may leave the byte range; paintTexels clamps them.
                paint[0][c] = c1[c];
                paint[1][c] = c2[c] + d;
                paint[2][c] = c2[c];
                paint[3][c] = c2[c] - d;
            }
            paintTexels(paint, indices, texels);
            return;
        }
        if (g2 < 0 || g2 > 31)
        {
            // H mode.
            const int r1 = (b[0] >> 3) & 15, g1 = ((b[0] & 7) << 1) | ((b[1] >> 4) & 1);
            const int b1 = (b[1] & 8) | ((b[1] & 3) << 1) | (b[2] >> 7);
            const int rr2 = (b[2] >> 3) & 15, gg2 = ((b[2] & 7) << 1) | (b[3] >> 7), bb2 = (b[3] >> 3) & 15;
            // Packing each colour into one number lets the order of the pair carry the lowest bit
            // of the distance index. With bits 2 and 0 of byte 3 set and the first colour not
            // smaller, the index is 4 | 2 | 1 = 7.
            const int v1 = (r1 << 8) | (g1 << 4) | b1, v2 = (rr2 << 8) | (gg2 << 4) | bb2;
            const int d = kEtcDistances[(b[3] & 4) | ((b[3] & 1) << 1) | (v1 >= v2 ? 1 : 0)];
            const int c1[3] = {extend4(r1), extend4(g1), extend4(b1)};
            const int c2[3] = {extend4(rr2), extend4(gg2), extend4(bb2)};
            int paint[4][3];
            for (int c = 0; c < 3; ++c)
            {
                // Both colours are spread here, each into a lighter and a darker one.
                paint[0][c] = c1[c] + d;
                paint[1][c] = c1[c] - d;
                paint[2][c] = c2[c] + d;
                paint[3][c] = c2[c] - d;
            }
            paintTexels(paint, indices, texels);
            return;
        }
        if (b2 < 0 || b2 > 31)
        {
            // Planar mode.
            const int ro = (b[0] >> 1) & 63, go = ((b[0] & 1) << 6) | ((b[1] >> 1) & 63);
            const int bo = ((b[1] & 1) << 5) | (b[2] & 0x18) | ((b[2] << 1) & 6) | (b[3] >> 7);
            const int rh = ((b[3] >> 1) & 0x3E) | (b[3] & 1), gh = b[4] >> 1,
                      bh = ((b[4] & 1) << 5) | (b[5] >> 3);
            const int rv = ((b[5] & 7) << 3) | (b[6] >> 5), gv = ((b[6] & 31) << 2) | (b[7] >> 6),
                      bv = b[7] & 63;
            const int o[3] = {extend6(ro), extend7(go), extend6(bo)};
            const int h[3] = {extend6(rh), extend7(gh), extend6(bh)};
            const int v[3] = {extend6(rv), extend7(gv), extend6(bv)};
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    unsigned char* t = texels[y * 4 + x];
                    // A linear ramp, rounded to nearest. With 130 at the origin and 170 to the
                    // right, texel (1, 0) gets (40 + 520 + 2) >> 2 = 140. Far corners can
                    // overshoot, hence the clamp.
                    for (int c = 0; c < 3; ++c)
                        t[c] = clamp255((x * (h[c] - o[c]) + y * (v[c] - o[c]) + 4 * o[c] + 2) >> 2);
                    t[3] = 255;
                }
            return;
        }
        base[0][0] = extend5(r), base[0][1] = extend5(g), base[0][2] = extend5(bl);
        base[1][0] = extend5(r2), base[1][1] = extend5(g2), base[1][2] = extend5(b2);
    }
    else
    {
        // Without the differential flag, each byte holds one channel of both base colours, the
        // first in its high half.
        base[0][0] = extend4(b[0] >> 4), base[0][1] = extend4(b[1] >> 4), base[0][2] = extend4(b[2] >> 4);
        base[1][0] = extend4(b[0] & 15), base[1][1] = extend4(b[1] & 15), base[1][2] = extend4(b[2] & 15);
    }
    // One modifier row per half of the block.
    const int table[2] = {(b[3] >> 5) & 7, (b[3] >> 2) & 7};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            // The flip bit cuts the block into top and bottom halves instead of left and right
            // ones.
            const int sub = flip ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const int modifier = kEtcModifiers[table[sub]][etcIndex(indices, x, y)];
            unsigned char* t = texels[y * 4 + x];
            // The same modifier goes on all three channels, so a texel shifts in brightness within
            // its half's base colour.
            for (int c = 0; c < 3; ++c)
                t[c] = clamp255(base[sub][c] + modifier);
            t[3] = 255;
        }
}

// Replaces only the alpha of the texels, so it has to run after decodeEtcColor, which sets it to
// 255.
void decodeEacAlpha(const unsigned char* b, unsigned char (&texels)[16][4])
{
    const int base = b[0], multiplier = b[1] >> 4;
    const int* modifiers = kEacModifiers[b[1] & 15];
    std::uint64_t bits = 0;
    // Collects the last six bytes, first byte highest, into 48 bits: sixteen 3-bit indices.
    for (int i = 2; i < 8; ++i)
        bits = (bits << 8) | b[i];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int i = x * 4 + y;
            // Texel 0 sits in bits 47 to 45 and texel 15 in bits 2 to 0, numbered down the columns
            // as in the colour block.
            const int index = static_cast<int>((bits >> (45 - 3 * i)) & 7u);
            // Base 100, multiplier 2 and modifier -3 give 94. A multiplier of 0 gives the whole
            // block the base alpha.
            texels[y * 4 + x][3] = clamp255(base + modifiers[index] * multiplier);
        }
}

// ---- S3TC / ATC -----------------------------------------------------------------------------------------

struct Rgb
{
    int r, g, b;
};

Rgb rgb565(unsigned value)
{
    const int g = (value >> 5) & 63;
    return {static_cast<int>((value >> 11) << 3), (g << 2) | (g >> 4), static_cast<int>((value & 31) << 3)};
}

std::uint16_t readLE16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readLE32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Texels from a four-entry RGBA palette and sixteen 2-bit indices, texel 0 in the low bits.
void paletteTexels(const int (&palette)[4][4], std::uint32_t indices, unsigned char (&texels)[16][4])
{
    for (int i = 0; i < 16; ++i)
    {
        // Texels here run along the rows, unlike those of ETC.
        const int* p = palette[(indices >> (2 * i)) & 3u];
        for (int c = 0; c < 4; ++c)
            texels[i][c] = static_cast<unsigned char>(p[c]);
    }
}

// Builds a palette from two endpoint colours and looks each texel up in it. allowThreeColour is
// true for DXT1 only; DXT3 and DXT5 blocks use four colours whatever the order of the endpoints.
void decodeS3tcColor(const unsigned char* b, bool allowThreeColour, unsigned char (&texels)[16][4])
{
    const unsigned v0 = readLE16(b), v1 = readLE16(b + 2);
    const Rgb c0 = rgb565(v0), c1 = rgb565(v1);
    int palette[4][4];
    palette[0][0] = c0.r, palette[0][1] = c0.g, palette[0][2] = c0.b, palette[0][3] = 255;
    palette[1][0] = c1.r, palette[1][1] = c1.g, palette[1][2] = c1.b, palette[1][3] = 255;
    // The raw 16-bit values are compared, not the expanded colours; equal values choose the
    // three-colour form.
    if (!allowThreeColour || v0 > v1)
    {
        // Thirds between the endpoints: channels of 240 and 0 give 160 and 80.
        palette[2][0] = (2 * c0.r + c1.r) / 3, palette[2][1] = (2 * c0.g + c1.g) / 3;
        palette[2][2] = (2 * c0.b + c1.b) / 3, palette[2][3] = 255;
        palette[3][0] = (c0.r + 2 * c1.r) / 3, palette[3][1] = (c0.g + 2 * c1.g) / 3;
        palette[3][2] = (c0.b + 2 * c1.b) / 3, palette[3][3] = 255;
    }
    else
    {
        palette[2][0] = (c0.r + c1.r) / 2, palette[2][1] = (c0.g + c1.g) / 2;
        palette[2][2] = (c0.b + c1.b) / 2, palette[2][3] = 255;
        // In the three-colour form, index 3 is transparent black.
        palette[3][0] = palette[3][1] = palette[3][2] = palette[3][3] = 0;
    }
    paletteTexels(palette, readLE32(b + 4), texels);
}

void decodeAtcColor(const unsigned char* b, unsigned char (&texels)[16][4])
{
    const unsigned v0 = readLE16(b), v1 = readLE16(b + 2);
    // The top bit of the first colour is a mode flag, which leaves it five bits per channel; the
    // second is a full 5-6-5 colour.
    const Rgb c0 = {extend5((v0 >> 10) & 31), extend5((v0 >> 5) & 31), extend5(v0 & 31)};
    const Rgb c1 = {extend5((v1 >> 11) & 31), extend6((v1 >> 5) & 63), extend5(v1 & 31)};
    int palette[4][4];
    auto set = [&](int i, int r, int g, int bl, int a)
    {
        // Clamped because a quarter of the second colour is subtracted below and may exceed the
        // first: 0 - 255 / 4 is -63 and becomes 0.
        palette[i][0] = std::clamp(r, 0, 255), palette[i][1] = std::clamp(g, 0, 255);
        palette[i][2] = std::clamp(bl, 0, 255), palette[i][3] = a;
    };
    // With the flag set, the palette is transparent black, a darkened first colour and the two
    // endpoints. Otherwise it steps from one endpoint to the other in eighths: 99 and 198 give 136
    // and 160 between them.
    if ((v0 & 0x8000) != 0)
    {
        set(0, 0, 0, 0, 0);
        set(1, c0.r - c1.r / 4, c0.g - c1.g / 4, c0.b - c1.b / 4, 255);
        set(2, c0.r, c0.g, c0.b, 255);
        set(3, c1.r, c1.g, c1.b, 255);
    }
    else
    {
        set(0, c0.r, c0.g, c0.b, 255);
        set(1, (5 * c0.r + 3 * c1.r) / 8, (5 * c0.g + 3 * c1.g) / 8, (5 * c0.b + 3 * c1.b) / 8, 255);
        set(2, (3 * c0.r + 5 * c1.r) / 8, (3 * c0.g + 5 * c1.g) / 8, (3 * c0.b + 5 * c1.b) / 8, 255);
        set(3, c1.r, c1.g, c1.b, 255);
    }
    paletteTexels(palette, readLE32(b + 4), texels);
}

void decodeExplicitAlpha(const unsigned char* b, unsigned char (&texels)[16][4])
{
    for (int i = 0; i < 16; ++i)
    {
        // Two texels share a byte, the even one in the low half. Multiplying by 17 maps 0 to 15
        // exactly onto 0 to 255, so 8 becomes 136.
        const int nibble = (b[i / 2] >> ((i & 1) * 4)) & 15;
        texels[i][3] = static_cast<unsigned char>(nibble * 17);
    }
}

void decodeInterpolatedAlpha(const unsigned char* b, unsigned char (&texels)[16][4])
{
    const int a0 = b[0], a1 = b[1];
    int palette[8] = {a0, a1};
    // The order of the end values picks the palette. A larger first value gives six steps between
    // them: 210 and 0 yield 180 down to 30.
    if (a0 > a1)
    {
        for (int i = 1; i < 7; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        // Otherwise there are four steps, 0 and 100 yielding 20, 40, 60 and 80, and the last two
        // entries are fixed at fully transparent and fully opaque.
        for (int i = 1; i < 5; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    std::uint64_t bits = 0;
    // Read from the last byte down, so byte 2 ends up lowest and texel 0 uses its low three bits;
    // the EAC alpha above has the opposite order.
    for (int i = 7; i >= 2; --i)
        bits = (bits << 8) | b[i];
    for (int i = 0; i < 16; ++i)
        texels[i][3] = static_cast<unsigned char>(palette[(bits >> (3 * i)) & 7u]);
}

// Common loop for S3TC and ATC. The kind numbers follow DXT1, DXT3 and DXT5: colour only, explicit
// alpha and interpolated alpha. Callers check the kind first.
void decodeBlockImage(const unsigned char* blocks, unsigned char* output, int width, int height, int kind,
                      bool atc)
{
    if (blocks == nullptr || output == nullptr || width <= 0 || height <= 0)
        return;
    const int across = blocksAcross(width, 4), down = blocksAcross(height, 4);
    const int blockBytes = kind == 1 ? 8 : 16;
    unsigned char texels[16][4];
    for (int by = 0; by < down; ++by)
        for (int bx = 0; bx < across; ++bx)
        {
            const unsigned char* block = blocks + (static_cast<long long>(by) * across + bx) * blockBytes;
            // In 16-byte blocks the alpha half comes first and the colour half second.
            const unsigned char* color = kind == 1 ? block : block + 8;
            if (atc)
                decodeAtcColor(color, texels);
            else
                decodeS3tcColor(color, kind == 1, texels);
            // Runs after the colour step, which fills in an alpha of its own that must be
            // overwritten.
            if (kind == 3)
                decodeExplicitAlpha(block, texels);
            else if (kind == 5)
                decodeInterpolatedAlpha(block, texels);
            storeBlock(texels, output, width, height, bx, by);
        }
}

// ---- PVRTC ----------------------------------------------------------------------------------------------

constexpr int kStandardWeights[4] = {0, 3, 5, 8};
// Entry 2 marks a punch-through texel: pvrtc_decode blends it half and half and then sets its
// alpha to 0.
constexpr int kPunchThroughWeights[4] = {0, 4, -1, 8};

struct PvrColor
{
    int r, g, b, a; // 5-bit colour, 4-bit alpha
};

PvrColor pvrColorA(std::uint32_t word)
{
    // Bit 0 belongs to the block's modulation mode, not to the colour, so it is masked off. That
    // leaves this colour one bit less blue than the other.
    const unsigned c = word & 0xFFFE;
    if ((c & 0x8000) != 0)
        return {static_cast<int>((c >> 10) & 31), static_cast<int>((c >> 5) & 31),
                static_cast<int>((c & 0x1E) | ((c & 0x1E) >> 4)), 15};
    // The translucent form has 3-bit alpha, 4-bit red and green and 3-bit blue. Colours are
    // widened to five bits by repeating their top bits; alpha is doubled to an even 0 to 14, so it
    // never reaches full opacity.
    return {static_cast<int>(((c >> 7) & 0x1E) | ((c >> 11) & 1)),
            static_cast<int>(((c >> 3) & 0x1E) | ((c >> 7) & 1)),
            static_cast<int>(((c << 1) & 0x1C) | ((c >> 2) & 3)), static_cast<int>((c >> 11) & 0xE)};
}

PvrColor pvrColorB(std::uint32_t word)
{
    // The high half of the word is all colour, so blue keeps its lowest bit: five bits when
    // opaque, four when translucent.
    const unsigned c = word >> 16;
    if ((c & 0x8000) != 0)
        return {static_cast<int>((c >> 10) & 31), static_cast<int>((c >> 5) & 31), static_cast<int>(c & 31),
                15};
    return {static_cast<int>(((c >> 7) & 0x1E) | ((c >> 11) & 1)),
            static_cast<int>(((c >> 3) & 0x1E) | ((c >> 7) & 1)),
            static_cast<int>(((c << 1) & 0x1E) | ((c >> 3) & 1)), static_cast<int>((c >> 11) & 0xE)};
}

// Position of a block in Morton order, with y giving the lower bit of each pair. On a grid of 8 x
// 2, block (5, 1) takes one pair of bits, 3, then the rest of x, 2, shifted by two: 3 | 8 = 11.
std::uint32_t twiddledIndex(int x, int y, int across, int down)
{
    // Interleave the shared low bits, then append the longer side's remaining bits.
    std::uint32_t result = 0;
    int shift = 0;
    std::uint32_t ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    int ax = across, ay = down;
    while (ax > 1 && ay > 1)
    {
        result |= (uy & 1u) << shift++;
        result |= (ux & 1u) << shift++;
        ux >>= 1, uy >>= 1, ax >>= 1, ay >>= 1;
    }
    result |= (ax > 1 ? ux : uy) << shift;
    return result;
}
} // namespace

long long etcImageBytes(int kind, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // A 5 x 5 image needs 2 x 2 blocks: 32 bytes for kind 1, or 64 for kind 3 with its extra alpha
    // half.
    return static_cast<long long>(blocksAcross(width, 4)) * blocksAcross(height, 4) * (kind == 3 ? 16 : 8);
}

long long blockImageBytes(int bytesPerBlock, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<long long>(blocksAcross(width, 4)) * blocksAcross(height, 4) * bytesPerBlock;
}

long long pvrtcImageBytes(int width, int height, bool twoBitMode)
{
    if (width <= 0 || height <= 0)
        return 0;
    // PVRTC has at least two blocks each way, because every texel blends neighbouring blocks. A 4
    // x 4 image therefore takes 32 bytes in either mode.
    const long long across = std::max(width / (twoBitMode ? 8 : 4), 2);
    const long long down = std::max(height / 4, 2);
    return across * down * 8;
}

// Kind 1 has 8-byte colour blocks; kind 3 puts 8 bytes of EAC alpha before them. An unknown kind
// returns -1, while null buffers or empty sizes return 0 with nothing written.
int etc_decode_image(int kind, const unsigned char* blocks, unsigned char* output, int width, int height)
{
    if (kind != 1 && kind != 3)
        return -1;
    if (blocks == nullptr || output == nullptr || width <= 0 || height <= 0)
        return 0;
    const int across = blocksAcross(width, 4), down = blocksAcross(height, 4);
    const int blockBytes = kind == 3 ? 16 : 8;
    unsigned char texels[16][4];
    for (int by = 0; by < down; ++by)
        for (int bx = 0; bx < across; ++bx)
        {
            const unsigned char* block = blocks + (static_cast<long long>(by) * across + bx) * blockBytes;
            if (kind == 3)
            {
                // Colour first: it writes alpha 255, which the alpha half then replaces.
                decodeEtcColor(block + 8, texels);
                decodeEacAlpha(block, texels);
            }
            else
                decodeEtcColor(block, texels);
            storeBlock(texels, output, width, height, bx, by);
        }
    return 0;
}

void s3tc_decode(const unsigned char* blocks, unsigned char* output, int width, int height, int kind)
{
    if (kind != 1 && kind != 3 && kind != 5)
        return;
    decodeBlockImage(blocks, output, width, height, kind, false);
}

void atitc_decode(const unsigned char* blocks, unsigned char* output, int width, int height, int kind)
{
    if (kind != 1 && kind != 3 && kind != 5)
        return;
    decodeBlockImage(blocks, output, width, height, kind, true);
}

// Each block stores two colours and a modulation word. For each pixel, both colours are
// interpolated from the four nearest blocks and then mixed by that pixel's own modulation weight.
// Null buffers or empty sizes return 0 and leave the output alone.
int pvrtc_decode(const unsigned char* blocks, int width, int height, unsigned char* output, bool twoBitMode)
{
    if (blocks == nullptr || output == nullptr || width <= 0 || height <= 0)
        return 0;
    const int blockW = twoBitMode ? 8 : 4, blockH = 4;
    // Must agree with pvrtcImageBytes, which tells callers how large the block data has to be.
    const int across = std::max(width / blockW, 2), down = std::max(height / blockH, 2);
    auto blockAt = [&](int bx, int by)
    {
        // Block positions wrap round the image, as PVRTC textures are treated as tiling. The
        // second modulo is needed since % keeps the sign: with 4 across, -1 becomes 3.
        bx = ((bx % across) + across) % across;
        by = ((by % down) + down) % down;
        // Sides that are not powers of two have no complete Morton order: their blocks are row-major.
        std::uint32_t index = twiddledIndex(bx, by, across, down);
        if (index >= static_cast<std::uint32_t>(across) * static_cast<std::uint32_t>(down))
            index = static_cast<std::uint32_t>(by * across + bx);
        return blocks + static_cast<long long>(index) * 8;
    };
    const int gridW = across * blockW, gridH = down * blockH;
    auto wrap = [](int v, int size) { return ((v % size) + size) % size; };
    // A 2-bit block's modulation word, with the mode bits of an interpolated block resolved: the low bit
    // of texel (0, 0) selects a one-direction fill, then the low bit of texel (4, 2) selects vertical over
    // horizontal. Each mode bit is then replaced by its texel's high bit.
    enum class Fill
    {
        Both,
        Horizontal,
        Vertical
    };
    struct TwoBitWord
    {
        std::uint32_t bits;
        bool interpolated;
        Fill fill;
    };
    auto twoBitWord = [](const unsigned char* block)
    {
        TwoBitWord word{readLE32(block), (readLE32(block + 4) & 1u) != 0, Fill::Both};
        if (!word.interpolated)
            return word;
        if ((word.bits & 1u) != 0)
        {
            // Bit 20 has to be read here, before the next line overwrites it.
            word.fill = (word.bits & (1u << 20)) != 0 ? Fill::Vertical : Fill::Horizontal;
            word.bits = (word.bits & ~(1u << 20)) | ((word.bits >> 1) & (1u << 20));
        }
        // Done for every interpolated block, since texel (0, 0) always lends its low bit to the
        // mode. Its value is thus 0 or 3, a weight of 0 or 8.
        word.bits = (word.bits & ~1u) | ((word.bits >> 1) & 1u);
        return word;
    };
    // Weight in eighths of a 2-bit texel that its block stores (any texel of a direct block, the
    // checkerboard texels of an interpolated one), at image texel (tx, ty) wrapped to the block grid.
    auto storedTwoBit = [&](int tx, int ty) -> int
    {
        tx = wrap(tx, gridW), ty = wrap(ty, gridH);
        const TwoBitWord word = twoBitWord(blockAt(tx / blockW, ty / blockH));
        // Number of the texel within its block, along the rows: texel (4, 2) is 20.
        const int index = (ty % blockH) * blockW + tx % blockW;
        if (!word.interpolated)
            return ((word.bits >> index) & 1u) != 0 ? 8 : 0;
        // Two neighbouring texels share one 2-bit value, since only one of them lies on the
        // checkerboard: numbers 20 and 21 both read bits 20 and 21.
        return kStandardWeights[(word.bits >> ((index / 2) * 2)) & 3u];
    };
    // Modulation weight in eighths of image texel (px, py), or -1 for punch-through.
    auto modulation = [&](int px, int py) -> int
    {
        px = wrap(px, gridW), py = wrap(py, gridH);
        const unsigned char* block = blockAt(px / blockW, py / blockH);
        const int x = px % blockW, y = py % blockH;
        if (!twoBitMode)
        {
            const int value = static_cast<int>((readLE32(block) >> (2 * (y * 4 + x))) & 3u);
            // The lowest bit of the colour word, the one pvrColorA masks off, selects the
            // punch-through weights. In the 2-bit mode it marks an interpolated block instead, so
            // -1 never arises there.
            const bool punchThrough = (readLE32(block + 4) & 1u) != 0;
            return punchThrough ? kPunchThroughWeights[value] : kStandardWeights[value];
        }
        const TwoBitWord word = twoBitWord(block);
        // Stored texels sit where x + y is even; block sides are even, so the checkerboard carries on across
        // block and image edges and every neighbour of a texel that is not stored is a stored one.
        if (!word.interpolated || ((x + y) & 1) == 0)
            return storedTwoBit(px, py);
        // The neighbours may lie in other blocks; storedTwoBit reads each by its own block's mode.
        const int left = storedTwoBit(px - 1, py), right = storedTwoBit(px + 1, py);
        const int above = storedTwoBit(px, py - 1), below = storedTwoBit(px, py + 1);
        switch (word.fill)
        {
        case Fill::Horizontal:
            // The added 1 rounds halves up: weights 3 and 8 average to 6.
            return (left + right + 1) / 2;
        case Fill::Vertical:
            return (above + below + 1) / 2;
        case Fill::Both:
            break;
        }
        return (left + right + above + below + 2) / 4;
    };
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            // The four blocks whose centres surround the texel, and the texel's weights between them.
            const int gx = px - blockW / 2, gy = py - blockH / 2;
            // Rounds down for negative positions too, where plain division would round towards
            // zero. For px = 0 and 4-wide blocks, gx = -2 gives bx0 = -1 and fx = 2, halfway
            // between the last block, by wrapping, and the first.
            const int bx0 = gx >= 0 ? gx / blockW : (gx - blockW + 1) / blockW;
            const int by0 = gy >= 0 ? gy / blockH : (gy - blockH + 1) / blockH;
            const int fx = gx - bx0 * blockW, fy = gy - by0 * blockH;
            const unsigned char* q[4] = {blockAt(bx0, by0), blockAt(bx0 + 1, by0), blockAt(bx0, by0 + 1),
                                         blockAt(bx0 + 1, by0 + 1)};
            // Bilinear weights by area; they add up to `total`, 16 in the 4-bit mode and 32 in the
            // 2-bit mode, and are divided out only at the end to avoid rounding twice.
            const int w[4] = {(blockW - fx) * (blockH - fy), fx * (blockH - fy), (blockW - fx) * fy, fx * fy};
            const int total = blockW * blockH;
            int a[4] = {}, b[4] = {};
            for (int k = 0; k < 4; ++k)
            {
                const PvrColor ca = pvrColorA(readLE32(q[k] + 4)), cb = pvrColorB(readLE32(q[k] + 4));
                a[0] += ca.r * w[k], a[1] += ca.g * w[k], a[2] += ca.b * w[k], a[3] += ca.a * w[k];
                b[0] += cb.r * w[k], b[1] += cb.g * w[k], b[2] += cb.b * w[k], b[3] += cb.a * w[k];
            }
            const int m = modulation(px, py);
            // Punch-through is replaced by the middle weight, as -1 must not enter the blend.
            const int weight = m < 0 ? 4 : m;
            unsigned char* out = output + (static_cast<long long>(py) * width + px) * 4;
            for (int c = 0; c < 4; ++c)
            {
                // Channels are 5-bit (alpha 4-bit) times `total`; blend, then scale to 8 bits.
                const long long blended =
                    static_cast<long long>(a[c]) * (8 - weight) + static_cast<long long>(b[c]) * weight;
                // The largest possible sum, which maps to 255. The highest translucent alpha, 14,
                // comes out as 238.
                const long long maxValue = static_cast<long long>(c == 3 ? 15 : 31) * total * 8;
                out[c] = static_cast<unsigned char>((blended * 255 + maxValue / 2) / maxValue);
            }
            // Set after the loop, which has just written a blended alpha; the colour is kept.
            if (m < 0)
                out[3] = 0;
        }
    return 0;
}

} // namespace kiln
