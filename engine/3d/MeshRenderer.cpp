// The mesh renderer: loading a model file (through the cache), building vertex data, skeleton, meshes,
// child renderers and attach nodes from the records, choosing materials from the vertex layout and the
// scene's lights, drawing, and the world box. A model part that names no mesh part, or whose skin is
// refused, is left out with a log line. Main thread only; the cache takes no lock.
#include "engine/3d/MeshRenderer.h"

#include <utility>

#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "engine/3d/AttachNode.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshMaterial.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace
{
constexpr kiln::Logger logger{"MESH"};
} // namespace

namespace kiln
{

namespace
{
// A single bit, so visit can OR it into the parent's flags without disturbing the others.
constexpr std::uint32_t FLAGS_RENDER_AS_3D = 8;
// Node trees nest at most this deep.
constexpr int MAX_NODE_DEPTH = 128;

TextureCache* textureCache()
{
    return Director::getInstance()->getTextureCache();
}
} // namespace

// ---- Cache ------------------------------------------------------------------------------------------------

MeshRendererCache* MeshRendererCache::getInstance()
{
    // Allocated once and not freed, so the references it holds are not dropped during static
    // destruction at exit.
    static auto* cache = new MeshRendererCache();
    return cache;
}

MeshRendererCache::MeshRenderData* MeshRendererCache::getMeshData(const std::string& key) const
{
    const auto found = _meshDatas.find(key);
    return found != _meshDatas.end() ? found->second.get() : nullptr;
}

bool MeshRendererCache::addMeshRenderData(const std::string& key, std::unique_ptr<MeshRenderData> data)
{
    // When the key is present, try_emplace does not move from `data`: the refused entry is freed
    // on return, and pointers already given out for the key stay valid.
    return _meshDatas.try_emplace(key, std::move(data)).second;
}

void MeshRendererCache::removeAllMeshRenderData()
{
    // Pointers returned by getMeshData end here. Vertex data and program states that renderers
    // still hold live on through their own references.
    _meshDatas.clear();
}

// ---- Creation ---------------------------------------------------------------------------------------------

MeshRenderer* MeshRenderer::create()
{
    auto* renderer = new MeshRenderer();
    if (!renderer->init())
    {
        renderer->release();
        return nullptr;
    }
    renderer->autorelease();
    return renderer;
}

MeshRenderer* MeshRenderer::create(const std::string& modelPath, const std::string& texturePath)
{
    auto* renderer = new MeshRenderer();
    // The file is loaded before the texture step because applyInitialTexture works on the finished
    // meshes and on the number of textures they loaded.
    if (!renderer->init() || !renderer->initWithFile(modelPath))
    {
        renderer->release();
        return nullptr;
    }
    renderer->applyInitialTexture(modelPath, texturePath);
    // Needed after a cache hit, where initWithFile returns before it sets the size.
    renderer->setContentSize(renderer->getBoundingBox().size);
    renderer->autorelease();
    return renderer;
}

MeshRenderer::~MeshRenderer()
{
    removeAttachNodes();
}

bool MeshRenderer::init()
{
    return Node::init();
}

bool MeshRenderer::loadFromFile(const std::string& path, NodeDatas* nodeDatas, MeshDatas* meshDatas,
                                MaterialDatas* materialDatas)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    const std::string extension = files->getFileExtension(path);
    // The length counts the dot: ".k3b" passes, while an empty extension or ".jpeg" stops here.
    if (extension.size() != 4)
        return false;
    if (extension == ".obj")
        return Bundle3D::loadObjModel(*meshDatas, *materialDatas, *nodeDatas, fullPath);
    if (extension != ".k3b" && extension != ".k3t")
        return false;
    std::unique_ptr<Bundle3D> bundle = Bundle3D::create();
    // The chain stops at the first failing step, so on false the records may be partly filled and
    // must not be used. The bundle is destroyed on both outcomes.
    const bool loaded = bundle->load(fullPath) && bundle->loadMeshes(*meshDatas) &&
                        bundle->loadMaterials(*materialDatas) && bundle->loadNodes(*nodeDatas);
    Bundle3D::destroy(bundle);
    return loaded;
}

