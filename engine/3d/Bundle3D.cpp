// The model bundle loader: opening a file by extension, the version dispatch of every section
// operation, the name tables shared by both encodings, and nodes built from a skin for the versions
// whose files have no node section. The encodings' readers are in Bundle3DBinary.cpp and
// Bundle3DJson.cpp, the Wavefront conversion in Bundle3DObj.cpp. One bundle is used by one thread.
#include "engine/3d/Bundle3D.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "platform/filesystem/Bundle.h"

namespace kiln
{

std::unique_ptr<Bundle3D> Bundle3D::create()
{
    return std::make_unique<Bundle3D>();
}

Bundle3D::Bundle3D() = default;

Bundle3D::~Bundle3D()
{
    clear();
}

void Bundle3D::clear()
{
    // Only the storage of the current encoding is released, so load must call this before it
    // changes the flag.
    if (_binary)
    {
        _fileBytes.clear();
        _reader.init(nullptr, 0);
        _references.clear();
    }
    else
    {
        _document.SetNull();
        _jsonText.clear();
    }
}

bool Bundle3D::load(const std::string& path)
{
    if (path.empty())
        return false;
    // The same file is not read again. The path is remembered only after a successful load, so a
    // failed one can be retried.
    if (path == _lastPath)
        return true;

    // The directory keeps its slash so that names can be appended directly: "models/hero.k3b"
    // gives "models/", and a bare file name gives an empty string.
    const std::size_t slash = path.rfind('/');
    _directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);

    const std::string extension = FileUtils::getInstance()->getFileExtension(path);
    bool loaded = false;
    if (extension == ".k3t")
    {
        clear();
        _binary = false;
        loaded = loadJson(path);
    }
    else if (extension == ".k3b")
    {
        clear();
        _binary = true;
        loaded = loadBinary(path);
    }
    else
    {
        // Forgetting the path makes a later load of the previous file read it afresh.
        _lastPath.clear();
        return false;
    }
    _lastPath = loaded ? path : std::string();
    return loaded;
}

// ---- Section dispatch -----------------------------------------------------------------------------------

bool Bundle3D::loadMeshes(MeshDatas& meshes)
{
    meshes.meshes.clear();
    if (_binary)
    {
        // The encodings change layout at different versions: the binary files of 0.1 and 0.2 go to
        // the single-mesh reader, while the older JSON reader serves 0.2 and 1.2.
        const bool single = _version == "0.1" || _version == "0.2";
        const bool read = single ? loadMeshesBinarySingle(meshes) : loadMeshesBinary(meshes);
        // A failed binary read may have added some meshes already; the caller gets none of them.
        if (!read)
            meshes.meshes.clear();
        return read;
    }
    if (_version == "1.2" || _version == "0.2")
        return loadMeshesJsonOld(meshes);
    return loadMeshesJson(meshes);
}

bool Bundle3D::loadMaterials(MaterialDatas& materials)
{
    materials.materials.clear();
    return _binary ? loadMaterialsBinary(materials) : loadMaterialsJson(materials);
}

bool Bundle3D::loadNodes(NodeDatas& nodes)
{
    if (isNodesFromSkinVersion())
    {
        // This path reports success even without a skin, because a default node is produced then.
        loadNodesFromSkin(nodes);
        return true;
    }
    return _binary ? loadNodesBinary(nodes) : loadNodesJson(nodes);
}

bool Bundle3D::loadSkin(const std::string&, SkinData* skin)
{
    if (skin == nullptr)
        return false;
    // Emptied first so that nothing from an earlier load mixes with the new skin. The name
    // argument is unused, so it does not affect which skin is read.
    skin->reset();
    return _binary ? loadSkinBinary(skin) : loadSkinJson(skin);
}

bool Bundle3D::loadAnimation(const std::string& id, AnimationData* animation)
{
    if (animation == nullptr)
        return false;
    animation->reset();
    return _binary ? loadAnimationBinary(id, animation) : loadAnimationJson(id, animation);
}

// ---- Nodes from the skin ----------------------------------------------------------------------------------

