#pragma once

#include <cstdint>
#include <string>

#include <DetourTileCache.h>

#include "engine/2d/Component.h"

namespace kiln
{

// A component that carves a cylinder of a navigation mesh's tile cache around its owner. Before the
// crowd steps, an owner moved along any axis or a changed size re-adds the obstacle at the owner's world
// position (bit 0 of the sync flag); after it, the obstacle's position and size come back to the owner (bit
// 1). Main thread only.
class NavMeshObstacle : public Component
{
public:
    enum SyncFlag : std::uint8_t
    {
        NONE = 0,
        NODE_TO_OBSTACLE = 1,
        OBSTACLE_TO_NODE = 2,
        NODE_AND_OBSTACLE = NODE_TO_OBSTACLE | OBSTACLE_TO_NODE,
    };

    [[nodiscard]] static NavMeshObstacle* create(float radius, float height);
    static const std::string& getNavMeshObstacleComponentName();

    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }
    void setHeight(float height) { _height = height; }
    float getHeight() const { return _height; }
    void setSyncFlag(std::uint8_t flag) { _syncFlag = flag; }
    std::uint8_t getSyncFlag() const { return _syncFlag; }
    dtObstacleRef getObstacleID() const { return _obstacleID; }

    // Called by the navigation mesh: registration (adds the cylinder at the owner, or the origin without
    // one), removal, and the steps around the tile-cache update.
    void setTileCache(dtTileCache* tileCache);
    void preUpdate(float delta);
    void postUpdate(float delta);

private:
    NavMeshObstacle() = default;

    const dtTileCacheObstacle* getCylinder() const;

    float _radius = 0.0f;
    float _height = 0.0f;
    std::uint8_t _syncFlag = NODE_TO_OBSTACLE;
    dtObstacleRef _obstacleID = 0;
    dtTileCache* _tileCache = nullptr;
};

} // namespace kiln
