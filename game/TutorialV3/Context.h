#pragma once

// The main tutorial of one play-through: its progress, built from the saved record and copied back into
// it before every save, the script manager, the tutorial's texts, the second job's skip of three months
// (once per play-through) and the actions run when a stage starts.

#include "base/HandlerList.h"
#include "game/Storage/State.h"
#include "game/Text/Localization.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "game/TutorialV3/ScriptManager.h"

#include <functional>
#include <memory>
#include <vector>

namespace Velmora::TutorialV3
{

class ProgressListenerAction;
class State;

// Told once, when the last stage of the tutorial is finished (also all at once).
class ITutorialFinishHandler
{
public:
    virtual ~ITutorialFinishHandler() = default;
    virtual void OnTutorialFinished() = 0;
};

class Context : public Tutorial::StageQueries<ITutorialContext, Stage, kStageCount>,
                public Storage::IStateHandler
{
public:
    // The services' game model is required (MissingService); the localization may be null
    // (no texts).
    Context(ScriptManager::Services services, std::shared_ptr<const Text::Localization> localization,
            std::shared_ptr<State> state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    bool IsActive() const override;
    bool IsCompleted() const override;
    bool GetSecondJobFlag() const override { return secondJob_; }
    void ClearSecondJobFlag() override { secondJob_ = false; }
    std::shared_ptr<Progress> GetProgress() const override { return progress_; }

    // Copies the finished stages into the saved record.
    void SaveState() override;

    // Runs the action each time the daily bonus stage starts.
    void AddDailyBonusAction(const std::function<void()>& action);
    void UpdateScripts();
    // Finishes every stage, told in the order of their values; none starts meanwhile.
    void FinishAllStages();

    // Handlers of the tutorial's end; one added after the end is not told.
    void AddFinishHandler(ITutorialFinishHandler* handler, int priority = 0)
    {
        finishHandlers_.Add(handler, priority);
    }
    void RemoveFinishHandler(ITutorialFinishHandler* handler) { finishHandlers_.Remove(handler); }

    const std::shared_ptr<ScriptManager>& GetScriptManager() const { return scriptManager_; }
    // The "TutorialV3Details" texts; they point into the localization, which they keep alive.
    const std::shared_ptr<const Text::TextDictionary>& GetDetails() const { return details_; }
    const std::shared_ptr<const Text::Localization>& GetLocalization() const { return localization_; }
    const std::shared_ptr<State>& GetState() const { return state_; }

private:
    class ProgressHandler;

    void TellFinished();

    std::shared_ptr<const Text::Localization> localization_;
    std::shared_ptr<const Text::TextDictionary> details_;
    std::shared_ptr<State> state_;
    std::shared_ptr<Progress> progress_;
    std::shared_ptr<ScriptManager> scriptManager_;
    std::vector<std::shared_ptr<ProgressListenerAction>> stageActions_;
    std::unique_ptr<ProgressHandler> progressHandler_;
    HandlerList<ITutorialFinishHandler> finishHandlers_;
    bool secondJob_ = true;
    bool finished_ = false;
};

} // namespace Velmora::TutorialV3
