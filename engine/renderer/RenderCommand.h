#pragma once

#include <cstdint>

#include "engine/math/Mat4.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

// One unit of drawing work a node hands to the renderer during the scene visit. Commands are owned by
// their nodes (callback and group commands by the renderer's pools); the renderer only keeps pointers,
// so a queued command must outlive the renderer's `render`. Main thread only.
class RenderCommand
{
public:
    enum class Type : std::uint32_t
    {
        UNKNOWN_COMMAND = 0,
        CUSTOM_COMMAND = 2,
        GROUP_COMMAND = 3,
        MESH_COMMAND = 4,
        TRIANGLES_COMMAND = 5, // quad commands too
        CALLBACK_COMMAND = 6,
    };

    // Flags of init.
    enum : std::uint32_t
    {
        FLAGS_RENDER_AS_3D = 8,
    };

    RenderCommand() = default;
    RenderCommand(const RenderCommand&) = default;
    RenderCommand& operator=(const RenderCommand&) = default;
    virtual ~RenderCommand() = default;

    // Stores the global order. With FLAGS_RENDER_AS_3D the command is 3D and, while a camera visits the
    // scene, its depth is that camera's depth of the transform; otherwise it is 2D with depth 0. The
    // transform itself is not stored here.
    void init(float globalOrder, const Mat4& modelViewTransform, std::uint32_t flags)
    {
        _globalOrder = globalOrder;
        if ((flags & FLAGS_RENDER_AS_3D) != 0)
        {
            init3D(modelViewTransform);
            return;
        }
        _is3D = false;
        _depth = 0.0f;
    }

    Type getType() const { return _type; }
    float getGlobalOrder() const { return _globalOrder; }
    bool isTransparent() const { return _isTransparent; }
    void setTransparent(bool transparent) { _isTransparent = transparent; }
    bool isSkipBatching() const { return _skipBatching; }
    void setSkipBatching(bool skip) { _skipBatching = skip; }
    bool is3D() const { return _is3D; }
    void set3D(bool value) { _is3D = value; }
    float getDepth() const { return _depth; }
    void setDepth(float depth) { _depth = depth; }
    bool isWireframe() const { return _isWireframe; }
    void setWireframe(bool wireframe) { _isWireframe = wireframe; }
    const Mat4& getMV() const { return _mv; }
    // Callers set the program state (not retained) and the blend descriptor in place.
    backend::PipelineDescriptor& getPipelineDescriptor() { return _pipelineDescriptor; }
    const backend::PipelineDescriptor& getPipelineDescriptor() const { return _pipelineDescriptor; }

protected:
    friend class Renderer; // resets pooled commands

    explicit RenderCommand(Type type) : _type(type) {}

    // init's 3D part: the flag and the visiting camera's depth.
    void init3D(const Mat4& modelViewTransform);

    // Blending on with the factors for colour and alpha alike.
    void enableBlending(backend::BlendFactor source, backend::BlendFactor destination)
    {
        backend::BlendDescriptor& blend = _pipelineDescriptor.blendDescriptor;
        blend.blendEnabled = true;
        blend.sourceRGBBlendFactor = source;
        blend.sourceAlphaBlendFactor = source;
        blend.destinationRGBBlendFactor = destination;
        blend.destinationAlphaBlendFactor = destination;
    }

    Type _type = Type::UNKNOWN_COMMAND;
    float _globalOrder = 0.0f;
    bool _isTransparent = true;
    bool _skipBatching = false;
    bool _is3D = false;
    float _depth = 0.0f;
    bool _isWireframe = false;
    Mat4 _mv;
    backend::PipelineDescriptor _pipelineDescriptor;
};

} // namespace kiln
