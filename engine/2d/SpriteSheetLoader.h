#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Value.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace kiln
{

class PolygonInfo;

// A loader that can build polygon meshes from integer lists.
class SpriteSheetLoader : public ISpriteSheetLoader
{
public:
    // Fills the mesh from vertex positions (pixels of the untrimmed image, y down), their texture
    // positions and triangle indices. False, leaving the info untouched, when the lists do not make a
    // mesh: fewer texture positions than positions, a triangle list that is not whole triangles or an
    // index that names no vertex.
    static bool buildPolygonInfo(const Size& textureSize, const Size& spriteSize,
                                 const std::vector<int>& vertices, const std::vector<int>& verticesUV,
                                 const std::vector<int>& triangleIndices, PolygonInfo& info);
};

// Sprite sheets as XML property lists, formats 0 to 3 (format id 1 of the frame cache).
//
// The root dictionary holds "frames" (name to frame dictionary) and an optional "metadata"
// ("format", "size", "textureFileName", "pixelFormat"). Frames are built in the dictionary's iteration
// order; a name already in the cache keeps its first frame. Format 3 adds aliases, polygon meshes and
// anchor points. Failures are silent: a missing file, no texture, "frames" that is no dictionary or a
// format outside 0 to 3 add nothing; an entry that is no dictionary is skipped; a polygon whose lists do
// not make a mesh leaves the plain frame. Main thread only.
class PlistSpriteSheetLoader : public SpriteSheetLoader
{
public:
    std::uint32_t getFormat() override { return SpriteFrameCache::PLIST_FORMAT; }
    void load(std::string_view filePath, SpriteFrameCache& cache) override;
    void load(std::string_view filePath, Texture2D* texture, SpriteFrameCache& cache) override;
    void load(std::string_view filePath, std::string_view textureFileName, SpriteFrameCache& cache) override;
    void load(const Data& content, Texture2D* texture, SpriteFrameCache& cache) override;
    void reload(std::string_view filePath, SpriteFrameCache& cache) override;

    // The pixel format a "pixelFormat" name selects (case-sensitive); none for other names.
    static std::optional<backend::PixelFormat> pixelFormatByName(std::string_view name);

    // The texture path of a sheet: "textureFileName" beside the sheet, else the sheet path with ".png" in
    // place of its extension.
    static std::string texturePathFor(const ValueMap& dictionary, std::string_view sheetPath);

protected:
    void addSpriteFramesWithDictionary(ValueMap& dictionary, std::string_view textureFileName,
                                       std::string_view sheetPath, SpriteFrameCache& cache);
    void addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture, std::string_view sheetPath,
                                       SpriteFrameCache& cache);
    void reloadSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture,
                                          std::string_view sheetPath, SpriteFrameCache& cache);

private:
    void registerFrames(const ValueMap& dictionary, Texture2D* texture, std::string_view sheetPath,
                        SpriteFrameCache& cache, bool reloading);
};

} // namespace kiln
