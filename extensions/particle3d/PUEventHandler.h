#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Vec3.h"
#include "extensions/particle3d/PUParticle3D.h"
#include "extensions/particle3d/PUScriptTranslator.h"
#include "extensions/particle3d/PUTypeTable.h"

namespace kiln
{

class PUObserver;
class PUParticleSystem3D;

// The action an observer takes when its condition holds, on the observer's technique and a particle
// (or none). Owned by its observer.
class PUEventHandler : public Ref
{
public:
    virtual void notifyRescaled(const Vec3& scale) { _eventHandlerScale = scale; }
    virtual void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) = 0;
    // Name, observer and scale; kinds with settings copy theirs.
    virtual void copyAttributesTo(PUEventHandler* eventHandler);

    void setParentObserver(PUObserver* observer) { _parentObserver = observer; }
    PUObserver* getParentObserver() const { return _parentObserver; }
    void setEventHandlerType(const std::string& type) { _eventHandlerType = type; }
    const std::string& getEventHandlerType() const { return _eventHandlerType; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    const Vec3& getEventHandlerScale() const { return _eventHandlerScale; }

protected:
    PUEventHandler() = default;

    PUObserver* _parentObserver = nullptr;
    std::string _eventHandlerType;
    std::string _name;
    Vec3 _eventHandlerScale{1.0f, 1.0f, 1.0f};
};

// The translator of "handler" objects in an observer: the type word after "handler" picks the kind.
class PUEventHandlerTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUEventHandlerTypeRegistry
{
public:
    static PUEventHandlerTypeRegistry* getInstance();
    PUScriptTranslator* getTranslator(const std::string& type) const { return _types.getTranslator(type); }
    // A new autoreleased handler, or null for an unknown word.
    PUEventHandler* createEventHandler(const std::string& type) const { return _types.create(type); }

private:
    PUEventHandlerTypeRegistry();

    PUTypeTable<PUEventHandler> _types;
};

} // namespace kiln
