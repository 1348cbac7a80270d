/*
 * Holds one process-wide set of device answers, created on first use, changed and queried in
 * place.
 */
#include "platform/metal/DeviceAnswers.h"

namespace platform::metal
{

DeviceAnswers& deviceAnswers()
{
    static DeviceAnswers answers;
    return answers;
}

void resetDeviceAnswers()
{
    // Assigns over the same object, so references already held see the defaults.
    deviceAnswers() = DeviceAnswers{};
}

void setFeature(Feature feature, bool supported)
{
    deviceAnswers().features[static_cast<std::size_t>(feature)] = supported;
}

bool supportsFeature(int feature)
{
    // Checked before the cast, which would turn -1 into a huge index.
    if (feature < 0 || feature >= FEATURE_COUNT)
        return false;
    return deviceAnswers().features[static_cast<std::size_t>(feature)];
}

} // namespace platform::metal
