#pragma once

#include <cstdint>

namespace kiln
{

enum TgaStatus : int
{
    TGA_OK = 0,
    TGA_ERROR_FILE_OPEN = 1,
    TGA_ERROR_READING_FILE = 2,
    TGA_ERROR_INDEXED_COLOR = 3,
    TGA_ERROR_MEMORY = 4,
    TGA_ERROR_COMPRESSED_FILE = 5,
};

// A TGA file parsed from memory. Allocated with malloc by readTgaImage; the caller frees the record
// and, unless an image took them, the pixels.
struct TgaReadResult
{
    int status;
    std::uint8_t type;
    std::uint8_t pixelDepth;
    // Read unsigned: a TGA side is 0 to 65535.
    std::uint16_t width;
    std::uint16_t height;
    unsigned char* imageData;
    int flipped;
};

// Null when `data` is null. Pixels start after the header, the image ID and the colour map; rows come
// out in the file's bottom-up order whatever the descriptor says.
[[nodiscard]] TgaReadResult* readTgaImage(const unsigned char* data, long long length);

} // namespace kiln
