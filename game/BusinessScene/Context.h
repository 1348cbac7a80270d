#pragma once

#include "framework/Text/Formatter.h"
#include "game/FullVersion/Install.h"
#include "game/Quantities/Coins.h"
#include "game/Text/Localization.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora
{
class IBalance;
class RemoteCalendar;
class TextContext;
} // namespace Velmora

namespace Velmora::FullVersion
{
class AdsContext;
} // namespace Velmora::FullVersion

namespace Velmora::Game
{
class IBusinessManager;
struct Business;
} // namespace Velmora::Game

namespace Velmora::BusinessScene
{

// The business screen's window on a play-through: its businesses, their operations and the texts of
// its rows and dialogs. Paid operations check what they need and refuse otherwise, so a tap on a
// business that cannot be had changes nothing.
class Context
{
public:
    static constexpr int kMaxPaidLevel = 800;
    static constexpr int kAdsSeconds = 1800;
    static constexpr int kBusinessTutorialStage = 1;

    // The businesses, the coin account and the texts are required (MissingService names the one
    // missing). Without a server clock (none synchronized yet, or none at all) a started wait never ends.
    Context(std::shared_ptr<RemoteCalendar> remoteCalendar,
            std::shared_ptr<Game::IBusinessManager> businessManager, std::shared_ptr<IBalance> balance,
            const std::shared_ptr<TextContext>& text, std::weak_ptr<FullVersion::AdsContext> adsContext);

    int GetCount() const;
    const Game::Business* Get(int index) const;

    // Whether the business after the last owned one may be bought now: the wait is over on a known
    // server time (or there is none) and the price is covered.
    bool CanActivateBusiness(int index) const;
    bool CanActivateManager(const Game::Business* business) const;
    bool CanUpgradeBusiness(int index, bool free) const;
    // Whether the wait before the next purchase still runs.
    bool IsWaiting() const;
    // Seconds left of the wait; 0 when it is over or the server time is unknown.
    unsigned long long GetWaitSeconds() const;

    // Each returns whether it did anything.
    bool ActivateBusiness(int index);
    bool ActivateManager(const Game::Business* business);
    bool UpgradeBusiness(int index, bool free);
    bool ConsumeReward(int index);
    void DecreaseAdsTime();

    QethGames::Text::Formatter<Coins> coinsFormatter;
    QethGames::Text::Formatter<Coins> coinsMonthFormatter;
    QethGames::Text::Formatter<Coins, Coins> progressFormatter;
    QethGames::Text::Formatter<Coins> rewardFormatter;
    QethGames::Text::Formatter<int> cooldownFormatter;
    QethGames::Text::Formatter<int> monthFormatter;
    QethGames::Text::Formatter<int> upgradeHeadFormatter;
    QethGames::Text::Formatter<int> minuteFormatter;
    QethGames::Text::Formatter<double> statsFormatter;
    QethGames::Text::Formatter<double> timeFormatter;
    // A monthly income as the game shows coins, in whole coins per month ("51/month"); what an upgrade adds
    // to it with its sign ("+1/month"); a whole amount per month; a price without its sign, in the price's
    // pattern ("Price: 3.5K").
    QethGames::Text::Formatter<double> incomeFormatter;
    QethGames::Text::Formatter<double> incomeGainFormatter;
    QethGames::Text::Formatter<Coins> coinsPerMonthFormatter;
    QethGames::Text::Formatter<Coins> priceFormatter;
    // The running stage of the play-through's triggered tutorials; empty when it has none.
    std::function<std::optional<int>()> tutorialStage;
    // Called with every row built and its business's name; empty without triggered tutorials.
    std::function<void(kiln::Node*, std::string)> rowInserter;
    // Called with the business list once it is made; empty without triggered tutorials.
    std::function<void(kiln::Node*)> listInserter;
    FullVersion::Required<Game::IBusinessManager> businessManager;
    // Optional: the play-through's ads, which may be gone.
    std::weak_ptr<FullVersion::AdsContext> adsContext;
    std::shared_ptr<const std::unordered_map<std::string, std::string>> businessNames;
    FullVersion::Required<IBalance> balance;
    // Optional: see the constructor.
    std::shared_ptr<RemoteCalendar> remoteCalendar;

    // The display name of a business, its key when the texts lack it.
    std::string GetName(const Game::Business& business) const;

private:
    long long GetCoins() const;
};

} // namespace Velmora::BusinessScene
