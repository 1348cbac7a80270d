// Boxes, model records and the model readers: every version layout of ".k3b" and ".k3t" read into equal
// records, the version rules, damaged files, texture names and the Wavefront conversion.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/3d/ModelFileWriter.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln::testing
{
namespace
{

// ---- Boxes ----------------------------------------------------------------------------------------------

TEST(AABBTest, EmptyBoxGrowsPointByPointAndAnswersContainmentAndOverlap)
{
    // The empty box is inside out, min above max, so the first point added replaces both ends and
    // no point can lie within it.
    AABB box;
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.min, Vec3(99999, 99999, 99999));
    EXPECT_EQ(box.max, Vec3(-99999, -99999, -99999));
    EXPECT_FALSE(box.containPoint(Vec3()));

    const Vec3 points[] = {Vec3(1, 2, 3), Vec3(-1, 0, 5)};
    // Each axis is taken on its own: x from 1 and -1, y from 2 and 0, z from 3 and 5. The
    // resulting corners (-1, 0, 3) and (1, 2, 5) are therefore not the two input points.
    box.updateMinMax(points, 2);
    EXPECT_EQ(box.min, Vec3(-1, 0, 3));
    EXPECT_EQ(box.max, Vec3(1, 2, 5));

    struct Case
    {
        // The bounds count as inside: both extreme corners are accepted, while 0.001 beyond a
        // single face is enough to be outside.
        Vec3 point;
        bool inside;
    } cases[] = {{Vec3(0, 1, 4), true},       {Vec3(1, 2, 5), true},        {Vec3(-1, 0, 3), true},
                 {Vec3(1.001f, 1, 4), false}, {Vec3(0, -0.001f, 4), false}, {Vec3(0, 1, 5.5f), false}};
    for (const Case& c : cases)
        EXPECT_EQ(box.containPoint(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;

    EXPECT_TRUE(box.intersects(AABB(Vec3(1, 2, 5), Vec3(3, 3, 6)))); // touching corners
    // Only x separates these boxes, 1.5 against a largest x of 1; y and z still overlap. One
    // separated axis has to be enough for a miss.
    EXPECT_FALSE(box.intersects(AABB(Vec3(1.5f, 0, 3), Vec3(3, 3, 6))));

    Vec3 corners[8];
    box.getCorners(corners);
    for (const Vec3& corner : corners)
        EXPECT_TRUE(box.containPoint(corner));
    // The order of the eight corners is left open; the search asks only that both extremes are
    // among them, unchanged to the last bit.
    EXPECT_NE(std::find(std::begin(corners), std::end(corners), box.min), std::end(corners));
    EXPECT_NE(std::find(std::begin(corners), std::end(corners), box.max), std::end(corners));

    AABB merged(Vec3(0, 0, 0), Vec3(1, 1, 1));
    // Each end moves only where the other box reaches further: x grows down to -2 and y up to 3,
    // while z stays at 0 to 1 because 0.5 to 0.7 lies within it.
    merged.merge(AABB(Vec3(-2, 0.5f, 0.5f), Vec3(0, 3, 0.7f)));
    EXPECT_EQ(merged.min, Vec3(-2, 0, 0));
    EXPECT_EQ(merged.max, Vec3(1, 3, 1));

    // A quarter turn about z swaps the x and y extents; a move shifts the box.
    AABB turned(Vec3(0, 0, 0), Vec3(2, 1, 1));
    Mat4 rotation;
    Mat4::createRotation(Vec3(0, 0, 1), static_cast<float>(M_PI / 2), &rotation);
    // Element 12 holds the x translation. The turn sends (x, y) to (-y, x), so x covers -1 to 0
    // and y covers 0 to 2; adding 10 then gives x from 9 to 10. The tolerance below absorbs the
    // rounding of the quarter turn.
    rotation.m[12] = 10;
    turned.transform(rotation);
    EXPECT_NEAR(turned.min.x, 9, 1e-5);
    EXPECT_NEAR(turned.max.x, 10, 1e-5);
    EXPECT_NEAR(turned.min.y, 0, 1e-5);
    EXPECT_NEAR(turned.max.y, 2, 1e-5);
}

// ---- Record helpers ---------------------------------------------------------------------------------------

TEST(ModelRecordTest, FormatSizesAndFileNamesMapToTheEngineCodes)
{
    // The position in this table is the format code, so a reordered code shows up as a wrong size.
    // Codes 11 and 12, like the negative one below, occupy no bytes.
    const int sizes[] = {16, 12, 8, 4, 16, 12, 8, 4, 8, 4, 4, 0, 0};
    for (int format = 0; format <= 12; ++format)
        EXPECT_EQ(MeshAttribute::byteSize(format), sizes[format]) << format;
    EXPECT_EQ(MeshAttribute::byteSize(-1), 0);

    // These codes agree with the size table above: three floats give code 1 and 12 bytes, one
    // float gives code 3 and 4 bytes.
    EXPECT_EQ(Bundle3D::parseVertexFormat("GL_FLOAT", 3), 1);
    EXPECT_EQ(Bundle3D::parseVertexFormat("GL_FLOAT", 1), 3);
    EXPECT_EQ(Bundle3D::parseVertexKey("VERTEX_ATTRIB_POSITION"), VERTEX_KEY_POSITION);
    EXPECT_EQ(Bundle3D::parseVertexKey("VERTEX_ATTRIB_BLEND_INDEX"), VERTEX_KEY_BLEND_INDEX);
    // An unknown attribute name is not an error for the parser; it yields a key of its own that
    // callers can test for.
    EXPECT_EQ(Bundle3D::parseVertexKey("VERTEX_ATTRIB_SOMETHING"), VERTEX_KEY_NONE);
    EXPECT_EQ(Bundle3D::parseTextureType("DIFFUSE"), TEXTURE_DIFFUSE);
    EXPECT_EQ(Bundle3D::parseWrap("REPEAT"), Bundle3D::parseWrap("REPEAT"));
    EXPECT_NE(Bundle3D::parseWrap("REPEAT"), Bundle3D::parseWrap("CLAMP"));

    // An index past the vertices adds nothing to the part's box.
    MeshData mesh;
    mesh.vertices = {0, 0, 0, 2, 3, 4};
    IndexList indices;
    indices.push(0);
    indices.push(1);
    indices.push(7);
    // The first argument is the size of a vertex in bytes: 12 bytes are three floats, so the six
    // floats above make vertices 0 and 1 only.
    const AABB box = mesh.computePartAABB(12, indices);
    EXPECT_EQ(box.min, Vec3(0, 0, 0));
    EXPECT_EQ(box.max, Vec3(2, 3, 4));
}

// ---- Files ------------------------------------------------------------------------------------------------

class ModelFileTest : public ::testing::Test
{
protected:
    // The root has to point at this test's folder before the FileUtils instance goes, so that the
    // next use builds a new instance under the new root and carries nothing over from an earlier
    // test.
    void SetUp() override
    {
        platform::filesystem::setResourceRoot(folder.path());
        FileUtils::destroyInstance();
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // Builds the string from the byte range rather than from a C string, so zero bytes inside a
    // binary model survive. The returned path goes straight into read.
    std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        return folder.write(name, std::string(bytes.begin(), bytes.end()));
    }

public:
    // Everything one model file yields, with a flag for each section that may fail. It is public
    // because the free comparison functions below take it as a parameter. Copying is deleted,
    // which also rules out moving, so read hands it out through a unique_ptr.
    struct Records
    {
        Records() = default;
        Records(const Records&) = delete;
        Records& operator=(const Records&) = delete;

        bool loaded = false;
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
        SkinData skin;
        AnimationData animation;
        bool meshesRead = false, materialsRead = false, skinRead = false, animationRead = false;
    };

protected:
    // Runs the whole reading sequence on one file: load first, then each section from the same
    // bundle. If load fails, the sections are not tried and every flag keeps its initial false, so
    // a test may look at any flag without checking loaded first.
    static std::unique_ptr<Records> read(const std::string& path, const std::string& animation = "")
    {
        auto owned = std::make_unique<Records>();
        Records& records = *owned;
        std::unique_ptr<Bundle3D> bundle = Bundle3D::create();
        records.loaded = bundle->load(path);
        if (!records.loaded)
            return owned;
        records.meshesRead = bundle->loadMeshes(records.meshes);
        records.materialsRead = bundle->loadMaterials(records.materials);
        // Unlike the other sections, nodes must succeed for every file that loads, even a
        // truncated one or one without sections; an absent node section shows as empty lists, not
        // as a failure. All tests that use read enforce this rule.
        EXPECT_TRUE(bundle->loadNodes(records.nodes));
        records.skinRead = bundle->loadSkin("", &records.skin);
        records.animationRead = bundle->loadAnimation(animation, &records.animation);
        return owned;
    }

    TempFolder folder;
};

// Compares with EXPECT, so one run lists every element that differs instead of stopping at the
// first.
void expectSameMatrix(const Mat4& a, const Mat4& b)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(a.m[i], b.m[i]) << "element " << i;
}

// Compares two node trees depth first. The ASSERT on each size guards the indexing that follows
// it; when one fails, it leaves only this call, and the caller goes on with the next node.
void expectSameNodes(const NodeData& a, const NodeData& b)
{
    EXPECT_EQ(a.id, b.id);
    expectSameMatrix(a.transform, b.transform);
    ASSERT_EQ(a.parts.size(), b.parts.size()) << a.id;
    for (std::size_t p = 0; p < a.parts.size(); ++p)
    {
        EXPECT_EQ(a.parts[p]->meshPartId, b.parts[p]->meshPartId);
        EXPECT_EQ(a.parts[p]->materialId, b.parts[p]->materialId);
        EXPECT_EQ(a.parts[p]->bones, b.parts[p]->bones);
        ASSERT_EQ(a.parts[p]->inverseBindPoses.size(), b.parts[p]->inverseBindPoses.size());
        for (std::size_t i = 0; i < a.parts[p]->inverseBindPoses.size(); ++i)
            expectSameMatrix(a.parts[p]->inverseBindPoses[i], b.parts[p]->inverseBindPoses[i]);
    }
    ASSERT_EQ(a.children.size(), b.children.size()) << a.id;
    for (std::size_t c = 0; c < a.children.size(); ++c)
    {
        // Null children are allowed as long as both trees have them in the same place; the
        // recursion below then skips the pair.
        ASSERT_EQ(a.children[c] == nullptr, b.children[c] == nullptr);
        if (a.children[c] != nullptr)
            expectSameNodes(*a.children[c], *b.children[c]);
    }
}

// Compares everything two readers produced, section by section. The two switches leave out what
// the oldest layouts do not carry alike in both encodings: materials, and the ids of mesh parts.
// All other fields have to match for every version.
void expectSameRecords(const std::string& version, const ModelFileTest::Records& a,
                       const ModelFileTest::Records& b, bool compareMaterials, bool comparePartIds)
{
    // Adds the version to each failure message below, including those from the nested node and
    // matrix comparisons.
    SCOPED_TRACE("version " + version);
    EXPECT_EQ(a.meshesRead, b.meshesRead);
    ASSERT_EQ(a.meshes.meshes.size(), b.meshes.meshes.size());
    for (std::size_t m = 0; m < a.meshes.meshes.size(); ++m)
    {
        const MeshData& x = *a.meshes.meshes[m];
        const MeshData& y = *b.meshes.meshes[m];
        ASSERT_EQ(x.attributes.size(), y.attributes.size());
        for (std::size_t i = 0; i < x.attributes.size(); ++i)
        {
            EXPECT_EQ(x.attributes[i].format, y.attributes[i].format);
            EXPECT_EQ(x.attributes[i].key, y.attributes[i].key);
        }
        // Compared exactly, so the decimal text of a float must parse back to the very value
        // stored in the binary file.
        EXPECT_EQ(x.vertices, y.vertices);
        ASSERT_EQ(x.partIndices.size(), y.partIndices.size());
        for (std::size_t p = 0; p < x.partIndices.size(); ++p)
        {
            // The raw index bytes have to match, which covers both the order of the indices and
            // their stored width. The boxes are read by the same position, so each index list
            // needs its own box.
            EXPECT_EQ(x.partIndices[p].bytes, y.partIndices[p].bytes);
            EXPECT_EQ(x.partAABBs[p].min, y.partAABBs[p].min);
            EXPECT_EQ(x.partAABBs[p].max, y.partAABBs[p].max);
        }
        if (comparePartIds)
        {
            EXPECT_EQ(x.partIds, y.partIds);
        }
    }
    if (compareMaterials)
    {
        ASSERT_EQ(a.materials.materials.size(), b.materials.materials.size());
        for (std::size_t i = 0; i < a.materials.materials.size(); ++i)
        {
            const MaterialData& x = a.materials.materials[i];
            const MaterialData& y = b.materials.materials[i];
            EXPECT_EQ(x.id, y.id);
            ASSERT_EQ(x.textures.size(), y.textures.size());
            for (std::size_t t = 0; t < x.textures.size(); ++t)
            {
                EXPECT_EQ(x.textures[t].fileName, y.textures[t].fileName);
                EXPECT_EQ(x.textures[t].type, y.textures[t].type);
                EXPECT_EQ(x.textures[t].wrapU, y.textures[t].wrapU);
                EXPECT_EQ(x.textures[t].wrapV, y.textures[t].wrapV);
            }
        }
    }
    ASSERT_EQ(a.nodes.skeleton.size(), b.nodes.skeleton.size());
    for (std::size_t i = 0; i < a.nodes.skeleton.size(); ++i)
        expectSameNodes(*a.nodes.skeleton[i], *b.nodes.skeleton[i]);
    ASSERT_EQ(a.nodes.nodes.size(), b.nodes.nodes.size());
    for (std::size_t i = 0; i < a.nodes.nodes.size(); ++i)
        expectSameNodes(*a.nodes.nodes[i], *b.nodes.nodes[i]);

    EXPECT_EQ(a.skinRead, b.skinRead);
    EXPECT_EQ(a.skin.skinnedBoneNames, b.skin.skinnedBoneNames);
    EXPECT_EQ(a.skin.skeletonNodeNames, b.skin.skeletonNodeNames);
    EXPECT_EQ(a.skin.boneChildren, b.skin.boneChildren);
    EXPECT_EQ(a.skin.rootBoneIndex, b.skin.rootBoneIndex);

    EXPECT_EQ(a.animationRead, b.animationRead);
    EXPECT_FLOAT_EQ(a.animation.totalTime, b.animation.totalTime);
    // With equal sizes, finding every bone of one map in the other proves that both hold the same
    // bones. A bone that is absent makes the lookup below throw, which the test framework reports
    // as a failure.
    ASSERT_EQ(a.animation.translationKeys.size(), b.animation.translationKeys.size());
    for (const auto& [bone, keys] : a.animation.translationKeys)
    {
        const auto& other = b.animation.translationKeys.at(bone);
        ASSERT_EQ(keys.size(), other.size()) << bone;
        for (std::size_t k = 0; k < keys.size(); ++k)
        {
            EXPECT_FLOAT_EQ(keys[k].time, other[k].time);
            EXPECT_EQ(keys[k].value, other[k].value);
        }
    }
}

TEST_F(ModelFileTest, EveryVersionLayoutOfBothEncodingsReadsIntoEqualRecords)
{
    // The pairs are not in numeric order of their layouts: 1.2 belongs with 0.1 and 0.2, as the
    // conditions in the loop show, although its number is the highest here.
    const struct
    {
        std::uint8_t major, minor;
    } versions[] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 2}, {0, 9}};
    for (const TestModel& model : {skinnedModel(), staticTexturedModel(), multiPartModel()})
        for (const auto& v : versions)
        {
            const std::string version = std::to_string(v.major) + "." + std::to_string(v.minor);
            // Built from the version alone, so the next model overwrites the files of the one
            // before. That works because both files are read right after they are written.
            const std::string name = "m" + std::to_string(v.major) + std::to_string(v.minor);
            const std::string binary = put(name + ".k3b", writeK3b(model, v.major, v.minor));
            const std::string text = folder.write(name + ".k3t", writeK3t(model, version));
            const auto fromBinary = read(binary);
            const auto fromText = read(text);
            ASSERT_TRUE(fromBinary->loaded) << version;
            ASSERT_TRUE(fromText->loaded) << version;
            EXPECT_TRUE(fromBinary->meshesRead) << version;
            // The skip comes after the loading checks on purpose of order: a model with several
            // meshes or parts must still load in these versions, only its records are not
            // compared.
            const bool singleMesh = version == "0.1" || version == "0.2" || version == "1.2";
            // The old layouts hold one mesh of one part.
            if (singleMesh && (model.meshes.size() > 1 || model.meshes[0].parts.size() > 1))
                continue;
            const bool oldMaterials = version == "0.1" || version == "0.2" || version == "1.2";
            // Both switches are negated: for 0.2 they arrive as false and false, for 0.3 and later
            // as true and true.
            expectSameRecords(version, *fromBinary, *fromText, !oldMaterials, !singleMesh);
        }
}

