/*
 * Affectors that change the position, direction, orientation, size or colour of particles,
 * followed by the translators that set them up from script properties. Several work in passes: a
 * pre-update step decides or averages, the per-particle step applies the result, and a post-update
 * step clears the decision. Others chain particles, each one being placed or turned relative to
 * the one handled before it, so the order of the particles matters and the first-particle hook
 * must restart the chain. Each copyAttributesTo lets the base class copy first and then adds its
 * own settings when the target has the matching type.
 */
#include "extensions/particle3d/PUMotionAffectors.h"

#include <algorithm>
#include <cmath>

#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

namespace
{

Vec4 lerp(const Vec4& from, const Vec4& to, float t)
{
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
            from.w + (to.w - from.w) * t};
}

// The life fraction of a particle, 1 for one made with no life at all.
float lifeFraction(const PUParticle3D* particle)
{
    // With a total of 4 and 1 left, the fraction is 0.75.
    const float total = particle->totalTimeToLive;
    return total != 0.0f ? (total - particle->timeToLive) / total : 1.0f;
}

// Counts time towards a step; true when the step was passed (the count then drops back within one step).
// A step of 0 or less passes every time.
bool stepPassed(float& count, float step, bool manySteps)
{
    // Reaching the step exactly is not enough; the count must go beyond it.
    if (!(count > step))
        return false;
    if (!(step > 0.0f))
    {
        count = 0.0f;
        return true;
    }
    if (!manySteps)
    {
        // Only one step is taken off, so a long frame is worked off over several calls: 1.2 with a
        // step of 0.5 leaves 0.7, which passes again next time.
        count -= step;
        return true;
    }
    // All whole steps are taken off at once: 1.2 with a step of 0.5 leaves 0.2. An exact multiple
    // leaves 0 and is raised to a full step, so 1.0 becomes 0.5 and the next positive time passes
    // again.
    count -= step * std::floor(count / step);
    if (count <= 0.0f)
        count += step;
    count = std::min(count, step);
    return true;
}

} // namespace

// ---- Align ----------------------------------------------------------------------------------------------

PUAlignAffector* PUAlignAffector::create()
{
    return puAutoreleased(new PUAlignAffector());
}

void PUAlignAffector::onFirstParticle(PUParticle3D* particle, float)
{
    // The first particle is its own predecessor, so when it is affected next its offset is zero.
    _previousParticle = PUParticleRef(particle);
}

void PUAlignAffector::affectParticle(PUParticle3D* particle, float)
{
    // The reference may yield null, in which case a zero offset is used instead of a stale
    // position.
    const PUParticle3D* previous = _previousParticle.get();
    const Vec3 towards = previous != nullptr ? previous->position - particle->position : Vec3();
    // The height becomes the distance to the previous particle, so that the particle spans the
    // gap; width and depth stay as they are.
    if (_resize)
        particle->setOwnDimensions(particle->width, towards.length(), particle->depth);
    const Vec3 direction = puNormalised(towards);
    // The unit direction is stored in x, y and z of the orientation, and w keeps its value.
    // Readers of this orientation must not take it for a normalised rotation.
    particle->orientation.x = direction.x;
    particle->orientation.y = direction.y;
    particle->orientation.z = direction.z;
    _previousParticle = PUParticleRef(particle);
}

void PUAlignAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    if (auto* align = dynamic_cast<PUAlignAffector*>(affector); align != nullptr)
        align->_resize = _resize;
}

// ---- Colour ---------------------------------------------------------------------------------------------

PUColorAffector* PUColorAffector::create()
{
    return puAutoreleased(new PUColorAffector());
}

void PUColorAffector::addColor(float timeFraction, const Vec4& color)
{
    // A NaN key would break the ordering of the map, so it is stored as 0. A second colour for the
    // same time replaces the first.
    _colorMap[std::isnan(timeFraction) ? 0.0f : timeFraction] = color;
}