bool MeshRenderer::initWithFile(const std::string& path)
{
    // Without this, getAABB could return the old model's box when the node has not moved since.
    _aabbDirty = true;
    _meshes.clear();
    _meshVertexDatas.clear();
    _skeleton = nullptr;
    removeAttachNodes();

    if (loadFromCache(path))
        return true;

    auto nodeDatas = std::make_unique<NodeDatas>();
    auto materialDatas = std::make_unique<MaterialDatas>();
    MeshDatas meshDatas;
    if (!loadFromFile(path, nodeDatas.get(), &meshDatas, materialDatas.get()))
    {
        logger.warning("model \"{}\" cannot be loaded", path);
        return false;
    }
    buildFromData(*nodeDatas, meshDatas, *materialDatas);

    // Filled after buildFromData, which needs the node and material records that are moved away
    // below. The mesh records are not kept, since the vertex data made from them is.
    auto entry = std::make_unique<MeshRendererCache::MeshRenderData>();
    entry->meshVertexDatas = _meshVertexDatas;
    // One entry per mesh, null ones included, so that index i here matches mesh i when
    // loadFromCache rebuilds the model.
    for (const RefPtr<Mesh>& mesh : _meshes)
        entry->programStates.emplace_back(mesh->getProgramState());
    entry->nodeDatas = std::move(nodeDatas);
    entry->materialDatas = std::move(materialDatas);
    (void)MeshRendererCache::getInstance()->addMeshRenderData(
        path, std::move(entry)); // a cached path keeps its entry
    setContentSize(getBoundingBox().size);
    return true;
}

// Rebuilds the model from the stored records without reading the file. Vertex data is shared with
// the other renderers of the path, while the skeleton, meshes and nodes are made anew. The walk
// must visit nodes in the same order as buildFromData, because the stored program states are
// paired with the meshes by index.
bool MeshRenderer::loadFromCache(const std::string& path)
{
    MeshRendererCache::MeshRenderData* data = MeshRendererCache::getInstance()->getMeshData(path);
    if (data == nullptr || data->nodeDatas == nullptr || data->materialDatas == nullptr)
        return false;
    _meshVertexDatas = data->meshVertexDatas;
    _skeleton.reset(Skeleton3D::create(data->nodeDatas->skeleton));
    const bool single = data->nodeDatas->nodes.size() == 1;
    for (const std::unique_ptr<NodeData>& node : data->nodeDatas->nodes)
    {
        if (node != nullptr)
            buildNodeTree(*node, this, *data->materialDatas, single);
    }
    for (const std::unique_ptr<NodeData>& node : data->nodeDatas->skeleton)
    {
        if (node != nullptr)
            attachBoneModels(*node, *data->materialDatas, 0);
    }
    for (std::size_t i = 0; i < _meshes.size() && i < data->programStates.size(); ++i)
    {
        if (data->programStates[i] == nullptr)
            continue;
        // Cloned so that renderers of the same path do not end up sharing one state object.
        auto state = RefPtr<backend::ProgramState>::adopt(data->programStates[i]->clone());
        _meshes[i]->setProgramState(state.get());
    }
    return true;
}

