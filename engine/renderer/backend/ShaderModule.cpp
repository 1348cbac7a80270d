/*
 * Finds a compiled module by the hash of its source and asks the device for one only on a miss.
 * Both stages share one map, whose reference keeps a returned pointer usable until
 * removeAllShaders, or longer if the caller retains it.
 */
#include "engine/renderer/backend/ShaderModule.h"

#include <functional>

#include "engine/renderer/backend/Device.h"

namespace kiln::backend
{

std::unordered_map<std::uint64_t, RefPtr<ShaderModule>>& ShaderCache::modules()
{
    static std::unordered_map<std::uint64_t, RefPtr<ShaderModule>> cached;
    return cached;
}

ShaderModule* ShaderCache::newVertexShaderModule(const std::string& source)
{
    return newShaderModule(ShaderStage::VERTEX, source);
}

ShaderModule* ShaderCache::newFragmentShaderModule(const std::string& source)
{
    return newShaderModule(ShaderStage::FRAGMENT, source);
}

ShaderModule* ShaderCache::newShaderModule(ShaderStage stage, const std::string& source)
{
    const std::uint64_t hash = std::hash<std::string>{}(source);
    auto found = modules().find(hash);
    if (found != modules().end())
        return found->second.get();
    Device* device = Device::getInstance();
    // Only a miss needs the device; cached modules are served without one.
    if (device == nullptr)
        return nullptr;
    auto module = RefPtr<ShaderModule>::adopt(device->newShaderModule(stage, source));
    // A failure is not cached, so the next request for this text tries again.
    if (!module)
        return nullptr;
    module->_hash = hash;
    // Taken before the move below empties `module`.
    ShaderModule* result = module.get();
    modules().emplace(hash, std::move(module));
    return result;
}

void ShaderCache::removeAllShaders()
{
    modules().clear();
}

} // namespace kiln::backend
