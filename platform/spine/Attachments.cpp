/*
 * Computes where attachments lie in the world and which part of the page they show. The work is in
 * two stages: updateRegion prepares the data that depends on the attachment and its atlas region,
 * and computeWorldVertices applies the current bone transforms to the stored geometry. For a
 * region attachment, updateRegion must therefore run after a change of pose, size or region and
 * before world vertices are asked for. The atlas loader creates attachments and links them to
 * regions the atlas owns, so the atlas must outlive their use.
 */
#include "platform/spine/Attachments.h"

#include <cmath>

#include "platform/spine/Skeleton.h"

namespace spine
{

namespace
{
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
} // namespace

// ---- Regions ----------------------------------------------------------------------------------------------

void RegionAttachment::updateRegion()
{
    // A missing region or original size falls back to the attachment's own size, which leaves just
    // scaleX and scaleY as the scale below.
    const float originalWidth =
        _region != nullptr && _region->originalWidth > 0 ? static_cast<float>(_region->originalWidth) : width;
    const float originalHeight = _region != nullptr && _region->originalHeight > 0
                                     ? static_cast<float>(_region->originalHeight)
                                     : height;
    // Converts original image pixels to attachment units, with 0 instead of a division by zero.
    const float regionScaleX = originalWidth != 0.0f ? width / originalWidth * scaleX : 0.0f;
    const float regionScaleY = originalHeight != 0.0f ? height / originalHeight * scaleY : 0.0f;
    // The atlas keeps the upright width even for a rotated region, so no swap is needed here.
    const float packedWidth = _region != nullptr ? static_cast<float>(_region->width) : originalWidth;
    const float packedHeight = _region != nullptr ? static_cast<float>(_region->height) : originalHeight;
    const float offsetX = _region != nullptr ? static_cast<float>(_region->offsetX) : 0.0f;
    const float offsetY = _region != nullptr ? static_cast<float>(_region->offsetY) : 0.0f;

    // The attachment is centred on the full original image, and the packed part sits inside it.
    // With width 100, original width 50, offsetX 5, packed width 40 and scaleX 1, the scale is 2,
    // left is -50 + 10 = -40 and right is -40 + 80 = 40.
    const float left = -width / 2.0f * scaleX + offsetX * regionScaleX;
    const float bottom = -height / 2.0f * scaleY + offsetY * regionScaleY;
    const float right = left + packedWidth * regionScaleX;
    const float top = bottom + packedHeight * regionScaleY;
    const float cosine = std::cos(rotation * kDegreesToRadians);
    const float sine = std::sin(rotation * kDegreesToRadians);
    // Rotates about the attachment's own origin first and then moves by x and y; the other order
    // would swing the position around too.
    auto place = [&](int corner, float localX, float localY)
    {
        _offset[corner * 2] = x + localX * cosine - localY * sine;
        _offset[corner * 2 + 1] = y + localX * sine + localY * cosine;
    };
    place(0, left, bottom);
    place(1, left, top);
    place(2, right, top);
    place(3, right, bottom);

    // The corners are ready without a region, but the texture coordinates keep their former
    // values.
    if (_region == nullptr)
        return;
    const float u = _region->u;
    const float v = _region->v;
    const float u2 = _region->u2;
    const float v2 = _region->v2;
    if (_region->rotate)
    {
        // Packed a quarter turn clockwise: the image's left edge runs along the page's top.
        const float turned[8] = {u2, v2, u, v2, u, v, u2, v};
        std::copy(turned, turned + 8, _uvs);
    }
    else
    {
        // v grows downwards on the page, so the bottom corners take v2. The order must match the
        // corners placed above.
        const float upright[8] = {u, v2, u, v, u2, v, u2, v2};
        std::copy(upright, upright + 8, _uvs);
    }
}

void RegionAttachment::computeWorldVertices(Slot& slot, float* out, std::size_t offset,
                                            std::size_t stride) const
{
    const Bone& bone = slot.getBone();
    for (int corner = 0; corner < 4; ++corner)
    {
        const float ox = _offset[corner * 2];
        const float oy = _offset[corner * 2 + 1];
        // A stride above 2 leaves room between corners for other vertex data. `out` needs offset +
        // 3 * stride + 2 floats, which is 8 with offset 0 and stride 2.
        float* target = out + offset + static_cast<std::size_t>(corner) * stride;
        target[0] = ox * bone.getA() + oy * bone.getB() + bone.getWorldX();
        target[1] = ox * bone.getC() + oy * bone.getD() + bone.getWorldY();
    }
}

// ---- Vertex lists -----------------------------------------------------------------------------------------

void VertexAttachment::computeWorldVertices(Slot& slot, std::size_t start, std::size_t count, float* out,
                                            std::size_t offset, std::size_t stride) const
{
    // `count` is in floats, two per vertex, while `stride` is the output step: count 8 with stride
    // 5 covers 4 vertices and 20 floats.
    const std::size_t end = offset + (count >> 1) * stride;
    if (_bones.size() == 0)
    {
        const Bone& bone = slot.getBone();
        // Without weights, `start` indexes the vertex list directly. A list that is too short ends
        // the loop early and leaves the rest of `out` unwritten.
        for (std::size_t v = start, w = offset; w < end && v + 1 < _vertices.size(); v += 2, w += stride)
        {
            const float vx = _vertices[v];
            const float vy = _vertices[v + 1];
            out[w] = vx * bone.getA() + vy * bone.getB() + bone.getWorldX();
            out[w + 1] = vx * bone.getC() + vy * bone.getD() + bone.getWorldY();
        }
        return;
    }
    // Skip to the first wanted vertex in the weighted lists.
    std::size_t v = 0;
    std::size_t b = 0;
    // Weighted vertices vary in length, so the earlier ones must be walked. With bones {2, 0, 3,
    // 1, 3} and start 2, one vertex is skipped: v becomes 3 and b becomes 6.
    for (std::size_t i = 0; i < start && v < _bones.size(); i += 2)
    {
        const std::size_t n = static_cast<std::size_t>(_bones[v]);
        v += n + 1;
        b += n * 3;
    }
    const auto& bones = slot.getSkeleton().getBones();
    for (std::size_t w = offset; w < end && v < _bones.size(); w += stride)
    {
        float wx = 0.0f;
        float wy = 0.0f;
        const std::size_t n = static_cast<std::size_t>(_bones[v++]);
        // Each bone has its own local x and y for the vertex, and the weighted world positions are
        // summed. Weights are used as given, not normalised, so they should add up to 1.
        for (std::size_t k = 0; k < n && v < _bones.size() && b + 2 < _vertices.size(); ++k, ++v, b += 3)
        {
            const Bone& bone = *bones[static_cast<std::size_t>(_bones[v])];
            const float vx = _vertices[b];
            const float vy = _vertices[b + 1];
            const float weight = _vertices[b + 2];
            wx += (vx * bone.getA() + vy * bone.getB() + bone.getWorldX()) * weight;
            wy += (vx * bone.getC() + vy * bone.getD() + bone.getWorldY()) * weight;
        }
        out[w] = wx;
        out[w + 1] = wy;
    }
}

// ---- Meshes -----------------------------------------------------------------------------------------------

void MeshAttachment::updateRegion()
{
    // Sized first because indexing does not grow the array. The region-relative coordinates are
    // kept apart, so a later call with another region starts from them again.
    _uvs.setSize(_regionUVs.size(), 0.0f);
    if (_region == nullptr)
    {
        for (std::size_t i = 0; i < _regionUVs.size(); ++i)
            _uvs[i] = _regionUVs[i];
        return;
    }
    const float u = _region->u;
    const float v = _region->v;
    const float uSpan = _region->u2 - u;
    const float vSpan = _region->v2 - v;
    for (std::size_t i = 0; i + 1 < _regionUVs.size(); i += 2)
    {
        if (_region->rotate)
        {
            // A rotated region swaps the axes and reverses one: relative (0, 0) lands on (u, v2),
            // the same place the region attachment gives its top left corner.
            _uvs[i] = u + _regionUVs[i + 1] * uSpan;
            _uvs[i + 1] = v + (1.0f - _regionUVs[i]) * vSpan;
        }
        else
        {
            // Interpolates across the region: with u 0.25 and u2 0.5, a relative 0.5 gives 0.375.
            _uvs[i] = u + _regionUVs[i] * uSpan;
            _uvs[i + 1] = v + _regionUVs[i + 1] * vSpan;
        }
    }
}

// ---- The atlas loader -------------------------------------------------------------------------------------

Owned<RegionAttachment> AtlasAttachmentLoader::newRegionAttachment(Skin&, const String& name,
                                                                   const String& path)
{
    // The lookup uses the path, while the name goes to the attachment. No atlas counts as not
    // found.
    AtlasRegion* region = _atlas != nullptr ? _atlas->findRegion(path) : nullptr;
    if (region == nullptr)
        return nullptr;
    auto attachment = makeOwned<RegionAttachment>(__FILE__, __LINE__, name);
    // Pose and size still have their defaults here, so updateRegion is left until they are set.
    attachment->setRegion(region);
    return attachment;
}

Owned<MeshAttachment> AtlasAttachmentLoader::newMeshAttachment(Skin&, const String& name, const String& path)
{
    AtlasRegion* region = _atlas != nullptr ? _atlas->findRegion(path) : nullptr;
    if (region == nullptr)
        return nullptr;
    auto attachment = makeOwned<MeshAttachment>(__FILE__, __LINE__, name);
    attachment->setRegion(region);
    return attachment;
}

Owned<ClippingAttachment> AtlasAttachmentLoader::newClippingAttachment(Skin&, const String& name)
{
    // A clipping polygon has no image, so it needs no region and is not refused here.
    return makeOwned<ClippingAttachment>(__FILE__, __LINE__, name);
}

// Nothing is left to finish for this loader.
void AtlasAttachmentLoader::configureAttachment(Attachment*) {}

} // namespace spine
