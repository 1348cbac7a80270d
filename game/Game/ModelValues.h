#pragma once

#include "base/Date.h"
#include "base/HandlerRegistration.h"
#include "game/Game/Calendar.h"
#include "game/Game/Characters.h"
#include "game/Game/Expenses.h"
#include "game/Game/Experience.h"
#include "game/Game/IBalance.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IWelfare.h"
#include "game/Game/Income.h"
#include "game/Game/Investition.h"
#include "game/Game/LifeTime.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/Scheduler.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/Level.h"
#include "game/Quantities/Property.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Observable adapters over one part of the game model each: they register as a handler of that
// part while they live, tell their listeners to read again when it changes, and answer its current
// quantity. Always create them shared. The part of the model is required: a null one is refused with
// std::invalid_argument naming it.
namespace Velmora
{

class BalanceValue : public Utils::ValueDispatcher, public IBalanceHandler
{
public:
    explicit BalanceValue(std::shared_ptr<IBalance> balance);
    ~BalanceValue() override;

    // The coins, and the flag of the change being reported (false outside a notification).
    std::pair<Coins, bool> Get() const;
    const std::shared_ptr<IBalance>& GetBalance() const { return balance_; }
    void OnBalanceChanged(IBalance& balance, bool handlerFlag) override;

private:
    std::shared_ptr<IBalance> balance_;
    bool changeFlag_ = false;
    HandlerRegistration<IBalance, IBalanceHandler> registration_;
};

} // namespace Velmora

namespace Velmora::Game
{

class AgeValue : public Utils::ValueDispatcher, public ILifeHandler
{
public:
    explicit AgeValue(std::shared_ptr<LifeTime> lifeTime);
    ~AgeValue() override;

    int Get() const;
    const std::shared_ptr<LifeTime>& GetLifeTime() const { return lifeTime_; }
    void OnAgeChanged(const LifeTime& lifeTime) override;

private:
    std::shared_ptr<LifeTime> lifeTime_;
    HandlerRegistration<LifeTime, ILifeHandler> registration_;
};

class CooldownValue : public Utils::ValueDispatcher, public ITimerHandler
{
public:
    CooldownValue(std::string_view key, std::shared_ptr<Scheduler> scheduler);
    ~CooldownValue() override;

    // Days left of the held timer, 0 without one.
    int Get() const;
    const std::optional<Timer>& GetTimer() const { return timer_; }
    void OnActivated(const Timer& timer) override;
    void OnChanged(const Timer& timer) override;

private:
    std::shared_ptr<Scheduler> scheduler_;
    std::string key_;
    std::optional<Timer> timer_;
    HandlerRegistration<Scheduler, ITimerHandler> registration_;
};

class PropertyValue : public Utils::ValueDispatcher, public IPropertyHandler
{
public:
    PropertyValue(std::shared_ptr<PropertyManager> manager, PropertyCategory category);
    ~PropertyValue() override;

    Level Get() const;
    void OnChanged(const PropertyManager& manager, PropertyCategory category) override;

private:
    std::shared_ptr<PropertyManager> manager_;
    PropertyCategory category_;
    HandlerRegistration<PropertyManager, IPropertyHandler> registration_;
};

class BusinessValue : public Utils::ValueDispatcher, public IBusinessHandler
{
public:
    BusinessValue(std::shared_ptr<IBusinessManager> manager, std::string name);
    ~BusinessValue() override;

    // The business of that name exists and is bought.
    bool Get() const;
    void OnBusinessChanged(IBusinessManager& manager, int index) override;
    void OnBusinessActivated(IBusinessManager& manager, int index) override;

private:
    void NotifyIfWatched(IBusinessManager& manager, int index);

    std::shared_ptr<IBusinessManager> manager_;
    std::string name_;
    HandlerRegistration<IBusinessManager, IBusinessHandler> registration_;
};

class WelfareValue : public Utils::ValueDispatcher, public IWelfareHandler
{
public:
    WelfareValue(std::shared_ptr<IWelfare> welfare, Parameter::Type type);
    ~WelfareValue() override;

    double Get() const;
    Parameter::Type GetType() const { return type_; }
    const std::shared_ptr<IWelfare>& GetWelfare() const { return welfare_; }
    void OnParameterChanged(const IWelfare& welfare, Parameter::Type type, bool increased) override;

private:
    std::shared_ptr<IWelfare> welfare_;
    Parameter::Type type_;
    HandlerRegistration<IWelfare, IWelfareHandler> registration_;
};

class HealthValue : public WelfareValue
{
public:
    explicit HealthValue(std::shared_ptr<IWelfare> welfare)
        : WelfareValue(std::move(welfare), Parameter::Type::Health)
    {
    }
    HealthPoints Get() const { return HealthPoints(WelfareValue::Get()); }
};

class HappinessValue : public WelfareValue
{
public:
    explicit HappinessValue(std::shared_ptr<IWelfare> welfare)
        : WelfareValue(std::move(welfare), Parameter::Type::Happiness)
    {
    }
    HappinessPoints Get() const { return HappinessPoints(WelfareValue::Get()); }
};

// The experience under a key, sampled once a game day.
class ExperienceValue : public Utils::ValueDispatcher, public IDateHandler
{
public:
    ExperienceValue(std::string_view key, std::shared_ptr<Experience> experience,
                    std::shared_ptr<Calendar> calendar);
    ~ExperienceValue() override;

