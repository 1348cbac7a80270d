/*
 * Couples an owner node to one Detour crowd agent by copying values on both sides of the crowd's
 * step. move() and setParam() only store values and raise a flag; preUpdate() consumes the flags
 * once the agent is registered, and postUpdate() carries the result back to the node. Both reach
 * the agent through getCrowdAgent(), so without an active crowd slot no position is copied.
 */
#include "engine/navmesh/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Node.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"

namespace kiln
{

NavMeshAgent* NavMeshAgent::create(const NavMeshAgentParam& param)
{
    auto* agent = new NavMeshAgent();
    agent->_param = param;
    agent->setName(getNavMeshAgentComponentName());
    agent->autorelease();
    return agent;
}

const std::string& NavMeshAgent::getNavMeshAgentComponentName()
{
    static const std::string name = "NavMeshAgent";
    return name;
}

// A second call before the next pre-update replaces both destination and callback; leaving the
// callback out clears the previous one.
void NavMeshAgent::move(const Vec3& destination, MoveCallback callback)
{
    _destination = destination;
    _moveCallback = std::move(callback);
    _needMoving = true;
}

void NavMeshAgent::setParam(const NavMeshAgentParam& param)
{
    _param = param;
    _needUpdateAgent = true;
}

const dtCrowdAgent* NavMeshAgent::getCrowdAgent() const
{
    // The ID starts at -1, and a slot within the crowd's range can still be inactive, so both are
    // checked.
    if (_crowd == nullptr || _agentID < 0 || _agentID >= _crowd->getAgentCount())
        return nullptr;
    const dtCrowdAgent* agent = _crowd->getAgent(_agentID);
    return agent != nullptr && agent->active ? agent : nullptr;
}

Vec3 NavMeshAgent::getVelocity() const
{
    const dtCrowdAgent* agent = getCrowdAgent();
    return agent != nullptr ? Vec3(agent->vel[0], agent->vel[1], agent->vel[2]) : Vec3();
}

void NavMeshAgent::syncStateFromCrowd()
{
    const dtCrowdAgent* agent = getCrowdAgent();
    _state = agent != nullptr ? agent->state : static_cast<std::uint8_t>(STATE_INVALID);
}

dtCrowdAgentParams NavMeshAgent::toCrowdParams() const
{
    dtCrowdAgentParams params{};
    params.radius = _param.radius;
    params.height = _param.height;
    params.maxAcceleration = _param.maxAcceleration;
    params.maxSpeed = _param.maxSpeed;
    params.collisionQueryRange = _param.collisionQueryRange;
    params.pathOptimizationRange = _param.pathOptimizationRange;
    params.separationWeight = _param.separationWeight;
    params.updateFlags = _param.updateFlags;
    params.obstacleAvoidanceType = _param.obstacleAvoidanceType;
    params.queryFilterType = _param.queryFilterType;
    params.userData = nullptr;
    return params;
}

void NavMeshAgent::preUpdate(float delta)
{
    if (_state != STATE_INVALID)
    {
        _totalTimeAfterMove += delta;
        if (_moveCallback)
            _moveCallback(this, _totalTimeAfterMove);
    }

    if ((_syncFlag & NODE_TO_AGENT) != 0 && _owner != nullptr && getCrowdAgent() != nullptr)
    {
        auto* agent = const_cast<dtCrowdAgent*>(getCrowdAgent());
        const Mat4 world = _owner->getNodeToWorldTransform();
        // Elements 12 to 14 hold the world translation; writing them here makes the coming crowd
        // step start from where the node is.
        agent->npos[0] = world.m[12];
        agent->npos[1] = world.m[13];
        agent->npos[2] = world.m[14];
        if (_needUpdateAgent)
        {
            const dtCrowdAgentParams params = toCrowdParams();
            _crowd->updateAgentParameters(_agentID, &params);
            agent->state = _state;
            _needUpdateAgent = false;
        }
    }

    // While the state is STATE_OFFMESH the flag stays set, so the move waits for a later
    // pre-update.
    if (_needMoving && _crowd != nullptr && _navMeshQuery != nullptr && _state != STATE_OFFMESH &&
        getCrowdAgent() != nullptr)
    {
        _state = STATE_WALKING;
        _totalTimeAfterMove = 0.0f;
        const float target[3] = {_destination.x, _destination.y, _destination.z};
        dtPolyRef polygon = 0;
        float nearest[3] = {};
        // A move target needs a polygon and a point on it, so the destination is first snapped to
        // the mesh within the crowd's query extents.
        _navMeshQuery->findNearestPoly(target, _crowd->getQueryExtents(), _crowd->getFilter(0), &polygon,
                                       nearest);
        _crowd->requestMoveTarget(_agentID, polygon, nearest);
        _needMoving = false;
    }
}

void NavMeshAgent::postUpdate(float)
{
    const dtCrowdAgent* agent = getCrowdAgent();
    if ((_syncFlag & AGENT_TO_NODE) == 0 || agent == nullptr || _owner == nullptr)
        return;
    const Node* parent = _owner->getParent();
    const Mat4 parentInverse = parent != nullptr ? parent->getWorldToNodeTransform() : Mat4();
    Vec3 position(agent->npos[0], agent->npos[1], agent->npos[2]);
    parentInverse.transformPoint(&position);
    _owner->setPosition3D(position);
    _state = agent->state;

    if (!_needAutoOrientation)
        return;
    // The limit applies per axis, not to the speed: a velocity of (0.25, 0, 0.25) keeps the old
    // heading, which stops a nearly halted agent from jittering.
    if (std::fabs(agent->vel[0]) > 0.3f || std::fabs(agent->vel[1]) > 0.3f || std::fabs(agent->vel[2]) > 0.3f)
    {
        Vec3 reference = _rotationRefAxis;
        reference.normalize();
        Vec3 velocity(agent->vel[0], agent->vel[1], agent->vel[2]);
        parentInverse.transformVector(&velocity);
        velocity.normalize();
        Vec3 axis;
        // With the reference (0, 0, -1) and a velocity along +X, the axis is (0, -1, 0) and the
        // angle a quarter turn.
        Vec3::cross(reference, velocity, &axis);
        // Rounding can push the dot product just past 1, where acos would give NaN.
        const float cosine = std::clamp(reference.dot(velocity), -1.0f, 1.0f);
        const float angle = std::acos(cosine);
        // A near-zero cross product has no direction to normalize; the angle is then about 0 or
        // about pi.
        if (axis.lengthSquared() < 1e-12f)
            axis = Vec3(0.0f, 1.0f, 0.0f); // parallel or opposite: turn about the up axis
        axis.normalize();
        _owner->setRotationQuat(Quaternion(axis, angle));
    }
}

} // namespace kiln
