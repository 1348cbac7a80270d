#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln::backend
{

// Program states for a program type drawing a texture with given sampler flags, over a substitute
// program where one is registered (flag 2: a texture carrying its alpha in a second texture). The
// programs belong to the program manager; its destruction clears them. Main thread only.
class ProgramStateRegistry : public Ref
{
public:
    static ProgramStateRegistry* getInstance();

    // Replaces an earlier program for the pair.
    void registerProgram(std::uint32_t programType, std::uint32_t textureSamplerFlags, Program* program);
    // The built-in program of `substituteType` for the pair, made when first asked for (once: one that
    // cannot be made leaves the pair to the type's own program).
    void registerBuiltinProgram(std::uint32_t programType, std::uint32_t textureSamplerFlags,
                                std::uint32_t substituteType);
    // Forgets every substitute (their programs are going away).
    void clearPrograms() { _registry.clear(); }
    // A new state (one reference, owned by the caller) over the registered program, else over the
    // built-in program of the type; null when there is neither.
    [[nodiscard]] ProgramState* newProgramState(std::uint32_t programType, std::uint32_t textureSamplerFlags);
    // The registered program's type, else the type passed in.
    std::uint32_t getProgramType(std::uint32_t programType, std::uint32_t textureSamplerFlags);

private:
    ProgramStateRegistry() = default;
    Program* find(std::uint32_t programType, std::uint32_t textureSamplerFlags);

    struct Substitute
    {
        Program* program = nullptr;
        std::optional<std::uint32_t> builtinType; // made on first use, then reset
    };
    std::unordered_map<std::uint32_t, Substitute> _registry;
};

} // namespace kiln::backend