    int Get() const { return sample_; }
    void OnChanged(const Calendar& calendar) override;

private:
    std::shared_ptr<Experience> experience_;
    std::string key_;
    int sample_ = 0;
    HandlerRegistration<Calendar, IDateHandler> registration_;
};

class EducationValue : public Utils::ValueDispatcher, public IEducationHandler
{
public:
    EducationValue(std::string_view id, std::shared_ptr<IEducation> education);
    ~EducationValue() override;

    bool Get() const;
    void OnCompleted(IEducation& education, const EducationItem& item) override;

private:
    std::shared_ptr<IEducation> education_;
    std::string id_;
    HandlerRegistration<IEducation, IEducationHandler> registration_;
};

// Months of an education still to study: its length less its progress; 0 without the education.
class ProgressValue : public Utils::ValueDispatcher, public IEducationHandler
{
public:
    ProgressValue(std::string_view id, std::shared_ptr<IEducation> education);
    ~ProgressValue() override;

    int Get() const;
    void OnChanged(IEducation& education, const EducationItem& item) override;

private:
    std::shared_ptr<IEducation> education_;
    std::string id_;
    HandlerRegistration<IEducation, IEducationHandler> registration_;
};

// Months still to work in the current job before the job of this id opens; 0 unless that job is
// the next one on the ladder. Negative once the requirement is exceeded.
class JobProgressValue : public Utils::ValueDispatcher,
                         public IDateHandler,
                         public IExperienceHandler,
                         public IJobHandler
{
public:
    JobProgressValue(std::string_view id, std::shared_ptr<IJob> job, std::shared_ptr<Experience> experience,
                     std::shared_ptr<Calendar> calendar);
    ~JobProgressValue() override;

    int Get() const;
    void OnExperienceChanged() override;
    void OnChanged(const Calendar& calendar) override;
    // A job taken or left changes which job is next, with no change of experience.
    void OnChanged(IJob& jobs) override;

private:
    std::shared_ptr<IJob> job_;
    std::shared_ptr<Experience> experience_;
    std::string id_;
    HandlerRegistration<Experience, IExperienceHandler> experienceRegistration_;
    HandlerRegistration<Calendar, IDateHandler> dateRegistration_;
    HandlerRegistration<IJob, IJobHandler> jobRegistration_;
};

// The monthly prices of the owned inventory items and of the educations in progress.
class ExpensesValue : public Utils::ValueDispatcher, public IExpensesHandler
{
public:
    explicit ExpensesValue(std::shared_ptr<Expenses> expenses);
    ~ExpensesValue() override;

    Coins Get() const;
    const std::shared_ptr<Expenses>& GetExpenses() const { return expenses_; }
    void OnChanged(Expenses& expenses, DependencyCategory category) override;

private:
    std::shared_ptr<Expenses> expenses_;
    HandlerRegistration<Expenses, IExpensesHandler> registration_;
};

// The remaining life in whole years, rounded up; notifies on the birthday and on every change of it.
class YearsLeftValue : public Utils::ValueDispatcher, public ILifeHandler
{
public:
    explicit YearsLeftValue(std::shared_ptr<LifeTime> lifeTime);
    ~YearsLeftValue() override;

    int Get() const;
    void OnAgeChanged(const LifeTime& lifeTime) override;
    void OnLifeChanged(const LifeTime& lifeTime) override;

private:
    std::shared_ptr<LifeTime> lifeTime_;
    HandlerRegistration<LifeTime, ILifeHandler> registration_;
};

// The calendar's current date; notifies each new day.
class DateValue : public Utils::ValueDispatcher, public IDateHandler
{
public:
    explicit DateValue(std::shared_ptr<Calendar> calendar);
    ~DateValue() override;

    Date Get() const;
    void OnChanged(const Calendar& calendar) override;

private:
    std::shared_ptr<Calendar> calendar_;
    HandlerRegistration<Calendar, IDateHandler> registration_;
};

// The id of the item owned in one inventory category, empty when none; notifies only for its category.
// The view is valid until the inventory changes.
class InventoryValue : public Utils::ValueDispatcher, public IInventoryHandler
{
public:
    InventoryValue(std::shared_ptr<IInventory> inventory, InventoryCategory category);
    ~InventoryValue() override;

    std::string_view Get() const;
    void OnChanged(const IInventory& inventory, InventoryCategory category) override;

private:
    std::shared_ptr<IInventory> inventory_;
    InventoryCategory category_;
    HandlerRegistration<IInventory, IInventoryHandler> registration_;
};

// The id of the first selected character, empty when none is selected.
class CollectionValue : public Utils::ValueDispatcher, public ICharacterItemHandler
{
public:
    explicit CollectionValue(std::shared_ptr<Characters> characters);
    ~CollectionValue() override;

    std::string_view Get() const;
    void OnChanged(const CharacterItem& item) override;

private:
    std::shared_ptr<Characters> characters_;
    HandlerRegistration<Characters, ICharacterItemHandler> registration_;
};

// Notifies when the income model reports a change of the held jobs and when an investment is made, which
// the income model itself only includes at its next read. It has no value of its own: readers ask the
// income model.
class IncomeValue : public Utils::ValueDispatcher, public IIncomeHandler, public IInvestitionHandler
{
public:
    IncomeValue(std::shared_ptr<Income> income, std::shared_ptr<Investition> investments);
    ~IncomeValue() override;

    const std::shared_ptr<Income>& GetIncome() const { return income_; }
    void OnIncomeChanged() override { Notify(); }
    void OnInvestitionAdded(const InvestitionItem&) override { Notify(); }

private:
    std::shared_ptr<Income> income_;
    HandlerRegistration<Income, IIncomeHandler> registration_;
    HandlerRegistration<Investition, IInvestitionHandler> investmentsRegistration_;
};

} // namespace Velmora::Game
