// The property-list sprite-sheet loader: reads a sheet's dictionary, loads its texture, builds one frame
// per entry in formats 0 to 3 (with aliases, rotation, polygon meshes, anchors and the cap insets of
// nine-patch frames) and registers each name in the frame cache. Input is untrusted: types are tested
// before use, integer lists are bounded by the mesh they describe, and nothing is read past a parsed
// list. Failures add nothing and are silent.

#include "engine/2d/SpriteSheetLoader.h"

#include "engine/2d/TextureFiles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/2d/PolygonInfo.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Data.h"
#include "engine/base/Director.h"
#include "engine/base/GeometryStrings.h"
#include "engine/base/NinePatchImageParser.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace kiln
{

namespace
{

const Value& entryOf(const ValueMap& map, const char* key)
{
    // Uses find, so a lookup never inserts a key. The result refers into the map or to the shared
    // null value, so it must not outlive the map.
    auto found = map.find(key);
    return found != map.end() ? found->second : Value::Null;
}

bool isMap(const Value& value)
{
    // The type carries more bits than the kind alone, so it is masked before the comparison; an
    // unmasked test would miss maps that have other bits set.
    return (value.getType() & Value::KindMask) == Value::Map;
}

bool isVector(const Value& value)
{
    return (value.getType() & Value::KindMask) == Value::Vector;
}

// An integer value, its magnitude as a size: |INT_MIN| fits in 64 bits.
float magnitude(const Value& value)
{
    return static_cast<float>(std::llabs(static_cast<long long>(value.asInt())));
}

// The names a format-3 frame adds, each once, in list order.
std::vector<std::string> aliasesOf(const ValueMap& frameDict)
{
    std::vector<std::string> aliases;
    const Value& list = entryOf(frameDict, "aliases");
    if (!isVector(list))
    {
        return aliases;
    }
    for (const Value& item : list.asValueVector())
    {
        std::string alias = item.asString();
        // Empty strings are not names and are dropped: "a", "", "b", "a" gives "a", "b". The
        // search is linear, which suits short lists.
        if (!alias.empty() && std::find(aliases.begin(), aliases.end(), alias) == aliases.end())
        {
            aliases.push_back(std::move(alias));
        }
    }
    return aliases;
}

// The common shape into which all formats are read. The rectangle's size is that of the upright
// image even when rotated is true, as the sprite swaps the sides itself.
struct FrameGeometry
{
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

FrameGeometry geometryOf(const ValueMap& frameDict, int format)
{
    FrameGeometry geometry;
    // Expects a format that readMetadata has accepted, so the default branch stands for format 3
    // alone.
    switch (format)
    {
    case 0:
        geometry.rect = Rect(entryOf(frameDict, "x").asFloat(), entryOf(frameDict, "y").asFloat(),
                             entryOf(frameDict, "width").asFloat(), entryOf(frameDict, "height").asFloat());
        geometry.offset =
            Vec2(entryOf(frameDict, "offsetX").asFloat(), entryOf(frameDict, "offsetY").asFloat());
        // The sign of the original size is dropped here, so -64 is read as 64; the offsets above
        // keep theirs.
        geometry.originalSize = Size(magnitude(entryOf(frameDict, "originalWidth")),
                                     magnitude(entryOf(frameDict, "originalHeight")));
        break;
    case 1:
    case 2:
        geometry.rect = utils::parseRect(entryOf(frameDict, "frame").asString());
        // Format 1 has no rotation, and a "rotated" key found in such a sheet is ignored.
        geometry.rotated = format == 2 && entryOf(frameDict, "rotated").asBool();
        geometry.offset = utils::parsePoint(entryOf(frameDict, "offset").asString());
        geometry.originalSize = utils::parseSize(entryOf(frameDict, "sourceSize").asString());
        break;
    default:
    {
        const Size spriteSize = utils::parseSize(entryOf(frameDict, "spriteSize").asString());
        const Rect textureRect = utils::parseRect(entryOf(frameDict, "textureRect").asString());
        // Only the origin is taken from textureRect; the size comes from spriteSize. An origin of
        // (2, 4) with a sprite size of 30 x 50 gives the rectangle (2, 4, 30, 50).
        geometry.rect = Rect(textureRect.origin, spriteSize);
        geometry.rotated = entryOf(frameDict, "textureRotated").asBool();
        geometry.offset = utils::parsePoint(entryOf(frameDict, "spriteOffset").asString());
        geometry.originalSize = utils::parseSize(entryOf(frameDict, "spriteSourceSize").asString());
        break;
    }
    }
    return geometry;
}

// The polygon mesh and anchor of a format-3 frame, when it has them.
void addPolygonAndAnchor(SpriteFrame* frame, const ValueMap& frameDict, const Size& textureSize,
                         const Size& originalSize)
{
    if (frameDict.find("vertices") != frameDict.end())
    {
        const std::vector<int> vertices = utils::parseIntegers(entryOf(frameDict, "vertices").asString());
        const std::vector<int> verticesUV = utils::parseIntegers(entryOf(frameDict, "verticesUV").asString());
        const std::vector<int> indices = utils::parseIntegers(entryOf(frameDict, "triangles").asString());
        PolygonInfo info;
        // The three lists have to agree with each other. If they are rejected, the frame simply
        // keeps its rectangle.
        if (SpriteSheetLoader::buildPolygonInfo(textureSize, originalSize, vertices, verticesUV, indices,
                                                info))
        {
            frame->setPolygonInfo(info);
        }
    }
    // The key is tested first so that a frame without one keeps its anchor instead of receiving a
    // point parsed from a null value.
    if (frameDict.find("anchor") != frameDict.end())
    {
        frame->setAnchorPoint(utils::parsePoint(entryOf(frameDict, "anchor").asString()));
    }
}

// Builds the frame of an entry and registers it under its name and (format 3) its aliases; with a
// texture size, format 3 also reads the polygon mesh and the anchor. The frame is the cache's.
SpriteFrame* registerFrame(SpriteFrameCache& cache, const std::shared_ptr<SpriteSheet>& sheet,
                           const std::string& name, const ValueMap& frameDict, int format, Texture2D* texture,
                           const Size* textureSize)
{
    const FrameGeometry geometry = geometryOf(frameDict, format);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, geometry.rect, geometry.rotated,
                                                        geometry.offset, geometry.originalSize);
    std::vector<std::string> aliases;
    if (format == 3)
    {
        aliases = aliasesOf(frameDict);
        // A null size is how a reload asks for the plain rectangle only. Aliases are read in
        // either case.
        if (textureSize != nullptr)
        {
            addPolygonAndAnchor(frame, frameDict, *textureSize, geometry.originalSize);
        }
    }
    cache.insertFrame(sheet, name, frame);
    for (const std::string& alias : aliases)
    {
        // Every alias is entered with the same frame object, so a later change to the frame shows
        // under all its names. This insertion does not check whether the name is taken.
        cache.insertFrame(sheet, alias, frame);
    }
    return frame;
}

// The image a texture was made from, decoded again for the marks of its nine-patch frames; null when it
// has no file or the file does not decode.
RefPtr<Image> imageOf(Texture2D* texture)
{
    // The texture's own path comes first; if it is empty, the key under which the texture cache
    // holds it serves as the file name.
    std::string path = texture->getPath();
    if (path.empty())
        path = Director::getInstance()->getTextureCache()->getTextureKey(texture);
    // The new image's first reference is handed to the pointer, so it is released on the failure
    // path as well.
    auto image = RefPtr<Image>::adopt(new Image());
    if (path.empty() || !image->initWithImageFile(path))
        return nullptr;
    return image;
}

// The texture of a sheet by file name, loaded through the cache when it is not cached yet, in the given
// pixel format when one is named.
Texture2D* textureNamed(std::string_view path, std::optional<backend::PixelFormat> pixelFormat)
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // A named format takes its own route through textureForFile. Without one a cached texture is
    // used as it is, whatever its format, and an empty path that is not cached yields null.
    if (pixelFormat.has_value())
        return textureForFile(cache, path, *pixelFormat);
    if (Texture2D* cached = cache->getTextureForKey(std::string(path)))
        return cached;
    return path.empty() ? nullptr : cache->addImage(path);
}

} // namespace

