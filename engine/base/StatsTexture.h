#pragma once

#include <string>

namespace kiln
{

class Image;
class Texture2D;
class TextureCache;

// The statistics glyph image decoded into a new image (one reference, the caller releases it); null
// when it cannot be decoded. The image does not take the program's bytes over.
Image* newStatsGlyphImage();
// Makes the statistics glyph texture (16-bit RGBA 4-4-4-4) in the cache under the key and returns the
// cached texture; null without a cache or when the glyph image cannot be decoded. The director's
// default statistics texture maker.
Texture2D* makeStatsTexture(TextureCache* cache, const std::string& key);

} // namespace kiln
