#pragma once

#include <string>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"

namespace kiln
{

// The root of a scene graph, with its cameras (a default camera is made at construction).
class Scene : public Node
{
public:
    static Scene* create();

    Scene();
    ~Scene() override;

    void addChild(Node* child, int localZOrder) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    // The cameras, re-sorted (stable, ascending render order) when cameras were added or reordered.
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera; }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }

    // Advances physics and navigation when the scene has them; this scene has neither.
    virtual void stepPhysicsAndNavigation(float deltaTime);

    // Draws the scene with the renderer.
    virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection = nullptr);

    std::string getDescription() const override;

protected:
    std::vector<Camera*> _cameras;
    Camera* _defaultCamera = nullptr;
    bool _cameraOrderDirty = true;
};

} // namespace kiln
