/*
 * Prepares the command of a 3D mesh, with a depth for its place in the view.
 */
#include "engine/renderer/MeshCommand.h"

#include "engine/renderer/VisitingCamera.h"

namespace kiln
{

MeshCommand::MeshCommand() : CustomCommand(Type::MESH_COMMAND)
{
    _is3D = true;
}

void MeshCommand::init(float globalOrder, const Mat4& modelViewTransform)
{
    _globalOrder = globalOrder;
    // With no visiting camera, a reused command keeps its earlier depth.
    if (const VisitingCamera* camera = VisitingCamera::getCurrent(); camera != nullptr)
        _depth = camera->getDepthInView(modelViewTransform);
    _mv = modelViewTransform;
}

} // namespace kiln
