/*
 * Keeps collision outlines placed where a bone's transform puts them. A contour is wrapped in a
 * body whose vertex array is sized at construction, and while the detector is active a transform
 * update fills these arrays from the contour's unmoved vertices. The contour itself is not
 * changed, so updates do not accumulate.
 */
#include "extensions/kilnstudio/armature/ColliderDetector.h"

namespace kilnstudio
{

ColliderBody::ColliderBody(ContourData* contour) : _contour(contour)
{
    if (contour != nullptr)
        _worldVertices.resize(contour->vertices.size());
}

ColliderDetector* ColliderDetector::create(Bone* bone)
{
    auto detector = kiln::RefPtr<ColliderDetector>::adopt(new ColliderDetector());
    (void)detector->init(bone); // never fails
    detector->autorelease();
    return detector.release();
}

bool ColliderDetector::init()
{
    _bodies.clear();
    return true;
}

bool ColliderDetector::init(Bone* bone)
{
    (void)init();
    setBone(bone);
    return true;
}

void ColliderDetector::addContourData(ContourData* contour)
{
    _bodies.push_back(kiln::RefPtr<ColliderBody>::adopt(new ColliderBody(contour)));
}

void ColliderDetector::addContourDataList(const std::vector<kiln::RefPtr<ContourData>>& contours)
{
    for (const auto& contour : contours)
        addContourData(contour.get());
}

void ColliderDetector::updateTransform(const kiln::Mat4& transform)
{
    if (!_active)
        return;
    const float* m = transform.m;
    for (const auto& body : _bodies)
    {
        const ContourData* contour = body->getContourData();
        if (contour == nullptr)
            continue;
        const std::vector<kiln::Vec2>& vertices = contour->vertices;
        // Bounded by both sizes, since the contour may have changed length after its body was
        // made. A pure shift of (10, 5) takes vertex (2, 3) to (12, 8).
        for (std::size_t i = 0; i < vertices.size() && i < body->_worldVertices.size(); ++i)
        {
            const kiln::Vec2& v = vertices[i];
            body->_worldVertices[i] =
                kiln::Vec2(m[0] * v.x + m[4] * v.y + m[12], m[1] * v.x + m[5] * v.y + m[13]);
        }
    }
}

} // namespace kilnstudio
