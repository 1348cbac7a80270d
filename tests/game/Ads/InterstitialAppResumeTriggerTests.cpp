/*
 * Checks that the trigger turns each application resume into one cooldown request, takes its turn
 * among the other handlers in the order they were added, and stops listening when destroyed. The
 * recording context and the named handlers write into one log, so the log shows the order in which
 * a dispatch reached them.
 */
#include "game/Ads/InterstitialAppResumeTrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/TestApplication.h"

namespace Velmora::Ads
{
namespace
{

// Counts the cooldowns it is asked to start, and writes "cooldown" into the log when it has one.
class CountingAds : public Context
{
public:
    void StartInterstitialCooldown() override
    {
        ++cooldowns;
        if (log != nullptr)
            log->push_back("cooldown");
    }
    int cooldowns = 0;
    // Not owned and may be null; then only the count is kept, as in the second test.
    std::vector<std::string>* log = nullptr;
};

// Writes its name when the application resumes.
class ResumeLog : public QethGames::System::IApplicationHandler
{
public:
    ResumeLog(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnResumeApplication() override { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(InterstitialAppResumeTrigger, EveryResumeStartsTheCooldownOnceAfterTheHandlersBeforeIt)
{
    const auto application = std::make_shared<Testing::TestApplication>();
    const auto ads = std::make_shared<CountingAds>();
    std::vector<std::string> log;
    ads->log = &log;
    ResumeLog before(log, "before");
    application->AddHandler(&before);
    {
        // The constructor adds the trigger to the application, after "before" and ahead of
        // "after", which puts "cooldown" in the middle of each round.
        InterstitialAppResumeTrigger trigger(ads, application);
        ResumeLog after(log, "after");
        application->AddHandler(&after);
        application->DispatchResume();
        EXPECT_EQ(ads->cooldowns, 1);
        application->DispatchResume();
        EXPECT_EQ(ads->cooldowns, 2);
        EXPECT_EQ(log,
                  (std::vector<std::string>{"before", "cooldown", "after", "before", "cooldown", "after"}));
        // The handler was added by address and dies at the end of this block, so it must be taken
        // out before the later dispatches.
        application->RemoveHandler(&after);
    }
    application->DispatchResume();
    EXPECT_EQ(ads->cooldowns, 2) << "it stops listening when it goes";
    application->DispatchPause();
    application->DispatchBackAction();
    EXPECT_EQ(ads->cooldowns, 2) << "only resumes count";
    application->RemoveHandler(&before);
}

TEST(InterstitialAppResumeTrigger, WithoutAnApplicationNothingListens)
{
    const auto ads = std::make_shared<CountingAds>();
    InterstitialAppResumeTrigger trigger(ads, nullptr);
    // With a null application the constructor has nowhere to register, but a direct call still
    // reaches the ads.
    trigger.OnResumeApplication();
    EXPECT_EQ(ads->cooldowns, 1);
}

} // namespace
} // namespace Velmora::Ads
