#pragma once

// When the game asks the player to rate it, what each answer does to the play-through's "RateApp"
// record, and which page the answer opens. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace Velmora::Settings
{
class Library;
}

namespace Velmora::RateAppDialog
{

enum class Status : int
{
    Unknown = 0,
    UserLikeApplication = 1,
    UserDontLikeApplication = 2,
    DontAskAnymore = 3,
};

// The saved name of a status; null outside the enumeration.
const char* StatusName(Status status);
// The status a saved name gives, matched byte for byte.
std::optional<Status> StatusFromName(std::string_view name);

// A dialog's answer: none when it was left without a choice; a status with its final flag otherwise
// (not final: declined or postponed).
using Answer = std::optional<std::pair<Status, bool>>;

// The saved record ("Status", "NextRequestPoint", "NextTimeKey").
class State : public Storage::IState
{
public:
    State() = default;
    // Null when "Status" is of another kind or names no status.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& document);
    void Save(kiln::ValueMap& document) override;
    bool IsDontAskAnymore() const { return status == Status::DontAskAnymore; }

    Status status = Status::Unknown;
    std::optional<int> nextRequestPoint;
    std::optional<double> nextTime;
};

class Scheduler
{
public:
    static constexpr std::string_view kRequiredJob = "Job1.6";
    static constexpr int kIntervalHours = 48;

    Scheduler(std::shared_ptr<const Settings::Library> library, double nextTime, Status status);

    // Not below the required job, no final answer yet, and the next time reached.
    bool IsTimeToAsk(std::string_view currentJob, double now) const;
    // A final answer keeps its status; a provisional one asks again two days after the dialog was shown.
    void OnAnswer(const Answer& answer, double shownAt);

    double GetNextTime() const { return nextTime_; }
    Status GetStatus() const { return status_; }

private:
    std::shared_ptr<const Settings::Library> library_;
    double nextTime_ = 0.0;
    Status status_ = Status::Unknown;
};

class Performer
{
public:
    using Opener = std::function<bool(const std::string& url)>;
    using BodySource = std::function<std::string()>;

    // body gives the support message, already encoded for a query value.
    Performer(std::string rateUrl, std::string supportUrl, Opener opener, BodySource body);

    // The store page for a liked game, the support mail for a disliked one, nothing otherwise. Only an
    // http(s) store page and a mailto/http(s) support address are opened.
    void Perform(Status status) const;

    const std::string& GetRateUrl() const { return rateUrl_; }
    const std::string& GetSupportUrl() const { return supportUrl_; }

private:
    std::string rateUrl_;
    std::string supportUrl_;
    Opener opener_;
    BodySource body_;
};

class Context : public Storage::IStateHandler
{
public:
    Context(std::shared_ptr<const Settings::Library> library, std::shared_ptr<State> state,
            std::shared_ptr<Performer> performer);

    // Copies the scheduler's status and next time into the record.
    void SaveState() override;

    const std::shared_ptr<Scheduler>& GetScheduler() const { return scheduler_; }
    const std::shared_ptr<Performer>& GetPerformer() const { return performer_; }

private:
    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<Performer> performer_;
    std::shared_ptr<State> state_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::RateAppDialog
