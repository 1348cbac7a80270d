/*
 * Lets a test run the code of the items screen against plain memory. The test writes into a stored
 * value, SetAndNotify announces it, and whatever subscribed through a getter of FakeGameContext
 * then reads the new value. Getters that take an id go through Of, so the test and the tested code
 * meet at the same object in a public map. Actions flow the other way and are logged in vectors,
 * while ValueWatch counts the notifications a value sends.
 */
#pragma once

// A game context of the items screen over stored values that a test sets and announces by hand; each
// id's values are made on first use and kept, so a test can count their handlers.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ItemsScene/GameContext.h"
#include "game/Utils/ValueDispatcher.h"

namespace Velmora::Testing
{

// The map, the test and the Value returned by a getter share this one object, which is also the
// change source that handlers attach to.
template <class T> using Stored = std::shared_ptr<Utils::SharedValue<T>>;

// Stores first and announces second, so a handler that reads the value while it is notified sees
// the new one. Nothing is compared, so storing an equal value notifies as well. T is deduced from
// both arguments, so a price must be passed as Pricing and not as something convertible to it.
template <class T> void SetAndNotify(const Stored<T>& stored, T value)
{
    stored->value = std::move(value);
    stored->Notify();
}

class FakeDefaults : public ItemsScene::IDefaults
{
public:
    int GetDefaultPage() override { return page; }
    std::string GetDefaultItem(ItemsScene::Section section) override
    {
        // Uses find and not the index operator, so that asking for a section does not add an
        // entry; a section without one gives an empty id.
        const auto found = items.find(section);
        return found != items.end() ? found->second : std::string();
    }
    void OnItemReached(ItemsScene::Section section, std::string_view id) override
    {
        // The id is copied because the log outlives the view. Repeated ids stay in the log, in
        // call order.
        reached.emplace_back(section, std::string(id));
    }

    int page = 0;
    std::map<ItemsScene::Section, std::string> items;
    std::vector<std::pair<ItemsScene::Section, std::string>> reached;
};

class FakeGameContext : public ItemsScene::GameContext
{
public:
    // The base takes its arguments in another order than this constructor: investitions comes last
    // here but second there. With all defaults the collaborators are null, which is enough for
    // tests that only use stored values.
    explicit FakeGameContext(std::shared_ptr<ItemsScene::ApplicationContext> screen = nullptr,
                             std::shared_ptr<Game::ITransport> transports = nullptr,
                             std::shared_ptr<Game::IJob> jobs = nullptr,
                             std::shared_ptr<FullVersion::InvestitionContext> investitions = nullptr)
        : GameContext(std::move(screen), std::move(investitions), nullptr, std::move(transports),
                      std::move(jobs), nullptr, nullptr)
    {
    }

    QethGames::Utils::Value<int> GetAge() override { return age; }
    QethGames::Utils::Value<Balance> GetBalance() override { return balance; }
    QethGames::Utils::Value<HealthPoints> GetHealth() override { return health; }
    QethGames::Utils::Value<HappinessPoints> GetHappiness() override { return happiness; }
    QethGames::Utils::Value<Portrait> GetPortrait() override { return portrait; }
    QethGames::Utils::Value<ItemsScene::State> GetState(std::string_view id) override
    {
        return Of(states, id);
    }
    QethGames::Utils::Value<Pricing> GetPrice(std::string_view id) override { return Of(prices, id); }
    QethGames::Utils::Value<Coins> GetBasePrice(std::string_view) override { return Coins{0}; }
    QethGames::Utils::Value<Coins> GetRefund(std::string_view id) override
    {
        // Refunds are plain coins, so a result handed out earlier does not follow a later change
        // of the map. An id without an entry refunds nothing.
        const auto found = refunds.find(std::string(id));
        return found != refunds.end() ? found->second : Coins{0};
    }
    QethGames::Utils::Value<int> GetProgress(std::string_view id) override { return Of(progress, id); }
    QethGames::Utils::Value<int> GetCooldown(std::string_view id) override { return Of(cooldowns, id); }
    QethGames::Utils::Value<Level> GetProperty(PropertyCategory category) override
    {
        // The key is the category's number as text: category 3 is found under "3".
        return Of(properties, std::to_string(static_cast<int>(category)));
    }
    QethGames::Utils::Value<int> GetExperience(std::string_view id) override { return Of(experience, id); }
    QethGames::Utils::Value<int> GetJobProgress(std::string_view id) override { return Of(jobProgress, id); }
    QethGames::Utils::Value<bool> GetEducation(std::string_view id) override { return Of(educations, id); }
    QethGames::Utils::Value<bool> GetVisibility(std::string_view id) override
    {
        // Unlike the other values by id, visibility starts as true.
        return Of(visibility, id, true);
    }
    QethGames::Utils::Value<bool> IsPremiumOwned(std::string_view id) override { return Of(premiums, id); }
    QethGames::Utils::Value<bool> GetBusiness(std::string name) override { return Of(businesses, name); }
    std::function<void(std::string_view)> GetActivationAction() override
    {
        // The action captures this fake, so it must not be called after the fake is gone.
        return [this](std::string_view id) { activated.emplace_back(id); };
    }
    std::shared_ptr<FullVersion::HintDetector> GetHintDetector() override { return nullptr; }
    std::shared_ptr<WishesSystem::Context> GetWishes() override { return nullptr; }
    std::shared_ptr<ItemsScene::IDefaults> GetDefaults() override { return defaults; }

