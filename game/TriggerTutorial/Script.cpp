/*
 * Plays a tutorial script as a queue of steps. AddStep runs a step at once when nothing is queued;
 * Update drives the front step, drops it when done and starts the next. A running wait reports its
 * target or a stall through shared members, which Update turns into GiveUp after enough time.
 * Manual steps keep their completion in manualContinuation_ until ContinueManualStep calls it.
 */
#include "game/TriggerTutorial/Script.h"

#include "game/TriggerTutorial/Blocker.h"
#include "game/TriggerTutorial/Layer.h"

#include <cmath>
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

Layer* Script::GetTutorialLayer() const
{
    return dynamic_cast<Layer*>(GetLayer());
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

namespace
{

// Whether the node and every parent of it are visible: a hidden control takes no tap.
bool Shown(const kiln::Node* node)
{
    for (; node != nullptr; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

} // namespace

void Script::Update(float dt)
{
    if (steps_.empty())
        return;
    if (waitTarget_.IsGone() || !Shown(waitTarget_.Get()))
        stalled_ = true;
    if (stalled_ && !givenUp_)
    {
        // At 0.5 seconds a frame, the fourth stalled frame reaches 2.0 and gives up. A NaN dt
        // counts as zero, since a NaN sum would never reach the limit.
        stallSeconds_ += std::isnan(dt) ? 0.0f : dt;
        if (stallSeconds_ >= kGiveUpSeconds)
            GiveUp();
    }
    steps_.front()->Update(dt);
    while (steps_.front()->IsDone())
    {
        steps_.pop_front();
        // The wait state is reset before the next Run, because that Run may itself set a target or
        // stall.
        waitTarget_ = nullptr;
        stalled_ = false;
        stallSeconds_ = 0.0f;
        if (steps_.empty())
            return;
        steps_.front()->Run();
    }
}

void Script::ManualStepCall()
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Wait(
        [this](std::function<void()> done)
        {
            stepHandlers_.Notify(&IScriptStepHandler::OnManualStep);
            manualContinuation_ = std::move(done);
            // Behind a blocker that lets nothing through, nothing can continue the step.
            if (const Layer* layer = GetTutorialLayer(); layer && layer->GetBlocker())
            {
                const Blocker* blocker = layer->GetBlocker();
                if (blocker->GetTarget() != nullptr)
                    WatchWaitTarget(blocker->GetTarget());
                else if (blocker->isTouchEnabled())
                    Stall();
            }
        },
        "Manual"));
}

void Script::ContinueManualStep()
{
    const std::function<void()> continuation = std::move(manualContinuation_);
    // Emptied before the call, so IsWaitingManually is already false inside it and a repeated call
    // finds nothing to run.
    manualContinuation_ = nullptr;
    if (continuation)
        continuation();
}

} // namespace Velmora::TriggerTutorial
