#pragma once

#include <string>

#include "engine/math/Rect.h"

namespace kiln
{

class FontAtlas;
class Texture2D;
struct TTFConfig;

// Font atlases shared between labels, by a key built from exactly the parameters that make two atlases
// differ. The cache holds one reference of each atlas; the getters return it without adding one (the
// caller retains what it keeps), or null when the font or its atlas cannot be made. Main thread only.
class FontAtlasCache
{
public:
    [[nodiscard]] static FontAtlas* getAtlasForTTF(const TTFConfig& config);
    [[nodiscard]] static FontAtlas* getAtlasForFNT(const std::string& fntFile, const Rect& imageRect = Rect(),
                                                   bool imageRotated = false);
    // The font in a sprite frame of the frame cache: key "frameName fntFile".
    [[nodiscard]] static FontAtlas* getAtlasForFNT(const std::string& fntFile,
                                                   const std::string& spriteFrameName);
    [[nodiscard]] static FontAtlas* getAtlasForCharMap(const std::string& plistFile);
    [[nodiscard]] static FontAtlas* getAtlasForCharMap(Texture2D* texture, int itemWidth, int itemHeight,
                                                       int firstChar);
    [[nodiscard]] static FontAtlas* getAtlasForCharMap(const std::string& imageFile, int itemWidth,
                                                       int itemHeight, int firstChar);

    // Gives back one reference the caller holds; an atlas only the cache holds leaves the cache. False
    // for null.
    static bool releaseAtlas(FontAtlas* atlas);

    // Drops the cache's references. Atlases still held by labels are rebuilt (emptied, with the purge
    // and reset events) and no longer cached, so the next request builds a new one.
    static void purgeAll();
    // Lets go of the atlases that nothing but the cache holds; the next request builds a new one.
    static void removeUnusedAtlases();

    static std::size_t getCachedAtlasCount();
    // The bytes of the page textures of the cached atlases.
    static std::size_t getCachedAtlasBytes();

    // The cache keys of the requests.
    static std::string keyForTTF(const TTFConfig& config);
    static std::string keyForFNT(const std::string& fntFile, const Rect& imageRect);
};

} // namespace kiln
