#include "extensions/particle3d/PUAffector.h"

#include <algorithm>

#include "extensions/particle3d/PUAppearanceAffectors.h"
#include "extensions/particle3d/PUColliders.h"
#include "extensions/particle3d/PUEmitter.h"
#include "extensions/particle3d/PUForceAffectors.h"
#include "extensions/particle3d/PUForceField.h"
#include "extensions/particle3d/PUMotionAffectors.h"
#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

namespace
{

template <typename Affector> PUAffector* make()
{
    return Affector::create();
}

} // namespace

// ---- Affector -------------------------------------------------------------------------------------------

void PUAffector::setParticleSystem(ParticleSystem3D* system)
{
    Particle3DAffector::setParticleSystem(system);
    _technique = dynamic_cast<PUParticleSystem3D*>(system);
}

float PUAffector::systemTime() const
{
    return _technique != nullptr ? _technique->getTimeElapsedSinceStart() : 0.0f;
}

float PUAffector::systemScaleVelocity() const
{
    return _technique != nullptr ? _technique->getParticleSystemScaleVelocity() : 1.0f;
}

void PUAffector::processParticle(PUParticle3D* particle, bool firstParticle, float deltaTime)
{
    if (firstParticle)
        onFirstParticle(particle, deltaTime);
    if (!_excludedEmitters.empty() && particle->parentEmitter != nullptr &&
        std::find(_excludedEmitters.begin(), _excludedEmitters.end(), particle->parentEmitter->getName()) !=
            _excludedEmitters.end())
        return;
    affectParticle(particle, deltaTime);
}

const Vec3& PUAffector::getDerivedPosition()
{
    if (_technique == nullptr)
    {
        _derivedPosition = _position;
        return _derivedPosition;
    }
    _derivedPosition = _technique->getDerivedPosition() +
                       puRotate(_technique->getDerivedOrientation(), puMultiply(_position, _affectorScale));
    return _derivedPosition;
}

float PUAffector::getSpecialisationFactor(const PUParticle3D* particle) const
{
    if (particle == nullptr)
        return 1.0f;
    switch (_affectSpecialisation)
    {
    case AffectSpecialisation::AFSP_TTL_INCREASE:
        return particle->timeFraction;
    case AffectSpecialisation::AFSP_TTL_DECREASE:
        return 1.0f - particle->timeFraction;
    case AffectSpecialisation::AFSP_DEFAULT:
        break;
    }
    return 1.0f;
}

void PUAffector::addEmitterToExclude(const std::string& emitterName)
{
    if (std::find(_excludedEmitters.begin(), _excludedEmitters.end(), emitterName) == _excludedEmitters.end())
        _excludedEmitters.push_back(emitterName);
}

void PUAffector::copyAttributesTo(PUAffector* affector)
{
    if (affector == nullptr)
        return;
    affector->_name = _name;
    affector->_affectorType = _affectorType;
    affector->_position = _position;
    affector->_isEnabled = _isEnabled;
    affector->setParticleSystem(_particleSystem);
    affector->_affectorScale = _affectorScale;
    affector->_affectSpecialisation = _affectSpecialisation;
    if (affector != this)
        affector->_excludedEmitters = _excludedEmitters;
}

// ---- Translation ----------------------------------------------------------------------------------------

PUAffectorTypeRegistry* PUAffectorTypeRegistry::getInstance()
{
    static PUAffectorTypeRegistry registry;
    return &registry;
}

