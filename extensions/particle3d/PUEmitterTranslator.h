#pragma once

#include <string>

#include "extensions/particle3d/PUEmitter.h"
#include "extensions/particle3d/PUScriptTranslator.h"
#include "extensions/particle3d/PUTypeTable.h"

namespace kiln
{

// The translator of "emitter" objects: the type word after "emitter" picks the type, the emitter joins
// the technique, the emitter keywords are read here and the rest by the type's translator.
class PUEmitterTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    PUEmitter* getEmitter() const { return _emitter; }

private:
    PUEmitter* _emitter = nullptr;
};

// The eight emitter types by type word. Process-wide.
class PUEmitterTypeRegistry
{
public:
    static PUEmitterTypeRegistry* getInstance();
    PUScriptTranslator* getTranslator(const std::string& type) const { return _types.getTranslator(type); }
    // A new autoreleased emitter, or null for an unknown word.
    PUEmitter* createEmitter(const std::string& type) const { return _types.create(type); }

private:
    PUEmitterTypeRegistry();

    PUTypeTable<PUEmitter> _types;
};

} // namespace kiln