TEST_F(ModelFileTest, VersionRulesPickTheLayoutsOfTheirTable)
{
    const TestModel model = skinnedModel();
    // Versions up to 0.6 give nodes with bones the identity; later ones keep the stored matrix.
    Mat4 placed;
    placed.m[12] = 5;
    TestModel moved = model;
    // In the test model, entry 0 is the bone tree and entry 1 the skinned node. The reader sorts
    // them into two lists, which is why the moved node comes back as nodes[0] and the root bone as
    // skeleton[0].
    moved.nodes[1].transform = placed;
    // The same model is written twice and differs only in the minor version, so the two x
    // translations, 0 and 5, can come from the version rule alone.
    const auto old = read(put("old.k3b", writeK3b(moved, 0, 6)));
    const auto current = read(put("new.k3b", writeK3b(moved, 0, 9)));
    ASSERT_EQ(old->nodes.nodes.size(), 1u);
    EXPECT_FLOAT_EQ(old->nodes.nodes[0]->transform.m[12], 0);
    EXPECT_FLOAT_EQ(current->nodes.nodes[0]->transform.m[12], 5);
    ASSERT_EQ(current->nodes.skeleton.size(), 1u);
    EXPECT_EQ(current->nodes.skeleton[0]->id, "root");

    // Clips by id: from 0.5 on the section is found by its id; 0.3 and 0.4 take the first of the list.
    const auto idle = read(put("idle.k3b", writeK3b(model, 0, 9)), "idle");
    EXPECT_TRUE(idle->animationRead);
    EXPECT_FLOAT_EQ(idle->animation.totalTime, 2.0f);
    const auto idleListed = read(put("idle4.k3b", writeK3b(model, 0, 4)), "idle");
    EXPECT_TRUE(idleListed->animationRead);
    EXPECT_FLOAT_EQ(idleListed->animation.totalTime, 2.0f);
    // Asking for a clip the file lacks fails the animation section in both encodings; no other
    // clip is put in its place.
    EXPECT_FALSE(read(put("none.k3b", writeK3b(model, 0, 9)), "run")->animationRead);
    EXPECT_FALSE(read(folder.write("none.k3t", writeK3t(model, "0.9")), "run")->animationRead);

    // Versions 0.1, 0.2 and 1.2 build the nodes from the skin: the bone tree and one skinned model.
    const auto fromSkin = read(put("skin.k3b", writeK3b(model, 0, 2)));
    ASSERT_EQ(fromSkin->nodes.skeleton.size(), 1u);
    EXPECT_EQ(fromSkin->nodes.skeleton[0]->id, "root");
    ASSERT_EQ(fromSkin->nodes.skeleton[0]->children.size(), 1u);
    EXPECT_EQ(fromSkin->nodes.skeleton[0]->children[0]->id, "arm");
    ASSERT_EQ(fromSkin->nodes.nodes.size(), 1u);
    // The order of the names matters, not just the set: blend indices in the vertices refer to
    // bones by their position in this list.
    EXPECT_EQ(fromSkin->nodes.nodes[0]->parts[0]->bones, (std::vector<std::string>{"root", "arm"}));

    // An unknown version takes the newest layout.
    const auto unknown = read(put("unknown.k3b", writeK3b(model, 7, 3)));
    EXPECT_TRUE(unknown->loaded);
    EXPECT_TRUE(unknown->meshesRead);
    EXPECT_EQ(unknown->nodes.nodes.size(), 1u);

    // Key frames without flags carry every channel; with flags only the named ones.
    TestModel partial = model;
    // Track 1 is the arm's. Clearing two flags on each of its keys leaves translation as the only
    // channel written for that bone.
    for (auto& key : partial.animations[0].tracks[1].keys)
        key.hasRotation = key.hasScale = false;
    const auto flagged = read(put("flags.k3b", writeK3b(partial, 0, 9)));
    // The bone keeps an entry with an empty key list; if the entry were absent, at would throw
    // here.
    EXPECT_TRUE(flagged->animation.rotationKeys.at("arm").empty());
    EXPECT_EQ(flagged->animation.translationKeys.at("arm").size(), 2u);
}

