#include "engine/platform/AstcDecoder.h"
#include "engine/platform/TextureDecoders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace kiln
{
namespace
{
using Bytes = std::vector<unsigned char>;
using ::testing::ElementsAre;

Bytes colourBlock(unsigned c0, unsigned c1, std::uint32_t indices)
{
    return {static_cast<unsigned char>(c0 & 0xFF),     static_cast<unsigned char>(c0 >> 8),
            static_cast<unsigned char>(c1 & 0xFF),     static_cast<unsigned char>(c1 >> 8),
            static_cast<unsigned char>(indices),       static_cast<unsigned char>(indices >> 8),
            static_cast<unsigned char>(indices >> 16), static_cast<unsigned char>(indices >> 24)};
}

Bytes texel(const Bytes& pixels, int width, int x, int y)
{
    return Bytes(pixels.begin() + (y * width + x) * 4, pixels.begin() + (y * width + x) * 4 + 4);
}

TEST(S3tcDecode, PaletteModes)
{
    struct Case
    {
        int kind;
        Bytes block;
        Bytes first;
    };
    const Bytes explicitHalf(8, 0x88); // every explicit alpha 8: 136
    Bytes dxt3 = explicitHalf;
    const Bytes equalColours = colourBlock(0x07E0, 0x07E0, 0xFFFFFFFF); // every index 3
    dxt3.insert(dxt3.end(), equalColours.begin(), equalColours.end());
    Bytes dxt5 = {255, 0, 2 | (2 << 3), 0, 0, 0, 0, 0}; // first two indices 2: (6 x 255 + 0) / 7
    const Bytes white = colourBlock(0xFFFF, 0x0000, 0);
    dxt5.insert(dxt5.end(), white.begin(), white.end());
    const std::vector<Case> cases = {
        {1, equalColours, {0, 0, 0, 0}},                          // three-colour mode: transparent black
        {3, dxt3, {0, 255, 0, 136}},                              // four-colour mode with the explicit alpha
        {1, colourBlock(0xF800, 0x001F, 0x2), {165, 0, 82, 255}}, // (2 x c0 + c1) / 3
        {1, colourBlock(0x001F, 0xF800, 0x2), {124, 0, 124, 0xFF}}, // three-colour mode's middle entry
        {5, dxt5, {248, 255, 248, 218}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        Bytes out(4 * 4 * 4, 0xEE);
        s3tc_decode(cases[i].block.data(), out.data(), 4, 4, cases[i].kind);
        EXPECT_EQ(texel(out, 4, 0, 0), cases[i].first);
    }
}

TEST(S3tcDecode, SmallLevelsDecodeTheirVisiblePixels)
{
    const Bytes red = colourBlock(0xF800, 0, 0);
    for (int side : {1, 2, 3})
    {
        Bytes out(side * side * 4, 0);
        s3tc_decode(red.data(), out.data(), side, side, 1);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                EXPECT_THAT(texel(out, side, x, y), ElementsAre(248, 0, 0, 255)) << side;
    }
}

TEST(AtcDecode, ModesAndAlpha)
{
    // First colour 5:5:5 red; top bit set switches to the alternative mode, whose entry 0 is transparent
    // black.
    Bytes out(16 * 4);
    atitc_decode(colourBlock(0x7C00, 0x001F, 0).data(), out.data(), 4, 4, 1);
    EXPECT_THAT(texel(out, 4, 0, 0), ElementsAre(255, 0, 0, 255));
    atitc_decode(colourBlock(0x7C00, 0x001F, 3).data(), out.data(), 4, 4, 1);
    EXPECT_THAT(texel(out, 4, 0, 0), ElementsAre(0, 0, 255, 255));
    atitc_decode(colourBlock(0xFC00, 0x001F, 0).data(), out.data(), 4, 4, 1);
    EXPECT_THAT(texel(out, 4, 0, 0), ElementsAre(0, 0, 0, 0));
    atitc_decode(colourBlock(0xFC00, 0x001F, 2).data(), out.data(), 4, 4, 1);
    EXPECT_THAT(texel(out, 4, 0, 0), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(texel(out, 4, 3, 3), ElementsAre(0, 0, 0, 0));

    Bytes interpolated = {255, 0, 7, 0, 0, 0, 0, 0}; // first texel index 7 in the 8-value mode: a1
    const Bytes colour = colourBlock(0x7C00, 0, 0);
    interpolated.insert(interpolated.end(), colour.begin(), colour.end());
    atitc_decode(interpolated.data(), out.data(), 4, 4, 5);
    EXPECT_THAT(texel(out, 4, 0, 0), ElementsAre(255, 0, 0, 36)); // (1 x 255 + 6 x 0) / 7
    EXPECT_THAT(texel(out, 4, 1, 0), ElementsAre(255, 0, 0, 255));
}

TEST(EtcDecode, IndividualAndDifferentialModes)
{
    // Individual: left half 0x88, right half 0x44; table 0; indices 0 (+2) except texel (0,0) index 3 (-8).
    const Bytes individual = {0x84, 0x84, 0x84, 0x00, 0x00, 0x01, 0x00, 0x01};
    Bytes out(16 * 4);
    ASSERT_EQ(etc_decode_image(1, individual.data(), out.data(), 4, 4), 0);
    EXPECT_THAT(texel(out, 4, 0, 0), ElementsAre(128, 128, 128, 255));
    EXPECT_THAT(texel(out, 4, 1, 0), ElementsAre(138, 138, 138, 255));
    EXPECT_THAT(texel(out, 4, 3, 0), ElementsAre(70, 70, 70, 255));

    // Differential, flipped: base 16 (132) on top, 16 + 1 (140) below; table 1 for the bottom, index 1 (+17).
    const Bytes differential = {0x81, 0x81, 0x81, 0x07, 0xFF, 0xFF, 0x00, 0x00};
    ASSERT_EQ(etc_decode_image(1, differential.data(), out.data(), 4, 4), 0);
    // Index bits: msb set, lsb clear: index 2 (-a) for every texel.
    EXPECT_THAT(texel(out, 4, 0, 0), ElementsAre(130, 130, 130, 255)); // table 0: -2
    EXPECT_THAT(texel(out, 4, 0, 3), ElementsAre(135, 135, 135, 255)); // table 1: -5

    EXPECT_EQ(etc_decode_image(2, individual.data(), out.data(), 4, 4), -1);
}

TEST(EtcDecode, EdgeBlocksKeepOnlyVisibleTexels)
{
    std::vector<unsigned char> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.insert(blocks.end(), {0x84, 0x84, 0x84, 0x00, 0, 0, 0, 0});
    Bytes out(5 * 5 * 4 + 4, 0xAB);
    ASSERT_EQ(etc_decode_image(1, blocks.data(), out.data(), 5, 5), 0);
    EXPECT_THAT(texel(out, 5, 4, 4), ElementsAre(138, 138, 138, 255));
    EXPECT_THAT(Bytes(out.end() - 4, out.end()), ElementsAre(0xAB, 0xAB, 0xAB, 0xAB)); // nothing written past
}

TEST(PvrtcDecode, UniformBlocksAndPunchThrough)
{
    // Opaque colour A blue and colour B white in every block (the chain's minimum of 2 x 2 blocks).
    auto blocks = [](std::uint32_t modulation, std::uint32_t colours)
    {
        Bytes one;
        for (std::uint32_t word : {modulation, colours})
            for (int i = 0; i < 4; ++i)
                one.push_back((word >> (8 * i)) & 0xFF);
        Bytes all;
        for (int i = 0; i < 4; ++i)
            all.insert(all.end(), one.begin(), one.end());
        return all;
    };
    const std::uint32_t blueA = 0x8000 | 0x001E, whiteB = 0xFFFFu << 16;
    Bytes out(8 * 8 * 4);
    pvrtc_decode(blocks(0x00000000, whiteB | blueA).data(), 8, 8, out.data(), false);
    EXPECT_THAT(texel(out, 8, 5, 6), ElementsAre(0, 0, 255, 255));
    pvrtc_decode(blocks(0xFFFFFFFF, whiteB | blueA).data(), 8, 8, out.data(), false);
    EXPECT_THAT(texel(out, 8, 2, 1), ElementsAre(255, 255, 255, 255));
    // Punch-through mode: value 2 is half way with alpha 0.
    pvrtc_decode(blocks(0xAAAAAAAA, whiteB | blueA | 1).data(), 8, 8, out.data(), false);
    EXPECT_EQ(texel(out, 8, 0, 0)[3], 0);
    // 2-bit mode: modulation bit set gives colour B.
    Bytes out2(16 * 8 * 4);
    pvrtc_decode(blocks(0xFFFFFFFF, whiteB | blueA).data(), 16, 8, out2.data(), true);
    EXPECT_THAT(texel(out2, 16, 9, 3), ElementsAre(255, 255, 255, 255));
}

// ---- ASTC -----------------------------------------------------------------------------------------------

Bytes constantBlocks(int count, unsigned r, unsigned g, unsigned b, unsigned a)
{
    Bytes out;
    for (int i = 0; i < count; ++i)
    {
        out.insert(out.end(), {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        for (unsigned v : {r, g, b, a})
            out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF);
    }
    return out;
}

TEST(AstcDecode, GridLengthIsChecked)
{
    // 100 x 60 in 6 x 6 blocks: 17 x 10 blocks, 2720 bytes.
    const Bytes blocks = constantBlocks(170, 0xFFFF, 0, 0, 0xFFFF);
    Bytes out(100 * 60 * 4, 0);
    EXPECT_NE(astc_decompress_image(blocks.data(), 2719, out.data(), 100, 60, 6, 6), 0);
    ASSERT_EQ(astc_decompress_image(blocks.data(), 2720, out.data(), 100, 60, 6, 6), 0);
    EXPECT_THAT(texel(out, 100, 99, 59), ElementsAre(255, 0, 0, 255));
    // A footprint the codec does not know fails the decode.
    EXPECT_NE(astc_decompress_image(blocks.data(), blocks.size(), out.data(), 8, 8, 3, 3), 0);
}

TEST(AstcDecode, ConcurrentCallersGetTheirOwnPixelsWithAnyWorkerCount)
{
    auto* manager = astc_decompress_job_manager::get_instance();
    for (unsigned workers : {1u, 2u, 0u})
    {
        SCOPED_TRACE(workers);
        manager->set_worker_count(workers);
        EXPECT_GE(manager->worker_count(), 1u);
        const int side = 64;
        const Bytes red = constantBlocks(16 * 16, 0xFFFF, 0, 0, 0xFFFF);
        const Bytes blue = constantBlocks(16 * 16, 0, 0, 0xFFFF, 0x8080);
        std::vector<Bytes> outputs(4, Bytes(side * side * 4, 0));
        std::vector<int> results(4, -1);
        std::vector<std::thread> callers;
        for (int i = 0; i < 4; ++i)
            callers.emplace_back(
                [&, i]
                {
                    const Bytes& blocks = i % 2 == 0 ? red : blue;
                    for (int round = 0; round < 5 && results[i] != 1; ++round)
                        results[i] = astc_decompress_image(blocks.data(), blocks.size(), outputs[i].data(),
                                                           side, side, 4, 4) == 0
                                         ? 0
                                         : 1;
                });
        for (std::thread& caller : callers)
            caller.join();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(results[i], 0);
            const Bytes expected = i % 2 == 0 ? Bytes{255, 0, 0, 255} : Bytes{0, 0, 255, 128};
            for (int p = 0; p < side * side; p += 97)
                EXPECT_EQ(texel(outputs[i], side, p % side, p / side), expected) << i << " " << p;
        }
    }
    manager->set_worker_count(0);
}

} // namespace
} // namespace kiln

namespace kiln
{
namespace
{
TEST(PvrtcDecode, SidesThatAreNotPowersOfTwoStayInsideTheBlocks)
{
    // 12 x 12 at 4 bits: 3 x 3 blocks; the Morton order of such a grid would pass the ninth block.
    for (auto [width, height, twoBit] :
         {std::tuple{12, 12, false}, std::tuple{24, 20, true}, std::tuple{5, 3, false}})
    {
        const long long bytes = pvrtcImageBytes(width, height, twoBit);
        std::vector<unsigned char> blocks(static_cast<std::size_t>(bytes), 0x5A);
        std::vector<unsigned char> out(static_cast<std::size_t>(width) * height * 4);
        pvrtc_decode(blocks.data(), width, height, out.data(), twoBit);
        EXPECT_EQ(out[3], out[out.size() - 1]) << width; // uniform blocks give uniform alpha
    }
}
} // namespace
} // namespace kiln

namespace kiln
{
namespace
{
// Which mode a differential ETC2 block selects: 0 differential, 1 T, 2 H, 3 planar.
int etcMode(const Bytes& b)
{
    auto overflows = [](int byte)
    {
        const int base = byte >> 3, delta = (byte & 4) ? (byte & 7) - 8 : (byte & 7);
        return base + delta < 0 || base + delta > 31;
    };
    if (overflows(b[0]))
        return 1;
    if (overflows(b[1]))
        return 2;
    return overflows(b[2]) ? 3 : 0;
}

// Sets the bits that a mode leaves unused (`freeBits`, one mask per byte 0 to 3) so the block selects `mode`.
Bytes selectMode(Bytes block, const std::uint8_t (&freeBits)[4], int mode)
{
    std::vector<std::pair<int, int>> bits;
    for (int byte = 0; byte < 4; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            if (freeBits[byte] & (1 << bit))
                bits.push_back({byte, bit});
    for (unsigned combo = 0; combo < (1u << bits.size()); ++combo)
    {
        Bytes candidate = block;
        for (std::size_t k = 0; k < bits.size(); ++k)
            if (combo & (1u << k))
                candidate[bits[k].first] |= static_cast<unsigned char>(1 << bits[k].second);
        if (etcMode(candidate) == mode)
            return candidate;
    }
    ADD_FAILURE() << "no free-bit setting selects mode " << mode;
    return block;
}

TEST(EtcDecode, TAndHAndPlanarModes)
{
    Bytes out(16 * 4);
    // T mode: colour 1 = (4, 8, 12) x 17, colour 2 = (6, 6, 6) x 17 = 102, distance index 1 (6);
    // texel (0,0) index 0 (colour 1), (1,0) index 1 (colour 2 + d), (2,0) index 2 (colour 2), (3,0) index 3.
    {
        Bytes t = {static_cast<unsigned char>(((4 >> 2) << 3) | (4 & 3)),
                   0x8C,
                   0x66,
                   static_cast<unsigned char>(0x60 | 0x02 | 0x01),
                   0,
                   0,
                   0,
                   0};
        // Texels are numbered down the columns: (x, 0) is texel x * 4.
        const int indices[4] = {0, 1, 2, 3};
        std::uint32_t word = 0;
        for (int x = 0; x < 4; ++x)
        {
            const int i = x * 4;
            word |= static_cast<std::uint32_t>((indices[x] >> 1) & 1) << (i + 16);
            word |= static_cast<std::uint32_t>(indices[x] & 1) << i;
        }
        t[4] = word >> 24, t[5] = (word >> 16) & 0xFF, t[6] = (word >> 8) & 0xFF, t[7] = word & 0xFF;
        t = selectMode(t, {0xE4, 0, 0, 0}, 1);
        ASSERT_EQ(etc_decode_image(1, t.data(), out.data(), 4, 4), 0);
        EXPECT_THAT(texel(out, 4, 0, 0), ElementsAre(68, 136, 204, 255));
        EXPECT_THAT(texel(out, 4, 1, 0), ElementsAre(108, 108, 108, 255));
        EXPECT_THAT(texel(out, 4, 2, 0), ElementsAre(102, 102, 102, 255));
        EXPECT_THAT(texel(out, 4, 3, 0), ElementsAre(96, 96, 96, 255));
    }
    // H mode: colour 1 = (8, 8, 8) x 17 = 136, colour 2 = (4, 4, 4) x 17 = 68; colour 1 >= colour 2 adds 1
    // to the distance index (da = 0, db = 0): index 1, distance 6. Every texel index 0: colour 1 + d.
    {
        const int r1 = 8, g1 = 8, b1 = 8, r2 = 4, g2 = 4, b2 = 4;
        Bytes h = {static_cast<unsigned char>((r1 << 3) | (g1 >> 1)),
                   static_cast<unsigned char>(((g1 & 1) << 4) | (b1 & 8) | ((b1 >> 1) & 3)),
                   static_cast<unsigned char>(((b1 & 1) << 7) | (r2 << 3) | (g2 >> 1)),
                   static_cast<unsigned char>(((g2 & 1) << 7) | (b2 << 3) | 0x02),
                   0,
                   0,
                   0,
                   0};
        h = selectMode(h, {0x80, 0xE4, 0, 0}, 2);
        ASSERT_EQ(etc_decode_image(1, h.data(), out.data(), 4, 4), 0);
        EXPECT_THAT(texel(out, 4, 2, 2), ElementsAre(142, 142, 142, 255));
    }
    // Planar: origin (32, 64, 32), horizontal (48, 96, 48), vertical (16, 32, 16) in 6:7:6 bits.
    {
        const int ro = 32, go = 64, bo = 32, rh = 48, gh = 96, bh = 48, rv = 16, gv = 32, bv = 16;
        Bytes p = {static_cast<unsigned char>((ro << 1) | (go >> 6)),
                   static_cast<unsigned char>(((go & 63) << 1) | (bo >> 5)),
                   static_cast<unsigned char>((bo & 0x18) | ((bo >> 1) & 3)),
                   static_cast<unsigned char>(((bo & 1) << 7) | ((rh >> 1) << 2) | 0x02 | (rh & 1)),
                   static_cast<unsigned char>((gh << 1) | (bh >> 5)),
                   static_cast<unsigned char>(((bh & 31) << 3) | (rv >> 3)),
                   static_cast<unsigned char>(((rv & 7) << 5) | (gv >> 2)),
                   static_cast<unsigned char>(((gv & 3) << 6) | bv)};
        p = selectMode(p, {0x80, 0x80, 0xE4, 0}, 3);
        ASSERT_EQ(etc_decode_image(1, p.data(), out.data(), 4, 4), 0);
        auto e6 = [](int v) { return (v << 2) | (v >> 4); };
        auto e7 = [](int v) { return (v << 1) | (v >> 6); };
        const int o[3] = {e6(ro), e7(go), e6(bo)}, hh[3] = {e6(rh), e7(gh), e6(bh)},
                  vv[3] = {e6(rv), e7(gv), e6(bv)};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                Bytes expected(4, 255);
                for (int c = 0; c < 3; ++c)
                    expected[c] = static_cast<unsigned char>(
                        std::clamp((x * (hh[c] - o[c]) + y * (vv[c] - o[c]) + 4 * o[c] + 2) >> 2, 0, 255));
                EXPECT_EQ(texel(out, 4, x, y), expected) << x << "," << y;
            }
    }
}
} // namespace
} // namespace kiln

namespace kiln
{
namespace
{
// Packs the 2-bit values of an interpolated 8 x 4 block's checkerboard texels (x + y even) from a picture
// of its rows; '.' marks the texels that are not stored.
std::uint32_t checkerboardWord(const char* const (&rows)[4])
{
    std::uint32_t word = 0;
    int slot = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            if (((x + y) & 1) == 0)
                word |= static_cast<std::uint32_t>(rows[y][x] - '0') << (2 * slot++);
    return word;
}

void appendBlock(Bytes& out, std::uint32_t modulation, std::uint32_t colours)
{
    for (std::uint32_t word : {modulation, colours})
        for (int i = 0; i < 4; ++i)
            out.push_back((word >> (8 * i)) & 0xFF);
}

TEST(PvrtcDecode, TwoBitInterpolatedTexelsAverageTheirStoredNeighbours)
{
    // 16 x 8 at 2 bits: 2 x 2 blocks P (0,0), Q (1,0), R (0,1), S (1,1). Every block has colour A opaque
    // black and colour B opaque white, so each texel is grey floor((255 w + 4) / 8) for its weight w in
    // eighths: w 0, 2, 3, 4, 5, 6, 7, 8 give 0, 64, 96, 128, 159, 191, 223, 255. Stored values 0..3 weigh
    // 0, 3, 5, 8. Texels that are not stored average their stored neighbours: (l + r + u + d + 2) / 4,
    // (l + r + 1) / 2 or (u + d + 1) / 2, wrapping across block and image edges.
    // Mode bits: the low bit of texel (0,0) set means one direction only, and then the low bit of
    // texel (4,2) set means vertical; each of these texels keeps its high bit only (0 -> w 0, 1 -> w 8).
    const std::uint32_t black = 0x8000, white = 0xFFFFu << 16;
    // P, both directions: (0,0) = 2 has low bit 0, so it reads as 3 (w 8).
    const std::uint32_t p = checkerboardWord({"2.3.1.0.", ".1.2.3.1", "0.1.2.3.", ".3.0.1.2"});
    // Q, horizontal: (0,0) = 1 reads as 0; (4,2) = 2 has low bit 0 (horizontal) and reads as 3.
    const std::uint32_t q = checkerboardWord({"1.2.3.1.", ".0.3.2.3", "3.0.2.1.", ".2.1.0.3"});
    // R, direct 1-bit mode: row 0 = 0x33 (x 0, 1, 4, 5 set), rows 1 and 2 = 0xFF, 0x00, row 3 = 0xC3.
    const std::uint32_t r = 0xC300FF33;
    // S, vertical: (0,0) = 1 reads as 0; (4,2) = 1 has low bit 1 (vertical) and reads as 0.
    const std::uint32_t s = checkerboardWord({"1.0.2.1.", ".2.1.0.3", "1.3.1.2.", ".0.2.3.1"});
    // Twiddled order of a 2 x 2 grid: (0,0), (0,1), (1,0), (1,1).
    Bytes blocks;
    appendBlock(blocks, p, white | black | 1);
    appendBlock(blocks, r, white | black);
    appendBlock(blocks, q, white | black | 1);
    appendBlock(blocks, s, white | black | 1);
    ASSERT_EQ(static_cast<long long>(blocks.size()), pvrtcImageBytes(16, 8, true));

    struct Case
    {
        int x, y;
        int grey;
    };
    const std::vector<Case> cases = {
        // P: stored (0,0) reads as 3.
        {0, 0, 255},
        // P (1,0): l P(0,0) 8, r P(2,0) 8, u wraps to R(1,3) bit set 8, d P(1,1) 3: 29 / 4 = 7.
        {1, 0, 223},
        // P (0,1): l wraps to Q(7,1) 8, r P(1,1) 3, u P(0,0) 8, d P(0,2) 0: 21 / 4 = 5.
        {0, 1, 159},
        // P (5,2): l 5, r 8, u 8, d 3: 26 / 4 = 6.
        {5, 2, 191},
        // P (2,3): l P(1,3) 8, r P(3,3) 0, u P(2,2) 3, d R(2,0) bit clear 0: 13 / 4 = 3.
        {2, 3, 96},
        // Q: stored (0,0) reads as 0, stored (4,2) as 3.
        {8, 0, 0},
        {12, 2, 255},
        // Q (1,0): l Q(0,0) 0, r Q(2,0) 5: 6 / 2 = 3.
        {9, 0, 96},
        // Q (0,1): l P(7,1) 3, r Q(1,1) 0: 4 / 2 = 2 (both directions would give 3).
        {8, 1, 64},
        // Q (7,0): l Q(6,0) 3, r wraps to P(0,0) 8: 12 / 2 = 6.
        {15, 0, 191},
        // Q (5,2): l Q(4,2) 8, r Q(6,2) 3: 12 / 2 = 6.
        {13, 2, 191},
        // R is direct: (1,3) bit set, (3,3) clear.
        {1, 7, 255},
        {3, 7, 0},
        // S: stored (0,0) and (4,2) read as 0.
        {8, 4, 0},
        {12, 6, 0},
        // S (1,0): u Q(1,3) 5, d S(1,1) 5: 11 / 2 = 5 (horizontal would give 0).
        {9, 4, 159},
        // S (0,1): u S(0,0) 0, d S(0,2) 3: 4 / 2 = 2.
        {8, 5, 64},
        // S (4,1): u S(4,0) 5, d S(4,2) 0: 6 / 2 = 3.
        {12, 5, 96},
        // S (2,3): u S(2,2) 8, d wraps to Q(2,0) 5: 14 / 2 = 7.
        {10, 7, 223},
    };
    Bytes out(16 * 8 * 4, 0xEE);
    pvrtc_decode(blocks.data(), 16, 8, out.data(), true);
    for (const Case& c : cases)
    {
        const auto grey = static_cast<unsigned char>(c.grey);
        EXPECT_THAT(texel(out, 16, c.x, c.y), ElementsAre(grey, grey, grey, 255)) << c.x << "," << c.y;
    }
}
} // namespace
} // namespace kiln
