#pragma once

#include <memory>
#include <string>

#include "game/Statistics/IRevenueReporter.h"
#include "game/Statistics/RemoteFlag.h"

namespace Velmora::Statistics
{

// The launch request of the ad-revenue flag for its owner's flag.
class FBRemoteTask
{
public:
    FBRemoteTask(RemoteFlag flag, std::string url) : flag_(std::move(flag)), url_(std::move(url)) {}
    // Once: the flag's answer arrives through the main queue.
    void Load(RemoteFlag::MainQueue mainQueue);

private:
    RemoteFlag flag_;
    std::string url_;
};

// Passes ad revenue on to the social platform's app-events client only once the flag's request has
// answered yes; revenue before that, or in a run that answered no or never, is dropped. Main thread only.
class FBRemoteAdsRewenue : public IRevenueReporter
{
public:
    // Starts the request of the URL (see iOS::GetFBAdsInfoURL).
    FBRemoteAdsRewenue(std::shared_ptr<IRevenueReporter> inner, const std::string& url,
                       RemoteFlag::MainQueue mainQueue);

    bool IsEnabled() const { return enabled_.IsOn(); }
    void ReportRevenue(std::string infoJson, double revenue) override;

private:
    RemoteFlag enabled_;
    std::shared_ptr<FBRemoteTask> task_;
    std::shared_ptr<IRevenueReporter> inner_;
};

namespace iOS
{
// The flag's address from the bundle's "FBAdsInfoURL" and the bundle identifier; empty without the entry.
std::string GetFBAdsInfoURL();
} // namespace iOS

} // namespace Velmora::Statistics