TEST_F(ModelFileTest, HeaderOnlyUnknownMagicAndMissingSectionsGiveTheirResults)
{
    // The four-byte mark K3B with its closing zero, then version 0.9, then four zero bytes, and no
    // section after them. Such a file is valid: it loads, and each section asked for reports its
    // own absence.
    std::vector<std::uint8_t> header = {0x4B, 0x33, 0x42, 0x00, 0, 9, 0, 0, 0, 0};
    const auto empty = read(put("empty.k3b", header));
    EXPECT_TRUE(empty->loaded);
    EXPECT_FALSE(empty->meshesRead);
    EXPECT_FALSE(empty->materialsRead);
    EXPECT_FALSE(empty->skinRead);
    EXPECT_FALSE(empty->animationRead);
    EXPECT_TRUE(empty->nodes.nodes.empty());

    // Spoils the third byte of the mark. This and the next two files, one too short even for the
    // mark and one with an unknown extension, must already fail in load.
    header[2] = 'X';
    EXPECT_FALSE(read(put("magic.k3b", header))->loaded);
    EXPECT_FALSE(read(put("short.k3b", {0x4B, 0x33, 0x42}))->loaded);
    EXPECT_FALSE(read(folder.write("model.fbx", "nothing"))->loaded);

    // A model without materials: meshes read, materials fail; in JSON a missing section stays as given.
    TestModel bare = staticTexturedModel();
    bare.materials.clear();
    const auto binary = read(put("bare.k3b", writeK3b(bare, 0, 9)));
    EXPECT_TRUE(binary->meshesRead);
    EXPECT_FALSE(binary->materialsRead);
    const auto text = read(folder.write("bare.k3t", writeK3t(bare, "0.9")));
    EXPECT_TRUE(text->meshesRead);
    EXPECT_FALSE(text->materialsRead);
    EXPECT_FALSE(text->skinRead);
}

