/*
 * Works out which career job the items screen hints at and answers what that job still asks of the
 * player. OnChanged finds the job, turns it into a predicate, follows that predicate and then
 * notifies the handlers. The category and level queries read the stored predicate, first mapping
 * an item id to its category through the library where they are given an id.
 */
#include "game/ItemsScene/HintDetector.h"

#include "game/Game/Business.h"
#include "game/Game/Experience.h"
#include "game/Game/IBusinessManager.h"
#include "game/ItemsScene/CareerHint.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"

namespace Velmora::FullVersion
{

namespace
{
constexpr std::string_view kFeature = "ItemsScene";
} // namespace

// Members initialise in the order the header declares them, so handler_ copies job before jobs_
// moves it, and the services are taken as experience, balance, library, businesses, jobs.
HintDetector::HintDetector(PredicateFunction predicates, std::shared_ptr<const Settings::Balance> balance,
                           std::shared_ptr<const Settings::Library> library,
                           std::shared_ptr<Game::Experience> experience,
                           std::shared_ptr<Game::IBusinessManager> businesses,
                           std::shared_ptr<Game::IJob> job)
    : handler_(std::make_unique<Handler>(*this, job)),
      experience_(std::move(experience), kFeature, "experience"), predicates_(std::move(predicates)),
      balance_(std::move(balance), kFeature, "balance table"),
      library_(std::move(library), kFeature, "item library"),
      businesses_(std::move(businesses), kFeature, "businesses"), jobs_(std::move(job), kFeature, "jobs")
{
    // Has to come last, since it reads the services; it also leaves predicate_ non-null, which
    // FindEntry relies on.
    OnChanged();
}

HintDetector::~HintDetector() = default;

void HintDetector::OnChanged()
{
    job_ = FindCareerHint(*balance_, *experience_, *jobs_);
    std::shared_ptr<Predicate> predicate = predicates_ ? predicates_(job_) : nullptr;
    // A hint that mentions nothing rather than none at all.
    predicate_ = predicate != nullptr ? std::move(predicate) : std::make_shared<Predicate>();
    // The new predicate is stored and followed before anyone is notified, so a handler that
    // queries the detector gets answers for the new job.
    handler_->Follow(predicate_);
    NotifyHandlers();
}

const Game::HintEntry<ItemCategory>* HintDetector::FindEntry(ItemCategory category) const
{
    return predicate_->Find(category);
}

bool HintDetector::IsCategoryUnfulfilled(int category) const
{
    const Game::HintEntry<ItemCategory>* entry = FindEntry(static_cast<ItemCategory>(category));
    return entry != nullptr && !entry->value.Get();
}

bool HintDetector::IsItemHinted(std::string_view id) const
{
    const std::optional<ItemCategory> category = library_->GetCategory(id);
    return category && IsCategoryUnfulfilled(static_cast<int>(*category));
}

int HintDetector::GetItemIndex(std::string_view id) const
{
    return library_->GetLevel(id);
}

int HintDetector::GetRequiredIndex(std::string_view id) const
{
    const std::optional<ItemCategory> category = library_->GetCategory(id);
    if (!category)
        return 0;
    const Game::HintEntry<ItemCategory>* entry = FindEntry(*category);
    // The level comes back whether or not it is met: a hint for level 3 gives 3 for an id of level
    // 2 and for one of level 5.
    return entry != nullptr ? entry->level : 0;
}

bool HintDetector::IsBusinessHinted() const
{
    // Asks the job service directly instead of using job_, so the answer does not depend on the
    // last OnChanged.
    const Game::JobItem* next = jobs_->GetNextJob();
    if (next == nullptr)
        return false;
    const std::optional<Settings::Balance::FoundJob> record = balance_->FindJob(next->id);
    if (!record || record->Item.Business.empty())
        return false;
    // A business the manager does not know cannot be bought, so it is not hinted.
    const Game::Business* business = businesses_->Find(record->Item.Business);
    return business != nullptr && !business->isBought;
}

void HintDetector::NotifyHandlers()
{
    handlers_.Notify([this](IHintHandler* handler) { handler->OnHintChanged(*this); });
}

} // namespace Velmora::FullVersion
