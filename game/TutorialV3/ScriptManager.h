#pragma once

// Chooses the running stage of the main tutorial and the script of every tutorial layer. Each
// re-evaluation finishes the stages whose done rule holds, asks for a save and makes the first available
// unfinished stage the running one. While a stage runs the game loop holds one pause; the Start stage
// holds a second one. Saves asked for during a frame are written once, at its end.

#include "base/HandlerList.h"
#include "game/Tutorial/MainTutorialStage.h"
#include "game/TutorialV3/Progress.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora
{
class SceneContext;
} // namespace Velmora

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::TutorialV3
{

class IScriptHandler
{
public:
    // The running stage changed: switch scripts once the current one has run out.
    virtual void OnStageChanged() = 0;
    // Drop the current script and take a new one now.
    virtual void OnRestart() = 0;

protected:
    // No destructor slot: no handler is destroyed through this interface.
    ~IScriptHandler() = default;
};

class Script;
class TutorialScriptFactory;

// When a stage may run and when it counts as done; evaluated afresh on every re-evaluation.
struct StageRule
{
    Stage stage;
    std::function<bool()> available;
    std::function<bool()> done;
    int priority = 0;
};

// The game loop's pause, taken and given back in pairs.
struct LoopControl
{
    std::function<void()> pause;
    std::function<void()> resume;
};

// Writes the save document; requests made while a deferral is pending are written once.
class TutorialSaver
{
public:
    using Defer = std::function<void(std::function<void()>)>;

    // Without a deferral every request writes at once; an empty save writes nothing.
    TutorialSaver(std::function<void()> save, Defer defer);
    ~TutorialSaver();
    TutorialSaver(const TutorialSaver&) = delete;
    TutorialSaver& operator=(const TutorialSaver&) = delete;

    void Request();
    // Writes at once; a request still pending is written by this.
    void SaveNow();
    bool IsPending() const { return *pending_; }

private:
    std::function<void()> save_;
    Defer defer_;
    std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
};

class ScriptManager
{
public:
    struct Services
    {
        // Weak: the screens' records own the tutorial through their layer factories.
        std::weak_ptr<SceneContext> scenes;
        // Required (MissingService), with its inventory, job, welfare and experience.
        std::shared_ptr<Game::Context> game;
        LoopControl loop;
        // Writes the save document; may be empty.
        std::function<void()> save;
        // Runs a function at the end of the frame; empty to save at once.
        TutorialSaver::Defer deferSave;
    };

    ScriptManager(Services services, std::shared_ptr<Progress> progress);
    ~ScriptManager();
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    void Update();
    std::unique_ptr<Script> CreateScript(kiln::Node* layer) const;
    std::function<void(kiln::Node*, std::string)> GetItemInserter() const;
    void RestartScripts();

    const std::vector<StageRule>& GetRules() const { return rules_; }
    std::optional<Stage> GetCurrentStage() const;
    const std::shared_ptr<Progress>& GetProgress() const { return progress_; }
    const std::shared_ptr<TutorialScriptFactory>& GetFactory() const { return factory_; }
    // Pauses the manager holds on the game loop now: 0, 1, or 2 while Start runs.
    int GetHeldPauses() const;

    void AddHandler(IScriptHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IScriptHandler* handler) { handlers_.Remove(handler); }

private:
    class ModelHandler;
    class ProgressHandler;
    class SceneHandler;
    class LoopHandler;

    void BuildRules();
    void FinishDoneStages();
    void SelectStage();
    void OnTransferFinished();

    std::unique_ptr<ModelHandler> modelHandler_;
    std::unique_ptr<ProgressHandler> progressHandler_;
    std::unique_ptr<SceneHandler> sceneHandler_;
    std::unique_ptr<LoopHandler> loopHandler_;
    HandlerList<IScriptHandler> handlers_;
    Services services_;
    std::shared_ptr<Progress> progress_;
    std::unique_ptr<TutorialSaver> saver_;
    std::shared_ptr<TutorialScriptFactory> factory_;
    std::vector<StageRule> rules_;
    std::optional<std::size_t> current_;
};

} // namespace Velmora::TutorialV3
