#pragma once

// PKM header helpers (16-byte big-endian header: "PKM ", version, data type, padded and image sizes).
namespace kiln
{

// Valid version 1.0 (ETC1) and 2.0 (ETC2) headers: the padded sides are at least the image's and less
// than 4 more. False for fewer than 16 bytes.
bool pkm_etc1_is_valid(const unsigned char* data, long long length);
bool pkm_etc2_is_valid(const unsigned char* data, long long length);
unsigned pkm_etc1_get_width(const unsigned char* header);
unsigned pkm_etc1_get_height(const unsigned char* header);
unsigned pkm_etc2_get_width(const unsigned char* header);
unsigned pkm_etc2_get_height(const unsigned char* header);
// 1 RGB, 3 RGBA.
unsigned pkm_etc2_get_format(const unsigned char* header);

} // namespace kiln
