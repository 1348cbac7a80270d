#include "game/Statistics/AmplitudeSwitcher.h"

#include "platform/http/SwitchReplies.h"

#include <utility>

namespace Velmora::Statistics::iOS
{

AmplitudeSwitcher::AmplitudeSwitcher(std::shared_ptr<IStatisticsReporter> events,
                                     std::shared_ptr<IAdsTrackingReporter> tracking,
                                     const std::string& countryCheckURL, MainQueue mainQueue)
    : events_(std::move(events)), tracking_(std::move(tracking))
{
    RemoteSettingsLoaderImplementation::loadWithCompletionHandler(countryCheckURL,
                                                                  enabled_.Answer(std::move(mainQueue)));
}

void AmplitudeSwitcher::Report(bool trackingAllowed)
{
    if (tracking_)
        tracking_->Report(trackingAllowed);
}

void AmplitudeSwitcher::ReportEvent(const std::string& name, const kiln::ValueMap& params)
{
    if (enabled_.IsOn() && events_)
        events_->ReportEvent(name, params);
}

void AmplitudeSwitcher::ReportEventJson(const std::string& name, const std::string& paramsJson)
{
    if (enabled_.IsOn() && events_)
        events_->ReportEventJson(name, paramsJson);
}

void AmplitudeSwitcher::SetUserProperties(const kiln::ValueMap& properties)
{
    if (enabled_.IsOn() && events_)
        events_->SetUserProperties(properties);
}

} // namespace Velmora::Statistics::iOS
