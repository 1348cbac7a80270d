#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kiln
{

// Stateless helpers that turn compressed memory blocks (zlib, gzip, KLZ) into plain bytes. An output
// buffer stored in *out is a block of the C allocator that the caller owns: free it, or hand it to
// kiln::Data::adoptBytes. On failure *out is null and nothing is left to free. Any thread may call
// them; the key setting is guarded.
class ZipUtils
{
public:
    // The 128-bit key of encrypted ("KLZp") data, as four 32-bit parts. It is a setting: nothing in
    // the engine carries a built-in key, so encrypted data fails until a key is set here or through
    // the environment variable VELMORA_KLZ_KEY ("k0,k1,k2,k3", decimal or 0x-prefixed hexadecimal).
    using KLZKey = std::array<std::uint32_t, 4>;

    static constexpr long long kDefaultInflateHint = 262144;
    static constexpr int kKLZHeaderSize = 16;

    // Inflates a zlib or gzip stream (the header decides). Returns the output length and stores a
    // new buffer in *out; on any failure returns 0 and *out is null. The first buffer holds the hint
    // (capped by what the input can inflate to) and doubles as needed.
    [[nodiscard]] static long long inflateMemory(const unsigned char* in, long long inLength,
                                                 unsigned char** out);
    [[nodiscard]] static long long inflateMemoryWithHint(const unsigned char* in, long long inLength,
                                                         unsigned char** out, long long outLengthHint);

    static bool isGZipBuffer(const unsigned char* buffer, long long length);
    static bool isKLZBuffer(const unsigned char* buffer, long long length);

    // Inflates a KLZ buffer ("KLZ!" plain, "KLZp" encrypted). Returns the uncompressed length, or -1
    // (the failure value of this interface, unlike inflateMemory's 0) with *out null on failure. The
    // input is never modified.
    [[nodiscard]] static long long inflateKLZBuffer(const unsigned char* buffer, long long length,
                                                    unsigned char** out);

    // Decrypts words in place with the keystream of the configured key. Returns false (and leaves
    // the words untouched) when no key is configured.
    [[nodiscard]] static bool decryptKLZData(std::uint32_t* data, long long count);

    // Key setting. A key set here wins; without one (or after setKLZKey(std::nullopt)) the key comes
    // from VELMORA_KLZ_KEY when that holds four valid parts, else there is none.
    static void setKLZKey(std::optional<KLZKey> key);
    static std::optional<KLZKey> getKLZKey();
};

} // namespace kiln
