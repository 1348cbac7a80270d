#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "extensions/particle3d/PUEventHandler.h"
#include "extensions/particle3d/PUListener.h"

namespace kiln
{

class PUEmitter;

// The handler kinds. Named components are looked up in the handling technique first, then in the other
// techniques of its system in child order. Handlers that act on a particle do nothing without one.

// Runs a named affector on the particle, with its per-frame hooks around it when asked.
class PUDoAffectorEventHandler : public PUEventHandler
{
public:
    [[nodiscard]] static PUDoAffectorEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;

    void setAffectorName(const std::string& name) { _affectorName = name; }
    const std::string& getAffectorName() const { return _affectorName; }
    void setPrePost(bool prePost) { _prePost = prePost; }
    bool getPrePost() const { return _prePost; }

protected:
    PUDoAffectorEventHandler() = default;

private:
    std::string _affectorName;
    bool _prePost = false;
};

// Switches a named technique, emitter, affector or observer on or off.
class PUDoEnableComponentEventHandler : public PUEventHandler
{
public:
    enum class ComponentType
    {
        CT_TECHNIQUE = 2,
        CT_EMITTER = 3,
        CT_AFFECTOR = 4,
        CT_OBSERVER = 5,
    };

    [[nodiscard]] static PUDoEnableComponentEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;

    void setComponentType(ComponentType type) { _componentType = type; }
    ComponentType getComponentType() const { return _componentType; }
    void setComponentName(const std::string& name) { _componentName = name; }
    const std::string& getComponentName() const { return _componentName; }
    void setComponentEnabled(bool enabled) { _enabled = enabled; }
    bool isComponentEnabled() const { return _enabled; }

protected:
    PUDoEnableComponentEventHandler() = default;

private:
    ComponentType _componentType = ComponentType::CT_EMITTER;
    std::string _componentName;
    bool _enabled = true;
};

// Ends the particle's life: it expires in the next frame.
class PUDoExpireEventHandler : public PUEventHandler
{
public:
    [[nodiscard]] static PUDoExpireEventHandler* create();
    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;

protected:
    PUDoExpireEventHandler() = default;
};

// Stops the particle until its record is emitted again.
class PUDoFreezeEventHandler : public PUEventHandler
{
public:
    [[nodiscard]] static PUDoFreezeEventHandler* create();
    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;

protected:
    PUDoFreezeEventHandler() = default;
};

// Emits particles from a named emitter at once where the particle is, passing on what it inherits.
class PUDoPlacementParticleEventHandler : public PUEventHandler, public PUListener
{
public:
    [[nodiscard]] static PUDoPlacementParticleEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;
    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D*, PUParticle3D*) override {}
    void listenerRemoved(PUParticleSystem3D* particleSystem) override;

    void setForceEmitterName(const std::string& name) { _forceEmitterName = name; }
    const std::string& getForceEmitterName() const { return _forceEmitterName; }
    void setNumberOfParticles(unsigned int count) { _numberOfParticles = count; }
    unsigned int getNumberOfParticles() const { return _numberOfParticles; }
    // The emitter found on first use, or null.
    PUEmitter* getForceEmitter() const { return _emitter.get(); }

    bool inheritPosition = true;
    bool inheritDirection = false;
    bool inheritOrientation = false;
    bool inheritTimeToLive = false;
    bool inheritMass = false;
    bool inheritTextureCoordinate = false;
    bool inheritColour = false;
    bool inheritParticleWidth = false;
    bool inheritParticleHeight = false;
    bool inheritParticleDepth = false;

protected:
    PUDoPlacementParticleEventHandler() = default;

private:
    void forgetEmitter();

    std::string _forceEmitterName;
    unsigned int _numberOfParticles = 1;
    bool _found = false;
    PUParticleSystem3D* _system = nullptr;
    RefPtr<PUEmitter> _emitter;
    PUParticle3D* _baseParticle = nullptr;
};

// Shortens the particle's life, or speeds it up, by a fraction per second.
class PUDoScaleEventHandler : public PUEventHandler
{
public:
    enum class ScaleType
    {
        ST_TIME_TO_LIVE = 0,
        ST_VELOCITY = 1,
    };

    [[nodiscard]] static PUDoScaleEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;

    void setScaleFraction(float fraction) { _scaleFraction = fraction; }
    float getScaleFraction() const { return _scaleFraction; }
    void setScaleType(ScaleType type) { _scaleType = type; }
    ScaleType getScaleType() const { return _scaleType; }

protected:
    PUDoScaleEventHandler() = default;

private:
    float _scaleFraction = 0.2f;
    ScaleType _scaleType = ScaleType::ST_TIME_TO_LIVE;
};

// Stops the whole system softly: emission ends, live particles die out.
class PUDoStopSystemEventHandler : public PUEventHandler
{
public:
    [[nodiscard]] static PUDoStopSystemEventHandler* create();
    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;

protected:
    PUDoStopSystemEventHandler() = default;
};

class PUDoAffectorEventHandlerTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUDoEnableComponentEventHandlerTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUDoExpireEventHandlerTranslator : public PUScriptTranslator
{
};

class PUDoFreezeEventHandlerTranslator : public PUScriptTranslator
{
};

class PUDoPlacementParticleEventHandlerTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUDoScaleEventHandlerTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUDoStopSystemEventHandlerTranslator : public PUScriptTranslator
{
};

} // namespace kiln
