/*
 * Turns the balance tables into lookup maps keyed by item id and answers the items screen from
 * them. The constructor fills the buff, section, premium and requirement maps; after that the
 * methods only read. FillRequirements condenses a table row into a plain record, and
 * GetRequirements later turns that record into requirement objects whose truths come from the
 * caller's factory. GetBuffValue joins a stored buff to a given age, and AgeBuffSource makes the
 * result follow that age. Map keys and record names are views into the balance strings, so those
 * strings must neither move nor change.
 */
#include "game/ItemsScene/Settings.h"

#include "game/ItemsScene/IRequirementsFactory.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"

#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

using Record = Settings::RequirementRecord;

// A parameter read from the age's step, announced through the age's own change source, so that a label
// of the buff follows the age.
class AgeBuffSource final : public QethGames::Utils::IValueDispatcher
{
public:
    AgeBuffSource(Parameter::Type type, QethGames::Utils::Value<int> age,
                  QethGames::Utils::Value<double> step)
        : type_(type), age_(std::move(age)), step_(std::move(step))
    {
    }

    // Handlers are attached to the age, not to the step: a listener hears that the age changed and
    // then reads the new step through Get, which caches nothing. Removal has to go to the same
    // value.
    void AddHandler(QethGames::Utils::IValueHandler* handler) override { age_.AddHandler(handler); }
    void RemoveHandler(QethGames::Utils::IValueHandler* handler) override { age_.RemoveHandler(handler); }
    Parameter Get() const { return Parameter{type_, step_.Get()}; }

private:
    Parameter::Type type_;
    QethGames::Utils::Value<int> age_;
    QethGames::Utils::Value<double> step_;
};

void FillRequirements(const Velmora::Settings::Balance& balance,
                      std::unordered_map<std::string_view, Record>& out)
{
    // Only the first inventory table gives records here, and only for a minimum age. The total is
    // an upper bound, since a repeated id adds no entry.
    out.reserve(balance.InventoryItems[0].Items.size() + balance.Educations.size() + balance.Jobs.size());
    // A second record for an id keeps the first.
    for (const Velmora::Settings::InventoryItem& item : balance.InventoryItems[0].Items)
    {
        Record record;
        record.age = item.MinAge;
        out.emplace(item.Id, std::move(record));
    }
    for (const Velmora::Settings::EducationItem& item : balance.Educations)
    {
        Record record;
        // An education with no Previous still gets a record, so FindRequirements finds it while
        // GetRequirements returns an empty set.
        if (item.Previous)
            record.name = *item.Previous;
        out.emplace(item.Id, std::move(record));
    }
    for (std::size_t i = 0; i < balance.Jobs.size(); ++i)
    {
        const Velmora::Settings::JobItem& job = balance.Jobs[i];
        Record record;
        record.coins = Coins{job.EntryPrice};
        record.parameter = Parameter{Parameter::Type::Happiness, job.MinHappiness};
        // The category from the table overrides the default 0 to 6. A slot of level 0 stays in the
        // record and is passed over by GetRequirements.
        for (std::size_t c = 0; c < record.propertyLevels.size(); ++c)
            record.propertyLevels[c] = {job.Requirements[c].Category, job.Requirements[c].Level};
        record.business = job.Business;
        // The first job has no predecessor, so its experience asks nothing.
        if (job.Experience >= 1 && i > 0)
        {
            // GetRequirements takes a name with months below 1 for an education, so months and
            // name are set together or not at all. With Experience 6, the job at index 3 asks for
            // 6 months at the job at index 2.
            record.months = job.Experience;
            record.name = balance.Jobs[i - 1].Id;
        }
        out.emplace(job.Id, std::move(record));
    }
}

} // namespace

QethGames::Utils::Value<Parameter> Settings::Buff::Value(const QethGames::Utils::Value<int>& age) const
{
    return QethGames::Utils::Value<Parameter>(
        std::make_shared<AgeBuffSource>(type, age, Utils::StepValue(age, steps)));
}

