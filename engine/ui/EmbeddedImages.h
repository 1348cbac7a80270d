#pragma once

#include <string>
#include <string_view>

namespace kiln
{
class Sprite;
}

namespace kiln::ui
{

// Sprites of the small images the widgets carry as Base64 text of PNG files (scroll bar caps, page dots).
// Both answer an autoreleased sprite, or null (with a log line) when the text is no image.

// A new texture for every sprite.
Sprite* spriteFromEmbeddedImage(std::string_view base64);
// The texture cached under the key, decoded the first time.
Sprite* cachedSpriteFromEmbeddedImage(std::string_view base64, const std::string& key);

} // namespace kiln::ui
