#pragma once

#include <string>

namespace kiln
{

class Texture2D;

// The texture of an image file through the director's texture cache: the one cached under the file's
// full path, or a new one decoded from the file and cached there. Null (logged) when the file is
// missing or no image. Borrowed: the cache holds it.
Texture2D* loadFontTexture(const std::string& imageFile);

} // namespace kiln
