/*
 * Builds and copies materials and turns one draw request into a mesh command per pass. The vector
 * of techniques holds the references, while the current technique is a plain pointer beside it.
 * Drawing walks the current technique's passes, and each pass queues its own command.
 */
#include "engine/renderer/Material.h"

#include "engine/renderer/MeshCommand.h"

namespace kiln
{

Material* Material::create(backend::ProgramState* programState)
{
    auto* material = new Material();
    if (!material->init(programState))
    {
        material->release();
        return nullptr;
    }
    material->autorelease();
    return material;
}

bool Material::init(backend::ProgramState* programState)
{
    Technique* technique = Technique::create(this, programState);
    if (technique == nullptr)
        return false;
    addTechnique(technique);
    // A plain pointer, kept alive by the reference addTechnique has just stored.
    _currentTechnique = technique;
    return true;
}

Material* Material::clone() const
{
    auto* material = new Material();
    material->_state = _state;
    material->_name = _name;
    material->_transparent = _transparent;
    material->_force2DQueue = _force2DQueue;
    material->_primitiveType = _primitiveType;
    for (const RefPtr<Technique>& technique : _techniques)
    {
        Technique* copy = technique->clone();
        // Passes reach the material's state block through their technique at draw time, so the
        // copy must name the new material.
        copy->setMaterial(material);
        material->addTechnique(copy);
    }
    material->_currentTechnique = nullptr;
    // Looked up among the copies, so the clone never points at a technique of the source. With
    // duplicate names the first one wins.
    if (_currentTechnique != nullptr)
        material->_currentTechnique = material->getTechniqueByName(_currentTechnique->getName());
    material->autorelease();
    return material;
}

void Material::draw(MeshCommand* meshCommands, float globalZOrder, backend::Buffer* vertexBuffer,
                    backend::Buffer* indexBuffer, backend::PrimitiveType primitive,
                    backend::IndexFormat indexFormat, unsigned int indexCount, const Mat4& modelView)
{
    if (_currentTechnique == nullptr || meshCommands == nullptr)
        return;
    std::size_t i = 0;
    for (const RefPtr<Pass>& pass : _currentTechnique->getPasses())
    {
        // Pass i fills command i, since a command carries the callbacks of a single pass; three
        // passes use commands 0 to 2.
        pass->draw(&meshCommands[i], globalZOrder, vertexBuffer, indexBuffer, primitive, indexFormat,
                   indexCount, modelView);
        ++i;
    }
}

void Material::setTransparent(bool transparent)
{
    _transparent = transparent;
    // Blending stays on while either flag is set, so clearing transparency alone may not turn it
    // off.
    _state.setBlend(_transparent || _force2DQueue);
}

Technique* Material::getTechniqueByName(const std::string& name) const
{
    for (const RefPtr<Technique>& technique : _techniques)
    {
        if (technique->getName() == name)
            return technique.get();
    }
    return nullptr;
}

void Material::addTechnique(Technique* technique)
{
    if (technique != nullptr)
        _techniques.emplace_back(technique);
}

} // namespace kiln