// The order matters: createMesh looks up its part in the vertex data and binds skins to the
// skeleton, so both must exist before the node trees are walked, and the materials come last
// because they are set on the finished meshes.
void MeshRenderer::buildFromData(NodeDatas& nodeDatas, MeshDatas& meshDatas, MaterialDatas& materialDatas)
{
    for (const std::unique_ptr<MeshData>& mesh : meshDatas.meshes)
    {
        if (mesh == nullptr)
            continue;
        if (MeshVertexData* data = MeshVertexData::create(*mesh))
            _meshVertexDatas.emplace_back(data);
    }
    _skeleton.reset(Skeleton3D::create(nodeDatas.skeleton));
    // With a single root node its meshes go straight into this renderer; with several roots each
    // boneless part becomes a child renderer.
    const bool single = nodeDatas.nodes.size() == 1;
    for (const std::unique_ptr<NodeData>& node : nodeDatas.nodes)
    {
        if (node != nullptr)
            buildNodeTree(*node, this, materialDatas, single);
    }
    for (const std::unique_ptr<NodeData>& node : nodeDatas.skeleton)
    {
        if (node != nullptr)
            attachBoneModels(*node, materialDatas, 0);
    }
    // Starts unlit; draw switches to lit materials once it finds a matching light.
    generateMaterials(false);
}

// ---- Building ---------------------------------------------------------------------------------------------

void MeshRenderer::setTransformFrom(Node* node, const Mat4& transform)
{
    Vec3 scale, translation;
    Quaternion rotation;
    transform.decompose(&scale, &rotation, &translation);
    node->setPosition3D(translation);
    node->setRotationQuat(rotation);
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
    node->setScaleZ(scale.z);
}

Mesh* MeshRenderer::createMesh(const NodeData& nodeData, const ModelData& part)
{
    MeshIndexData* indexData = getMeshIndexData(part.meshPartId);
    if (indexData == nullptr)
    {
        logger.warning("part \"{}\" of node \"{}\" refused: no mesh part of that id", part.meshPartId,
                       nodeData.id);
        return nullptr;
    }
    MeshSkin* skin = nullptr;
    // Bones without a skeleton are ignored and the mesh is made unskinned. With a skeleton, a
    // refused skin drops the whole part.
    if (_skeleton != nullptr && !part.bones.empty())
    {
        skin = MeshSkin::create(_skeleton.get(), part.bones, part.inverseBindPoses);
        if (skin == nullptr)
            return nullptr;
    }
    return Mesh::create(nodeData.id, indexData, skin);
}

void MeshRenderer::applyTextures(Mesh* mesh, const ModelData& part, const MaterialDatas& materialDatas)
{
    TextureCache* cache = textureCache();
    if (cache == nullptr)
        return;
    const auto parameters = [](Texture2D* texture, const TextureData& data)
    {
        backend::SamplerDescriptor sampler;
        sampler.magFilter = backend::SamplerFilter::LINEAR;
        sampler.minFilter = backend::SamplerFilter::LINEAR;
        // The mask keeps the low two bits, so the cast only sees 0 to 3; a record with 5 gives 1.
        sampler.sAddressMode = static_cast<backend::SamplerAddressMode>(data.wrapU & 3);
        sampler.tAddressMode = static_cast<backend::SamplerAddressMode>(data.wrapV & 3);
        texture->setSamplerDescriptor(sampler);
    };
    const auto load = [cache](const TextureData& data) -> Texture2D*
    { return data.fileName.empty() ? nullptr : cache->addImage(data.fileName); };

    // The second test also guards the code after this block: with no materials at all the search
    // finds nothing and returns, so `front()` below is reached only when there is one.
    if (!part.materialId.empty() || materialDatas.materials.empty())
    {
        const MaterialData* material = nullptr;
        for (const MaterialData& candidate : materialDatas.materials)
        {
            // The first material with the id wins over later duplicates.
            if (candidate.id == part.materialId)
            {
                material = &candidate;
                break;
            }
        }
        if (material == nullptr)
            return;
        if (const TextureData* diffuse = material->getTextureData(TEXTURE_DIFFUSE))
        {
            Texture2D* texture = load(*diffuse);
            mesh->setTexture(texture, TEXTURE_DIFFUSE);
            if (texture != nullptr)
            {
                // Counted on the renderer that runs the build, also for meshes that go to child
                // renderers. applyInitialTexture tries the ".png" beside the model only while this
                // is zero.
                ++_loadedTextureCount;
                parameters(texture, *diffuse);
            }
            _transparentTexture = material->getTextureData(TEXTURE_TRANSPARENCY) != nullptr;
        }
        if (const TextureData* normal = material->getTextureData(TEXTURE_NORMAL))
        {
            Texture2D* texture = load(*normal);
            mesh->setTexture(texture, TEXTURE_NORMAL);
            if (texture != nullptr)
            {
                ++_loadedTextureCount;
                parameters(texture, *normal);
            }
        }
        return;
    }
    // A part that names no material takes the diffuse texture of the first one. Its sampler is
    // left as it is, unlike above.
    if (const TextureData* diffuse = materialDatas.materials.front().getTextureData(TEXTURE_DIFFUSE))
    {
        Texture2D* texture = load(*diffuse);
        mesh->setTexture(texture, TEXTURE_DIFFUSE);
        if (texture != nullptr)
            ++_loadedTextureCount;
    }
}

