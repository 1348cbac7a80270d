#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include "engine/2d/SceneSimulation.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec3.h"
#include "engine/navmesh/NavMeshDebugDraw.h"

namespace kiln
{

class NavMeshAgent;
class NavMeshObstacle;

// Off-mesh connections of a navigation mesh: per connection the start and end points, a radius and a
// direction byte whose bit 0 makes it two-way.
struct NavMeshGeomData
{
    static constexpr int MAX_OFFMESH_CONNECTIONS = 256;

    float offMeshConVerts[MAX_OFFMESH_CONNECTIONS * 6] = {};
    float offMeshConRads[MAX_OFFMESH_CONNECTIONS] = {};
    std::uint8_t offMeshConDirs[MAX_OFFMESH_CONNECTIONS] = {};
    std::uint8_t offMeshConAreas[MAX_OFFMESH_CONNECTIONS] = {};
    std::uint16_t offMeshConFlags[MAX_OFFMESH_CONNECTIONS] = {};
    std::uint32_t offMeshConId[MAX_OFFMESH_CONNECTIONS] = {};
    std::int32_t offMeshConCount = 0;

    // Appends a connection; false when all are taken.
    bool addConnection(const Vec3& start, const Vec3& end, float radius, bool bidirectional);
};

// How a navigation mesh is built from triangles: cell size and height, the agents' size and climb, and
// the tile cache's limits. Lengths are world units.
struct NavMeshBuildSettings
{
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.6f;
    float agentMaxClimb = 0.9f;
    float agentMaxSlope = 45.0f;
    float edgeMaxError = 1.3f;
    float regionMinSize = 8.0f;
    float regionMergeSize = 20.0f;
    int tileSize = 48;
    int maxObstacles = 128;
    int maxAgents = 128;
    float maxAgentRadius = 2.0f;
};

// A navigation mesh a scene carries: the Detour mesh with its query, a crowd of agents and a tile cache
// of dynamic obstacles (each owned), the off-mesh connections, the registered agents and obstacles and
// the debug view. The scene updates it every frame: agents and obstacles push their nodes in, the crowd
// and tile cache advance, then they pull the results back. Main thread only.
class NavMesh : public SceneNavMesh
{
public:
    struct Deleter
    {
        void operator()(dtNavMesh* navMesh) const { dtFreeNavMesh(navMesh); }
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
        void operator()(dtTileCache* tileCache) const { dtFreeTileCache(tileCache); }
    };

    // A navigation mesh built with Recast from world-space triangles (three floats per vertex, three
    // indices per triangle) as tiles of a tile cache, with the connections; null, logged, when the
    // geometry is empty, an index is out of range or a build step fails.
    [[nodiscard]] static NavMesh* create(const std::vector<float>& vertices, const std::vector<int>& indices,
                                         const NavMeshBuildSettings& settings = {},
                                         const NavMeshGeomData* geomData = nullptr);

    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh() override;

    // Registers the agent or obstacle (held until removed) and gives it the crowd, query or tile cache.
    void addNavMeshAgent(NavMeshAgent* agent);
    void removeNavMeshAgent(NavMeshAgent* agent);
    void addNavMeshObstacle(NavMeshObstacle* obstacle);
    void removeNavMeshObstacle(NavMeshObstacle* obstacle);

    void update(float deltaTime) override;
    void debugDraw(Renderer* renderer) override;

    void setDebugDrawEnabled(bool enabled) { _debugDrawEnabled = enabled; }
    bool isDebugDrawEnabled() const { return _debugDrawEnabled; }

    dtNavMesh* getDetourNavMesh() const { return _navMesh.get(); }
    dtNavMeshQuery* getNavMeshQuery() const { return _navMeshQuery.get(); }
    dtCrowd* getCrowd() const { return _crowd.get(); }
    dtTileCache* getTileCache() const { return _tileCache.get(); }
    const NavMeshGeomData& getGeomData() const { return *_geomData; }
    const NavMeshDebugDraw& getDebugDraw() const { return _debugDraw; }

    // The point on the mesh nearest to `point` within `extents`; false when no polygon is that near.
    bool findNearestPoint(const Vec3& point, const Vec3& extents, Vec3* nearest) const;

    struct TileCacheSupport;

private:
    NavMesh();

    void drawObstacles();
    void drawAgents();
    void drawOffMeshConnections();

    std::unique_ptr<TileCacheSupport> _support;
    std::unique_ptr<dtTileCache, Deleter> _tileCache;
    std::unique_ptr<dtNavMesh, Deleter> _navMesh;
    std::unique_ptr<dtNavMeshQuery, Deleter> _navMeshQuery;
    std::unique_ptr<dtCrowd, Deleter> _crowd;
    std::unique_ptr<NavMeshGeomData> _geomData;
    std::vector<RefPtr<NavMeshAgent>> _agents;
    std::vector<RefPtr<NavMeshObstacle>> _obstacles;
    NavMeshDebugDraw _debugDraw;
    bool _debugDrawEnabled = false;
};

} // namespace kiln
