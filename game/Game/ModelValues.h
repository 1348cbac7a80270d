#pragma once

#include "game/Coins.h"
#include "game/Game/Calendar.h"
#include "game/Game/Experience.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/IEducation.h"
#include "game/Game/IJob.h"
#include "game/Game/IWelfare.h"
#include "game/Game/LifeTime.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/Scheduler.h"
#include "game/HandlerRegistration.h"
#include "game/IBalance.h"
#include "game/Level.h"
#include "game/Property.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Observable adapters over one part of the game model each: they register as a handler of that
// part while they live, tell their listeners to read again when it changes, and answer its current
// quantity. Always create them shared.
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
class JobProgressValue : public Utils::ValueDispatcher, public IDateHandler, public IExperienceHandler
{
public:
    JobProgressValue(std::string_view id, std::shared_ptr<IJob> job, std::shared_ptr<Experience> experience,
                     std::shared_ptr<Calendar> calendar);
    ~JobProgressValue() override;

    int Get() const;
    void OnExperienceChanged() override;
    void OnChanged(const Calendar& calendar) override;

private:
    std::shared_ptr<IJob> job_;
    std::shared_ptr<Experience> experience_;
    std::string id_;
    HandlerRegistration<Experience, IExperienceHandler> experienceRegistration_;
    HandlerRegistration<Calendar, IDateHandler> dateRegistration_;
};

} // namespace Velmora::Game
