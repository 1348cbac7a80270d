#include "game/TriggerTutorial/Script.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

Script::Script(std::string name, kiln::Node* layer)
    : layer_(layer), layerAlive_(layer != nullptr ? QethGames::Kiln::GetWeakReference(layer) : nullptr),
      name_(std::move(name))
{
}

Script::~Script()
{
    promises_.clear();
    manualContinuation_ = nullptr;
    while (!steps_.empty())
        steps_.pop_front();
    layer_ = nullptr;
}

kiln::Node* Script::GetLayer() const
{
    return layerAlive_.expired() ? nullptr : layer_;
}

void Script::AddStep(std::unique_ptr<Step> step)
{
    if (!step)
        return;
    if (steps_.empty())
    {
        step->Run();
        if (step->IsDone())
            return;
    }
    steps_.push_back(std::move(step));
}

void Script::Update(float dt)
{
    if (steps_.empty())
        return;
    steps_.front()->Update(dt);
    while (steps_.front()->IsDone())
    {
        steps_.pop_front();
        if (steps_.empty())
            return;
        steps_.front()->Run();
    }
}

void Script::ManualStepCall()
{
    if (GetLayer() == nullptr)
        return;
    AddStep(Step::Wait(
        [this](std::function<void()> done)
        {
            stepHandlers_.Notify(&IScriptStepHandler::OnManualStep);
            manualContinuation_ = std::move(done);
        },
        "Manual"));
}

void Script::ContinueManualStep()
{
    const std::function<void()> continuation = std::move(manualContinuation_);
    manualContinuation_ = nullptr;
    if (continuation)
        continuation();
}

} // namespace Velmora::TriggerTutorial
