#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace kiln
{

// One finger on the screen, from its first contact to its release. Points are in view points
// (origin at the top left); locations are converted to scene coordinates through the director.
class Touch : public Ref
{
public:
    Touch() = default;

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;

    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

    // First contact: all three points at the position, no force.
    void setTouchInfo(int id, float x, float y);
    // A move: the current point becomes the previous one.
    void setTouchInfo(int id, float x, float y, float force, float maxForce);

    int getId() const { return _id; }
    float getCurrentForce() const { return _curForce; }
    float getMaxForce() const { return _maxForce; }
    bool isStartPointCaptured() const { return _startPointCaptured; }

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
    float _curForce = 0.0f;
    float _maxForce = 0.0f;
};

} // namespace kiln
