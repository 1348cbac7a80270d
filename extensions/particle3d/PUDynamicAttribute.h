#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "extensions/particle3d/PUScriptTranslator.h"

namespace kiln
{

// A cubic Hermite spline through 3D points, with tangents worked out from the neighbours (wrapping round
// when the first and last points coincide). A plain value.
class PUHermiteSpline
{
public:
    PUHermiteSpline();

    // Appends the point (and recomputes the tangents when they are automatic).
    void addPoint(const Vec3& point);
    const Vec3& getPoint(unsigned short index) const;
    unsigned short getNumPoints() const;
    void clear();
    void setAutoCalculate(bool autoCalculate) { _autoCalc = autoCalculate; }
    bool isAutoCalculate() const { return _autoCalc; }
    void recalculateTangents();
    // The point at t of the whole spline (t = 1 is the last point); zero without points.
    Vec3 interpolate(float t) const;
    // The point at t of one segment; zero without points, the last point past the last segment.
    Vec3 interpolate(unsigned int fromIndex, float t) const;

private:
    bool _autoCalc = true;
    std::vector<Vec3> _points;
    std::vector<Vec3> _tangents;
    Mat4 _coeffs;
};

enum class PUDynamicAttributeType : std::int32_t
{
    DAT_FIXED = 0,
    DAT_RANDOM = 1,
    DAT_CURVED = 2,
    DAT_OSCILLATE = 3,
};

// A float setting that may vary with a parameter x: fixed, random, curved or oscillating. A component
// owns its attributes alone (copies are clones).
class PUDynamicAttribute : public Ref
{
public:
    virtual float getValue(float x = 0.0f) = 0;
    // The parameters into a target of the same kind; nothing for another kind or null.
    virtual void copyTo(PUDynamicAttribute* dynamicAttribute) = 0;
    // A new attribute of the same kind and parameters; the caller holds its one reference.
    [[nodiscard]] virtual RefPtr<PUDynamicAttribute> clone() = 0;

    PUDynamicAttributeType getType() const { return _type; }

protected:
    explicit PUDynamicAttribute(PUDynamicAttributeType type) : _type(type) {}

    PUDynamicAttributeType _type;
};

class PUDynamicAttributeFixed : public PUDynamicAttribute
{
public:
    explicit PUDynamicAttributeFixed(float value = 0.0f)
        : PUDynamicAttribute(PUDynamicAttributeType::DAT_FIXED), _value(value)
    {
    }
    [[nodiscard]] static RefPtr<PUDynamicAttribute> make(float value);

    float getValue(float x = 0.0f) override;
    void copyTo(PUDynamicAttribute* dynamicAttribute) override;
    [[nodiscard]] RefPtr<PUDynamicAttribute> clone() override;
    virtual void setValue(float value) { _value = value; }

private:
    float _value;
};

// min + (max − min) × w, a new draw of the engine stream each time; x is ignored.
class PUDynamicAttributeRandom : public PUDynamicAttribute
{
public:
    PUDynamicAttributeRandom() : PUDynamicAttribute(PUDynamicAttributeType::DAT_RANDOM) {}

    float getValue(float x = 0.0f) override;
    void copyTo(PUDynamicAttribute* dynamicAttribute) override;
    [[nodiscard]] RefPtr<PUDynamicAttribute> clone() override;
    void setMin(float minimum) { _min = minimum; }
    float getMin() const { return _min; }
    void setMax(float maximum) { _max = maximum; }
    float getMax() const { return _max; }

private:
    float _min = 0.0f;
    float _max = 0.0f;
};

enum class PUInterpolationType : std::int32_t
{
    IT_LINEAR = 0,
    IT_SPLINE = 1,
};

// A curve through control points (x, y): linear between neighbours, held after the last point and
// extrapolated before the first; the spline kind follows the Hermite spline of the sorted points.
class PUDynamicAttributeCurved : public PUDynamicAttribute
{
public:
    explicit PUDynamicAttributeCurved(PUInterpolationType interpolation = PUInterpolationType::IT_LINEAR)
        : PUDynamicAttribute(PUDynamicAttributeType::DAT_CURVED), _interpolationType(interpolation)
    {
    }

