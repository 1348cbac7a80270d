// The navigation mesh: building a tiled Detour mesh with a tile cache from triangles through Recast, the
// per-frame update of agents, crowd, obstacles and tile cache, and the debug view.

#include "engine/navmesh/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourDebugDraw.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/navmesh/NavMeshAgent.h"
#include "engine/navmesh/NavMeshObstacle.h"

namespace
{
constexpr kiln::Logger logger{"NAVMESH"};
} // namespace

namespace kiln
{

namespace
{

// Stacked walkable layers kept per tile column. The value sizes the tile cache and the mesh and
// also bounds the storing loop in create, so the capacity covers what is stored.
constexpr int kLayersPerTile = 4;
// Size of the query's node pool, which bounds how far one path search can spread.
constexpr int kQueryNodes = 2048;
constexpr unsigned short kWalkFlag = 1;

// Tile-cache layers are kept as built: the data is small and read in place.
struct PassThroughCompressor final : dtTileCacheCompressor
{
    // The copy is as long as its input, so a buffer of this size is enough for compress.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override
    {
        if (bufferSize > maxCompressedSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override
    {
        // Refused before anything is written, so buffer and bufferSize keep their old contents.
        if (compressedSize > maxBufferSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Marks every built polygon walkable and hands the off-mesh connections to each tile.
struct MeshProcess final : dtTileCacheMeshProcess
{
    // Borrowed from the NavMesh, which owns the data; with null no connections are handed over.
    const NavMeshGeomData* geom = nullptr;

    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override
    {
        for (int i = 0; i < params->polyCount; ++i)
        {
            // The tile cache's own walkable marker becomes area 0, the area addConnection also
            // gives to connections. Other area values stay as they are.
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA)
                polyAreas[i] = 0;
            // A dtQueryFilter passes only polygons that share a flag bit with its include mask, so
            // a polygon left at 0 could be neither found nor crossed.
            polyFlags[i] = kWalkFlag;
        }
        if (geom == nullptr)
            return;
        // Only pointers are handed over, so the arrays must stay alive while the tile is built.
        // The whole list is offered for each tile, and Detour stores with a tile the connections
        // that start inside it.
        params->offMeshConVerts = geom->offMeshConVerts;
        params->offMeshConRad = geom->offMeshConRads;
        params->offMeshConDir = geom->offMeshConDirs;
        params->offMeshConAreas = geom->offMeshConAreas;
        params->offMeshConFlags = geom->offMeshConFlags;
        params->offMeshConUserID = geom->offMeshConId;
        params->offMeshConCount = geom->offMeshConCount;
    }
};

// Recast objects must be returned through their matching rcFree function. The pointer type selects
// the overload, so one deleter serves the three heightfield stages in create.
struct RecastDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Smallest power of two not below v: 24 gives 32, 32 stays 32, and 0 gives 1. The largest value
// create passes is 16384, far below the 2^31 that the shift can reach.
unsigned int nextPowerOfTwo(unsigned int v)
{
    unsigned int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Index of the highest set bit: 32 takes five shifts and gives 5, while 0 and 1 both give 0.
unsigned int log2Floor(unsigned int v)
{
    unsigned int bits = 0;
    while (v > 1)
    {
        v >>= 1;
        ++bits;
    }
    return bits;
}

} // namespace

// Helpers whose addresses the tile cache keeps after init. They belong to the NavMesh because
// tiles are also rebuilt during update, long after create has returned.
struct NavMesh::TileCacheSupport
{
    dtTileCacheAlloc allocator;
    PassThroughCompressor compressor;
    MeshProcess meshProcess;
};

bool NavMeshGeomData::addConnection(const Vec3& start, const Vec3& end, float radius, bool bidirectional)
{
    // When the arrays are full, or the count is negative, nothing is changed and the caller gets
    // false.
    if (offMeshConCount < 0 || offMeshConCount >= MAX_OFFMESH_CONNECTIONS)
        return false;
    const auto i = static_cast<std::size_t>(offMeshConCount);
    // Six floats per connection, start then end, so connection 2 begins at index 12.
    float* v = &offMeshConVerts[i * 6];
    v[0] = start.x;
    v[1] = start.y;
    v[2] = start.z;
    v[3] = end.x;
    v[4] = end.y;
    v[5] = end.z;
    offMeshConRads[i] = radius;
    offMeshConDirs[i] = bidirectional ? 1 : 0;
    offMeshConAreas[i] = 0;
    offMeshConFlags[i] = kWalkFlag;
    // Ids are the index plus 1000, which keeps them distinct within one data set: the third
    // connection gets 1002.
    offMeshConId[i] = 1000 + static_cast<std::uint32_t>(i);
    ++offMeshConCount;
    return true;
}

NavMesh::NavMesh()
    : _support(std::make_unique<TileCacheSupport>()), _geomData(std::make_unique<NavMeshGeomData>())
{
}

NavMesh::~NavMesh()
{
    // Agents and obstacles are reference counted and may outlive the mesh, so their pointers into
    // the crowd, query and tile cache are cleared before those objects go away.
    for (const RefPtr<NavMeshAgent>& agent : _agents)
    {
        agent->setCrowd(nullptr);
        agent->setNavMeshQuery(nullptr);
        agent->setAgentID(-1);
    }
    for (const RefPtr<NavMeshObstacle>& obstacle : _obstacles)
        obstacle->setTileCache(nullptr);
}

// Runs in stages: check the input, size the grid, set up tile cache and mesh, store the layers of
// each tile, build polygons from them, then set up query and crowd. A failure at one stage logs a
// warning and returns null, and the RefPtr disposes of the partly built mesh.
NavMesh* NavMesh::create(const std::vector<float>& vertices, const std::vector<int>& indices,
                         const NavMeshBuildSettings& settings, const NavMeshGeomData* geomData)
{
    // Three floats make a vertex and three indices a triangle; a remainder is ignored, so 10
    // floats give 3 vertices. The cap keeps the conversion to int in range.
    const int vertexCount = static_cast<int>(std::min<std::size_t>(vertices.size() / 3, 1u << 30));
    const int triangleCount = static_cast<int>(std::min<std::size_t>(indices.size() / 3, 1u << 30));
    if (vertexCount == 0 || triangleCount == 0 || settings.cellSize <= 0.0f || settings.cellHeight <= 0.0f ||
        settings.tileSize <= 0)
    {
        logger.warning("no geometry or an empty cell to build from");
        return nullptr;
    }
    // Recast reads vertices through these indices without checking them, so each one is checked
    // here first.
    for (std::size_t i = 0; i < static_cast<std::size_t>(triangleCount) * 3; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount)
        {
            logger.warning("triangle index " + std::to_string(indices[i]) + " is out of range");
            return nullptr;
        }

    RefPtr<NavMesh> navMesh = RefPtr<NavMesh>::adopt(new NavMesh());
    if (geomData != nullptr)
    {
        *navMesh->_geomData = *geomData;
        // The count comes from the caller and later bounds loops over fixed-size arrays, so it is
        // forced into their range.
        navMesh->_geomData->offMeshConCount =
            std::clamp(geomData->offMeshConCount, 0, NavMeshGeomData::MAX_OFFMESH_CONNECTIONS);
    }
    // Points at the mesh's own copy, so the caller's geomData is not needed after create. It has
    // to be set before the first polygons are built, or they would lack the connections.
    navMesh->_support->meshProcess.geom = navMesh->_geomData.get();

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Recast wants these sizes in whole cells. Height and radius round up and climb rounds down,
    // so the mesh never promises more room than the agent has: height 1.7 and climb 0.9 with cells
    // of 0.5 give 4 and 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(settings.regionMinSize * settings.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(settings.regionMergeSize * settings.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = settings.tileSize;
    // Extra cells around each tile let erosion and edge filtering see the neighbouring geometry;
    // without them seams would appear at tile borders. A radius of 3 cells gives a border of 6, so
    // a 48-cell tile is rasterised at 60 by 60.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    rcCalcBounds(vertices.data(), vertexCount, cfg.bmin, cfg.bmax);

    int gridWidth = 0;
    int gridHeight = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridWidth, &gridHeight);
    // Rounds up so that a partly covered tile counts: 100 cells with 48-cell tiles give 147 / 48 =
    // 3.
    const int tilesX = (gridWidth + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesY = (gridHeight + cfg.tileSize - 1) / cfg.tileSize;
    // Geometry under half a cell wide on one axis rounds to 0 cells and is refused here too. The
    // limit is 4096 tiles, so 64 by 64 passes and 65 by 64 does not.
    if (tilesX <= 0 || tilesY <= 0 || tilesX * tilesY > 1 << 12)
    {
        logger.warning("the geometry spans too many tiles");
        return nullptr;
    }

    dtTileCacheParams cacheParams{};
    std::copy_n(cfg.bmin, 3, cacheParams.orig);
    cacheParams.cs = cfg.cs;
    cacheParams.ch = cfg.ch;
    cacheParams.width = cfg.tileSize;
    cacheParams.height = cfg.tileSize;
    // Unlike rcConfig, the tile cache takes the agent sizes in world units, so the settings go in
    // unconverted.
    cacheParams.walkableHeight = settings.agentHeight;
    cacheParams.walkableRadius = settings.agentRadius;
    cacheParams.walkableClimb = settings.agentMaxClimb;
    cacheParams.maxSimplificationError = settings.edgeMaxError;
    cacheParams.maxTiles = tilesX * tilesY * kLayersPerTile;
    // Keeps room for at least one obstacle, even when the setting is zero or negative.
    cacheParams.maxObstacles = std::max(1, settings.maxObstacles);
    navMesh->_tileCache.reset(dtAllocTileCache());
    TileCacheSupport& support = *navMesh->_support;
    if (navMesh->_tileCache == nullptr ||
        dtStatusFailed(navMesh->_tileCache->init(&cacheParams, &support.allocator, &support.compressor,
                                                 &support.meshProcess)))
    {
        logger.warning("the tile cache cannot be set up");
        return nullptr;
    }

    // A 32-bit polygon reference is shared by salt, tile and polygon bits. Leaving 10 bits to the
    // salt gives 22 for the other two: 3 by 2 tiles with 4 layers need 24, rounded to 32, so 5
    // tile bits and 2^17 polygons per tile. At the 4096-tile limit it is 14 bits and 256 polygons.
    const unsigned int maxTiles = nextPowerOfTwo(static_cast<unsigned int>(tilesX * tilesY * kLayersPerTile));
    const unsigned int tileBits = std::min(log2Floor(maxTiles), 14u);
    dtNavMeshParams meshParams{};
    std::copy_n(cfg.bmin, 3, meshParams.orig);
    meshParams.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    meshParams.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
    meshParams.maxTiles = static_cast<int>(maxTiles);
    meshParams.maxPolys = 1 << (22 - tileBits);
    navMesh->_navMesh.reset(dtAllocNavMesh());
    if (navMesh->_navMesh == nullptr || dtStatusFailed(navMesh->_navMesh->init(&meshParams)))
    {
        logger.warning("the navigation mesh cannot be set up");
        return nullptr;
    }

    // False turns off Recast's own logging and timing; failures are reported through the logger
    // here.
    rcContext context(false);
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount));
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
        {
            rcConfig tile = cfg;
            // Only x and z are narrowed, so each tile keeps the full height range. With 48 cells
            // of 0.25 and a border of 6, tile 1 starts 12 - 1.5 = 10.5 from the origin and ends at
            // 25.5, which is 60 cells.
            tile.bmin[0] = cfg.bmin[0] + static_cast<float>(tx) * tileWorld -
                           static_cast<float>(cfg.borderSize) * cfg.cs;
            tile.bmin[2] = cfg.bmin[2] + static_cast<float>(ty) * tileWorld -
                           static_cast<float>(cfg.borderSize) * cfg.cs;
            tile.bmax[0] = cfg.bmin[0] + static_cast<float>(tx + 1) * tileWorld +
                           static_cast<float>(cfg.borderSize) * cfg.cs;
            tile.bmax[2] = cfg.bmin[2] + static_cast<float>(ty + 1) * tileWorld +
                           static_cast<float>(cfg.borderSize) * cfg.cs;

            std::unique_ptr<rcHeightfield, RecastDeleter> solid(rcAllocHeightfield());
            std::unique_ptr<rcCompactHeightfield, RecastDeleter> compact(rcAllocCompactHeightfield());
            std::unique_ptr<rcHeightfieldLayerSet, RecastDeleter> layers(rcAllocHeightfieldLayerSet());
            // rcMarkWalkableTriangles writes only the triangles that are gentle enough, so steep
            // ones must already hold 0.
            std::fill(areas.begin(), areas.end(), static_cast<unsigned char>(0));
            bool built = solid != nullptr && compact != nullptr && layers != nullptr &&
                         rcCreateHeightfield(&context, *solid, tile.width, tile.height, tile.bmin, tile.bmax,
                                             tile.cs, tile.ch);
            if (built)
            {
                // The complete triangle list is processed for each tile and clipped by Recast to
                // the tile's bounds, so the build time grows with tiles times triangles.
                rcMarkWalkableTriangles(&context, tile.walkableSlopeAngle, vertices.data(), vertexCount,
                                        indices.data(), triangleCount, areas.data());
                built = rcRasterizeTriangles(&context, vertices.data(), vertexCount, indices.data(),
                                             areas.data(), triangleCount, *solid, tile.walkableClimb);
            }
            if (built)
            {
                // The order matters: the first filter can make low steps walkable again, which
                // would undo the ledge filter if it ran later. The filters come before the compact
                // heightfield because that takes over only walkable spans, and erosion comes
                // before layering so that the layers already keep the agent's radius from walls.
                rcFilterLowHangingWalkableObstacles(&context, tile.walkableClimb, *solid);
                rcFilterLedgeSpans(&context, tile.walkableHeight, tile.walkableClimb, *solid);
                rcFilterWalkableLowHeightSpans(&context, tile.walkableHeight, *solid);
                built = rcBuildCompactHeightfield(&context, tile.walkableHeight, tile.walkableClimb, *solid,
                                                  *compact) &&
                        rcErodeWalkableArea(&context, tile.walkableRadius, *compact) &&
                        rcBuildHeightfieldLayers(&context, *compact, tile.borderSize, tile.walkableHeight,
                                                 *layers);
            }
            if (!built)
            {
                logger.warning("tile " + std::to_string(tx) + "," + std::to_string(ty) + " cannot be built");
                // One failed tile abandons the whole mesh; the unique_ptrs free this tile's
                // heightfields.
                return nullptr;
            }
            // Layers beyond the fourth are dropped, in step with the capacity reserved above. A
            // tile without walkable ground has no layers and stores nothing.
            for (int i = 0; i < std::min(layers->nlayers, kLayersPerTile); ++i)
            {
                const rcHeightfieldLayer& layer = layers->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = ty;
                // Together with tx and ty this identifies the layer, so layers stacked over the
                // same ground stay separate entries.
                header.tlayer = i;
                std::copy_n(layer.bmin, 3, header.bmin);
                std::copy_n(layer.bmax, 3, header.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int dataSize = 0;
                // With the free-data flag the cache takes ownership of data only when addTile
                // succeeds. After a failure it still belongs to this function, hence the dtFree
                // below.
                if (dtStatusFailed(dtBuildTileCacheLayer(&support.compressor, &header, layer.heights,
                                                         layer.areas, layer.cons, &data, &dataSize)) ||
                    dtStatusFailed(
                        navMesh->_tileCache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                {
                    dtFree(data);
                    logger.warning("a layer of tile " + std::to_string(tx) + "," + std::to_string(ty) +
                                   " cannot be stored");
                    return nullptr;
                }
            }
        }
    // Turns the stored layers at each grid position into Detour tiles, passing through MeshProcess
    // on the way. A position with no layers succeeds without adding anything.
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (dtStatusFailed(navMesh->_tileCache->buildNavMeshTilesAt(tx, ty, navMesh->_navMesh.get())))
            {
                logger.warning("the polygons of tile " + std::to_string(tx) + "," + std::to_string(ty) +
                               " cannot be built");
                return nullptr;
            }

    // Both work directly on the mesh built above and keep a pointer to it, so they are set up last
    // and must not outlive it.
    navMesh->_navMeshQuery.reset(dtAllocNavMeshQuery());
    navMesh->_crowd.reset(dtAllocCrowd());
    if (navMesh->_navMeshQuery == nullptr || navMesh->_crowd == nullptr ||
        dtStatusFailed(navMesh->_navMeshQuery->init(navMesh->_navMesh.get(), kQueryNodes)) ||
        !navMesh->_crowd->init(std::max(1, settings.maxAgents), settings.maxAgentRadius,
                               navMesh->_navMesh.get()))
    {
        logger.warning("the query or the crowd cannot be set up");
        return nullptr;
    }
    // Avoidance qualities 0 (low) to 3 (high).
    constexpr unsigned char kDivs[4] = {5, 5, 7, 7};
    constexpr unsigned char kRings[4] = {2, 2, 2, 3};
    constexpr unsigned char kDepth[4] = {1, 2, 3, 3};
    for (int quality = 0; quality < 4; ++quality)
    {
        // Starts from the crowd's defaults in slot 0. The first pass overwrites that slot, but
        // later passes replace the same four fields again, so nothing carries over from one
        // quality to the next. An agent selects a slot through its obstacleAvoidanceType.
        dtObstacleAvoidanceParams avoidance = *navMesh->_crowd->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = kDivs[quality];
        avoidance.adaptiveRings = kRings[quality];
        avoidance.adaptiveDepth = kDepth[quality];
        navMesh->_crowd->setObstacleAvoidanceParams(quality, &avoidance);
    }
    // The reference held by the RefPtr passes to the autorelease mechanism, and release gives up
    // the pointer without dropping it. A caller that wants to keep the mesh must therefore retain
    // it.
    navMesh->autorelease();
    return navMesh.release();
}

void NavMesh::addNavMeshAgent(NavMeshAgent* agent)
{
    // A second add is ignored; otherwise the same agent would occupy two places in the crowd.
    if (agent == nullptr || std::find(_agents.begin(), _agents.end(), agent) != _agents.end())
        return;
    // An agent without an owner node starts at the world origin, the default of Vec3.
    Vec3 position;
    if (Node* owner = agent->getOwner())
        owner->getNodeToWorldTransform().getTranslation(&position);
    const float pos[3] = {position.x, position.y, position.z};
    const dtCrowdAgentParams params = agent->toCrowdParams();
    const int id = _crowd->addAgent(pos, &params);
    // Checked before the agent is touched, so a refused agent keeps its state and stays out of the
    // list.
    if (id < 0)
    {
        logger.warning("the crowd is full; the agent is not added");
        return;
    }
    agent->setCrowd(_crowd.get());
    agent->setNavMeshQuery(_navMeshQuery.get());
    agent->setAgentID(id);
    // Comes after the crowd and id are set, since the agent needs both to find its crowd entry.
    agent->syncStateFromCrowd();
    _agents.emplace_back(agent);
}

void NavMesh::removeNavMeshAgent(NavMeshAgent* agent)
{
    const auto found = std::find(_agents.begin(), _agents.end(), agent);
    if (found == _agents.end())
        return;
    // The crowd needs the id, so this must precede the reset to -1. The erase comes last because
    // it may drop the final reference to the agent.
    _crowd->removeAgent(agent->getAgentID());
    agent->setCrowd(nullptr);
    agent->setNavMeshQuery(nullptr);
    agent->setAgentID(-1);
    _agents.erase(found);
}

void NavMesh::addNavMeshObstacle(NavMeshObstacle* obstacle)
{
    if (obstacle == nullptr || std::find(_obstacles.begin(), _obstacles.end(), obstacle) != _obstacles.end())
        return;
    // The obstacle receives the cache itself, while the list entry keeps it in the update and
    // debug drawing loops.
    obstacle->setTileCache(_tileCache.get());
    _obstacles.emplace_back(obstacle);
}

void NavMesh::removeNavMeshObstacle(NavMeshObstacle* obstacle)
{
    const auto found = std::find(_obstacles.begin(), _obstacles.end(), obstacle);
    if (found == _obstacles.end())
        return;
    // Detached while the list still holds a reference, as the erase may release the obstacle.
    obstacle->setTileCache(nullptr);
    _obstacles.erase(found);
}

// Advances one frame: the preUpdate hooks run before the simulation and the postUpdate hooks after
// it, when results can be read. The loops walk the lists directly, so hooks must not add or remove
// agents or obstacles.
void NavMesh::update(float deltaTime)
{
    for (const RefPtr<NavMeshAgent>& agent : _agents)
        agent->preUpdate(deltaTime);
    for (const RefPtr<NavMeshObstacle>& obstacle : _obstacles)
        obstacle->preUpdate(deltaTime);
    _crowd->update(deltaTime, nullptr);
    // Runs after the crowd, so agents move on the mesh as it stood before this frame's rebuild.
    // Detour rebuilds at most one tile per call, so an obstacle touching four tiles needs at least
    // four updates to take full effect.
    _tileCache->update(deltaTime, _navMesh.get());
    for (const RefPtr<NavMeshAgent>& agent : _agents)
        agent->postUpdate(deltaTime);
    for (const RefPtr<NavMeshObstacle>& obstacle : _obstacles)
        obstacle->postUpdate(deltaTime);
}

bool NavMesh::findNearestPoint(const Vec3& point, const Vec3& extents, Vec3* nearest) const
{
    const float center[3] = {point.x, point.y, point.z};
    // Extents are half sizes: (1, 2, 1) around (5, 0, 5) searches x and z from 4 to 6 and y from
    // -2 to 2.
    const float half[3] = {extents.x, extents.y, extents.z};
    dtQueryFilter filter;
    dtPolyRef polygon = 0;
    float found[3] = {};
    // The search can succeed without finding a polygon, which shows only as reference 0. In either
    // failing case nearest is left unchanged.
    if (dtStatusFailed(_navMeshQuery->findNearestPoly(center, half, &filter, &polygon, found)) ||
        polygon == 0)
        return false;
    if (nearest != nullptr)
        *nearest = Vec3(found[0], found[1], found[2]);
    return true;
}

void NavMesh::debugDraw(Renderer* renderer)
{
    if (!_debugDrawEnabled)
        return;
    // The drawing is collected afresh on each call; without the clear, earlier shapes would pile
    // up.
    _debugDraw.clear();
    drawObstacles();
    // Depth writing is off for the translucent mesh, agents and connections so that they do not
    // hide one another, and is switched on again before the draw. The closed list shows the nodes
    // visited by the query's latest search.
    _debugDraw.depthMask(false);
    duDebugDrawNavMeshWithClosedList(&_debugDraw, *_navMesh, *_navMeshQuery,
                                     DU_DRAWNAVMESH_OFFMESHCONS | DU_DRAWNAVMESH_CLOSEDLIST);
    drawAgents();
    drawOffMeshConnections();
    _debugDraw.depthMask(true);
    _debugDraw.draw(renderer);
}

void NavMesh::drawObstacles()
{
    for (const RefPtr<NavMeshObstacle>& obstacle : _obstacles)
    {
        const dtTileCacheObstacle* ob = _tileCache->getObstacleByRef(obstacle->getObstacleID());
        // An obstacle may have no live entry in the cache, and then there is nothing to draw.
        if (ob == nullptr || ob->state == DT_OBSTACLE_EMPTY)
            continue;
        float bmin[3];
        float bmax[3];
        _tileCache->getObstacleBounds(ob, bmin, bmax);
        // Yellow marks an obstacle being carved in, orange one that is in place and red one being
        // removed.
        unsigned int color = duRGBA(0, 0, 0, 0);
        if (ob->state == DT_OBSTACLE_PROCESSING)
            color = duRGBA(255, 255, 0, 128);
        else if (ob->state == DT_OBSTACLE_PROCESSED)
            color = duRGBA(255, 192, 0, 192);
        else if (ob->state == DT_OBSTACLE_REMOVING)
            color = duRGBA(220, 0, 0, 128);
        duDebugDrawCylinder(&_debugDraw, bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2], color);
        duDebugDrawCylinderWire(&_debugDraw, bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2],
                                duDarkenCol(color), 2.0f);
    }
}

namespace
{

// Maps the state of an agent's move request to a colour. Callers choose the alpha, 128 for bodies
// and 192 for outlines, and states without a case share the light grey of a valid target.
unsigned int targetStateColor(unsigned char targetState, int alpha)
{
    switch (targetState)
    {
    case DT_CROWDAGENT_TARGET_FAILED:
        return duRGBA(255, 32, 16, alpha);
    case DT_CROWDAGENT_TARGET_VALID:
        return duRGBA(220, 220, 220, alpha);
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        return duRGBA(208, 192, 224, alpha);
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        return duRGBA(173, 109, 237, alpha);
    case DT_CROWDAGENT_TARGET_VELOCITY:
        return duRGBA(141, 237, 109, alpha);
    default:
        return duRGBA(220, 220, 220, alpha);
    }
}

} // namespace

void NavMesh::drawAgents()
{
    // Two passes: ground circles and bodies of all agents first, then top rings and velocity
    // arrows, so the markers are submitted after every translucent body.
    for (const RefPtr<NavMeshAgent>& agent : _agents)
    {
        const dtCrowdAgent* ag = agent->getCrowdAgent();
        if (ag == nullptr)
            continue;
        const float* p = ag->npos;
        const float r = agent->getParam().radius;
        const float h = agent->getParam().height;
        duDebugDrawCircle(&_debugDraw, p[0], p[1], p[2], r, duRGBA(0, 0, 0, 32), 2.0f);
        // The base is raised by a tenth of the radius, 0.05 for a radius of 0.5, to keep it clear
        // of the ground circle.
        duDebugDrawCylinder(&_debugDraw, p[0] - r, p[1] + r * 0.1f, p[2] - r, p[0] + r, p[1] + h, p[2] + r,
                            targetStateColor(ag->targetState, 128));
    }
    for (const RefPtr<NavMeshAgent>& agent : _agents)
    {
        const dtCrowdAgent* ag = agent->getCrowdAgent();
        if (ag == nullptr)
            continue;
        const float* p = ag->npos;
        const float* v = ag->vel;
        const float h = ag->params.height;
        duDebugDrawCircle(&_debugDraw, p[0], p[1] + h, p[2], ag->params.radius,
                          targetStateColor(ag->targetState, 192), 2.0f);
        // The arrow ends where the agent would be after one second at its present velocity. Only
        // the far end gets a head, of size 0.4.
        duDebugDrawArrow(&_debugDraw, p[0], p[1] + h, p[2], p[0] + v[0], p[1] + h + v[1], p[2] + v[2], 0.0f,
                         0.4f, duRGBA(0, 0, 0, 160), 2.0f);
    }
}

void NavMesh::drawOffMeshConnections()
{
    const unsigned int base = duRGBA(0, 0, 0, 64);
    // All connections share one line batch. The duAppend helpers only add vertices, so they must
    // stay between begin and end.
    _debugDraw.begin(DU_DRAW_LINES, 2.0f);
    for (int i = 0; i < _geomData->offMeshConCount; ++i)
    {
        const float* v = &_geomData->offMeshConVerts[static_cast<std::size_t>(i) * 6];
        const float radius = _geomData->offMeshConRads[i];
        // Each pair of vertices is one line; these four make a short upright post at either end.
        _debugDraw.vertex(v[0], v[1], v[2], base);
        _debugDraw.vertex(v[0], v[1] + 0.2f, v[2], base);
        _debugDraw.vertex(v[3], v[4], v[5], base);
        _debugDraw.vertex(v[3], v[4] + 0.2f, v[5], base);
        duAppendCircle(&_debugDraw, v[0], v[1] + 0.1f, v[2], radius, base);
        duAppendCircle(&_debugDraw, v[3], v[4] + 0.1f, v[5], radius, base);
        // The arc rises by a quarter of the connection's length, so one 8 units long peaks 2 units
        // up. The end has an arrowhead in both cases, the start only when the connection is
        // bidirectional.
        duAppendArc(&_debugDraw, v[0], v[1], v[2], v[3], v[4], v[5], 0.25f,
                    (_geomData->offMeshConDirs[i] & 1) != 0 ? 0.6f : 0.0f, 0.6f, duRGBA(192, 0, 128, 192));
    }
    _debugDraw.end();
}

} // namespace kiln
