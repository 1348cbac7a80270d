/*
 * Turns the wishes tables into conditions over the game model and sums the open wishes into a
 * happiness factor. Context builds an UpdateDispatcher, then a Library whose entries hold live
 * conditions. A change in age, property, education or job reaches the dispatcher's Handler, passes
 * through Changed to Library::OnValueChanged, and is announced further only if the debuff differs.
 * Entries stay sorted by kind, and the first fulfilled one of a kind is its current wish.
 */
#include "game/WishesSystem/Wishes.h"

#include "game/Game/Context.h"
#include "game/Game/JobItem.h"
#include "game/Game/RequireModel.h"
#include "game/Game/Settings.h"
#include "game/Quantities/MakeValue.h"
#include "game/Settings/SettingsContext.h"
#include "game/Settings/Wishes.h"

#include <algorithm>

namespace Velmora::WishesSystem
{

using QethGames::Utils::Value;

// Also serves as the filter for which categories count as wishes. Its numbers must match the array
// in CategoryOfIndex and stay below kKindCount, since loops over kinds stop there.
std::optional<int> IndexOfCategory(PropertyCategory category)
{
    switch (category)
    {
    case PropertyCategory::Accommodation:
        return 0;
    case PropertyCategory::Marital:
        return 1;
    case PropertyCategory::Job:
        return 2;
    case PropertyCategory::Education:
        return 3;
    default:
        return std::nullopt;
    }
}

PropertyCategory CategoryOfIndex(int kind)
{
    constexpr PropertyCategory kCategories[kKindCount] = {PropertyCategory::Accommodation,
                                                          PropertyCategory::Marital, PropertyCategory::Job,
                                                          PropertyCategory::Education};
    // An index out of range, such as 7 or -1, gives Accommodation, the same answer as 0, so a
    // caller that must tell them apart checks first.
    return kind >= 0 && kind < kKindCount ? kCategories[kind] : PropertyCategory::Accommodation;
}

class UpdateDispatcher::Handler : public Game::ILifeHandler,
                                  public Game::IPropertyHandler,
                                  public Game::IEducationHandler,
                                  public Game::IJobHandler
{
public:
    Handler(UpdateDispatcher& dispatcher, std::shared_ptr<Game::IEducation> education,
            std::shared_ptr<Game::PropertyManager> properties, std::shared_ptr<Game::LifeTime> lifeTime,
            std::shared_ptr<Game::IJob> job)
        : dispatcher_(dispatcher),
          education_(std::move(education), static_cast<Game::IEducationHandler*>(this)),
          properties_(std::move(properties), static_cast<Game::IPropertyHandler*>(this)),
          life_(std::move(lifeTime), static_cast<Game::ILifeHandler*>(this)),
          job_(std::move(job), static_cast<Game::IJobHandler*>(this))
    {
    }

    void OnAgeChanged(const Game::LifeTime&) override { dispatcher_.Changed(); }
    void OnChanged(const Game::PropertyManager&, PropertyCategory category) override
    {
        // Property changes outside the four wish categories are dropped here and cause no
        // recalculation.
        if (IndexOfCategory(category))
            dispatcher_.Changed();
    }
    void OnStarted(Game::IEducation&, const Game::EducationItem&) override { dispatcher_.Changed(); }
    void OnRemoved(Game::IEducation&, const Game::EducationItem&) override { dispatcher_.Changed(); }
    using Game::IEducationHandler::OnChanged;
    void OnChanged(Game::IJob&) override { dispatcher_.Changed(); }

private:
    UpdateDispatcher& dispatcher_;
    HandlerRegistration<Game::IEducation, Game::IEducationHandler> education_;
    HandlerRegistration<Game::PropertyManager, Game::IPropertyHandler> properties_;
    HandlerRegistration<Game::LifeTime, Game::ILifeHandler> life_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> job_;
};

UpdateDispatcher::UpdateDispatcher(std::shared_ptr<Game::IEducation> education,
                                   std::shared_ptr<Game::PropertyManager> properties,
                                   std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<Game::IJob> job)
    : handler_(std::make_unique<Handler>(*this, std::move(education), std::move(properties),
                                         std::move(lifeTime), std::move(job)))
{
}

// Defined here because unique_ptr needs the complete Handler type to delete it, and the class
// declaration only names it.
UpdateDispatcher::~UpdateDispatcher() = default;

ConditionFactory::ConditionFactory(std::shared_ptr<Game::PropertyManager> properties,
                                   std::shared_ptr<Game::LifeTime> lifeTime,
                                   std::shared_ptr<Game::IEducation> education,
                                   std::shared_ptr<Game::IJob> job)
    : properties_(std::move(properties)), lifeTime_(std::move(lifeTime)), education_(std::move(education)),
      job_(std::move(job))
{
}

Value<bool> ConditionFactory::Create(int minimumAge, const Property& property) const
{
    // The lambda shares ownership of the models, so the condition outlives the factory, which is a
    // local in Context's constructor. With a minimum age of 25 it is false at 24; from 25 it is
    // true while the property is below the target level, and false once the level is reached.
    return Game::MakeValue<bool>(
        [properties = properties_, life = lifeTime_, minimumAge, property]
        {
            if (life == nullptr || properties == nullptr || life->GetAge() < minimumAge)
                return false;
            return properties->Get(property.category) < property.level;
        });
}

Value<bool> ConditionFactory::Create(const Game::JobItem& job, std::string_view educationId) const
{
    return Game::MakeValue<bool>(
        [jobs = job_, education = education_, wished = job, id = std::string(educationId)]
        {
            if (jobs == nullptr)
                return false;
            const Game::JobItem* held = Game::GetCurrentJob(*jobs);
            if (held == nullptr)
                return false;
            const Level heldLevel = Game::GetJobLevel(*held);
            const Level wishedLevel = Game::GetJobLevel(wished);
            // Salary decides only between equal levels. Against a wished salary of 500, a held job
            // of the same level paying 400 fails and one paying 500 passes; a job of a higher
            // level passes even at 100.
            if (heldLevel < wishedLevel || (heldLevel == wishedLevel && held->salary < wished.salary))
                return false;
            // A null education model counts as not started, whereas a null job model above makes
            // the wish false.
            return education == nullptr || education->Find(id) == nullptr;
        });
}

std::vector<Entry> CreateEntries(const Settings::Wishes& table, const Game::Settings& game,
                                 const ConditionFactory& factory)
{
    std::vector<Entry> entries;
    entries.reserve(table.Properties.size() + table.Educations.size());
    for (const auto& row : table.Properties)
    {
        const auto category = static_cast<PropertyCategory>(row.Category);
        // Rows outside the wish categories are skipped, as are education rows below whose job is
        // not found, so the result may be shorter than the reserved size.
        const std::optional<int> kind = IndexOfCategory(category);
        if (!kind)
            continue;
        entries.push_back(
            Entry{factory.Create(row.MinAge, Property{category, Level{row.Level, row.SubLevel}}),
                  std::string(row.Id), *kind, row.Factor});
    }
    for (const auto& row : table.Educations)
    {
        const Game::JobItem* job = game.FindJob(row.Job);
        if (job == nullptr)
            continue;
        // The 3 is the education index from IndexOfCategory and must change with it.
        entries.push_back(Entry{factory.Create(*job, row.Education), std::string(row.Id), 3, row.Factor});
    }
    return entries;
}

Library::Library(std::vector<Entry> entries, std::shared_ptr<UpdateDispatcher> dispatcher)
    : entries_(std::move(entries)), registration_(std::move(dispatcher), this)
{
    // FindFulfilled's binary search needs this order. Stability matters too: kinds 2, 0, 2 become
    // 0, 2, 2 with the two 2s in table order, which decides the wish that is tried first.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.kind < b.kind; });
    // Stored without notifying, so that OnValueChanged has a starting value to compare with.
    debuff_ = ComputeDebuff();
}

Library::~Library()
{
    // Ends the registration before any member is destroyed, while OnValueChanged could still run
    // on a whole object.
    registration_.Release();
}

const Entry* Library::FindFulfilled(int kind) const
{
    // Jumps to the first entry of the kind and stops at the next kind, so an unknown kind gives
    // null. The returned pointer refers into entries_, which is not changed after construction,
    // and is valid as long as the Library.
    const auto first = std::lower_bound(entries_.begin(), entries_.end(), kind,
                                        [](const Entry& entry, int value) { return entry.kind < value; });
    for (auto entry = first; entry != entries_.end() && entry->kind == kind; ++entry)
        if (entry->condition.Get())
            return &*entry;
    return nullptr;
}

std::vector<const Entry*> Library::GetFulfilled() const
{
    std::vector<const Entry*> fulfilled;
    // Unlike FindFulfilled, this can return several wishes of one kind.
    for (const Entry& entry : entries_)
        if (entry.condition.Get())
            fulfilled.push_back(&entry);
    return fulfilled;
}

std::optional<int> Library::ComputeDebuff() const
{
    // Adds one wish per kind: current wishes worth 2 and 3 give 5, and a second open wish of
    // either kind adds nothing. With none open the result is empty, which differs from a sum of 0.
    std::optional<int> sum;
    for (int kind = 0; kind < kKindCount; ++kind)
        if (const Entry* entry = FindFulfilled(kind))
            sum = sum.value_or(0) + entry->value;
    return sum;
}

double Library::Get() const
{
    // An empty debuff, 0 and 1 all give 1.0, while 5 gives 5.0, so the factor does not drop below
    // 1.
    return debuff_ && *debuff_ > 1 ? static_cast<double>(*debuff_) : 1.0;
}

void Library::OnValueChanged()
{
    const std::optional<int> debuff = ComputeDebuff();
    // Handlers hear about the sum, not the wishes behind it: replacing a wish worth 3 with another
    // worth 3 sends nothing. Going from empty to 0 does notify, though Get stays at 1.0.
    if (debuff == debuff_)
        return;
    debuff_ = debuff;
    Notify();
}

Context::Context(const std::shared_ptr<SettingsContext>& settings, const std::shared_ptr<Game::Context>& game)
    : Context(*Game::RequireModel(settings, kUser, "tables"), *Game::RequireModel(game, kUser, "game model"))
{
}

Context::Context(const SettingsContext& settings, Game::Context& game)
    : dispatcher_(
          std::make_shared<UpdateDispatcher>(game.education, game.propertyManager, game.lifeTime, game.job)),
      items_(Game::RequireModel(settings.library, kUser, "item library"))
{
    const ConditionFactory factory(game.propertyManager, game.lifeTime, game.education, game.job);
    const Settings::Wishes& table = *Game::RequireModel(settings.wishes, kUser, "wishes table");
    // Built in the body because it needs the dispatcher, while library_ is declared before
    // dispatcher_ and so is initialized first.
    library_ = std::make_shared<Library>(CreateEntries(table, *game.settings, factory), dispatcher_);
    // The game gets the Library itself as the value, not a number, so the buff follows later
    // changes in the debuff.
    game.AddHappinessBuff(QethGames::Utils::Value<double>(library_));
}

} // namespace Velmora::WishesSystem
