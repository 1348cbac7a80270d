#pragma once

#include "engine/base/Ref.h"

namespace kiln
{

class Renderer;

// A 3D physics world as the scene that carries it steps and draws it (the world itself lives in the 3D
// layer).
class ScenePhysics3DWorld : public Ref
{
public:
    // Advances the simulation by the frame's seconds.
    virtual void stepSimulate(float deltaTime) = 0;
    virtual bool isDebugDrawEnabled() const = 0;
    // Queues the world's debug lines.
    virtual void debugDraw(Renderer* renderer) = 0;
};

// A navigation mesh as the scene that carries it updates and draws it.
class SceneNavMesh : public Ref
{
public:
    // Moves the agents and obstacles by the frame's seconds.
    virtual void update(float deltaTime) = 0;
    // Queues the debug geometry when the mesh draws it.
    virtual void debugDraw(Renderer* renderer) = 0;
};

} // namespace kiln
