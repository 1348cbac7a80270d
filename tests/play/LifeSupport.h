#pragma once

// A whole life played in parts, each part a child process that starts the program on the life's save
// folder as a player starting the game would: a part may stop at a moment of its choosing and be killed
// there with SIGKILL by the test, which reads the save document between the parts. The test process
// itself never starts the program (its graphics threads would not survive the next fork).
//
//   const PartOutcome killed = PlayPart([&](Moment& moment) { ...; moment.KillHere("coins=12"); });
//   EXPECT_TRUE(killed.killed);
//
// A part's failed expectations are printed by the child as they happen and fail the part; a part that
// neither ends nor reaches its moment within its time is killed and fails. The device's date goes on from
// part to part as a phone's clock does across a kill: each part's program starts where the last one left it.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/play/Player.h"
#include "engine/base/Log.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/State.h"
#include "game/Storage/Serializer.h"

namespace Velmora::Play::Testing
{

// What a part tells the test: text lines of "key=value".
using Report = std::map<std::string, std::string>;
// The key under which a part tells the device's date it reached, so that the next part's program starts
// after it, as a phone's clock goes on across a kill.
inline constexpr const char* kDeviceDate = "device-date";

inline std::string Format(const Report& report)
{
    std::string text;
    for (const auto& [key, value] : report)
        text += key + "=" + value + "\n";
    return text;
}

inline Report Parse(const std::string& text)
{
    Report report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t equals = line.find('='); equals != std::string::npos)
            report[line.substr(0, equals)] = line.substr(equals + 1);
    return report;
}

// The moment a part is killed at, in the child.
class Moment
{
public:
    explicit Moment(int fd) : fd_(fd) {}

    // Tells the test what the player sees now and waits (bounded) for the kill; a part whose kill never
    // comes ends as failed.
    [[noreturn]] void KillHere(const Report& report)
    {
        // A part that failed before its moment ends as failed instead: a kill would lose its failures.
        if (::testing::Test::HasFailure())
        {
            (void)!::write(fd_, "F\n", 2);
            std::fflush(stdout);
            std::fflush(stderr);
            ::_exit(1);
        }
        Report told = report;
        told[kDeviceDate] = std::to_string(Player::DeviceSeconds());
        const std::string text = "K" + Format(told) + "\n\n";
        (void)!::write(fd_, text.data(), text.size());
        ::poll(nullptr, 0, 60 * 1000);
        kiln::log("PLAY: the part was not killed");
        ::_exit(3);
    }

private:
    int fd_;
};

struct PartOutcome
{
    // Killed at its moment, with what it told the test then.
    bool killed = false;
    Report report;
    // Ended on its own without a failure.
    bool passed = false;
};

// Plays `part` in a child process within `seconds` of wall time.
inline PartOutcome PlayPart(const std::function<void(Moment&)>& part, int seconds = 600)
{
    PartOutcome outcome;
    int pipe[2];
    if (::pipe(pipe) != 0)
    {
        ADD_FAILURE() << "no pipe";
        return outcome;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
    {
        ADD_FAILURE() << "no child";
        return outcome;
    }
    if (child == 0)
    {
        ::close(pipe[0]);
        // A child whose test ends dies with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        Moment moment(pipe[1]);
        part(moment);
        const bool failed = ::testing::Test::HasFailure();
        const std::string text = failed ? "F\n" : "E" + std::to_string(Player::DeviceSeconds()) + "\n";
        (void)!::write(pipe[1], text.data(), text.size());
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(failed ? 1 : 0);
    }
    ::close(pipe[1]);
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline)
    {
        pollfd ready{pipe[0], POLLIN, 0};
        if (::poll(&ready, 1, 200) <= 0)
            continue;
        char buffer[4096];
        const ssize_t length = ::read(pipe[0], buffer, sizeof buffer);
        if (length <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(length));
        ended = (received.starts_with("K") && received.find("\n\n") != std::string::npos) ||
                (received.starts_with("E") && received.find('\n') != std::string::npos) ||
                received.starts_with("F");
    }
    ::close(pipe[0]);
    if (received.starts_with("K"))
    {
        outcome.killed = true;
        outcome.report = Parse(received.substr(1));
        if (const auto date = outcome.report.find(kDeviceDate); date != outcome.report.end())
        {
            Player::DeviceDateReached(std::stoll(date->second));
            outcome.report.erase(date);
        }
    }
    else if (received.starts_with("E") && received.find('\n') != std::string::npos)
        Player::DeviceDateReached(std::stoll(received.substr(1)));
    // Killed at its moment, or because its time is up.
    if (outcome.killed || !ended)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.passed = !outcome.killed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ended)
        ADD_FAILURE() << "the part neither ended nor reached its moment within " << seconds << " s";
    else if (received.starts_with("F"))
        ADD_FAILURE() << "the part failed in its child (its failures are above)";
    return outcome;
}

// The life's game as the save document holds it now; none when there is no document or no game.
inline std::shared_ptr<FullVersion::GameState> SavedGame(const std::string& folder)
{
    Storage::FileSerializer file(folder + "/Save");
    const std::shared_ptr<FullVersion::ApplicationState> state = FullVersion::ApplicationState::Open(file);
    if (state == nullptr || state->games.empty())
        return nullptr;
    return state->games.front();
}

// The kept copies of damaged save documents in the folder: none unless damage was found.
inline std::vector<std::string> DamagedCopies(const std::string& folder)
{
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("Save.damaged"))
            copies.push_back(entry.path().filename().string());
    return copies;
}

} // namespace Velmora::Play::Testing
