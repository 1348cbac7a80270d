#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec3.h"
#include "extensions/particle3d/PUEventHandler.h"
#include "extensions/particle3d/PUParticle3D.h"
#include "extensions/particle3d/PUScriptTranslator.h"
#include "extensions/particle3d/PUTypeTable.h"

namespace kiln
{

class PUParticleSystem3D;

// Watches the particles of a technique, or the technique itself, and runs its event handlers when its
// condition holds. Called before the particles, once per processed particle and after them; an observe
// interval makes only some frames observing ones. Owned by its technique; it owns its handlers.
class PUObserver : public Ref
{
public:
    enum class ComparisonOperator
    {
        CO_LESS_THAN = 0,
        CO_EQUALS = 1,
        CO_GREATER_THAN = 2,
    };

    ~PUObserver() override;

    virtual bool isEnabled() const { return _enabled; }
    // The first call also records the value every start restores.
    virtual void setEnabled(bool enabled);
    virtual void notifyStart();
    virtual void notifyStop() {}
    virtual void notifyRescaled(const Vec3& scale);
    virtual void preUpdateObserver(float deltaTime);
    virtual void updateObserver(PUParticle3D* particle, float deltaTime, bool firstParticle);
    virtual void postUpdateObserver(float) {}
    virtual void firstParticleUpdate(PUParticle3D*, float) {}
    // The condition; the particle may be null.
    virtual bool observe(PUParticle3D* particle, float timeElapsed) = 0;
    virtual void copyAttributesTo(PUObserver* observer);
    virtual void handleObserve(PUParticle3D* particle, float timeElapsed);
    virtual void handleEvent(PUParticle3D* particle, float timeElapsed);

    // Null is refused; the handler gets this observer and its scale.
    void addEventHandler(PUEventHandler* eventHandler);
    const std::vector<RefPtr<PUEventHandler>>& getEventHandlers() const { return _eventHandlers; }
    void setObserveInterval(float interval);
    float getObserveInterval() const { return _observeInterval; }
    void setObserveUntilEvent(bool untilEvent) { _observeUntilEvent = untilEvent; }
    bool isObserveUntilEvent() const { return _observeUntilEvent; }
    void setParticleTypeToObserve(PUEmitsType type);
    PUEmitsType getParticleTypeToObserve() const { return _particleTypeToObserve; }
    bool isParticleTypeToObserveSet() const { return _particleTypeToObserveSet; }
    void setTechnique(PUParticleSystem3D* technique) { _particleSystem = technique; }
    PUParticleSystem3D* getTechnique() const { return _particleSystem; }
    void setObserverType(const std::string& type) { _observerType = type; }
    const std::string& getObserverType() const { return _observerType; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    const Vec3& getObserverScale() const { return _observerScale; }
    bool areEventHandlersExecuted() const { return _eventHandlersExecuted; }

    // Comparison words of the scripts: "less_than", "equals", "greater_than".
    static bool parseComparison(const std::string& word, ComparisonOperator& comparison);

protected:
    PUObserver() = default;

    // The interval step of the pre-update: whether this frame observes.
    void stepInterval(float deltaTime);

    PUParticleSystem3D* _particleSystem = nullptr;
    std::string _observerType;
    std::string _name;
    bool _enabled = true;
    bool _originalEnabled = true;
    bool _originalEnabledSet = false;
    bool _observe = true;
    bool _observeUntilEvent = false;
    bool _eventHandlersExecuted = false;
    Vec3 _observerScale{1.0f, 1.0f, 1.0f};
    PUEmitsType _particleTypeToObserve = PUEmitsType::VISUAL;
    bool _particleTypeToObserveSet = false;
    std::vector<RefPtr<PUEventHandler>> _eventHandlers;
    float _observeInterval = 0.05f;
    float _observeIntervalRemainder = 0.0f;
    bool _observeIntervalSet = false;
};

// The translator of "observer" objects in a technique.
class PUObserverTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUObserverTypeRegistry
{
public:
    static PUObserverTypeRegistry* getInstance();
    PUScriptTranslator* getTranslator(const std::string& type) const { return _types.getTranslator(type); }
    // A new autoreleased observer, or null for an unknown word.
    PUObserver* createObserver(const std::string& type) const { return _types.create(type); }

private:
    PUObserverTypeRegistry();

    PUTypeTable<PUObserver> _types;
};

} // namespace kiln
