/*
 * Decides from the time of the last save whether the reward is due, and pays it. State carries
 * that time to and from the save document as a double, while Context works on its own copy in
 * whole seconds, taken at construction and moved on by SaveState. A save therefore restarts the
 * wait, whether or not it came from Collect.
 */
#include "game/ReturnReward/Context.h"

#include <cmath>
#include <limits>
#include <utility>

#include "framework/Text/Format.h"
#include "game/Game/IBalance.h"
#include "game/Quantities/Coins.h"
#include "game/Storage/Storage.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::ReturnReward
{

namespace
{

// Whole seconds of a saved time; what cannot be one reads as never saved.
long long WholeSeconds(double time)
{
    // Converting a double outside the range of long long is undefined; 9.0e18 lies just below its
    // limit of about 9.22e18. A fraction such as 0.5 also becomes 0, which reads as never saved.
    if (!std::isfinite(time) || time <= 0.0 || time >= 9.0e18)
        return 0;
    return static_cast<long long>(time);
}

} // namespace

State::State(std::shared_ptr<QethGames::System::ICalendar> calendar) : calendar_(std::move(calendar)) {}

std::shared_ptr<State> State::Load(const kiln::ValueMap& document,
                                   std::shared_ptr<QethGames::System::ICalendar> calendar)
{
    auto state = std::make_shared<State>(std::move(calendar));
    if (const auto found = document.find(kTimeKey); found != document.end())
        if (const std::optional<double> time = Storage::ReadDouble(found->second);
            time && std::isfinite(*time))
            state->time = *time;
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    // Without a calendar the loaded time is written back unchanged.
    if (calendar_ != nullptr)
        time = static_cast<double>(calendar_->Now());
    document[kTimeKey] = kiln::Value(time);
}

// lastTime_ and registration_ are built from the member state_, since the parameter has been moved
// from by then. This relies on state_ being declared before both.
Context::Context(std::shared_ptr<TextContext> text, std::shared_ptr<QethGames::System::ICalendar> calendar,
                 std::shared_ptr<IBalance> balance, std::shared_ptr<State> state, Storage::SaveNow save)
    : text_(std::move(text)), calendar_(std::move(calendar)), balance_(std::move(balance)),
      state_(std::move(state)), save_(std::move(save)),
      lastTime_(state_ != nullptr ? WholeSeconds(state_->time) : 0), registration_(state_, this)
{
}

Context::~Context() = default;

void Context::SaveState()
{
    if (calendar_ != nullptr)
        lastTime_ = calendar_->Now();
}

bool Context::IsRewardDue() const
{
    // Without this test a time of 0 would count as a save long ago and make the reward due at
    // once.
    if (calendar_ == nullptr || lastTime_ == 0)
        return false;
    const QethGames::System::DateTime last = calendar_->GetDateTime(lastTime_, true);
    const QethGames::System::DateTime due =
        calendar_->Add(last, QethGames::System::MakeDuration(QethGames::System::Minute, kWaitingMinutes));
    // The due moment itself counts: after a save at 10:00 the reward is due from 10:30 on.
    return static_cast<unsigned long long>(calendar_->Now()) >= static_cast<unsigned long long>(due.seconds);
}

void Context::Collect()
{
    // Does not ask IsRewardDue; the caller decides when the reward may be collected.
    Storage::GrantAndSave(
        [this]
        {
            if (balance_ != nullptr)
                balance_->Add(Coins(amount_), true, false);
        },
        save_);
}

std::string Context::FormatCoins(long long amount) const
{
    // Without a text context or a coins formatter the plain digits are shown, "500" for 500.
    if (text_ != nullptr)
        if (const QethGames::Text::Formatter<Coins> coins = text_->ResolveCoinsFormatter())
            return coins(Coins(amount));
    return std::to_string(amount);
}

std::string Context::FormatDetails(long long amount) const
{
    // Starts as the key and is replaced only when the lookup succeeds. A text of "$0 coins" gives
    // "500 coins"; the key has no "$0", so the amount does not appear in it.
    std::string pattern = "ReturnRewardDialog.Text2";
    if (text_ != nullptr && text_->GetLocalization() != nullptr)
        if (const std::optional<std::string_view> found = text_->GetLocalization()->Find(pattern))
            pattern = std::string(*found);
    return QethGames::Text::Format::Parsed(pattern).Print(amount);
}

} // namespace Velmora::ReturnReward
