/*
 * Manages the two held jobs and finds the next step on the catalogue's ladder. Held jobs are
 * adjusted copies, whereas GetNextJob answers pointers into the catalogue itself. Set, Remove and
 * RemoveAll finish their slot changes before OnChanged notifies the handlers. Experience is looked
 * up under the current job's id and compared with what the next job requires.
 */
#include "game/Game/Job.h"

#include <algorithm>
#include <utility>

namespace Velmora::Game
{

namespace
{

const JobItem kNoJob{};

bool IsValidJobType(JobType type)
{
    return type == JobType::Main || type == JobType::Additional;
}

} // namespace

Job::Job(std::shared_ptr<Dependency::Resolver> resolver, std::shared_ptr<Experience> experience,
         std::vector<JobItem> catalogue, const std::vector<JobItem>& held)
    : resolver_(std::move(resolver)), experience_(std::move(experience)), catalogue_(std::move(catalogue))
{
    for (const JobItem& item : held)
    {
        if (auto* slot = Slot(item.type))
            *slot = MakeHeldCopy(item);
    }
}

// The held copy uses this object's resolver and drops the business requirements; its level
// requirements stay. The catalogue item is untouched.
JobItem Job::MakeHeldCopy(const JobItem& item) const
{
    JobItem copy = item;
    copy.requirements.resolver = resolver_;
    copy.requirements.business.clear();
    return copy;
}

std::optional<JobItem>* Job::Slot(JobType type)
{
    if (!IsValidJobType(type))
        return nullptr;
    return &slots_[static_cast<std::size_t>(type)];
}

int Job::GetCount() const
{
    return (slots_[0] ? 1 : 0) + (slots_[1] ? 1 : 0);
}

const JobItem& Job::Get(int index) const
{
    if (index == 0 && slots_[0])
        return *slots_[0];
    // The list has no gaps: with only the additional job held, index 0 answers it and index 1 the
    // empty job.
    if ((index == 1 && slots_[0]) || (index == 0 && !slots_[0]))
        return slots_[1] ? *slots_[1] : kNoJob;
    return kNoJob;
}

const JobItem* Job::Get(JobType type) const
{
    if (!IsValidJobType(type))
        return nullptr;
    const auto& slot = slots_[static_cast<std::size_t>(type)];
    return slot ? &*slot : nullptr;
}

void Job::Set(const JobItem& item)
{
    auto* slot = Slot(item.type);
    if (slot == nullptr)
        return;
    if (*slot && (*slot)->id == item.id)
        return;
    *slot = MakeHeldCopy(item);
    // Both held jobs must share a section after a Set. Taking a main job of section 3 while
    // holding an additional job of section 2 empties the additional slot, all within a single
    // notification.
    auto& other = slots_[item.type == JobType::Main ? 1 : 0];
    if (other && other->section != item.section)
        other.reset();
    OnChanged();
}

void Job::Remove(JobType type)
{
    auto* slot = Slot(type);
    if (slot == nullptr || !*slot)
        return;
    slot->reset();
    OnChanged();
}

void Job::RemoveAll()
{
    // Each filled slot is removed and announced separately, so handlers told of the first removal
    // can still see the additional job.
    Remove(JobType::Main);
    Remove(JobType::Additional);
}

// True only for the job directly after the current one; other ids answer false, however much
// experience they ask for.
bool Job::IsExperienceMissing(const std::string& id) const
{
    const JobItem* current = GetCurrentJob(*this);
    const JobItem* next = GetNextJob();
    if (current == nullptr || next == nullptr || next->id != id)
        return false;
    const int experience = experience_ ? experience_->Get(current->id) : 0;
    return experience < next->requiredExperience;
}

// Catalogue order defines the ladder. Without a job the first entry is next; the last entry, or a
// current job absent from the catalogue, has no successor.
const JobItem* Job::GetNextJob() const
{
    const JobItem* current = GetCurrentJob(*this);
    if (current == nullptr)
        return catalogue_.empty() ? nullptr : &catalogue_.front();
    const auto found = std::find_if(catalogue_.begin(), catalogue_.end(),
                                    [current](const JobItem& item) { return item.id == current->id; });
    if (found == catalogue_.end() || found + 1 == catalogue_.end())
        return nullptr;
    return &*(found + 1);
}

int Job::GetExperienceLeft() const
{
    const JobItem* current = GetCurrentJob(*this);
    const JobItem* next = GetNextJob();
    if (current == nullptr || next == nullptr)
        return 0;
    const int experience = experience_ ? experience_->Get(current->id) : 0;
    // Goes negative once the requirement is exceeded: 5 required and 7 gained gives -2. The
    // subtraction is done in 64 bits so that it cannot overflow before saturating.
    return SaturateToInt32(static_cast<long long>(next->requiredExperience) - experience);
}

void Job::AddHandler(IJobHandler* handler)
{
    handlers_.Add(handler, 0);
}
void Job::RemoveHandler(IJobHandler* handler)
{
    handlers_.Remove(handler);
}

void Job::OnChanged()
{
    // Two full passes, so every handler gets the early notification before any gets the second.
    handlers_.Notify([this](IJobHandler* handler) { handler->OnChangedEarly(*this); });
    handlers_.Notify([this](IJobHandler* handler) { handler->OnChanged(*this); });
}

} // namespace Velmora::Game