// Turns one node record and its subtree into meshes of this renderer, child renderers or plain
// nodes. `single` tells whether the record has no siblings. `childRoot` becomes the parent for the
// children's nodes: the last child renderer made, this renderer, or the plain node.
void MeshRenderer::buildNodeTree(const NodeData& nodeData, Node* root, const MaterialDatas& materialDatas,
                                 bool single)
{
    Node* childRoot = nullptr;
    for (const std::unique_ptr<ModelData>& part : nodeData.parts)
    {
        if (part == nullptr)
            continue;
        // Two root nodes with one boneless part each give two child renderers, each with its own
        // transform. Parts with bones always stay here, next to the skeleton that moves them.
        if (part->bones.empty() && !single)
        {
            MeshRenderer* child = createChildRenderer(nodeData, *part, materialDatas);
            if (child != nullptr && root != nullptr)
                root->addChild(child);
            if (child != nullptr)
                childRoot = child;
            continue;
        }
        if (single && root != nullptr)
            root->setName(nodeData.id);
        Mesh* mesh = createMesh(nodeData, *part);
        if (mesh == nullptr)
            continue;
        _meshes.emplace_back(mesh);
        // Hiding or showing a mesh changes which boxes getAABB merges, so the cached box has to be
        // dropped.
        mesh->setVisibleChanged([this] { onAABBDirty(); });
        applyTextures(mesh, *part, materialDatas);
        // Written on the renderer itself, replacing its position, rotation and scale; a caller's
        // own placement has to come after loading.
        setTransformFrom(this, nodeData.transform);
        childRoot = this;
    }
    // A record without parts still becomes a node, so its transform carries on to the children
    // below it.
    if (nodeData.parts.empty())
    {
        Node* node = Node::create();
        if (node != nullptr)
        {
            node->setName(nodeData.id);
            setTransformFrom(node, nodeData.transform);
            if (root != nullptr)
                root->addChild(node);
        }
        childRoot = node;
    }
    // When no part gave a mesh, or no plain node could be made, the children hang from the parent,
    // so a refused part does not take its subtree with it.
    if (childRoot == nullptr)
        childRoot = root;
    for (const std::unique_ptr<NodeData>& child : nodeData.children)
    {
        // An only child counts as single again, so its boneless meshes also join this renderer.
        if (child != nullptr)
            buildNodeTree(*child, childRoot, materialDatas, nodeData.children.size() == 1);
    }
}

