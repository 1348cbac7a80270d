/*
 * Implements the particle record and the checked reference to it. Constructor and destructor keep
 * a set of living records, and each emission gives a record a new serial; PUParticleRef::get uses
 * both to tell whether its particle is still the one it was taken from.
 */
#include "extensions/particle3d/PUParticle3D.h"

#include <algorithm>
#include <unordered_set>

#include "extensions/particle3d/PUBehaviour.h"
#include "extensions/particle3d/PUEmitter.h"
#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

namespace
{

// Main thread only, like the records themselves.
std::unordered_set<const PUParticle3D*>& liveRecords()
{
    static std::unordered_set<const PUParticle3D*> records;
    return records;
}

std::uint64_t s_nextSerial = 0;

} // namespace

PUParticle3D::PUParticle3D()
{
    liveRecords().insert(this);
}

PUParticle3D::~PUParticle3D()
{
    liveRecords().erase(this);
}

void PUParticle3D::copyBehaviourTemplates(const std::vector<RefPtr<PUBehaviour>>& templates)
{
    for (const auto& behaviourTemplate : templates)
        behaviours.emplace_back(behaviourTemplate->clone());
}

void PUParticle3D::setOwnDimensions(float newWidth, float newHeight, float newDepth)
{
    ownDimensions = true;
    if (newWidth != 0.0f)
        width = newWidth;
    if (newHeight != 0.0f)
        height = newHeight;
    if (newDepth != 0.0f)
        depth = newDepth;
    calculateBoundingSphereRadius();
}

void PUParticle3D::calculateBoundingSphereRadius()
{
    radius = 0.5f * std::max({width, height, depth});
}

float PUParticle3D::calculateVelocity() const
{
    // A zero length is replaced by 1 to avoid dividing by zero. With an initial velocity of 100, a
    // direction of length 2 and a scaled length of 1 the result is 200.
    const float scaled = initialScaledDirectionLength != 0.0f ? initialScaledDirectionLength : 1.0f;
    return initialVelocity * direction.length() / scaled;
}

PUEmitter* PUParticle3D::getEmitterEntity() const
{
    return particleType == PUEmitsType::EMITTER ? static_cast<PUEmitter*>(entity.get()) : nullptr;
}

PUParticleSystem3D* PUParticle3D::getTechniqueEntity() const
{
    return particleType == PUEmitsType::TECHNIQUE ? static_cast<PUParticleSystem3D*>(entity.get()) : nullptr;
}

void PUParticle3D::markEmission()
{
    // Incremented first, so 0 remains the serial of a record never emitted.
    _serial = ++s_nextSerial;
}

bool PUParticle3D::isLiveRecord(const PUParticle3D* record)
{
    return liveRecords().contains(record);
}

PUParticle3D* PUParticleRef::get() const
{
    // The address must be looked up before the serial is read, since a deleted record cannot be
    // dereferenced.
    if (_particle == nullptr || !PUParticle3D::isLiveRecord(_particle) ||
        _particle->getEmissionSerial() != _serial)
        return nullptr;
    return _particle;
}

} // namespace kiln
