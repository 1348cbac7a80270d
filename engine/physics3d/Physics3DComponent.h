#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Component.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/physics3d/Physics3DObject.h"

namespace kiln
{

// A component that keeps its owner and a physics object in step: before a step the owner's world
// transform (scale removed) goes to the object (bit 0 of the sync flag), after it the object's transform
// comes back as the owner's position and rotation (bit 1). The offset between node and object is fixed
// at creation. Main thread only.
class Physics3DComponent : public Component
{
public:
    enum SyncFlag : std::uint8_t
    {
        NONE = 0,
        NODE_TO_PHYSICS = 1,
        PHYSICS_TO_NODE = 2,
        NODE_AND_PHYSICS = NODE_TO_PHYSICS | PHYSICS_TO_NODE,
    };

    // The object held by the component, offset from the node by the translation and rotation.
    [[nodiscard]] static Physics3DComponent* create(Physics3DObject* physicsObject,
                                                    const Vec3& translateInPhysics = Vec3(),
                                                    const Quaternion& rotInPhysics = Quaternion::identity());
    static const std::string& getPhysics3DComponentName();

    void setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhysics);
    const Mat4& getTransformInPhysics() const { return _transformInPhysics; }
    void setSyncFlag(std::uint8_t flag) { _syncFlag = flag; }
    std::uint8_t getSyncFlag() const { return _syncFlag; }
    Physics3DObject* getPhysics3DObject() const { return _physicsObject.get(); }

    // Called by the world around each step.
    void preSimulate();
    void postSimulate();

private:
    Physics3DComponent() = default;

    bool canSync() const;

    Mat4 _transformInPhysics;
    Mat4 _invTransformInPhysics;
    RefPtr<Physics3DObject> _physicsObject;
    std::uint8_t _syncFlag = NODE_AND_PHYSICS;
};

} // namespace kiln