TEST_F(ModelFileTest, DamagedFilesLoadNothingAndNeverCrash)
{
    const std::vector<std::uint8_t> whole = writeK3b(skinnedModel(), 0, 9);
    // Every truncation: the reader reports each section it cannot finish.
    for (std::size_t size = 0; size < whole.size(); size += 7)
    {
        const auto records =
            read(put("cut.k3b", std::vector<std::uint8_t>(whole.begin(), whole.begin() + size)));
        // A cut file may be refused or may still give its meshes, depending on where the cut
        // falls. What is ruled out is reporting success with fewer vertex floats than announced.
        if (records->loaded && records->meshesRead)
        {
            for (const auto& mesh : records->meshes.meshes)
                EXPECT_EQ(mesh->vertices.size(), static_cast<std::size_t>(mesh->vertexFloatCount));
        }
    }
    // A huge vertex count is capped by the bytes left.
    std::vector<std::uint8_t> huge = whole;
    TestModel model = skinnedModel();
    const std::vector<std::uint8_t> probe = writeK3b(model, 0, 9);
    // The mesh section starts with the mesh count; make it enormous.
    const std::size_t meshOffset = probe[10 + 4 + 6 + 4] | (probe[10 + 4 + 6 + 5] << 8);
    // Lowest byte first, the four bytes make 0x7fffffff, the largest signed 32-bit number. The
    // reader has to give up on the section and leave the list empty instead of reserving room for
    // that many meshes.
    huge[meshOffset] = 0xff;
    huge[meshOffset + 1] = 0xff;
    huge[meshOffset + 2] = 0xff;
    huge[meshOffset + 3] = 0x7f;
    const auto capped = read(put("huge.k3b", huge));
    EXPECT_FALSE(capped->meshesRead);
    EXPECT_TRUE(capped->meshes.meshes.empty());

    // The list runs from broken syntax through a wrong root and a wrong version type to single
    // fields of the wrong type, so that each reader meets a value it cannot convert.
    const char* documents[] = {"{",
                               "[]",
                               "{\"version\": 3}",
                               "{\"version\": \"0.9\", \"meshes\": 5}",
                               "{\"version\": \"0.9\", \"meshes\": [{\"attributes\": [{\"size\": \"3\"}]}]}",
                               "{\"version\": \"0.9\", \"meshes\": [{\"vertices\": [1, \"x\"]}]}",
                               "{\"version\": \"0.9\", \"materials\": [{\"id\": 4}]}",
                               "{\"version\": \"0.9\", \"animations\": [{\"length\": \"long\"}]}",
                               "{\"version\": \"0.9\", \"skin\": [{\"bones\": [{\"node\": 1}]}, {}]}"};
    for (const char* document : documents)
    {
        SCOPED_TRACE(document);
        const auto records = read(folder.write("bad.k3t", document));
        // Asks only that not every section succeeds, because a document damages one section and
        // simply lacks the others. The separate checks after the loop name the reader that has to
        // refuse.
        EXPECT_FALSE(records->loaded && records->meshesRead && records->materialsRead && records->skinRead &&
                     records->animationRead);
    }
    EXPECT_FALSE(read(folder.write("bad.k3t", "{\"version\": \"0.9\", \"meshes\": 5}"))->meshesRead);
    EXPECT_FALSE(
        read(folder.write("bad.k3t", "{\"version\": \"0.9\", \"materials\": [{\"id\": 4}]}"))->materialsRead);
}

