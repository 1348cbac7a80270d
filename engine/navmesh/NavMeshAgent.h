#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/2d/Component.h"
#include "engine/math/Vec3.h"

namespace kiln
{

// The crowd parameters of an agent.
struct NavMeshAgentParam
{
    float radius = 0.6f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    float collisionQueryRange = 7.2f;
    float pathOptimizationRange = 18.0f;
    float separationWeight = 2.0f;
    std::uint8_t updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                               DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    std::uint8_t obstacleAvoidanceType = 3;
    std::uint8_t queryFilterType = 0;
};

// A component that makes its owner walk on a navigation mesh as an agent of its crowd. Before the crowd
// steps, the owner's world position goes into the crowd (bit 0 of the sync flag), changed parameters are
// copied in and a pending move is requested; after it, the agent's position (and optionally its heading)
// comes back to the owner (bit 1). Main thread only.
class NavMeshAgent : public Component
{
public:
    enum SyncFlag : std::uint8_t
    {
        NONE = 0,
        NODE_TO_AGENT = 1,
        AGENT_TO_NODE = 2,
        NODE_AND_AGENT = NODE_TO_AGENT | AGENT_TO_NODE,
    };
    enum State : std::uint8_t
    {
        STATE_INVALID = 0,
        STATE_WALKING = 1,
        STATE_OFFMESH = 2,
    };
    // Called every pre-update while the agent walks, with the seconds since its move began.
    using MoveCallback = std::function<void(NavMeshAgent* agent, float totalTimeAfterMove)>;

    [[nodiscard]] static NavMeshAgent* create(const NavMeshAgentParam& param);
    static const std::string& getNavMeshAgentComponentName();

    // Walks to the world-space destination; the move is requested at the next pre-update.
    void move(const Vec3& destination, MoveCallback callback = nullptr);
    void setParam(const NavMeshAgentParam& param);
    const NavMeshAgentParam& getParam() const { return _param; }
    void setSyncFlag(std::uint8_t flag) { _syncFlag = flag; }
    std::uint8_t getSyncFlag() const { return _syncFlag; }
    void setAutoOrientation(bool enabled) { _needAutoOrientation = enabled; }
    bool isAutoOrientation() const { return _needAutoOrientation; }
    void setOrientationRefAxis(const Vec3& axis) { _rotationRefAxis = axis; }
    const Vec3& getOrientationRefAxis() const { return _rotationRefAxis; }

    std::uint8_t getState() const { return _state; }
    int getAgentID() const { return _agentID; }
    const Vec3& getDestination() const { return _destination; }
    bool isMovePending() const { return _needMoving; }
    float getTotalTimeAfterMove() const { return _totalTimeAfterMove; }
    // The crowd agent's velocity (zero when not registered).
    Vec3 getVelocity() const;
    const dtCrowdAgent* getCrowdAgent() const;

    // Called by the navigation mesh: registration, and the steps around the crowd update.
    void setNavMeshQuery(dtNavMeshQuery* query) { _navMeshQuery = query; }
    void setCrowd(dtCrowd* crowd) { _crowd = crowd; }
    void setAgentID(int id) { _agentID = id; }
    // The state mirror starts from the crowd agent's (walking when it was placed on the mesh), so that
    // the first parameter copy keeps it.
    void syncStateFromCrowd();
    void preUpdate(float delta);
    void postUpdate(float delta);
    // The crowd's copy of the parameters.
    dtCrowdAgentParams toCrowdParams() const;

private:
    NavMeshAgent() = default;

    NavMeshAgentParam _param;
    MoveCallback _moveCallback;
    Vec3 _destination;
    Vec3 _rotationRefAxis = Vec3(0.0f, 0.0f, -1.0f);
    std::uint8_t _syncFlag = NODE_AND_AGENT;
    std::uint8_t _state = STATE_INVALID;
    bool _needAutoOrientation = true;
    int _agentID = -1;
    bool _needUpdateAgent = true;
    bool _needMoving = false;
    float _totalTimeAfterMove = 0.0f;
    dtCrowd* _crowd = nullptr;
    dtNavMeshQuery* _navMeshQuery = nullptr;
};

} // namespace kiln
