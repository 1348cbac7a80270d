/*
 * Gates ad revenue behind a remote flag: construction starts one request, and ReportRevenue
 * forwards to the inner reporter only while the flag is on.
 */
#include "game/Statistics/FBRemoteAdsRewenue.h"

#include "platform/foundation/Bundle.h"
#include "platform/http/SwitchReplies.h"

#include <utility>

namespace Velmora::Statistics
{

void FBRemoteTask::Load(RemoteFlag::MainQueue mainQueue)
{
    // Without an address the flag stays off for the run; nothing is asked.
    if (url_.empty())
        return;
    FBInfoLoaderImplementation::loadWithURL(url_, flag_.Answer(std::move(mainQueue)));
}

// enabled_ must stay declared before task_, since the task is built from a copy of it. The answer
// arrives through that copy while ReportRevenue reads the original, so copies of a RemoteFlag have
// to share one state.
FBRemoteAdsRewenue::FBRemoteAdsRewenue(std::shared_ptr<IRevenueReporter> inner, const std::string& url,
                                       RemoteFlag::MainQueue mainQueue)
    : task_(std::make_shared<FBRemoteTask>(enabled_, url)), inner_(std::move(inner))
{
    task_->Load(std::move(mainQueue));
}

void FBRemoteAdsRewenue::ReportRevenue(std::string infoJson, double revenue)
{
    if (enabled_.IsOn() && inner_)
        inner_->ReportRevenue(std::move(infoJson), revenue);
}

std::string iOS::GetFBAdsInfoURL()
{
    return FBInfoLoaderImplementation::flagURL(platform::foundation::mainBundleInfoValue("FBAdsInfoURL"),
                                               platform::foundation::mainBundle().identifier);
}

} // namespace Velmora::Statistics
