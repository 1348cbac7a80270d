#pragma once

#include <memory>
#include <string>

#include "engine/renderer/backend/DeviceInfo.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

// The GPU behind the device: its name, its highest feature set (0 to 15, -1 for none), the limits of
// that set and the features the engine may use. Feature answers also follow the device answers of the
// graphics layer, so a format the layer cannot sample is never reported as supported.
class DeviceInfoMTL : public DeviceInfo
{
public:
    explicit DeviceInfoMTL(const std::shared_ptr<platform::metal::Device>& device);

    bool init() override;
    std::string getVendor() const override { return ""; }
    std::string getRenderer() const override { return _deviceName; }
    std::string getVersion() const override;
    std::string getExtension() const override { return ""; }
    bool checkForFeatureSupported(FeatureType feature) const override;

    int getFeatureSet() const { return _featureSet; }
    // The name of a feature set number; "" for any number without one.
    static const char* featureSetName(int featureSet);

private:
    std::string _deviceName;
    int _featureSet = -1;
};

} // namespace kiln::backend
