#pragma once

#include <string>

namespace kiln
{

class Texture2D;

// The texture of an image file through the director's texture cache: the one cached under the file's
// full path, or a new one decoded from the file and cached there. Null when the file is missing or not
// an image (logged under the module prefix unless `quiet`). Borrowed: the cache holds it.
Texture2D* loadTextureFile(const std::string& imageFile, const char* prefix, bool quiet = false);

} // namespace kiln
