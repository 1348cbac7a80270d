/*
 * Owns a Bullet dynamics world and runs one frame of it at a time. Objects are kept in a list that
 * holds references and in a map from Bullet's pointer back to the engine object, and the two must
 * change together. Adding or removing an object raises two flags, which the next stepSimulate uses
 * to refresh its cached answers on colliders and callbacks. Contacts are read after the components
 * have pulled their results, so callbacks see nodes already moved.
 */
#include "engine/physics3d/Physics3DWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "engine/base/Log.h"

namespace kiln
{

namespace
{

// At most 3 steps of 1/60 s run per call. A delta of 0.05 s fits exactly; 0.1 s would need 6, so 3
// run and Bullet drops the rest, slowing the simulation instead of stalling the frame. A delta of
// 0.01 s may run none and is carried over to the next call.
constexpr int kMaxSubSteps = 3;
constexpr float kFixedTimeStep = 1.0f / 60.0f;

Vec3 toVec3(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

} // namespace

Physics3DWorld::Physics3DWorld() = default;

Physics3DWorld* Physics3DWorld::create(const Physics3DWorldDes& des)
{
    auto* world = new Physics3DWorld();
    world->_collisionConfiguration = std::make_unique<btDefaultCollisionConfiguration>();
    world->_dispatcher = std::make_unique<btCollisionDispatcher>(world->_collisionConfiguration.get());
    world->_broadphase = std::make_unique<btDbvtBroadphase>();
    world->_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world->_ghostCallback = std::make_unique<btGhostPairCallback>();
    // The world keeps raw pointers to these four parts, so they are built before it and must
    // outlive it.
    world->_world =
        std::make_unique<btDiscreteDynamicsWorld>(world->_dispatcher.get(), world->_broadphase.get(),
                                                  world->_solver.get(), world->_collisionConfiguration.get());
    world->setGravity(des.gravity);
    world->setDebugDrawEnable(des.isDebugDrawEnabled);
    world->autorelease();
    return world;
}

// Objects leave while the world and dispatcher still exist, because their removal goes through
// both. The pair cache belongs to the broadphase, which is destroyed after the ghost callback, so
// its pointer is cleared here.
Physics3DWorld::~Physics3DWorld()
{
    _components.clear();
    removeAllPhysics3DObjects();
    _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
    _world.reset();
}

void Physics3DWorld::setGravity(const Vec3& gravity)
{
    _world->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
}

void Physics3DWorld::setDebugDrawEnable(bool enabled)
{
    // The drawer is made on first use and kept when drawing is turned off; only the world's
    // pointer to it decides whether drawing is enabled.
    if (enabled && _debugDrawer == nullptr)
        _debugDrawer = std::make_unique<Physics3DDebugDrawer>();
    _world->setDebugDrawer(enabled ? _debugDrawer.get() : nullptr);
}

bool Physics3DWorld::isDebugDrawEnabled() const
{
    return _world->getDebugDrawer() != nullptr;
}

void Physics3DWorld::addPhysics3DObject(Physics3DObject* object)
{
    // The map lookup makes a second add of the same object do nothing. A null object is accepted
    // too, which lets addPhysics3DComponent pass on a component without one.
    if (object == nullptr || _objectByCollisionObject.contains(object->getCollisionObject()))
        return;
    switch (object->getObjType())
    {
    case Physics3DObject::PhysicsObjType::RIGID_BODY:
        _world->addRigidBody(static_cast<Physics3DRigidBody*>(object)->getRigidBody());
        break;
    case Physics3DObject::PhysicsObjType::COLLIDER:
        // Colliders join the sensor group and mask that same group out, so two colliders never
        // pair with each other, while bodies still pair with them.
        _world->addCollisionObject(object->getCollisionObject(), btBroadphaseProxy::SensorTrigger,
                                   btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
        break;
    default:
        // An object of another type is turned away before the list or map records it.
        return;
    }
    _objects.emplace_back(object);
    _objectByCollisionObject[object->getCollisionObject()] = object;
    _needCollisionChecking = true;
    _needGhostPairCallbackChecking = true;
}

void Physics3DWorld::removePhysics3DObject(Physics3DObject* object)
{
    const auto found = std::find(_objects.begin(), _objects.end(), object);
    if (found == _objects.end())
        return;
    if (object->getObjType() == Physics3DObject::PhysicsObjType::RIGID_BODY)
        _world->removeRigidBody(static_cast<Physics3DRigidBody*>(object)->getRigidBody());
    else
        _world->removeCollisionObject(object->getCollisionObject());
    // The map entry goes first because its key is read from the object, and erasing the list entry
    // may release the last reference to it.
    _objectByCollisionObject.erase(object->getCollisionObject());
    _objects.erase(found);
    _needCollisionChecking = true;
    _needGhostPairCallbackChecking = true;
}

void Physics3DWorld::removeAllPhysics3DObjects()
{
    while (!_objects.empty())
        removePhysics3DObject(_objects.back().get());
}

void Physics3DWorld::addPhysics3DComponent(Physics3DComponent* component)
{
    if (component == nullptr ||
        std::find(_components.begin(), _components.end(), component) != _components.end())
        return;
    _components.emplace_back(component);
    addPhysics3DObject(component->getPhysics3DObject());
}

void Physics3DWorld::removePhysics3DComponent(Physics3DComponent* component)
{
    const auto found = std::find(_components.begin(), _components.end(), component);
    if (found == _components.end())
        return;
    // Keeps the component alive past the erase, which may drop the last other reference, so that
    // its object can still be read.
    RefPtr<Physics3DComponent> held = *found;
    _components.erase(found);
    removePhysics3DObject(held->getPhysics3DObject());
}

void Physics3DWorld::stepSimulate(float deltaTime)
{
    if (_world == nullptr)
        return;
    if (_needGhostPairCallbackChecking)
    {
        const bool anyCollider =
            std::any_of(_objects.begin(), _objects.end(),
                        [](const auto& object)
                        { return object->getObjType() == Physics3DObject::PhysicsObjType::COLLIDER; });
        // Bullet's pair-caching ghosts learn of their overlaps through this callback; it is
        // installed only while the world has a collider.
        _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(
            anyCollider ? _ghostCallback.get() : nullptr);
        _needGhostPairCallbackChecking = false;
    }
    for (const RefPtr<Physics3DComponent>& component : _components)
        component->preSimulate();
    _world->stepSimulation(deltaTime, kMaxSubSteps, kFixedTimeStep);
    for (const RefPtr<Physics3DComponent>& component : _components)
        component->postSimulate();
    if (_needCollisionChecking)
    {
        // The answer is cached, so a callback set later on an object already added goes unnoticed
        // until setNeedCollisionChecking is called.
        _collisionCheckingFlag =
            std::any_of(_objects.begin(), _objects.end(),
                        [](const auto& object) { return object->needCollisionCallback(); });
        _needCollisionChecking = false;
    }
    if (_collisionCheckingFlag)
        collisionChecking();
}

void Physics3DWorld::collisionChecking()
{
    // Reports are gathered first: a callback may remove objects, which drops their manifolds.
    struct Report
    {
        RefPtr<Physics3DObject> objA;
        RefPtr<Physics3DObject> objB;
        Physics3DCollisionInfo info;
    };
    std::vector<Report> reports;
    // Manifolds show the state after the last substep, so contacts are gathered once per call, not
    // once per substep.
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const int contacts = manifold->getNumContacts();
        // A manifold can exist with no contact points, for instance when only the bounding boxes
        // overlap.
        if (contacts <= 0)
            continue;
        const auto a = _objectByCollisionObject.find(manifold->getBody0());
        const auto b = _objectByCollisionObject.find(manifold->getBody1());
        // Objects put straight into the Bullet world have no engine counterpart to report.
        if (a == _objectByCollisionObject.end() || b == _objectByCollisionObject.end())
            continue;
        if (!a->second->needCollisionCallback() && !b->second->needCollisionCallback())
            continue;
        // The references held here keep the raw pointers in info valid even if an earlier callback
        // removes either object from the world.
        Report& report = reports.emplace_back(
            Report{RefPtr<Physics3DObject>(a->second), RefPtr<Physics3DObject>(b->second), {}});
        report.info.objA = a->second;
        report.info.objB = b->second;
        report.info.collisionPointList.reserve(static_cast<std::size_t>(contacts));
        for (int c = 0; c < contacts; ++c)
        {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            report.info.collisionPointList.push_back(
                {toVec3(point.m_localPointA), toVec3(point.getPositionWorldOnA()),
                 toVec3(point.m_localPointB), toVec3(point.getPositionWorldOnB()),
                 toVec3(point.m_normalWorldOnB)});
        }
    }
    for (const Report& report : reports)
    {
        // Both callbacks are copied before either runs, so one may replace or clear a callback,
        // even its own, without destroying the function being executed.
        const Physics3DObject::CollisionCallback callbackA = report.objA->getCollisionCallback();
        const Physics3DObject::CollisionCallback callbackB = report.objB->getCollisionCallback();
        if (callbackA)
            callbackA(report.info);
        if (callbackB)
            callbackB(report.info);
    }
}

void Physics3DWorld::debugDraw(Renderer* renderer)
{
    if (_debugDrawer == nullptr || _world->getDebugDrawer() == nullptr)
        return;
    _debugDrawer->clear();
    // Bullet calls back into the drawer's drawLine here, filling the list that was just cleared.
    _world->debugDrawWorld();
    _debugDrawer->draw(renderer);
}

} // namespace kiln
