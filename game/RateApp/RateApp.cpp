/*
 * Decides when to ask for a rating, turns an answer into the next status and opens the page it
 * leads to. Context seeds its Scheduler from the State record; IsTimeToAsk and OnAnswer then work
 * on the scheduler's own copies, and SaveState carries them back to the record, which State::Save
 * writes out. Performer stands apart from that loop: it maps a status to a link, checks the scheme
 * and hands the link to the opener.
 */
#include "game/RateApp/RateApp.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/base/Log.h"
#include "game/Settings/Library.h"
#include "game/Storage/Storage.h"

namespace Velmora::RateAppDialog
{

namespace
{

constexpr kiln::Logger logger{"RATEAPP"};
constexpr const char* kStatusKey = "Status";
constexpr const char* kNextRequestPointKey = "NextRequestPoint";
constexpr const char* kNextTimeKey = "NextTimeKey";

// Indexed by the numeric value of Status, so the order must follow the enumeration. Saved records
// hold these names: renaming one makes Load refuse the records that carry it.
constexpr std::array<const char*, 4> kNames{"Unknown", "UserLikeApplication", "UserDontLikeApplication",
                                            "DontAskAnymore"};

bool HasSchemeOf(const std::string& url, std::initializer_list<std::string_view> schemes)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    // Through unsigned char, because std::tolower is undefined for negative char values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

} // namespace

const char* StatusName(Status status)
{
    // A negative value wraps to a huge index, so the one comparison below covers both ends.
    const auto index = static_cast<std::size_t>(status);
    return index < kNames.size() ? kNames[index] : nullptr;
}

std::optional<Status> StatusFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i])
            return static_cast<Status>(i);
    return std::nullopt;
}

// ---- State ------------------------------------------------------------------------------------------------

std::shared_ptr<State> State::Load(const kiln::ValueMap& document)
{
    auto state = std::make_shared<State>();
    const kiln::Value& status = Storage::Get(document, kStatusKey);
    if (status.getType() != kiln::Value::None)
    {
        const std::optional<Status> named =
            status.getType() == kiln::Value::String ? StatusFromName(status.asString()) : std::nullopt;
        // Reached by a non-string value as well as by an unknown name. Context takes a null state
        // as a fresh one.
        if (!named)
        {
            logger.warning("the rate-app record has an unreadable status: it starts over");
            return nullptr;
        }
        state->status = *named;
    }
    state->nextRequestPoint = Storage::Read<int>(Storage::Get(document, kNextRequestPointKey));
    state->nextTime = Storage::ReadDouble(Storage::Get(document, kNextTimeKey));
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    // Unknown writes no key, as Load keeps that status when it finds no value.
    if (status != Status::Unknown)
        if (const char* name = StatusName(status))
            document[kStatusKey] = kiln::Value(std::string(name));
    if (nextRequestPoint)
        document[kNextRequestPointKey] = kiln::Value(*nextRequestPoint);
    if (nextTime)
        document[kNextTimeKey] = kiln::Value(*nextTime);
}

// ---- Scheduler --------------------------------------------------------------------------------------------

Scheduler::Scheduler(std::shared_ptr<const Settings::Library> library, double nextTime, Status status)
    : library_(std::move(library)), nextTime_(nextTime), status_(status)
{
}

bool Scheduler::IsTimeToAsk(std::string_view currentJob, double now) const
{
    if (library_ != nullptr && library_->IsBefore(currentJob, kRequiredJob))
        return false;
    if (status_ != Status::Unknown)
        return false;
    return nextTime_ <= now;
}

void Scheduler::OnAnswer(const Answer& answer, double shownAt)
{
    if (!answer)
        return;
    // A provisional answer is kept as Unknown, so IsTimeToAsk can pass again: shown at 1000000, it
    // asks from 1172800 on (48 * 3600 = 172800 seconds later). Any other status blocks asking by
    // itself, so the next time stays as it was.
    status_ = answer->second ? answer->first : Status::Unknown;
    if (status_ == Status::Unknown)
        nextTime_ = shownAt + static_cast<double>(kIntervalHours * 3600);
}

// ---- Performer --------------------------------------------------------------------------------------------

Performer::Performer(std::string rateUrl, std::string supportUrl, Opener opener, BodySource body)
    : rateUrl_(std::move(rateUrl)), supportUrl_(std::move(supportUrl)), opener_(std::move(opener)),
      body_(std::move(body))
{
}

void Performer::Perform(Status status) const
{
    std::string url;
    bool allowed = false;
    switch (status)
    {
    case Status::Unknown:
    case Status::DontAskAnymore:
        return;
    case Status::UserLikeApplication:
        url = rateUrl_;
        allowed = HasSchemeOf(url, {"http", "https"});
        break;
    default:
        url = supportUrl_ + "?body=" + (body_ ? body_() : std::string());
        // The scheme is read from the bare address, so a colon in the body cannot pass for the one
        // that ends the scheme.
        allowed = HasSchemeOf(supportUrl_, {"mailto", "http", "https"});
        break;
    }
    if (!allowed)
    {
        logger.warning("the rate-app link \"{}\" is not a web or mail address: nothing opens", url);
        return;
    }
    if (!opener_ || !opener_(url))
        logger.warning("the rate-app link could not be opened");
}

// ---- Context ----------------------------------------------------------------------------------------------

Context::Context(std::shared_ptr<const Settings::Library> library, std::shared_ptr<State> state,
                 std::shared_ptr<Performer> performer)
    : performer_(std::move(performer)),
      state_(state != nullptr ? std::move(state) : std::make_shared<State>()), registration_(state_, this)
{
    // A record without a next time counts as 0, a time already reached.
    scheduler_ =
        std::make_shared<Scheduler>(std::move(library), state_->nextTime.value_or(0.0), state_->status);
}

// State::Save sees only the record, so the scheduler's changes reach the document only after this
// copy.
void Context::SaveState()
{
    state_->status = scheduler_->GetStatus();
    state_->nextTime = scheduler_->GetNextTime();
}

} // namespace Velmora::RateAppDialog
