/*
 * Turns changes of the remaining life into threshold warnings. A life change first reports the
 * thresholds reached, marking them in the shared flags, then re-arms those the life stands at or
 * above. The context owns this trigger, looks up the text for a reported index and builds the
 * action that grants life after a video.
 */
#include "game/DeathYearsDialog/MessageTrigger.h"

#include "game/Game/ActionFactory.h"
#include "game/Text/TextContext.h"

namespace Velmora::DeathYearsDialog
{

// `lifeTime` is copied into the first member and moved only into `registration_`, which is
// declared last; members initialise in declaration order. Flags passed in keep their earlier
// marks, so a threshold already reported stays quiet on a rebuilt trigger while the life is below
// it.
MessageTrigger::MessageTrigger(std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<FiredFlags> flags)
    : lifeTime_(lifeTime), flags_(flags != nullptr ? std::move(flags) : std::make_shared<FiredFlags>()),
      registration_(std::move(lifeTime), this)
{
    Rearm();
}

MessageTrigger::~MessageTrigger()
{
    registration_.Release();
}

// In months, as the thresholds are multiplied by 12. Without a life time it is 0, below each
// threshold, so Rearm clears nothing.
double MessageTrigger::Remaining() const
{
    return lifeTime_ != nullptr ? Raw(lifeTime_->GetLife()) : 0.0;
}

void MessageTrigger::OnLifeChanged(const Game::LifeTime& /*lifeTime*/)
{
    AlertReport();
    Rearm();
}

void MessageTrigger::AlertReport()
{
    const double remaining = Remaining();
    for (int index = 0; index < kThresholdCount; ++index)
    {
        bool& fired = flags_->fired[static_cast<std::size_t>(index)];
        // The negated comparison also skips a NaN life. With all flags clear and 58 months left,
        // indexes 0 (120) and 1 (60) are reported in that order, and 2 (12) is not.
        if (fired ||
            !(remaining <= static_cast<double>(kThresholdYears[static_cast<std::size_t>(index)] * 12)))
            continue;
        handlers_.Notify([index](IDeathYearsMessageTrigger* handler) { handler->OnReport(index); });
        fired = true;
    }
}

void MessageTrigger::Rearm()
{
    const double remaining = Remaining();
    for (int index = 0; index < kThresholdCount; ++index)
        if (remaining >= static_cast<double>(kThresholdYears[static_cast<std::size_t>(index)] * 12))
            flags_->fired[static_cast<std::size_t>(index)] = false;
}

Context::Context(std::shared_ptr<FullVersion::AdsContext> adsContext,
                 std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<TextContext> text,
                 std::shared_ptr<Game::IActionFactory> actionFactory, std::shared_ptr<FiredFlags> flags)
    : adsContext_(std::move(adsContext)), text_(std::move(text)), actionFactory_(std::move(actionFactory)),
      trigger_(std::make_shared<MessageTrigger>(std::move(lifeTime), std::move(flags)))
{
}

std::string Context::GetDescription(int index) const
{
    if (text_ == nullptr || text_->GetLocalization() == nullptr || index < 0)
        return {};
    const auto messages = text_->GetLocalization()->GetStringArray("DeathYearsDescription");
    return static_cast<std::size_t>(index) < messages.size()
               ? std::string(messages[static_cast<std::size_t>(index)])
               : std::string();
}

void Context::AddLifeMonths(int months)
{
    if (actionFactory_ == nullptr)
        return;
    // The factory only returns the action; the months are added when it runs, and an empty one is
    // skipped.
    const auto action = actionFactory_->AddLifeMonths(months);
    if (action)
        action();
}

std::function<void()> Context::CreateVideoReward(std::function<void()> then)
{
    // Holds the action factory, not the context, so a reward arriving late is still sound.
    return [factory = actionFactory_, granted = std::make_shared<bool>(false), then = std::move(then)]
    {
        // Copies of a std::function copy its captures, so the flag sits behind a shared pointer
        // and one call spends the reward for all copies. It is set before the action runs, so a
        // nested call grants nothing.
        if (*granted)
            return;
        *granted = true;
        if (factory != nullptr)
            if (const auto action = factory->AddLifeMonths(kVideoMonths))
                action();
        if (then)
            then();
    };
}

} // namespace Velmora::DeathYearsDialog
