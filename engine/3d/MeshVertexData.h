#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

class MeshVertexData;

// One part of a mesh: its index buffer (held), its box in model space, its id and the primitive it is
// drawn with. The vertex data that owns the part is not held: a part is valid while its owner lives.
class MeshIndexData : public Ref
{
public:
    // Autoreleased.
    [[nodiscard]] static MeshIndexData* create(const std::string& id, MeshVertexData* vertexData,
                                               backend::Buffer* indexBuffer, const AABB& box);

    backend::Buffer* getVertexBuffer() const;
    backend::Buffer* getIndexBuffer() const { return _indexBuffer.get(); }
    MeshVertexData* getMeshVertexData() const { return _vertexData; }
    const AABB& getAABB() const { return _aabb; }
    const std::string& getId() const { return _id; }
    backend::PrimitiveType getPrimitiveType() const { return _primitiveType; }
    void setPrimitiveType(backend::PrimitiveType primitive) { _primitiveType = primitive; }

private:
    RefPtr<backend::Buffer> _indexBuffer;
    MeshVertexData* _vertexData = nullptr;
    AABB _aabb;
    std::string _id;
    backend::PrimitiveType _primitiveType = backend::PrimitiveType::TRIANGLE;
};

// The device buffers of one model mesh: one static vertex buffer with the interleaved vertices and one
// index buffer per part. Immutable after creation.
class MeshVertexData : public Ref
{
public:
    // Autoreleased; null when the device cannot make the buffers. A part holding an index at or past the
    // vertex count is left out (logged), so nothing draws past the vertices. The index format is not
    // used: parts are 16-bit.
    [[nodiscard]] static MeshVertexData* create(const MeshData& meshData,
                                                backend::IndexFormat format = backend::IndexFormat::U_SHORT);

    // The first part of that id, or null.
    MeshIndexData* getMeshIndexDataById(std::string_view id) const;
    bool hasVertexAttrib(int vertexKey) const;

    backend::Buffer* getVertexBuffer() const { return _vertexBuffer.get(); }
    long long getSizePerVertex() const { return _sizePerVertex; }
    const std::vector<MeshAttribute>& getAttributes() const { return _attributes; }
    const std::vector<RefPtr<MeshIndexData>>& getIndexDatas() const { return _indexDatas; }
    long long getVertexCount() const;

private:
    RefPtr<backend::Buffer> _vertexBuffer;
    long long _sizePerVertex = -1;
    std::vector<RefPtr<MeshIndexData>> _indexDatas;
    std::vector<MeshAttribute> _attributes;
};

} // namespace kiln
