#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Node.h"

namespace kiln
{

enum class CameraFlag : std::uint32_t
{
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

struct Viewport
{
    int left = 0;
    int bottom = 0;
    unsigned int width = 0;
    unsigned int height = 0;
};

// A camera of a scene: its flag selects the nodes it sees (through their camera masks), its depth its
// render order among the scene's cameras.
class Camera : public Node
{
public:
    static Camera* create();

    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }
    void setDepth(std::int8_t depth);
    std::int8_t getDepth() const { return _depth; }
    int getRenderOrder() const { return _depth; }

    std::string getDescription() const override;

    // The camera through which the scene is being drawn or hit-tested; null outside.
    static Camera* getVisitingCamera() { return s_visitingCamera; }
    static void setVisitingCamera(Camera* camera) { s_visitingCamera = camera; }

    static void setDefaultViewport(const Viewport& viewport) { s_defaultViewport = viewport; }
    static const Viewport& getDefaultViewport() { return s_defaultViewport; }

private:
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    std::int8_t _depth = -1;

    static Camera* s_visitingCamera;
    static Viewport s_defaultViewport;
};

} // namespace kiln
