#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Program.h"

namespace kiln::backend
{

// Fills a new program's vertex layout.
using VertexLayoutFunction = std::function<void(Program*)>;

// The engine's registry of programs: knows how to build the 36 built-in types, builds each the first
// time it is asked for and keeps it until the manager is destroyed. Creation registers the built-in
// factories and the program-state registry's separate-alpha substitutes (building those three
// programs). Main thread only.
class ProgramManager : public Ref
{
public:
    static ProgramManager* getInstance();
    // Releases the manager and every program it built; the next getInstance builds a fresh one.
    static void destroyInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // The texts are taken over. Ids up to 35 replace the built-in factory; larger ids add or replace a
    // custom one. A program already built for the id stays cached.
    void registerProgramFactory(std::uint32_t type, std::string vertexShader, std::string fragmentShader,
                                VertexLayoutFunction layoutFunction);
    // The cached program, or the one the id's factory builds now (stamped with the id and cached). Null
    // without a factory or when the device makes no program. Borrowed: it lives as long as the manager.
    Program* getBuiltinProgram(std::uint32_t type);
    // A new program that the caller owns (one reference), not cached and of type UNREGISTERED; null when
    // the device makes none.
    [[nodiscard]] Program* createProgram(const std::string& vertexShader, const std::string& fragmentShader,
                                         const VertexLayoutFunction& layoutFunction);

    // The text that lit programs get in front of both sources.
    const std::string& getLightBlock() const { return _lightBlock; }

private:
    using Factory = std::function<Program*()>;

    ProgramManager() = default;
    void registerBuiltinPrograms();

    inline static ProgramManager* s_instance = nullptr;

    // Cached programs are released before the factories go.
    std::array<Factory, ProgramType::BUILTIN_COUNT> _builtinFactories;
    std::unordered_map<std::uint32_t, Factory> _customFactories;
    std::unordered_map<std::uint32_t, RefPtr<Program>> _cachedPrograms;
    std::string _lightBlock;
};

} // namespace kiln::backend
