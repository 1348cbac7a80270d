#pragma once

// The main screen's window on one play-through: the observable values every label, bar, badge and
// button of the main screen reads, the services its handlers share, and the registration of the main
// screen's node classes and handlers on a layout loader. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Date.h"
#include "framework/Text/Formatter.h"
#include "framework/Utils/Factory.h"
#include "framework/Utils/Value.h"
#include "game/Game/Portrait.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/InventoryCategory.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class AnimationContext;
class ApplicationContext;
class TextContext;

namespace Game
{
class Context;
} // namespace Game

namespace TutorialV3
{
class ITutorialContext;
} // namespace TutorialV3

namespace DailyChallenge
{
class Context;
} // namespace DailyChallenge

namespace FullVersion
{
class AdsContext;
class GameLoopExecutor;
class IdlePointerContext;
} // namespace FullVersion

} // namespace Velmora

namespace Velmora::MainScene
{

// The premium buffs the main screen shows.
enum class BuffType : int
{
    Welfare = 0,
    Income = 1,
    Immortal = 2,
};

// Exact, case-sensitive match of "Welfare", "Income", "Immortal"; nothing for any other text.
std::optional<BuffType> ToBuffType(std::string_view name);

class Context
{
public:
    using NodeFactory = QethGames::Utils::Factory<kiln::Node*>;
    using NameAndAgeFormatter = QethGames::Text::Formatter<std::string_view, int>;
    using NameAgeAndYearsLeftFormatter = QethGames::Text::Formatter<std::string_view, int, int>;

    // Builds the two name formatters from the text context of the application context, whose plural
    // noun "Years" of the current language they keep.
    Context(const std::shared_ptr<ApplicationContext>& applicationContext,
            const std::shared_ptr<Game::Context>& gameContext, const NodeFactory& nodeFactory,
            const std::shared_ptr<FullVersion::GameLoopExecutor>& gameLoopExecutor);
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    virtual QethGames::Utils::Value<HealthPoints> GetHealth() const = 0;
    virtual QethGames::Utils::Value<HappinessPoints> GetHappiness() const = 0;
    // The coin balance with the flag it carries while a change of it is being announced.
    virtual QethGames::Utils::Value<std::pair<Coins, bool>> GetBalance() const = 0;
    // Monthly amounts.
    virtual QethGames::Utils::Value<Coins> GetIncome() const = 0;
    virtual QethGames::Utils::Value<Coins> GetExpenses() const = 0;
    // The income less the inventory's and the educations' monthly expenses.
    virtual QethGames::Utils::Value<Coins> GetProfit() const = 0;
    // Whole years.
    virtual QethGames::Utils::Value<int> GetAge() const = 0;
    virtual QethGames::Utils::Value<int> GetYearsLeft() const = 0;
    virtual QethGames::Utils::Value<Date> GetDate() const = 0;
    // Plain strings of the character, read once by the bindings.
    virtual std::string_view GetName() const = 0;
    // The language code the name was typed in.
    virtual std::string_view GetNameLanguage() const = 0;
    // The image name of what the character holds in the category; empty when nothing.
    virtual QethGames::Utils::Value<std::string_view> GetInventoryImage(InventoryCategory category) const = 0;
    virtual QethGames::Utils::Value<std::string_view> GetCollectionImage() const = 0;
    virtual QethGames::Utils::Value<Portrait> GetPortrait() const = 0;
    // Welfare answers for any value other than Income and Immortal.
    virtual QethGames::Utils::Value<bool> IsPremiumActive(BuffType type) const = 0;
    virtual QethGames::Utils::Value<bool> IsDailyBonusAvailable() const = 0;
    virtual QethGames::Utils::Value<bool> HasDeposit() const = 0;
    // May be empty until the daily challenges exist in the play-through.
    virtual std::shared_ptr<DailyChallenge::Context> GetDailyChallenge() const = 0;
    // May be empty: the pointer then never shows.
    virtual std::shared_ptr<FullVersion::IdlePointerContext> GetIdlePointer() const = 0;
    virtual std::weak_ptr<FullVersion::AdsContext> GetAds() const = 0;

    // Registers every node class and handler of the main screen on the loader and returns it.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<Context>& context,
                   const std::shared_ptr<AnimationContext>& animation,
                   const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // "$0, $1/": the name and the age.
    const NameAndAgeFormatter& GetNameAndAgeFormatter() const { return nameAndAgeFormatter_; }
    // "$0, $1/$2": the name, the age and the years left with their plural noun.
    const NameAgeAndYearsLeftFormatter& GetNameAgeAndYearsLeftFormatter() const
    {
        return nameAgeAndYearsLeftFormatter_;
    }
    const std::shared_ptr<ApplicationContext>& GetApplicationContext() const { return applicationContext_; }
    const std::shared_ptr<TextContext>& GetTextContext() const { return textContext_; }
    const std::shared_ptr<Game::Context>& GetGameContext() const { return gameContext_; }
    const NodeFactory& GetNodeFactory() const { return nodeFactory_; }
    const std::shared_ptr<FullVersion::GameLoopExecutor>& GetGameLoopExecutor() const
    {
        return gameLoopExecutor_;
    }

    // Set by the owner after BindNodeLoader; empty in a play-through without the main tutorial.
    const std::shared_ptr<TutorialV3::ITutorialContext>& GetTutorial() const { return tutorial_; }
    void SetTutorial(std::shared_ptr<TutorialV3::ITutorialContext> tutorial)
    {
        tutorial_ = std::move(tutorial);
    }

private:
    NameAgeAndYearsLeftFormatter nameAgeAndYearsLeftFormatter_;
    NameAndAgeFormatter nameAndAgeFormatter_;
    std::shared_ptr<ApplicationContext> applicationContext_;
    std::shared_ptr<TextContext> textContext_;
    std::shared_ptr<Game::Context> gameContext_;
    NodeFactory nodeFactory_;
    std::shared_ptr<TutorialV3::ITutorialContext> tutorial_;
    std::shared_ptr<FullVersion::GameLoopExecutor> gameLoopExecutor_;
};

} // namespace Velmora::MainScene
