/*
 * Keeps one material per kind and skinned variant as a template and hands out clones of it. A
 * request checks the kind, makes sure the template set runs on the current programs, picks a slot
 * and clones what is there; the template itself is not handed out. The whole set is remade at once
 * when the unskinned DIFFUSE template is missing or its program is no longer the built-in one.
 */
#include "engine/3d/MeshMaterial.h"

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

namespace
{
using backend::ProgramType;

// Index: kind × 2 + skinned. Never freed: the templates outlive every mesh, also at exit.
std::array<RefPtr<MeshMaterial>, 16>& templates()
{
    static auto* materials = new std::array<RefPtr<MeshMaterial>, 16>();
    return *materials;
}

// The set counts as built while the kind 3 template runs on the program manager's current program (a new
// device brings new programs, and the set is made again over them).
bool templatesBuilt()
{
    const MeshMaterial* lit = templates()[MeshMaterial::DIFFUSE * 2].get();
    if (lit == nullptr || lit->getTechnique() == nullptr || lit->getTechnique()->getPassByIndex(0) == nullptr)
        return false;
    const backend::ProgramState* state = lit->getTechnique()->getPassByIndex(0)->getProgramState();
    return state != nullptr &&
           state->getProgram() == backend::Program::getBuiltinProgram(ProgramType::LIT_TEXTURE_3D);
}
} // namespace

bool MeshMaterial::createBuiltInTemplates()
{
    struct Step
    {
        std::uint32_t program;
        int kind;
        bool skinned;
    };
    // Ten of the sixteen slots get a template. Both VERTEX_LIT slots and the skinned slots of the
    // three NOTEX kinds and of VERTEX_COLOR stay null.
    static constexpr Step steps[] = {
        {ProgramType::SKINNED_TEXTURE_3D, UNLIT, true},
        {ProgramType::SKINNED_LIT_TEXTURE_3D, DIFFUSE, true},
        {ProgramType::LIT_TEXTURE_3D, DIFFUSE, false},
        {ProgramType::TEXTURE_3D, UNLIT, false},
        {ProgramType::UNIFORM_COLOR_3D, UNLIT_NOTEX, false},
        {ProgramType::LIT_COLOR_3D, DIFFUSE_NOTEX, false},
        {ProgramType::LIT_BUMPED_TEXTURE_3D, BUMPED_DIFFUSE, false},
        {ProgramType::SKINNED_LIT_BUMPED_TEXTURE_3D, BUMPED_DIFFUSE, true},
        {ProgramType::QUAD_TEXTURE_2D, VERTEX_COLOR, false},
        {ProgramType::QUAD_COLOR_2D, VERTEX_COLOR_NOTEX, false},
    };
    // Emptied first, so a step that fails below leaves null and not a template over an earlier
    // program.
    for (RefPtr<MeshMaterial>& material : templates())
        material = nullptr;
    for (const Step& step : steps)
    {
        backend::Program* program = backend::Program::getBuiltinProgram(step.program);
        if (program == nullptr)
            continue;
        auto state = RefPtr<backend::ProgramState>::adopt(new backend::ProgramState(program));
        auto material = RefPtr<MeshMaterial>::adopt(new MeshMaterial());
        if (!material->init(state.get()))
            continue;
        material->_materialType = step.kind;
        templates()[static_cast<std::size_t>(step.kind * 2 + (step.skinned ? 1 : 0))] = material;
    }
    // Only the unskinned DIFFUSE template decides success; another slot may still be null.
    return templatesBuilt();
}

MeshMaterial* MeshMaterial::createBuiltInMaterial(int kind, bool skinned)
{
    if (kind < 0 || kind > VERTEX_COLOR_NOTEX || kind == VERTEX_LIT)
        return nullptr;
    if (!templatesBuilt() && !createBuiltInTemplates())
        return nullptr;
    const MeshMaterial* source = nullptr;
    // A kind without a skinned template falls back to the plain one: UNLIT_NOTEX skinned looks at
    // slot 3, finds null and takes slot 2.
    if (skinned)
        source = templates()[static_cast<std::size_t>(kind * 2 + 1)].get();
    if (source == nullptr)
        source = templates()[static_cast<std::size_t>(kind * 2)].get();
    return source != nullptr ? source->clone() : nullptr;
}

MeshMaterial* MeshMaterial::clone() const
{
    auto* material = new MeshMaterial();
    material->getStateBlock() = getStateBlock();
    material->setName(getName());
    for (const RefPtr<Technique>& technique : getTechniques())
    {
        Technique* copy = technique->clone();
        copy->setMaterial(material);
        material->addTechnique(copy);
    }
    // Looked up by name in the new material, so the current technique is the copy and not the
    // source's own. The copies must be added before this.
    material->setTechnique(getTechnique() != nullptr ? material->getTechniqueByName(getTechnique()->getName())
                                                     : nullptr);
    material->_materialType = _materialType;
    material->autorelease();
    return material;
}

} // namespace kiln
