#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/2d/SceneSimulation.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/Physics3DDebugDrawer.h"
#include "engine/physics3d/Physics3DObject.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btSequentialImpulseConstraintSolver;

namespace kiln
{

// How a world is made: its gravity and whether it draws debug lines.
struct Physics3DWorldDes
{
    Vec3 gravity = Vec3(0.0f, -9.8f, 0.0f);
    bool isDebugDrawEnabled = false;
};

// A physics world a scene carries: a discrete dynamics world with its broadphase, dispatcher and solver
// (owned), the objects added to it and the components that tie them to nodes (held). The scene steps it
// every frame: components push their nodes in, the world advances in fixed sixtieths of a second, the
// components pull the results back and the contacts reach the objects' callbacks. Main thread only.
class Physics3DWorld : public ScenePhysics3DWorld
{
public:
    [[nodiscard]] static Physics3DWorld* create(const Physics3DWorldDes& des = {});

    Physics3DWorld(const Physics3DWorld&) = delete;
    Physics3DWorld& operator=(const Physics3DWorld&) = delete;
    ~Physics3DWorld() override;

    // Adds the object to the simulation (held until removed).
    void addPhysics3DObject(Physics3DObject* object);
    void removePhysics3DObject(Physics3DObject* object);
    void removeAllPhysics3DObjects();
    // Adds the component (held until removed) and its object.
    void addPhysics3DComponent(Physics3DComponent* component);
    void removePhysics3DComponent(Physics3DComponent* component);

    void stepSimulate(float deltaTime) override;
    bool isDebugDrawEnabled() const override;
    void debugDraw(Renderer* renderer) override;
    // Attaches a debug drawer to the library world, or detaches it.
    void setDebugDrawEnable(bool enabled);

    // Contacts are reported while any object has a callback; which do is looked at again after an add or
    // a remove, or after this call (for a callback set on an object already added).
    void setNeedCollisionChecking() { _needCollisionChecking = true; }

    void setGravity(const Vec3& gravity);
    const std::vector<RefPtr<Physics3DObject>>& getPhysicsObjects() const { return _objects; }
    btDiscreteDynamicsWorld* getbtWorld() const { return _world.get(); }
    const Physics3DDebugDrawer* getDebugDrawer() const { return _debugDrawer.get(); }

private:
    Physics3DWorld();

    void collisionChecking();

    std::unique_ptr<btDefaultCollisionConfiguration> _collisionConfiguration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btGhostPairCallback> _ghostCallback;
    std::unique_ptr<Physics3DDebugDrawer> _debugDrawer;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<RefPtr<Physics3DObject>> _objects;
    std::unordered_map<const btCollisionObject*, Physics3DObject*> _objectByCollisionObject;
    std::vector<RefPtr<Physics3DComponent>> _components;
    bool _needCollisionChecking = false;
    bool _collisionCheckingFlag = false;
    bool _needGhostPairCallbackChecking = false;
};

} // namespace kiln