// ---- Polygons -----------------------------------------------------------------------------------------

bool SpriteSheetLoader::buildPolygonInfo(const Size& textureSize, const Size& spriteSize,
                                         const std::vector<int>& vertices, const std::vector<int>& verticesUV,
                                         const std::vector<int>& triangleIndices, PolygonInfo& info)
{
    // Vertices are flat x, y pairs, and an odd value at the end is ignored: nine integers make
    // four vertices.
    const std::size_t vertexCount = vertices.size() / 2;
    // Indices are stored as unsigned short, whose highest value is 65535, hence the limit of 65536
    // vertices. Surplus texture coordinates are tolerated, missing ones are not, and the indices
    // must form whole triangles.
    if (vertexCount == 0 || vertexCount > 65536 || verticesUV.size() < vertexCount * 2 ||
        triangleIndices.empty() || triangleIndices.size() % 3 != 0)
    {
        return false;
    }
    for (int index : triangleIndices)
    {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        // All indices are checked before anything is built, so a refused mesh leaves info
        // unchanged.
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount)
        {
            return false;
        }
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    auto meshVertices = std::make_unique<TexturedVertex[]>(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i)
    {
        TexturedVertex& vertex = meshVertices[i];
        // The sheet measures y downwards from the top of the sprite, while vertices count upwards,
        // so y is subtracted from the height; the scale then turns pixels into points. Height 100,
        // y = 30 and scale 2 give 35.
        vertex.vertices = Vec3(static_cast<float>(vertices[2 * i]) / scale,
                               (spriteSize.height - static_cast<float>(vertices[2 * i + 1])) / scale, 0.0f);
        vertex.colors = Color4B(255, 255, 255, 255);
        // Given in texture pixels and stored as a fraction: 256 in a texture 1024 wide is 0.25.
        vertex.texCoords.u = static_cast<float>(verticesUV[2 * i]) / textureSize.width;
        vertex.texCoords.v = static_cast<float>(verticesUV[2 * i + 1]) / textureSize.height;
    }
    auto meshIndices = std::make_unique<unsigned short[]>(triangleIndices.size());
    for (std::size_t i = 0; i < triangleIndices.size(); ++i)
    {
        // No value is lost in the cast, as each index was found to be below a vertex count of at
        // most 65536.
        meshIndices[i] = static_cast<unsigned short>(triangleIndices[i]);
    }
    // Ownership of both arrays moves into info, which from then on frees them.
    info.setOwnedTriangles(std::move(meshVertices), static_cast<std::uint32_t>(vertexCount),
                           std::move(meshIndices), static_cast<std::uint32_t>(triangleIndices.size()));
    info.setRect(Rect(0.0f, 0.0f, spriteSize.width, spriteSize.height));
    return true;
}

