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
    // Textures one draw can sample in its fragment stage (at least 1 once init has run).
    int getMaxFragmentTextures() const { return _maxFragmentTextures; }
    // Whether a texture array may be indexed by a value that is constant over each primitive without
    // breaking the shading of fragments next to another primitive's.
    bool indexesTexturesPerPrimitive() const { return _indexesTexturesPerPrimitive; }

protected:
    DeviceInfo() = default;

    int _maxAttributes = 0;
    int _maxTextureSize = 0;
    int _maxTextureUnits = 0;
    int _maxSamplesAllowed = 0;
    int _maxFragmentTextures = 1;
    bool _indexesTexturesPerPrimitive = false;
};

} // namespace kiln::backend
