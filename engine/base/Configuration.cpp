/*
 * Keeps build facts and graphics-device capabilities in a dictionary that callers query by key.
 * getInstance() creates the object and runs init(), which stores the build entries. The device
 * entries come from a separate call to gatherGPUInfo(); until then a lookup of a key not yet
 * stored gives the caller's default.
 */
#include "engine/base/Configuration.h"

#include "platform/metal/DeviceAnswers.h"

#include <string>

namespace kiln
{

const char* kilnVersion()
{
    return "kiln-1.0.0-unknown";
}

namespace
{
Configuration* configurationInstance = nullptr;
}

Configuration::Configuration() = default;

Configuration::~Configuration() = default;

Configuration* Configuration::getInstance()
{
    if (configurationInstance == nullptr)
    {
        // Assigned before init() runs, so a getInstance() call made during init() would return
        // this object instead of creating another.
        configurationInstance = new Configuration();
        configurationInstance->init();
    }
    return configurationInstance;
}

void Configuration::destroyInstance()
{
    if (configurationInstance == nullptr)
        return;
    Configuration* configuration = configurationInstance;
    // Cleared before release(), so a later getInstance() builds a new object.
    configurationInstance = nullptr;
    configuration->release();
}

bool Configuration::init()
{
    _valueDict["kiln.version"] = Value(kilnVersion());
    _valueDict["kiln.compiled_with_profiler"] = Value(false);
    _valueDict["kiln.compiled_with_gl_state_cache"] = Value(true);
    _valueDict["kiln.build_type"] = Value("RELEASE");
    return true;
}

// Assigns by key, so calling it again replaces the entries with the device's current answers.
void Configuration::gatherGPUInfo()
{
    using platform::metal::Feature;
    const platform::metal::DeviceAnswers& device = platform::metal::deviceAnswers();

    _valueDict["vendor"] = Value(device.vendor);
    _valueDict["renderer"] = Value(device.renderer);
    _valueDict["version"] = Value(device.version);
    _valueDict["max_texture_size"] = Value(device.maxTextureSize);
    _valueDict["max_vertex_attributes"] = Value(device.maxVertexAttributes);
    _valueDict["max_texture_units"] = Value(device.maxTextureUnits);
    _valueDict["max_samples_allowed"] = Value(device.maxSamplesAllowed);

    // Set without asking the device, unlike the features below.
    _supportsNPOT = true;
    _valueDict["supports_NPOT"] = Value(true);

    // Writes the dictionary entry and returns the same answer, so a member flag set from it agrees
    // with its entry.
    auto store = [this](const char* key, Feature feature)
    {
        const bool supported = platform::metal::supportsFeature(static_cast<int>(feature));
        _valueDict[key] = Value(supported);
        return supported;
    };
    _supportsETC1 = store("supports_ETC1", Feature::ETC1);
    _supportsETC2 = store("supports_ETC2", Feature::ETC2);
    _supportsS3TC = store("supports_S3TC", Feature::S3TC);
    _supportsATITC = store("supports_ATITC", Feature::ATITC);
    _supportsASTC = store("supports_ASTC", Feature::ASTC);
    _supportsPVRTC = store("supports_PVRTC", Feature::PVRTC);
    _supportsBGRA8888 = store("supports_BGRA8888", Feature::IMAGE_BGRA8888);
    // The results from here on go to the dictionary alone; the returned value is not kept in a
    // flag.
    store("supports_discard_framebuffer", Feature::DISCARD_FRAMEBUFFER);
    store("supports_OES_packed_depth_stencil", Feature::PACKED_DEPTH_STENCIL);
    store("supports_vertex_array_object", Feature::VAO);
    store("supports_OES_map_buffer", Feature::MAPBUFFER);
    store("supports_OES_depth24", Feature::DEPTH24);
}

// Returns a reference, either into the dictionary or to defaultValue itself. A temporary passed as
// the default dies at the end of the calling expression, so copy the result if it must last
// longer.
const Value& Configuration::getValue(std::string_view key, const Value& defaultValue) const
{
    auto found = _valueDict.find(std::string(key));
    if (found != _valueDict.end())
        return found->second;
    return defaultValue;
}

std::string Configuration::getInfo() const
{
    return Value(ValueMap(_valueDict)).getDescription();
}

int Configuration::getMaxTextureSize() const
{
    // Reads the device answers directly, so it does not depend on gatherGPUInfo() having stored
    // "max_texture_size".
    return platform::metal::deviceAnswers().maxTextureSize;
}

} // namespace kiln
