/*
 * Passes one advertising event on to a group of reporters. Each method wraps the call in a lambda
 * and gives it to Each from the Aggregate base, which supplies the reporters; the methods here
 * keep no state and change no argument.
 */
#pragma once

// The fan-out of the advertising events over the analytics.

#include <string>

#include "game/Ads/IAdsReporter.h"
#include "game/Statistics/Aggregate.h"

namespace Velmora::Statistics
{

class AggregateAdsReporter final : public Aggregate<IAdsReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportAdsDisabled() override
    {
        Each([](IAdsReporter& r) { r.ReportAdsDisabled(); });
    }
    // The text is captured by reference and passed on as an lvalue, so a reporter that takes it by
    // value gets its own copy. Moving it inside the lambda could leave nothing for the next
    // reporter.
    void ReportRewardedVideoRequested(std::string placement) override
    {
        Each([&](IAdsReporter& r) { r.ReportRewardedVideoRequested(placement); });
    }
    void ReportRewardedVideoWatched(std::string placement, float loadSeconds) override
    {
        Each([&](IAdsReporter& r) { r.ReportRewardedVideoWatched(placement, loadSeconds); });
    }
    void ReportInterstitialWatched(float loadSeconds) override
    {
        Each([&](IAdsReporter& r) { r.ReportInterstitialWatched(loadSeconds); });
    }
    void ReportAdClicked(int adKind) override
    {
        Each([&](IAdsReporter& r) { r.ReportAdClicked(adKind); });
    }
    void ReportRewardedVideoLoadTime(float seconds) override
    {
        Each([&](IAdsReporter& r) { r.ReportRewardedVideoLoadTime(seconds); });
    }
    void ReportInterstitialLoadTime(float seconds) override
    {
        Each([&](IAdsReporter& r) { r.ReportInterstitialLoadTime(seconds); });
    }
    void ReportAdRequest(std::string adType) override
    {
        Each([&](IAdsReporter& r) { r.ReportAdRequest(adType); });
    }
    void ReportAdLoad(std::string resultJson) override
    {
        Each([&](IAdsReporter& r) { r.ReportAdLoad(resultJson); });
    }
};

} // namespace Velmora::Statistics
