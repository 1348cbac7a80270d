#pragma once

// Recording music and sound players, and a randomizer that answers a scripted sequence.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Sound/IMusic.h"
#include "framework/Sound/IPlayer.h"
#include "framework/Utils/Randomizer.h"

namespace Velmora::Testing
{

// Plays nothing: records each call; a track starts unless its path is listed as missing. The end of the
// current track is reported by Finish, as the real player does a frame after the end.
class RecordingMusic : public QethGames::Sound::IMusic
{
public:
    int GetState() const override { return state; }
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    float GetVolume() const override { return 1.0f; }
    void SetVolume(float) override {}
    void Play(std::string_view path, const std::function<void()>& completion) override
    {
        calls.push_back("Play " + std::string(path));
        played.emplace_back(path);
        pending = completion;
        const bool absent = std::find(missing.begin(), missing.end(), path) != missing.end();
        state = path.empty() || absent ? 0 : 1;
    }
    void PlayLoop(std::string_view path) override { calls.push_back("PlayLoop " + std::string(path)); }
    void Pause() override
    {
        calls.push_back("Pause");
        if (state == 1)
            state = 2;
    }
    void Resume() override
    {
        calls.push_back("Resume");
        if (state == 2)
            state = 1;
    }
    void Stop() override
    {
        calls.push_back("Stop");
        state = 0;
        pending = nullptr;
    }

    // The current track ends (or its failed start is reported); false when nothing was pending.
    bool Finish()
    {
        if (!pending)
            return false;
        state = 0;
        auto completion = std::exchange(pending, nullptr);
        completion();
        return true;
    }

    std::vector<std::string> calls;
    std::vector<std::string> played;
    std::vector<std::string> missing;
    std::function<void()> pending;
    int state = 0;
    bool enabled = true;
};

class RecordingPlayer : public QethGames::Sound::IPlayer
{
public:
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    float GetVolume() const override { return 1.0f; }
    void SetVolume(float) override {}
    bool Play(std::string_view path, float offset, float volume,
              const std::function<void()>& completion) override
    {
        if (!enabled)
            return false;
        played.emplace_back(path);
        EXPECT_EQ(offset, 0.0f);
        EXPECT_EQ(volume, 1.0f);
        EXPECT_FALSE(completion);
        return true;
    }
    std::unique_ptr<QethGames::Sound::ISource> CreateSource(std::string_view) override { return nullptr; }
    void Load(std::string_view,
              const std::function<void(std::unique_ptr<QethGames::Sound::ISource>&&)>& receiver) override
    {
        receiver(nullptr);
    }

    std::vector<std::string> played;
    bool enabled = true;
};

// Answers the listed draws in turn, then the last one again.
class ScriptedRandomizer : public QethGames::Utils::IRandomizer
{
public:
    explicit ScriptedRandomizer(std::vector<double> draws) : draws_(std::move(draws)) {}
    double Next() override
    {
        ++count;
        const double r = draws_.empty() ? 0.0 : draws_[std::min(next_, draws_.size() - 1)];
        ++next_;
        return r;
    }
    void Script(std::vector<double> draws)
    {
        draws_ = std::move(draws);
        next_ = 0;
    }

    int count = 0;

private:
    std::vector<double> draws_;
    std::size_t next_ = 0;
};

} // namespace Velmora::Testing
