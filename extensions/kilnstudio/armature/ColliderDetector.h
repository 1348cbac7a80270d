#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "extensions/kilnstudio/armature/Datas.h"

namespace kilnstudio
{

class Bone;

// One collision contour and its vertices in the armature's parent space ((0, 0) until first placed).
class ColliderBody : public kiln::Ref
{
public:
    explicit ColliderBody(ContourData* contour);

    ContourData* getContourData() const { return _contour.get(); }
    virtual const std::vector<kiln::Vec2>& getWorldVertices() const { return _worldVertices; }

private:
    friend class ColliderDetector;

    std::vector<kiln::Vec2> _worldVertices;
    kiln::RefPtr<ContourData> _contour;
};

// The contours of a skin display, placed where the bone puts them while the display is current (the
// display manager switches the detector on and off). Nothing tests collisions against them here.
class ColliderDetector : public kiln::Ref
{
public:
    // Autoreleased, inactive and without bodies.
    [[nodiscard]] static ColliderDetector* create(Bone* bone);

    // Drops every body.
    virtual bool init();
    virtual bool init(Bone* bone);
    virtual void setBone(Bone* bone) { _bone = bone; }
    virtual Bone* getBone() const { return _bone; }

    void addContourData(ContourData* contour);
    void addContourDataList(const std::vector<kiln::RefPtr<ContourData>>& contours);
    void setActive(bool active) { _active = active; }
    bool getActive() const { return _active; }
    const std::vector<kiln::RefPtr<ColliderBody>>& getBodies() const { return _bodies; }

    // While active, every contour vertex (x, y) becomes (m0 x + m4 y + m12, m1 x + m5 y + m13).
    void updateTransform(const kiln::Mat4& transform);

private:
    ColliderDetector() = default;

    std::vector<kiln::RefPtr<ColliderBody>> _bodies;
    Bone* _bone = nullptr;
    bool _active = false;
};

} // namespace kilnstudio
