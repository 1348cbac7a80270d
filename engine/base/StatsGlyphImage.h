#pragma once

namespace kiln
{

// The frame-statistics glyph image: a PNG file (999 x 54, 8-bit RGBA) whose 12 x 32 cells hold
// consecutive characters from '.' on.
const unsigned char* statsGlyphImage();
// 28127.
long long statsGlyphImageSize();

} // namespace kiln
