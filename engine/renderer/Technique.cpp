/*
 * Builds, copies and looks up the list of passes that a technique holds, with create and clone
 * both handing back an autoreleased object.
 */
#include "engine/renderer/Technique.h"

#include "engine/renderer/Material.h"

namespace kiln
{

Technique* Technique::create(Material* material, backend::ProgramState* programState)
{
    Pass* pass = nullptr;
    auto* technique = new Technique();
    technique->_material = material;
    pass = Pass::create(technique, programState);
    if (pass == nullptr)
    {
        // The technique is not autoreleased yet, so the reference from new is dropped here by
        // hand.
        technique->release();
        return nullptr;
    }
    technique->addPass(pass);
    technique->autorelease();
    return technique;
}

Technique* Technique::clone() const
{
    auto* technique = new Technique();
    technique->_state = _state;
    technique->_name = _name;
    technique->_material = _material;
    for (const RefPtr<Pass>& pass : _passes)
    {
        // The cloned pass is pointed at the new technique; the material stays the one of the
        // source.
        Pass* copy = pass->clone();
        copy->setTechnique(technique);
        technique->addPass(copy);
    }
    technique->autorelease();
    return technique;
}

void Technique::addPass(Pass* pass)
{
    if (pass != nullptr)
        _passes.emplace_back(pass);
}

Pass* Technique::getPassByIndex(std::size_t index) const
{
    return index < _passes.size() ? _passes[index].get() : nullptr;
}

} // namespace kiln
