#pragma once

#include <string>
#include <string_view>

namespace kiln
{

class Image;
class Sprite;
class Texture2D;
class TextureCache;

// The statistics glyph image decoded into a new image (one reference, the caller releases it); null
// when it cannot be decoded. The image does not take the program's bytes over.
Image* newStatsGlyphImage();
// Makes the statistics glyph texture (16-bit RGBA 4-4-4-4) in the cache under the key and returns the
// cached texture; null without a cache or when the glyph image cannot be decoded.
Texture2D* makeStatsTexture(TextureCache* cache, const std::string& key);
// Makes makeStatsTexture the director's statistics texture maker. The application calls it at launch.
void installStatsTextureMaker();

namespace utils
{

// A new texture (default pixel format) made from the Base64 text of an image file,
// as an autoreleased sprite covering it; null when the text does not decode to an image.
Sprite* spriteFromBase64Png(std::string_view base64);
// An autoreleased sprite of the texture cached under the key, made from the Base64 text of an image file
// and cached there first when absent; null when it is absent and the text does not decode to an image.
Sprite* cachedSpriteFromBase64Png(std::string_view base64, const std::string& key);

} // namespace utils

} // namespace kiln
