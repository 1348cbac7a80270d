/*
 * Puts a remotely controlled gate in front of the reporter. The constructor starts one check, its
 * answer sets the flag, and Passes reads that flag on each later call. Only the tracking answer
 * goes round the gate. A caller that needs an early event recorded must send it again once
 * IsEnabled is true.
 */
#include "game/Statistics/AmplitudeSwitcher.h"

#include "platform/http/SwitchReplies.h"

#include <utility>

namespace Velmora::Statistics::iOS
{

AmplitudeSwitcher::AmplitudeSwitcher(std::shared_ptr<AmplitudeReporter> inner,
                                     const std::string& countryCheckURL, MainQueue mainQueue)
    : inner_(std::move(inner))
{
    // Without an address the client stays off for the run; nothing is asked.
    if (countryCheckURL.empty())
        return;
    // The check starts even without an inner reporter, so IsEnabled can turn true while Passes
    // still drops everything.
    RemoteSettingsLoaderImplementation::loadWithCompletionHandler(countryCheckURL,
                                                                  enabled_.Answer(std::move(mainQueue)));
}

void AmplitudeSwitcher::ReportPurchase(const PurchaseInfo& purchase)
{
    if (Passes())
        inner_->ReportPurchase(purchase);
}

void AmplitudeSwitcher::ReportRestore()
{
    if (Passes())
        inner_->ReportRestore();
}

void AmplitudeSwitcher::ReportAdvertiserTrackingEnabled(bool enabled)
{
    // Tests the reporter alone: an answer given before the check ends would otherwise be lost, and
    // a refusal has to reach the client to remove a provider installed earlier.
    if (inner_)
        inner_->ReportAdvertiserTrackingEnabled(enabled);
}

void AmplitudeSwitcher::ReportEvent(const std::string& name, const kiln::ValueMap& params)
{
    if (Passes())
        inner_->ReportEvent(name, params);
}

void AmplitudeSwitcher::ReportEventJson(const std::string& name, const std::string& paramsJson)
{
    if (Passes())
        inner_->ReportEventJson(name, paramsJson);
}

void AmplitudeSwitcher::SetUserProperties(const kiln::ValueMap& properties)
{
    if (Passes())
        inner_->SetUserProperties(properties);
}

void AmplitudeSwitcher::SetUserPropertiesJson(std::string propertiesJson)
{
    if (Passes())
        inner_->SetUserPropertiesJson(std::move(propertiesJson));
}

} // namespace Velmora::Statistics::iOS
