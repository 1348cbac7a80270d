/*
 * Checks ZipUtils against input built in memory: streams are deflated by zlib itself, wrapped in a
 * hand-made KLZ header where needed, and must inflate to the starting bytes. Failing calls must
 * leave a null out-pointer and return 0 for plain streams or -1 for KLZ files. Encrypted files are
 * made by running ZipUtils' own decipher routine over a plain file, so a key has to be set first.
 * That key is process-wide state, so the fixture clears it and its environment variable around
 * each test.
 */
#include "engine/base/ZipUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Data.h"

namespace
{
using kiln::ZipUtils;
using Bytes = std::vector<unsigned char>;

// Deflates with zlib (windowBits 15) or gzip (31) framing.
Bytes deflateBytes(const Bytes& input, int windowBits)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // With Z_FINISH, deflate returns Z_STREAM_END in a single call only if all the output fits.
    // The buffer is therefore sized from deflateBound, which must run after deflateInit2 to know
    // the framing, and is cut to total_out afterwards.
    Bytes out(deflateBound(&stream, input.size()) + 32);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Repeatable test data that compresses well without being constant. The i / 1000 term shifts the
// 256-byte cycle every 1000 bytes: byte 1000 is (7000 + 1) & 0xFF = 89, where the plain cycle
// would give 88.
Bytes patterned(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + i / 1000) & 0xFF);
    return bytes;
}

// An out-parameter for a block of the C allocator, freed with the test.
struct Owned
{
    unsigned char* bytes = nullptr;
    // A failed ASSERT returns from the test at once, so the block is released here and not at the
    // end of the test body. The pointer starts as null for calls that allocate nothing.
    ~Owned() { const kiln::MallocPtr<unsigned char> block(bytes); }
};

// Builds a KLZ file: a 16-byte header, then the stream. Bytes 0-3 are the signature, 4-5 the type,
// 6-7 the version, 8-11 zero and 12-15 the inflated length, with numbers high byte first. A length
// of 70000 (0x00011170) is written as 00 01 11 70.
Bytes klz(char signature, std::uint16_t type, std::uint16_t version, std::uint32_t length,
          const Bytes& stream)
{
    Bytes out = {'K', 'L', 'Z', static_cast<unsigned char>(signature)};
    out.push_back(static_cast<unsigned char>(type >> 8));
    out.push_back(static_cast<unsigned char>(type));
    out.push_back(static_cast<unsigned char>(version >> 8));
    out.push_back(static_cast<unsigned char>(version));
    out.insert(out.end(), {0, 0, 0, 0});
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(length >> shift));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// The cipher is an XOR with the keystream, so enciphering is the same routine as deciphering.
Bytes encipher(Bytes plain)
{
    // Enciphering starts at byte 12, so the length field is covered as well as the stream. The
    // division rounds down, which leaves one to three trailing bytes plain when the size is not a
    // multiple of 4. The file must hold at least 12 bytes, and a key must be set.
    const long long words = static_cast<long long>(plain.size() - 12) / 4;
    // The words are copied into a uint32_t vector and back because the byte vector is not a
    // uint32_t array and should not be accessed as one.
    std::vector<std::uint32_t> block(static_cast<std::size_t>(words));
    std::memcpy(block.data(), plain.data() + 12, block.size() * 4);
    EXPECT_TRUE(ZipUtils::decryptKLZData(block.data(), words));
    std::memcpy(plain.data() + 12, block.data(), block.size() * 4);
    // The fourth signature byte marks the file as encrypted; it lies before byte 12, so the cipher
    // never touches it.
    plain[3] = 'p';
    return plain;
}