MeshRenderer* MeshRenderer::createChildRenderer(const NodeData& nodeData, const ModelData& part,
                                                const MaterialDatas& materialDatas)
{
    // Looked up through this renderer, since the child has no vertex data yet.
    Mesh* mesh = createMesh(nodeData, part);
    if (mesh == nullptr)
        return nullptr;
    MeshRenderer* child = MeshRenderer::create();
    if (child == nullptr)
        return nullptr;
    child->setName(nodeData.id);
    applyTextures(mesh, part, materialDatas);
    setTransformFrom(child, nodeData.transform);
    // generateMaterials chooses per vertex data in the renderer's own list; without this entry the
    // child's mesh would find no material there.
    if (mesh->getMeshIndexData() != nullptr && mesh->getMeshIndexData()->getMeshVertexData() != nullptr)
        child->_meshVertexDatas.emplace_back(mesh->getMeshIndexData()->getMeshVertexData());
    child->_meshes.emplace_back(mesh);
    child->generateMaterials(false);
    return child;
}

// Hangs models placed under skeleton records on their bones. Depths 0 to 127 are walked and
// anything deeper is left out. A part whose record names no known bone is skipped, but its
// children are still visited.
void MeshRenderer::attachBoneModels(const NodeData& nodeData, const MaterialDatas& materialDatas, int depth)
{
    if (depth >= MAX_NODE_DEPTH)
        return;
    for (const std::unique_ptr<ModelData>& part : nodeData.parts)
    {
        if (part == nullptr)
            continue;
        // Parts of the same record share one attach node, because the second call finds the first
        // one's entry.
        if (AttachNode* attach = findOrCreateAttachNode(nodeData.id))
        {
            if (MeshRenderer* child = createChildRenderer(nodeData, *part, materialDatas))
                attach->addChild(child);
        }
    }
    for (const std::unique_ptr<NodeData>& child : nodeData.children)
    {
        if (child != nullptr)
            attachBoneModels(*child, materialDatas, depth + 1);
    }
}

AttachNode* MeshRenderer::findOrCreateAttachNode(const std::string& boneName)
{
    if (const auto found = _attachments.find(boneName); found != _attachments.end())
        return found->second;
    if (_skeleton == nullptr)
        return nullptr;
    Bone3D* bone = _skeleton->getBoneByName(boneName);
    if (bone == nullptr)
        return nullptr;
    AttachNode* attach = AttachNode::create(bone);
    if (attach == nullptr)
        return nullptr;
    // The child list keeps the node alive; the map holds a plain pointer for lookup by bone name.
    addChild(attach);
    _attachments[boneName] = attach;
    return attach;
}

void MeshRenderer::removeAttachNodes()
{
    // The map is emptied before the nodes go, so code that runs during removal cannot find a node
    // that is on its way out. The explicit clear is needed because a moved-from map has no
    // guaranteed content.
    const auto attachments = std::move(_attachments);
    _attachments.clear();
    for (const auto& [name, node] : attachments)
        removeChild(node, true);
}

