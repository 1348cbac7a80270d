/*
 * Turns the events of the game model into one plain signal to read again. The constructors check
 * and keep their model, and the registrations come last among the fields, so a callback finds the
 * other fields filled and registration ends before they are destroyed. The callbacks drop events
 * about other keys, categories or ids and call Notify; the Get methods mostly ask the model at
 * that moment. The balance flag, the cooldown timer and the experience sample are held here
 * instead, and they must be updated before Notify, because listeners may call Get from inside it.
 */
#include "game/Game/ModelValues.h"

#include "game/Game/Business.h"
#include "game/Game/EducationQueries.h"
#include "game/Game/Experience.h"
#include "game/Game/RequireModel.h"

#include <algorithm>
#include <limits>

namespace Velmora
{

// The pointer is copied into balance_ first and moved into registration_ last. Fields are
// initialized in the order the class declares them, so declaring registration_ earlier could leave
// an empty pointer for the check. The other adapters that use one pointer twice depend on the same
// order.
BalanceValue::BalanceValue(std::shared_ptr<IBalance> balance)
    : balance_(Game::RequireModel(balance, "BalanceValue", "balance")),
      registration_(std::move(balance), static_cast<IBalanceHandler*>(this))
{
}

BalanceValue::~BalanceValue() = default;

std::pair<Coins, bool> BalanceValue::Get() const
{
    return {balance_->GetCoins(), changeFlag_};
}

void BalanceValue::OnBalanceChanged(IBalance&, bool handlerFlag)
{
    changeFlag_ = handlerFlag;
    // The destructor clears the flag through its reference both when Notify returns and when it
    // throws, so a later Get does not repeat the flag of a change that is over.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{changeFlag_};
    Notify();
}

} // namespace Velmora

namespace Velmora::Game
{

AgeValue::AgeValue(std::shared_ptr<LifeTime> lifeTime)
    : lifeTime_(RequireModel(lifeTime, "AgeValue", "life time")),
      registration_(std::move(lifeTime), static_cast<ILifeHandler*>(this))
{
}

AgeValue::~AgeValue() = default;

int AgeValue::Get() const
{
    return lifeTime_->GetAge();
}

void AgeValue::OnAgeChanged(const LifeTime&)
{
    Notify();
}

// Find picks up a timer the scheduler already has under this key, so Get answers properly before
// the first callback. The lookup goes through scheduler_ because the parameter is still needed for
// the registration.
CooldownValue::CooldownValue(std::string_view key, std::shared_ptr<Scheduler> scheduler)
    : scheduler_(RequireModel(scheduler, "CooldownValue", "scheduler")), key_(key),
      timer_(scheduler_->Find(key)), registration_(std::move(scheduler), static_cast<ITimerHandler*>(this))
{
}

CooldownValue::~CooldownValue() = default;

int CooldownValue::Get() const
{
    if (!timer_)
        return 0;
    // Capped before the cast, as the remaining time may not fit an int: with a 32-bit int,
    // 3000000000 gives 2147483647 instead of a wrapped, possibly negative number.
    return static_cast<int>(std::min<unsigned long long>(
        timer_->GetRemaining(), static_cast<unsigned long long>(std::numeric_limits<int>::max())));
}

void CooldownValue::OnActivated(const Timer& timer)
{
    if (timer.GetName() != key_)
        return;
    // A new activation under the same key replaces the timer held so far.
    timer_ = timer;
    Notify();
}

void CooldownValue::OnChanged(const Timer& timer)
{
    if (timer.GetName() != key_)
        return;
    // The ended timer is dropped before Notify, so a listener that reads Get from the signal
    // receives 0.
    if (!timer.IsActive())
        timer_.reset();
    Notify();
}

PropertyValue::PropertyValue(std::shared_ptr<PropertyManager> manager, PropertyCategory category)
    : manager_(RequireModel(manager, "PropertyValue", "property manager")), category_(category),
      registration_(std::move(manager), static_cast<IPropertyHandler*>(this))
{
}

PropertyValue::~PropertyValue() = default;

Level PropertyValue::Get() const
{
    return manager_->Get(category_);
}

void PropertyValue::OnChanged(const PropertyManager&, PropertyCategory category)
{
    if (category == category_)
        Notify();
}

BusinessValue::BusinessValue(std::shared_ptr<IBusinessManager> manager, std::string name)
    : manager_(RequireModel(manager, "BusinessValue", "business manager")), name_(std::move(name)),
      registration_(std::move(manager), static_cast<IBusinessHandler*>(this))
{
}

BusinessValue::~BusinessValue() = default;

bool BusinessValue::Get() const
{
    // Looked up by name on every read, so no pointer into the manager is kept between calls. An
    // unknown name gives false, the same as a business that is not bought.
    const Business* business = manager_->Find(name_);
    return business != nullptr && business->isBought;
}

void BusinessValue::OnBusinessChanged(IBusinessManager& manager, int index)
{
    NotifyIfWatched(manager, index);
}

void BusinessValue::OnBusinessActivated(IBusinessManager& manager, int index)
{
    NotifyIfWatched(manager, index);
}

void BusinessValue::NotifyIfWatched(IBusinessManager& manager, int index)
{
    // The event carries an index but the watch is by name, so the index is resolved first. An
    // index without a business is ignored.
    const Business* business = manager.Get(index);
    if (business != nullptr && business->name == name_)
        Notify();
}

WelfareValue::WelfareValue(std::shared_ptr<IWelfare> welfare, Parameter::Type type)
    : welfare_(RequireModel(welfare, "WelfareValue", "welfare")), type_(type),
      registration_(std::move(welfare), static_cast<IWelfareHandler*>(this))
{
}

WelfareValue::~WelfareValue() = default;

double WelfareValue::Get() const
{
    return welfare_->Get(type_).value;
}

// The direction of the change is not looked at: a rise and a fall of the watched parameter both
// signal.
void WelfareValue::OnParameterChanged(const IWelfare&, Parameter::Type type, bool)
{
    if (type == type_)
        Notify();
}

// The changes are found by polling on calendar events, so the registration is with the calendar
// and experience can be moved straight into its field. The first sample is read through
// experience_ and key_, which must therefore be declared before sample_.
ExperienceValue::ExperienceValue(std::string_view key, std::shared_ptr<Experience> experience,
                                 std::shared_ptr<Calendar> calendar)
    : experience_(RequireModel(std::move(experience), "ExperienceValue", "experience")), key_(key),
      sample_(experience_->Get(key_)), registration_(std::move(calendar), static_cast<IDateHandler*>(this))
{
}

ExperienceValue::~ExperienceValue() = default;

void ExperienceValue::OnChanged(const Calendar&)
{
    const int sample = experience_->Get(key_);
    // With a sample of 4, a day that still reads 4 stays silent; a day that reads 5 stores 5 first
    // and then signals, so Get already returns 5.
    if (sample == sample_)
        return;
    sample_ = sample;
    Notify();
}

EducationValue::EducationValue(std::string_view id, std::shared_ptr<IEducation> education)
    : education_(RequireModel(education, "EducationValue", "education")), id_(id),
      registration_(std::move(education), static_cast<IEducationHandler*>(this))
{
}

EducationValue::~EducationValue() = default;

bool EducationValue::Get() const
{
    return IsEducationCompleted(*education_, id_);
}

void EducationValue::OnCompleted(IEducation&, const EducationItem& item)
{
    if (item.id == id_)
        Notify();
}

} // namespace Velmora::Game

