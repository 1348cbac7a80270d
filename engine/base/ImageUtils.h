#pragma once

#include <string>
#include <string_view>

#include "engine/base/StatsTexture.h"

namespace kiln
{

class Image;
class Sprite;
class Texture2D;
class TextureCache;

// Makes makeStatsTexture the director's statistics texture maker again (it is the default).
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