// Chooses one material per vertex data, then gives it or a clone to the meshes that use that data.
// With texture coordinates, normal, tangent and binormal the kind is BUMPED_DIFFUSE when lit and
// UNLIT when not; without the binormal the lit kind is DIFFUSE.
void MeshRenderer::generateMaterials(bool useLight)
{
    // Records what was asked, not whether any mesh could be lit. A model without normals therefore
    // stays unlit without draw calling this again on every frame.
    _lit = useLight;
    std::unordered_map<const MeshVertexData*, RefPtr<MeshMaterial>> chosen;
    for (const RefPtr<MeshVertexData>& data : _meshVertexDatas)
    {
        const bool textured = data->hasVertexAttrib(VERTEX_KEY_TEX_COORD);
        // Both attributes are required; with only one of them the plain template is used.
        const bool skinned =
            data->hasVertexAttrib(VERTEX_KEY_BLEND_INDEX) && data->hasVertexAttrib(VERTEX_KEY_BLEND_WEIGHT);
        const bool lit = useLight && data->hasVertexAttrib(VERTEX_KEY_NORMAL);
        int kind = 0;
        if (data->hasVertexAttrib(VERTEX_KEY_TANGENT))
        {
            if (!textured)
                kind = lit ? MeshMaterial::DIFFUSE_NOTEX : MeshMaterial::UNLIT_NOTEX;
            else if (data->hasVertexAttrib(VERTEX_KEY_BINORMAL))
                kind = lit ? MeshMaterial::BUMPED_DIFFUSE : MeshMaterial::UNLIT;
            else
                kind = lit ? MeshMaterial::DIFFUSE : MeshMaterial::UNLIT;
        }
        else if (textured)
            kind = lit ? MeshMaterial::DIFFUSE : MeshMaterial::UNLIT;
        else
            kind = lit ? MeshMaterial::DIFFUSE_NOTEX : MeshMaterial::UNLIT_NOTEX;
        chosen[data.get()].reset(MeshMaterial::createBuiltInMaterial(kind, skinned));
    }
    for (const RefPtr<Mesh>& mesh : _meshes)
    {
        const MeshIndexData* indexData = mesh->getMeshIndexData();
        const auto found = chosen.find(indexData != nullptr ? indexData->getMeshVertexData() : nullptr);
        // A mesh without vertex data, or whose kind gave no material, keeps the material it has.
        if (found == chosen.end() || found->second == nullptr)
            continue;
        Material* material = found->second.get();
        material->setTransparent(_transparentTexture);
        // Carrying the old state block over lets cull settings made on the meshes survive a change
        // of lighting.
        if (const Material* old = mesh->getMaterial())
        {
            material->getStateBlock() = old->getStateBlock();
            material->setTransparent(old->isTransparent());
        }
        // `chosen` holds one reference: more means another mesh already draws with it.
        if (material->getReferenceCount() != 1)
            material = material->clone();
        mesh->setMaterial(material);
    }
}

// ---- Operations -------------------------------------------------------------------------------------------

MeshIndexData* MeshRenderer::getMeshIndexData(std::string_view partId) const
{
    // The first vertex data that has the id wins, so part ids should be unique across the model.
    for (const RefPtr<MeshVertexData>& data : _meshVertexDatas)
    {
        if (MeshIndexData* part = data->getMeshIndexDataById(partId))
            return part;
    }
    return nullptr;
}

Mesh* MeshRenderer::getMeshByIndex(std::size_t index) const
{
    return index < _meshes.size() ? _meshes[index].get() : nullptr;
}

// Built meshes carry their node's id as name, so several parts of one node share it and the first
// is returned. Meshes in child renderers are not searched.
Mesh* MeshRenderer::getMeshByName(std::string_view name) const
{
    for (const RefPtr<Mesh>& mesh : _meshes)
    {
        if (mesh->getName() == name)
            return mesh.get();
    }
    return nullptr;
}

void MeshRenderer::setTexture(const std::string& texturePath)
{
    TextureCache* cache = textureCache();
    // An empty path, or no texture cache, passes null on to the meshes.
    setTexture(cache != nullptr && !texturePath.empty() ? cache->addImage(texturePath) : nullptr);
}

void MeshRenderer::setTexture(Texture2D* texture)
{
    for (const RefPtr<Mesh>& mesh : _meshes)
        mesh->setTexture(texture, TEXTURE_DIFFUSE);
}

void MeshRenderer::setBlendFunc(const BlendFunc& blendFunc)
{
    // The shortcut compares with the last function set here, so it does not undo a blend function
    // changed directly on a mesh.
    if (_blend == blendFunc)
        return;
    _blend = blendFunc;
    for (const RefPtr<Mesh>& mesh : _meshes)
        mesh->setBlendFunc(blendFunc);
}

// The side is stored in each material's state block, so a mesh without a material is passed over.
// Child renderers are not reached.
void MeshRenderer::setCullFaceSide(backend::CullMode side)
{
    for (const RefPtr<Mesh>& mesh : _meshes)
    {
        if (Material* material = mesh->getMaterial())
            material->getStateBlock().setCullFaceSide(side);
    }
}

