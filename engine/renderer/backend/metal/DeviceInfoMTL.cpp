/*
 * Finds the device's highest supported iOS feature set and derives the limits and the format
 * support from it. The constructor probes the device, init turns the set's number into limits, and
 * checkForFeatureSupported and getVersion read the same number later, so init has to run before
 * the limits are used.
 */
#include "engine/renderer/backend/metal/DeviceInfoMTL.h"

#include <algorithm>

#include "engine/renderer/backend/metal/UtilsMTL.h"
#include "platform/metal/DeviceAnswers.h"

namespace kiln::backend
{

namespace
{

bool isIOSSet(int set)
{
    return set >= 0 && set <= 15;
}

bool isMacSet(int set)
{
    return set >= 10000 && set <= 10005;
}

} // namespace

DeviceInfoMTL::DeviceInfoMTL(const std::shared_ptr<platform::metal::Device>& device)
{
    if (device)
    {
        _deviceName = device->name();
        _maxFragmentTextures = static_cast<int>(std::max<std::size_t>(device->maxFragmentTextures(), 1));
        _indexesTexturesPerPrimitive = device->shadesPrimitivesApart();
        // Probing runs downwards and stops at the first hit, so the highest number wins: a device
        // with sets 0 to 11 gets 11. If none is supported, the member keeps its initial value.
        for (int set = 15; set >= 0; --set)
        {
            if (device->supportsFeatureSet(set))
            {
                _featureSet = set;
                break;
            }
        }
    }
    // This default is shared through UtilsMTL and is set even when there is no device.
    UtilsMTL::setDefaultDepthStencilFormat(platform::metal::PixelFormat::Depth32Float_Stencil8);
}

const char* DeviceInfoMTL::featureSetName(int featureSet)
{
    // The position in the table is the set's number, so the order must not change; the second
    // table starts at 10000, so 10003 gives "macOS_GPUFamily1_v3".
    static const char* const ios[] = {
        "iOS_GPUFamily1_v1", "iOS_GPUFamily2_v1", "iOS_GPUFamily1_v2", "iOS_GPUFamily2_v2",
        "iOS_GPUFamily3_v1", "iOS_GPUFamily1_v3", "iOS_GPUFamily2_v3", "iOS_GPUFamily3_v2",
        "iOS_GPUFamily1_v4", "iOS_GPUFamily2_v4", "iOS_GPUFamily3_v3", "iOS_GPUFamily4_v1",
        "iOS_GPUFamily1_v5", "iOS_GPUFamily2_v5", "iOS_GPUFamily3_v4", "iOS_GPUFamily4_v2",
    };
    static const char* const mac[] = {
        "macOS_GPUFamily1_v1", "macOS_GPUFamily1_v2", "macOS_ReadWriteTextureTier2",
        "macOS_GPUFamily1_v3", "macOS_GPUFamily1_v4", "macOS_GPUFamily2_v1",
    };
    if (isIOSSet(featureSet))
        return ios[featureSet];
    if (isMacSet(featureSet))
        return mac[featureSet - 10000];
    return "";
}

std::string DeviceInfoMTL::getVersion() const
{
    return featureSetName(_featureSet);
}

bool DeviceInfoMTL::init()
{
    const int set = _featureSet;
    if (isIOSSet(set))
    {
        _maxAttributes = 31;
        _maxTextureUnits = 31;
        _maxSamplesAllowed = 16;
        switch (set)
        {
        // Sets 0 and 1 are the first versions of GPU families 1 and 2. The 8192 group holds the
        // later versions of these families, and the default takes families 3 and 4.
        case 0:
        case 1:
            _maxTextureSize = 4096;
            break;
        case 2:
        case 3:
        case 5:
        case 6:
        case 8:
        case 9:
        case 12:
        case 13:
            _maxTextureSize = 8192;
            break;
        default:
            _maxTextureSize = 16384;
            break;
        }
    }
    else if (isMacSet(set))
    {
        _maxAttributes = 31;
        _maxTextureUnits = 128;
        _maxSamplesAllowed = 16;
        _maxTextureSize = 16384;
    }
    else
    {
        // An unknown set zeroes the limits, yet init still returns true, so callers cannot detect
        // it from the result.
        _maxAttributes = 0;
        _maxTextureUnits = 0;
        _maxSamplesAllowed = 0;
        _maxTextureSize = 0;
    }
    return true;
}

bool DeviceInfoMTL::checkForFeatureSupported(FeatureType feature) const
{
    const int set = _featureSet;
    bool supported = false;
    switch (feature)
    {
    case FeatureType::ETC1:
    case FeatureType::ETC2:
    case FeatureType::PVRTC:
        supported = isIOSSet(set);
        break;
    case FeatureType::S3TC:
        supported = isMacSet(set);
        break;
    case FeatureType::BGRA8888:
        supported = true;
        break;
    case FeatureType::ASTC:
        // The excluded numbers are the five versions of GPU family 1 in the name table; a new
        // family 1 set would have to be added here.
        supported = isIOSSet(set) && set != 0 && set != 2 && set != 5 && set != 8 && set != 12;
        break;
    default:
        supported = false;
        break;
    }
    // Both the feature set and the platform must agree: ASTC on set 8 is refused whatever the
    // platform answers.
    return supported && platform::metal::supportsFeature(static_cast<int>(feature));
}

} // namespace kiln::backend