TEST_F(ModelFileTest, TextureNamesJoinTheModelFolderAndMayNotLeaveTheResourceRoot)
{
    const std::string root = folder.path() + "/";
    // Going up is allowed as long as the result stays under the root. From models/ one step up
    // reaches the root itself, and a second one leaves it; with an empty directory the first step
    // already does. Accepted paths keep their dots as written, and a refused name gives an empty
    // string.
    struct Case
    {
        const char* directory;
        const char* name;
        std::string expected;
    } cases[] = {{"models/", "skin.png", root + "models/skin.png"},
                 {"models/", "textures/a.png", root + "models/textures/a.png"},
                 {"models/", "../shared/a.png", root + "models/../shared/a.png"},
                 {"models/", "../../outside.png", ""},
                 {"", "../outside.png", ""},
                 {"models/", "/etc/passwd", ""},
                 {"models/", "", ""}};
    for (const Case& c : cases)
    {
        const std::string directory = root + c.directory;
        EXPECT_EQ(Bundle3D::textureFileName(directory, c.name), c.expected) << c.directory << c.name;
    }

    // Stored in a subfolder, so the expected name shows that textures are joined to the model's
    // own folder and not to the resource root.
    const auto multi = read(put("models/multi.k3b", writeK3b(multiPartModel(), 0, 9)));
    ASSERT_EQ(multi->materials.materials.size(), 2u);
    EXPECT_EQ(multi->materials.materials[0].textures[0].fileName, root + "models/textures/red.png");
    ASSERT_EQ(multi->materials.materials[1].textures.size(), 2u);
    EXPECT_EQ(multi->materials.materials[1].textures[1].type, TEXTURE_NORMAL);
}

