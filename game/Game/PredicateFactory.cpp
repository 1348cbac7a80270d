/*
 * Builds yes-or-no conditions on the game model that can be read at any time and observed for
 * changes. Each predicate creates a fresh adapter for one part of the model and pairs it with a
 * small test through MakeCondition. Reading the condition runs the test on the adapter's current
 * value, while listeners are attached to the adapter itself. The conditions do not refer back to
 * the factory, so they can outlive it.
 */
#include "game/Game/PredicateFactory.h"

#include "game/Game/ModelValues.h"

#include <cmath>
#include <functional>
#include <type_traits>

namespace Velmora::Game
{

namespace
{

// A condition's change source: the adapter's listener list, with the condition's own getter. The
// test is held by its own type, so a read calls it directly.
template <class Adapter, class Test> class Condition final : public QethGames::Utils::IValueDispatcher
{
public:
    Condition(std::shared_ptr<Adapter> adapter, Test test)
        : adapter_(std::move(adapter)), test_(std::move(test))
    {
    }
    // Listeners sit directly on the adapter, so they are told of every change it reports, not only
    // when the answer flips. With a threshold of 300, a rise from 500 to 600 coins still signals
    // although the condition stays true.
    void AddHandler(QethGames::Utils::IValueHandler* handler) override { adapter_->AddHandler(handler); }
    void RemoveHandler(QethGames::Utils::IValueHandler* handler) override
    {
        adapter_->RemoveHandler(handler);
    }
    // Nothing is cached: each read runs the test again.
    bool Get() const { return test_(*adapter_); }

private:
    std::shared_ptr<Adapter> adapter_;
    Test test_;
};

template <class Adapter, class Test>
QethGames::Utils::Value<bool> MakeCondition(std::shared_ptr<Adapter> adapter, Test test)
{
    // The test is called from a const method on a const adapter, so a lambda marked mutable or one
    // that needs a changeable adapter is stopped here with a clear error.
    static_assert(std::is_invocable_r_v<bool, const Test&, const Adapter&>);
    // The condition owns the adapter and the adapter holds the registration with the model, so the
    // chain lives as long as the condition is held.
    return QethGames::Utils::Value<bool>(
        std::make_shared<Condition<Adapter, Test>>(std::move(adapter), std::move(test)));
}

} // namespace

// The pointers are stored unchecked. A null model shows up only when a predicate that needs it is
// requested and its adapter refuses it.
PredicateFactory::PredicateFactory(std::shared_ptr<IBalance> balance, std::shared_ptr<LifeTime> lifeTime,
                                   std::shared_ptr<IEducation> education,
                                   std::shared_ptr<PropertyManager> propertyManager,
                                   std::shared_ptr<IWelfare> welfare, std::shared_ptr<Experience> experience,
                                   std::shared_ptr<Scheduler> scheduler, std::shared_ptr<Calendar> calendar,
                                   std::shared_ptr<IBusinessManager> businessManager)
    : balance_(std::move(balance)), lifeTime_(std::move(lifeTime)), education_(std::move(education)),
      propertyManager_(std::move(propertyManager)), welfare_(std::move(welfare)),
      experience_(std::move(experience)), scheduler_(std::move(scheduler)), calendar_(std::move(calendar)),
      businessManager_(std::move(businessManager))
{
}

QethGames::Utils::Value<bool> PredicateFactory::IsPaymentAvailable(Coins first, Coins second) const
{
    // Saturating: a huge price is never affordable by wrapping around.
    const long long threshold = SaturatingAdd(first.Get(), second.Get());
    // The threshold is captured by value because the test runs long after this call has returned.
    // The comparison is inclusive: prices of 300 and 200 are covered by exactly 500 coins.
    return MakeCondition<BalanceValue>(std::make_shared<BalanceValue>(balance_),
                                       [threshold](const BalanceValue& value)
                                       { return value.Get().first.Get() >= threshold; });
}

QethGames::Utils::Value<bool> PredicateFactory::IsPaymentAvailable(InventoryCategory, Coins first,
                                                                   Coins second) const
{
    return IsPaymentAvailable(first, second);
}

QethGames::Utils::Value<bool> PredicateFactory::IsCharacterOlder(int years) const
{
    // Inclusive despite the name: with years at 18, a character aged 18 already passes.
    return MakeCondition<AgeValue>(std::make_shared<AgeValue>(lifeTime_),
                                   [years](const AgeValue& value) { return value.Get() >= years; });
}

QethGames::Utils::Value<bool> PredicateFactory::NotInCooldown(std::string_view key) const
{
    return MakeCondition<CooldownValue>(std::make_shared<CooldownValue>(key, scheduler_),
                                        [](const CooldownValue& value) {
                                            // The missing timer is tested first, so the optional
                                            // is not dereferenced when empty. A timer that is
                                            // still held but has nothing remaining also counts as
                                            // no cooldown.
                                            return !value.GetTimer() || value.GetTimer()->GetRemaining() == 0;
                                        });
}

QethGames::Utils::Value<bool> PredicateFactory::IsPropertyFullfiled(const Property& property) const
{
    // Only the level is copied into the test, as the property is a reference that may be gone when
    // the condition is read.
    const Level required = property.level;
    return MakeCondition<PropertyValue>(std::make_shared<PropertyValue>(propertyManager_, property.category),
                                        [required](const PropertyValue& value)
                                        { return value.Get() >= required; });
}

QethGames::Utils::Value<bool> PredicateFactory::IsBusinessBuyed(std::string name) const
{
    // An unknown name is not an error: the condition is false until a bought business of that name
    // is found.
    return MakeCondition<BusinessValue>(std::make_shared<BusinessValue>(businessManager_, std::move(name)),
                                        [](const BusinessValue& value) { return value.Get(); });
}

QethGames::Utils::Value<bool> PredicateFactory::HasEnoughWelfare(Parameter parameter) const
{
    const double required = parameter.value;
    return MakeCondition<WelfareValue>(std::make_shared<WelfareValue>(welfare_, parameter.type),
                                       [required](const WelfareValue& value)
                                       {
                                           // A NaN on either side compares false.
                                           return value.Get() >= required;
                                       });
}

QethGames::Utils::Value<bool> PredicateFactory::HasEnoughExperience(std::string_view key, int amount) const
{
    // The adapter takes its sample on calendar events, so experience gained during a day opens
    // this condition only at the next one. An amount of 10 is met by a sample of 10.
    return MakeCondition<ExperienceValue>(std::make_shared<ExperienceValue>(key, experience_, calendar_),
                                          [amount](const ExperienceValue& value)
                                          { return value.Get() >= amount; });
}

QethGames::Utils::Value<bool> PredicateFactory::IsEducationCompleted(std::string_view id) const
{
    // The listeners are signalled when this education is completed; reads ask the education model
    // each time, so one completed earlier is true from the start.
    return MakeCondition<EducationValue>(std::make_shared<EducationValue>(id, education_),
                                         [](const EducationValue& value) { return value.Get(); });
}

} // namespace Velmora::Game
