/*
 * Turns a described attachment into a finished one in a skin, and supplies the small checks and
 * conversions that reading a skeleton needs. `addAttachment` asks the loader for the object, fills
 * it from the description with lengths multiplied by the scale, and hands it to the skin last, so
 * an attachment that fails a check is dropped by its handle instead. Errors travel as text, where
 * an empty string means success. The functions keep no state between calls.
 */
#include "platform/spine/ReaderSupport.h"

#include <cctype>
#include <cfloat>
#include <cstdlib>

namespace spine::reading
{

namespace
{
std::string quoted(const String& text)
{
    return "\"" + text.str() + "\"";
}

// Vertices of a vertex attachment; an empty text on success.
std::string setVertices(VertexAttachment& attachment, const AttachmentSpec& spec, const SkeletonData& data,
                        float scale)
{
    const std::size_t boneCount = data.getBones().size();
    if (!spec.weighted)
    {
        if (spec.vertices.size() % 2 != 0)
            return "attachment " + quoted(spec.name) + ": odd number of vertex coordinates";
        attachment.getVertices().ensureCapacity(spec.vertices.size());
        for (float value : spec.vertices)
            attachment.getVertices().add(value * scale);
        // Unweighted vertices hold two floats each, so four vertices give a length of 8.
        attachment.setWorldVerticesLength(spec.vertices.size());
        return {};
    }
    for (const auto& vertex : spec.weights)
    {
        // The bone list is one run per vertex: its weight count, then that many bone indices. Two
        // vertices weighted to bones {2} and {0, 1} give 1, 2, 2, 0, 1, and the vertex list gets
        // three floats per weight, nine here.
        attachment.getBones().add(static_cast<int>(vertex.size()));
        for (const Weight& weight : vertex)
        {
            if (weight.bone < 0 || static_cast<std::size_t>(weight.bone) >= boneCount)
                return "attachment " + quoted(spec.name) + ": weight bone index " +
                       std::to_string(weight.bone) + " out of range";
            attachment.getBones().add(weight.bone);
            attachment.getVertices().add(weight.x * scale);
            attachment.getVertices().add(weight.y * scale);
            // The weight is a share and not a length, so the scale leaves it alone.
            attachment.getVertices().add(weight.weight);
        }
    }
    // Two floats per vertex however many weights it has, so callers can halve the length to get
    // the vertex count in both forms.
    attachment.setWorldVerticesLength(spec.weights.size() * 2);
    return {};
}
} // namespace

// Bones and slots must already be in `data`, since weights and clipping end slots are checked
// against them. `slotIndex` goes straight to the skin, so the caller tests it first.
std::string addAttachment(AttachmentLoader& loader, SkeletonData& data, Skin& skin, std::size_t slotIndex,
                          AttachmentSpec& spec, float scale)
{
    const String path = spec.path.isEmpty() ? spec.name : spec.path;
    switch (spec.kind)
    {
    case AttachmentKind::Region:
    {
        Owned<RegionAttachment> region = loader.newRegionAttachment(skin, spec.name, path);
        if (!region)
            return "attachment " + quoted(spec.name) + ": region not found: " + path.str();
        region->path = path;
        region->x = spec.x * scale;
        region->y = spec.y * scale;
        region->rotation = spec.rotation;
        region->scaleX = spec.scaleX;
        region->scaleY = spec.scaleY;
        region->width = spec.width * scale;
        region->height = spec.height * scale;
        region->getColor() = spec.color;
        // Runs once the offset, scale and size above are in place; a field set after it would miss
        // this update.
        region->updateRegion();
        loader.configureAttachment(region.get());
        skin.setAttachment(slotIndex, spec.name, std::move(region));
        return {};
    }
    case AttachmentKind::Mesh:
    {
        Owned<MeshAttachment> mesh = loader.newMeshAttachment(skin, spec.name, path);
        if (!mesh)
            return "attachment " + quoted(spec.name) + ": region not found: " + path.str();
        mesh->path = path;
        mesh->getColor() = spec.color;
        // The description counts hull vertices and the mesh counts floats: a hull of 4 becomes 8.
        mesh->hullLength = spec.hull * 2;
        mesh->width = spec.width * scale;
        mesh->height = spec.height * scale;
        if (std::string error = setVertices(*mesh, spec, data, scale); !error.empty())
            return error;
        // Taken from the vertices just stored, so it holds for weighted and unweighted meshes
        // alike. Four vertices need eight texture floats.
        const std::size_t vertexCount = mesh->getWorldVerticesLength() / 2;
        if (spec.uvs.size() != vertexCount * 2)
            return "attachment " + quoted(spec.name) + ": " + std::to_string(spec.uvs.size() / 2) +
                   " texture coordinates for " + std::to_string(vertexCount) + " vertices";
        if (spec.triangles.size() % 3 != 0)
            return "attachment " + quoted(spec.name) + ": triangle list not a multiple of 3";
        for (int index : spec.triangles)
        {
            // With four vertices, 0 to 3 pass and 4 is refused, which keeps the triangles inside
            // the vertex list.
            if (index < 0 || static_cast<std::size_t>(index) >= vertexCount)
                return "attachment " + quoted(spec.name) + ": triangle index " + std::to_string(index) +
                       " out of range";
            mesh->getTriangles().add(static_cast<unsigned short>(index));
        }
        for (float uv : spec.uvs)
            mesh->getRegionUVs().add(uv);
        // Needs the region coordinates filled in above.
        mesh->updateRegion();
        loader.configureAttachment(mesh.get());
        skin.setAttachment(slotIndex, spec.name, std::move(mesh));
        return {};
    }
    case AttachmentKind::Clipping:
    {
        Owned<ClippingAttachment> clip = loader.newClippingAttachment(skin, spec.name);
        if (!clip)
            return "attachment " + quoted(spec.name) + ": clipping refused by the loader";
        // The default of -1 leaves the end slot unset.
        if (spec.endSlot >= 0)
        {
            if (static_cast<std::size_t>(spec.endSlot) >= data.getSlots().size())
                return "attachment " + quoted(spec.name) + ": end slot out of range";
            clip->setEndSlot(data.getSlots()[static_cast<std::size_t>(spec.endSlot)].get());
        }
        if (std::string error = setVertices(*clip, spec, data, scale); !error.empty())
            return error;
        // The length counts floats, so three vertices are 6.
        if (clip->getWorldVerticesLength() < 6)
            return "attachment " + quoted(spec.name) + ": a clipping polygon needs three vertices";
        loader.configureAttachment(clip.get());
        skin.setAttachment(slotIndex, spec.name, std::move(clip));
        return {};
    }
    }
    // Reached only when `kind` holds a number outside the enumeration, as the cases above all
    // return.
    return "attachment " + quoted(spec.name) + ": unknown type";
}

std::string checkKeyTimes(const std::vector<float>& times, const char* what)
{
    for (std::size_t i = 0; i < times.size(); ++i)
    {
        // The negated test also refuses NaN, which fails every ordered comparison. Equal
        // neighbours pass: 0, 0.5, 0.5 is accepted, while 0.5, 0.4 is not.
        if (!(times[i] >= 0.0f) || (i > 0 && times[i] < times[i - 1]))
            return std::string(what) + ": key times must start at 0 or later and never decrease";
    }
    return {};
}

float durationOf(const std::vector<Owned<Timeline>>& timelines)
{
    // An empty list gives 0.
    float duration = 0.0f;
    for (const auto& timeline : timelines)
    {
        if (timeline->getDuration() > duration)
            duration = timeline->getDuration();
    }
    return duration;
}

bool parseColor(const std::string& text, Color& color)
{
    if (text.size() != 6 && text.size() != 8)
        return false;
    // Alpha starts at 255, so six digits, which fill only three channels, come out opaque.
    unsigned channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size() / 2; ++i)
    {
        const std::string pair = text.substr(i * 2, 2);
        // `strtoul` alone would accept a sign or leading space, such as "+f", so both characters
        // must be hex digits.
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return false;
        channels[i] = static_cast<unsigned>(std::strtoul(pair.c_str(), nullptr, 16));
    }
    // Written only after the whole text has parsed, so a refused text leaves `color` as it was.
    // "ff8000" gives 1, about 0.502, 0 and 1.
    color.set(static_cast<float>(channels[0]) / 255.0f, static_cast<float>(channels[1]) / 255.0f,
              static_cast<float>(channels[2]) / 255.0f, static_cast<float>(channels[3]) / 255.0f);
    return true;
}

BlendMode blendModeOf(const std::string& name, bool& known)
{
    known = true;
    // A missing name counts as known and means normal. An unknown one also returns normal, so only
    // `known` tells the two apart.
    if (name.empty() || name == "normal")
        return BlendMode::Normal;
    if (name == "additive")
        return BlendMode::Additive;
    if (name == "multiply")
        return BlendMode::Multiply;
    if (name == "screen")
        return BlendMode::Screen;
    known = false;
    return BlendMode::Normal;
}

float toFloat(double value)
{
    // NaN is the one value that differs from itself; it becomes 0.
    if (!(value == value))
        return 0.0f;
    // Converting a double outside float's range is undefined in C++, so such values, infinities
    // included, are clamped first.
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

} // namespace spine::reading
