/*
 * Records which fixed-function settings a block overrides and writes them out when the block is
 * bound. A setter stores its value and raises a bit in _modifiedBits; bind then writes defaults
 * for the settings without a bit and the stored values for those with one. Blend settings go into
 * the caller's pipeline descriptor, while cull, winding and depth settings go to the director's
 * renderer, which keeps them for its later passes.
 */
#include "engine/renderer/RenderState.h"

#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"

namespace kiln
{

using backend::BlendFactor;

// The bit is raised even when the value equals the default, so setBlend(true) still counts as an
// override.
void RenderStateBlock::setBlend(bool enabled)
{
    _blend = enabled;
    _modifiedBits |= RS_BLEND;
}

void RenderStateBlock::setBlendFunc(BlendFactor source, BlendFactor destination)
{
    _blendSource = source;
    _blendDestination = destination;
    _modifiedBits |= RS_BLEND_FUNC;
}

void RenderStateBlock::setCullFace(bool enabled)
{
    _cullFaceEnabled = enabled;
    _modifiedBits |= RS_CULL_FACE;
}

void RenderStateBlock::setCullFaceSide(backend::CullMode side)
{
    _cullFaceSide = side;
    _modifiedBits |= RS_CULL_FACE_SIDE;
}

void RenderStateBlock::setFrontFace(backend::Winding winding)
{
    _frontFace = winding;
    _modifiedBits |= RS_FRONT_FACE;
}

void RenderStateBlock::setDepthTest(bool enabled)
{
    _depthTestEnabled = enabled;
    _modifiedBits |= RS_DEPTH_TEST;
}

void RenderStateBlock::setDepthWrite(bool enabled)
{
    _depthWriteEnabled = enabled;
    _modifiedBits |= RS_DEPTH_WRITE;
}

void RenderStateBlock::setDepthFunction(backend::CompareFunction function)
{
    _depthFunction = function;
    _modifiedBits |= RS_DEPTH_FUNC;
}

// With blend and depth write set, the mask is 0x11: applyDefaults passes over those two and apply
// writes them. The descriptor must not be null.
void RenderStateBlock::bind(backend::PipelineDescriptor* descriptor) const
{
    applyDefaults(_modifiedBits, descriptor);
    apply(descriptor);
}

namespace
{
// Blend operations, the write mask and the enabled flag stay as the descriptor had them.
void setFactors(backend::BlendDescriptor& blend, BlendFactor source, BlendFactor destination)
{
    blend.sourceRGBBlendFactor = source;
    blend.sourceAlphaBlendFactor = source;
    blend.destinationRGBBlendFactor = destination;
    blend.destinationAlphaBlendFactor = destination;
}
} // namespace

// Static, so it reads no block's stored values; the mask alone decides what is reset.
void RenderStateBlock::applyDefaults(std::uint32_t mask, backend::PipelineDescriptor* descriptor)
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    backend::BlendDescriptor& blend = descriptor->blendDescriptor;
    if ((mask & RS_BLEND) == 0)
        blend.blendEnabled = true;
    // Under an add operation, ONE and ZERO make the source replace the target although blending is
    // on.
    if ((mask & RS_BLEND_FUNC) == 0)
        setFactors(blend, BlendFactor::ONE, BlendFactor::ZERO);
    if ((mask & RS_CULL_FACE) == 0)
        renderer->setCullMode(backend::CullMode::NONE);
    if ((mask & RS_CULL_FACE_SIDE) == 0)
        renderer->setCullMode(backend::CullMode::BACK);
    if ((mask & RS_FRONT_FACE) == 0)
        renderer->setWinding(backend::Winding::COUNTER_CLOCK_WISE);
    // This also changes the depth flag of the renderer's current target, so the target must be
    // chosen before binding.
    if ((mask & RS_DEPTH_TEST) == 0)
        renderer->setDepthTest(true);
    if ((mask & RS_DEPTH_WRITE) == 0)
        renderer->setDepthWrite(false);
    if ((mask & RS_DEPTH_FUNC) == 0)
        renderer->setDepthCompareFunction(backend::CompareFunction::LESS);
}

// Settings without a bit are left as the defaults or an earlier block put them.
void RenderStateBlock::apply(backend::PipelineDescriptor* descriptor) const
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    backend::BlendDescriptor& blend = descriptor->blendDescriptor;
    if ((_modifiedBits & RS_BLEND) != 0)
        blend.blendEnabled = _blend;
    if ((_modifiedBits & RS_BLEND_FUNC) != 0)
        setFactors(blend, _blendSource, _blendDestination);
    if ((_modifiedBits & RS_CULL_FACE) != 0 && !_cullFaceEnabled)
        renderer->setCullMode(backend::CullMode::NONE);
    if ((_modifiedBits & RS_CULL_FACE_SIDE) != 0)
        renderer->setCullMode(_cullFaceSide);
    if ((_modifiedBits & RS_FRONT_FACE) != 0)
        renderer->setWinding(_frontFace);
    if ((_modifiedBits & RS_DEPTH_TEST) != 0)
        renderer->setDepthTest(_depthTestEnabled);
    if ((_modifiedBits & RS_DEPTH_WRITE) != 0)
        renderer->setDepthWrite(_depthWriteEnabled);
    // Renderer::popStateBlock does not undo this: it restores depth test, depth write and cull
    // mode only.
    if ((_modifiedBits & RS_DEPTH_FUNC) != 0)
        renderer->setDepthCompareFunction(_depthFunction);
}

} // namespace kiln
