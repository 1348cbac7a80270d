/*
 * Uploads a mesh's vertices and the index list of each part to device buffers, and answers lookups
 * on the result. The vertex buffer comes first, because the vertex count derived from it decides
 * which parts are accepted. Each accepted part gets its own index buffer and a plain pointer back
 * to the vertex data, through which it reaches the shared vertex buffer. Refused parts leave no
 * gap, so a position in the part list need not match the position in the source data.
 */
#include "engine/3d/MeshVertexData.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/renderer/backend/Device.h"

namespace
{
constexpr kiln::Logger logger{"MESH"};
} // namespace

namespace kiln
{

MeshIndexData* MeshIndexData::create(const std::string& id, MeshVertexData* vertexData,
                                     backend::Buffer* indexBuffer, const AABB& box)
{
    auto* data = new MeshIndexData();
    data->_id = id;
    // Stored without a reference: the vertex data holds its parts, and holding it back would keep
    // both alive forever.
    data->_vertexData = vertexData;
    data->_indexBuffer.reset(indexBuffer);
    data->_aabb = box;
    data->autorelease();
    return data;
}

backend::Buffer* MeshIndexData::getVertexBuffer() const
{
    return _vertexData != nullptr ? _vertexData->getVertexBuffer() : nullptr;
}

long long MeshVertexData::getVertexCount() const
{
    // The size per vertex is -1 until create sets it, so this also prevents a division by zero or
    // by a negative size.
    if (_sizePerVertex <= 0 || _vertexBuffer == nullptr)
        return 0;
    return static_cast<long long>(_vertexBuffer->getSize()) / _sizePerVertex;
}

MeshVertexData* MeshVertexData::create(const MeshData& meshData, backend::IndexFormat)
{
    backend::Device* device = backend::Device::getInstance();
    KILN_CHECK_RETURN(device != nullptr, nullptr, logger, "no device for vertex data");
    const std::size_t bytes = meshData.vertices.size() * sizeof(float);
    auto vertexBuffer = RefPtr<backend::Buffer>::adopt(
        device->newBuffer(bytes, backend::BufferType::VERTEX, backend::BufferUsage::STATIC));
    KILN_CHECK_RETURN(vertexBuffer != nullptr, nullptr, logger, "vertex buffer of {} bytes refused", bytes);
    auto* data = new MeshVertexData();
    data->_vertexBuffer = std::move(vertexBuffer);
    data->_sizePerVertex = meshData.strideBytes();
    data->_attributes = meshData.attributes;
    if (bytes > 0)
        (void)data->_vertexBuffer->updateData(meshData.vertices.data(), bytes); // sized to fit

    // Needs the buffer and the size per vertex set above. With 128 bytes and 32 per vertex the
    // count is 4, so index 3 passes and index 4 refuses the part.
    const long long vertexCount = data->getVertexCount();
    // Stored boxes are used for all parts or for none: with differing counts, a box could not be
    // matched to its part by position.
    const bool storedBoxes = meshData.partAABBs.size() == meshData.partIndices.size();
    for (std::size_t i = 0; i < meshData.partIndices.size(); ++i)
    {
        const IndexList& indices = meshData.partIndices[i];
        const std::string id = i < meshData.partIds.size() ? meshData.partIds[i] : std::string();
        bool inRange = true;
        for (std::size_t k = 0; k < indices.size() && inRange; ++k)
            inRange = static_cast<long long>(indices.at(k)) < vertexCount;
        if (!inRange)
        {
            logger.warning("part \"{}\" refused: an index lies past its {} vertices", id, vertexCount);
            continue;
        }
        auto buffer = RefPtr<backend::Buffer>::adopt(device->newBuffer(
            indices.bytes.size(), backend::BufferType::INDEX, backend::BufferUsage::STATIC));
        // Only this part is left out; the remaining ones are still built.
        if (buffer == nullptr)
            continue;
        if (!indices.bytes.empty())
            (void)buffer->updateData(indices.bytes.data(), indices.bytes.size()); // sized to fit
        const AABB box = storedBoxes
                             ? meshData.partAABBs[i]
                             : meshData.computePartAABB(static_cast<int>(data->_sizePerVertex), indices);
        data->_indexDatas.emplace_back(MeshIndexData::create(id, data, buffer.get(), box));
    }
    data->autorelease();
    return data;
}

MeshIndexData* MeshVertexData::getMeshIndexDataById(std::string_view id) const
{
    for (const RefPtr<MeshIndexData>& part : _indexDatas)
    {
        if (part->getId() == id)
            return part.get();
    }
    return nullptr;
}

bool MeshVertexData::hasVertexAttrib(int vertexKey) const
{
    for (const MeshAttribute& attribute : _attributes)
    {
        if (attribute.key == vertexKey)
            return true;
    }
    return false;
}

} // namespace kiln