PUAffectorTypeRegistry::PUAffectorTypeRegistry()
{
    _types.add("Align", std::make_unique<PUAlignAffectorTranslator>(), &make<PUAlignAffector>);
    _types.add("Dummy02", std::make_unique<PUBaseColliderTranslator>(), nullptr);
    _types.add("Dummy01", std::make_unique<PUBaseForceAffectorTranslator>(), nullptr);
    _types.add("BoxCollider", std::make_unique<PUBoxColliderTranslator>(), &make<PUBoxCollider>);
    _types.add("CollisionAvoidance", std::make_unique<PUCollisionAvoidanceAffectorTranslator>(),
               &make<PUCollisionAvoidanceAffector>);
    _types.add("Colour", std::make_unique<PUColorAffectorTranslator>(), &make<PUColorAffector>);
    _types.add("FlockCentering", std::make_unique<PUFlockCenteringAffectorTranslator>(),
               &make<PUFlockCenteringAffector>);
    _types.add("ForceField", std::make_unique<PUForceFieldAffectorTranslator>(), &make<PUForceFieldAffector>);
    _types.add("GeometryRotator", std::make_unique<PUGeometryRotatorTranslator>(), &make<PUGeometryRotator>);
    _types.add("Gravity", std::make_unique<PUGravityAffectorTranslator>(), &make<PUGravityAffector>);
    _types.add("InterParticleCollider", std::make_unique<PUParticle3DInterParticleColliderTranslator>(),
               &make<PUParticle3DInterParticleCollider>);
    _types.add("Jet", std::make_unique<PUJetAffectorTranslator>(), &make<PUJetAffector>);
    _types.add("Line", std::make_unique<PULineAffectorTranslator>(), &make<PULineAffector>);
    _types.add("LinearForce", std::make_unique<PULinearForceAffectorTranslator>(),
               &make<PULinearForceAffector>);
    _types.add("ParticleFollower", std::make_unique<PUParticleFollowerTranslator>(),
               &make<PUParticleFollower>);
    _types.add("PathFollower", std::make_unique<PUPathFollowerTranslator>(), &make<PUPathFollower>);
    _types.add("PlaneCollider", std::make_unique<PUPlaneColliderTranslator>(), &make<PUPlaneCollider>);
    _types.add("Randomiser", std::make_unique<PURandomiserTranslator>(), &make<PURandomiser>);
    _types.add("Scale", std::make_unique<PUScaleAffectorTranslator>(), &make<PUScaleAffector>);
    _types.add("ScaleVelocity", std::make_unique<PUScaleVelocityAffectorTranslator>(),
               &make<PUScaleVelocityAffector>);
    _types.add("SineForce", std::make_unique<PUSineForceAffectorTranslator>(), &make<PUSineForceAffector>);
    _types.add("SphereCollider", std::make_unique<PUSphereColliderTranslator>(), &make<PUSphereCollider>);
    _types.add("TextureAnimator", std::make_unique<PUTextureAnimatorTranslator>(), &make<PUTextureAnimator>);
    _types.add("TextureRotator", std::make_unique<PUTextureRotatorTranslator>(), &make<PUTextureRotator>);
    _types.add("VelocityMatching", std::make_unique<PUVelocityMatchingAffectorTranslator>(),
               &make<PUVelocityMatchingAffector>);
    _types.add("Vortex", std::make_unique<PUVortexAffectorTranslator>(), &make<PUVortexAffector>);
}

void PUAffectorTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    const PUAffectorTypeRegistry* registry = PUAffectorTypeRegistry::getInstance();
    PUScriptTranslator* typeTranslator = registry->getTranslator(object->name);
    if (typeTranslator == nullptr)
        return;
    PUAffector* affector = registry->createAffector(object->name);
    if (affector == nullptr)
        return;
    affector->setAffectorType(object->name);
    if (auto* technique = parentContext<PUParticleSystem3D>(node))
        technique->addAffector(affector);
    if (!object->values.empty())
        affector->setName(object->values.front()->value);
    object->context = affector;

    for (const auto& child : object->children)
    {
        if (PUObjectAbstractNode* nested = asObject(child.get()))
        {
            if (!typeTranslator->translateChildObject(compiler, nested))
                processObjectNode(compiler, nested);
            continue;
        }
        PUPropertyAbstractNode* property = asProperty(child.get());
        if (property == nullptr)
            continue;
        const std::string& name = property->name;
        bool flag = false;
        Vec3 position;
        float mass = 0.0f;
        std::string word;
        if (name == puKeyword("enabled"))
        {
            if (boolValue(property, flag))
                affector->setEnabled(flag);
        }
        else if (name == puKeyword("position"))
        {
            if (vec3Value(property, position))
                affector->setLocalPosition(position);
        }
        else if (name == puKeyword("mass_affector"))
        {
            if (realValue(property, mass))
                affector->setMass(mass);
        }
        else if (name == puKeyword("affect_specialisation"))
        {
            if (!stringValue(property, word))
                continue;
            if (word == puKeyword("special_default"))
                affector->setAffectSpecialisation(PUAffector::AffectSpecialisation::AFSP_DEFAULT);
            else if (word == puKeyword("special_ttl_increase"))
                affector->setAffectSpecialisation(PUAffector::AffectSpecialisation::AFSP_TTL_INCREASE);
            else if (word == puKeyword("special_ttl_decrease"))
                affector->setAffectSpecialisation(PUAffector::AffectSpecialisation::AFSP_TTL_DECREASE);
        }
        else if (name == puKeyword("exclude_emitter"))
        {
            for (const auto& value : property->values)
                if (readString(value.get(), word))
                    affector->addEmitterToExclude(word);
        }
        else if (!typeTranslator->translateChildProperty(compiler, property))
        {
            reportUnexpectedProperty(compiler, property);
        }
    }
}

} // namespace kiln
