/*
 * Records the material that init passes on and hashes it into the 32-bit id by which the renderer
 * merges consecutive commands, unless the command skips batching.
 */
#include "engine/renderer/TrianglesCommand.h"

#include <cstring>

#include <xxhash.h>

namespace kiln
{

void TrianglesCommand::setMaterial(backend::TextureBackend* texture, const BlendFunc& blendType,
                                   std::uint32_t programType, std::uint32_t batchId)
{
    // Stored ahead of both early returns, since init compares against these fields to leave an
    // unchanged material alone.
    _programType = programType;
    _texture = texture;
    _blendType = blendType;
    _batchId = batchId;

    enableBlending(blendType.src, blendType.dst);

    if (_programType == backend::ProgramType::UNREGISTERED)
    {
        _skipBatching = true;
        return;
    }
    if (_skipBatching)
        return;

    // Texture pointer, program type, batch id, source and destination factors, in native byte order.
    unsigned char record[24] = {};
    // Widened to 64 bits so that the 8-byte copy below has 8 bytes to read where pointers have 4.
    const std::uint64_t texturePointer = reinterpret_cast<std::uintptr_t>(texture);
    const auto source = static_cast<std::uint32_t>(blendType.src);
    const auto destination = static_cast<std::uint32_t>(blendType.dst);
    std::memcpy(record, &texturePointer, 8);
    std::memcpy(record + 8, &_programType, 4);
    std::memcpy(record + 12, &_batchId, 4);
    std::memcpy(record + 16, &source, 4);
    std::memcpy(record + 20, &destination, 4);
    _materialID = XXH32(record, sizeof(record), 0);
}

} // namespace kiln
