#pragma once

// Clips the triangles of the slots between a clipping attachment's slot and its end slot by the
// attachment's polygon, which must be convex (a concave polygon clips by its convex hull's edges as
// listed, which is not its shape). The output buffers are reused from call to call.

#include "platform/spine/Attachments.h"
#include "platform/spine/Skeleton.h"

namespace spine
{

class SkeletonClipping : public SpineObject
{
public:
    // Starts clipping with the attachment's polygon in world space, unless clipping already.
    std::size_t clipStart(Slot& slot, ClippingAttachment* clip);
    // Ends clipping when the slot is the clip's end slot.
    void clipEnd(Slot& slot);
    void clipEnd();
    bool isClipping() const { return _clipAttachment != nullptr; }

    // Clips the triangles (`trianglesLength` indices into the vertices) whose positions and texture
    // coordinates lie `stride` floats apart; the results replace the clipped lists.
    void clipTriangles(const float* vertices, const unsigned short* triangles, std::size_t trianglesLength,
                       const float* uvs, std::size_t stride);

    Vector<float>& getClippedVertices() { return _clippedVertices; }
    Vector<unsigned short>& getClippedTriangles() { return _clippedTriangles; }
    Vector<float>& getClippedUVs() { return _clippedUVs; }

private:
    // Clips the triangle by the polygon into _clipOutput (x, y pairs); false when nothing is left.
    bool clipTriangle(float x1, float y1, float x2, float y2, float x3, float y3);

    ClippingAttachment* _clipAttachment = nullptr;
    Vector<float> _clippingPolygon;
    Vector<float> _clipOutput;
    Vector<float> _scratch;
    Vector<float> _clippedVertices;
    Vector<unsigned short> _clippedTriangles;
    Vector<float> _clippedUVs;
};

} // namespace spine
