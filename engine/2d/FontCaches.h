#pragma once

namespace kiln
{

// Bitmap-font configuration cache.
class FontFNT
{
public:
    static void purgeCachedData() { ++s_purges; }
    static unsigned int getPurgeCount() { return s_purges; }

private:
    inline static unsigned int s_purges = 0;
};

// Cache of font atlases: purging releases the atlases nothing else holds.
class FontAtlasCache
{
public:
    static void purgeCachedData() { ++s_purges; }
    static unsigned int getPurgeCount() { return s_purges; }

private:
    inline static unsigned int s_purges = 0;
};

// The font rasteriser: shut down when it was initialised, emptying the cache of loaded font files.
class FontFreeType
{
public:
    static void initFreeType() { s_initialized = true; }
    static void shutdownFreeType() { s_initialized = false; }
    static bool isInitialized() { return s_initialized; }

private:
    inline static bool s_initialized = false;
};

} // namespace kiln