    float getValue(float x = 0.0f) override;
    // Appends the control points to the target's, then prepares the target.
    void copyTo(PUDynamicAttribute* dynamicAttribute) override;
    [[nodiscard]] RefPtr<PUDynamicAttribute> clone() override;
    // Appended in call order; nothing is sorted here.
    virtual void addControlPoint(float x, float y);
    // Sorts the points by x, measures the range and rebuilds the spline of the spline kind.
    void prepareControlPoints();
    const std::vector<Vec2>& getControlPoints() const { return _controlPoints; }
    PUInterpolationType getInterpolationType() const { return _interpolationType; }
    float getRange() const { return _range; }

private:
    float _range = 0.0f;
    PUHermiteSpline _spline;
    PUInterpolationType _interpolationType;
    std::vector<Vec2> _controlPoints;
};

enum class PUOscillationType : std::int32_t
{
    OSCT_SINE = 0,
    OSCT_SQUARE = 1,
};

// base + amplitude × sin(2π × frequency × x + phase); the square kind pushes the zero crossings to ±1.
class PUDynamicAttributeOscillate : public PUDynamicAttribute
{
public:
    PUDynamicAttributeOscillate() : PUDynamicAttribute(PUDynamicAttributeType::DAT_OSCILLATE) {}

    float getValue(float x = 0.0f) override;
    void copyTo(PUDynamicAttribute* dynamicAttribute) override;
    [[nodiscard]] RefPtr<PUDynamicAttribute> clone() override;
    void setOscillationType(PUOscillationType type) { _oscillationType = type; }
    PUOscillationType getOscillationType() const { return _oscillationType; }
    void setFrequency(float frequency) { _frequency = frequency; }
    void setPhase(float phase) { _phase = phase; }
    void setBase(float base) { _base = base; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }

private:
    PUOscillationType _oscillationType = PUOscillationType::OSCT_SINE;
    float _frequency = 1.0f;
    float _phase = 0.0f;
    float _base = 0.0f;
    float _amplitude = 1.0f;
};

// A clone of an attribute that may be null.
inline RefPtr<PUDynamicAttribute> puCloneAttribute(const RefPtr<PUDynamicAttribute>& attribute)
{
    return attribute ? attribute->clone() : RefPtr<PUDynamicAttribute>();
}

// Evaluates an attribute that may be null.
class PUDynamicAttributeEvaluator
{
public:
    static float evaluate(PUDynamicAttribute* dynamicAttribute, float x, float defaultValue)
    {
        return dynamicAttribute != nullptr ? dynamicAttribute->getValue(x) : defaultValue;
    }
};

// Builds an attribute from an object whose class word is a setting's keyword and whose name is the kind
// ("dyn_random", "dyn_curved_linear", "dyn_curved_spline", "dyn_oscillate"; anything else a fixed 0).
// The attribute is left as the node's context and held by the translator until the caller takes it.
class PUDynamicAttributeTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    // The attribute of the last translation.
    const RefPtr<PUDynamicAttribute>& getDynamicAttribute() const { return _dynamicAttribute; }

    // Translates a nested attribute object with a fresh translator and returns the attribute made.
    [[nodiscard]] static RefPtr<PUDynamicAttribute> translateNested(PUScriptCompiler* compiler,
                                                                    PUAbstractNode* node);
    // A property of one real as a fixed attribute, or null when the check or reading fails.
    [[nodiscard]] static RefPtr<PUDynamicAttribute> fixedFromProperty(PUScriptCompiler* compiler,
                                                                      PUAbstractNode* node);

private:
    RefPtr<PUDynamicAttribute> _dynamicAttribute;
};

// A setting given as one number (a fixed attribute) or as a nested attribute object, for a property or
// object named by one of the keywords: the attribute goes to the setter. True for a node of the name
// (also when its value was malformed and nothing was set), false for any other node.
template <typename Setter>
bool puTranslateAttribute(PUScriptCompiler* compiler, PUAbstractNode* node, Setter&& setter,
                          std::string_view first, std::string_view second = {})
{
    RefPtr<PUDynamicAttribute> attribute;
    if (PUPropertyAbstractNode* property = asProperty(node))
    {
        if (!isNamed(property, first, second))
            return false;
        attribute = PUDynamicAttributeTranslator::fixedFromProperty(compiler, property);
    }
    else if (PUObjectAbstractNode* object = asObject(node))
    {
        if (!isNamed(object, first, second))
            return false;
        attribute = PUDynamicAttributeTranslator::translateNested(compiler, object);
    }
    else
    {
        return false;
    }
    if (attribute)
        setter(std::move(attribute));
    return true;
}

} // namespace kiln
