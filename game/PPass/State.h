#pragma once

// The priority pass's per-game record "PPassGameKey": the end of each reward button's cooldown, so that a
// pass owner collects a rewarded video's reward at most once per cooldown, across restarts. Main thread
// only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/HandlerList.h"
#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace Velmora::PPass
{

inline constexpr const char* kKeyPrefix = "PPassComponentCooldown";
// The cooldown after each use with the pass, in seconds.
inline constexpr double kCooldownSeconds = 30.0;

class State : public Storage::IState
{
public:
    State() = default;
    // The record's dictionary: every entry whose value is a finite number, the others skipped.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& dictionary);

    // The end time of the button's cooldown in epoch seconds; 0 for none.
    double Get(std::string_view button) const;
    void Set(std::string_view button, double endTime);

    void Save(kiln::ValueMap& document) override;

    const std::unordered_map<std::string, double>& GetValues() const { return values_; }

private:
    std::unordered_map<std::string, double> values_;
};

class IPPassHandler
{
public:
    virtual ~IPPassHandler() = default;
    // A cooldown started somewhere: read the record again.
    virtual void OnChanged() = 0;
};

class PPassDispatcher
{
public:
    void AddHandler(IPPassHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IPPassHandler* handler) { handlers_.Remove(handler); }
    void Notify() { handlers_.Notify(&IPPassHandler::OnChanged); }

private:
    HandlerList<IPPassHandler> handlers_;
};

} // namespace Velmora::PPass