void MeshRenderer::setCullFaceEnabled(bool enabled)
{
    for (const RefPtr<Mesh>& mesh : _meshes)
    {
        if (Material* material = mesh->getMaterial())
            material->getStateBlock().setCullFace(enabled);
    }
}

bool MeshRenderer::setProgramState(backend::ProgramState* programState, bool needsRetain)
{
    // The node decides first; when it refuses, the meshes keep their states. On success they are
    // all handed the same state object.
    if (!Node::setProgramState(programState, needsRetain))
        return false;
    for (const RefPtr<Mesh>& mesh : _meshes)
        mesh->setProgramState(programState);
    return true;
}

Action* MeshRenderer::runAction(Action* action)
{
    // Stays on after the action ends, until setForceDepthWrite turns it off.
    _forceDepthWrite = true;
    return Node::runAction(action);
}

void MeshRenderer::applyInitialTexture(const std::string& path, const std::string& texturePath)
{
    if (!texturePath.empty())
    {
        setTexture(texturePath);
        return;
    }
    const std::size_t dot = path.rfind('.');
    // The fallback is for models whose records gave no texture: "models/tree.k3b" tries
    // "models/tree.png". When that file does not exist, the meshes get null.
    if (_loadedTextureCount != 0 || path.empty() || dot == std::string::npos)
        return;
    const std::string fallback = path.substr(0, dot) + ".png";
    TextureCache* cache = textureCache();
    const bool exists = FileUtils::getInstance()->isFileExist(fallback);
    setTexture(cache != nullptr && exists ? cache->addImage(fallback) : nullptr);
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void MeshRenderer::draw(Renderer*, const Mat4& transform, std::uint32_t)
{
    // Bones are updated before any mesh is drawn, so skinned meshes use this frame's pose.
    if (_skeleton != nullptr)
        _skeleton->updateBoneMatrix();
    const Color3B& color = getDisplayedColor();
    // Bytes become fractions of 1: an opacity of 51 gives an alpha of 0.2.
    const Vec4 tint(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, getDisplayedOpacity() / 255.0f);
    if (Scene* scene = _director->getRunningScene())
    {
        bool lightsOn = false;
        for (const BaseLight* light : scene->getLights())
        {
            if (light->isEnabled() && (light->getLightFlag() & _lightMask) != 0)
            {
                lightsOn = true;
                break;
            }
        }
        // Materials are remade only when the answer changes, not per frame. Without a running
        // scene the current ones stay.
        if (lightsOn != _lit)
            generateMaterials(lightsOn);
    }
    for (const RefPtr<Mesh>& mesh : _meshes)
        mesh->draw(getGlobalZOrder(), transform, _lightMask, tint, _forceDepthWrite);
}

void MeshRenderer::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    // Passed to Node::visit with the parent's flags, so it takes part in the visit of the whole
    // subtree.
    Node::visit(renderer, parentTransform, parentFlags | FLAGS_RENDER_AS_3D);
}

const AABB& MeshRenderer::getAABB() const
{
    const Mat4 world = getNodeToWorldTransform();
    // Both tests are needed: the transform catches a moved node or parent, the flag a change among
    // the meshes.
    if (world == _aabbTransform && !_aabbDirty)
        return _aabb;
    _aabb.reset();
    // Returns with the flag and the stored transform untouched, so the box is worked out again
    // once there are meshes.
    if (_meshes.empty())
        return _aabb;
    for (const RefPtr<Mesh>& mesh : _meshes)
    {
        if (mesh->isVisible())
            _aabb.merge(mesh->getAABB());
    }
    // Mesh boxes are merged in the node's space and moved to world space once, at the end. Only
    // this renderer's own meshes count; child renderers keep boxes of their own.
    _aabb.transform(world);
    _aabbTransform = world;
    _aabbDirty = false;
    return _aabb;
}

Rect MeshRenderer::getBoundingBox() const
{
    const AABB& box = getAABB();
    return Rect(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
}

} // namespace kiln
