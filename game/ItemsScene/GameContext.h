#pragma once

#include "framework/Utils/Value.h"
#include "game/Game/Portrait.h"
#include "game/Game/Pricing.h"
#include "game/ItemsScene/IRequirementsFactory.h"
#include "game/ItemsScene/State.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/Level.h"
#include "game/Quantities/Parameter.h"
#include "game/Quantities/Property.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Velmora::FullVersion
{
class GarageContext;
class HintDetector;
class InvestitionContext;
} // namespace Velmora::FullVersion

namespace Velmora::Game
{
class Garage;
class IJob;
class ITransport;
} // namespace Velmora::Game

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::TriggerTutorial
{
class Context;
} // namespace Velmora::TriggerTutorial

namespace Velmora::WishesSystem
{
class Context;
} // namespace Velmora::WishesSystem

namespace Velmora::ItemsScene
{

class ApplicationContext;
enum class Section : int;

// Where the items screen's lists open and what they are told as they move.
class IDefaults
{
public:
    virtual ~IDefaults() = default;

    // The job page (0 to 6) the job pages open at.
    virtual int GetDefaultPage() = 0;
    virtual void OnPageChanged(int /*page*/) {}
    // The id of the row the section's list opens at; empty for none.
    virtual std::string GetDefaultItem(Section section) = 0;
    // The first id of the row a list has scrolled to.
    virtual void OnItemReached(Section /*section*/, std::string_view /*id*/) {}
};

// The items screen's only window on a play-through. It builds the requirement conditions from the values
// its implementation supplies; everything else is the implementation's. Every value handed out keeps its
// sources alive, so a row may outlive the screen. Main thread only.
class GameContext : public IRequirementsFactory
{
public:
    using Balance = std::pair<Coins, bool>;

    // The screen's factories and rows require the application context (RequireGameContext); the
    // conditions here do without it. The others may be empty.
    GameContext(std::shared_ptr<ApplicationContext> application,
                std::shared_ptr<FullVersion::InvestitionContext> investments,
                std::shared_ptr<FullVersion::GarageContext> garage,
                std::shared_ptr<Game::ITransport> transport, std::shared_ptr<Game::IJob> job,
                std::shared_ptr<TutorialV3::ITutorialContext> tutorial,
                std::shared_ptr<TriggerTutorial::Context> triggerTutorial);
    ~GameContext() override;

    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // Each call makes a new condition that notifies with its source and compares again on every read.
    QethGames::Utils::Value<bool> IsOlder(int years) override;
    QethGames::Utils::Value<bool> IsEducated(std::string_view education) override
    {
        return HasEducation(education);
    }
    QethGames::Utils::Value<bool> IsFullfiled(const Property& property) override;
    QethGames::Utils::Value<bool> IsBusiness(std::string_view business) override;
    QethGames::Utils::Value<bool> HasEnough(Coins coins) override;
    // Health for type 0, happiness for any other; false when either side is not a number.
    QethGames::Utils::Value<bool> HasEnough(const Parameter& parameter) override;
    QethGames::Utils::Value<bool> HasEnoughExperience(std::string_view job, int months) override;
    // The education's completion as it is.
    QethGames::Utils::Value<bool> HasEducation(std::string_view id) { return GetEducation(id); }

    virtual QethGames::Utils::Value<int> GetAge() = 0;
    // The coins with the flag the balance passes while its change is being told.
    virtual QethGames::Utils::Value<Balance> GetBalance() = 0;
    virtual QethGames::Utils::Value<HealthPoints> GetHealth() = 0;
    virtual QethGames::Utils::Value<HappinessPoints> GetHappiness() = 0;
    virtual QethGames::Utils::Value<Portrait> GetPortrait() = 0;
    virtual QethGames::Utils::Value<State> GetState(std::string_view id) = 0;
    virtual QethGames::Utils::Value<Pricing> GetPrice(std::string_view id) = 0;
    // The catalogue price times the game's pricing factor; constant.
    virtual QethGames::Utils::Value<Coins> GetBasePrice(std::string_view id) = 0;
    // What selling the item pays back; constant.
    virtual QethGames::Utils::Value<Coins> GetRefund(std::string_view id) = 0;
    virtual QethGames::Utils::Value<int> GetProgress(std::string_view id) = 0;
    virtual QethGames::Utils::Value<int> GetCooldown(std::string_view id) = 0;
    // The level held in a property kind 0 to 10.
    virtual QethGames::Utils::Value<Level> GetProperty(PropertyCategory category) = 0;
    virtual QethGames::Utils::Value<int> GetExperience(std::string_view job) = 0;
    virtual QethGames::Utils::Value<int> GetJobProgress(std::string_view job) = 0;
    virtual QethGames::Utils::Value<bool> GetEducation(std::string_view id) = 0;
    // False while the row's icon is shown washed out.
    virtual QethGames::Utils::Value<bool> GetVisibility(std::string_view id) = 0;
    // Whether the player owns the store's premium product of the id (kept from life to life); false
    // without a store.
    virtual QethGames::Utils::Value<bool> IsPremiumOwned(std::string_view /*id*/) { return false; }
    virtual QethGames::Utils::Value<bool> GetBusiness(std::string name) = 0;
    // Buys, takes, uses or starts the item of the id.
    virtual std::function<void(std::string_view)> GetActivationAction() = 0;
    virtual std::shared_ptr<FullVersion::HintDetector> GetHintDetector() = 0;
    // The play-through's wishes; may be empty.
    virtual std::shared_ptr<WishesSystem::Context> GetWishes() = 0;
    // Empty: the lists open where their sources say.
    virtual std::shared_ptr<IDefaults> GetDefaults() { return nullptr; }
    // The play-through's cars; empty without a garage.
    virtual std::shared_ptr<Game::Garage> GetGarage() { return nullptr; }
    // Whether a job is held and the held job does not come before the given one; true without a garage.
    virtual bool IsJobReached(std::string_view /*jobId*/) { return true; }
    // Opens the garage dialog of a car; nothing without a garage.
    virtual void OpenGarageDialog(const std::string& /*car*/) {}

    const std::shared_ptr<ApplicationContext> application;
    const std::shared_ptr<FullVersion::InvestitionContext> investments;
    const std::shared_ptr<FullVersion::GarageContext> garage;
    const std::shared_ptr<Game::ITransport> transport;
    const std::shared_ptr<Game::IJob> job;
    const std::shared_ptr<TutorialV3::ITutorialContext> tutorial;
    const std::shared_ptr<TriggerTutorial::Context> triggerTutorial;
};

} // namespace Velmora::ItemsScene
