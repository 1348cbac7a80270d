#pragma once

#include <string>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/2d/SceneSimulation.h"

namespace kiln
{

class BaseLight;
class EventCustom;
class EventListenerCustom;

// The root of what the director shows. It keeps the cameras of its tree (not retained: they are nodes
// of the tree and join and leave the list as they enter and exit), a default camera made by init and
// kept among its children, and the lights of its tree (maintained by the lights). It renders once per
// visible camera, in camera order, and follows "director_projection_changed" with its default camera.
class Scene : public Node
{
public:
    [[nodiscard]] static Scene* create();

    std::string getDescription() const override;
    // Removes every child but keeps (re-adds) the default camera.
    void removeAllChildren() override;
    // Makes the default camera (when there is none) and takes the window size.
    bool init() override;

    // Sorted (stable, by render order) when the order is dirty.
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera.get(); }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }
    bool isCameraOrderDirty() const { return _cameraOrderDirty; }
    std::vector<BaseLight*>& getLights() { return _lights; }

    // Draws the scene once per visible camera, flushing the renderer after each; eyeProjection may be
    // null.
    virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection);
    // Advances the simulations the scene carries: the 3D physics world, then the navigation mesh.
    void stepSimulation(float deltaTime);

    // The 3D physics world stepped every frame (held; null by default), and the camera its debug lines
    // draw with after all cameras (held; the default camera when null).
    void setPhysics3DWorld(ScenePhysics3DWorld* world) { _physics3DWorld.reset(world); }
    ScenePhysics3DWorld* getPhysics3DWorld() const { return _physics3DWorld.get(); }
    void setPhysics3DDebugCamera(Camera* camera) { _physics3dDebugCamera.reset(camera); }
    Camera* getPhysics3DDebugCamera() const { return _physics3dDebugCamera.get(); }
    // The navigation mesh updated every frame (held; null by default), and the camera after whose
    // drawing its debug view draws (held).
    void setNavMesh(SceneNavMesh* navMesh) { _navMesh.reset(navMesh); }
    SceneNavMesh* getNavMesh() const { return _navMesh.get(); }
    void setNavMeshDebugCamera(Camera* camera) { _navMeshDebugCamera.reset(camera); }
    Camera* getNavMeshDebugCamera() const { return _navMeshDebugCamera.get(); }

    void onProjectionChanged(EventCustom* event);

protected:
    Scene();
    ~Scene() override;

    friend class Camera;
    // Appends the camera (once) and marks the order dirty.
    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);

    std::vector<Camera*> _cameras;
    // Held, so that removing it from the children cannot leave the scene pointing at a freed camera.
    RefPtr<Camera> _defaultCamera;
    bool _cameraOrderDirty = true;
    RefPtr<EventListenerCustom> _projectionListener;
    std::vector<BaseLight*> _lights;
    RefPtr<ScenePhysics3DWorld> _physics3DWorld;
    RefPtr<Camera> _physics3dDebugCamera;
    RefPtr<SceneNavMesh> _navMesh;
    RefPtr<Camera> _navMeshDebugCamera;
};

} // namespace kiln
