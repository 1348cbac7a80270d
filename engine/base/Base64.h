#pragma once

#include <cstddef>

namespace kiln
{

// Decodes into a buffer of at least base64DecodedCapacity(length) bytes; stops at the end, at the first
// "=" or at the first character outside the alphabet. Returns the number of bytes written.
std::size_t base64DecodeInto(unsigned char* out, const char* text, std::size_t length);
// The output room decoding length characters may need.
std::size_t base64DecodedCapacity(std::size_t length);
// Allocates (with malloc; the caller frees) and decodes. Texts shorter than 4 characters, and texts that
// decode to nothing, give 0 and a null buffer.
std::size_t base64Decode(const char* text, std::size_t length, unsigned char** out);

} // namespace kiln
