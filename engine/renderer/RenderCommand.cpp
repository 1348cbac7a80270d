#include "engine/renderer/RenderCommand.h"

#include "engine/renderer/VisitingCamera.h"

namespace kiln
{

void RenderCommand::init(float globalOrder, const Mat4& modelViewTransform, std::uint32_t flags)
{
    _globalOrder = globalOrder;
    if ((flags & FLAGS_RENDER_AS_3D) != 0)
    {
        _is3D = true;
        if (const VisitingCamera* camera = VisitingCamera::getCurrent(); camera != nullptr)
            _depth = camera->getDepthInView(modelViewTransform);
    }
    else
    {
        _is3D = false;
        _depth = 0.0f;
    }
}

} // namespace kiln