void Bundle3D::loadNodesFromSkin(NodeDatas& nodes)
{
    // Works in three passes: a node for each bone, then the parent links, then the root and a
    // separate model node handed to the result.
    SkinData skin;
    if (!loadSkin("", &skin))
    {
        // Without a readable skin, a single node with one default part stands for the model.
        auto node = std::make_unique<NodeData>();
        node->parts.push_back(std::make_unique<ModelData>());
        nodes.nodes.push_back(std::move(node));
        return;
    }

    // Bone indices run through the skinned bones first and then the other skeleton nodes: with 3
    // skinned bones, index 4 is skeleton node 1. The count must not exceed the two name lists
    // together, as names are read unchecked; a missing transform leaves the node's default.
    const int count = skin.getBoneCount();
    const int skinned = static_cast<int>(skin.skinnedBoneNames.size());
    // Ownership moves from here to the parent as links are made. The plain pointers beside it stay
    // valid after such a move, so links can arrive in any order.
    std::vector<std::unique_ptr<NodeData>> owned(static_cast<std::size_t>(count));
    std::vector<NodeData*> node(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        auto& made = owned[static_cast<std::size_t>(i)];
        made = std::make_unique<NodeData>();
        if (i < skinned)
        {
            made->id = skin.skinnedBoneNames[static_cast<std::size_t>(i)];
            if (static_cast<std::size_t>(i) < skin.skinnedBoneTransforms.size())
                made->transform = skin.skinnedBoneTransforms[static_cast<std::size_t>(i)];
        }
        else
        {
            const auto k = static_cast<std::size_t>(i - skinned);
            made->id = skin.skeletonNodeNames[k];
            if (k < skin.skeletonNodeTransforms.size())
                made->transform = skin.skeletonNodeTransforms[k];
        }
        node[static_cast<std::size_t>(i)] = made.get();
    }

    // A link is taken when both indices name a bone, the child has no parent yet and is not the parent
    // or one of its ancestors: every node then has one owner and the hierarchy stays a tree.
    std::vector<int> parentOf(static_cast<std::size_t>(count), -1);
    const auto isAncestorOrSelf = [&](int candidate, int of)
    {
        // The walk up ends at -1, since no link that would close a cycle is ever stored.
        for (int at = of; at >= 0; at = parentOf[static_cast<std::size_t>(at)])
        {
            if (at == candidate)
                return true;
        }
        return false;
    };
    for (const auto& [parent, children] : skin.boneChildren)
    {
        if (parent < 0 || parent >= count)
            continue;
        for (const int child : children)
        {
            // After the links 0 to 1 and 1 to 2, a link from 2 to 0 is refused: walking up from 2
            // passes 1 and reaches 0. A repeated child is refused because it already has a parent.
            if (child < 0 || child >= count || parentOf[static_cast<std::size_t>(child)] >= 0 ||
                isAncestorOrSelf(child, parent))
                continue;
            parentOf[static_cast<std::size_t>(child)] = parent;
            node[static_cast<std::size_t>(parent)]->children.push_back(
                std::move(owned[static_cast<std::size_t>(child)]));
        }
    }

    // A root that has a parent was already moved out of the owning list and cannot be handed over.
    // Bones that do not hang under the root are freed when this method returns.
    const int root = skin.rootBoneIndex;
    if (root >= 0 && root < count && parentOf[static_cast<std::size_t>(root)] < 0)
        nodes.skeleton.push_back(std::move(owned[static_cast<std::size_t>(root)]));

    // The part takes both skin lists in their original order, so an index means the same in each
    // as it did in the skin.
    auto model = std::make_unique<NodeData>();
    auto part = std::make_unique<ModelData>();
    part->bones = skin.skinnedBoneNames;
    part->inverseBindPoses = skin.inverseBindPoses;
    model->parts.push_back(std::move(part));
    nodes.nodes.push_back(std::move(model));
}

// ---- Names ------------------------------------------------------------------------------------------------

int Bundle3D::parseVertexFormat(std::string_view type, int count)
{
    // Codes fall as the component count rises: 4 floats give 0 and 1 float gives 3, 4 integers
    // give 4 and 1 integer gives 7. Signed and unsigned types share their codes.
    if (type == "GL_FLOAT" && count >= 1 && count <= 4)
        return 4 - count;
    if ((type == "GL_INT" || type == "GL_UNSIGNED_INT") && count >= 1 && count <= 4)
        return 8 - count;
    if (type == "GL_SHORT" || type == "GL_UNSIGNED_SHORT")
    {
        if (count == 2)
            return 9;
        if (count == 4)
            return 8;
    }
    if ((type == "GL_BYTE" || type == "GL_UNSIGNED_BYTE") && count == 4)
        return 10;
    // Also the code of a single integer, so 7 alone does not show that the type was unknown.
    return 7;
}

