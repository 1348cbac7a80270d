/*
 * Gives 3D commands the depth their transparent queue is sorted by.
 */
#include "engine/renderer/RenderCommand.h"

#include "engine/renderer/VisitingCamera.h"

namespace kiln
{

void RenderCommand::init3D(const Mat4& modelViewTransform)
{
    _is3D = true;
    // With no camera visiting, _depth keeps its earlier value.
    if (const VisitingCamera* camera = VisitingCamera::getCurrent(); camera != nullptr)
        _depth = camera->getDepthInView(modelViewTransform);
}

} // namespace kiln
