/*
 * Keeps debug vertices in memory and copies them to a device buffer before they are drawn.
 * addVertex and clear set a dirty flag, which prepare() reads to decide on an upload. Call
 * prepare() before setUpCommand, which passes on the buffer and program state that prepare() made.
 */
#include "engine/3d/DebugGeometry.h"

#include "engine/base/Director.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"

namespace kiln
{

// Seven 4-byte floats without padding. The array is uploaded as raw bytes, so a change of size
// would change the stride of the data.
static_assert(sizeof(DebugVertex) == 28, "debug vertices are 28 bytes");

bool DebugGeometry::prepare()
{
    if (_programState == nullptr || _programState->getProgram() != backend::Program::getBuiltinProgram(
                                                                       backend::ProgramType::POSITION_COLOR))
    {
        backend::Program* program = backend::Program::getBuiltinProgram(backend::ProgramType::POSITION_COLOR);
        if (program == nullptr)
            return false;
        _programState = RefPtr<backend::ProgramState>::adopt(new backend::ProgramState(program));
    }
    const Mat4& projection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    _programState->setUniform(_programState->getUniformLocation(backend::Uniform::MVP_MATRIX), projection.m,
                              sizeof(projection.m));

    const std::size_t bytes = _vertices.size() * sizeof(DebugVertex);
    // With no vertices the dirty flag stays set and an existing buffer is kept for later.
    if (bytes == 0)
        return true;
    // The buffer grows but does not shrink: 100 vertices take 2800 bytes, and 50 vertices later
    // reuse them.
    if (_buffer == nullptr || _buffer->getSize() < bytes)
    {
        backend::Device* device = backend::Device::getInstance();
        if (device == nullptr)
            return false;
        _buffer = RefPtr<backend::Buffer>::adopt(
            device->newBuffer(bytes, backend::BufferType::VERTEX, backend::BufferUsage::DYNAMIC));
        if (_buffer == nullptr)
            return false;
        // A new buffer holds none of the vertices, so they must be uploaded even if they have not
        // changed.
        _dirty = true;
    }
    if (_dirty)
        (void)_buffer->updateData(_vertices.data(), bytes); // the buffer holds at least `bytes`
    _dirty = false;
    return true;
}

void DebugGeometry::setUpCommand(CustomCommand& command, backend::PrimitiveType primitive, std::size_t first,
                                 std::size_t count, float lineWidth) const
{
    command.setDrawType(CustomCommand::DrawType::ARRAY);
    command.setPrimitiveType(primitive);
    command.setVertexBuffer(_buffer.get());
    command.setVertexDrawInfo(first, count);
    command.setLineWidth(lineWidth);
    command.getPipelineDescriptor().programState = _programState.get();
}

} // namespace kiln
