/*
 * Decides what the player can buy on the business screen, carries out the purchases and prepares
 * the screen's texts. The constructor builds the formatters once, parsing most patterns up front
 * so that later calls only fill in values. A purchase runs its matching check, takes the price
 * from the balance and then tells the business manager, which holds the state of the businesses.
 * The waiting time compares the manager's deadline with the remote calendar.
 */
#include "game/BusinessScene/Context.h"

#include "framework/Text/Format.h"
#include "game/Game/IBalance.h"
#include "game/Game/IBusinessManager.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Text/TextContext.h"

#include <climits>
#include <cstdio>

namespace Velmora::BusinessScene
{

namespace
{

using QethGames::Text::Format::Parsed;

// Wraps a lambda in an object with a Print method, the form in which the formatters below are
// assigned.
template <class Function> struct FunctionPrinter
{
    Function function;
    template <class... Args> std::string Print(const Args&... args) const { return function(args...); }
};
// Lets FunctionPrinter{lambda} deduce the lambda's type; before C++20 an aggregate needs such a
// guide.
template <class Function> FunctionPrinter(Function) -> FunctionPrinter<Function>;

// A missing text falls back to its key, so the screen shows the key's name in its place.
std::string_view Pattern(const Text::Localization& localization, std::string_view key)
{
    return localization.Find(key).value_or(key);
}

constexpr std::string_view kFeature = "BusinessScene";

} // namespace

Context::Context(std::shared_ptr<RemoteCalendar> remoteCalendar_,
                 std::shared_ptr<Game::IBusinessManager> businessManager_, std::shared_ptr<IBalance> balance_,
                 const std::shared_ptr<TextContext>& text, std::weak_ptr<FullVersion::AdsContext> adsContext_)
    : businessManager(std::move(businessManager_), kFeature, "businesses"),
      adsContext(std::move(adsContext_)), balance(std::move(balance_), kFeature, "balance"),
      remoteCalendar(std::move(remoteCalendar_))
{
    const Required<TextContext> texts(text, kFeature, "texts");
    const Text::Localization& localization = *texts->GetLocalization();

    // Has to come first: the reward, monthly, progress and price formatters each capture a copy of
    // it.
    coinsFormatter = texts->ResolveCoinsFormatter();
    rewardFormatter = FunctionPrinter{[copy = coinsFormatter](Coins amount) { return "+" + copy(amount); }};
    // Splits seconds into hours, minutes and seconds: 3725 gives 1, 2 and 5.
    cooldownFormatter =
        FunctionPrinter{[pattern = Parsed(Pattern(localization, "CooldownFormat"))](int seconds)
                        { return pattern.Print(seconds / 3600, seconds % 3600 / 60, seconds % 60); }};
    const std::string perMonth(localization.Find("PerMonth").value_or(""));
    coinsMonthFormatter =
        FunctionPrinter{[format = coinsFormatter, perMonth, pattern = Parsed("$0/$1")](Coins amount)
                        { return pattern.Print(format(amount), perMonth); }};

    // Keys and values are copied into strings of their own, so the map does not depend on the
    // localization's storage. The names stay those of the language in use at construction.
    auto names = std::make_shared<std::unordered_map<std::string, std::string>>();
    for (const auto& [key, value] : localization.GetMap("BusinessNames"))
        names->emplace(std::string(key), std::string(value));
    businessNames = std::move(names);

    monthFormatter = texts->ResolvePluralNounFormatter(texts->GetMonthsNoun());
    progressFormatter =
        FunctionPrinter{[format = coinsFormatter, pattern = Parsed("$0/$1")](Coins first, Coins second)
                        { return pattern.Print(format(first), format(second)); }};
    statsFormatter = FunctionPrinter{[pattern = Parsed(Pattern(localization, "StatsFormat"))](double value)
                                     {
                                         char digits[64];
                                         // Two decimals, so 12.5 becomes 12.50. The size limit
                                         // makes snprintf cut a very long number at 63 characters
                                         // instead of writing past the buffer.
                                         std::snprintf(digits, sizeof digits, "%.*lf", 2, value);
                                         return pattern.Print(std::string(digits));
                                     }};
    upgradeHeadFormatter = FunctionPrinter{[pattern = Parsed(Pattern(localization, "Business.UpgradeHead"))](
                                               int level) { return pattern.Print(level); }};
    // The texts are read at each call: the language may change after the screen's context is built.
    minuteFormatter = FunctionPrinter{
        [text = texts.Get()](int minutes)
        {
            const Text::Localization& current = *text->GetLocalization();
            const Parsed pattern(Pattern(current, "PluralNounFormat"));
            const std::unique_ptr<Text::IPluralNoun> noun = current.CreatePluralNoun("Minutes");
            // Without the noun the count stands alone.
            if (noun == nullptr)
                return "-" + pattern.Print(minutes);
            // The count is clamped at 0 only for choosing the noun form, because a negative number
            // converted to unsigned would become a huge one. The printed number is not clamped.
            return "-" +
                   pattern.Print(minutes, noun->Get(static_cast<unsigned long long>(std::max(minutes, 0))));
        }};
    timeFormatter = FunctionPrinter{[pattern = Parsed(Pattern(localization, "TimeFormat"))](double seconds)
                                    {
                                        // Fractions of a second are dropped and minutes are not
                                        // carried into hours: 125.9 gives 2 and 5, and 3700 gives
                                        // 61 and 40.
                                        const int whole = TruncateToInt32(seconds);
                                        return pattern.Print(whole / 60, whole % 60);
                                    }};

    // The coins of a month go into the pattern of a monthly figure; whole coins, truncated as the rows show
    // them.
    coinsPerMonthFormatter = FunctionPrinter{
        [format = coinsFormatter, pattern = Parsed(Pattern(localization, "StatsFormat"))](Coins amount)
        { return pattern.Print(format(amount)); }};
    incomeFormatter = FunctionPrinter{[perMonth = coinsPerMonthFormatter](double income)
                                      { return perMonth(Coins(TruncateToInt64(income))); }};
    incomeGainFormatter = FunctionPrinter{[perMonth = coinsPerMonthFormatter](double gain)
                                          {
                                              // Truncation comes before the choice of sign, so the
                                              // sign belongs to the number shown: a gain of -0.4
                                              // becomes 0 and gets a plus.
                                              const Coins whole(TruncateToInt64(gain));
                                              return (whole.Get() >= 0 ? "+" : "") + perMonth(whole);
                                          }};
    priceFormatter = FunctionPrinter{
        [format = coinsFormatter, pattern = Parsed(Pattern(localization, "Business.Price"))](Coins amount)
        {
            // The price is shown without its sign, so -250 and 250 read the same.
            const long long value = amount.Get();
            // The most negative amount has no positive of its own: it saturates.
            const long long price = value >= 0 ? value : value == LLONG_MIN ? LLONG_MAX : -value;
            return pattern.Print(format(Coins(price)));
        }};
}

int Context::GetCount() const
{
    return businessManager->GetCount();
}

const Game::Business* Context::Get(int index) const
{
    return businessManager->Get(index);
}

long long Context::GetCoins() const
{
    return RawCoins(balance->GetCoins());
}

bool Context::IsWaiting() const
{
    const unsigned long long deadline = businessManager->GetAdsTime();
    // A deadline of 0 means that no wait is set, which holds even without a calendar.
    if (deadline == 0)
        return false;
    // With no synchronised time to compare, the answer is to keep waiting. GetWaitSeconds returns
    // 0 in the same case, so a 0 there does not prove that the wait is over.
    if (remoteCalendar == nullptr || !remoteCalendar->synchronized)
        return true;
    return remoteCalendar->GetTime() < deadline;
}

unsigned long long Context::GetWaitSeconds() const
{
    if (remoteCalendar == nullptr || !remoteCalendar->synchronized)
        return 0;
    const unsigned long long deadline = businessManager->GetAdsTime();
    const unsigned long long now = remoteCalendar->GetTime();
    // The times are unsigned, so a deadline already passed must not be subtracted from: the result
    // would wrap to a huge number.
    return deadline > now ? deadline - now : 0;
}

bool Context::CanActivateBusiness(int index) const
{
    const Game::Business* business = Get(index);
    // Businesses are bought strictly in order: when the last bought id is 3, only index 4 passes.
    // A running wait blocks the purchase even if the coins suffice.
    return business != nullptr && !business->isBought && index == businessManager->GetLastBoughtId() + 1 &&
           !IsWaiting() && GetCoins() >= business->price;
}

bool Context::CanActivateManager(const Game::Business* business) const
{
    // The pointer must be the manager's own object for that id; a copy with equal fields is
    // refused. It is read before that comparison, so it has to point to a live object.
    return business != nullptr && Get(business->id) == business && business->isBought &&
           !business->hasManager && GetCoins() >= business->managerPrice;
}

bool Context::CanUpgradeBusiness(int index, bool free) const
{
    const Game::Business* business = Get(index);
    if (business == nullptr || !business->isBought)
        return false;
    // A free upgrade skips both the level limit and the price; a paid one needs a level below
    // kMaxPaidLevel and enough coins.
    return free || (business->level < kMaxPaidLevel && GetCoins() >= business->GetUpgradePrice());
}

bool Context::ActivateBusiness(int index)
{
    if (!CanActivateBusiness(index))
        return false;
    // The check above has shown that the business exists and that the coins cover its price, so
    // neither is tested again. The price is passed negated because Add takes a signed change.
    balance->Add(Coins(-Get(index)->price), true, false);
    businessManager->ActivateBusiness(index);
    // tutorialStage may be empty, and calling it then would throw, so it is tested first. The time
    // is set after activation, on the business just bought.
    if (tutorialStage && tutorialStage() == kBusinessTutorialStage)
        businessManager->ManualSetBusinessTime(index, Game::Business::kDaysPerMonth);
    return true;
}

bool Context::ActivateManager(const Game::Business* business)
{
    if (!CanActivateManager(business))
        return false;
    balance->Add(Coins(-business->managerPrice), true, false);
    businessManager->ActivateManager(business);
    return true;
}

bool Context::UpgradeBusiness(int index, bool free)
{
    if (!CanUpgradeBusiness(index, free))
        return false;
    const Game::Business* business = Get(index);
    // The price is read before the upgrade, since the upgrade works on the same business that
    // GetUpgradePrice is asked of and may change the answer.
    if (!free)
        balance->Add(Coins(-business->GetUpgradePrice()), true, false);
    businessManager->UpgradeBusiness(business);
    return true;
}

bool Context::ConsumeReward(int index)
{
    const Game::Business* business = Get(index);
    // An unknown index or a business not yet bought has no reward to take and gives false.
    if (business == nullptr || !business->isBought)
        return false;
    businessManager->ConsumeReward(index);
    return true;
}

void Context::DecreaseAdsTime()
{
    businessManager->DecreaseAdsTime(kAdsSeconds);
}

std::string Context::GetName(const Game::Business& business) const
{
    // A business without a translated name is shown under its internal one.
    const auto found = businessNames->find(business.name);
    return found != businessNames->end() ? found->second : business.name;
}

} // namespace Velmora::BusinessScene
