#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "base/Required.h"
#include "framework/Utils/Value.h"
#include "game/Game/HintPredicate.h"
#include "game/Game/IJob.h"
#include "game/ItemsScene/CareerHint.h"
#include "game/Quantities/ItemCategory.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Velmora::Settings
{
struct Balance;
class Library;
} // namespace Velmora::Settings

namespace Velmora::Game
{
class Experience;
class IBusinessManager;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

class HintDetector;

class IHintHandler
{
public:
    virtual ~IHintHandler() = default;
    virtual void OnHintChanged(HintDetector& detector) = 0;
};

// The career hint of the items screen: the job the player works towards and, per item category, the
// item level that job needs and whether the player has it. It looks for the job again on every change
// of the held jobs and tells its handlers then and whenever the job's hint changes.
class HintDetector
{
public:
    using Predicate = Game::HintPredicate<ItemCategory>;
    // Job id (empty included) to that job's hint.
    using PredicateFunction = std::function<std::shared_ptr<Predicate>(std::string_view)>;

    // Every service is required (MissingService naming the one missing); the predicate function may be
    // empty (no hint).
    HintDetector(PredicateFunction predicates, std::shared_ptr<const Settings::Balance> balance,
                 std::shared_ptr<const Settings::Library> library,
                 std::shared_ptr<Game::Experience> experience,
                 std::shared_ptr<Game::IBusinessManager> businesses, std::shared_ptr<Game::IJob> job);
    ~HintDetector();

    HintDetector(const HintDetector&) = delete;
    HintDetector& operator=(const HintDetector&) = delete;

    // Finds the hinted job, follows its hint and tells every handler.
    void OnChanged();

    const std::string& GetJob() const { return job_; }
    const std::shared_ptr<Predicate>& GetPredicate() const { return predicate_; }
    // Whether the hint's first entry of the category is not met; false without one.
    bool IsCategoryUnfulfilled(int category) const;
    // Whether the category of a catalogue id is unfulfilled; false for unknown ids.
    bool IsItemHinted(std::string_view id) const;
    // The id's level within its category, 0 when unknown.
    int GetItemIndex(std::string_view id) const;
    // The level the hint requires in the id's category, 0 without one.
    int GetRequiredIndex(std::string_view id) const;
    // Whether the next job needs a business the player does not own.
    bool IsBusinessHinted() const;

    void AddHandler(IHintHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IHintHandler* handler) { handlers_.Remove(handler); }

    // Tells every handler, without looking for the job again.
    void NotifyHandlers();

private:
    using Handler = CareerHintHandler<HintDetector>;

    const Game::HintEntry<ItemCategory>* FindEntry(ItemCategory category) const;

    HandlerList<IHintHandler> handlers_;
    std::unique_ptr<Handler> handler_;
    std::string job_;
    std::shared_ptr<Predicate> predicate_;
    Required<Game::Experience> experience_;
    PredicateFunction predicates_;
    Required<const Settings::Balance> balance_;
    Required<const Settings::Library> library_;
    Required<Game::IBusinessManager> businesses_;
    Required<Game::IJob> jobs_;
};

} // namespace Velmora::FullVersion
