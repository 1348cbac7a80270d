#pragma once

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

// The depth and stencil settings of later draws. Main thread only.
class DepthStencilState : public Ref
{
public:
    // Stores the descriptor and whether its two stencil sides are equal; the backend then makes or reuses
    // its native state.
    virtual void update(const DepthStencilDescriptor& descriptor)
    {
        _depthStencilInfo = descriptor;
        _isBackFrontStencilEqual = descriptor.backFaceStencil == descriptor.frontFaceStencil;
    }

    const DepthStencilDescriptor& getDepthStencilInfo() const { return _depthStencilInfo; }
    bool isBackFrontStencilEqual() const { return _isBackFrontStencilEqual; }

protected:
    DepthStencilState() = default;

    DepthStencilDescriptor _depthStencilInfo;
    bool _isBackFrontStencilEqual = false;
};

} // namespace kiln::backend
