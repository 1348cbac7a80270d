#pragma once

#include <string>
#include <vector>

#include "extensions/particle3d/PUMath.h"
#include "extensions/particle3d/PUParticle3D.h"
#include "extensions/particle3d/PUScriptTranslator.h"
#include "extensions/particle3d/PUTypeTable.h"
#include "extensions/particle3d/Particle3D.h"

namespace kiln
{

class PUParticleSystem3D;

// The base of the particle-universe affectors: a position in the technique, the scale it got from it, a
// mass, a specialisation that scales the effect over a particle's life and emitters whose particles it
// leaves alone. Each frame: preUpdateAffector, processParticle for every live particle, then
// postUpdateAffector; initParticleForEmission for every new particle. Owned by its technique.
class PUAffector : public Particle3DAffector
{
public:
    enum class AffectSpecialisation
    {
        AFSP_DEFAULT = 0,
        AFSP_TTL_INCREASE = 1,
        AFSP_TTL_DECREASE = 2,
    };

    void setParticleSystem(ParticleSystem3D* system) override;
    PUParticleSystem3D* getTechnique() const { return _technique; }

    virtual void notifyStart() {}
    virtual void notifyStop() {}
    virtual void notifyPause() {}
    virtual void notifyResume() {}
    virtual void notifyRescaled(const Vec3& scale) { _affectorScale = scale; }
    virtual void prepare() {}
    virtual void unPrepare() {}
    virtual void preUpdateAffector(float) {}
    virtual void affectParticle(PUParticle3D*, float) {}
    virtual void postUpdateAffector(float) {}
    virtual void onFirstParticle(PUParticle3D*, float) {}
    virtual void initParticleForEmission(PUParticle3D*) {}
    // Name, type, position, enabled flag, technique, scale and specialisation, and the excluded
    // emitters unless the target is this affector; the target keeps its own mass.
    virtual void copyAttributesTo(PUAffector* affector);

    // onFirstParticle for the first particle, then affectParticle unless its emitter is excluded.
    void processParticle(PUParticle3D* particle, bool firstParticle, float deltaTime);
    // The position in the technique's space (turned and scaled), cached.
    const Vec3& getDerivedPosition();
    // 1, the time fraction or 1 − the time fraction; 1 without a particle.
    float getSpecialisationFactor(const PUParticle3D* particle) const;
    void addEmitterToExclude(const std::string& emitterName);
    const std::vector<std::string>& getExcludedEmitters() const { return _excludedEmitters; }

    void setLocalPosition(const Vec3& position) { _position = position; }
    const Vec3& getLocalPosition() const { return _position; }
    void setAffectorScale(const Vec3& scale) { _affectorScale = scale; }
    const Vec3& getAffectorScale() const { return _affectorScale; }
    void setAffectSpecialisation(AffectSpecialisation specialisation)
    {
        _affectSpecialisation = specialisation;
    }
    AffectSpecialisation getAffectSpecialisation() const { return _affectSpecialisation; }
    void setAffectorType(const std::string& type) { _affectorType = type; }
    const std::string& getAffectorType() const { return _affectorType; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setMass(float mass) { _mass = mass; }
    float getMass() const { return _mass; }

protected:
    PUAffector() = default;

    // The technique's time since its start, its scale velocity (0 and 1 without one).
    float systemTime() const;
    float systemScaleVelocity() const;

    PUParticleSystem3D* _technique = nullptr;
    Vec3 _position;
    Vec3 _affectorScale{1.0f, 1.0f, 1.0f};
    Vec3 _derivedPosition;
    AffectSpecialisation _affectSpecialisation = AffectSpecialisation::AFSP_DEFAULT;
    std::string _affectorType;
    std::vector<std::string> _excludedEmitters;
    std::string _name;
    float _mass = 1.0f;
};

// The translator of "affector" objects: the type word after "affector" picks the type; the common
// keywords are read here and the rest by the type's translator.
class PUAffectorTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// The affector types by type word: their property translators and constructors. Process-wide.
class PUAffectorTypeRegistry
{
public:
    static PUAffectorTypeRegistry* getInstance();
    PUScriptTranslator* getTranslator(const std::string& type) const { return _types.getTranslator(type); }
    // A new autoreleased affector, or null for an unknown word.
    PUAffector* createAffector(const std::string& type) const { return _types.create(type); }

private:
    PUAffectorTypeRegistry();

    PUTypeTable<PUAffector> _types;
};

} // namespace kiln
