#pragma once

#include <string>
#include <string_view>

#include "engine/renderer/backend/PixelFormat.h"

namespace kiln
{

class Logger;
class Texture2D;
class TextureCache;

// The texture of an image file through the cache: the one cached under the name as given, else the
// cache's `addImageWithPixelFormat` (cached under the full path; null, logged by the cache, when the file
// is missing or does not decode). Borrowed from the cache.
Texture2D* textureForFile(TextureCache* cache, std::string_view fileName, backend::PixelFormat format);

// The texture of an image file through the director's texture cache (`addImage`). Null when the file
// is missing or not an image, said once through the caller's log unless `quiet` (the cache logs a file
// that does not decode). Borrowed: the cache holds it.
Texture2D* loadTextureFile(const std::string& imageFile, const Logger& logger, bool quiet = false);

} // namespace kiln