void PUColorAffector::affectParticle(PUParticle3D* particle, float)
{
    if (_colorMap.empty())
        return;
    const float t = lifeFraction(particle);
    // upper_bound finds the first key after t, and one step back gives the last key at or before
    // it. With keys 0, 0.5 and 1 and t = 0.75, the pair is 0.5 and 1 and the blend factor is 0.5.
    // From the last key on there is no second one, and its colour is held. Keys in the map are
    // distinct, so the division has a non-zero divisor.
    auto first = _colorMap.upper_bound(t);
    if (first != _colorMap.begin())
        first = std::prev(first);
    const auto second = std::next(first);
    const Vec4 color = second == _colorMap.end() ? first->second
                                                 : lerp(first->second, second->second,
                                                        (t - first->first) / (second->first - first->first));
    if (_colorOperation == ColorOperation::CAO_SET)
    {
        particle->color = color;
        return;
    }
    // The product starts from the initial colour, not the current one, so repeated updates don't
    // compound: 0.5 on an initial 0.8 stays 0.4 however often it is applied.
    const Vec4& initial = particle->initialColor;
    particle->color =
        Vec4(color.x * initial.x, color.y * initial.y, color.z * initial.z, color.w * initial.w);
}

void PUColorAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* colour = dynamic_cast<PUColorAffector*>(affector);
    if (colour == nullptr)
        return;
    if (colour != this)
        colour->_colorMap = _colorMap;
    colour->_colorOperation = _colorOperation;
}

// ---- Flock centering ------------------------------------------------------------------------------------

PUFlockCenteringAffector* PUFlockCenteringAffector::create()
{
    return puAutoreleased(new PUFlockCenteringAffector());
}

void PUFlockCenteringAffector::preUpdateAffector(float)
{
    // The average comes from the positions summed during the previous pass, so the centre lags one
    // update behind. When that pass had no particles, as at the start, the affector's own position
    // is the centre and a division by zero is avoided.
    _average = _count == 0.0f ? getDerivedPosition() : _sum / _count;
    _sum = Vec3();
    _count = 0.0f;
}

void PUFlockCenteringAffector::affectParticle(PUParticle3D* particle, float deltaTime)
{
    _sum += particle->position;
    _count += 1.0f;
    // The pull grows with the distance: a particle 2 units from the centre gains 1 unit of
    // direction with a time step of 0.5.
    particle->direction += (_average - particle->position) * deltaTime;
}

void PUFlockCenteringAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* flock = dynamic_cast<PUFlockCenteringAffector*>(affector);
    if (flock == nullptr || flock == this)
        return;
    // The running totals are copied too, so the copy's next update starts from the same centre.
    flock->_sum = _sum;
    flock->_average = _average;
    flock->_count = _count;
}

// ---- Line -----------------------------------------------------------------------------------------------

PULineAffector* PULineAffector::create()
{
    return puAutoreleased(new PULineAffector());
}

void PULineAffector::setMaxDeviation(float maxDeviation)
{
    _maxDeviation = maxDeviation;
    // The length of the scale vector is used, so even a scale of 1, 1, 1 multiplies by about 1.732
    // and a deviation of 10 becomes 17.32.
    _scaledMaxDeviation = maxDeviation * _affectorScale.length();
}

void PULineAffector::setDrift(float drift)
{
    _drift = drift;
    // Kept beside the drift for the blend in affectParticle; the two must add up to 1, so change
    // them only together.
    _oneMinusDrift = 1.0f - drift;
}

void PULineAffector::notifyRescaled(const Vec3& scale)
{
    // Worked out from the unscaled deviation, so repeated rescaling does not pile up.
    _scaledMaxDeviation = _maxDeviation * scale.length();
}

void PULineAffector::preUpdateAffector(float deltaTime)
{
    if (_technique == nullptr)
        return;
    // Time counts only while something is alive; an empty system doesn't save up steps.
    if (_technique->getAliveParticleCount() >= 1)
    {
        _timeSinceLastUpdate += deltaTime;
        // The flag is only raised here; postUpdateAffector lowers it once all particles have had
        // their turn.
        if (stepPassed(_timeSinceLastUpdate, _timeStep, true))
            _update = true;
    }
    // Runs on each update that has a technique, whether or not a step was passed, so that the end
    // keeps up with the rotation.
    _technique->applyRotationOffset(_end);
}

void PULineAffector::onFirstParticle(PUParticle3D*, float)
{
    _first = true;
}