// ---- Wavefront
// ----------------------------------------------------------------------------------------------

class ObjModelTest : public ModelFileTest
{
protected:
    struct Obj
    {
        bool loaded = false;
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
    };
    // Copies all fixtures on each call, so that a model finds its material library beside it, then
    // converts the one asked for. A name outside the list is never copied, which gives the tests a
    // path without a file.
    std::unique_ptr<Obj> convert(const std::string& fixture)
    {
        for (const char* name :
             {"cube.obj", "cube.mtl", "shape.obj", "shape.mtl", "missing_library.obj", "pentagon.obj"})
            folder.write(std::string("obj/") + name,
                         TempFolder::read(std::string(VELMORA_FIXTURES_DIR) + "/" + name));
        auto obj = std::make_unique<Obj>();
        obj->loaded =
            Bundle3D::loadObjModel(obj->meshes, obj->materials, obj->nodes, folder / ("obj/" + fixture));
        return obj;
    }
};

TEST_F(ObjModelTest, CubeQuadsBecomeTrianglesWithOnePartPerMaterial)
{
    const auto cube = convert("cube.obj");
    ASSERT_TRUE(cube->loaded);
    ASSERT_EQ(cube->meshes.meshes.size(), 1u);
    const MeshData& mesh = *cube->meshes.meshes[0];
    EXPECT_EQ(mesh.vertices.size(), 8u * 3u); // positions only: one vertex per corner
    ASSERT_EQ(mesh.partIndices.size(), 3u);
    // The faces are spread evenly: six quads over three materials make two per part, and each quad
    // takes six indices.
    for (const IndexList& part : mesh.partIndices)
        EXPECT_EQ(part.size(), 12u); // two quads, four triangles
    ASSERT_EQ(cube->materials.materials.size(), 3u);
    EXPECT_EQ(cube->materials.materials[0].textures[0].fileName, folder / "obj/red.png");
    EXPECT_EQ(cube->materials.materials[1].textures[0].fileName, folder / "obj/textures/green.png");
    // A material without a picture still has a texture entry, whose file name is empty; code that
    // walks the textures has to expect that.
    EXPECT_EQ(cube->materials.materials[2].textures[0].fileName, "");
    ASSERT_EQ(cube->nodes.nodes.size(), 1u);
    ASSERT_EQ(cube->nodes.nodes[0]->parts.size(), 3u);
    EXPECT_EQ(cube->nodes.nodes[0]->parts[1]->materialId, "2");
    EXPECT_EQ(mesh.partAABBs[0].min, Vec3(0, 0, 0));
    EXPECT_EQ(mesh.partAABBs[0].max, Vec3(1, 1, 1));
}

