// The fast tile layer: one quad per non-empty cell, built once (again after an opacity change), and per
// view change the indices of the visible cells written into one index list grouped by vertex Z. The
// cull is skipped while the camera moves less than a tile. Animated tiles swap the gid of their cell
// and rewrite only that quad. Main thread only.
#include "engine/2d/FastTMXLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/2d/Camera.h"
#include "engine/2d/TextureFiles.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramStateRegistry.h"

namespace
{
constexpr kiln::Logger logger{"TMX"};
} // namespace

namespace kiln
{

namespace
{

// 16-bit indices reach quads 0 .. 16383 (4q + 3 below 65536).
constexpr int kMaxNarrowQuads = 16384;

// Transforms all four corners, because a rotated or skewed rectangle can have its extremes at any
// of them. The limits start reversed, so the first corner replaces them.
Rect boundingRect(const Rect& rect, const Mat4& transform)
{
    const Vec3 corners[4] = {{rect.origin.x, rect.origin.y, 0},
                             {rect.origin.x + rect.size.width, rect.origin.y, 0},
                             {rect.origin.x, rect.origin.y + rect.size.height, 0},
                             {rect.origin.x + rect.size.width, rect.origin.y + rect.size.height, 0}};
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    for (const Vec3& corner : corners)
    {
        Vec3 p;
        transform.transformPoint(corner, &p);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Converting an infinite or huge float to int is undefined, so such values are bounded first; NaN
// takes the negative branch. The bounds are about half the int range, so the difference of two
// results still fits: 1073741823 - (-1073741824) = 2147483647.
int clampToInt(float value)
{
    if (!std::isfinite(value))
        return value > 0 ? std::numeric_limits<int>::max() / 2 : std::numeric_limits<int>::min() / 2;
    return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
}

} // namespace

// ---- Tile animations ----------------------------------------------------------------------------------

TMXTileAnimTask* TMXTileAnimTask::create(FastTMXLayer* layer, TMXTileAnimInfo* animation,
                                         const Vec2& tilePosition, std::uint32_t flags)
{
    auto* task = new TMXTileAnimTask();
    task->_layer = layer;
    task->_animation = animation;
    task->_tilePosition = tilePosition;
    task->_flags = flags;
    // Read once, so the frame list must not shrink while the task exists.
    task->_frameCount = static_cast<int>(animation->_frames.size());
    // The %g format prints whole coordinates without decimals, as in TickAnimOnTilePos(3,7).
    task->_key = "TickAnimOnTilePos(" + StringUtils::format("%g", tilePosition.x) + "," +
                 StringUtils::format("%g", tilePosition.y) + ")";
    task->autorelease();
    return task;
}

// Steps through as many frames as the elapsed time covers and carries the rest over. With four
// frames of 100 ms, a dt of 0.25 moves two frames on and leaves 0.05 s.
void TMXTileAnimTask::advance(float dt)
{
    if (_frameCount == 0)
        return;
    _frameElapsed += dt;
    // Durations are milliseconds; a frame of no duration is shown for one step.
    for (int guard = 0; guard < _frameCount; ++guard)
    {
        const float duration =
            _animation->_frames[static_cast<std::size_t>(_currentFrame)].duration / 1000.0f;
        if (_frameElapsed < duration || (duration <= 0.0f && guard > 0))
            break;
        _frameElapsed = duration > 0.0f ? _frameElapsed - duration : 0.0f;
        _currentFrame = (_currentFrame + 1) % _frameCount;
        // The flip flags of the original cell are put back on every frame, so a mirrored tile
        // stays mirrored while it animates.
        _layer->setTileGIDAt(static_cast<int>(_tilePosition.x), static_cast<int>(_tilePosition.y),
                             _animation->_frames[static_cast<std::size_t>(_currentFrame)].tileId | _flags);
    }
}

// Makes one task for each animated cell that the layer has collected, so the layer's list must be
// complete by now; cells added to it later get no task.
TMXTileAnimManager::TMXTileAnimManager(FastTMXLayer* layer) : _layer(layer)
{
    TMXTilesetInfo* tileset = layer->getTileSet();
    for (const auto& [tile, positions] : layer->getAnimTileCoord())
    {
        TMXTileAnimInfo* animation = tileset->_animationInfo.at(tile);
        if (animation == nullptr)
            continue;
        for (const FastTMXLayer::AnimatedTile& position : positions)
            _tasks.pushBack(
                TMXTileAnimTask::create(layer, animation, Vec2(position.x, position.y), position.flags));
    }
}

// Starting only schedules the layer's per-frame update, which calls advance. The flag makes a
// second start do nothing.
void TMXTileAnimManager::startAll()
{
    if (_started || _tasks.empty())
        return;
    _started = true;
    _layer->scheduleUpdate();
}

void TMXTileAnimManager::stopAll()
{
    if (!_started)
        return;
    // The tasks keep their frame and elapsed time, so a later start goes on from where they
    // stopped.
    _started = false;
    _layer->unscheduleUpdate();
}

void TMXTileAnimManager::advance(float dt)
{
    if (!_started)
        return;
    for (TMXTileAnimTask* task : _tasks)
        task->advance(dt);
}

// ---- Creation -----------------------------------------------------------------------------------------

FastTMXLayer* FastTMXLayer::create(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo)
{
    auto* layer = new FastTMXLayer();
    if (!layer->initWithTilesetInfo(tileset, layerInfo, mapInfo))
    {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FastTMXLayer::~FastTMXLayer() = default;

// Takes over the tile array of the record and derives the layer's position, size and tile-to-node
// matrix. Vertex Z and animations are left to setupTiles, which reads the properties and the
// tileset stored here.
bool FastTMXLayer::initWithTilesetInfo(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo)
{
    KILN_CHECK_RETURN(layerInfo != nullptr && mapInfo != nullptr, false, logger, "a layer needs its records");
    const long long cells = layerInfo->cellCount();
    // Later code finds a cell at column + row * columns without checking the array's length, so
    // the count must match the layer size exactly.
    KILN_CHECK_RETURN(layerInfo->_tiles != nullptr && static_cast<long long>(layerInfo->_tileCount) == cells,
                      false, logger, "layer \"{}\" has no tiles to draw", layerInfo->_name);
    // A missing image is no failure: the layer goes on without a texture.
    if (tileset != nullptr && !tileset->_sourceImage.empty())
        _texture.reset(loadTextureFile(tileset->_sourceImage, logger));
    _layerName = layerInfo->_name;
    _layerSize = layerInfo->_layerSize;
    _tiles = std::move(layerInfo->_tiles);
    // The tiles have moved out, and with the count at zero the check above turns down another
    // layer from the same non-empty record.
    layerInfo->_tileCount = 0;
    _quadsDirty = true;
    setOpacity(layerInfo->_opacity);
    _properties = layerInfo->_properties;
    _tileSet.reset(tileset);
    _mapTileSize = mapInfo->_tileSize;
    _layerOrientation = mapInfo->_orientation;
    _staggerAxis = mapInfo->_staggerAxis;
    _staggerIndex = mapInfo->_staggerIndex;

    const float csf = Director::getInstance()->getContentScaleFactor();
    const float tw = _mapTileSize.width;
    const float th = _mapTileSize.height;
    const Vec2 offset = layerInfo->_offset;
    Vec2 position;
    if (_layerOrientation == TMXMapInfo::OrientationOrtho)
        position = Vec2(offset.x * tw, -offset.y * th);
    else if (_layerOrientation == TMXMapInfo::OrientationIso)
        position = Vec2(tw / 2 * (offset.x - offset.y), th / 2 * (-offset.x - offset.y));
    setPosition(position.x / csf, position.y / csf);
    setContentSize(Size(_layerSize.width * tw / csf, _layerSize.height * th / csf));

    const float w = tw / csf;
    const float h = th / csf;
    const float rows = _layerSize.height;
    const float columns = _layerSize.width;
    // The matrix takes a cell's column and row to the lower left corner of its tile in node space,
    // and updateTiles inverts it to find the cells under a rectangle.
    Mat4 m; // column-major: x' = m[0] col + m[4] row + m[12], y' = m[1] col + m[5] row + m[13]
    switch (_layerOrientation)
    {
    case TMXMapInfo::OrientationOrtho:
        m.m[0] = w;
        m.m[5] = -h;
        // Row 0 is the top row: with 10 rows of height 32 it starts at y = 288, and row 9 at y =
        // 0.
        m.m[13] = h * (rows - 1);
        break;
    case TMXMapInfo::OrientationIso:
        m.m[0] = w / 2;
        m.m[4] = -w / 2;
        // Shifts the diamond so that its leftmost cell starts at x = 0 on a square map. With 10 by
        // 10 tiles of 64 by 32, cell (0, 0) lands at (288, 288), (0, 9) at (0, 144) and (9, 9) at
        // (288, 0).
        m.m[12] = w / 2 * (columns - 1);
        m.m[1] = -h / 2;
        m.m[5] = -h / 2;
        m.m[13] = h * (rows - 1);
        break;
    case TMXMapInfo::OrientationHex:
        m.m[0] = 0.8660254f * h;
        m.m[1] = -h / 2;
        m.m[5] = -h;
        m.m[13] = h * (rows - 1);
        break;
    default:
        break;
    }
    _tileToNodeTransform = m;
    _useAutomaticVertexZ = false;
    _vertexZvalue = 0;
    return true;
}

// The property holds either the word automatic, which gives each cell its own Z and selects the
// alpha-test program, or a number used as the Z of the whole layer. Without the property the Z
// stays 0.
void FastTMXLayer::setupVertexZ()
{
    const auto it = _properties.find("kl_vertexz");
    if (it == _properties.end())
        return;
    if (it->second.asString() == "automatic")
    {
        _useAutomaticVertexZ = true;
        const auto alpha = _properties.find("kl_alpha_func");
        _alphaFuncValue = alpha == _properties.end() ? 0.0f : alpha->second.asFloat(0.0f);
    }
    else
        _vertexZvalue = it->second.asInt(0);
}

// Must follow initWithTilesetInfo and come before the first quads are built, because writeQuad
// divides by the image size set here and takes its Z from the values that setupVertexZ reads.
void FastTMXLayer::setupTiles()
{
    if (_texture)
    {
        _tileSet->_imageSize = Size(static_cast<float>(_texture->getPixelWidth()),
                                    static_cast<float>(_texture->getPixelHeight()));
        _texture->useNearestFiltering();
    }
    setupVertexZ();
    if (_tileSet == nullptr || _tileSet->_animationInfo.empty())
        return;
    const int columns = static_cast<int>(_layerSize.width);
    const int rows = static_cast<int>(_layerSize.height);
    const bool staggeredColumns =
        _layerOrientation == TMXMapInfo::OrientationHex && _staggerAxis == TMXMapInfo::StaggerAxisX;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            int remapped = column;
            // The remapping only changes the order in which a row is visited, and each column
            // still comes up once. With five columns the even index visits 1, 3, 0, 2, 4 and the
            // other 0, 2, 4, 1, 3.
            if (staggeredColumns)
            {
                const int half = columns / 2;
                if (_staggerIndex == TMXMapInfo::StaggerIndexEven)
                    remapped = column < half ? 2 * column + 1 : 2 * (column - half);
                else
                    remapped = static_cast<float>(column) < static_cast<float>(columns) / 2.0f
                                   ? 2 * column
                                   : 2 * (column - (columns + 1) / 2) + 1;
            }
            if (remapped < 0 || remapped >= columns)
                continue;
            const std::uint32_t gid = _tiles.get()[remapped + row * columns];
            // The upper bits of a gid hold the flips, so they are masked off for the animation
            // lookup and stored beside the cell for its task.
            const std::uint32_t tile = gid & kTMXFlippedMask;
            if (tile != 0 && _tileSet->_animationInfo.contains(tile))
                _animTileCoord[tile].push_back(AnimatedTile{static_cast<float>(remapped),
                                                            static_cast<float>(row), gid & kTMXFlippedAll});
        }
    // Built after the loop because the manager's constructor turns the collected cells into tasks;
    // onEnter starts it.
    if (!_animTileCoord.empty())
        _tileAnimManager = RefPtr<TMXTileAnimManager>::adopt(new TMXTileAnimManager(this));
}

std::string FastTMXLayer::getDescription() const
{
    return StringUtils::format("<FastTMXLayer | tag = %d, size = %d,%d>", _tag,
                               static_cast<int>(_mapTileSize.width), static_cast<int>(_mapTileSize.height));
}

void FastTMXLayer::removeChild(Node* child, bool cleanup)
{
    if (child != nullptr)
    {
        // The entry goes before the base call, which may release the child. The pointer is
        // compared because another sprite may be stored under the same tag.
        const auto it = _spriteContainer.find(child->getTag());
        if (it != _spriteContainer.end() && it->second == child)
            _spriteContainer.erase(it);
    }
    Node::removeChild(child, cleanup);
}

void FastTMXLayer::setOpacity(std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    // The opacity is baked into the vertex colours, so a change means building the quads again at
    // the next draw.
    _quadsDirty = true;
}

void FastTMXLayer::onEnter()
{
    Node::onEnter();
    if (_tileAnimManager)
        _tileAnimManager->startAll();
}

void FastTMXLayer::onExit()
{
    // The counterpart of onEnter in reverse order: the animations stop before the base class
    // leaves.
    if (_tileAnimManager)
        _tileAnimManager->stopAll();
    Node::onExit();
}

void FastTMXLayer::update(float dt)
{
    Node::update(dt);
    if (_tileAnimManager)
        _tileAnimManager->advance(dt);
}

// ---- Tiles and quads ----------------------------------------------------------------------------------

std::uint32_t FastTMXLayer::getTileGIDAt(int column, int row) const
{
    const int columns = static_cast<int>(_layerSize.width);
    if (!_tiles || column < 0 || row < 0 || column >= columns || row >= static_cast<int>(_layerSize.height))
        return 0;
    return _tiles.get()[column + row * columns];
}

void FastTMXLayer::setTileGIDAt(int column, int row, std::uint32_t gid)
{
    const int columns = static_cast<int>(_layerSize.width);
    if (!_tiles || column < 0 || row < 0 || column >= columns || row >= static_cast<int>(_layerSize.height))
        return;
    const int cell = column + row * columns;
    const bool wasEmpty = _tiles.get()[cell] == 0;
    _tiles.get()[cell] = gid;
    // A rebuild is already due and will read the new gid from the tile array.
    if (_quadsDirty)
        return;
    // A cell that gains or loses its quad changes the quad numbering: rebuild everything.
    if (wasEmpty != (gid == 0) || static_cast<std::size_t>(cell) >= _tileToQuadIndex.size())
    {
        _quadsDirty = true;
        _cullingDirty = true;
        return;
    }
    writeQuad(cell, _tileToQuadIndex[static_cast<std::size_t>(cell)]);
    // Position in the index list and vertex Z depend on the cell and not on its gid, so no new
    // cull is needed. The next draw uploads the whole quad array again.
    _quadsUploadDirty = true;
}

// Quads with the same Z share one index group and one draw command. In automatic mode lower rows
// get the higher Z: with 10 rows, row 0 gives -10 and row 9 gives -1; on a 10 by 10 isometric map
// the values run from -20 to -2.
int FastTMXLayer::vertexZForTile(int column, int row) const
{
    if (!_useAutomaticVertexZ)
        return _vertexZvalue;
    const int rows = static_cast<int>(_layerSize.height);
    const int columns = static_cast<int>(_layerSize.width);
    switch (_layerOrientation)
    {
    case TMXMapInfo::OrientationOrtho:
        return -(rows - row);
    case TMXMapInfo::OrientationIso:
        return -((columns + rows) - (column + row));
    default:
        return 0;
    }
}

// Writes positions and texture coordinates of one quad and leaves its colours alone, so a gid can
// be swapped without touching the opacity.
void FastTMXLayer::writeQuad(int cell, int quad)
{
    const int columns = static_cast<int>(_layerSize.width);
    const int column = cell % columns;
    const int row = cell / columns;
    const std::uint32_t gid = _tiles.get()[cell];
    const float csf = Director::getInstance()->getContentScaleFactor();
    // The size comes from the tileset and not from the map grid: a tile larger than its cell
    // reaches over the cells above and to the right, which updateTiles allows for with its
    // margins.
    Size tile(_tileSet->_tileSize.width / csf, _tileSet->_tileSize.height / csf);
    const Size image = _tileSet->_imageSize;

    Vec3 p;
    _tileToNodeTransform.transformPoint(Vec3(static_cast<float>(column), static_cast<float>(row), 0.0f), &p);
    const float z = static_cast<float>(vertexZForTile(column, row));
    if (gid & kTMXTileDiagonalFlag)
        std::swap(tile.width, tile.height);
    float left = p.x;
    float right = p.x + tile.width;
    float bottom = p.y;
    float top = p.y + tile.height;
    // Flips exchange positions and keep the texture coordinates: a 32 wide tile at x = 64 gets
    // left = 96 and right = 64, so the left edge of the image lands on the right.
    if (gid & kTMXTileHorizontalFlag)
        std::swap(left, right);
    if (gid & kTMXTileVerticalFlag)
        std::swap(bottom, top);

    TileQuad& q = _totalQuads[static_cast<std::size_t>(quad)];
    q.vertices[0].vertices = Vec3(left, bottom, z);
    q.vertices[1].vertices = Vec3(left, top, z);
    q.vertices[2].vertices = Vec3(right, bottom, z);
    q.vertices[3].vertices = Vec3(right, top, z);
    // Exchanges the bottom left and top right corners while the other two stay, which mirrors the
    // image across the remaining diagonal. Width and height were swapped above to fit the turned
    // image.
    if (gid & kTMXTileDiagonalFlag)
        std::swap(q.vertices[0].vertices, q.vertices[3].vertices);

    float uL = 0.0f, uR = 0.0f, vT = 0.0f, vB = 0.0f;
    // Without an image or tile size there is nothing to divide by, and the coordinates stay 0.
    if (image.width > 0.0f && image.height > 0.0f && tile.width > 0.0f && tile.height > 0.0f)
    {
        const Rect r = _tileSet->getRectForGid(gid);
        // Pulls the edges in by a small part of a pixel, so sampling does not pick up the
        // neighbouring tile. With an image 256 wide and a tile 32 wide the inset is 1/8192, which
        // is 1/32 of a pixel.
        const float ex = 1.0f / (image.width * tile.width);
        const float ey = 1.0f / (image.height * tile.height);
        uL = r.origin.x / image.width + ex;
        vT = r.origin.y / image.height + ey;
        uR = (r.origin.x + r.size.width) / image.width - ex;
        vB = (r.origin.y + r.size.height) / image.height - ey;
    }
    q.vertices[0].texCoords = {uL, vB};
    q.vertices[1].texCoords = {uL, vT};
    q.vertices[2].texCoords = {uR, vB};
    q.vertices[3].texCoords = {uR, vT};
}

// Numbers the non-empty cells row by row, writes their quads and lays out the index list by vertex
// Z. The list gets room for all quads here, so updateTiles can fill it in place on each cull.
void FastTMXLayer::updateTotalQuads()
{
    if (!_quadsDirty || !_tiles || _tileSet == nullptr)
        return;
    const int columns = static_cast<int>(_layerSize.width);
    const int rows = static_cast<int>(_layerSize.height);
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // An index of -1 marks a cell without a quad, and updateTiles passes over it.
    _tileToQuadIndex.assign(cells, -1);
    _indicesVertexZOffsets.clear();

    std::size_t quads = 0;
    for (std::size_t cell = 0; cell < cells; ++cell)
        quads += _tiles.get()[cell] != 0 ? 1 : 0;
    _totalQuads.assign(quads, TileQuad{});
    // A full layer of 128 by 128 tiles has 16384 quads and a highest index of 65535, so it still
    // fits 16 bits; one quad more switches to the wide list. The list not in use is emptied.
    _wideIndices = quads > static_cast<std::size_t>(kMaxNarrowQuads);
    if (_wideIndices)
    {
        _indices.clear();
        _wideIndexList.assign(quads * 6, 0);
    }
    else
    {
        _wideIndexList.clear();
        _indices.assign(quads * 6, 0);
    }

    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    const std::uint8_t alpha = _displayedOpacity;
    // Premultiplied textures need the colour scaled by the opacity as well: at opacity 128 the
    // vertex colour is (128, 128, 128, 128), otherwise (255, 255, 255, 128).
    const std::uint8_t rgb = premultiplied ? alpha : 255;
    const Color4B colour(rgb, rgb, rgb, alpha);

    int quad = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const int cell = column + row * columns;
            if (_tiles.get()[cell] == 0)
                continue;
            _tileToQuadIndex[static_cast<std::size_t>(cell)] = quad;
            // Holds the number of quads per Z for now; the loop after this one turns the numbers
            // into starting slots.
            ++_indicesVertexZOffsets[vertexZForTile(column, row)];
            writeQuad(cell, quad);
            for (TexturedVertex& vertex : _totalQuads[static_cast<std::size_t>(quad)].vertices)
                vertex.colors = colour;
            ++quad;
        }
    int start = 0;
    // Running sum over the groups: sizes 4, 2 and 5 become the starts 0, 4 and 6. Each group thus
    // has room for all of its quads and cannot write into the next one.
    for (auto& [z, count] : _indicesVertexZOffsets)
    {
        const int quadsOfZ = count;
        count = start;
        start += quadsOfZ;
    }
    _quadsDirty = false;
    _quadsUploadDirty = true;
    // The quads may have new numbers and groups, so the old index list no longer fits them.
    _cullingDirty = true;
}

// Turns the visible rectangle into a range of cells and writes the indices of their quads, each
// into the part of the list that belongs to its Z. Needs the tables from updateTotalQuads.
void FastTMXLayer::updateTiles(const Rect& culledRect)
{
    const float csf = Director::getInstance()->getContentScaleFactor();
    Rect rect(culledRect.origin, Size(culledRect.size.width * csf, culledRect.size.height * csf));
    const Mat4 nodeToTile = _tileToNodeTransform.getInversed();
    rect = boundingRect(rect, nodeToTile);
    const int originX = clampToInt(std::floor(rect.origin.x));
    // A row's number maps to the lower edge of its tiles, so a point inside the tile comes out up
    // to one row too small. With 10 rows of height 32, y = 16 lies in row 9 but gives 8.5; adding
    // 1 before the floor gives 9.
    const int originY = clampToInt(std::floor(rect.origin.y + 1.0f));
    const int sizeX = clampToInt(std::ceil(rect.origin.x + rect.size.width)) - originX;
    const int sizeY = clampToInt(std::ceil(rect.origin.y + 1.0f + rect.size.height)) - originY;

    int marginX = 0;
    int marginY = 0;
    const float extent = std::max(_tileSet->_tileSize.width, _tileSet->_tileSize.height) / csf;
    const float tileW = _mapTileSize.width / csf;
    const float tileH = _mapTileSize.height / csf;
    if (_layerOrientation == TMXMapInfo::OrientationOrtho && tileW > 0.0f && tileH > 0.0f)
    {
        // A tile no larger than the grid needs no margin. One 64 wide on a 32 wide grid covers two
        // columns, so one more column is searched on each side.
        marginX = std::max(clampToInt(std::ceil(extent / tileW)), 1) - 1;
        marginY = std::max(clampToInt(std::ceil(extent / tileH)), 1) - 1;
    }
    else if (_layerOrientation == TMXMapInfo::OrientationIso)
    {
        const Rect extra(0, 0, std::max(extent - tileW, 0.0f), std::max(extent - tileH, 0.0f));
        // The overhang is measured in cells by mapping it through the same matrix; only the extent
        // of the result is used, not where it lies.
        const Rect inTiles = boundingRect(extra, nodeToTile);
        marginX = clampToInt(std::ceil(inTiles.origin.x + inTiles.size.width)) -
                  clampToInt(std::floor(inTiles.origin.x));
        marginY = clampToInt(std::ceil(inTiles.origin.y + inTiles.size.height)) -
                  clampToInt(std::floor(inTiles.origin.y));
    }

    _indicesVertexZNumber.clear();
    // The map serves as a write cursor for each group during the loop, beginning at the group's
    // start, and is turned into visible counts at the end.
    for (const auto& [z, offset] : _indicesVertexZOffsets)
        _indicesVertexZNumber[z] = offset;

    const int columns = static_cast<int>(_layerSize.width);
    const int rows = static_cast<int>(_layerSize.height);
    const int rowStart = std::max(originY - marginY, 0);
    // Origin and size can each be around a billion or more when the view is huge, so the sum is
    // made in 64 bits before it is cut to the layer.
    const int rowEnd =
        static_cast<int>(std::min<long long>(rows, static_cast<long long>(originY) + sizeY + marginY));
    const int columnStart = std::max(originX - marginX, 0);
    const int columnEnd =
        static_cast<int>(std::min<long long>(columns, static_cast<long long>(originX) + sizeX + marginX));
    for (int row = rowStart; row < rowEnd; ++row)
        for (int column = columnStart; column < columnEnd; ++column)
        {
            const int cell = column + row * columns;
            const int quad = _tileToQuadIndex[static_cast<std::size_t>(cell)];
            if (quad < 0)
                continue;
            const int z = vertexZForTile(column, row);
            int& slot = _indicesVertexZNumber[z];
            const auto base = static_cast<std::size_t>(slot) * 6;
            const auto first = static_cast<std::uint32_t>(quad) * 4;
            // The corners are numbered bottom left, top left, bottom right, top right. Quad 5
            // starts at vertex 20 and gives 20, 21, 22 and 23, 22, 21, two triangles with the same
            // winding.
            const std::uint32_t pattern[6] = {first, first + 1, first + 2, first + 3, first + 2, first + 1};
            if (_wideIndices)
                std::copy(pattern, pattern + 6, _wideIndexList.begin() + static_cast<std::ptrdiff_t>(base));
            else
                for (int k = 0; k < 6; ++k)
                    _indices[base + static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(pattern[k]);
            ++slot;
        }
    for (auto it = _indicesVertexZNumber.begin(); it != _indicesVertexZNumber.end();)
    {
        // The cursor has moved one slot per visible quad, so its distance from the start is the
        // count. Slots after it keep indices from an earlier cull, and the draw range leaves them
        // out.
        const int visible = it->second - _indicesVertexZOffsets[it->first];
        if (visible == 0)
            it = _indicesVertexZNumber.erase(it);
        else
        {
            it.value() = visible;
            ++it;
        }
    }
}

// Reads the quads back from the index list: the first index of a slot is four times the quad's
// number, so 20 gives quad 5. The range must lie within one group's visible slots to give current
// results.
std::vector<int> FastTMXLayer::visibleQuads(int start, int count) const
{
    std::vector<int> quads;
    for (int slot = start; slot < start + count; ++slot)
    {
        const auto index = static_cast<std::size_t>(slot) * 6;
        quads.push_back(static_cast<int>((_wideIndices ? _wideIndexList[index] : _indices[index]) / 4));
    }
    return quads;
}

Rect FastTMXLayer::visibleRect(const Mat4& transform) const
{
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Camera* camera = Camera::getVisitingCamera();
    // Without a visiting camera the view is taken as centred on the visible area at zoom 1.
    const Vec2 cameraPosition =
        camera != nullptr ? camera->getPosition() : Vec2(visible.width / 2, visible.height / 2);
    const float zoom = camera != nullptr ? camera->getZoom() : 1.0f;
    Vec2 anchor = getAnchorPoint();
    // An anchor of 0 counts as 0.5 here, which puts the camera in the middle of the rectangle.
    if (anchor.x == 0.0f)
        anchor.x = 0.5f;
    if (anchor.y == 0.0f)
        anchor.y = 0.5f;
    const Size tile = _tileSet->_tileSize;
    Rect rect(cameraPosition.x - zoom * visible.width * anchor.x,
              cameraPosition.y - zoom * visible.height * anchor.y, zoom * visible.width,
              zoom * visible.height);
    // The rectangle is made larger than the view, so the drawn cells still cover it while the
    // camera moves without a new cull. For a view of 800 by 600 at zoom 1 with 32 pixel tiles it
    // gains 32 at the left and bottom, 200 at the right and 150 at the top.
    rect.origin.x -= tile.width;
    rect.origin.y -= tile.height;
    rect.size.width += visible.width * zoom / 4 + tile.width * zoom;
    rect.size.height += visible.height * zoom / 4 + tile.height * zoom;
    return boundingRect(rect, transform.getInversed());
}

// ---- Drawing ------------------------------------------------------------------------------------------

const CustomCommand* FastTMXLayer::getRenderCommand(int vertexZ) const
{
    // Null until a group has first been visible. Afterwards the command stays, with an index count
    // of 0 while nothing of its group can be seen.
    const auto it = _renderCommands.find(vertexZ);
    return it == _renderCommands.end() ? nullptr : &it->second->command;
}

// Points one command per visible Z group at its part of the shared index buffer. Commands are made
// on first use and kept, so blend function, program and texture are set once, while buffers and
// ranges are set on each call.
void FastTMXLayer::updateRenderCommands()
{
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    const BlendFunc blend{premultiplied ? backend::BlendFactor::ONE : backend::BlendFactor::SRC_ALPHA,
                          backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    const std::size_t indexSize = _wideIndices ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
    const backend::IndexFormat format =
        _wideIndices ? backend::IndexFormat::U_INT : backend::IndexFormat::U_SHORT;
    for (const auto& [z, visible] : _indicesVertexZNumber)
    {
        const int start = _indicesVertexZOffsets[z];
        std::unique_ptr<ZCommand>& entry = _renderCommands[z];
        if (!entry)
        {
            entry = std::make_unique<ZCommand>();
            entry->programState = RefPtr<backend::ProgramState>::adopt(
                backend::ProgramStateRegistry::getInstance()->newProgramState(
                    _useAutomaticVertexZ ? backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST
                                         : backend::ProgramType::POSITION_TEXTURE_COLOR,
                    0));
            if (entry->programState)
            {
                entry->mvpLocation = entry->programState->getUniformLocation("u_MVPMatrix");
                if (_useAutomaticVertexZ)
                    entry->programState->setUniform(entry->programState->getUniformLocation("u_alpha_value"),
                                                    &_alphaFuncValue, sizeof(_alphaFuncValue));
                if (_texture)
                    entry->programState->setTextureForLocation(
                        entry->programState->getUniformLocation("u_tex0"), 0, _texture->getBackendTexture());
            }
            entry->command.getPipelineDescriptor().programState = entry->programState.get();
            entry->command.initWithBlendFunc(_globalZOrder, blend);
        }
        // Set on every call because draw may have replaced either buffer since the last one.
        if (_vertexBuffer)
            entry->command.setVertexBuffer(_vertexBuffer.get());
        if (_indexBuffer)
            entry->command.setIndexBuffer(_indexBuffer.get(), format);
        // The first argument is an offset in bytes and the second a number of indices: a group
        // starting at slot 4 with 16-bit indices begins at byte 48, and three visible quads draw
        // 18 indices.
        entry->command.setIndexDrawInfo(static_cast<std::size_t>(start) * 6 * indexSize,
                                        static_cast<std::size_t>(visible) * 6);
    }
    // Groups with nothing visible draw nothing (not their last tiles).
    for (auto& [z, entry] : _renderCommands)
        if (_indicesVertexZNumber.find(z) == _indicesVertexZNumber.end())
            entry->command.setIndexDrawInfo(0, 0);
}

void FastTMXLayer::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    if (!_tiles || _tileSet == nullptr)
        return;
    // Comes first, because the vertex upload, the index width and the cull below depend on the
    // arrays it builds.
    updateTotalQuads();
    const std::size_t vertexBytes = _totalQuads.size() * sizeof(TileQuad);
    if (_quadsUploadDirty && vertexBytes > 0)
    {
        if (!_vertexBuffer || _vertexBuffer->getSize() < vertexBytes)
        {
            // A temporary command is used only to create the buffer, which the layer keeps for all
            // its groups to share.
            CustomCommand maker;
            maker.createVertexBuffer(sizeof(TexturedVertex), _totalQuads.size() * 4,
                                     backend::BufferUsage::STATIC);
            _vertexBuffer.reset(maker.getVertexBuffer());
            // The old index buffer belonged to the smaller layout and is made again with the cull
            // below.
            _indexBuffer = nullptr;
        }
        if (_vertexBuffer)
            _vertexBuffer->updateData(_totalQuads.data(), vertexBytes);
        _quadsUploadDirty = false;
    }
    const Camera* camera = Camera::getVisitingCamera();
    const Vec2 cameraPosition = camera != nullptr ? camera->getPosition() : Vec2::ZERO;
    const float zoom = camera != nullptr ? camera->getZoom() : 1.0f;
    const float tileWidth = _tileSet->_tileSize.width;
    // Compared with the camera at the last cull and not at the last frame, so slow movement adds
    // up: with tiles 32 wide, two steps of 20 trigger a cull on the second.
    const bool moved = std::abs(cameraPosition.x - _lastCameraPosition.x) > tileWidth ||
                       std::abs(cameraPosition.y - _lastCameraPosition.y) > tileWidth ||
                       zoom != _lastCameraZoom;
    if (flags != 0 || _cullingDirty || moved)
    {
        _lastCameraPosition = cameraPosition;
        _lastCameraZoom = zoom;
        updateTiles(visibleRect(transform));
        // The full list is uploaded, including slots no group draws at present, so the byte
        // offsets of the groups stay the same from cull to cull.
        const std::size_t indexBytes = _wideIndices ? _wideIndexList.size() * sizeof(std::uint32_t)
                                                    : _indices.size() * sizeof(std::uint16_t);
        if (indexBytes > 0)
        {
            if (!_indexBuffer || _indexBuffer->getSize() < indexBytes)
            {
                CustomCommand maker;
                maker.createIndexBuffer(
                    _wideIndices ? backend::IndexFormat::U_INT : backend::IndexFormat::U_SHORT,
                    _wideIndices ? _wideIndexList.size() : _indices.size(), backend::BufferUsage::DYNAMIC);
                _indexBuffer.reset(maker.getIndexBuffer());
            }
            if (_indexBuffer)
                _indexBuffer->updateData(_wideIndices ? static_cast<const void*>(_wideIndexList.data())
                                                      : _indices.data(),
                                         indexBytes);
        }
        // Runs after the index buffer exists, since the commands are handed that buffer here.
        updateRenderCommands();
        _cullingDirty = false;
    }
    Mat4 mvp = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // Set on every draw, also when the cull was skipped, so the tiles follow each movement of the
    // view.
    mvp.multiply(transform);
    _drawCommands = 0;
    for (auto& [z, entry] : _renderCommands)
    {
        if (entry->command.getIndexDrawCount() == 0)
            continue;
        if (entry->programState)
            entry->programState->setUniform(entry->mvpLocation, mvp.m, sizeof(mvp.m));
        // With no renderer the commands are still prepared and counted, but not submitted.
        if (renderer != nullptr)
            renderer->addCommand(&entry->command);
        ++_drawCommands;
    }
}

} // namespace kiln