namespace Velmora::Game
{

ProgressValue::ProgressValue(std::string_view id, std::shared_ptr<IEducation> education)
    : education_(RequireModel(education, "ProgressValue", "education")), id_(id),
      registration_(std::move(education), static_cast<IEducationHandler*>(this))
{
}

ProgressValue::~ProgressValue() = default;

int ProgressValue::Get() const
{
    const EducationItem* item = education_->Find(id_);
    if (item == nullptr)
        return 0;
    // Subtracted as long long, so extreme values cannot overflow before the result is limited to
    // the int range. A length of 12 with a progress of 5 gives 7.
    return SaturateToInt32(static_cast<long long>(item->length) - GetEducationProgress(*item));
}

void ProgressValue::OnChanged(IEducation&, const EducationItem& item)
{
    if (item.id == id_)
        Notify();
}

// job is moved into job_ at once, so its registration must use the field, the parameter being
// empty by then. experience is copied first instead, since its own registration moves the
// parameter later.
JobProgressValue::JobProgressValue(std::string_view id, std::shared_ptr<IJob> job,
                                   std::shared_ptr<Experience> experience, std::shared_ptr<Calendar> calendar)
    : job_(RequireModel(std::move(job), "JobProgressValue", "job")),
      experience_(RequireModel(experience, "JobProgressValue", "experience")), id_(id),
      experienceRegistration_(std::move(experience), static_cast<IExperienceHandler*>(this)),
      dateRegistration_(std::move(calendar), static_cast<IDateHandler*>(this)),
      jobRegistration_(job_, static_cast<IJobHandler*>(this))
{
}

JobProgressValue::~JobProgressValue() = default;

int JobProgressValue::Get() const
{
    const JobItem* current = GetCurrentJob(*job_);
    if (current == nullptr)
        return 0;
    const JobItem* next = job_->GetNextJob();
    // Only the next job counts: for any other id the answer is 0, which therefore does not by
    // itself mean that the requirement is met.
    if (next == nullptr || next->id != id_)
        return 0;
    const int worked = experience_->Get(current->id);
    // With 6 required, 4 worked months give 2 and 8 give -2; the negative result is kept and not
    // raised to 0.
    return SaturateToInt32(static_cast<long long>(next->requiredExperience) - worked);
}

// The event names no job, so experience gained anywhere signals, even when the result of Get stays
// the same.
void JobProgressValue::OnExperienceChanged()
{
    Notify();
}

void JobProgressValue::OnChanged(const Calendar& calendar)
{
    // Of the daily calendar events only those with day index 0 are passed on.
    if (calendar.GetCurrentDate().dayIndex == 0)
        Notify();
}

void JobProgressValue::OnChanged(IJob&)
{
    Notify();
}

ExpensesValue::ExpensesValue(std::shared_ptr<Expenses> expenses)
    : expenses_(RequireModel(expenses, "ExpensesValue", "expenses")),
      registration_(std::move(expenses), static_cast<IExpensesHandler*>(this))
{
}

ExpensesValue::~ExpensesValue() = default;

Coins ExpensesValue::Get() const
{
    // The raw amounts are added with saturation, so two huge sums stay at the limit instead of
    // wrapping to a negative cost; 120 and 80 simply give 200.
    return Coins(SaturatingAdd(RawCoins(expenses_->GetInventoryExpenses()),
                               RawCoins(expenses_->GetEducationExpenses())));
}

// The category is ignored because Get sums inventory and education together, so a change in either
// one matters.
void ExpensesValue::OnChanged(Expenses&, DependencyCategory)
{
    Notify();
}

YearsLeftValue::YearsLeftValue(std::shared_ptr<LifeTime> lifeTime)
    : lifeTime_(RequireModel(lifeTime, "YearsLeftValue", "life time")),
      registration_(std::move(lifeTime), static_cast<ILifeHandler*>(this))
{
}

YearsLeftValue::~YearsLeftValue() = default;

int YearsLeftValue::Get() const
{
    return lifeTime_->GetYearsLeft();
}

void YearsLeftValue::OnAgeChanged(const LifeTime&)
{
    Notify();
}

void YearsLeftValue::OnLifeChanged(const LifeTime&)
{
    Notify();
}

DateValue::DateValue(std::shared_ptr<Calendar> calendar)
    : calendar_(RequireModel(calendar, "DateValue", "calendar")),
      registration_(std::move(calendar), static_cast<IDateHandler*>(this))
{
}

DateValue::~DateValue() = default;

Date DateValue::Get() const
{
    return calendar_->GetCurrentDate();
}

void DateValue::OnChanged(const Calendar&)
{
    Notify();
}

InventoryValue::InventoryValue(std::shared_ptr<IInventory> inventory, InventoryCategory category)
    : inventory_(RequireModel(inventory, "InventoryValue", "inventory")), category_(category),
      registration_(std::move(inventory), static_cast<IInventoryHandler*>(this))
{
}

InventoryValue::~InventoryValue() = default;

std::string_view InventoryValue::Get() const
{
    const InventoryItem* item = inventory_->Find(category_);
    // Both branches are built as views, so the result points into the item's own id and no
    // temporary string is made that would die on return.
    return item != nullptr ? std::string_view(item->id) : std::string_view();
}

void InventoryValue::OnChanged(const IInventory&, InventoryCategory category)
{
    if (category == category_)
        Notify();
}

CollectionValue::CollectionValue(std::shared_ptr<Characters> characters)
    : characters_(RequireModel(characters, "CollectionValue", "characters")),
      registration_(std::move(characters), static_cast<ICharacterItemHandler*>(this))
{
}

CollectionValue::~CollectionValue() = default;

std::string_view CollectionValue::Get() const
{
    return characters_->GetSelected();
}

void CollectionValue::OnChanged(const CharacterItem&)
{
    Notify();
}

// investments serves only to register for its events and is not kept in a field of its own. Both
// sources end in the same signal, so a listener cannot tell which one changed.
IncomeValue::IncomeValue(std::shared_ptr<Income> income, std::shared_ptr<Investition> investments)
    : income_(RequireModel(income, "IncomeValue", "income")),
      registration_(std::move(income), static_cast<IIncomeHandler*>(this)),
      investmentsRegistration_(std::move(investments), static_cast<IInvestitionHandler*>(this))
{
}

IncomeValue::~IncomeValue() = default;

} // namespace Velmora::Game
