/*
 * Builds a text key from the parameters of a request, looks it up in one static map and, on a
 * miss, makes the font, lets it create its atlas and stores that. The getters all go through
 * atlasFor and differ only in their key and in the font they make. The reference count drives the
 * clean-up: a count of 1 on a cached atlas means that only the map still holds it. Callers
 * therefore have to retain an atlas they keep, or removeUnusedAtlases may destroy it.
 */
#include "engine/2d/FontAtlasCache.h"

#include <unordered_map>
#include <utility>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontCharMap.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringUtils.h"

namespace kiln
{

namespace
{

std::unordered_map<std::string, RefPtr<FontAtlas>>& atlases()
{
    // Created on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::unordered_map<std::string, RefPtr<FontAtlas>> cache;
    return cache;
}

// The cached atlas of the key, or the atlas of the font that `makeFont` returns, cached.
template <typename MakeFont> FontAtlas* atlasFor(const std::string& key, MakeFont&& makeFont)
{
    auto& cache = atlases();
    if (const auto found = cache.find(key); found != cache.end())
        return found->second.get();
    // Runs only on a miss. A font or atlas that cannot be made is not cached, so the next request
    // with the same key tries again.
    Font* font = makeFont();
    if (font == nullptr)
        return nullptr;
    // createAtlas hands over one reference, and adopt takes it without adding another. The count
    // is thus 1 once the atlas is cached, which releaseAtlas and removeUnusedAtlases rely on.
    auto atlas = RefPtr<FontAtlas>::adopt(font->createAtlas());
    if (atlas == nullptr)
        return nullptr;
    // Read before the move below empties the pointer.
    FontAtlas* result = atlas.get();
    cache.emplace(key, std::move(atlas));
    return result;
}

bool distanceFieldInUse(const TTFConfig& config)
{
    // An outline wins over the distance field. Key and font creation both ask this function, so
    // the key always matches the kind of atlas built.
    return config.distanceFieldEnabled && config.outlineSize <= 0;
}

} // namespace

std::string FontAtlasCache::keyForTTF(const TTFConfig& config)
{
    // Size 24 with an outline of 2 gives "24.00 2 " before the path; with a distance field and no
    // outline it is "df 24.00 0 ".
    const char* format = distanceFieldInUse(config) ? "df %.2f %d " : "%.2f %d ";
    return StringUtils::format(format, static_cast<double>(config.fontSize), config.outlineSize) +
           config.fontFilePath;
}

std::string FontAtlasCache::keyForFNT(const std::string& fntFile, const Rect& imageRect)
{
    return StringUtils::format("%.2f %.2f ", static_cast<double>(imageRect.origin.x),
                               static_cast<double>(imageRect.origin.y)) +
           fntFile;
}

FontAtlas* FontAtlasCache::getAtlasForTTF(const TTFConfig& config)
{
    return atlasFor(keyForTTF(config),
                    [&]
                    {
                        return FontFreeType::create(config.fontFilePath, config.glyphs, config.customGlyphs,
                                                    distanceFieldInUse(config), config.fontSize,
                                                    static_cast<float>(config.outlineSize));
                    });
}

FontAtlas* FontAtlasCache::getAtlasForFNT(const std::string& fntFile, const Rect& imageRect,
                                          bool imageRotated)
{
    return atlasFor(keyForFNT(fntFile, imageRect),
                    [&] { return FontFNT::create(fntFile, imageRect, imageRotated); });
}

FontAtlas* FontAtlasCache::getAtlasForFNT(const std::string& fntFile, const std::string& spriteFrameName)
{
    return atlasFor(spriteFrameName + " " + fntFile,
                    [&] { return FontFNT::createWithSpriteFrame(fntFile, spriteFrameName); });
}

FontAtlas* FontAtlasCache::getAtlasForCharMap(const std::string& plistFile)
{
    return atlasFor(plistFile, [&] { return FontCharMap::create(plistFile); });
}

FontAtlas* FontAtlasCache::getAtlasForCharMap(Texture2D* texture, int itemWidth, int itemHeight,
                                              int firstChar)
{
    // The address can identify the texture because the cached atlas retains it as page 0, so no
    // other texture can take that address while the entry exists.
    const std::string key = StringUtils::format("name:%p_%d_%d_%d", static_cast<void*>(texture), itemWidth,
                                                itemHeight, firstChar);
    return atlasFor(key, [&] { return FontCharMap::create(texture, itemWidth, itemHeight, firstChar); });
}

FontAtlas* FontAtlasCache::getAtlasForCharMap(const std::string& imageFile, int itemWidth, int itemHeight,
                                              int firstChar)
{
    const std::string key = StringUtils::format("%d %d %d ", itemWidth, itemHeight, firstChar) + imageFile;
    return atlasFor(key, [&] { return FontCharMap::create(imageFile, itemWidth, itemHeight, firstChar); });
}

bool FontAtlasCache::releaseAtlas(FontAtlas* atlas)
{
    if (atlas == nullptr)
        return false;
    if (atlas->getReferenceCount() == 1)
    {
        auto& cache = atlases();
        for (auto it = cache.begin(); it != cache.end(); ++it)
        {
            if (it->second.get() == atlas)
            {
                // Destroys the atlas, so neither the pointer nor the iterator may be used
                // afterwards.
                cache.erase(it); // the cache's reference was the last one
                return true;
            }
        }
    }
    // Reached while others hold the atlas too, or when it is not in the cache. A cached atlas
    // stays cached even if this leaves the cache as its only holder.
    atlas->release();
    return true;
}

void FontAtlasCache::purgeAll()
{
    // Labels give their atlases back while atlases are rebuilt, so the walk is over a copy.
    auto entries = std::exchange(atlases(), {});
    for (auto& [key, held] : entries)
    {
        // Read before the cache's reference is dropped, since a count of 1 means that the release
        // below destroys the atlas. With any other count somebody still holds it, and rebuild can
        // tell them.
        const unsigned int count = held->getReferenceCount();
        FontAtlas* atlas = held.release();
        atlas->release();
        if (count != 1)
            atlas->rebuild();
    }
}

void FontAtlasCache::removeUnusedAtlases()
{
    auto& cache = atlases();
    std::erase_if(cache, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

std::size_t FontAtlasCache::getCachedAtlasCount()
{
    return atlases().size();
}

std::size_t FontAtlasCache::getCachedAtlasBytes()
{
    std::size_t bytes = 0;
    // Covers the textures only, not the CPU page buffers. A page entry can be null, since
    // addTexture stores whatever pointer it gets.
    for (const auto& entry : atlases())
        for (const auto& page : entry.second->getTextures())
            if (page.second != nullptr)
                bytes += page.second->getByteSize();
    return bytes;
}

} // namespace kiln