    // Tests may call this before the tested code does, to get hold of the value it will subscribe
    // to. The initial value counts only for the first caller of an id; later calls return the
    // existing object whatever they pass.
    template <class T>
    static Stored<T> Of(std::map<std::string, Stored<T>, std::less<>>& table, std::string_view id,
                        T initial = T{})
    {
        // The transparent comparator finds a string_view directly; a string is built only for a
        // new entry.
        auto found = table.find(id);
        if (found == table.end())
            found = table.emplace(std::string(id), std::make_shared<Utils::SharedValue<T>>(initial)).first;
        return found->second;
    }

    // These single values exist from construction. The maps below start empty, and at() on them
    // throws until Of has made the entry.
    Stored<int> age = std::make_shared<Utils::SharedValue<int>>(18);
    Stored<Balance> balance = std::make_shared<Utils::SharedValue<Balance>>(Balance{Coins{0}, false});
    Stored<HealthPoints> health = std::make_shared<Utils::SharedValue<HealthPoints>>(HealthPoints(50.0));
    Stored<HappinessPoints> happiness =
        std::make_shared<Utils::SharedValue<HappinessPoints>>(HappinessPoints(50.0));
    Stored<Portrait> portrait = std::make_shared<Utils::SharedValue<Portrait>>();
    std::map<std::string, Stored<ItemsScene::State>, std::less<>> states;
    std::map<std::string, Stored<Pricing>, std::less<>> prices;
    std::map<std::string, Stored<int>, std::less<>> progress;
    std::map<std::string, Stored<int>, std::less<>> cooldowns;
    std::map<std::string, Stored<Level>, std::less<>> properties;
    std::map<std::string, Stored<int>, std::less<>> experience;
    std::map<std::string, Stored<int>, std::less<>> jobProgress;
    std::map<std::string, Stored<bool>, std::less<>> educations;
    std::map<std::string, Stored<bool>, std::less<>> visibility;
    std::map<std::string, Stored<bool>, std::less<>> businesses;
    std::map<std::string, Stored<bool>, std::less<>> premiums;
    std::map<std::string, Coins> refunds;
    std::vector<std::string> activated;
    std::shared_ptr<FakeDefaults> defaults;
};

// Counts the notifications of a value it subscribes to for its lifetime.
class ValueWatch : public QethGames::Utils::IValueHandler
{
public:
    template <class T>
    explicit ValueWatch(QethGames::Utils::Value<T> value) : dispatcher_(value.GetDispatcher())
    {
        // A value without a dispatcher is accepted, and its count stays 0.
        if (dispatcher_)
            dispatcher_->AddHandler(this);
    }
    ~ValueWatch() override
    {
        if (dispatcher_)
            dispatcher_->RemoveHandler(this);
    }
    // The dispatcher knows this object by its address, so a copy would remove a handler that was
    // never added.
    ValueWatch(const ValueWatch&) = delete;
    ValueWatch& operator=(const ValueWatch&) = delete;

    void OnValueChanged() override { ++count; }

    int count = 0;

private:
    // Shared ownership keeps the dispatcher alive until the destructor has unsubscribed.
    std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher_;
};

} // namespace Velmora::Testing
