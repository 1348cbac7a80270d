// zlib, gzip and KLZ inflating, and the KLZ keystream. A declared length is checked against what deflate
// can expand to (about 1032 to 1) before anything is allocated. Outputs are built in kiln::Data and
// handed to the caller; the key is set or read under a lock, so any thread may call.

#include "engine/base/ZipUtils.h"

#include "engine/base/Data.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace kiln
{
namespace
{
constexpr int kKeystreamWords = 1024;
constexpr std::uint32_t kDelta = 0x9E3779B9u;
// Deflate cannot expand a stream by more than about 1032 to 1; the header's length is checked
// against that before anything is allocated.
constexpr long long kMaxDeflateRatio = 1032;
constexpr long long kRatioSlack = 64;

struct KeyState
{
    std::mutex mutex;
    std::optional<ZipUtils::KLZKey> key;
    std::optional<ZipUtils::KLZKey> keystreamKey;
    std::vector<std::uint32_t> keystream;
};

KeyState& keyState()
{
    static KeyState state;
    return state;
}

bool parseKeyPart(const std::string& text, std::uint32_t& out)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value > 0xFFFFFFFFull || text[0] == '-')
        return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

std::optional<ZipUtils::KLZKey> keyFromEnvironment()
{
    const char* text = std::getenv("VELMORA_KLZ_KEY");
    if (text == nullptr)
        return std::nullopt;
    ZipUtils::KLZKey key{};
    std::string rest(text);
    for (int i = 0; i < 4; ++i)
    {
        const auto comma = rest.find(',');
        if ((i < 3) == (comma == std::string::npos))
            return std::nullopt;
        std::string part = i < 3 ? rest.substr(0, comma) : rest;
        // Blanks around the parts are allowed.
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.erase(part.begin());
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
            part.pop_back();
        if (!parseKeyPart(part, key[static_cast<std::size_t>(i)]))
            return std::nullopt;
        if (i < 3)
            rest = rest.substr(comma + 1);
    }
    return key;
}

// Corrected Block TEA over the whole block, six cycles.
void xxteaEncrypt(std::uint32_t* v, std::size_t n, const ZipUtils::KLZKey& key)
{
    std::uint32_t y = 0;
    std::uint32_t z = v[n - 1];
    std::uint32_t sum = 0;
    for (int rounds = 6; rounds > 0; --rounds)
    {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3u;
        std::size_t p = 0;
        auto mx = [&](std::size_t index) {
            return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^
                   ((sum ^ y) + (key[(index & 3u) ^ e] ^ z));
        };
        for (; p < n - 1; ++p)
        {
            y = v[p + 1];
            z = v[p] += mx(p);
        }
        y = v[0];
        z = v[n - 1] += mx(p);
    }
}

// The keystream of the current key, built on first use and rebuilt when the key changes. Returns
// false when there is no key.
bool currentKeystream(std::vector<std::uint32_t>& out)
{
    KeyState& state = keyState();
    std::lock_guard<std::mutex> lock(state.mutex);
    const std::optional<ZipUtils::KLZKey> key = state.key ? state.key : keyFromEnvironment();
    if (!key)
        return false;
    if (state.keystreamKey != key)
    {
        state.keystream.assign(kKeystreamWords, 0);
        // Fixed initial content; the tool that encrypts such files starts from the same block.
        for (int i = 0; i < kKeystreamWords; ++i)
            state.keystream[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
        xxteaEncrypt(state.keystream.data(), state.keystream.size(), *key);
        state.keystreamKey = key;
    }
    out = state.keystream;
    return true;
}

std::uint32_t readBigEndian32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

std::uint16_t readBigEndian16(const unsigned char* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// An inflate stream, ended with its owner.
struct InflateStream
{
    InflateStream() { open = inflateInit2(&stream, 15 + 32) == Z_OK; }
    ~InflateStream()
    {
        if (open)
            inflateEnd(&stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    z_stream stream{};
    bool open = false;
};
} // namespace

void ZipUtils::setKLZKey(std::optional<KLZKey> key)
{
    KeyState& state = keyState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.key = key;
}

std::optional<ZipUtils::KLZKey> ZipUtils::getKLZKey()
{
    KeyState& state = keyState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.key ? state.key : keyFromEnvironment();
}

long long ZipUtils::inflateMemory(const unsigned char* in, long long inLength, unsigned char** out)
{
    return inflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

long long ZipUtils::inflateMemoryWithHint(const unsigned char* in, long long inLength, unsigned char** out,
                                          long long outLengthHint)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (in == nullptr || inLength <= 0)
        return 0;

    // A hint of zero or less would never grow by doubling. Hints come from data (a layer's size), so the
    // first buffer is never larger than the stream can inflate to; doubling still follows a bigger output.
    const long long most = inLength > (LLONG_MAX - kRatioSlack) / kMaxDeflateRatio
                               ? LLONG_MAX
                               : inLength * kMaxDeflateRatio + kRatioSlack;
    std::size_t bufferSize =
        outLengthHint > 0 ? static_cast<std::size_t>(std::min(outLengthHint, most)) : 1024;
    Data buffer;
    if (buffer.resize(static_cast<long long>(bufferSize)) == nullptr)
        return 0;

    InflateStream inflater;
    if (!inflater.open)
        return 0;
    z_stream& stream = inflater.stream;

    const unsigned char* input = in;
    std::size_t inputLeft = static_cast<std::size_t>(inLength);
    std::size_t produced = 0;
    bool ok = false;
    for (;;)
    {
        if (stream.avail_in == 0 && inputLeft > 0)
        {
            const std::size_t chunk = inputLeft > UINT_MAX ? UINT_MAX : inputLeft;
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = static_cast<uInt>(chunk);
            input += chunk;
            inputLeft -= chunk;
        }
        if (produced == bufferSize)
        {
            if (bufferSize > static_cast<std::size_t>(LLONG_MAX) / 2)
                break;
            const auto grownSize = static_cast<long long>(bufferSize * 2);
            if (buffer.resize(grownSize) == nullptr || buffer.getSize() != grownSize)
                break;
            bufferSize *= 2;
        }
        const std::size_t space = bufferSize - produced;
        const uInt step = space > UINT_MAX ? UINT_MAX : static_cast<uInt>(space);
        stream.next_out = buffer.getBytes() + produced;
        stream.avail_out = step;
        const int result = inflate(&stream, Z_NO_FLUSH);
        produced += step - stream.avail_out;
        if (result == Z_STREAM_END)
        {
            ok = true;
            break;
        }
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR ||
            result == Z_STREAM_ERROR)
            break;
        // Output space left over while the stream has not ended: the input ran out early.
        if (stream.avail_out != 0 && stream.avail_in == 0 && inputLeft == 0)
            break;
    }
    if (!ok)
        return 0;
    *out = buffer.takeBuffer();
    return static_cast<long long>(produced);
}

bool ZipUtils::isGZipBuffer(const unsigned char* buffer, long long length)
{
    return buffer != nullptr && length >= 2 && buffer[0] == 0x1F && buffer[1] == 0x8B;
}

bool ZipUtils::isKLZBuffer(const unsigned char* buffer, long long length)
{
    return buffer != nullptr && length >= kKLZHeaderSize && buffer[0] == 'K' && buffer[1] == 'L' &&
           buffer[2] == 'Z' && (buffer[3] == '!' || buffer[3] == 'p');
}

bool ZipUtils::decryptKLZData(std::uint32_t* data, long long count)
{
    if (data == nullptr || count <= 0)
        return count == 0;
    std::vector<std::uint32_t> keystream;
    if (!currentKeystream(keystream))
        return false;
    std::size_t k = 0;
    const long long head = count < 512 ? count : 512;
    for (long long i = 0; i < head; ++i)
    {
        data[i] ^= keystream[k];
        k = (k + 1) % kKeystreamWords;
    }
    for (long long i = 512; i < count; i += 64)
    {
        data[i] ^= keystream[k];
        k = (k + 1) % kKeystreamWords;
    }
    return true;
}

long long ZipUtils::inflateKLZBuffer(const unsigned char* buffer, long long length, unsigned char** out)
{
    if (out == nullptr)
        return -1;
    *out = nullptr;
    if (!isKLZBuffer(buffer, length))
        return -1;

    const bool encrypted = buffer[3] == 'p';
    const std::uint16_t type = readBigEndian16(buffer + 4);
    const std::uint16_t version = readBigEndian16(buffer + 6);
    if (type != 0 || (encrypted ? version != 0 : version > 2))
        return -1;

    // Encrypted data is deciphered in a copy, so the caller's bytes stay as they are.
    std::vector<unsigned char> plain;
    const unsigned char* source = buffer;
    if (encrypted)
    {
        const long long words = (length - 12) / 4;
        std::vector<std::uint32_t> block(static_cast<std::size_t>(words));
        std::memcpy(block.data(), buffer + 12, static_cast<std::size_t>(words) * 4);
        if (!decryptKLZData(block.data(), words))
            return -1;
        plain.assign(buffer, buffer + length);
        std::memcpy(plain.data() + 12, block.data(), static_cast<std::size_t>(words) * 4);
        source = plain.data();
    }

    const std::uint32_t expected = readBigEndian32(source + 12);
    const long long compressed = length - kKLZHeaderSize;
    if (expected == 0 || compressed <= 0 ||
        static_cast<long long>(expected) > compressed * kMaxDeflateRatio + kRatioSlack)
        return -1;

    Data result;
    if (result.resize(expected) == nullptr)
        return -1;
    uLongf produced = expected;
    const int status =
        uncompress(result.getBytes(), &produced, source + kKLZHeaderSize, static_cast<uLong>(compressed));
    if (status != Z_OK || produced != expected)
        return -1;
    *out = result.takeBuffer();
    return static_cast<long long>(expected);
}

} // namespace kiln