TEST_F(ObjModelTest, DistinctCornerTriplesBecomeVerticesAndPolygonsFan)
{
    const auto shape = convert("shape.obj");
    ASSERT_TRUE(shape->loaded);
    const MeshData& mesh = *shape->meshes.meshes[0];
    // Position, normal and coordinates, in this order, take 3 + 3 + 2 = 8 floats. The cube above
    // has positions alone and therefore three floats for each vertex.
    ASSERT_EQ(mesh.attributes.size(), 3u);
    EXPECT_EQ(mesh.attributes[1].key, VERTEX_KEY_NORMAL);
    EXPECT_EQ(mesh.attributes[2].key, VERTEX_KEY_TEX_COORD);
    // Corner 1 appears with two coordinates: five vertices of eight floats.
    EXPECT_EQ(mesh.vertices.size(), 5u * 8u);
    EXPECT_EQ(shape->nodes.nodes[0]->id, "square");

    const auto pentagon = convert("pentagon.obj");
    ASSERT_TRUE(pentagon->loaded);
    const IndexList& fan = pentagon->meshes.meshes[0]->partIndices.at(0);
    ASSERT_EQ(fan.size(), 9u);
    // A polygon of n corners becomes n - 2 triangles that all start at its first corner: five
    // corners give three triangles and nine indices. The winding follows the order of the corners.
    const std::uint32_t expected[] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(fan.at(i), expected[i]);
    // Faces without a material still form a part; its empty material id marks that there is
    // nothing to look up.
    EXPECT_EQ(pentagon->nodes.nodes[0]->parts[0]->materialId, "");
}

TEST_F(ObjModelTest, AMissingLibraryFailsTheConversion)
{
    const auto missing = convert("missing_library.obj");
    EXPECT_FALSE(missing->loaded);
    // The conversion fails as a whole, so a caller never receives meshes whose materials could not
    // be read.
    EXPECT_TRUE(missing->meshes.meshes.empty());
    EXPECT_FALSE(convert("nothere.obj")->loaded);
}

TEST_F(ObjModelTest, ShapesBeyondSixteenBitIndicesAreRefused)
{
    std::string text;
    for (int i = 0; i < 65540 + 2; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    // Wavefront indices count from 1. Stepping by three gives each triangle corners of its own, so
    // nothing is merged: the last face starts at 65539, which makes 21847 triangles and 65541
    // distinct vertices, more than the 65536 a 16-bit index can tell apart.
    for (int i = 1; i + 2 <= 65540 + 2; i += 3)
        text += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    EXPECT_FALSE(Bundle3D::loadObjModel(meshes, materials, nodes, folder.write("big.obj", text)));
    // The refusal leaves the output list empty, with no truncated mesh in it.
    EXPECT_TRUE(meshes.meshes.empty());
}

} // namespace
} // namespace kiln::testing