// ---- Texture and pixel format -------------------------------------------------------------------------

std::optional<backend::PixelFormat> PlistSpriteSheetLoader::pixelFormatByName(std::string_view name)
{
    using backend::PixelFormat;
    // Built once, on first use. The keys view string literals, which live as long as the program.
    // Matching is exact, including case, and several names can lead to one format.
    static const std::unordered_map<std::string_view, PixelFormat> table = {
        {"RGBA8888", PixelFormat::RGBA8}, {"RGBA4444", PixelFormat::RGBA4},
        {"RGB5A1", PixelFormat::RGB5A1},  {"RGBA5551", PixelFormat::RGB5A1},
        {"RGB565", PixelFormat::R5G6B5},  {"A8", PixelFormat::A8},
        {"ALPHA", PixelFormat::A8},       {"I8", PixelFormat::L8},
        {"AI88", PixelFormat::LA8},       {"ALPHA_INTENSITY", PixelFormat::LA8},
        {"RGB888", PixelFormat::RGB8},
    };
    auto found = table.find(name);
    if (found == table.end())
    {
        return std::nullopt;
    }
    return found->second;
}

std::string PlistSpriteSheetLoader::texturePathFor(const ValueMap& dictionary, std::string_view sheetPath)
{
    std::string texturePath;
    const Value& metadata = entryOf(dictionary, "metadata");
    if (isMap(metadata))
    {
        texturePath = entryOf(metadata.asValueMap(), "textureFileName").asString();
    }
    if (!texturePath.empty())
    {
        // A texture named in the metadata is taken relative to the sheet, so a sheet and its
        // texture can move together.
        return FileUtils::getInstance()->resolveRelativeTo(texturePath, sheetPath);
    }
    texturePath = sheetPath;
    // Without a name, the sheet's own is used with the last extension replaced: "ui/menu.v2.plist"
    // becomes "ui/menu.v2.png". A name without a dot just gets ".png" appended.
    const std::size_t dot = texturePath.rfind('.');
    if (dot != std::string::npos)
    {
        texturePath.erase(dot);
    }
    texturePath += ".png";
    return texturePath;
}

