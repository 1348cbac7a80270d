/*
 * Checks the small base helpers against fixed tables and boundary values: Base64 decoding,
 * power-of-two rounding, blend factor mapping, wall clocks and random numbers. The clock and the
 * random engine are state shared by their callers, so the tests that alter them put back the
 * system clock or a random seed. The Base64 tests cover both decoding into a caller's buffer and
 * decoding into an allocated one, which treat unpadded text differently.
 */
#include "engine/base/Base64.h"
#include "engine/base/BaseUtils.h"
#include "engine/base/Data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace kiln;

TEST(Base64, DecodeIntoStopsAtPaddingAndForeignCharacters)
{
    struct Case
    {
        const char* text;
        std::string expected;
    };
    // Only whole bytes are written. "TWE" carries 18 bits and gives two bytes, while a lone "T"
    // carries 6 and gives none. A newline or space ends decoding, so the second group after it is
    // ignored. "+/+/" covers the alphabet's last two values, 62 and 63, which pack into fb ff bf.
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWE", "Ma"},
        {"TWFuTQ", "ManM"},
        {"TWFu\nTWFu", "Man"},
        {"TWFu TWFu", "Man"},
        {"T", ""},
        {"", ""},
        {"SGVsbG8sIHdvcmxkIQ==", "Hello, world!"},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const Case& c : cases)
    {
        unsigned char out[64] = {};
        const std::size_t length = std::strlen(c.text);
        // Checked before decoding, so that a longer case added to the table stops here instead of
        // overrunning the buffer.
        ASSERT_LE(base64DecodedCapacity(length), sizeof(out));
        const std::size_t written = base64DecodeInto(out, c.text, length);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), written), c.expected) << c.text;
    }
    // The length bounds the read: no terminator needed.
    unsigned char out[8] = {};
    // Four of the eight characters give 3 bytes; reading on to the terminator would give 6.
    EXPECT_EQ(base64DecodeInto(out, "TWFuTWFu", 4), 3u);
}

TEST(Base64, DecodeAllocates)
{
    // A non-null marker that is never dereferenced: finding null afterwards proves that the failed
    // call wrote the pointer.
    unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
    // Three unpadded characters are refused here, although base64DecodeInto accepts such a text
    // above.
    EXPECT_EQ(base64Decode("TWF", 3, &buffer), 0u);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(base64Decode("====", 4, &buffer), 0u);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(base64Decode(nullptr, 8, &buffer), 0u);

    ASSERT_EQ(base64Decode("SGVsbG8=", 8, &buffer), 5u);
    // The decoded buffer belongs to the caller, so it is handed to an owner before the comparison.
    const MallocPtr<unsigned char> decoded(buffer);
    EXPECT_EQ(std::memcmp(buffer, "Hello", 5), 0);
}

TEST(BaseUtils, NextPowerOfTwo)
{
    struct Case
    {
        std::uint32_t in, out;
    };
    // A power of two maps to itself and other values round up, as 1025 does to 2048. Above
    // 0x80000000 the next power does not fit in 32 bits, and the result is 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{1024, 1024}, Case{1025, 2048},
                         Case{0x80000000u, 0x80000000u}, Case{0x80000001u, 0}})
        EXPECT_EQ(utils::nextPOT(c.in), c.out) << c.in;
}

TEST(BaseUtils, BlendFactorMapping)
{
    struct Case
    {
        int gl, backend, back;
    };
    // Each row holds the GL value, the backend value it maps to, and the GL value that comes back.
    // The mapping does not round-trip everywhere: 32771 becomes 10 and 32772 becomes 12, but both
    // return as 1.
    const Case table[] = {{0, 0, 0},      {1, 1, 1},      {768, 2, 768},  {769, 3, 769},     {770, 4, 770},
                          {771, 5, 771},  {774, 6, 774},  {775, 7, 775},  {772, 8, 772},     {773, 9, 773},
                          {32771, 10, 1}, {776, 11, 776}, {32772, 12, 1}, {32773, 13, 32773}};
    for (const Case& c : table)
    {
        EXPECT_EQ(utils::toBackendBlendFactor(c.gl), c.backend) << c.gl;
        EXPECT_EQ(utils::toGLBlendFactor(c.backend), c.back) << c.backend;
    }
    // Values outside the table fall back to 1 in both directions; 14 is the first backend value
    // past its end.
    EXPECT_EQ(utils::toBackendBlendFactor(12345), 1);
    EXPECT_EQ(utils::toGLBlendFactor(14), 1);
    EXPECT_EQ(utils::toGLBlendFactor(-3), 1);
}

TEST(BaseUtils, ClocksReadTheInjectedWallClock)
{
    utils::setWallClock([] { return utils::WallClockTime{1700000000, 123456}; });
    // The injected time is seconds plus microseconds. The millisecond clock drops the remainder:
    // 123456 microseconds contribute 123.
    EXPECT_DOUBLE_EQ(utils::secondsNow(), 1700000000.123456);
    EXPECT_EQ(utils::millisecondsNow(), 1700000000123LL);
    // Reset, the clocks read the system clock again.
    utils::resetWallClock();
    const auto systemMilliseconds = []
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // Bracketing the call between two system readings avoids a tolerance. Equal values are allowed
    // because all three can fall in the same millisecond.
    const long long before = systemMilliseconds();
    const long long now = utils::millisecondsNow();
    const long long after = systemMilliseconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

TEST(BaseUtils, RandomEngineIsSharedAndRangesHold)
{
    std::mt19937& engine = utils::getRandomEngine();
    EXPECT_EQ(&engine, &utils::getRandomEngine());
    // The shared engine has the published parameters: the 10000th output after the default seed.
    engine.seed(std::mt19937::default_seed);
    engine.discard(9999);
    EXPECT_EQ(engine(), 4123659995u);
    // The helpers draw from it: the same seed gives the same values.
    const auto draw = [&]
    {
        engine.seed(20240301u);
        std::vector<double> values;
        for (int i = 0; i < 8; ++i)
        {
            values.push_back(utils::randomFloat(0.0f, 1000.0f));
            values.push_back(utils::randomInt(0, 1000000));
        }
        return values;
    };
    const std::vector<double> first = draw();
    EXPECT_EQ(draw(), first);
    // Repeatability alone would also hold for a helper that returned a constant, so the sixteen
    // draws must not all be equal.
    EXPECT_NE(std::set<double>(first.begin(), first.end()).size(), 1u);
    // Leaves the shared engine in a varied state, so the range checks below do not repeat one
    // fixed sequence.
    engine.seed(std::random_device{}());

    for (int i = 0; i < 1000; ++i)
    {
        const float f = utils::randomFloat(5.0f, 2.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 5.0f);
        const int n = utils::randomInt(-3, 3);
        EXPECT_GE(n, -3);
        EXPECT_LE(n, 3);
    }
    // An inverted range gives values between its ends. The widest ranges saturate instead of overflowing
    // (an overflowing conversion stops the sanitized build).
    for (int i = 0; i < 1000; ++i)
    {
        const int inverted = utils::randomInt(5, 2);
        EXPECT_GE(inverted, 2);
        EXPECT_LE(inverted, 5);
        // Any int is a valid answer over the full range, so the result is discarded and only the
        // conversion is exercised.
        static_cast<void>(utils::randomInt(2147483647, -2147483647 - 1));
        static_cast<void>(utils::randomInt(-2147483647 - 1, 2147483647));
    }
    EXPECT_EQ(utils::randomInt(7, 7), 7);
}