int Bundle3D::parseVertexKey(std::string_view name)
{
    // The position in this table is the returned code, so the order must not change and a new name
    // needs a matching count.
    static constexpr std::array<std::string_view, VERTEX_KEY_COUNT> names = {
        "VERTEX_ATTRIB_POSITION",   "VERTEX_ATTRIB_COLOR",        "VERTEX_ATTRIB_TEX_COORD",
        "VERTEX_ATTRIB_TEX_COORD1", "VERTEX_ATTRIB_TEX_COORD2",   "VERTEX_ATTRIB_TEX_COORD3",
        "VERTEX_ATTRIB_NORMAL",     "VERTEX_ATTRIB_BLEND_WEIGHT", "VERTEX_ATTRIB_BLEND_INDEX",
        "VERTEX_ATTRIB_TANGENT",    "VERTEX_ATTRIB_BINORMAL"};
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? VERTEX_KEY_NONE : static_cast<int>(found - names.begin());
}

int Bundle3D::parseTextureType(std::string_view name)
{
    // Codes are paired with their names here, so the order is free. The text "NONE" is a known
    // type, distinct from the unknown result of an unlisted name.
    static constexpr std::pair<std::string_view, int> types[] = {{"NONE", TEXTURE_NONE},
                                                                 {"DIFFUSE", TEXTURE_DIFFUSE},
                                                                 {"EMISSIVE", TEXTURE_EMISSIVE},
                                                                 {"AMBIENT", TEXTURE_AMBIENT},
                                                                 {"SPECULAR", TEXTURE_SPECULAR},
                                                                 {"SHININESS", TEXTURE_SHININESS},
                                                                 {"NORMAL", TEXTURE_NORMAL},
                                                                 {"BUMP", TEXTURE_BUMP},
                                                                 {"TRANSPARENCY", TEXTURE_TRANSPARENCY},
                                                                 {"REFLECTION", TEXTURE_REFLECTION}};
    for (const auto& [text, code] : types)
    {
        if (text == name)
            return code;
    }
    return TEXTURE_UNKNOWN;
}

int Bundle3D::parseWrap(std::string_view name)
{
    // Any text other than exactly "CLAMP", including an empty one, gives 0.
    return name == "CLAMP" ? 2 : 0;
}

namespace
{
// Collapses "." and ".." segments of a path with '/' separators; false when ".." climbs above its start.
bool normalizePath(std::string_view path, std::string& out)
{
    // For example "models/../tex/./a.png" becomes "tex/a.png", while "../a.png" fails because no
    // segment is left to remove. Only '/' separates; a backslash is an ordinary character.
    std::vector<std::string_view> segments;
    const bool absolute = !path.empty() && path.front() == '/';
    std::size_t start = 0;
    // The end position is included so that an empty path or a trailing slash yields one last empty
    // segment, which is dropped; start then passes the size and ends the loop.
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..")
        {
            if (segments.empty())
                return false;
            segments.pop_back();
        }
        else if (!segment.empty() && segment != ".")
            segments.push_back(segment);
        start = end + 1;
    }
    out = absolute ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        if (i > 0)
            out += '/';
        out += segments[i];
    }
    return true;
}

bool isInside(const std::string& path, std::string base)
{
    if (base.empty())
        return true;
    // The closing slash makes the comparison stop at a whole folder name: "res/models2/a.png" is
    // not inside "res/models".
    if (base.back() != '/')
        base += '/';
    return path.compare(0, base.size(), base) == 0;
}
} // namespace

std::string Bundle3D::textureFileName(const std::string& directory, std::string_view name)
{
    if (name.empty())
        return {};
    // Rooted names and names with a drive letter do not depend on the bundle's directory, so they
    // give an empty result.
    if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':'))
        return {};
    // normalizePath would not recognise ".." between backslashes, so such a name is refused before
    // it gets there.
    if (name.find('\\') != std::string_view::npos && name.find("..") != std::string_view::npos)
        return {};
    std::string joined;
    if (!normalizePath(directory + std::string(name), joined))
        return {};
    std::string folder;
    if (!normalizePath(directory, folder))
        return {};
    std::string root;
    std::string resourceRoot = FileUtils::getInstance()->getDefaultResourceRootPath();
    if (resourceRoot.empty())
        resourceRoot = platform::filesystem::resourceRoot();
    // A bundle inside the resource root may use files anywhere under that root: from
    // "res/models/", "../tex/a.png" becomes "res/tex/a.png" and is accepted. Elsewhere only the
    // bundle's own folder counts. The added slash lets a bundle directly in the root match too.
    if (!resourceRoot.empty() && normalizePath(resourceRoot, root) && isInside(folder + "/", root))
        folder = root;
    // An empty folder needs no prefix test, as normalizePath has already failed for a relative
    // path that climbs above its start.
    if (!folder.empty() && !isInside(joined, folder))
        return {};
    // The normalized forms serve only the checks; the caller gets the plain joined path, with any
    // ".." still in it.
    return directory + std::string(name);
}

} // namespace kiln
