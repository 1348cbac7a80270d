/*
 * Computes script-driven numbers as functions of an input x: a constant, a random draw, a curve
 * through control points or an oscillation. copyTo checks the type tag before its cast and leaves
 * a target of another kind unchanged; clone fills a new object through copyTo. A curve needs
 * prepareControlPoints after its points are added, since that sorts them, sets the range and
 * builds the Hermite spline. PUDynamicAttributeTranslator makes these objects from script nodes,
 * choosing the kind by the object's name.
 */
#include "extensions/particle3d/PUDynamicAttribute.h"

#include <algorithm>
#include <cmath>

#include "extensions/particle3d/PURandom.h"

namespace kiln
{

namespace
{

// Each run of four weighs start point, end point, start tangent and end tangent for one power of
// t, the cube first: 2, -2, 1, 1 is 2·p0 − 2·p1 + t0 + t1 for t³, and the last run leaves p0 as
// the constant.
constexpr float kHermite[16] = {2.0f, -2.0f, 1.0f, 1.0f, -3.0f, 3.0f, -2.0f, -1.0f,
                                0.0f, 0.0f,  1.0f, 0.0f, 1.0f,  0.0f, 0.0f,  0.0f};
constexpr double kTwoPi = 6.283185307179586;

// getPoint returns a reference, so its answer for an index past the end has to outlive the call.
const Vec3 kNoPoint;

// frequency · x counts cycles and phase is in radians: frequency 2 at x 0.125 is a quarter turn,
// so phase 0 gives 1.
double oscillationSine(float frequency, float x, float phase)
{
    const float turns = frequency * x;
    return std::sin(kTwoPi * static_cast<double>(turns) + static_cast<double>(phase));
}

} // namespace

// ---- Hermite spline -------------------------------------------------------------------------------------

PUHermiteSpline::PUHermiteSpline()
{
    _coeffs.set(kHermite);
}

// While _autoCalc is on, each add works the tangents out again, since a new last point changes
// those near the end and may close the loop.
void PUHermiteSpline::addPoint(const Vec3& point)
{
    _points.push_back(point);
    if (_autoCalc)
        recalculateTangents();
}

const Vec3& PUHermiteSpline::getPoint(unsigned short index) const
{
    return index < _points.size() ? _points[index] : kNoPoint;
}

unsigned short PUHermiteSpline::getNumPoints() const
{
    // Capped, because a plain cast would turn 65536 points into 0 and the curve would pass for
    // empty.
    return static_cast<unsigned short>(std::min<std::size_t>(_points.size(), 0xFFFF));
}

void PUHermiteSpline::clear()
{
    _points.clear();
    _tangents.clear();
}

// An inner tangent is half the step between the point's two neighbours; an open end uses half the
// step to its one neighbour. Heights 0, 2, 6 give 1, 3, 2. Fewer than two points leave the
// tangents untouched.
void PUHermiteSpline::recalculateTangents()
{
    const std::size_t n = _points.size();
    if (n < 2)
        return;
    // When the last point repeats the first, both ends share one tangent across the seam, taken
    // from points 1 and n - 2 because n - 1 is the same point as 0.
    const bool closed = _points[0] == _points[n - 1];
    _tangents.resize(n);
    _tangents[0] = closed ? (_points[1] - _points[n - 2]) * 0.5f : (_points[1] - _points[0]) * 0.5f;
    for (std::size_t i = 1; i + 1 < n; ++i)
        _tangents[i] = (_points[i + 1] - _points[i - 1]) * 0.5f;
    _tangents[n - 1] = closed ? _tangents[0] : (_points[n - 1] - _points[n - 2]) * 0.5f;
}

Vec3 PUHermiteSpline::interpolate(float t) const
{
    if (_points.empty())
        return {};
    // Each segment takes an equal share of t from 0 to 1: five points at t 0.3 give s = 1.2, which
    // is 0.2 into segment 1.
    const float last = static_cast<float>(_points.size() - 1);
    const float s = last * t;
    // Saturating: a negative position extends the first segment, one past the end is the last point and
    // NaN is the first point.
    if (std::isnan(s))
        return _points.front();
    if (s >= last)
        return _points.back();
    if (s <= 0.0f)
        return interpolate(0u, s);
    // The checks above keep s between 0 and last, so the cast stays in range and the segment has
    // an end point.
    const auto segment = static_cast<unsigned int>(s);
    return interpolate(segment, s - static_cast<float>(segment));
}

Vec3 PUHermiteSpline::interpolate(unsigned int fromIndex, float t) const
{
    const std::size_t n = _points.size();
    if (n == 0)
        return {};
    // The last point starts no segment, so it is returned whatever t is.
    if (fromIndex + 1 >= n)
        return _points[n - 1];
    if (t == 0.0f)
        return _points[fromIndex];
    if (t == 1.0f)
        return _points[fromIndex + 1];
    const Vec3& p0 = _points[fromIndex];
    const Vec3& p1 = _points[fromIndex + 1];
    // Tangents are missing only while automatic tangents are off and none were worked out.
    const Vec3 t0 = fromIndex < _tangents.size() ? _tangents[fromIndex] : Vec3();
    const Vec3 t1 = fromIndex + 1 < _tangents.size() ? _tangents[fromIndex + 1] : Vec3();
    // One row per axis; multiplied by the coefficients it becomes that axis's cubic, which the
    // vector of powers evaluates. The row of ones only fills the matrix, as w is not read.
    const Mat4 points(p0.x, p1.x, t0.x, t1.x, p0.y, p1.y, t0.y, t1.y, p0.z, p1.z, t0.z, t1.z, 1.0f, 1.0f,
                      1.0f, 1.0f);
    Mat4 blend;
    Mat4::multiply(points, _coeffs, &blend);
    const float t2 = t * t;
    Vec4 result;
    blend.transformVector(Vec4(t2 * t, t2, t, 1.0f), &result);
    return {result.x, result.y, result.z};
}

// ---- Fixed ----------------------------------------------------------------------------------------------

RefPtr<PUDynamicAttribute> PUDynamicAttributeFixed::make(float value)
{
    return RefPtr<PUDynamicAttribute>::adopt(new PUDynamicAttributeFixed(value));
}

float PUDynamicAttributeFixed::getValue(float)
{
    return _value;
}

void PUDynamicAttributeFixed::copyTo(PUDynamicAttribute* dynamicAttribute)
{
    if (dynamicAttribute != nullptr && dynamicAttribute->getType() == _type)
        static_cast<PUDynamicAttributeFixed*>(dynamicAttribute)->_value = _value;
}

RefPtr<PUDynamicAttribute> PUDynamicAttributeFixed::clone()
{
    auto copy = RefPtr<PUDynamicAttribute>::adopt(new PUDynamicAttributeFixed());
    copyTo(copy.get());
    return copy;
}

// ---- Random ---------------------------------------------------------------------------------------------

float PUDynamicAttributeRandom::getValue(float)
{
    // Each call takes a new draw and x plays no part: limits 2 and 6 with a draw of 0.25 give 3.
    return std::fma(_max - _min, PURandom::engineUniform(), _min);
}

void PUDynamicAttributeRandom::copyTo(PUDynamicAttribute* dynamicAttribute)
{
    if (dynamicAttribute == nullptr || dynamicAttribute->getType() != _type)
        return;
    auto* target = static_cast<PUDynamicAttributeRandom*>(dynamicAttribute);
    target->_min = _min;
    target->_max = _max;
}

RefPtr<PUDynamicAttribute> PUDynamicAttributeRandom::clone()
{
    auto copy = RefPtr<PUDynamicAttribute>::adopt(new PUDynamicAttributeRandom());
    copyTo(copy.get());
    return copy;
}

// ---- Curved ---------------------------------------------------------------------------------------------

float PUDynamicAttributeCurved::getValue(float x)
{
    if (_interpolationType == PUInterpolationType::IT_SPLINE)
    {
        if (_spline.getNumPoints() == 0)
            return 0.0f;
        // Segments count equally whatever their x spacing. Points at 0, 2 and 4 have range 4, so x
        // 3 is t 0.75, halfway through the second segment. fmin drops a NaN, so 0 / 0 from a zero
        // range ends on the last point.
        return _spline.interpolate(std::fmin(x / _range, 1.0f)).y;
    }
    if (_controlPoints.empty())
        return 0.0f;
    // Relies on sorted points. With (0, 1) and (10, 5), x 2.5 gives 1 + 4 · 2.5 / 10 = 2. Left of
    // the first point the first segment is extended, so x -2.5 gives 0; from the last point on,
    // its y is held.
    const auto next = std::find_if(_controlPoints.begin(), _controlPoints.end(),
                                   [x](const Vec2& point) { return point.x > x; });
    const auto start = next == _controlPoints.end()     ? std::prev(_controlPoints.end())
                       : next == _controlPoints.begin() ? next
                                                        : std::prev(next);
    const auto following = std::next(start);
    if (following == _controlPoints.end())
        return start->y;
    // Zero only left of the first point, when the first two share an x; elsewhere start->x <= x <
    // following->x.
    const float span = following->x - start->x;
    // Two points at one x: the step is taken at once.
    if (span == 0.0f)
        return following->y;
    return start->y + (following->y - start->y) * (x - start->x) / span;
}

void PUDynamicAttributeCurved::copyTo(PUDynamicAttribute* dynamicAttribute)
{
    // Copying onto itself is refused, because insert must not be given iterators into the vector
    // it grows.
    if (dynamicAttribute == nullptr || dynamicAttribute->getType() != _type || dynamicAttribute == this)
        return;
    auto* target = static_cast<PUDynamicAttributeCurved*>(dynamicAttribute);
    target->_interpolationType = _interpolationType;
    target->_spline = _spline;
    target->_range = _range;
    // Appended to what the target already holds: two points there and three here make five, which
    // the next call sorts into one curve.
    target->_controlPoints.insert(target->_controlPoints.end(), _controlPoints.begin(), _controlPoints.end());
    target->prepareControlPoints();
}

RefPtr<PUDynamicAttribute> PUDynamicAttributeCurved::clone()
{
    auto copy = RefPtr<PUDynamicAttribute>::adopt(new PUDynamicAttributeCurved(_interpolationType));
    copyTo(copy.get());
    return copy;
}

void PUDynamicAttributeCurved::addControlPoint(float x, float y)
{
    _controlPoints.emplace_back(x, y);
}

void PUDynamicAttributeCurved::prepareControlPoints()
{
    if (_controlPoints.empty())
        return;
    // Both the linear search and the range need ascending x: points at 2, 8 and 5 become 2, 5, 8
    // with range 6. Points sharing an x may end up in either order.
    std::sort(_controlPoints.begin(), _controlPoints.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    _range = _controlPoints.back().x - _controlPoints.front().x;
    if (_interpolationType == PUInterpolationType::IT_SPLINE)
    {
        _spline.clear();
        for (const Vec2& point : _controlPoints)
            _spline.addPoint(Vec3(point.x, point.y, 0.0f));
    }
}

// ---- Oscillate ------------------------------------------------------------------------------------------

float PUDynamicAttributeOscillate::getValue(float x)
{
    switch (_oscillationType)
    {
    case PUOscillationType::OSCT_SINE:
        // Base 1 and amplitude 2 at a quarter turn give 3.
        return static_cast<float>(static_cast<double>(_base) +
                                  static_cast<double>(_amplitude) * oscillationSine(_frequency, x, _phase));
    case PUOscillationType::OSCT_SQUARE:
    {
        float s = static_cast<float>(oscillationSine(_frequency, x, _phase));
        if (std::fabs(s) < 0.00001f)
            s = s > 0.0f ? 1.0f : -1.0f;
        return _base + _amplitude * s;
    }
    }
    return 0.0f;
}

void PUDynamicAttributeOscillate::copyTo(PUDynamicAttribute* dynamicAttribute)
{
    if (dynamicAttribute == nullptr || dynamicAttribute->getType() != _type)
        return;
    auto* target = static_cast<PUDynamicAttributeOscillate*>(dynamicAttribute);
    target->_oscillationType = _oscillationType;
    target->_frequency = _frequency;
    target->_phase = _phase;
    target->_base = _base;
    target->_amplitude = _amplitude;
}

RefPtr<PUDynamicAttribute> PUDynamicAttributeOscillate::clone()
{
    auto copy = RefPtr<PUDynamicAttribute>::adopt(new PUDynamicAttributeOscillate());
    copyTo(copy.get());
    return copy;
}

// ---- Translation ----------------------------------------------------------------------------------------

void PUDynamicAttributeTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    if (object->name == puKeyword("dyn_random"))
        _dynamicAttribute = RefPtr<PUDynamicAttribute>::adopt(new PUDynamicAttributeRandom());
    else if (object->name == puKeyword("dyn_curved_linear") || object->name == puKeyword("dyn_curved_spline"))
        _dynamicAttribute = RefPtr<PUDynamicAttribute>::adopt(new PUDynamicAttributeCurved());
    else if (object->name == puKeyword("dyn_oscillate"))
        _dynamicAttribute = RefPtr<PUDynamicAttribute>::adopt(new PUDynamicAttributeOscillate());
    else
        _dynamicAttribute = PUDynamicAttributeFixed::make(0.0f);
    // Set by now whatever the name was, as other names fall back to a fixed 0. A fixed attribute
    // matches no branch below, so its properties are ignored.
    PUDynamicAttribute* attribute = _dynamicAttribute.get();
    const PUDynamicAttributeType kind = attribute->getType();

    puTranslateChildren(
        compiler, object,
        [&](PUPropertyAbstractNode* property)
        {
            const std::string& name = property->name;
            float value = 0.0f;
            const auto readReal = [&](std::string_view keyword)
            {
                // The order matters: values.front() is reached only once checkProperty has
                // accepted the property.
                return checkProperty(compiler, property, keyword, PUValueType::Real) &&
                       readFloat(property->values.front().get(), value);
            };
            if (kind == PUDynamicAttributeType::DAT_RANDOM)
            {
                auto* random = static_cast<PUDynamicAttributeRandom*>(attribute);
                // The setter runs only after a good read, so a rejected value leaves the attribute
                // as it was.
                if (name == puKeyword("min") && readReal(name))
                    random->setMin(value);
                else if (name == puKeyword("max") && readReal(name))
                    random->setMax(value);
            }
            else if (kind == PUDynamicAttributeType::DAT_CURVED)
            {
                Vec2 point;
                if (name == puKeyword("control_point") &&
                    readVec2(property->values.begin(), property->values.end(), point, 2))
                    static_cast<PUDynamicAttributeCurved*>(attribute)->addControlPoint(point.x, point.y);
            }
            else if (kind == PUDynamicAttributeType::DAT_OSCILLATE)
            {
                auto* oscillate = static_cast<PUDynamicAttributeOscillate*>(attribute);
                std::string word;
                if (name == puKeyword("oscillate_frequency") && readReal(name))
                    oscillate->setFrequency(value);
                else if (name == puKeyword("oscillate_phase") && readReal(name))
                    oscillate->setPhase(value);
                else if (name == puKeyword("oscillate_base") && readReal(name))
                    oscillate->setBase(value);
                else if (name == puKeyword("oscillate_amplitude") && readReal(name))
                    oscillate->setAmplitude(value);
                else if (name == puKeyword("oscillate_type") && property->values.size() == 1 &&
                         readString(property->values.front().get(), word))
                {
                    if (word == puKeyword("sine"))
                        oscillate->setOscillationType(PUOscillationType::OSCT_SINE);
                    else if (word == puKeyword("square"))
                        oscillate->setOscillationType(PUOscillationType::OSCT_SQUARE);
                }
            }
        });
    node->context = attribute;
}

RefPtr<PUDynamicAttribute> PUDynamicAttributeTranslator::translateNested(PUScriptCompiler* compiler,
                                                                         PUAbstractNode* node)
{
    PUDynamicAttributeTranslator translator;
    translator.translate(compiler, node);
    // The bare pointer is taken back off the node, since from here the returned reference is what
    // hands the attribute on.
    if (node != nullptr)
        node->context = nullptr;
    return translator._dynamicAttribute;
}

RefPtr<PUDynamicAttribute> PUDynamicAttributeTranslator::fixedFromProperty(PUScriptCompiler* compiler,
                                                                           PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    float value = 0.0f;
    // The property's own name is passed as the keyword, so it is the value that gets tested, not
    // the name. The null result tells a failed read from a real 0.
    if (!checkProperty(compiler, property, property != nullptr ? property->name : std::string_view(),
                       PUValueType::Real) ||
        !readFloat(property->values.front().get(), value))
        return nullptr;
    return PUDynamicAttributeFixed::make(value);
}

} // namespace kiln
