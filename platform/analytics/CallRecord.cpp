/*
 * Keeps a process-wide list of client calls in memory and mirrors each one to a log file when the
 * environment names one. recordCall() masks the unit identifiers, writes the line and then stores
 * the call, all but the masking under one mutex, so file and list have the same order within the
 * process. Readers get a copy of the list.
 */
#include "platform/analytics/CallRecord.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform::analytics
{

namespace
{
struct Record
{
    std::mutex mutex;
    std::vector<RecordedCall> calls;
};

// Never deleted on purpose: a static object could be destroyed before the last client call at
// exit.
Record& record()
{
    static Record* kept = new Record(); // program lifetime: clients may be called at exit
    return *kept;
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void appendLine(const std::string& line)
{
    // Read on each call, so the log can be switched on or off while running; an empty value counts
    // as unset.
    const char* path = std::getenv("VELMORA_ANALYTICS_LOG");
    if (path == nullptr || *path == '\0')
        return;
    // The closer runs on every return after a successful open, and unique_ptr does not call it for
    // null.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "a"));
    if (file == nullptr)
        return;
    // The line with its end in one write: appends of other processes fall between lines.
    const std::string whole = line + '\n';
    std::fwrite(whole.data(), 1, whole.size(), file.get());
}
} // namespace

// Writes the arguments as they stand, in order and without merging repeated names. Masking happens
// in recordCall(), so a call passed here directly keeps its identifiers.
std::string jsonLine(const RecordedCall& call)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("client");
    writer.String(call.client.c_str(), static_cast<rapidjson::SizeType>(call.client.size()));
    writer.Key("call");
    writer.String(call.call.c_str(), static_cast<rapidjson::SizeType>(call.call.size()));
    writer.Key("arguments");
    writer.StartObject();
    for (const auto& [name, value] : call.arguments)
    {
        writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}

namespace
{
// The ad units' identifiers, under the names of the ad records and of the attribution's revenue record.
bool isUnitIdentifier(const std::string& name)
{
    return name == "adUnitId" || name == "ad_unit";
}
} // namespace

void recordCall(RecordedCall call)
{
    // Masked before both the log and the list, so neither holds the identifier's text; an empty
    // one becomes "absent".
    for (auto& [name, value] : call.arguments)
        if (isUnitIdentifier(name))
            value = presence(!value.empty());
    Record& kept = record();
    std::lock_guard lock(kept.mutex);
    appendLine(jsonLine(call));
    kept.calls.push_back(std::move(call));
}

std::vector<RecordedCall> recordedCalls()
{
    // The copy is made under the lock, so other threads may go on recording while the caller reads
    // it.
    Record& kept = record();
    std::lock_guard lock(kept.mutex);
    return kept.calls;
}

void clearRecordedCalls()
{
    Record& kept = record();
    std::lock_guard lock(kept.mutex);
    kept.calls.clear();
}

} // namespace platform::analytics
