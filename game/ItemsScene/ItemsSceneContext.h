#pragma once

#include "game/FullVersion/Install.h"
#include "game/ItemsScene/GameContext.h"
#include "game/ItemsScene/Sections.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Velmora
{
class BalanceValue;
} // namespace Velmora

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace Velmora::Game
{
class AgeValue;
class Context;
class HappinessValue;
class HealthValue;
class IEducation;
class IInventory;
class PropertyValue;
} // namespace Velmora::Game

namespace Velmora::ItemsScene
{
class Settings;
} // namespace Velmora::ItemsScene

namespace Velmora::FullVersion
{

class ItemsContext;
class NextJobDetector;
class PortraitValue;
class StoreContext;

// Where the items screen's lists open: the job page and row of the next job once it is open to the
// player (the row of the held job when the next one follows it there, so that both are in view), else of
// the job held; the item held in an inventory category; the last of the unbroken run of finished
// educations.
class ItemsCategoryDefaults : public ItemsScene::IDefaults
{
public:
    // The detector may be empty (no next job then); the others are required (MissingService otherwise).
    ItemsCategoryDefaults(std::shared_ptr<NextJobDetector> detector,
                          std::shared_ptr<const ItemsScene::Settings> sections,
                          std::shared_ptr<Game::IJob> job, std::shared_ptr<Game::IInventory> inventory,
                          std::shared_ptr<Game::IEducation> education);
    ~ItemsCategoryDefaults() override;

    int GetDefaultPage() override;
    std::string GetDefaultItem(ItemsScene::Section section) override;
    // While set, its page and row come first: the item another screen asked the screen being built to
    // show (empty: none).
    void Focus(std::string item) { focus_ = std::move(item); }

private:
    // The focused item's section, when there is one and the table knows it.
    std::optional<ItemsScene::Section> FocusSection() const;

    // The next job's id when it is open to the player and the table knows it.
    std::optional<ItemsScene::Section> AvailableNextJob() const;

    std::shared_ptr<NextJobDetector> detector_;
    Required<const ItemsScene::Settings> sections_;
    Required<Game::IJob> job_;
    Required<Game::IInventory> inventory_;
    Required<Game::IEducation> education_;
    std::string focus_;
};

// The items screen's window on one play-through: every price, state, progress, cooldown, requirement
// and visibility a row shows, over the play-through's model. Values of the age, balance, health,
// happiness, portrait and property levels are shared by every row; the others are made per call and
// leave the model when their last copy goes. Nothing here changes the model. Main thread only.
class ItemsSceneContext : public ItemsScene::GameContext
{
public:
    // The screen's application context, the play-through, the items context and the store are required
    // (MissingService otherwise); the investments, the garage, the tutorial and triggered-tutorial
    // contexts and the portrait may be empty.
    ItemsSceneContext(const std::shared_ptr<ItemsScene::ApplicationContext>& application,
                      const std::shared_ptr<Game::Context>& game, const std::shared_ptr<ItemsContext>& items,
                      const std::shared_ptr<StoreContext>& store,
                      const std::shared_ptr<InvestitionContext>& investments,
                      const std::shared_ptr<GarageContext>& garage,
                      const std::shared_ptr<TutorialV3::ITutorialContext>& tutorial,
                      const std::shared_ptr<TriggerTutorial::Context>& triggerTutorial,
                      const std::shared_ptr<PortraitValue>& portrait);
    ~ItemsSceneContext() override;

    QethGames::Utils::Value<int> GetAge() override;
    QethGames::Utils::Value<Balance> GetBalance() override;
    QethGames::Utils::Value<HealthPoints> GetHealth() override;
    QethGames::Utils::Value<HappinessPoints> GetHappiness() override;
    QethGames::Utils::Value<Portrait> GetPortrait() override;
    QethGames::Utils::Value<ItemsScene::State> GetState(std::string_view id) override;
    // The catalogue price by the item's state: a held item costs its monthly price only, a course held
    // nothing more; cut down while a premium item's premium is inactive. Constant without monthly price.
    QethGames::Utils::Value<Pricing> GetPrice(std::string_view id) override;
    QethGames::Utils::Value<Coins> GetBasePrice(std::string_view id) override;
    QethGames::Utils::Value<Coins> GetRefund(std::string_view id) override;
    QethGames::Utils::Value<int> GetProgress(std::string_view id) override;
    QethGames::Utils::Value<int> GetCooldown(std::string_view id) override;
    // A kind outside 0 to 10 reads the constant level (0, 0).
    QethGames::Utils::Value<Level> GetProperty(PropertyCategory category) override;
    QethGames::Utils::Value<int> GetExperience(std::string_view id) override;
    QethGames::Utils::Value<int> GetJobProgress(std::string_view id) override;
    QethGames::Utils::Value<bool> GetEducation(std::string_view id) override;
    // Premium items always; others while open to the player or once held before.
    QethGames::Utils::Value<bool> GetVisibility(std::string_view id) override;
    QethGames::Utils::Value<bool> IsPremiumOwned(std::string_view id) override;
    QethGames::Utils::Value<bool> GetBusiness(std::string name) override;
    std::function<void(std::string_view)> GetActivationAction() override;
    std::shared_ptr<HintDetector> GetHintDetector() override;
    // The items context's wishes; may be empty.
    std::shared_ptr<WishesSystem::Context> GetWishes() override;
    std::shared_ptr<ItemsScene::IDefaults> GetDefaults() override { return defaults_; }
    // The item the screens built until the next call open at (see ItemsCategoryDefaults::Focus).
    void FocusOn(std::string item);
    std::shared_ptr<Game::Garage> GetGarage() override;
    bool IsJobReached(std::string_view jobId) override;
    // Through the garage context's dialog factory.
    void OpenGarageDialog(const std::string& car) override;

private:
    std::array<std::shared_ptr<Game::PropertyValue>, kPropertyCategoryCount> properties_;
    std::shared_ptr<BalanceValue> balance_;
    std::shared_ptr<Game::AgeValue> age_;
    std::shared_ptr<Game::HealthValue> health_;
    std::shared_ptr<Game::HappinessValue> happiness_;
    Required<ItemsContext> items_;
    Required<Game::Context> game_;
    Required<StoreContext> store_;
    std::shared_ptr<ItemsScene::IDefaults> defaults_;
    Required<const Settings::Library> library_;
    std::shared_ptr<PortraitValue> portrait_;
};

} // namespace Velmora::FullVersion
