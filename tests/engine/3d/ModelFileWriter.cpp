/*
 * Turns an in-memory TestModel into versioned model data, as binary through writeK3b or as JSON
 * text through writeK3t, and builds the sample models to feed them. The binary path first fills
 * one byte buffer per section, then writes a header and an offset table, then joins the buffers.
 * The JSON path appends each section to one growing string. In both, the version text picks the
 * layout, and parts of the model that a layout has no place for are dropped. The model builders
 * fill vertices and indices first, then compute part boxes, then copy the mesh into the model, and
 * both writers rely on those boxes being ready.
 */
#include "tests/engine/3d/ModelFileWriter.h"

#include <cstring>
#include <functional>
#include <map>
#include <sstream>

namespace kiln::testing
{

namespace
{

// Type codes that writeK3b stores in the section table next to each section's id and offset.
constexpr std::uint32_t kNodes = 2, kAnimations = 3, kMaterials = 16, kMeshes = 34, kSkin = 36;

// Growing output buffer behind the binary writer. Sections are built in separate instances, so
// their sizes are known before any offset has to be written.
class Bytes
{
public:
    // Copies the object's bytes in the machine's own byte order, and the static type of the
    // argument decides how many bytes go out. That is why sizes are cast to uint32_t at the call
    // sites: a bare size_t would usually write eight bytes and shift everything after it. T must
    // be trivially copyable.
    template <typename T> void put(T value)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        data.insert(data.end(), p, p + sizeof(T));
    }
    // Writes a four-byte length, then the characters with no terminator, so "skin" takes 8 bytes
    // and an empty string takes 4.
    void putString(const std::string& text)
    {
        put(static_cast<std::uint32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
    }
    // Writes the elements in storage order, with no transposing, which is also the order matrix()
    // uses for the JSON form.
    void putMatrix(const Mat4& m)
    {
        for (float v : m.m)
            put(v);
    }
    void append(const Bytes& other) { data.insert(data.end(), other.data.begin(), other.data.end()); }

    std::vector<std::uint8_t> data;
};

// Exact text match, so "0.10" does not match "0.1". A version that is in none of a caller's lists
// falls through to that caller's default layout.
bool is(const std::string& version, std::initializer_list<const char*> versions)
{
    for (const char* v : versions)
        if (version == v)
            return true;
    return false;
}

// Builds the mesh section in one of two layouts. The short one, for 0.1 and 0.2, holds a single
// mesh with a single index list. The other holds counted meshes with counted, named parts. Must
// not be called with an empty mesh list for the short layout, because at(0) would throw; writeK3b
// checks this first.
Bytes meshSection(const TestModel& model, const std::string& version)
{
    Bytes out;
    if (is(version, {"0.1", "0.2"}))
    {
        // Further meshes are left out here, and so are parts after the first. For multiPartModel
        // this leaves the vertices of mesh a with the indices of a0.
        const TestModel::Mesh& mesh = model.meshes.at(0);
        out.put(static_cast<std::uint32_t>(mesh.attributes.size()));
        for (const auto& attribute : mesh.attributes)
        {
            // This layout identifies an attribute by its usage number, while the later one writes
            // type and name strings and no usage.
            out.put(attribute.usage);
            out.put(attribute.size);
        }
        // The count is in floats, not vertices: the quad of staticTexturedModel has 4 vertices of
        // 8 floats and writes 32.
        out.put(static_cast<std::uint32_t>(mesh.vertices.size()));
        for (float v : mesh.vertices)
            out.put(v);
        const auto& indices = mesh.parts.at(0).indices;
        out.put(static_cast<std::uint32_t>(indices.size()));
        for (std::uint16_t i : indices)
            out.put(i);
        return out;
    }
    // From the layouts handled below, 0.3 to 0.5 carry no part boxes. Other versions do, so a new
    // version number gets boxes unless it is added to this list.
    const bool storedBoxes = !is(version, {"0.3", "0.4", "0.5"});
    out.put(static_cast<std::uint32_t>(model.meshes.size()));
    for (const auto& mesh : model.meshes)
    {
        out.put(static_cast<std::uint32_t>(mesh.attributes.size()));
        for (const auto& attribute : mesh.attributes)
        {
            out.put(attribute.size);
            out.putString(attribute.type);
            out.putString(attribute.name);
        }
        out.put(static_cast<std::uint32_t>(mesh.vertices.size()));
        for (float v : mesh.vertices)
            out.put(v);
        out.put(static_cast<std::uint32_t>(mesh.parts.size()));
        for (const auto& part : mesh.parts)
        {
            out.putString(part.id);
            out.put(static_cast<std::uint32_t>(part.indices.size()));
            for (std::uint16_t i : part.indices)
                out.put(i);
            // The box follows the indices of its own part. It is written as it stands in the
            // model, so setBox must have run before.
            if (storedBoxes)
                for (float v : part.box)
                    out.put(v);
        }
    }
    return out;
}

// Builds the material section, which grows with the version: 0.1 is one bare file name with no
// count, 0.2 is a count and one file name per material, and later layouts hold full records. The
// first two use textures.at(0) and throw for a material without textures, while the full record
// simply writes a texture count of zero.
Bytes materialSection(const TestModel& model, const std::string& version)
{
    Bytes out;
    if (version == "0.1")
    {
        out.putString(model.materials.at(0).textures.at(0).file);
        return out;
    }
    out.put(static_cast<std::uint32_t>(model.materials.size()));
    if (version == "0.2")
    {
        for (const auto& material : model.materials)
            out.putString(material.textures.at(0).file);
        return out;
    }
    for (const auto& material : model.materials)
    {
        out.putString(material.id);
        // Fixed filler that does not come from the model. The number of floats is part of the
        // record layout, so changing it would move the texture count that follows.
        for (int i = 0; i < 14; ++i)
            out.put(0.5f);
        out.put(static_cast<std::uint32_t>(material.textures.size()));
        for (const auto& texture : material.textures)
        {
            out.putString(texture.id);
            out.putString(texture.file);
            // Four more fixed floats, placed between the file name and the type string of each
            // texture.
            for (int i = 0; i < 4; ++i)
                out.put(0.0f);
            out.putString(texture.type);
            out.putString(texture.wrapU);
            out.putString(texture.wrapV);
        }
    }
    return out;
}

// Writes a node and then its subtree, depth first. Each list is preceded by its count, so a leaf
// ends with a child count of zero and that is what closes the recursion for a reader.
void putNode(Bytes& out, const TestModel::Node& node)
{
    out.putString(node.id);
    out.put(static_cast<std::uint8_t>(node.skeleton ? 1 : 0));
    out.putMatrix(node.transform);
    out.put(static_cast<std::uint32_t>(node.parts.size()));
    for (const auto& part : node.parts)
    {
        out.putString(part.meshPartId);
        out.putString(part.materialId);
        out.put(static_cast<std::uint32_t>(part.bones.size()));
        for (const auto& bone : part.bones)
        {
            out.putString(bone.name);
            out.putMatrix(bone.pose);
        }
        out.put(static_cast<std::uint32_t>(1)); // one group of two ignored values
        out.put(static_cast<std::uint32_t>(2));
        out.put(0.0f);
        out.put(0.0f);
    }
    out.put(static_cast<std::uint32_t>(node.children.size()));
    for (const auto& child : node.children)
        putNode(out, child);
}

// Only the top-level nodes are counted here; putNode counts the children at each level below.
Bytes nodeSection(const TestModel& model)
{
    Bytes out;
    out.put(static_cast<std::uint32_t>(model.nodes.size()));
    for (const auto& node : model.nodes)
        putNode(out, node);
    return out;
}

// Writes the skin as flat lists: the bones with their poses, then the root, then the links. Each
// link names its parent instead of being nested in it, unlike the tree that hierarchyJson produces
// from the same data.
Bytes skinSection(const TestModel& model)
{
    Bytes out;
    out.putString("skin");
    out.putMatrix(Mat4());
    out.put(static_cast<std::uint32_t>(model.skin.bones.size()));
    for (const auto& bone : model.skin.bones)
    {
        out.putString(bone.name);
        out.putMatrix(bone.pose);
    }
    out.putString(model.skin.root);
    out.putMatrix(model.skin.rootTransform);
    out.put(static_cast<std::uint32_t>(model.skin.links.size()));
    for (const auto& link : model.skin.links)
    {
        out.putString(link.id);
        out.putString(link.parent);
        out.putMatrix(link.transform);
    }
    return out;
}

// Writes one animation as id, length and tracks, with the version deciding how the channels of a
// key are stored. No animation count is written here, since writeK3b adds one just for the layouts
// that put all animations in one section.
void putAnimation(Bytes& out, const TestModel::Animation& animation, const std::string& version)
{
    const bool allChannels = is(version, {"0.1", "0.2", "0.3"});
    out.putString(animation.id);
    out.put(animation.length);
    out.put(static_cast<std::uint32_t>(animation.tracks.size()));
    for (const auto& track : animation.tracks)
    {
        out.putString(track.bone);
        out.put(static_cast<std::uint32_t>(track.keys.size()));
        for (const auto& key : track.keys)
        {
            out.put(key.time);
            // Up to 0.3 a key has no flag byte and always carries the three channels, so the flags
            // are forced to 7 and all the branches below run, even for channels the key does not
            // mark as set. Later, a key with rotation and translation but no scale gives 1 | 4 =
            // 5: the byte 5 is written, then the rotation, then the translation.
            const std::uint8_t flags =
                allChannels ? 7
                            : static_cast<std::uint8_t>((key.hasRotation ? 1 : 0) | (key.hasScale ? 2 : 0) |
                                                        (key.hasTranslation ? 4 : 0));
            if (!allChannels)
                out.put(flags);
            // The order rotation, scale, translation is fixed by the layout and matches the rising
            // flag bits.
            if (flags & 1)
                for (float v : key.rotation)
                    out.put(v);
            if (flags & 2)
                for (float v : key.scale)
                    out.put(v);
            if (flags & 4)
                for (float v : key.translation)
                    out.put(v);
        }
    }
}

} // namespace

// Assembles the whole binary file: version bytes, section count, section table, then the section
// contents in table order. Empty parts of the model produce no section at all, so an empty model
// gives a 10-byte result with a count of zero.
std::vector<std::uint8_t> writeK3b(const TestModel& model, std::uint8_t major, std::uint8_t minor)
{
    // to_string sees the bytes as integers, so 0 and 6 give "0.6" and not two raw characters.
    const std::string version = std::to_string(major) + "." + std::to_string(minor);
    struct Section
    {
        std::string id;
        std::uint32_t type;
        Bytes bytes;
    };
    std::vector<Section> sections;
    if (!model.meshes.empty())
        sections.push_back({"meshes", kMeshes, meshSection(model, version)});
    if (!model.materials.empty())
        sections.push_back({"materials", kMaterials, materialSection(model, version)});
    // Nodes have no place in these three versions, so the node tree is dropped silently for them.
    if (!model.nodes.empty() && !is(version, {"0.1", "0.2", "1.2"}))
        sections.push_back({"nodes", kNodes, nodeSection(model)});
    if (model.hasSkin)
        sections.push_back({"skin", kSkin, skinSection(model)});
    if (!model.animations.empty())
    {
        // 0.3 and 0.4 keep all animations in one section behind a count. The other versions give
        // each animation its own section without a count, named after its id, so skinnedModel
        // yields "waveanimation" and "idleanimation".
        if (is(version, {"0.3", "0.4"}))
        {
            Bytes bytes;
            bytes.put(static_cast<std::uint32_t>(model.animations.size()));
            for (const auto& animation : model.animations)
                putAnimation(bytes, animation, version);
            sections.push_back({"animations", kAnimations, bytes});
        }
        else
        {
            for (const auto& animation : model.animations)
            {
                Bytes bytes;
                putAnimation(bytes, animation, version);
                sections.push_back({animation.id + "animation", kAnimations, bytes});
            }
        }
    }

    Bytes header;
    header.data = {0x4B, 0x33, 0x42, 0x00, major, minor};
    header.put(static_cast<std::uint32_t>(sections.size()));
    std::size_t tableSize = 0;
    // The table size must be known before the first offset: 4 bytes of id length, the id itself,
    // then 4 bytes of type and 4 of offset. This sum has to stay in step with the puts in the loop
    // below.
    for (const auto& section : sections)
        tableSize += 4 + section.id.size() + 8;
    // Offsets count from the start of the file. For staticTexturedModel at 0.6 the header is 10
    // bytes and the entries for meshes, materials and nodes take 18, 21 and 17, so the first
    // section starts at 66.
    std::uint32_t offset = static_cast<std::uint32_t>(header.data.size() + tableSize);
    for (const auto& section : sections)
    {
        header.putString(section.id);
        header.put(section.type);
        header.put(offset);
        offset += static_cast<std::uint32_t>(section.bytes.data.size());
    }
    // Same order as the table loop, because each offset was computed by adding up the sizes of the
    // sections before it.
    for (const auto& section : sections)
        header.append(section.bytes);
    return header.data;
}

// ---- The JSON form ------------------------------------------------------------------------------------

namespace
{

// Formats a JSON array; a count of zero gives "[]" and never reads the pointer.
std::string floats(const float* values, std::size_t count)
{
    std::ostringstream out;
    // Nine significant digits are enough for an IEEE single-precision value to survive the trip
    // through text unchanged.
    out.precision(9);
    out << "[";
    for (std::size_t i = 0; i < count; ++i)
        out << (i ? ", " : "") << values[i];
    out << "]";
    return out.str();
}

std::string matrix(const Mat4& m)
{
    return floats(m.m, 16);
}

// Adds the surrounding quotes and nothing else, so the text must already be valid inside a JSON
// string.
std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string attributesJson(const TestModel::Mesh& mesh)
{
    std::string out = "\"attributes\": [";
    for (std::size_t i = 0; i < mesh.attributes.size(); ++i)
    {
        const auto& a = mesh.attributes[i];
        // The std::string wrapper is needed because both operands would otherwise be character
        // pointers, which cannot be added. The same pattern recurs in the builders below.
        out += (i ? ", " : "") + std::string("{\"size\": ") + std::to_string(a.size) +
               ", \"type\": " + quoted(a.type) + ", \"attribute\": " + quoted(a.name) + "}";
    }
    return out + "]";
}

std::string indicesJson(const std::vector<std::uint16_t>& indices)
{
    std::string out = "[";
    for (std::size_t i = 0; i < indices.size(); ++i)
        out += (i ? ", " : "") + std::to_string(indices[i]);
    return out + "]";
}

// Recursive counterpart of putNode. It nests children in arrays instead of writing counts, and
// leaves out the group of ignored values.
std::string nodeJson(const TestModel::Node& node)
{
    std::string out = "{\"id\": " + quoted(node.id) +
                      ", \"skeleton\": " + (node.skeleton ? "true" : "false") +
                      ", \"transform\": " + matrix(node.transform) + ", \"parts\": [";
    for (std::size_t p = 0; p < node.parts.size(); ++p)
    {
        const auto& part = node.parts[p];
        out += (p ? ", " : "") + std::string("{\"meshpartid\": ") + quoted(part.meshPartId) +
               ", \"materialid\": " + quoted(part.materialId) + ", \"bones\": [";
        for (std::size_t b = 0; b < part.bones.size(); ++b)
            out += (b ? ", " : "") + std::string("{\"node\": ") + quoted(part.bones[b].name) +
                   ", \"transform\": " + matrix(part.bones[b].pose) + "}";
        out += "]}";
    }
    out += "], \"children\": [";
    for (std::size_t c = 0; c < node.children.size(); ++c)
        out += (c ? ", " : "") + nodeJson(node.children[c]);
    return out + "]}";
}

// Turns the flat link list into a nested tree by scanning all links for those whose parent is the
// given id, then recursing into each. For skinnedModel, "root" finds the link "arm", and "arm"
// finds none and gets an empty child array. Links must not form a loop, since the recursion ends
// only where an id has no children. A link whose parent is never reached from the root does not
// appear.
std::string hierarchyJson(const TestModel::Skin& skin, const std::string& id, const Mat4& transform)
{
    std::string out = "{\"id\": " + quoted(id) + ", \"tansform\": " + matrix(transform) + ", \"children\": [";
    // The loop skips links of other parents, so position in the list cannot tell whether a comma
    // is needed.
    bool first = true;
    for (const auto& link : skin.links)
    {
        if (link.parent != id)
            continue;
        out += (first ? "" : ", ") + hierarchyJson(skin, link.id, link.transform);
        first = false;
    }
    return out + "]}";
}

// Writes just the channels a key marks as set, whatever the version, so missing members play the
// role of the flag byte in putAnimation.
std::string animationJson(const TestModel::Animation& animation)
{
    std::ostringstream out;
    out << "{\"id\": " << quoted(animation.id) << ", \"length\": " << animation.length << ", \"bones\": [";
    for (std::size_t t = 0; t < animation.tracks.size(); ++t)
    {
        const auto& track = animation.tracks[t];
        out << (t ? ", " : "") << "{\"boneId\": " << quoted(track.bone) << ", \"keyframes\": [";
        for (std::size_t k = 0; k < track.keys.size(); ++k)
        {
            const auto& key = track.keys[k];
            out << (k ? ", " : "") << "{\"keytime\": " << key.time;
            if (key.hasRotation)
                out << ", \"rotation\": " << floats(key.rotation, 4);
            if (key.hasScale)
                out << ", \"scale\": " << floats(key.scale, 3);
            if (key.hasTranslation)
                out << ", \"translation\": " << floats(key.translation, 3);
            out << "}";
        }
        out << "]}";
    }
    out << "]}";
    return out.str();
}

} // namespace

// Assembles the JSON file. The version member always comes first, which lets each later section
// start with its own comma and be left out freely.
std::string writeK3t(const TestModel& model, const std::string& version)
{
    // The single-mesh layout here covers 1.2 and 0.2, while meshSection uses its short form for
    // 0.1 and 0.2, so the two writers must be considered separately when a version is changed.
    const bool oldLayout = version == "1.2" || version == "0.2";
    std::string out = "{\n\"version\": " + (version == "1.2" ? std::string("[1, 2]") : quoted(version));
    if (oldLayout && !model.meshes.empty())
    {
        // As in the short binary layout, just the first mesh and its first part are written, and a
        // mesh without parts makes at(0) throw.
        const auto& mesh = model.meshes[0];
        const auto& indices = mesh.parts.at(0).indices;
        out += ",\n\"mesh\": [{" + attributesJson(mesh) +
               ", \"body\": [{\"vertices\": " + floats(mesh.vertices.data(), mesh.vertices.size()) +
               ", \"vertexsize\": " + std::to_string(mesh.vertices.size()) +
               ", \"indices\": " + indicesJson(indices) +
               ", \"indexnum\": " + std::to_string(indices.size()) + "}]}]";
    }
    else if (!model.meshes.empty())
    {
        const bool storedBoxes = !is(version, {"0.3", "0.4", "0.5"});
        out += ",\n\"meshes\": [";
        for (std::size_t m = 0; m < model.meshes.size(); ++m)
        {
            const auto& mesh = model.meshes[m];
            out += (m ? ", " : "") + std::string("{") + attributesJson(mesh) +
                   ", \"vertices\": " + floats(mesh.vertices.data(), mesh.vertices.size());
            if (storedBoxes)
                out += ", \"aabb\": []";
            out += ", \"parts\": [";
            for (std::size_t p = 0; p < mesh.parts.size(); ++p)
            {
                const auto& part = mesh.parts[p];
                out += (p ? ", " : "") + std::string("{\"id\": ") + quoted(part.id) +
                       ", \"indices\": " + indicesJson(part.indices);
                if (storedBoxes)
                    out += ", \"aabb\": " + floats(part.box, 6);
                out += "}";
            }
            out += "]}";
        }
        out += "]";
    }

    if (!model.materials.empty())
    {
        // Three shapes: 1.2 keeps one file name from the first material, 0.2 lists the first
        // texture file of each material, and the rest write ids and full texture records.
        if (version == "1.2")
            out += ",\n\"material\": [{\"base\": [{\"filename\": " +
                   quoted(model.materials[0].textures.at(0).file) + "}]}]";
        else if (version == "0.2")
        {
            out += ",\n\"material\": [";
            for (std::size_t i = 0; i < model.materials.size(); ++i)
                out += (i ? ", " : "") + std::string("{\"textures\": ") +
                       quoted(model.materials[i].textures.at(0).file) + "}";
            out += "]";
        }
        else
        {
            out += ",\n\"materials\": [";
            for (std::size_t i = 0; i < model.materials.size(); ++i)
            {
                const auto& material = model.materials[i];
                out += (i ? ", " : "") + std::string("{\"id\": ") + quoted(material.id) + ", \"textures\": [";
                for (std::size_t t = 0; t < material.textures.size(); ++t)
                {
                    const auto& texture = material.textures[t];
                    out += (t ? ", " : "") + std::string("{\"id\": ") + quoted(texture.id) +
                           ", \"filename\": " + quoted(texture.file) + ", \"type\": " + quoted(texture.type) +
                           ", \"wrapModeU\": " + quoted(texture.wrapU) +
                           ", \"wrapModeV\": " + quoted(texture.wrapV) + "}";
                }
                out += "]}";
            }
            out += "]";
        }
    }

    if (!model.nodes.empty() && !is(version, {"0.1", "0.2", "1.2"}))
    {
        out += ",\n\"nodes\": [";
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            out += (i ? ", " : "") + nodeJson(model.nodes[i]);
        out += "]";
    }

    if (model.hasSkin)
    {
        // The skin array has two elements: an object with the bones, then the hierarchy tree that
        // starts at the root.
        out += ",\n\"skin\": [{\"bones\": [";
        for (std::size_t i = 0; i < model.skin.bones.size(); ++i)
            out += (i ? ", " : "") + std::string("{\"node\": ") + quoted(model.skin.bones[i].name) +
                   ", \"bindshape\": " + matrix(model.skin.bones[i].pose) + "}";
        out += "]}, " + hierarchyJson(model.skin, model.skin.root, model.skin.rootTransform) + "]";
    }

    if (!model.animations.empty())
    {
        out += std::string(",\n\"") + (oldLayout ? "animation" : "animations") + "\": [";
        for (std::size_t i = 0; i < model.animations.size(); ++i)
            out += (i ? ", " : "") + animationJson(model.animations[i]);
        out += "]";
    }
    return out + "\n}\n";
}

// ---- The models -----------------------------------------------------------------------------------------

namespace
{

// Starts from a default Mat4 and sets elements 12 to 14, which is where the offset sits in the
// storage order that both writers use.
Mat4 translation(float x, float y, float z)
{
    Mat4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// Marks all three channels as set but fills in just the time and the translation; rotation and
// scale keep the values of a default Key.
TestModel::Key key(float time, float tx, float ty, float tz)
{
    TestModel::Key k;
    k.time = time;
    k.hasRotation = k.hasScale = k.hasTranslation = true;
    k.translation[0] = tx;
    k.translation[1] = ty;
    k.translation[2] = tz;
    return k;
}

// Computes each part's box from the vertices its indices refer to, as three minimums followed by
// three maximums. The position must be the first three floats of a vertex, and strideFloats must
// equal the sum of the attribute sizes. Call it after vertices and parts are filled and before the
// mesh is copied into a model.
void setBox(TestModel::Mesh& mesh, int strideFloats)
{
    for (auto& part : mesh.parts)
    {
        // Starts inverted so that the first vertex replaces both ends. A part without indices
        // keeps these values.
        float box[6] = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
        for (std::uint16_t i : part.indices)
            for (int c = 0; c < 3; ++c)
            {
                // With a stride of 8, index 3 of the quad reads floats 24 to 26, which are 1, 1,
                // 0.
                const float v = mesh.vertices[static_cast<std::size_t>(i) * strideFloats + c];
                box[c] = std::min(box[c], v);
                box[c + 3] = std::max(box[c + 3], v);
            }
        std::memcpy(part.box, box, sizeof(box));
    }
}

} // namespace

// The sizes add up to 16 floats, which must match the vertex array and the setBox stride in
// skinnedModel. The last number of each entry is the usage written by the short binary layout.
std::vector<TestModel::Attribute> skinnedAttributes()
{
    return {{3, "GL_FLOAT", "VERTEX_ATTRIB_POSITION", 0},
            {3, "GL_FLOAT", "VERTEX_ATTRIB_NORMAL", 3},
            {2, "GL_FLOAT", "VERTEX_ATTRIB_TEX_COORD", 2},
            {4, "GL_FLOAT", "VERTEX_ATTRIB_BLEND_WEIGHT", 4},
            {4, "GL_FLOAT", "VERTEX_ATTRIB_BLEND_INDEX", 5}};
}

// Builds a strip of two stacked quads driven by two bones, with a skeleton, a skin and two
// animations, so it exercises the sections that the other models leave empty.
TestModel skinnedModel()
{
    TestModel model;
    TestModel::Mesh mesh;
    mesh.attributes = skinnedAttributes();
    // Lower quad (y 0..1) on bone 0, upper quad (y 1..2) on bone 1; the arm's vertices are the upper ones.
    const float rows[4][2] = {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
    for (int q = 0; q < 2; ++q)
        for (const auto& row : rows)
        {
            // The second pass lifts the quad by one, giving y from 1 to 2. The vertices at y = 1
            // exist twice, as 2 and 3 for bone 0 and as 4 and 5 for bone 1, so the quads can move
            // apart.
            const float y = row[1] + static_cast<float>(q);
            // Position, normal, texture coordinates, four weights, four bone indices. The full
            // weight sits on the first slot, whose index is q. For the last vertex this gives
            // position 1, 2, 0, coordinates 1, 1 and bone 1.
            const float vertex[16] = {
                row[0], y, 0, 0, 0, 1, (row[0] + 1) / 2, y / 2, 1, 0, 0, 0, static_cast<float>(q), 0, 0, 0};
            mesh.vertices.insert(mesh.vertices.end(), vertex, vertex + 16);
        }
    mesh.parts.push_back({"body", {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}, {}});
    setBox(mesh, 16);
    model.meshes.push_back(mesh);
    model.materials.push_back({"skin_material", {{"diffuse", "skin.png"}}});

    const Mat4 rootPose;
    // Opposite of the +1 in y that places the arm under the root in both the node tree and the
    // skin link. Those values have to be changed together.
    const Mat4 armPose = translation(0, -1, 0);
    TestModel::Node skeleton{"root", true, Mat4(), {}, {{"arm", true, translation(0, 1, 0), {}, {}}}};
    TestModel::Node body{
        "body_node", false, Mat4(), {{"body", "skin_material", {{"root", rootPose}, {"arm", armPose}}}}, {}};
    model.nodes = {skeleton, body};
    model.hasSkin = true;
    // Same bone order as in the body node's part, so that the vertex indices 0 and 1 mean root and
    // arm in either list.
    model.skin.bones = {{"root", rootPose}, {"arm", armPose}};
    model.skin.root = "root";
    model.skin.links = {{"arm", "root", translation(0, 1, 0)}};

    TestModel::Animation wave{"wave", 1.0f, {}};
    wave.tracks.push_back({"root", {key(0, 0, 0, 0), key(1, 0, 0, 0)}});
    // The arm's keys hold its resting y of 1 and slide x from 0 to 2, while the root stays in
    // place.
    wave.tracks.push_back({"arm", {key(0, 0, 1, 0), key(1, 2, 1, 0)}});
    TestModel::Animation idle{"idle", 2.0f, {}};
    idle.tracks.push_back({"arm", {key(0, 0, 1, 0), key(2, 0, 1.5f, 0)}});
    model.animations = {wave, idle};
    return model;
}

// One textured quad without skin or animations, with its node moved to z = -2. Its texture spells
// out type and wrap modes instead of relying on the defaults.
TestModel staticTexturedModel()
{
    TestModel model;
    TestModel::Mesh mesh;
    mesh.attributes = {{3, "GL_FLOAT", "VERTEX_ATTRIB_POSITION", 0},
                       {3, "GL_FLOAT", "VERTEX_ATTRIB_NORMAL", 3},
                       {2, "GL_FLOAT", "VERTEX_ATTRIB_TEX_COORD", 2}};
    mesh.vertices = {-1, -1, 0, 0, 0, 1, 0, 0, 1, -1, 0, 0, 0, 1, 1, 0,
                     -1, 1,  0, 0, 0, 1, 0, 1, 1, 1,  0, 0, 0, 1, 1, 1};
    mesh.parts.push_back({"quad", {0, 1, 2, 2, 1, 3}, {}});
    setBox(mesh, 8);
    model.meshes.push_back(mesh);
    model.materials.push_back({"quad_material", {{"diffuse", "quad.png", "DIFFUSE", "REPEAT", "CLAMP"}}});
    model.nodes.push_back({"quad_node", false, translation(0, 0, -2), {{"quad", "quad_material", {}}}, {}});
    return model;
}

// Covers shared and split data: mesh a has two parts drawn from the same vertices with different
// materials, and mesh b has another vertex layout.
TestModel multiPartModel()
{
    TestModel model;
    TestModel::Mesh a;
    a.attributes = {{3, "GL_FLOAT", "VERTEX_ATTRIB_POSITION", 0},
                    {2, "GL_FLOAT", "VERTEX_ATTRIB_TEX_COORD", 2}};
    a.vertices = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1};
    a.parts.push_back({"a0", {0, 1, 2}, {}});
    a.parts.push_back({"a1", {1, 3, 2}, {}});
    // The stride differs per mesh: 5 floats here, 3 for b. Mesh b's box comes out as 0, 0, 2 to 1,
    // 1, 3.
    setBox(a, 5);
    TestModel::Mesh b;
    b.attributes = {{3, "GL_FLOAT", "VERTEX_ATTRIB_POSITION", 0}};
    b.vertices = {0, 0, 2, 1, 0, 2, 0, 1, 3};
    b.parts.push_back({"b0", {0, 1, 2}, {}});
    setBox(b, 3);
    model.meshes = {a, b};
    model.materials.push_back({"red", {{"d", "textures/red.png"}}});
    // Two textures on one material; the layouts that keep a single file per material use the
    // first.
    model.materials.push_back({"blue",
                               {{"d", "textures/blue.png", "DIFFUSE", "REPEAT", "REPEAT"},
                                {"n", "textures/blue_n.png", "NORMAL"}}});
    model.nodes.push_back(
        {"parent", false, translation(0, 0, 1), {{"a0", "red", {}}, {"a1", "blue", {}}}, {}});
    model.nodes.push_back({"other", false, translation(1, 2, 3), {{"b0", "blue", {}}}, {}});
    return model;
}

} // namespace kiln::testing
