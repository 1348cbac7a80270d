#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/HotHeap.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/Types.h"
#include "engine/renderer/backend/VertexLayout.h"

struct XXH32_state_s;

namespace kiln::backend
{

// Textures bound at one sampler location. Every binding made through ProgramState holds one entry; the
// command buffer uses the first. The textures are held (retained).
struct TextureInfo
{
    std::vector<int> slots;
    std::vector<int> indexes; // which sub-texture: 0 the colour texture, 1 the separate alpha texture
    std::vector<RefPtr<TextureBackend>> textures;
};

// Everything one draw needs besides the geometry: the program, the bytes of both stages' uniforms, the
// textures bound to its samplers and the vertex layout, plus the batch id the renderer folds into
// material ids. Main thread only. A sprite's state is read with the sprite every frame: it lives in the
// hot heap with the nodes.
class ProgramState : public Ref, public HotHeapAllocated
{
public:
    using UniformCallback = std::function<void(ProgramState*, const UniformLocation&)>;

    // Retains the program, shares its vertex layout and makes both uniform buffers zero-filled.
    explicit ProgramState(Program* program);
    ~ProgramState() override;

    // A new state (one reference, owned by the caller) with the same program, textures, uniform bytes and
    // batch id; an own vertex layout is copied. Callback uniforms are not copied.
    [[nodiscard]] ProgramState* clone() const;

    Program* getProgram() const { return _program.get(); }
    VertexLayout* getVertexLayout() const { return _vertexLayout; }
    std::uint32_t getBatchId() const { return _batchId; }

    UniformLocation getUniformLocation(std::string_view name) const
    {
        return _program->getUniformLocation(name);
    }
    UniformLocation getUniformLocation(Uniform name) const { return _program->getUniformLocation(name); }

    // Writes the bytes at the location of each stage the location names (vec3 and mat3 values are laid
    // out on 16-byte boundaries). A write is cut to what fits in the uniform and in its buffer.
    void setUniform(const UniformLocation& location, const void* data, std::size_t size);
    // Both stages' uniform bytes from a state whose buffers have the same sizes; false, copying nothing,
    // when the sizes differ.
    bool copyUniformsFrom(const ProgramState& other);
    // The projection version (Director::getProjectionVersion) a sprite last wrote as this state's
    // model-view-projection uniform; 0 after any other write to the uniforms, which may have changed it.
    std::uint64_t getProjectionVersion() const { return _projectionVersion; }
    void setProjectionVersion(std::uint64_t version) { _projectionVersion = version; }
    // Changes with every write to the state (uniforms, textures, vertex layout, callbacks, batch id) and is
    // never 0; no two states share a value.
    std::uint64_t getVersion() const { return _version; }
    // What the renderer derived from the state (ShareKeys), with the version it was derived at; the
    // renderer's to read and write.
    struct DerivedKey
    {
        std::uint64_t version = 0;
        std::uint64_t epoch = 0;
        std::uint32_t key = 0;
        TextureBackend* texture = nullptr; // borrowed
    };
    DerivedKey& derivedKey() const { return _derivedKey; }
    // (bytes, byte size) of a stage's buffer.
    std::pair<const std::uint8_t*, std::size_t> getVertexUniformBuffer() const;
    std::pair<const std::uint8_t*, std::size_t> getFragmentUniformBuffer() const;

    // Binds the texture to u_tex0 (and its alpha texture to u_tex1); returns its sub-texture count.
    int setTexture(TextureBackend* texture);
    void setTextureForLocation(const UniformLocation& location, int slot, TextureBackend* texture);
    void setTextureForLocation(const UniformLocation& location, int slot, int index, TextureBackend* texture);
    // Lets go of every texture bound, at every stage.
    void unbindTextures();
    const std::unordered_map<int, TextureInfo>& getVertexTextureInfos() const { return _vertexTextureInfos; }
    const std::unordered_map<int, TextureInfo>& getFragmentTextureInfos() const
    {
        return _fragmentTextureInfos;
    }

    // Give the state a layout of its own on first use (empty, not a copy of the program's).
    void setVertexAttrib(const std::string& name, int location, VertexFormat format, std::size_t offset,
                         bool normalized);
    void setVertexStride(std::size_t stride);
    // Fills the program's shared layout with `layoutFunction` when this state has none of its own and the
    // shared one is still empty.
    void validateSharedVertexLayout(const std::function<void(Program*)>& layoutFunction);

    // -1 (as uint32) recomputes the id from the uniform bytes; any other value is stored.
    std::uint32_t updateBatchId(std::uint32_t batchId);

    // Runs before each draw, in insertion order, to write uniforms just in time.
    void setCallbackUniform(const UniformLocation& location, UniformCallback callback);
    const std::vector<std::pair<UniformLocation, UniformCallback>>& getCallbackUniforms() const
    {
        return _callbackUniforms;
    }

private:
    struct HashStateDeleter
    {
        void operator()(XXH32_state_s* state) const;
    };

    void writeUniform(ShaderStage stage, int location, const void* data, std::size_t size);
    void bind(std::unordered_map<int, TextureInfo>& infos, int location, int slot, int index,
              TextureBackend* texture);
    void ownVertexLayout();
    void changed();
    void uniformsChanged();

    // What a frame reads comes first, a line for each of its two passes (states sit line-aligned in the hot
    // heap, after the count's 16 bytes): the first line the renderer's batching reads, the version and
    // derived key; the second the sprite's draw, the program, batch id and projection version.
    std::uint64_t _version = 0;
    mutable DerivedKey _derivedKey;
    // The program's shared layout, or _ownVertexLayout once the state has its own. Read by neither pass, it
    // fills the first line, so that the program starts the second.
    VertexLayout* _vertexLayout = nullptr;
    RefPtr<Program> _program;
    std::uint32_t _batchId = 0;
    std::uint64_t _projectionVersion = 0;
    std::vector<std::pair<UniformLocation, UniformCallback>> _callbackUniforms;
    std::vector<std::uint8_t> _vertexUniformBuffer;
    std::vector<std::uint8_t> _fragmentUniformBuffer;
    std::unordered_map<int, TextureInfo> _vertexTextureInfos;
    std::unordered_map<int, TextureInfo> _fragmentTextureInfos;
    std::unique_ptr<VertexLayout> _ownVertexLayout;
    std::unique_ptr<XXH32_state_s, HashStateDeleter> _hashState;
};

} // namespace kiln::backend
