#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "engine/3d/Bundle3DData.h"
#include "engine/3d/BundleReader.h"
#include "engine/base/Data.h"

namespace kiln
{

// One entry of a binary file's reference table: a section's id, type and byte offset.
struct BundleReference
{
    std::string id;
    std::uint32_t type = 0;
    std::uint32_t offset = 0;
};

// Reads one model file at a time, ".k3b" (binary, a reference table of sections) or ".k3t" (JSON), and
// hands its contents out section by section as model records; every section reader picks its layout by
// the file's version string, compared whole. Short-lived: create, load one path, ask for sections,
// destroy. One thread at a time.
//
// Failures are a false result only; nothing is logged here. A failed load leaves an empty last path.
// Counts stored in a file are checked against the bytes left before anything is reserved, and a
// truncated element fails its section.
class Bundle3D
{
public:
    // Section types of the binary reference table.
    static constexpr std::uint32_t SECTION_NODES = 2;
    static constexpr std::uint32_t SECTION_ANIMATIONS = 3;
    static constexpr std::uint32_t SECTION_MATERIALS = 16;
    static constexpr std::uint32_t SECTION_MESHES = 34;
    static constexpr std::uint32_t SECTION_SKIN = 36;
    // The magic at the start of a binary file.
    static constexpr std::uint8_t MAGIC[4] = {0x4B, 0x33, 0x42, 0x00};

    static std::unique_ptr<Bundle3D> create();
    static void destroy(std::unique_ptr<Bundle3D>& bundle) { bundle.reset(); }

    Bundle3D();
    Bundle3D(const Bundle3D&) = delete;
    Bundle3D& operator=(const Bundle3D&) = delete;
    virtual ~Bundle3D();

    // Releases the loaded file.
    virtual void clear();
    // True at once for the path loaded last; false for "" (nothing changed) and for any extension but
    // ".k3b" and ".k3t" (lower-cased).
    [[nodiscard]] virtual bool load(const std::string& path);
    // The file's first skin (the id is not used).
    [[nodiscard]] virtual bool loadSkin(const std::string& id, SkinData* skin);
    // The animation of that id; "" asks for the first.
    [[nodiscard]] virtual bool loadAnimation(const std::string& id, AnimationData* animation);
    // Replaces the record's meshes; a failing binary section leaves the list empty.
    [[nodiscard]] virtual bool loadMeshes(MeshDatas& meshes);
    // Appends to both lists. True also when the file has no node section.
    [[nodiscard]] virtual bool loadNodes(NodeDatas& nodes);
    // Replaces the record's materials.
    [[nodiscard]] virtual bool loadMaterials(MaterialDatas& materials);

    // Converts a Wavefront model and its material library into records (the three sets are emptied
    // first and stay empty on failure). `materialDirectory` null: the model's folder.
    [[nodiscard]] static bool loadObjModel(MeshDatas& meshes, MaterialDatas& materials, NodeDatas& nodes,
                                           const std::string& fullPath,
                                           const char* materialDirectory = nullptr);

    // "GL_FLOAT" with 1..4 components: 4 - count; "GL_INT"/"GL_UNSIGNED_INT" 1..4: 8 - count;
    // "GL_SHORT"/"GL_UNSIGNED_SHORT" 2: 9, 4: 8; "GL_BYTE"/"GL_UNSIGNED_BYTE" 4: 10; anything else 7.
    static int parseVertexFormat(std::string_view type, int count);
    // The key of the "VERTEX_ATTRIB_..." name, -1 for any other.
    static int parseVertexKey(std::string_view name);
    // The code of "NONE", "DIFFUSE", ... "REFLECTION"; 0 for any other name.
    static int parseTextureType(std::string_view name);
    // "CLAMP" 2, any other text 0.
    static int parseWrap(std::string_view name);
    // A texture name stored in a model file joined to the model's folder: "" for an empty name, and ""
    // (refused) for an absolute name or one whose ".." climbs out of the resource root (or, for a model
    // outside the root, out of the model's folder).
    static std::string textureFileName(const std::string& directory, std::string_view name);

    const std::string& getVersion() const { return _version; }
    bool isBinary() const { return _binary; }

protected:
    // ---- Binary ---------------------------------------------------------------------------------------
    bool loadBinary(const std::string& path);
    // Seeks to the first reference of the type (of the id when one is given); false when none or the
    // seek fails.
    bool seekToSection(std::uint32_t type, const std::string* id = nullptr);
    bool loadMeshesBinary(MeshDatas& meshes);
    bool loadMeshesBinarySingle(MeshDatas& meshes);
    bool readVertexFloats(MeshData& mesh);
    bool readIndexList(IndexList& indices);
    bool loadMaterialsBinary(MaterialDatas& materials);
    bool loadNodesBinary(NodeDatas& nodes);
    std::unique_ptr<NodeData> readNodeBinary(bool singleTopNode, bool& skeleton, int depth);
    bool loadSkinBinary(SkinData* skin);
    bool loadAnimationBinary(const std::string& id, AnimationData* animation);
    // A uint32 count that `minimumBytes` × count bytes must still follow.
    bool readCount(std::uint32_t* count, long long minimumBytes);

    // ---- JSON -----------------------------------------------------------------------------------------
    bool loadJson(const std::string& path);
    bool loadMeshesJson(MeshDatas& meshes);
    bool loadMeshesJsonOld(MeshDatas& meshes);
    bool loadMaterialsJson(MaterialDatas& materials);
    bool loadNodesJson(NodeDatas& nodes);
    bool loadSkinJson(SkinData* skin);
    bool loadAnimationJson(const std::string& id, AnimationData* animation);

    // ---- Both -----------------------------------------------------------------------------------------
    // Versions whose files have no node section: one skeleton and one model node built from the skin.
    bool isNodesFromSkinVersion() const
    {
        return _version == "0.1" || _version == "1.2" || _version == "0.2";
    }
    void loadNodesFromSkin(NodeDatas& nodes);

    std::string _directory;
    std::string _lastPath;
    std::string _version;
    std::string _jsonText;
    rapidjson::Document _document;
    Data _fileBytes;
    BundleReader _reader;
    std::vector<BundleReference> _references;
    bool _binary = false;
};

} // namespace kiln
