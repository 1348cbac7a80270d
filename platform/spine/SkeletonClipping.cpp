/*
 * Cuts batches of triangles down to the part that lies inside one polygon, producing new
 * positions, indices and texture coordinates. clipStart takes the polygon in world space and makes
 * it counter-clockwise. clipTriangles then sends the triangles one at a time through clipTriangle,
 * which leaves its result in _clipOutput, and fans that result into the three clipped lists. The
 * next batch replaces those lists and clipEnd empties them, so they have to be read before either
 * happens.
 */
#include "platform/spine/SkeletonClipping.h"

#include <utility>

namespace spine
{

// Returns 1 when clipping starts and 0 when nothing was changed: a clip is already active, the
// clip is null, or it has fewer than three points (six floats). The polygon is worked out once,
// here, so bones that move later do not affect it until the next clipStart.
std::size_t SkeletonClipping::clipStart(Slot& slot, ClippingAttachment* clip)
{
    if (_clipAttachment != nullptr || clip == nullptr)
        return 0;
    const std::size_t n = clip->getWorldVerticesLength();
    if (n < 6)
        return 0;
    _clippingPolygon.setSize(n, 0.0f);
    clip->computeWorldVertices(slot, 0, n, _clippingPolygon.buffer(), 0, 2);
    // Counter-clockwise, so that "inside" is to the left of every edge.
    float area = 0.0f;
    // Shoelace sum, twice the signed area; the modulo joins the last point to the first. For
    // (0,0), (0,1), (1,0) the terms are 0, -1 and 0, so the sum is negative: clockwise, and to be
    // reversed.
    for (std::size_t i = 0; i < n; i += 2)
    {
        const std::size_t j = (i + 2) % n;
        area += _clippingPolygon[i] * _clippingPolygon[j + 1] - _clippingPolygon[j] * _clippingPolygon[i + 1];
    }
    if (area < 0.0f)
    {
        // Swaps whole points from both ends, which keeps x before y. With four points (n = 8) the
        // pairs at 0 and 6 change places, then those at 2 and 4.
        for (std::size_t i = 0, j = n - 2; i < j; i += 2, j -= 2)
        {
            std::swap(_clippingPolygon[i], _clippingPolygon[j]);
            std::swap(_clippingPolygon[i + 1], _clippingPolygon[j + 1]);
        }
    }
    _clipAttachment = clip;
    return 1;
}

// Compares the slot data by address. A clip whose end slot is null matches no slot here and lasts
// until the other clipEnd is called.
void SkeletonClipping::clipEnd(Slot& slot)
{
    if (_clipAttachment != nullptr && _clipAttachment->getEndSlot() == &slot.getData())
        clipEnd();
}

void SkeletonClipping::clipEnd()
{
    _clipAttachment = nullptr;
    _clippingPolygon.clear();
    _clippedVertices.clear();
    _clippedTriangles.clear();
    _clippedUVs.clear();
}

// The winding of the triangle does not matter, as the side tests depend on the polygon's edges
// alone. With an empty polygon the loop is skipped and the triangle comes out whole.
bool SkeletonClipping::clipTriangle(float x1, float y1, float x2, float y2, float x3, float y3)
{
    // Sutherland-Hodgman: the triangle against each edge of the polygon in turn.
    Vector<float>* input = &_scratch;
    Vector<float>* output = &_clipOutput;
    input->clear();
    const float triangle[6] = {x1, y1, x2, y2, x3, y3};
    for (float value : triangle)
        input->add(value);
    const std::size_t n = _clippingPolygon.size();
    for (std::size_t e = 0; e < n; e += 2)
    {
        const float ex1 = _clippingPolygon[e];
        const float ey1 = _clippingPolygon[e + 1];
        const float ex2 = _clippingPolygon[(e + 2) % n];
        const float ey2 = _clippingPolygon[(e + 3) % n];
        const float edgeX = ex2 - ex1;
        const float edgeY = ey2 - ey1;
        output->clear();
        const std::size_t m = input->size();
        for (std::size_t i = 0; i < m; i += 2)
        {
            const float px = (*input)[i];
            const float py = (*input)[i + 1];
            const float qx = (*input)[(i + 2) % m];
            const float qy = (*input)[(i + 3) % m];
            // Cross product of the edge and the point relative to the edge's start: positive on
            // the left, zero on the line. Zero counts as inside, so a triangle that touches the
            // edge keeps its points.
            const float sideP = edgeX * (py - ey1) - edgeY * (px - ex1);
            const float sideQ = edgeX * (qy - ey1) - edgeY * (qx - ex1);
            if (sideP >= 0.0f)
            {
                output->add(px);
                output->add(py);
            }
            if ((sideP >= 0.0f) != (sideQ >= 0.0f))
            {
                // The two sides differ here, one at least zero and the other below it, so the
                // divisor cannot be zero. With sideP = 3 and sideQ = -1, t is 0.75: the crossing
                // lies three quarters of the way from P to Q.
                const float t = sideP / (sideP - sideQ);
                output->add(px + (qx - px) * t);
                output->add(py + (qy - py) * t);
            }
        }
        if (output->size() < 6)
        {
            _clipOutput.clear();
            return false;
        }
        std::swap(input, output);
    }
    // The buffers swap roles after each edge, so the result is in _clipOutput after an odd number
    // of edges and in _scratch after an even number. A triangular clip needs no copy, a four-sided
    // one does.
    if (input != &_clipOutput)
        _clipOutput = *input;
    return true;
}

void SkeletonClipping::clipTriangles(const float* vertices, const unsigned short* triangles,
                                     std::size_t trianglesLength, const float* uvs, std::size_t stride)
{
    _clippedVertices.clear();
    _clippedUVs.clear();
    _clippedTriangles.clear();
    for (std::size_t i = 0; i + 2 < trianglesLength; i += 3)
    {
        // Positions and texture coordinates share one stride: index 3 with stride 5 reads floats
        // 15 and 16 of both arrays.
        const std::size_t a = triangles[i] * stride;
        const std::size_t b = triangles[i + 1] * stride;
        const std::size_t c = triangles[i + 2] * stride;
        const float x1 = vertices[a], y1 = vertices[a + 1], u1 = uvs[a], v1 = uvs[a + 1];
        const float x2 = vertices[b], y2 = vertices[b + 1], u2 = uvs[b], v2 = uvs[b + 1];
        const float x3 = vertices[c], y3 = vertices[c + 1], u3 = uvs[c], v3 = uvs[c + 1];
        if (!clipTriangle(x1, y1, x2, y2, x3, y3))
            continue;
        // Texture coordinates by the barycentric weights of each output point.
        const float d0 = y2 - y3;
        const float d1 = x3 - x2;
        const float d2 = x1 - x3;
        const float d4 = y3 - y1;
        const float determinant = d0 * d2 + d1 * (y1 - y3);
        // A triangle with no area has no barycentric weights. The zero inverse gives weights 0, 0
        // and 1, so its points take the third corner's texture coordinates instead of dividing by
        // zero.
        const float inverse = determinant != 0.0f ? 1.0f / determinant : 0.0f;
        const std::size_t first = _clippedVertices.size() / 2;
        const std::size_t count = _clipOutput.size() / 2;
        // Checked before anything is added, so the lists stay consistent with each other when the
        // batch is cut short.
        if (first + count > 65535)
            break; // 16-bit indices: the rest of the batch is dropped
        for (std::size_t k = 0; k < _clipOutput.size(); k += 2)
        {
            const float x = _clipOutput[k];
            const float y = _clipOutput[k + 1];
            _clippedVertices.add(x);
            _clippedVertices.add(y);
            // For corners (0,0), (4,0), (0,4) the determinant is 16; the point (2,0) gets w1 =
            // 8/16 and w2 = 8/16, leaving 0 for w3.
            const float w1 = (d0 * (x - x3) + d1 * (y - y3)) * inverse;
            const float w2 = (d4 * (x - x3) + d2 * (y - y3)) * inverse;
            const float w3 = 1.0f - w1 - w2;
            _clippedUVs.add(u1 * w1 + u2 * w2 + u3 * w3);
            _clippedUVs.add(v1 * w1 + v2 * w2 + v3 * w3);
        }
        // A triangle cut by a convex polygon stays convex, so a fan from its first point covers
        // it. Five points give (0,1,2), (0,2,3) and (0,3,4), each offset by first.
        for (std::size_t k = 1; k + 1 < count; ++k)
        {
            _clippedTriangles.add(static_cast<unsigned short>(first));
            _clippedTriangles.add(static_cast<unsigned short>(first + k));
            _clippedTriangles.add(static_cast<unsigned short>(first + k + 1));
        }
    }
}

} // namespace spine
