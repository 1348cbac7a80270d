#pragma once

#include <functional>
#include <string>

#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics::iOS
{

// The measurement client's events and user properties. Main thread only.
class FirebaseReporter : public IStatisticsReporter
{
public:
    // The installation's identifier for the vendor, asked once, before the first call reaches the client
    // (an empty one is given as none): the identifier's file is read only once analytics are sent.
    using VendorIdentifier = std::function<std::string()>;
    explicit FirebaseReporter(VendorIdentifier vendorIdentifier);

    // The event with its parameters that convert; none for an empty map.
    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override;
    // Nothing when the text is not a JSON object.
    void ReportEventJson(const std::string& name, const std::string& paramsJson) override;
    // One property call per entry that converts, its value as text (true and false as 1 and 0).
    void SetUserProperties(const kiln::ValueMap& properties) override;

private:
    void Identify();

    VendorIdentifier vendorIdentifier_;
    bool identified_ = false;
};

} // namespace Velmora::Statistics::iOS
