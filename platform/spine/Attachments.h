#pragma once

// What a slot can show: a textured rectangle (region), a textured polygon mesh whose vertices may be
// weighted over several bones, or a clipping polygon that cuts the slots drawn after it. The loaders make
// attachments while skeleton data is read; the atlas loader finds their atlas regions by path.

#include <vector>

#include "platform/spine/Atlas.h"
#include "platform/spine/Containers.h"
#include "platform/spine/Extension.h"

namespace spine
{

class Skin;
class Slot;
class SlotData;

class Attachment : public SpineObject
{
public:
    explicit Attachment(const String& name) : _name(name) {}
    const String& getName() const { return _name; }

private:
    String _name;
};

class RegionAttachment : public Attachment
{
public:
    explicit RegionAttachment(const String& name) : Attachment(name) {}

    // The corner offsets and texture coordinates from the pose, size and region.
    void updateRegion();
    // Four corners (bottom left, top left, top right, bottom right) into `out` from `offset`, `stride`
    // floats apart.
    void computeWorldVertices(Slot& slot, float* out, std::size_t offset, std::size_t stride = 2) const;

    const float* getUVs() const { return _uvs; }
    const float* getOffset() const { return _offset; }
    Color& getColor() { return _color; }
    AtlasRegion* getRegion() const { return _region; }
    void setRegion(AtlasRegion* region) { _region = region; }

    String path;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;

private:
    AtlasRegion* _region = nullptr;
    Color _color;
    float _uvs[8] = {};
    float _offset[8] = {};
};

// Vertices bound to the slot's bone, or weighted: `bones` then holds, per vertex, the bone count followed
// by that many bone indexes, and `vertices` holds (x, y, weight) per bone of each vertex.
class VertexAttachment : public Attachment
{
public:
    explicit VertexAttachment(const String& name) : Attachment(name) {}

    // World positions of the floats [start, start + count) of the world-vertex list into `out`.
    void computeWorldVertices(Slot& slot, std::size_t start, std::size_t count, float* out,
                              std::size_t offset, std::size_t stride = 2) const;

    Vector<int>& getBones() { return _bones; }
    Vector<float>& getVertices() { return _vertices; }
    const Vector<int>& getBones() const { return _bones; }
    const Vector<float>& getVertices() const { return _vertices; }
    std::size_t getWorldVerticesLength() const { return _worldVerticesLength; }
    void setWorldVerticesLength(std::size_t length) { _worldVerticesLength = length; }

private:
    Vector<int> _bones;
    Vector<float> _vertices;
    std::size_t _worldVerticesLength = 0;
};

class MeshAttachment : public VertexAttachment
{
public:
    explicit MeshAttachment(const String& name) : VertexAttachment(name) {}

    // The texture coordinates of the region's rectangle from the region-relative ones.
    void updateRegion();

    Vector<float>& getRegionUVs() { return _regionUVs; }
    Vector<float>& getUVs() { return _uvs; }
    Vector<unsigned short>& getTriangles() { return _triangles; }
    Color& getColor() { return _color; }
    AtlasRegion* getRegion() const { return _region; }
    void setRegion(AtlasRegion* region) { _region = region; }

    String path;
    int hullLength = 0;
    float width = 0.0f;
    float height = 0.0f;

private:
    AtlasRegion* _region = nullptr;
    Vector<float> _regionUVs;
    Vector<float> _uvs;
    Vector<unsigned short> _triangles;
    Color _color;
};

// A convex polygon; the slots from its own up to `endSlot` are clipped by it.
class ClippingAttachment : public VertexAttachment
{
public:
    explicit ClippingAttachment(const String& name) : VertexAttachment(name) {}

    SlotData* getEndSlot() const { return _endSlot; }
    void setEndSlot(SlotData* slot) { _endSlot = slot; }

private:
    SlotData* _endSlot = nullptr;
};

class AttachmentLoader
{
public:
    virtual ~AttachmentLoader() = default;
    // Null refuses the attachment (the reader then reports an error).
    virtual Owned<RegionAttachment> newRegionAttachment(Skin& skin, const String& name,
                                                        const String& path) = 0;
    virtual Owned<MeshAttachment> newMeshAttachment(Skin& skin, const String& name, const String& path) = 0;
    virtual Owned<ClippingAttachment> newClippingAttachment(Skin& skin, const String& name) = 0;
    // Called once the attachment is complete.
    virtual void configureAttachment(Attachment* attachment) = 0;
};

// Finds each region and mesh in the atlas by its path; a path the atlas lacks refuses the attachment.
class AtlasAttachmentLoader : public AttachmentLoader, public SpineObject
{
public:
    explicit AtlasAttachmentLoader(Atlas* atlas) : _atlas(atlas) {}

    Owned<RegionAttachment> newRegionAttachment(Skin& skin, const String& name, const String& path) override;
    Owned<MeshAttachment> newMeshAttachment(Skin& skin, const String& name, const String& path) override;
    Owned<ClippingAttachment> newClippingAttachment(Skin& skin, const String& name) override;
    void configureAttachment(Attachment* attachment) override;

    Atlas* getAtlas() const { return _atlas; }

private:
    Atlas* _atlas;
};

} // namespace spine
