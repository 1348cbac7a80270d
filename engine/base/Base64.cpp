/*
 * Turns Base64 text into bytes, packing four characters of six bits into three bytes. The
 * allocating function sizes its buffer with the capacity function and lets the in-place decoder
 * fill it.
 */
#include "engine/base/Base64.h"

#include <cstdlib>

#include "engine/base/Data.h"

namespace kiln
{

namespace
{
// The value of a character of the alphabet, or -1.
int sextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

std::size_t base64DecodedCapacity(std::size_t length)
{
    // Two leftover characters give one byte and three give two: length 7 needs 3 + 2 = 5. One
    // leftover gives none.
    const std::size_t remainder = length % 4;
    return length / 4 * 3 + (remainder == 0 ? 0 : remainder - 1);
}

std::size_t base64DecodeInto(unsigned char* out, const char* text, std::size_t length)
{
    if (text == nullptr || out == nullptr)
        return 0;
    std::size_t written = 0;
    unsigned int group = 0;
    int characters = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const int value = sextetOf(text[i]);
        // Line breaks and spaces end the decoding too, as they are outside the alphabet.
        if (value < 0)
            break;
        // "TWFu" has the values 19, 22, 5 and 46, which pack to 0x4D616E, the bytes of "Man".
        group = (group << 6) | static_cast<unsigned int>(value);
        if (++characters == 4)
        {
            out[written++] = static_cast<unsigned char>(group >> 16);
            out[written++] = static_cast<unsigned char>(group >> 8);
            out[written++] = static_cast<unsigned char>(group);
            group = 0;
            characters = 0;
        }
    }
    // Two characters carry 12 bits, so the low 4 are dropped: "TQ" gives 1232, and 1232 >> 4 is
    // 77, "M". A single leftover character is ignored.
    if (characters == 2)
    {
        out[written++] = static_cast<unsigned char>(group >> 4);
    }
    else if (characters == 3)
    {
        out[written++] = static_cast<unsigned char>(group >> 10);
        out[written++] = static_cast<unsigned char>(group >> 2);
    }
    return written;
}

std::size_t base64Decode(const char* text, std::size_t length, unsigned char** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (text == nullptr || length < 4)
        return 0;
    MallocPtr<unsigned char> buffer = allocateBlock<unsigned char>(base64DecodedCapacity(length));
    if (buffer == nullptr)
        return 0;
    const std::size_t written = base64DecodeInto(buffer.get(), text, length);
    if (written == 0)
        return 0;
    *out = buffer.release();
    return written;
}

} // namespace kiln
