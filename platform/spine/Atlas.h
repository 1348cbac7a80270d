#pragma once

// Texture atlases: pages (one image each, with its filters and wraps) cut into named regions. The text
// format is described in this folder's README. Textures are made by the host's loader: the runtime only
// hands it each page and the page image's path.

#include <string_view>
#include <vector>

#include "platform/spine/Containers.h"
#include "platform/spine/Extension.h"

namespace spine
{

enum class TextureFilter
{
    Unknown,
    Nearest,
    Linear,
    MipMap,
    MipMapNearestNearest,
    MipMapLinearNearest,
    MipMapNearestLinear,
    MipMapLinearLinear,
};

enum class TextureWrap
{
    MirroredRepeat,
    ClampToEdge,
    Repeat,
};

// One image of an atlas; the loader hangs its texture on the page as renderer object and writes the
// texture's size.
class AtlasPage : public SpineObject, public HasRendererObject
{
public:
    explicit AtlasPage(const String& pageName) : name(pageName) {}

    String name;
    // The image next to the atlas file; empty when the name was refused (absolute, or with a ".." step).
    String texturePath;
    TextureFilter minFilter = TextureFilter::Nearest;
    TextureFilter magFilter = TextureFilter::Nearest;
    TextureWrap uWrap = TextureWrap::ClampToEdge;
    TextureWrap vWrap = TextureWrap::ClampToEdge;
    int width = 0;
    int height = 0;
};

class AtlasRegion : public SpineObject
{
public:
    AtlasPage* page = nullptr;
    String name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Texture coordinates of the packed rectangle (v from the top of the page).
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
    // The whitespace trimmed off: offsets of the packed image in the original one.
    int offsetX = 0;
    int offsetY = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    // Packed turned a quarter clockwise.
    bool rotate = false;
};

class TextureLoader
{
public:
    virtual ~TextureLoader() = default;
    virtual void load(AtlasPage& page, const String& path) = 0;
    virtual void unload(void* texture) = 0;
};

class Atlas : public SpineObject
{
public:
    // Reads the atlas file through the extension; with a loader and `createTexture`, each page's image is
    // loaded. A file that cannot be read gives an empty atlas.
    Atlas(const String& path, TextureLoader* textureLoader, bool createTexture = true);
    // The same over text in memory, page images relative to `folder` ("" or ending in '/').
    Atlas(const char* text, int length, const String& folder, TextureLoader* textureLoader,
          bool createTexture = true);
    // Has the loader unload every page's texture.
    ~Atlas() override;

    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // The first region of that name, or null.
    AtlasRegion* findRegion(const String& name) const;
    const std::vector<Owned<AtlasPage>>& getPages() const { return _pages; }
    const std::vector<Owned<AtlasRegion>>& getRegions() const { return _regions; }

private:
    void load(std::string_view text, const String& folder, bool createTexture);

    std::vector<Owned<AtlasPage>> _pages;
    std::vector<Owned<AtlasRegion>> _regions;
    TextureLoader* _textureLoader;
};

} // namespace spine
