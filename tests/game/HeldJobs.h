/*
 * Answers the job interface from one optional item, which a test sets, replaces or clears through
 * the methods or the public member. Handlers are ignored, so a change notifies nobody.
 */
#pragma once

#include <optional>
#include <string>

#include "game/Game/IJob.h"
#include "game/Game/JobItem.h"

namespace Velmora::Testing
{
// The job slots holding at most one main job, set by the test.
class HeldJobs : public Game::IJob
{
public:
    int GetCount() const override { return held ? 1 : 0; }
    // Ignores the index and needs a held job, so ask GetCount first.
    const Game::JobItem& Get(int) const override { return *held; }
    const Game::JobItem* Get(Game::JobType type) const override
    {
        return held && type == Game::JobType::Main ? &*held : nullptr;
    }
    void Set(const Game::JobItem& item) override { held = item; }
    // Clears the slot whatever type is named.
    void Remove(Game::JobType) override { held.reset(); }
    void RemoveAll() override { held.reset(); }
    bool IsExperienceMissing(const std::string&) const override { return false; }
    const Game::JobItem* GetNextJob() const override { return nullptr; }
    int GetExperienceLeft() const override { return 0; }
    void AddHandler(Game::IJobHandler*) override {}
    void RemoveHandler(Game::IJobHandler*) override {}
    std::optional<Game::JobItem> held;
};
} // namespace Velmora::Testing
