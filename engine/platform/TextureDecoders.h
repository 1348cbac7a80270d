#pragma once

#include <cstdint>

// Software decoders of block-compressed textures into 8-bit RGBA (R, G, B, A bytes; rows top to bottom,
// tightly packed). The output always has room for width x height x 4 bytes; blocks are row-major
// except PVRTC (twiddled). Blocks that cross the right or bottom edge decode their visible pixels.
namespace kiln
{

// Kind 1: ETC2 RGB (and ETC1) blocks of 8 bytes, opaque. Kind 3: ETC2 RGBA with EAC alpha, 16 bytes.
// Returns 0, or -1 for another kind.
int etc_decode_image(int kind, const unsigned char* blocks, unsigned char* output, int width, int height);

// Whole PVRTC level, 4 or 2 bits per pixel, with at least 2 blocks counted each way. `blocks` must
// hold max(w/4, 2) x max(h/4, 2) (4-bit) or max(w/8, 2) x max(h/4, 2) (2-bit) blocks of 8 bytes.
int pvrtc_decode(const unsigned char* blocks, int width, int height, unsigned char* output, bool twoBitMode);

// Kind 1 DXT1, 3 DXT3, 5 DXT5.
void s3tc_decode(const unsigned char* blocks, unsigned char* output, int width, int height, int kind);

// Kind 1 ATC RGB, 3 explicit alpha, 5 interpolated alpha.
void atitc_decode(const unsigned char* blocks, unsigned char* output, int width, int height, int kind);

// Bytes of block data each decoder reads for an image of that size.
long long etcImageBytes(int kind, int width, int height);
long long blockImageBytes(int bytesPerBlock, int width, int height);
long long pvrtcImageBytes(int width, int height, bool twoBitMode);

} // namespace kiln
