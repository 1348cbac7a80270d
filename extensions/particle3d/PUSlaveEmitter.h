#pragma once

#include <string>

#include "extensions/particle3d/PUEmitter.h"
#include "extensions/particle3d/PUListener.h"
#include "extensions/particle3d/PUScriptTranslator.h"

namespace kiln
{

// Emits one particle for every particle its master technique (a sibling technique, by name) emits, at
// the master particle's position with its direction; slave behaviours of the new particle follow the
// master. Listens to the master from prepare to unPrepare and is disabled except while it emits.
class PUSlaveEmitter : public PUEmitter, public PUListener
{
public:
    [[nodiscard]] static PUSlaveEmitter* create();

    void notifyStart() override;
    void prepare() override;
    void unPrepare() override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    [[nodiscard]] PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D*, PUParticle3D*) override {}
    void listenerRemoved(PUParticleSystem3D* particleSystem) override;

    void setMasterTechniqueName(const std::string& name) { _masterTechniqueName = name; }
    const std::string& getMasterTechniqueName() const { return _masterTechniqueName; }
    void setMasterEmitterName(const std::string& name);
    const std::string& getMasterEmitterName() const { return _masterEmitterName; }
    // The master technique listened to, or null.
    PUParticleSystem3D* getMasterTechnique() const { return _master; }

protected:
    PUSlaveEmitter() = default;

private:
    PUParticleSystem3D* findMaster() const;

    std::string _masterTechniqueName;
    std::string _masterEmitterName;
    bool _masterEmitterNameSet = false;
    PUParticleRef _masterParticle;
    Vec3 _masterPosition;
    Vec3 _masterDirection;
    PUParticleSystem3D* _master = nullptr;
    // A master that is (or, through other slaves, leads back to) this technique ends the chain here.
    bool _emitting = false;
};

class PUSlaveEmitterTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

} // namespace kiln
