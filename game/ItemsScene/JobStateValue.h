#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/Game/IJob.h"
#include "game/ItemsScene/IItemStateValue.h"

#include <memory>

namespace Velmora::FullVersion
{

// The state of a job's row: active while held, in progress while it is the next job and the experience
// at the current job is short, available or locked by its requirements as the next job, otherwise
// unsuitable above the current job and locked below it.
class JobStateValue : public IItemStateValue, public QethGames::Utils::IValueHandler
{
public:
    // The job's place on the career ladder; notifies on every change of the held jobs.
    class JobItemState2 : public Utils::ValueDispatcher, public Game::IJobHandler
    {
    public:
        JobItemState2(Game::JobItem item, std::shared_ptr<Game::IJob> job);

        // The job the player can take next: the record after the current one, or the first job of the
        // ladder when there is none after it (unless the last job of the ladder is held).
        bool IsNextJob() const;
        bool IsExperienceMissing() const;
        bool IsHeld() const;
        bool IsAboveCurrentJob() const;
        void OnChanged(Game::IJob& job) override;

    private:
        Game::JobItem item_;
        std::shared_ptr<Game::IJob> job_;
        HandlerRegistration<Game::IJob, Game::IJobHandler> registration_;
    };

    JobStateValue(std::unique_ptr<JobItemState2> jobState, QethGames::Utils::Value<bool> requirements);
    ~JobStateValue() override;

    ItemsScene::State Get() const override;
    // The requirements or the held jobs changed.
    void OnValueChanged() override { Notify(); }

private:
    std::unique_ptr<JobItemState2> jobState_;
    QethGames::Utils::Value<bool> requirements_;
    HandlerRegistration<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler>
        requirementsRegistration_;
};

} // namespace Velmora::FullVersion