class ZipUtilsTest : public ::testing::Test
{
protected:
    // Both sources of a key are cleared, the explicit one and the environment. With only one
    // cleared, a key from the shell or from an earlier test could reach tests that expect none.
    void SetUp() override
    {
        unsetenv("VELMORA_KLZ_KEY");
        ZipUtils::setKLZKey(std::nullopt);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(ZipUtilsTest, GzipAndZlibStreamsInflateToTheSameBytesBeyondTheHint)
{
    const Bytes original = patterned(1 << 20); // 1 MiB from a 256 KiB hint, and from tiny hints
    for (int windowBits : {15, 31})
    {
        const Bytes packed = deflateBytes(original, windowBits);
        // A hint far beyond what the stream can hold (a size read from a damaged file) allocates no more.
        for (long long hint : {ZipUtils::kDefaultInflateHint, 1LL, 0LL, -5LL, 1LL << 42, LLONG_MAX})
        {
            Owned out;
            const long long length = ZipUtils::inflateMemoryWithHint(
                packed.data(), static_cast<long long>(packed.size()), &out.bytes, hint);
            // Fatal on purpose: the memcmp below reads original.size() bytes, which is only valid
            // once the returned length is known to match.
            ASSERT_EQ(length, static_cast<long long>(original.size())) << windowBits << " hint " << hint;
            ASSERT_NE(out.bytes, nullptr);
            EXPECT_EQ(std::memcmp(out.bytes, original.data(), original.size()), 0);
        }
    }
}

TEST_F(ZipUtilsTest, DamagedStreamsGiveZeroAndNoBuffer)
{
    const Bytes packed = deflateBytes(patterned(5000), 31);
    Bytes corrupt = packed;
    // The damage sits in the middle, inside the compressed data, so the gzip header still looks
    // valid and the error only shows while inflating.
    corrupt[corrupt.size() / 2] ^= 0xFF;
    corrupt[corrupt.size() / 2 + 1] ^= 0x5A;
    const Bytes garbage = {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
    // Truncated input inflates correctly up to the cut, yet the result must still be 0: partial
    // output is dropped. The header-only case keeps exactly the 10 bytes of a gzip header and no
    // data.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"truncated", Bytes(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2))},
        {"header only", Bytes(packed.begin(), packed.begin() + 10)},
        {"garbage", garbage},
        {"corrupt", corrupt},
    };
    for (const auto& [name, input] : cases)
    {
        unsigned char* out = reinterpret_cast<unsigned char*>(&out); // must be reset to null
        EXPECT_EQ(ZipUtils::inflateMemory(input.data(), static_cast<long long>(input.size()), &out), 0)
            << name;
        EXPECT_EQ(out, nullptr) << name;
    }
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::inflateMemory(nullptr, 10, &out), 0);
    EXPECT_EQ(ZipUtils::inflateMemory(packed.data(), 0, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ZipUtilsTest, BufferKindsAreRecognisedByTheirSignatureAndLength)
{
    const Bytes klz16 = {'K', 'L', 'Z', '!', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes klzp16 = {'K', 'L', 'Z', 'p', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes klzx16 = {'K', 'L', 'Z', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // One byte short of the 16-byte header: the signature matches but the buffer must still be
    // rejected.
    const Bytes klz15(klz16.begin(), klz16.end() - 1);
    EXPECT_TRUE(ZipUtils::isKLZBuffer(klz16.data(), 16));
    EXPECT_TRUE(ZipUtils::isKLZBuffer(klzp16.data(), 16));
    EXPECT_FALSE(ZipUtils::isKLZBuffer(klzx16.data(), 16));
    EXPECT_FALSE(ZipUtils::isKLZBuffer(klz15.data(), 15));
    const unsigned char gzip[] = {0x1F, 0x8B};
    EXPECT_TRUE(ZipUtils::isGZipBuffer(gzip, 2));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(gzip, 1));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(nullptr, 2));
}

TEST_F(ZipUtilsTest, PlainKLZInflatesAndChecksItsHeader)
{
    const Bytes original = patterned(70000);
    const Bytes stream = deflateBytes(original, 15);
    const auto size = static_cast<std::uint32_t>(original.size());

    // The three accepted versions differ only in the header; the stream and the result are the
    // same.
    for (std::uint16_t version : {0, 1, 2})
    {
        const Bytes file = klz('!', 0, version, size, stream);
        Owned out;
        ASSERT_EQ(ZipUtils::inflateKLZBuffer(file.data(), static_cast<long long>(file.size()), &out.bytes),
                  static_cast<long long>(size));
        EXPECT_EQ(std::memcmp(out.bytes, original.data(), original.size()), 0);
    }

    // Each entry breaks one thing in an otherwise valid file. The length must match exactly: 69999
    // and 70001 both fail for a stream that inflates to 70000 bytes.
    const std::vector<std::pair<const char*, Bytes>> bad = {
        {"version 3", klz('!', 0, 3, size, stream)},
        {"type 1", klz('!', 1, 0, size, stream)},
        {"length too small", klz('!', 0, 0, size - 1, stream)},
        {"length too large", klz('!', 0, 0, size + 1, stream)},
        // More than deflate could ever hold in these few bytes: refused before allocating 4 GiB.
        {"length beyond the data", klz('!', 0, 0, 0xFFFFFFFFu, stream)},
        {"zero length", klz('!', 0, 0, 0, stream)},
        {"header only", klz('!', 0, 0, size, {})},
        {"truncated stream", klz('!', 0, 0, size, Bytes(stream.begin(), stream.begin() + 20))},
    };
    for (const auto& [name, file] : bad)
    {
        unsigned char* out = nullptr;
        EXPECT_EQ(ZipUtils::inflateKLZBuffer(file.data(), static_cast<long long>(file.size()), &out), -1)
            << name;
        EXPECT_EQ(out, nullptr) << name;
    }
}

TEST_F(ZipUtilsTest, EncryptedKLZNeedsTheConfiguredKey)
{
    const Bytes original = patterned(9000);
    const Bytes plainFile =
        klz('!', 0, 0, static_cast<std::uint32_t>(original.size()), deflateBytes(original, 15));

    // Without a key nothing can be deciphered.
    std::uint32_t word = 42;
    // Without a key the call reports false and leaves the word as it was, so a caller can tell
    // that nothing was deciphered.
    EXPECT_FALSE(ZipUtils::decryptKLZData(&word, 1));
    EXPECT_EQ(word, 42u);
    Bytes noKey = plainFile;
    // Only the signature changes; the body is still plain. The file is refused for its missing
    // key, even though its data would inflate.
    noKey[3] = 'p';
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::inflateKLZBuffer(noKey.data(), static_cast<long long>(noKey.size()), &out), -1);
    EXPECT_EQ(out, nullptr);

    ZipUtils::setKLZKey(ZipUtils::KLZKey{0x01234567u, 0x89ABCDEFu, 0xDEADBEEFu, 0x0BADF00Du});
    const Bytes encrypted = encipher(plainFile);
    // Guards against a cipher that does nothing, with which the round trip below would prove
    // little. The 64 bytes are the first 16 enciphered words.
    ASSERT_NE(std::memcmp(encrypted.data() + 12, plainFile.data() + 12, 64), 0);
    const Bytes before = encrypted;
    {
        Owned result;
        ASSERT_EQ(ZipUtils::inflateKLZBuffer(encrypted.data(), static_cast<long long>(encrypted.size()),
                                             &result.bytes),
                  static_cast<long long>(original.size()));
        EXPECT_EQ(std::memcmp(result.bytes, original.data(), original.size()), 0);
        EXPECT_EQ(encrypted, before); // the caller's bytes are not deciphered in place
    }

    // Another key deciphers garbage, which fails; so does a non-zero version.
    ZipUtils::setKLZKey(ZipUtils::KLZKey{1, 2, 3, 4});
    // The length field is enciphered too, so the wrong key garbles both the expected size and the
    // stream.
    EXPECT_EQ(ZipUtils::inflateKLZBuffer(encrypted.data(), static_cast<long long>(encrypted.size()), &out),
              -1);
    // The right key is restored so that the version is the only reason left for the next failure.
    ZipUtils::setKLZKey(ZipUtils::KLZKey{0x01234567u, 0x89ABCDEFu, 0xDEADBEEFu, 0x0BADF00Du});
    Bytes versioned = encrypted;
    // Byte 7 is the low byte of the version, outside the enciphered part, so it can be patched
    // directly. Version 1 is accepted in a plain file but not in an encrypted one.
    versioned[7] = 1;
    EXPECT_EQ(ZipUtils::inflateKLZBuffer(versioned.data(), static_cast<long long>(versioned.size()), &out),
              -1);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ZipUtilsTest, KeystreamCoversTheHeadThenEverySixtyFourthWord)
{
    ZipUtils::setKLZKey(ZipUtils::KLZKey{5, 6, 7, 8});
    // XOR with zero yields the keystream itself, so a word that is non-zero afterwards is one the
    // cipher touched.
    std::vector<std::uint32_t> zeros(2000, 0);
    ASSERT_TRUE(ZipUtils::decryptKLZData(zeros.data(), static_cast<long long>(zeros.size())));
    int changedHead = 0;
    for (std::size_t i = 0; i < 512; ++i)
        changedHead += zeros[i] != 0;
    // A keystream word may happen to be zero, so a few unchanged words among the 512 are
    // tolerated.
    EXPECT_GT(changedHead, 500);
    for (std::size_t i = 512; i < zeros.size(); ++i)
    {
        // Past the head, only indices divisible by 64 may change: 512, 576 and so on up to 1984.
        // Word 513, for example, must stay zero.
        if (i % 64 != 0)
        {
            EXPECT_EQ(zeros[i], 0u) << i;
        }
    }
    EXPECT_NE(zeros[512] | zeros[576] | zeros[640], 0u);
    // Applying it twice restores the words.
    ASSERT_TRUE(ZipUtils::decryptKLZData(zeros.data(), static_cast<long long>(zeros.size())));
    EXPECT_EQ(zeros, std::vector<std::uint32_t>(2000, 0));
}

TEST_F(ZipUtilsTest, KeyComesFromTheEnvironmentWhenNoneIsSet)
{
    // A key is exactly four numbers, decimal or 0x hexadecimal, with spaces allowed around them.
    // Each must fit 32 bits: 0xFFFFFFFF passes, while 4294967296 is one more and fails the whole
    // key.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1,2,3,4", true},
        {"0x10, 0x20 ,0xFFFFFFFF,7", true},
        {"1,2,3", false},
        {"1,2,3,4,5", false},
        {"1,2,x,4", false},
        {"1,2,-3,4", false},
        {"1,2,4294967296,4", false},
        {"", false},
    };
    for (const auto& [text, valid] : cases)
    {
        // The variable changes on every pass, so the test also requires getKLZKey to read it
        // afresh each time and not keep the first valid key.
        setenv("VELMORA_KLZ_KEY", text, 1);
        EXPECT_EQ(ZipUtils::getKLZKey().has_value(), valid) << text;
    }
    setenv("VELMORA_KLZ_KEY", "0x10,0x20,0xFFFFFFFF,7", 1);
    EXPECT_EQ(ZipUtils::getKLZKey(), (ZipUtils::KLZKey{0x10, 0x20, 0xFFFFFFFFu, 7}));
    // The environment still holds a valid key here, so this shows that an explicitly set key takes
    // precedence.
    ZipUtils::setKLZKey(ZipUtils::KLZKey{9, 9, 9, 9});
    EXPECT_EQ(ZipUtils::getKLZKey(), (ZipUtils::KLZKey{9, 9, 9, 9}));
}

} // namespace
