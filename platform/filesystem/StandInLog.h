#pragma once

// Where a platform stand-in's messages go: standard error until the embedder installs a handler (the
// stand-ins include nothing of the engine). Main thread only, as the stand-ins that hold one.

#include "platform/filesystem/WritableFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::filesystem
{

class StandInLog
{
public:
    using Handler = std::function<void(std::string_view line)>;

    // `prefix` starts every line ("KEYCHAIN: ").
    explicit StandInLog(std::string prefix) : prefix_(std::move(prefix)) {}

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void operator()(const std::string& line) const;
    // The same log for the file helpers (replaceFile, keepDamagedCopy).
    FileLog fileLog() const;

private:
    std::string prefix_;
    Handler handler_;
};

} // namespace platform::filesystem
