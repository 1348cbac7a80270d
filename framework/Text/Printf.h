#pragma once

#include <cstdarg>
#include <cstddef>
#include <string_view>

namespace QethGames::Text
{
// Formats like vsnprintf into one buffer shared by all calls. The returned view stays valid until the
// next call; an empty view means formatting failed. Texts shorter than 1024 bytes allocate nothing.
std::string_view Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string_view VPrintf(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));

namespace Details
{
// Current capacity of the shared buffer (1024 until a longer text needed more).
std::size_t GetPrintfCapacity();
} // namespace Details
} // namespace QethGames::Text
