/*
 * Keeps a touch's current, previous and start points in view coordinates and converts them through
 * the director only when a location is asked for.
 */
#include "engine/base/Touch.h"

#include "engine/base/Director.h"

namespace kiln
{

Vec2 Touch::getLocation() const
{
    return Director::getInstance()->convertToGL(_point);
}

Vec2 Touch::getPreviousLocation() const
{
    return Director::getInstance()->convertToGL(_prevPoint);
}

void Touch::setTouchInfo(int id, float x, float y)
{
    _id = id;
    _point = Vec2(x, y);
    _prevPoint = _point;
    _startPoint = _point;
    _startPointCaptured = true;
    _curForce = 0.0f;
    _maxForce = 0.0f;
}

void Touch::setTouchInfo(int id, float x, float y, float force, float maxForce)
{
    _id = id;
    _prevPoint = _point;
    _point = Vec2(x, y);
    _curForce = force;
    _maxForce = maxForce;
    // A move with no earlier contact acts as one: at (5, 7) all three points become (5, 7).
    if (!_startPointCaptured)
    {
        _startPoint = _point;
        _prevPoint = _point;
        _startPointCaptured = true;
    }
}

} // namespace kiln
