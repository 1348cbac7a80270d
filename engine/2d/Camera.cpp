#include "engine/2d/Camera.h"

#include "engine/2d/Scene.h"
#include "engine/base/StringUtils.h"

namespace kiln
{

Camera* Camera::s_visitingCamera = nullptr;
Viewport Camera::s_defaultViewport;

Camera* Camera::create()
{
    auto* camera = new Camera();
    camera->autorelease();
    return camera;
}

void Camera::setDepth(std::int8_t depth)
{
    if (_depth == depth)
    {
        return;
    }
    _depth = depth;
    if (auto* scene = dynamic_cast<Scene*>(_parent))
    {
        scene->setCameraOrderDirty();
    }
}

std::string Camera::getDescription() const
{
    return StringUtils::format("<Camera | Flag = %u | Depth = %d>", static_cast<unsigned>(_cameraFlag),
                               static_cast<int>(_depth));
}

} // namespace kiln
