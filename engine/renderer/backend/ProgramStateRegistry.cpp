/*
 * Maps a pair of program type and texture sampler flags to a substitute program and makes program
 * states from the result. A substitute is either given directly or named by built-in type and
 * resolved through ProgramManager at its first lookup. newProgramState and getProgramType fetch
 * the manager before calling find, since its creation fills the registry.
 */
#include "engine/renderer/backend/ProgramStateRegistry.h"

#include "engine/renderer/backend/ProgramManager.h"

namespace kiln::backend
{

namespace
{
// Type 3 with flags 2 gives 0x00030002. Flags must stay below 65536, or they would spill into the
// type's bits and could meet another pair's key.
std::uint32_t keyOf(std::uint32_t programType, std::uint32_t textureSamplerFlags)
{
    return (programType << 16) | textureSamplerFlags;
}
} // namespace

ProgramStateRegistry* ProgramStateRegistry::getInstance()
{
    static ProgramStateRegistry* instance = new ProgramStateRegistry();
    return instance;
}

void ProgramStateRegistry::registerProgram(std::uint32_t programType, std::uint32_t textureSamplerFlags,
                                           Program* program)
{
    _registry[keyOf(programType, textureSamplerFlags)] = {program, std::nullopt};
}

// Builds nothing: the type waits in the entry until find needs it. An earlier entry for the pair
// is replaced.
void ProgramStateRegistry::registerBuiltinProgram(std::uint32_t programType,
                                                  std::uint32_t textureSamplerFlags,
                                                  std::uint32_t substituteType)
{
    _registry[keyOf(programType, textureSamplerFlags)] = {nullptr, substituteType};
}

Program* ProgramStateRegistry::find(std::uint32_t programType, std::uint32_t textureSamplerFlags)
{
    auto found = _registry.find(keyOf(programType, textureSamplerFlags));
    if (found == _registry.end())
        return nullptr;
    Substitute& substitute = found->second;
    if (substitute.builtinType)
    {
        const std::uint32_t type = *substitute.builtinType;
        // Cleared before the build, so the type is resolved once: a null result is kept too, and
        // later lookups return it without asking the manager again.
        substitute.builtinType.reset();
        substitute.program = ProgramManager::getInstance()->getBuiltinProgram(type);
    }
    return substitute.program;
}

ProgramState* ProgramStateRegistry::newProgramState(std::uint32_t programType,
                                                    std::uint32_t textureSamplerFlags)
{
    // The manager registers the substitutes when it is made.
    ProgramManager* manager = ProgramManager::getInstance();
    Program* program = find(programType, textureSamplerFlags);
    // Without a substitute, or with one that came out null, the type's own program is used.
    if (program == nullptr)
        program = manager->getBuiltinProgram(programType);
    return program != nullptr ? new ProgramState(program) : nullptr;
}

std::uint32_t ProgramStateRegistry::getProgramType(std::uint32_t programType,
                                                   std::uint32_t textureSamplerFlags)
{
    ProgramManager::getInstance();
    Program* program = find(programType, textureSamplerFlags);
    return program != nullptr ? program->getProgramType() : programType;
}

} // namespace kiln::backend