void PULineAffector::affectParticle(PUParticle3D* particle, float)
{
    // Done for each particle, moved or not, because the start position must follow the rotation
    // even between steps.
    if (_technique != nullptr)
        _technique->applyRotationOffset(particle->initialPosition);
    // On a step, the random test leaves part of the particles where they are, and the first
    // particle is never displaced, which pins the start of the line. The draw comes before the
    // test of _first, so swapping them would change the sequence of random numbers.
    if (_update && PURandom::uniform() > 0.5f && !_first)
    {
        // Separate variables fix the order of the draws; the order in which constructor arguments
        // are evaluated is not defined by the language.
        const float x = PURandom::symmetric();
        const float y = PURandom::symmetric();
        const float z = PURandom::symmetric();
        // The cross product with _end is at right angles to it, so the displacement goes sideways
        // from the line whatever the random vector is.
        const Vec3 sideways = puNormalised(puCross(_end, Vec3(x, y, z)));
        const float distance = _scaledMaxDeviation * PURandom::uniform();
        // Drift is the share of the new target. With a drift of 0.25, a target of 8 and a current
        // coordinate of 4, the result is 5.
        particle->position =
            (particle->initialPosition + sideways * distance) * _drift + particle->position * _oneMinusDrift;
        if (_technique != nullptr)
            _technique->applyRotationOffset(particle->position);
    }
    // Cleared outside the condition, so the first particle uses up the flag even when no step is
    // due.
    _first = false;
}

void PULineAffector::postUpdateAffector(float)
{
    _update = false;
}

void PULineAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* line = dynamic_cast<PULineAffector*>(affector);
    if (line == nullptr || line == this)
        return;
    line->_maxDeviation = _maxDeviation;
    line->_end = _end;
    line->_timeStep = _timeStep;
    line->_drift = _drift;
    line->_oneMinusDrift = _oneMinusDrift;
    // Computed with the target's own scale, as it stands after the base class has copied, instead
    // of taking over this affector's scaled value.
    line->_scaledMaxDeviation = _maxDeviation * line->_affectorScale.length();
}

// ---- Particle follower ----------------------------------------------------------------------------------

PUParticleFollower* PUParticleFollower::create()
{
    return puAutoreleased(new PUParticleFollower());
}

void PUParticleFollower::onFirstParticle(PUParticle3D*, float)
{
    _first = true;
}

void PUParticleFollower::affectParticle(PUParticle3D* particle, float)
{
    // The first particle leads and is not moved; it only supplies the position for the next.
    if (!_first)
    {
        const Vec3 behind = particle->position - _previousPosition;
        const float distance = behind.length();
        const float scale = (_affectorScale.x + _affectorScale.y + _affectorScale.z) * 0.3333f;
        const float minimum = _minDistance * scale;
        // Only distances between the two limits are shortened, down to the minimum; nearer and
        // farther particles stay put. With limits 10 and 100 and a scale of 1, 1, 1, the factor is
        // 0.9999 and a particle 50 away is drawn in to 9.999.
        if (distance > minimum && distance < scale * _maxDistance)
            particle->position = _previousPosition + behind * (minimum / distance);
    }
    // Stored after the move, so the next particle follows the corrected position.
    _previousPosition = particle->position;
    _first = false;
}

void PUParticleFollower::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* follower = dynamic_cast<PUParticleFollower*>(affector);
    if (follower == nullptr || follower == this)
        return;
    follower->_minDistance = _minDistance;
    follower->_maxDistance = _maxDistance;
}

// ---- Path follower --------------------------------------------------------------------------------------

PUPathFollower* PUPathFollower::create()
{
    return puAutoreleased(new PUPathFollower());
}

void PUPathFollower::affectParticle(PUParticle3D* particle, float deltaTime)
{
    const float total = particle->totalTimeToLive;
    // A particle without a life has no path to run.
    if (_spline.getNumPoints() == 0 || !(total > 0.0f))
        return;
    // The fractions of life at the start and end of this update select two points on the spline.
    // With a total of 4, 3 left and a time step of 0.5, they are 0.25 and 0.375.
    const float age = total - particle->timeToLive;
    const float from = age / total;
    // The cap keeps the last update from running past the end of the spline.
    const float to = std::fmin((age + deltaTime) / total, 1.0f);
    // Only the difference of the two points is added, so the path is relative to wherever the
    // particle is, and movement from other sources is kept.
    particle->position += puMultiply(_spline.interpolate(to) - _spline.interpolate(from), _affectorScale);
}

