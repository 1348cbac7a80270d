// Wavefront models: the text and its material library are read through the file utilities and parsed by
// tinyobjloader (any warning fails the load, so a missing library does too); each shape's separate
// position, normal and texture-coordinate indices become one vertex per distinct triple, and every face
// of n corners the fan (first, k, k + 1). A shape needing more than 65536 vertices cannot be indexed
// with 16 bits and fails the load.
#include <map>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include <tiny_obj_loader.h>

#include "engine/3d/Bundle3D.h"
#include "engine/platform/FileUtils.h"

namespace kiln
{

namespace
{
// 65536 vertices use the indices 0 to 65535, the full range of a 16-bit index.
constexpr std::size_t MAX_SHAPE_VERTICES = 65536;

// Material libraries come through the file utilities, from the material folder only.
class LibraryReader : public tinyobj::MaterialReader
{
public:
    explicit LibraryReader(std::string folder) : _folder(std::move(folder)) {}

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warning, std::string* error) override
    {
        // The name comes from the model file and is resolved against the folder by
        // textureFileName; an empty result is treated like a missing file.
        const std::string path = Bundle3D::textureFileName(_folder, name);
        FileUtils* files = FileUtils::getInstance();
        if (path.empty() || !files->isFileExist(path))
        {
            if (warning != nullptr)
                *warning += "WARN: Material file [ " + name + " ] not found. Created a default material.";
            return false;
        }
        std::istringstream stream(files->getStringFromFile(path));
        // Problems found in the library are written to the same warning and error strings. They
        // fail the load in loadObjModel, even though this function returns true.
        tinyobj::LoadMtl(names, materials, &stream, warning, error);
        return true;
    }

private:
    std::string _folder;
};

// The casts to unsigned give the -1 of an absent index a defined value to mix. Collisions cost
// only time, because the map still compares the whole triple.
struct TripleHash
{
    std::size_t operator()(const std::tuple<int, int, int>& t) const
    {
        const auto [v, n, c] = t;
        std::size_t h = static_cast<std::size_t>(static_cast<unsigned>(v));
        h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(n));
        return h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(c));
    }
};

// One shape's unified vertices and triangles; false when an index is out of range or the shape needs
// more vertices than 16 bits index.
bool convertShape(const tinyobj::attrib_t& attrib, const tinyobj::shape_t& shape, int materialCount,
                  MeshData& mesh, NodeData& node, int& partCounter)
{
    const std::vector<tinyobj::index_t>& corners = shape.mesh.indices;
    // One corner with a normal is enough to give the whole shape a normal attribute, since all
    // vertices share one layout. Corners without one are filled with zeros below, and texture
    // coordinates work the same way.
    bool hasNormals = false, hasCoordinates = false;
    for (const tinyobj::index_t& corner : corners)
    {
        hasNormals = hasNormals || corner.normal_index >= 0;
        hasCoordinates = hasCoordinates || corner.texcoord_index >= 0;
    }
    hasNormals = hasNormals && !attrib.normals.empty();
    hasCoordinates = hasCoordinates && !attrib.texcoords.empty();

    // The order here must match the order in which vertexOf appends floats: position, normal,
    // texture coordinate. With all three a vertex takes 3 + 3 + 2 = 8 floats, or 32 bytes.
    mesh.attributes.push_back({1, VERTEX_KEY_POSITION});
    if (hasNormals)
        mesh.attributes.push_back({1, VERTEX_KEY_NORMAL});
    if (hasCoordinates)
        mesh.attributes.push_back({2, VERTEX_KEY_TEX_COORD});
    const std::size_t stride = 3 + (hasNormals ? 3 : 0) + (hasCoordinates ? 2 : 0);

    std::unordered_map<std::tuple<int, int, int>, std::uint16_t, TripleHash> unified;
    // Returns the index of the corner's triple, appending a new vertex the first time it is seen.
    // A false result can leave a partly written vertex behind; the caller then discards the mesh.
    const auto vertexOf = [&](const tinyobj::index_t& corner, std::uint16_t& index)
    {
        // When the shape carries no normals or coordinates, their indices are replaced by -1, so
        // corners that differ only in unused data share a vertex.
        const int n = hasNormals ? corner.normal_index : -1;
        const int c = hasCoordinates ? corner.texcoord_index : -1;
        const auto key = std::make_tuple(corner.vertex_index, n, c);
        if (const auto found = unified.find(key); found != unified.end())
        {
            index = found->second;
            return true;
        }
        if (corner.vertex_index < 0 ||
            static_cast<std::size_t>(corner.vertex_index) * 3 + 2 >= attrib.vertices.size())
            return false;
        // The limit is tested after the lookup, so a full shape can still reuse its vertices and
        // only the 65537th distinct one fails.
        if (unified.size() >= MAX_SHAPE_VERTICES)
            return false;
        const std::size_t p = static_cast<std::size_t>(corner.vertex_index) * 3;
        mesh.vertices.insert(mesh.vertices.end(),
                             {attrib.vertices[p], attrib.vertices[p + 1], attrib.vertices[p + 2]});
        if (hasNormals)
        {
            // For n = -1 this product wraps to a huge value, which is harmless because q is used
            // only after the n >= 0 test.
            const std::size_t q = static_cast<std::size_t>(n) * 3;
            if (n >= 0 && q + 2 < attrib.normals.size())
                mesh.vertices.insert(mesh.vertices.end(),
                                     {attrib.normals[q], attrib.normals[q + 1], attrib.normals[q + 2]});
            else if (n >= 0)
                return false;
            else
                mesh.vertices.insert(mesh.vertices.end(), {0.0f, 0.0f, 0.0f});
        }
        if (hasCoordinates)
        {
            const std::size_t q = static_cast<std::size_t>(c) * 2;
            if (c >= 0 && q + 1 < attrib.texcoords.size())
                mesh.vertices.insert(mesh.vertices.end(), {attrib.texcoords[q], attrib.texcoords[q + 1]});
            else if (c >= 0)
                return false;
            else
                mesh.vertices.insert(mesh.vertices.end(), {0.0f, 0.0f});
        }
        // The map's size before insertion is the new vertex's position in the vertex list, so
        // indices run 0, 1, 2 in order of first use.
        index = static_cast<std::uint16_t>(unified.size());
        unified.emplace(key, index);
        return true;
    };

    // Triangles grouped by material id, ascending (-1 first).
    std::map<int, IndexList> parts;
    std::size_t first = 0;
    for (std::size_t face = 0; face < shape.mesh.num_face_vertices.size(); ++face)
    {
        // A quad with corners 0 to 3 gives the triangles (0, 1, 2) and (0, 2, 3): four vertices at
        // most, six indices. Faces with fewer than three corners produce nothing, but `first`
        // still moves past them so the next face starts at its own corners.
        const std::size_t count = shape.mesh.num_face_vertices[face];
        if (first + count > corners.size())
            return false;
        int material = face < shape.mesh.material_ids.size() ? shape.mesh.material_ids[face] : -1;
        // A material id outside the parsed list is treated as no material, so the faces are kept
        // and join the -1 group.
        if (material < -1 || material >= materialCount)
            material = -1;
        std::uint16_t a = 0, b = 0, c = 0;
        if (count >= 3 && !vertexOf(corners[first], a))
            return false;
        for (std::size_t k = 1; k + 1 < count; ++k)
        {
            if (!vertexOf(corners[first + k], b) || !vertexOf(corners[first + k + 1], c))
                return false;
            IndexList& list = parts[material];
            list.push(a);
            list.push(b);
            list.push(c);
        }
        first += count;
    }

    node.id = shape.name;
    const int strideBytes = static_cast<int>(stride * 4);
    for (auto& [material, indices] : parts)
    {
        // The counter is shared by all shapes, which keeps part ids unique in the model: if the
        // first shape uses two materials its parts are "1" and "2", and the next shape starts at
        // "3".
        const std::string id = std::to_string(++partCounter);
        mesh.partAABBs.push_back(mesh.computePartAABB(strideBytes, indices));
        mesh.partIds.push_back(id);
        mesh.partIndices.push_back(std::move(indices));
        auto part = std::make_unique<ModelData>();
        part->meshPartId = id;
        // The id is one above the zero-based material index, matching the ids loadObjModel
        // assigns. Triangles without a material get an empty id.
        part->materialId = material >= 0 ? std::to_string(material + 1) : std::string();
        node.parts.push_back(std::move(part));
    }
    return true;
}

