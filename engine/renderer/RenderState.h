#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

// Fixed-function settings a material, technique or pass overrides. Each setter sets the setting's bit
// in the override mask; nothing clears one. Binding applies the defaults of every setting no bit names,
// then the set ones, on the director's renderer and the given pipeline descriptor.
class RenderStateBlock
{
public:
    enum RenderStateBit : std::uint32_t
    {
        RS_BLEND = 1,
        RS_BLEND_FUNC = 2,
        RS_CULL_FACE = 4,
        RS_DEPTH_TEST = 8,
        RS_DEPTH_WRITE = 0x10,
        RS_DEPTH_FUNC = 0x20,
        RS_CULL_FACE_SIDE = 0x40,
        RS_FRONT_FACE = 0x800,
    };

    void setBlend(bool enabled);
    void setBlendFunc(backend::BlendFactor source, backend::BlendFactor destination);
    void setCullFace(bool enabled);
    void setCullFaceSide(backend::CullMode side);
    void setFrontFace(backend::Winding winding);
    void setDepthTest(bool enabled);
    void setDepthWrite(bool enabled);
    void setDepthFunction(backend::CompareFunction function);

    bool isBlend() const { return _blend; }
    backend::BlendFactor getBlendSource() const { return _blendSource; }
    backend::BlendFactor getBlendDestination() const { return _blendDestination; }
    bool isCullFace() const { return _cullFaceEnabled; }
    backend::CullMode getCullFaceSide() const { return _cullFaceSide; }
    backend::Winding getFrontFace() const { return _frontFace; }
    bool isDepthTest() const { return _depthTestEnabled; }
    bool isDepthWrite() const { return _depthWriteEnabled; }
    backend::CompareFunction getDepthFunction() const { return _depthFunction; }
    std::uint32_t getOverrideBits() const { return _modifiedBits; }

    // applyDefaults(own bits), then apply.
    void bind(backend::PipelineDescriptor* descriptor) const;
    // This block's set settings.
    void apply(backend::PipelineDescriptor* descriptor) const;
    // The defaults of every setting whose bit is absent from the mask.
    static void applyDefaults(std::uint32_t mask, backend::PipelineDescriptor* descriptor);

private:
    bool _cullFaceEnabled = false;
    bool _depthTestEnabled = true;
    bool _depthWriteEnabled = false;
    backend::CompareFunction _depthFunction = backend::CompareFunction::LESS;
    bool _blend = true;
    backend::BlendFactor _blendSource = backend::BlendFactor::ONE;
    backend::BlendFactor _blendDestination = backend::BlendFactor::ZERO;
    backend::CullMode _cullFaceSide = backend::CullMode::BACK;
    backend::Winding _frontFace = backend::Winding::COUNTER_CLOCK_WISE;
    std::uint32_t _modifiedBits = 0;
};

// A state block with a name; the base of what materials, techniques and passes carry.
class RenderState : public Ref
{
public:
    RenderStateBlock& getStateBlock() { return _state; }
    const RenderStateBlock& getStateBlock() const { return _state; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

protected:
    RenderStateBlock _state;
    std::string _name;
};

} // namespace kiln