// ---- Loads --------------------------------------------------------------------------------------------

void PlistSpriteSheetLoader::load(std::string_view filePath, SpriteFrameCache& cache)
{
    // Asked with the path as the caller gave it, the same string later stored in the sheet, not
    // with the resolved one.
    if (cache.isSpriteFramesWithFileLoaded(filePath))
    {
        return;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    if (fullPath.empty())
    {
        return;
    }
    ValueMap dictionary = FileUtils::getInstance()->readValueMapFromFile(fullPath);
    const std::string texturePath = texturePathFor(dictionary, filePath);
    addSpriteFramesWithDictionary(dictionary, texturePath, filePath, cache);
}

void PlistSpriteSheetLoader::load(std::string_view filePath, Texture2D* texture, SpriteFrameCache& cache)
{
    if (cache.isSpriteFramesWithFileLoaded(filePath))
    {
        return;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    ValueMap dictionary = FileUtils::getInstance()->readValueMapFromFile(fullPath);
    // If reading yields no "frames" map, registerFrames returns without adding anything, so no
    // separate test is made here.
    addSpriteFramesWithDictionary(dictionary, texture, filePath, cache);
}

void PlistSpriteSheetLoader::load(std::string_view filePath, std::string_view textureFileName,
                                  SpriteFrameCache& cache)
{
    if (cache.isSpriteFramesWithFileLoaded(filePath))
    {
        return;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    ValueMap dictionary = FileUtils::getInstance()->readValueMapFromFile(fullPath);
    // The caller's texture name replaces the one in the metadata, but the pixel format is still
    // taken from there.
    addSpriteFramesWithDictionary(dictionary, textureFileName, filePath, cache);
}

void PlistSpriteSheetLoader::load(const Data& content, Texture2D* texture, SpriteFrameCache& cache)
{
    if (content.isNull())
    {
        return;
    }
    ValueMap dictionary = FileUtils::getInstance()->readValueMapFromData(
        reinterpret_cast<const char*>(content.getBytes()), static_cast<std::size_t>(content.getSize()));
    // Content in memory has no path of its own, so all such sheets share this one. There is no
    // check for an earlier load; names already in the cache are skipped one by one instead.
    addSpriteFramesWithDictionary(dictionary, texture, SpriteFrameCache::CONTENT_SHEET_PATH, cache);
}

void PlistSpriteSheetLoader::reload(std::string_view filePath, SpriteFrameCache& cache)
{
    if (cache.isSpriteFramesWithFileLoaded(filePath))
    {
        return;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    ValueMap dictionary = FileUtils::getInstance()->readValueMapFromFile(fullPath);
    const std::string texturePath = texturePathFor(dictionary, filePath);
    // The texture is fetched before any frame is removed, so when it cannot be loaded the old
    // frames stay. The pixel format named in the metadata is not applied on this route.
    if (Texture2D* texture = textureNamed(texturePath, std::nullopt))
    {
        reloadSpriteFramesWithDictionary(dictionary, texture, filePath, cache);
    }
}

void PlistSpriteSheetLoader::addSpriteFramesWithDictionary(ValueMap& dictionary,
                                                           std::string_view textureFileName,
                                                           std::string_view sheetPath,
                                                           SpriteFrameCache& cache)
{
    std::optional<backend::PixelFormat> pixelFormat;
    const Value& metadata = entryOf(dictionary, "metadata");
    if (isMap(metadata))
    {
        // A missing or unknown format name leaves this empty, and the texture is then loaded
        // without a particular format.
        pixelFormat = pixelFormatByName(entryOf(metadata.asValueMap(), "pixelFormat").asString());
    }
    if (Texture2D* texture = textureNamed(textureFileName, pixelFormat))
    {
        addSpriteFramesWithDictionary(dictionary, texture, sheetPath, cache);
    }
}

namespace
{

// The sheet's format and texture size; false for a format outside 0 to 3.
bool readMetadata(const ValueMap& dictionary, int& format, Size& textureSize)
{
    // Both results are set first, so a sheet without metadata counts as format 0 with a zero size.
    format = 0;
    textureSize = Size::ZERO;
    const Value& metadata = entryOf(dictionary, "metadata");
    if (isMap(metadata))
    {
        format = entryOf(metadata.asValueMap(), "format").asInt();
        textureSize = utils::parseSize(entryOf(metadata.asValueMap(), "size").asString());
    }
    return format >= 0 && format <= 3;
}

} // namespace

void PlistSpriteSheetLoader::addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture,
                                                           std::string_view sheetPath,
                                                           SpriteFrameCache& cache)
{
    registerFrames(dictionary, texture, sheetPath, cache, false);
}

void PlistSpriteSheetLoader::reloadSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture,
                                                              std::string_view sheetPath,
                                                              SpriteFrameCache& cache)
{
    registerFrames(dictionary, texture, sheetPath, cache, true);
}

void PlistSpriteSheetLoader::registerFrames(const ValueMap& dictionary, Texture2D* texture,
                                            std::string_view sheetPath, SpriteFrameCache& cache,
                                            bool reloading)
{
    const Value& frames = entryOf(dictionary, "frames");
    int format = 0;
    Size textureSize;
    // Checked before the first change to the cache: a sheet with no frame map or an unsupported
    // format leaves it as it was, also during a reload.
    if (!isMap(frames) || !readMetadata(dictionary, format, textureSize))
    {
        return;
    }
    // One record shared by all frames of this call, which ties them to their sheet in the cache.
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->format = getFormat();
    sheet->path = sheetPath;
    // Decoded at the first nine-patch frame, at most once per sheet.
    RefPtr<Image> ninePatchImage;
    bool imageRead = false;

    for (const auto& [name, entry] : frames.asValueMap())
    {
        if (reloading)
        {
            // A reload replaces every frame; it reads no mesh or anchor and leaves the sheet incomplete.
            cache.removeSpriteFrameByName(name);
        }
        else if (cache.findFrame(name) != nullptr)
        {
            // The frame registered first keeps its name. The aliases of a skipped entry are not
            // added either.
            continue;
        }
        if (!isMap(entry))
        {
            // An entry of the wrong type is passed over, and the rest of the sheet still loads.
            continue;
        }
        SpriteFrame* frame = registerFrame(cache, sheet, name, entry.asValueMap(), format, texture,
                                           reloading ? nullptr : &textureSize);
        // A frame named "*.9.png" carries its stretchable area as marks on its one-pixel border.
        if (!reloading && texture != nullptr && NinePatchImageParser::isNinePatchImage(name))
        {
            // The flag is separate from the pointer so that a failed decode is remembered too;
            // testing for null alone would read the file again for each nine-patch frame.
            if (!imageRead)
            {
                ninePatchImage = imageOf(texture);
                imageRead = true;
            }
            if (ninePatchImage != nullptr)
            {
                // The marks are read from the image's pixels, so the rectangle is passed in
                // pixels, along with the rotation, as the border lies turned in a rotated frame.
                const NinePatchImageParser parser(ninePatchImage.get(), frame->getRectInPixels(),
                                                  frame->isRotated());
                cache.addSpriteFrameCapInset(frame, parser.parseCapInset(), texture);
            }
        }
    }
    // Set only after the loop, so the sheet does not count as complete while its frames are still
    // being entered.
    sheet->full = !reloading;
}

} // namespace kiln