// The result keeps its trailing separator, and a path without one gives an empty string. For
// "a/b\c.obj" the folder is "a/b\" when backslashes count and "a/" when they do not.
std::string folderOf(const std::string& path, bool backslashes)
{
    const std::size_t slash = backslashes ? path.find_last_of("/\\") : path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
} // namespace

bool Bundle3D::loadObjModel(MeshDatas& meshes, MaterialDatas& materials, NodeDatas& nodes,
                            const std::string& fullPath, const char* materialDirectory)
{
    // The outputs are emptied first, so an early failure leaves them empty and not holding a
    // previous model.
    meshes.meshes.clear();
    materials.materials.clear();
    nodes.skeleton.clear();
    nodes.nodes.clear();

    const std::string libraryFolder =
        materialDirectory != nullptr ? std::string(materialDirectory) : folderOf(fullPath, true);
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(fullPath))
        return false;
    std::istringstream text(files->getStringFromFile(fullPath));
    LibraryReader library(libraryFolder);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> parsedMaterials;
    std::string warning, error;
    // The two false arguments turn off the parser's own triangulation, because convertShape splits
    // the faces itself, and its filling in of default vertex colours.
    const bool parsed =
        tinyobj::LoadObj(&attrib, &shapes, &parsedMaterials, &warning, &error, &text, &library, false, false);
    if (!parsed || !warning.empty() || !error.empty())
        return false;

    // Textures are resolved from the model's own folder, even when a separate material directory
    // was given for the library.
    const std::string textureFolder = folderOf(fullPath, false);
    for (std::size_t i = 0; i < parsedMaterials.size(); ++i)
    {
        MaterialData material;
        material.id = std::to_string(i + 1);
        // Each material gets exactly one texture entry, also when the library names no diffuse
        // map, so material i of the file is entry i here with id i + 1.
        TextureData texture;
        texture.fileName = textureFileName(textureFolder, parsedMaterials[i].diffuse_texname);
        texture.type = TEXTURE_DIFFUSE;
        texture.wrapU = 2;
        texture.wrapV = 2;
        material.textures.push_back(std::move(texture));
        materials.materials.push_back(std::move(material));
    }

    int partCounter = 0;
    for (const tinyobj::shape_t& shape : shapes)
    {
        auto mesh = std::make_unique<MeshData>();
        auto node = std::make_unique<NodeData>();
        // One failing shape discards the whole model, including shapes already converted. On
        // success mesh i and node i come from the same shape.
        if (!convertShape(attrib, shape, static_cast<int>(parsedMaterials.size()), *mesh, *node, partCounter))
        {
            meshes.meshes.clear();
            materials.materials.clear();
            nodes.nodes.clear();
            return false;
        }
        meshes.meshes.push_back(std::move(mesh));
        nodes.nodes.push_back(std::move(node));
    }
    return true;
}

} // namespace kiln
