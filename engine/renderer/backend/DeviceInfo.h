#pragma once

#include <string>

#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

// What the device can do; filled once by init. Owned by the device.
class DeviceInfo
{
public:
    virtual ~DeviceInfo() = default;

    // Fills the limits below; false when the device cannot be queried.
    virtual bool init() = 0;
    virtual std::string getVendor() const = 0;
    virtual std::string getRenderer() const = 0;
    virtual std::string getVersion() const = 0;
    virtual std::string getExtension() const = 0;
    virtual bool checkForFeatureSupported(FeatureType feature) const = 0;

    int getMaxAttributes() const { return _maxAttributes; }
    int getMaxTextureSize() const { return _maxTextureSize; }
    int getMaxTextureUnits() const { return _maxTextureUnits; }
    int getMaxSamplesAllowed() const { return _maxSamplesAllowed; }

protected:
    DeviceInfo() = default;

    int _maxAttributes = 0;
    int _maxTextureSize = 0;
    int _maxTextureUnits = 0;
    int _maxSamplesAllowed = 0;
};

} // namespace kiln::backend
