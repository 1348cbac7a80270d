#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/3d/AABB.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/RenderTypes.h"

namespace kiln
{

class AttachNode;
class Mesh;
class MeshIndexData;
class MeshVertexData;
class Skeleton3D;

// The node that shows a 3D model (".k3b", ".k3t" or ".obj"): the file's records become vertex data, a
// skeleton, meshes and child nodes; every mesh gets a built-in material chosen from its vertex layout and
// whether a light of the running scene takes part; the meshes draw every frame. Loaded files stay in the
// process-wide MeshRendererCache, so a second renderer of a path parses nothing. Holds its meshes,
// vertex data and skeleton; attach nodes are children. Main thread only.
class MeshRenderer : public Node, public BlendProtocol
{
public:
    // An empty renderer. Autoreleased.
    [[nodiscard]] static MeshRenderer* create();
    // The model (null, logged, when it cannot be loaded), textured from `texturePath` when given, else
    // from the file's materials or, without any, from the ".png" beside the model. Autoreleased.
    [[nodiscard]] static MeshRenderer* create(const std::string& modelPath,
                                              const std::string& texturePath = "");

    // Drops what the renderer held, then loads the model (from the cache when it is there). False, with
    // a log line, when the file cannot be loaded; the renderer then has no model.
    [[nodiscard]] bool initWithFile(const std::string& path);
    // Reads the model file into the three records (emptied first).
    [[nodiscard]] static bool loadFromFile(const std::string& path, NodeDatas* nodeDatas,
                                           MeshDatas* meshDatas, MaterialDatas* materialDatas);

    MeshIndexData* getMeshIndexData(std::string_view partId) const;
    // Every mesh's diffuse texture.
    void setTexture(const std::string& texturePath);
    void setTexture(Texture2D* texture);

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blend; }
    virtual void setCullFaceSide(backend::CullMode side);
    void setCullFaceEnabled(bool enabled);
    // The same as setCullFaceSide.
    void setCullFace(backend::CullMode side) { setCullFaceSide(side); }

    bool setProgramState(backend::ProgramState* programState, bool needsRetain) override;
    using Node::setProgramState;
    Action* runAction(Action* action) override;
    bool init() override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    using Node::draw;
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    using Node::visit;
    // (min x, min y) and the x and y extents of the world box.
    Rect getBoundingBox() const override;

    // The world box of the visible meshes, recomputed when the node moved or a mesh changed.
    const AABB& getAABB() const;
    void onAABBDirty() { _aabbDirty = true; }

    // The attach node of the bone (made and added as a child on first request), or null without a
    // skeleton or such a bone.
    AttachNode* findOrCreateAttachNode(const std::string& boneName);
    void removeAttachNodes();
    // Materials for every mesh, lit ones when asked.
    void generateMaterials(bool useLight);

    Skeleton3D* getSkeleton() const { return _skeleton.get(); }
    long long getMeshCount() const { return static_cast<long long>(_meshes.size()); }
    Mesh* getMeshByIndex(std::size_t index) const;
    Mesh* getMeshByName(std::string_view name) const;
    const std::vector<RefPtr<Mesh>>& getMeshes() const { return _meshes; }
    const std::vector<RefPtr<MeshVertexData>>& getMeshVertexDatas() const { return _meshVertexDatas; }
    unsigned int getLightMask() const { return _lightMask; }
    void setLightMask(unsigned int mask) { _lightMask = mask; }
    bool isLit() const { return _lit; }
    void setForceDepthWrite(bool force) { _forceDepthWrite = force; }
    bool isForceDepthWrite() const { return _forceDepthWrite; }

protected:
    MeshRenderer() = default;
    ~MeshRenderer() override;

private:
    bool loadFromCache(const std::string& path);
    void buildFromData(NodeDatas& nodeDatas, MeshDatas& meshDatas, MaterialDatas& materialDatas);
    void buildNodeTree(const NodeData& nodeData, Node* root, const MaterialDatas& materialDatas, bool single);
    MeshRenderer* createChildRenderer(const NodeData& nodeData, const ModelData& part,
                                      const MaterialDatas& materialDatas);
    // Null (logged) for a part that names no mesh part or whose skin is refused.
    Mesh* createMesh(const NodeData& nodeData, const ModelData& part);
    void applyTextures(Mesh* mesh, const ModelData& part, const MaterialDatas& materialDatas);
    void attachBoneModels(const NodeData& nodeData, const MaterialDatas& materialDatas, int depth);
    void applyInitialTexture(const std::string& path, const std::string& texturePath);
    void setTransformFrom(Node* node, const Mat4& transform);

    RefPtr<Skeleton3D> _skeleton;
    std::vector<RefPtr<MeshVertexData>> _meshVertexDatas;
    std::unordered_map<std::string, AttachNode*> _attachments;
    BlendFunc _blend{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    std::vector<RefPtr<Mesh>> _meshes;
    mutable AABB _aabb;
    mutable Mat4 _aabbTransform;
    unsigned int _lightMask = 0xffffffffu;
    mutable bool _aabbDirty = true;
    bool _lit = false;
    bool _forceDepthWrite = false;
    bool _transparentTexture = false;
    unsigned short _loadedTextureCount = 0;
};

// Every model file loaded by the process, by the path as the caller gave it: its vertex data, the
// program state each mesh first had, and its node and material records. Entries are only added.
class MeshRendererCache
{
public:
    struct MeshRenderData
    {
        std::vector<RefPtr<MeshVertexData>> meshVertexDatas;
        std::vector<RefPtr<backend::ProgramState>> programStates;
        std::unique_ptr<NodeDatas> nodeDatas;
        std::unique_ptr<MaterialDatas> materialDatas;
    };

    static MeshRendererCache* getInstance();

    // Borrowed, or null.
    MeshRenderData* getMeshData(const std::string& key) const;
    // False (and nothing stored) when the key is present.
    bool addMeshRenderData(const std::string& key, std::unique_ptr<MeshRenderData> data);
    // Drops every entry. Nothing in the engine calls it: tests do, between graphics devices.
    void removeAllMeshRenderData();

private:
    MeshRendererCache() = default;

    std::unordered_map<std::string, std::unique_ptr<MeshRenderData>> _meshDatas;
};

} // namespace kiln
