/*
 * Keeps the data of one draw and stamps its changes with a fresh version number, so that results
 * derived from it can be tested for staleness by comparing one integer. Uniform writes go from
 * setUniform to writeUniform, which treats a location as a byte offset into a stage's buffer.
 * Texture writes go through bind and layout writes through ownVertexLayout. Writes to the uniforms
 * also pass through uniformsChanged, which forgets the projection version.
 */
#include "engine/renderer/backend/ProgramState.h"

#include <algorithm>
#include <cstring>

#include <xxhash.h>

namespace kiln::backend
{

// Memory from XXH32_createState has to go back through the library's own free function, not
// through delete.
void ProgramState::HashStateDeleter::operator()(XXH32_state_s* state) const
{
    XXH32_freeState(state);
}

// The layout is read from the parameter, not from _program: _vertexLayout is declared first and so
// is initialised while _program is still unset. A null program is accepted and gives a null layout
// and two empty buffers; setUniform and setTexture then do nothing.
ProgramState::ProgramState(Program* program)
    : _vertexLayout(program != nullptr ? program->getVertexLayout() : nullptr), _program(program),
      _hashState(XXH32_createState())
{
    changed();
    if (program != nullptr)
    {
        _vertexUniformBuffer.assign(program->getUniformBufferSize(ShaderStage::VERTEX), 0);
        _fragmentUniformBuffer.assign(program->getUniformBufferSize(ShaderStage::FRAGMENT), 0);
    }
}

ProgramState::~ProgramState() = default;

// The constructor has already pointed the copy at the program's shared layout and given it a hash
// state of its own. The projection version is not carried over: it stays 0 in the copy although
// the uniform bytes are equal.
ProgramState* ProgramState::clone() const
{
    auto* copy = new ProgramState(_program.get());
    copy->_vertexUniformBuffer = _vertexUniformBuffer;
    copy->_fragmentUniformBuffer = _fragmentUniformBuffer;
    copy->_vertexTextureInfos = _vertexTextureInfos;
    copy->_fragmentTextureInfos = _fragmentTextureInfos;
    copy->_batchId = _batchId;
    if (_ownVertexLayout)
    {
        copy->_ownVertexLayout = std::make_unique<VertexLayout>(*_ownVertexLayout);
        // The raw pointer must follow the copied object, or getVertexLayout would still return the
        // program's layout while setVertexAttrib filled this one.
        copy->_vertexLayout = copy->_ownVertexLayout.get();
    }
    copy->changed();
    return copy;
}

void ProgramState::changed()
{
    // One counter serves all states and is incremented before it is assigned, so the first number
    // given out is 1 and a derived key left at its default version 0 matches no state.
    static std::uint64_t s_lastVersion = 0; // main thread only
    _version = ++s_lastVersion;
}

void ProgramState::uniformsChanged()
{
    // The projection the uniforms held is no longer known.
    _projectionVersion = 0;
    changed();
}

// ---- Uniforms -------------------------------------------------------------------------------------------

void ProgramState::setUniform(const UniformLocation& location, const void* data, std::size_t size)
{
    if (data == nullptr || !_program)
        return;
    // Index 0 holds the vertex location and index 1 the fragment one. When both stages are named
    // each is written on its own, so a negative location in one does not stop the other.
    switch (location.shaderStage)
    {
    case ShaderStage::VERTEX:
        writeUniform(ShaderStage::VERTEX, location.location[0], data, size);
        break;
    case ShaderStage::FRAGMENT:
        writeUniform(ShaderStage::FRAGMENT, location.location[1], data, size);
        break;
    case ShaderStage::VERTEX_AND_FRAGMENT:
        writeUniform(ShaderStage::VERTEX, location.location[0], data, size);
        writeUniform(ShaderStage::FRAGMENT, location.location[1], data, size);
        break;
    }
}

namespace
{

// Copies whole source elements of `sourceSize` bytes into destination elements of `targetSize` bytes,
// zero-padding each, for at most `count` elements and as many as both sides hold.
void convertElements(const std::uint8_t* source, std::size_t sourceBytes, std::size_t sourceSize,
                     std::uint8_t* target, std::size_t targetBytes, std::size_t targetSize, std::size_t count)
{
    // Division drops a trailing partial element: 30 source bytes at 12 each into 32 target bytes
    // at 16 each give min(count, 2, 2), and the last 6 source bytes are ignored. targetSize must
    // not be below sourceSize, or the padding length would wrap around.
    const std::size_t elements = std::min({count, sourceBytes / sourceSize, targetBytes / targetSize});
    for (std::size_t i = 0; i < elements; ++i)
    {
        std::memcpy(target + i * targetSize, source + i * sourceSize, sourceSize);
        std::memset(target + i * targetSize + sourceSize, 0, targetSize - sourceSize);
    }
}

} // namespace

bool ProgramState::copyUniformsFrom(const ProgramState& other)
{
    // Only the sizes are compared, not the programs, so the caller answers for both states laying
    // out their uniforms alike.
    if (other._vertexUniformBuffer.size() != _vertexUniformBuffer.size() ||
        other._fragmentUniformBuffer.size() != _fragmentUniformBuffer.size())
        return false;
    _vertexUniformBuffer = other._vertexUniformBuffer;
    _fragmentUniformBuffer = other._fragmentUniformBuffer;
    // Drops the projection version even if the other state knew its own; a caller that knows it
    // has to set it after this call, not before.
    uniformsChanged();
    return true;
}

void ProgramState::writeUniform(ShaderStage stage, int location, const void* data, std::size_t size)
{
    if (location < 0)
        return;
    std::vector<std::uint8_t>& buffer =
        stage == ShaderStage::VERTEX ? _vertexUniformBuffer : _fragmentUniformBuffer;
    const UniformInfo& info = _program->getActiveUniformInfo(stage, location);
    const auto offset = static_cast<std::size_t>(location);
    if (offset >= buffer.size())
    {
        uniformsChanged();
        return;
    }
    std::uint8_t* target = buffer.data() + offset;
    // Bounded by the uniform's own extent (when known) and by the end of the buffer.
    std::size_t room = buffer.size() - offset;
    if (info.size > 0)
        room = std::min<std::size_t>(room, info.size);
    const auto* source = static_cast<const std::uint8_t*>(data);

    if (!info.needConvert)
    {
        // The same bytes again change nothing (a label writes its matrix and colours every frame).
        const std::size_t bytes = std::min(size, room);
        // Compares just the bytes that would be written: with 80 bytes passed and room for 64, the
        // first 64. An equal write keeps the projection version as well.
        if (std::memcmp(target, source, bytes) == 0)
            return;
        uniformsChanged();
        std::memcpy(target, source, bytes);
        return;
    }
    uniformsChanged();
    // A count of 0 or less is treated as one element, and the cast comes after max so that a
    // negative number cannot become a huge unsigned one. Unlike the plain copy above, this path
    // compares nothing, so equal bytes still give a new version.
    const auto count = static_cast<std::size_t>(std::max(info.count, 1));
    switch (static_cast<UniformBaseType>(info.type))
    {
    case UniformBaseType::FLOAT:
        if (info.isMatrix)
        {
            // mat3: three columns of three floats, each padded to four.
            const std::size_t elements = std::min({count, size / 36, room / 48});
            // Two matrices in 72 bytes, with 96 bytes of room and a count of 2, give two rounds;
            // in the second, the last column goes from source byte 60 to target byte 80.
            for (std::size_t e = 0; e < elements; ++e)
                convertElements(source + e * 36, 36, 12, target + e * 48, 48, 16, 3);
        }
        else
        {
            // Three-component vectors: 12 bytes widen to 16, so the second one starts at target
            // byte 16 rather than 12.
            convertElements(source, size, 12, target, room, 16, count);
        }
        break;
    case UniformBaseType::INT:
        convertElements(source, size, 12, target, room, 16, count);
        break;
    case UniformBaseType::BOOL:
        // Components are one byte each here, so three bytes widen to four.
        convertElements(source, size, 3, target, room, 4, count);
        break;
    }
}

std::pair<const std::uint8_t*, std::size_t> ProgramState::getVertexUniformBuffer() const
{
    return {_vertexUniformBuffer.data(), _vertexUniformBuffer.size()};
}

std::pair<const std::uint8_t*, std::size_t> ProgramState::getFragmentUniformBuffer() const
{
    return {_fragmentUniformBuffer.data(), _fragmentUniformBuffer.size()};
}

// A linear search keeps one callback per location. Replacing one leaves its entry in place, so it
// keeps its original turn in the running order.
void ProgramState::setCallbackUniform(const UniformLocation& location, UniformCallback callback)
{
    for (auto& [key, existing] : _callbackUniforms)
    {
        if (key == location)
        {
            existing = std::move(callback);
            changed();
            return;
        }
    }
    _callbackUniforms.emplace_back(location, std::move(callback));
    changed();
}

// ---- Textures ------------------------------------------------------------------------------------------

void ProgramState::bind(std::unordered_map<int, TextureInfo>& infos, int location, int slot, int index,
                        TextureBackend* texture)
{
    if (location < 0)
        return;
    // A new location gets an empty entry here. The size test below has to come first, so that
    // front() is not called on empty vectors; all three are filled together, one element each.
    TextureInfo& info = infos[location];
    // Binding again what is bound changes nothing: labels and sprites set their texture every frame.
    if (info.textures.size() == 1 && info.textures.front().get() == texture && info.slots.front() == slot &&
        info.indexes.front() == index)
        return;
    changed();
    info.slots.assign(1, slot);
    info.indexes.assign(1, index);
    info.textures.clear();
    info.textures.emplace_back(texture);
}

// With nothing bound the version stays as it is, so repeated calls do not invalidate what was
// derived from the state.
void ProgramState::unbindTextures()
{
    if (_vertexTextureInfos.empty() && _fragmentTextureInfos.empty())
        return;
    changed();
    _vertexTextureInfos.clear();
    _fragmentTextureInfos.clear();
}

void ProgramState::setTextureForLocation(const UniformLocation& location, int slot, TextureBackend* texture)
{
    setTextureForLocation(location, slot, 0, texture);
}

void ProgramState::setTextureForLocation(const UniformLocation& location, int slot, int index,
                                         TextureBackend* texture)
{
    switch (location.shaderStage)
    {
    case ShaderStage::VERTEX:
        bind(_vertexTextureInfos, location.location[0], slot, index, texture);
        break;
    case ShaderStage::FRAGMENT:
        bind(_fragmentTextureInfos, location.location[1], slot, index, texture);
        break;
    case ShaderStage::VERTEX_AND_FRAGMENT:
        bind(_vertexTextureInfos, location.location[0], slot, index, texture);
        bind(_fragmentTextureInfos, location.location[1], slot, index, texture);
        break;
    }
}

// The colour texture goes to slot 0, the alpha texture to slot 1 and only when the count is at
// least 2. A count below 1 is returned as it is, with nothing bound.
int ProgramState::setTexture(TextureBackend* texture)
{
    if (texture == nullptr || !_program)
        return 0;
    const int count = texture->getCount();
    if (count < 1)
        return count;
    setTextureForLocation(_program->getUniformLocation(Uniform::TEXTURE), 0, 0, texture);
    if (count >= 2)
        setTextureForLocation(_program->getUniformLocation(Uniform::TEXTURE1), 1, 1, texture);
    return count;
}

// ---- Vertex layout -------------------------------------------------------------------------------------

void ProgramState::ownVertexLayout()
{
    // Comes before the early return because both callers write to the layout next, even when it
    // already exists.
    changed();
    if (_ownVertexLayout)
        return;
    // From here on the state no longer follows the program's layout, so callers must supply every
    // attribute and the stride themselves.
    _ownVertexLayout = std::make_unique<VertexLayout>();
    _vertexLayout = _ownVertexLayout.get();
}

void ProgramState::setVertexAttrib(const std::string& name, int location, VertexFormat format,
                                   std::size_t offset, bool normalized)
{
    ownVertexLayout();
    _ownVertexLayout->setAttribute(name, location, format, offset, normalized);
}

void ProgramState::setVertexStride(std::size_t stride)
{
    ownVertexLayout();
    _ownVertexLayout->setStride(stride);
}

// A stride of 0 marks a layout not yet filled. The function fills the program's layout, so other
// states sharing it see the result too, while this state's version does not move. A non-null
// _vertexLayout that is not the state's own implies a program, since the constructor takes it from
// there.
void ProgramState::validateSharedVertexLayout(const std::function<void(Program*)>& layoutFunction)
{
    if (_ownVertexLayout || _vertexLayout == nullptr || _vertexLayout->getStride() != 0 || !layoutFunction)
        return;
    layoutFunction(_program.get());
}

// ---- Batch id ------------------------------------------------------------------------------------------

std::uint32_t ProgramState::updateBatchId(std::uint32_t batchId)
{
    changed();
    if (batchId != static_cast<std::uint32_t>(-1))
    {
        _batchId = batchId;
        return _batchId;
    }
    // The hash state is reused between calls, hence the reset. Both buffers are fed as one stream,
    // vertex bytes first, so equal bytes give equal ids; textures and layout play no part.
    XXH32_reset(_hashState.get(), 0);
    XXH32_update(_hashState.get(), _vertexUniformBuffer.data(), _vertexUniformBuffer.size());
    XXH32_update(_hashState.get(), _fragmentUniformBuffer.data(), _fragmentUniformBuffer.size());
    _batchId = XXH32_digest(_hashState.get());
    return _batchId;
}

} // namespace kiln::backend
