#pragma once

#include <string_view>

#include "engine/renderer/backend/PixelFormat.h"

namespace kiln
{

class Texture2D;
class TextureCache;

// The texture of an image file through the cache: the one cached under the name as given or under its
// full path, else one decoded from the file and cached under the full path. Null (nothing logged here)
// when the file is missing or does not decode. Borrowed from the cache.
Texture2D* textureForFile(TextureCache* cache, std::string_view fileName, backend::PixelFormat format);

} // namespace kiln