void PUPathFollower::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* path = dynamic_cast<PUPathFollower*>(affector);
    if (path == nullptr || path == this)
        return;
    // Cleared first because addPoint appends to what the target already has. The test for this
    // above matters here, since copying onto itself would wipe the points.
    path->_spline.clear();
    for (unsigned short i = 0; i < _spline.getNumPoints(); ++i)
        path->_spline.addPoint(_spline.getPoint(i));
}

// ---- Randomiser -----------------------------------------------------------------------------------------

PURandomiser* PURandomiser::create()
{
    return puAutoreleased(new PURandomiser());
}

void PURandomiser::setTimeStep(float timeStep)
{
    _timeStep = timeStep;
    // The count starts full, so the first update with time elapsed and a live particle passes the
    // step without waiting.
    _timeSinceLastUpdate = timeStep;
}

void PURandomiser::preUpdateAffector(float deltaTime)
{
    if (_technique == nullptr || _technique->getAliveParticleCount() < 1)
        return;
    _timeSinceLastUpdate += deltaTime;
    // Takes off one step per update, so time saved up by a long frame triggers further updates in
    // a row.
    if (stepPassed(_timeSinceLastUpdate, _timeStep, false))
        _update = true;
}

void PURandomiser::affectParticle(PUParticle3D* particle, float)
{
    if (!_update)
        return;
    // Deviations of the direction are not scaled and reach frozen particles too; deviations of the
    // position follow the affector scale and skip frozen ones.
    if (_randomDirection)
    {
        const float x = _maxDeviationX * PURandom::symmetric();
        const float y = _maxDeviationY * PURandom::symmetric();
        const float z = _maxDeviationZ * PURandom::symmetric();
        particle->direction += Vec3(x, y, z);
    }
    else if (!particle->frozen)
    {
        const float x = _affectorScale.x * _maxDeviationX * PURandom::symmetric();
        const float y = _affectorScale.y * _maxDeviationY * PURandom::symmetric();
        const float z = _affectorScale.z * _maxDeviationZ * PURandom::symmetric();
        particle->position += Vec3(x, y, z);
    }
}

void PURandomiser::postUpdateAffector(float)
{
    _update = false;
}

void PURandomiser::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* randomiser = dynamic_cast<PURandomiser*>(affector);
    if (randomiser == nullptr || randomiser == this)
        return;
    randomiser->_maxDeviationX = _maxDeviationX;
    randomiser->_maxDeviationY = _maxDeviationY;
    randomiser->_maxDeviationZ = _maxDeviationZ;
    randomiser->_randomDirection = _randomDirection;
    // The setter is used so that the copy's count starts full as well.
    randomiser->setTimeStep(_timeStep);
}

// ---- Velocity matching ----------------------------------------------------------------------------------

PUVelocityMatchingAffector* PUVelocityMatchingAffector::create()
{
    return puAutoreleased(new PUVelocityMatchingAffector());
}

void PUVelocityMatchingAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    if (auto* matching = dynamic_cast<PUVelocityMatchingAffector*>(affector); matching != nullptr)
        matching->_radius = _radius;
}

// ---- Translators ----------------------------------------------------------------------------------------

bool PUAlignAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* align = parentContext<PUAlignAffector>(node);
    // Either of the two names is accepted. Returning false reports the property as not handled,
    // while a known name with an unreadable value returns true and leaves the setting alone.
    if (property == nullptr || align == nullptr ||
        !isNamed(property, puKeyword("resize"), puKeyword("align_aff_resize")))
        return false;
    bool resize = false;
    if (boolValue(property, resize))
        align->setResize(resize);
    return true;
}

bool PUColorAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* colour = parentContext<PUColorAffector>(node);
    if (property == nullptr || colour == nullptr)
        return false;
    if (isNamed(property, puKeyword("time_colour"), puKeyword("colour_aff_time_colour")))
    {
        // The values are the time, then red, green, blue and an optional alpha. The upper bound
        // also keeps the loop below within its five slots. With another count the property is
        // accepted but adds no colour.
        if (!hasValueCountBetween(property, 4, 5))
            return true;
        // A value that is no number leaves its place at 0.
        float values[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        for (std::size_t i = 0; i < property->values.size(); ++i)
            readFloat(property->values[i].get(), values[i]);
        // With four values the alpha stays 0: 0.5 1 0 0 stores red with alpha 0 at half of the
        // life.
        colour->addColor(values[0], Vec4(values[1], values[2], values[3], values[4]));
        return true;
    }
    if (isNamed(property, puKeyword("colour_operation")))
    {
        std::string word;
        if (!stringValue(property, word))
            return true;
        // Unlike a value that is no string, an unknown word is reported as not handled.
        if (word == puKeyword("set"))
            colour->setColorOperation(PUColorAffector::ColorOperation::CAO_SET);
        else if (word == puKeyword("multiply"))
            colour->setColorOperation(PUColorAffector::ColorOperation::CAO_MULTIPLY);
        else
            return false;
        return true;
    }
    return false;
}

