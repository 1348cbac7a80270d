#pragma once

namespace Velmora
{

// What the game model reads of a tutorial's progress: running while one of the tutorial's stages runs
// (the model then keeps the saved record as it was). Each tutorial's Progress is one of these.
class TutorialProgress
{
public:
    virtual ~TutorialProgress() = default;
    bool IsRunning() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

private:
    bool running_ = false;
};

} // namespace Velmora
