#pragma once

#include <cstdint>

#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

// Triangles in the renderer's vertex format over arrays the caller keeps alive until `render`. The
// renderer merges consecutive commands of equal material id into one draw.
class TrianglesCommand : public RenderCommand
{
public:
    TrianglesCommand() : RenderCommand(Type::TRIANGLES_COMMAND) {}

    // Takes the triangles (an index count cut down to a multiple of 3) and the transform, and computes
    // the material id from the texture, the blend function, the program type of the pipeline
    // descriptor's program state and its batch id. The program state must be set before. A command
    // with a program the program manager did not build skips batching.
    void init(float globalOrder, backend::TextureBackend* texture, const BlendFunc& blendType,
              const Triangles& triangles, const Mat4& modelViewTransform, std::uint32_t flags)
    {
        RenderCommand::init(globalOrder, modelViewTransform, flags);

        _triangles = triangles;
        _triangles.indexCount -= _triangles.indexCount % 3;
        _mv = modelViewTransform;

        const backend::ProgramState* programState = _pipelineDescriptor.programState;
        const std::uint32_t programType = programState != nullptr && programState->getProgram() != nullptr
                                              ? programState->getProgram()->getProgramType()
                                              : backend::ProgramType::UNREGISTERED;
        const std::uint32_t batchId = programState != nullptr ? programState->getBatchId() : 0;

        if (_programType == programType && _texture == texture && _blendType == blendType &&
            _batchId == batchId)
            return;
        setMaterial(texture, blendType, programType, batchId);
    }

    std::uint32_t getMaterialID() const { return _materialID; }
    std::uint32_t getVertexCount() const { return _triangles.vertCount; }
    std::uint32_t getIndexCount() const { return _triangles.indexCount; }
    const TexturedVertex* getVertices() const { return _triangles.verts; }
    const unsigned short* getIndices() const { return _triangles.indices; }
    // Whether each count is backed by its array (a zero count needs none).
    bool hasArrays() const
    {
        return (_triangles.vertCount == 0 || _triangles.verts != nullptr) &&
               (_triangles.indexCount == 0 || _triangles.indices != nullptr);
    }
    const BlendFunc& getBlendType() const { return _blendType; }
    // The program manager's type of the program state's program, and the texture (borrowed), as init
    // last took them.
    std::uint32_t getProgramType() const { return _programType; }
    backend::TextureBackend* getTexture() const { return _texture; }

protected:
    // What init takes when the texture, blend, program type or batch id changed, and the material id.
    [[gnu::noinline]] void setMaterial(backend::TextureBackend* texture, const BlendFunc& blendType,
                                       std::uint32_t programType, std::uint32_t batchId);

    std::uint32_t _materialID = 0;
    Triangles _triangles;
    BlendFunc _blendType;
    std::uint32_t _programType = 4096; // the program manager's UNREGISTERED
    std::uint32_t _batchId = 0;
    backend::TextureBackend* _texture = nullptr; // not owned
};

} // namespace kiln
