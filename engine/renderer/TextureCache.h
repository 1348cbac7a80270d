#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace kiln
{

class Image;
class Texture2D;

// Textures by key; the cache holds one reference on each.
class TextureCache : public Ref
{
public:
    TextureCache() = default;
    ~TextureCache() override;

    // Caches the texture under the key (retaining it) unless one is cached there; returns the cached one.
    Texture2D* addTextureForKey(Texture2D* texture, const std::string& key);
    // The texture cached under the key, or a new one made from the image (in the default pixel format, or
    // the given one) and cached there; null when no texture can be made from the image.
    Texture2D* addImageForKey(Image* image, const std::string& key);
    Texture2D* addImageForKey(Image* image, const std::string& key, backend::PixelFormat format);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    // Releases and forgets every texture whose reference count is 1.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }
    // A text report of the cached textures.
    std::string getCachedTextureInfo() const;
    // Stops the loader thread and waits for it (no loader thread runs yet).
    void stopLoader() { _quit = true; }
    void waitForQuit() { stopLoader(); }
    bool isQuitRequested() const { return _quit; }

private:
    std::map<std::string, Texture2D*> _textures;
    bool _quit = false;
};

} // namespace kiln
