/*
 * Formats into one static buffer that every call overwrites. Text goes to a fixed array first;
 * when it does not fit, a heap string takes over for good and the formatting is run a second time.
 */
#include "framework/Text/Printf.h"

#include <cstdio>
#include <string>

namespace QethGames::Text
{
namespace
{
constexpr std::size_t FixedCapacity = 1024;

struct FormatBuffer
{
    char fixed[FixedCapacity] = {};
    std::string* grown = nullptr; // program-lifetime, only grows
    char* data = fixed;
    std::size_t capacity = FixedCapacity;
};

FormatBuffer& GetBuffer()
{
    static FormatBuffer buffer;
    return buffer;
}

// Strictly above the value, so the terminating zero has room: 1024 gives 2048.
std::size_t NextPowerOfTwoAbove(std::size_t value)
{
    std::size_t result = 1;
    while (result <= value)
        result <<= 1;
    return result;
}
} // namespace

std::string_view VPrintf(const char* format, va_list arguments)
{
    if (format == nullptr)
        return {};
    FormatBuffer& buffer = GetBuffer();
    va_list again;
    // The first vsnprintf uses up its argument list, so the second pass needs its own copy.
    va_copy(again, arguments);
    const int length = std::vsnprintf(buffer.data, buffer.capacity, format, arguments);
    if (length < 0)
    {
        va_end(again);
        return {};
    }
    const auto needed = static_cast<std::size_t>(length);
    // vsnprintf returns the length without the terminator, so a length equal to the capacity was
    // already cut short.
    if (needed >= buffer.capacity)
    {
        const std::size_t capacity = NextPowerOfTwoAbove(needed);
        if (buffer.grown == nullptr)
            buffer.grown = new std::string();
        buffer.grown->assign(capacity, '\0');
        // Fetched again after assign, which may have moved the characters.
        buffer.data = buffer.grown->data();
        buffer.capacity = capacity;
        const int second = std::vsnprintf(buffer.data, buffer.capacity, format, again);
        va_end(again);
        if (second < 0 || static_cast<std::size_t>(second) >= buffer.capacity)
            return {};
        return {buffer.data, static_cast<std::size_t>(second)};
    }
    va_end(again);
    return {buffer.data, needed};
}

std::string_view Printf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string_view result = VPrintf(format, arguments);
    va_end(arguments);
    return result;
}

namespace Details
{
std::size_t GetPrintfCapacity()
{
    return GetBuffer().capacity;
}
} // namespace Details
} // namespace QethGames::Text
