#pragma once

// What the stand-ins of the outside clients (analytics, attribution) were asked: every call is recorded
// in order, and with the environment variable VELMORA_ANALYTICS_LOG naming a file each is appended to it
// as one JSON object per line:
//
//   {"client":"attribution","call":"setDeveloperKey","arguments":{"developerKey":"present"}}
//
// Keys the clients are given, and the ad units' identifiers (arguments "adUnitId" and "ad_unit", whichever
// call carries them), are recorded as "present" or "absent", never as their text. Any thread.

#include <string>
#include <utility>
#include <vector>

namespace platform::analytics
{

struct RecordedCall
{
    std::string client;
    std::string call;
    std::vector<std::pair<std::string, std::string>> arguments;

    bool operator==(const RecordedCall&) const = default;
};

void recordCall(RecordedCall call);
std::vector<RecordedCall> recordedCalls();
void clearRecordedCalls();

// "present" or "absent": how a key is recorded.
inline std::string presence(bool present)
{
    return present ? "present" : "absent";
}

// The call as its log line (without the line end).
std::string jsonLine(const RecordedCall& call);

} // namespace platform::analytics
