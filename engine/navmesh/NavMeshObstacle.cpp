/*
 * Keeps a cylinder in a Detour tile cache matched to an owner node. setTileCache() places or
 * withdraws the cylinder, preUpdate() replaces it when the node or its size has changed, and
 * postUpdate() copies it back to the node. An _obstacleID of 0 means that there is no obstacle,
 * and both update steps then do nothing.
 */
#include "engine/navmesh/NavMeshObstacle.h"

#include "engine/2d/Node.h"
#include "engine/math/Mat4.h"

namespace kiln
{

NavMeshObstacle* NavMeshObstacle::create(float radius, float height)
{
    auto* obstacle = new NavMeshObstacle();
    obstacle->_radius = radius;
    obstacle->_height = height;
    obstacle->setName(getNavMeshObstacleComponentName());
    obstacle->autorelease();
    return obstacle;
}

const std::string& NavMeshObstacle::getNavMeshObstacleComponentName()
{
    static const std::string name = "NavMeshObstacle";
    return name;
}

void NavMeshObstacle::setTileCache(dtTileCache* tileCache)
{
    // The reference belongs to the old cache, so it is given back before the pointer changes;
    // passing null just withdraws the obstacle.
    if (_tileCache != nullptr && _obstacleID != 0)
        _tileCache->removeObstacle(_obstacleID);
    _obstacleID = 0;
    _tileCache = tileCache;
    if (_tileCache == nullptr)
        return;
    Vec3 position;
    if (_owner != nullptr)
        _owner->getNodeToWorldTransform().getTranslation(&position);
    const float pos[3] = {position.x, position.y, position.z};
    _tileCache->addObstacle(pos, _radius, _height, &_obstacleID);
}

const dtTileCacheObstacle* NavMeshObstacle::getCylinder() const
{
    if (_tileCache == nullptr || _obstacleID == 0)
        return nullptr;
    const dtTileCacheObstacle* obstacle = _tileCache->getObstacleByRef(_obstacleID);
    // The cylinder fields are valid only for this obstacle type.
    return obstacle != nullptr && obstacle->type == DT_OBSTACLE_CYLINDER ? obstacle : nullptr;
}

void NavMeshObstacle::preUpdate(float)
{
    const dtTileCacheObstacle* obstacle = getCylinder();
    if ((_syncFlag & NODE_TO_OBSTACLE) == 0 || obstacle == nullptr || _owner == nullptr)
        return;
    Vec3 world;
    _owner->getNodeToWorldTransform().getTranslation(&world);
    const float* pos = obstacle->cylinder.pos;
    // Exact comparison works because the cache keeps the floats it was given, so a resting node
    // compares equal and causes no tile rebuild.
    const bool moved = world.x != pos[0] || world.y != pos[1] || world.z != pos[2];
    if (moved || _radius != obstacle->cylinder.radius || _height != obstacle->cylinder.height)
    {
        _tileCache->removeObstacle(_obstacleID);
        const float at[3] = {world.x, world.y, world.z};
        // Cleared first so that a failed add leaves 0 instead of the removed reference.
        _obstacleID = 0;
        _tileCache->addObstacle(at, _radius, _height, &_obstacleID);
    }
}

void NavMeshObstacle::postUpdate(float)
{
    const dtTileCacheObstacle* obstacle = getCylinder();
    if ((_syncFlag & OBSTACLE_TO_NODE) == 0 || obstacle == nullptr || _owner == nullptr)
        return;
    const Node* parent = _owner->getParent();
    const Mat4 parentInverse = parent != nullptr ? parent->getWorldToNodeTransform() : Mat4();
    Vec3 position(obstacle->cylinder.pos[0], obstacle->cylinder.pos[1], obstacle->cylinder.pos[2]);
    // The cylinder is in world space, while the node's position is relative to its parent.
    parentInverse.transformPoint(&position);
    _owner->setPosition3D(position);
    _radius = obstacle->cylinder.radius;
    _height = obstacle->cylinder.height;
}

} // namespace kiln
