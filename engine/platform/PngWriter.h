#pragma once

// PNG files of 8-bit pixels, for pictures of frames and test images (decoding is kiln::Image's).

#include <string>

#include "engine/base/Data.h"

namespace kiln
{

// Writes pixels of 4 channels (RGBA), 3 (RGB), 2 (grey and alpha) or 1 (grey), rows top first, as a PNG file;
// false (logged) when there are none or the file cannot be written (no partial file is left).
[[nodiscard]] bool writePng(const std::string& path, const unsigned char* pixels, int width, int height,
                            int channels = 4);
// The same from a buffer, refused when it holds fewer bytes than the size needs.
[[nodiscard]] bool writePng(const std::string& path, const Data& pixels, int width, int height,
                            int channels = 4);

} // namespace kiln
