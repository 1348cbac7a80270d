#pragma once

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

class RenderTarget;

// The program, vertex layout, attachment formats and blending of later draws. Main thread only.
class RenderPipeline : public Ref
{
public:
    // Makes or reuses the native pipeline for the target's attachment formats, the descriptor's program
    // and vertex layout and its blend descriptor.
    virtual void update(const RenderTarget* renderTarget, const PipelineDescriptor& descriptor) = 0;

protected:
    RenderPipeline() = default;
};

} // namespace kiln::backend
