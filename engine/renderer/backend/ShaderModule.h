#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

// One compiled shader stage. The backend's module adds the compiled function and the reflection.
class ShaderModule : public Ref
{
public:
    ShaderStage getShaderStage() const { return _stage; }
    // The cache key of the module's source; 0 until the cache stamps it.
    std::uint64_t getHashValue() const { return _hash; }

protected:
    explicit ShaderModule(ShaderStage stage) : _stage(stage) {}

private:
    friend class ShaderCache;
    ShaderStage _stage;
    std::uint64_t _hash = 0;
};

// Makes sure each distinct shader source is translated and compiled once. The key is a 64-bit hash of
// the whole text and ignores the stage (vertex and fragment texts never coincide: fragment texts start
// with "#define METAL"). Modules live for the whole run. Main thread only.
class ShaderCache
{
public:
    // The cached module of the text, or one the device makes now and the cache keeps. The caller
    // receives no reference of its own (retain to keep it). Null when the device makes none.
    static ShaderModule* newVertexShaderModule(const std::string& source);
    static ShaderModule* newFragmentShaderModule(const std::string& source);
    // Forgets every module (the device going away); the modules are released.
    static void removeAllShaders();

private:
    static ShaderModule* newShaderModule(ShaderStage stage, const std::string& source);
    static std::unordered_map<std::uint64_t, RefPtr<ShaderModule>>& modules();
};

} // namespace kiln::backend