Settings::Settings(const std::shared_ptr<const Velmora::Settings::Balance>& balance,
                   std::shared_ptr<const Velmora::Settings::Library> library)
    : library_(std::move(library))
{
    // Without tables the maps stay empty and ids come back as unknown; IsPremium still works,
    // because it asks the library alone.
    if (!balance)
        return;
    // Set before the reserves below, because reserve works out the bucket count from the load
    // factor.
    buffs_.max_load_factor(1.0f);
    sections_.max_load_factor(1.0f);
    requirements_.max_load_factor(1.0f);

    buffs_.reserve(static_cast<std::size_t>(balance->GetWelfareItemsCount()));
    // For a repeated id emplace keeps the first buff, while the section loops below let the last
    // write win. The table's key is itself the number of the parameter type.
    for (const Velmora::Settings::Balance::WelfareTable& table : balance->WelfareItems)
        for (const Velmora::Settings::WelfareItem& item : table.Items)
            buffs_.emplace(item.Id, Buff{static_cast<Parameter::Type>(table.Key), item.Gain});

    sections_.reserve(static_cast<std::size_t>(balance->GetItemsCount()) + balance->Educations.size() +
                      balance->Jobs.size() + balance->Investitions.size() +
                      static_cast<std::size_t>(balance->GetWelfareItemsCount()));
    // A later table's section for the same id replaces the earlier one.
    for (const Velmora::Settings::Balance::WelfareTable& table : balance->WelfareItems)
        for (const Velmora::Settings::WelfareItem& item : table.Items)
            sections_[item.Id] = table.Key == 0 ? Section::Health : Section::Happiness;
    // The table's index becomes the section's number, so the order of the inventory tables and the
    // values of Section must stay in step. The loops from here on overwrite too: an id listed both
    // here and among the jobs ends in its job section.
    for (std::size_t category = 0; category < balance->InventoryItems.size(); ++category)
        for (const Velmora::Settings::InventoryItem& item : balance->InventoryItems[category].Items)
        {
            sections_[item.Id] = static_cast<Section>(category);
            if (item.IsPremium)
                premiumInventory_.insert(item.Id);
        }
    for (const Velmora::Settings::EducationItem& item : balance->Educations)
        sections_[item.Id] = Section::Education;
    for (const Velmora::Settings::JobItem& job : balance->Jobs)
        sections_[job.Id] = ToJobSection(job.Tier);
    for (const Velmora::Settings::InvestitionItem& item : balance->Investitions)
        sections_[item.Id] = Section::Investition;

    FillRequirements(*balance, requirements_);
}

std::optional<Section> Settings::GetSection(std::string_view id) const
{
    const auto found = sections_.find(id);
    if (found == sections_.end())
        return std::nullopt;
    return found->second;
}

bool Settings::IsPremium(std::string_view id) const
{
    return library_ && library_->IsPremium(id);
}

// Answers from the flags of the balance's inventory tables, whereas IsPremium asks the library;
// the two are separate sources.
bool Settings::IsPremiumInventoryItem(std::string_view id) const
{
    return premiumInventory_.count(id) != 0;
}

// The pointer leads into the map, which does not change after construction, so it stays valid as
// long as this object lives.
const Settings::RequirementRecord* Settings::FindRequirements(std::string_view id) const
{
    const auto found = requirements_.find(id);
    return found == requirements_.end() ? nullptr : &found->second;
}

RequirementsSet Settings::GetRequirements(std::string_view id, IRequirementsFactory* factory) const
{
    RequirementsSet set;
    const RequirementRecord* record = FindRequirements(id);
    if (record == nullptr || factory == nullptr)
        return set;
    if (record->age >= 1)
        set.Add(std::make_shared<AgeRequirement>(factory->IsOlder(record->age), record->age));
    if (record->coins >= Coins{1})
        set.Add(std::make_shared<BalanceRequirement>(factory->HasEnough(record->coins), record->coins));
    // A required value of 0 or less asks nothing, so a job with MinHappiness 0 gets no parameter
    // requirement.
    if (record->parameter.value > 0.0)
        set.Add(
            std::make_shared<ParameterRequirement>(factory->HasEnough(record->parameter), record->parameter));
    if (!record->name.empty())
    {
        if (record->months < 1)
            set.Add(std::make_shared<EducationRequirement>(factory->IsEducated(record->name), record->name));
        else
            set.Add(std::make_shared<ExperienceRequirement>(
                factory->HasEnoughExperience(record->name, record->months), record->name, record->months));
    }
    for (const RequirementRecord::PropertyLevel& entry : record->propertyLevels)
    {
        if (entry.level < 1)
            continue;
        // The record holds only the first part of a level and the second is fixed at 0: level 3
        // becomes {3, 0}.
        const Property property{static_cast<PropertyCategory>(entry.category), Level{entry.level, 0}};
        set.Add(std::make_shared<PropertyRequirement>(factory->IsFullfiled(property), property));
    }
    if (!record->business.empty())
        set.Add(
            std::make_shared<BusinessRequirement>(factory->IsBusiness(record->business), record->business));
    return set;
}

QethGames::Utils::Value<Parameter> Settings::GetBuffValue(std::string_view id,
                                                          const QethGames::Utils::Value<int>& age) const
{
    const auto found = buffs_.find(id);
    if (found == buffs_.end())
        return QethGames::Utils::Value<Parameter>(Parameter{Parameter::Type::Health, 0.0});
    return found->second.Value(age);
}

} // namespace Velmora::ItemsScene