bool PULineAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* line = parentContext<PULineAffector>(node);
    if (property == nullptr || line == nullptr)
        return false;
    float value = 0.0f;
    if (isNamed(property, puKeyword("max_deviation"), puKeyword("line_aff_max_deviation")))
    {
        // Goes through the setter, which also refreshes the scaled deviation.
        if (realValue(property, value))
            line->setMaxDeviation(value);
        return true;
    }
    if (isNamed(property, puKeyword("time_step"), puKeyword("line_aff_time_step")))
    {
        if (realValue(property, value))
            line->setTimeStep(value);
        return true;
    }
    if (isNamed(property, puKeyword("end"), puKeyword("line_aff_end")))
    {
        Vec3 end;
        if (vec3Value(property, end))
            line->setEnd(end);
        return true;
    }
    if (isNamed(property, puKeyword("drift"), puKeyword("line_aff_drift")))
    {
        // The setter also updates the complement used in the blend.
        if (realValue(property, value))
            line->setDrift(value);
        return true;
    }
    return false;
}

bool PUParticleFollowerTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* follower = parentContext<PUParticleFollower>(node);
    if (property == nullptr || follower == nullptr)
        return false;
    float distance = 0.0f;
    if (isNamed(property, puKeyword("min_distance"), puKeyword("follower_min_distance")))
    {
        if (realValue(property, distance))
            follower->setMinDistance(distance);
        return true;
    }
    if (isNamed(property, puKeyword("max_distance"), puKeyword("follower_max_distance")))
    {
        if (realValue(property, distance))
            follower->setMaxDistance(distance);
        return true;
    }
    return false;
}

bool PUPathFollowerTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* path = parentContext<PUPathFollower>(node);
    if (property == nullptr || path == nullptr || !isNamed(property, puKeyword("path_follower_point")))
        return false;
    Vec3 point;
    // Each occurrence of the property appends one point, so the order in the script is the order
    // along the path.
    if (vec3Value(property, point))
        path->addPoint(point);
    return true;
}

bool PURandomiserTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* randomiser = parentContext<PURandomiser>(node);
    if (property == nullptr || randomiser == nullptr)
        return false;
    float value = 0.0f;
    if (isNamed(property, puKeyword("max_deviation_x"), puKeyword("rand_aff_max_deviation_x")))
    {
        if (realValue(property, value))
            randomiser->setMaxDeviationX(value);
        return true;
    }
    if (isNamed(property, puKeyword("max_deviation_y"), puKeyword("rand_aff_max_deviation_y")))
    {
        if (realValue(property, value))
            randomiser->setMaxDeviationY(value);
        return true;
    }
    if (isNamed(property, puKeyword("max_deviation_z"), puKeyword("rand_aff_max_deviation_z")))
    {
        if (realValue(property, value))
            randomiser->setMaxDeviationZ(value);
        return true;
    }
    if (isNamed(property, puKeyword("time_step"), puKeyword("rand_aff_time_step")))
    {
        // This also refills the count, so the first step comes at once whatever interval is given.
        if (realValue(property, value))
            randomiser->setTimeStep(value);
        return true;
    }
    if (isNamed(property, puKeyword("use_direction"), puKeyword("rand_aff_direction")))
    {
        bool direction = false;
        if (boolValue(property, direction))
            randomiser->setRandomDirection(direction);
        return true;
    }
    return false;
}

bool PUVelocityMatchingAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* matching = parentContext<PUVelocityMatchingAffector>(node);
    if (property == nullptr || matching == nullptr ||
        !isNamed(property, puKeyword("radius"), puKeyword("velocity_matching_radius")))
        return false;
    float radius = 0.0f;
    if (realValue(property, radius))
        matching->setRadius(radius);
    return true;
}

} // namespace kiln
