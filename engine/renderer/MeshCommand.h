#pragma once

#include "engine/renderer/CustomCommand.h"

namespace kiln
{

// A custom command of a 3D mesh: type MESH_COMMAND, 3D from construction.
class MeshCommand : public CustomCommand
{
public:
    MeshCommand();

    using CustomCommand::init;
    // Global order; while a camera visits the scene, depth = its depth of the transform; the transform
    // is stored.
    void init(float globalOrder, const Mat4& modelViewTransform);
};

} // namespace kiln
