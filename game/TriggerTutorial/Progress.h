#pragma once

namespace Velmora::TriggerTutorial
{

// The progress of the tutorial; running while one of its stages runs.
class Progress
{
public:
    virtual ~Progress() = default;
    bool IsRunning() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

private:
    bool running_ = false;
};

} // namespace Velmora::TriggerTutorial
