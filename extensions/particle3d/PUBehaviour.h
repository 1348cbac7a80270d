#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec3.h"
#include "extensions/particle3d/PUParticle3D.h"
#include "extensions/particle3d/PUScriptTranslator.h"

namespace kiln
{

class PUParticleSystem3D;

// Per-particle logic: a technique keeps templates and every particle record carries its own clone of
// each, called at emission, each frame while the particle lives and at expiry.
class PUBehaviour : public Ref
{
public:
    [[nodiscard]] static PUBehaviour* create();

    virtual void notifyRescaled(const Vec3& scale) { _behaviourScale = scale; }
    virtual void prepare() {}
    virtual void unPrepare() {}
    virtual void updateBehaviour(PUParticle3D*, float) {}
    virtual void initParticleForEmission(PUParticle3D*) {}
    virtual void particleExpired(PUParticle3D*, float) {}
    // A new behaviour of the same kind and settings, one reference held by the caller.
    [[nodiscard]] virtual RefPtr<PUBehaviour> clone();
    virtual void copyAttributesTo(PUBehaviour* behaviour) const;

    void setTechnique(PUParticleSystem3D* technique) { _technique = technique; }
    PUParticleSystem3D* getTechnique() const { return _technique; }
    void setBehaviourType(const std::string& type) { _behaviourType = type; }
    const std::string& getBehaviourType() const { return _behaviourType; }

protected:
    PUBehaviour() = default;

    PUParticleSystem3D* _technique = nullptr;
    std::string _behaviourType;
    Vec3 _behaviourScale{1.0f, 1.0f, 1.0f};
};

// Holds its particle to a master particle of another technique while the master lives.
class PUSlaveBehaviour : public PUBehaviour
{
public:
    [[nodiscard]] static PUSlaveBehaviour* create();

    void updateBehaviour(PUParticle3D* particle, float deltaTime) override;
    [[nodiscard]] RefPtr<PUBehaviour> clone() override;

    // Followed only while that emission of the master lives.
    void setMasterParticle(PUParticle3D* master) { _masterParticle = PUParticleRef(master); }
    PUParticle3D* getMasterParticle() const { return _masterParticle.get(); }

protected:
    PUSlaveBehaviour() = default;

private:
    PUParticleRef _masterParticle;
};

// The translator of "behaviour" objects; "Slave" is the only type.
class PUBehaviourTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// The slave type's property translator: it takes no property.
class PUSlaveBehaviourTranslator : public PUScriptTranslator
{
};

class PUBehaviourTypeRegistry
{
public:
    static PUBehaviourTypeRegistry* getInstance();
    PUScriptTranslator* getTranslator(const std::string& type);
    // A new autoreleased slave behaviour for "Slave", null otherwise.
    PUBehaviour* createBehaviour(const std::string& type);

private:
    PUBehaviourTypeRegistry() = default;

    PUSlaveBehaviourTranslator _slaveTranslator;
};

} // namespace kiln
