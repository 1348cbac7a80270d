#pragma once

#include "base/HandlerList.h"
#include "base/Required.h"
#include "framework/Utils/List.h"
#include "game/TriggerTutorial/Stage.h"
#include "game/TriggerTutorial/Values.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::Scene
{
class Stack;
} // namespace Velmora::Scene

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::TriggerTutorial
{

class Progress;
class Script;
class TutorialScriptFactory;

// Its three operations are its only slots: no handler is destroyed through it.
class IScriptHandler
{
public:
    // A new tutorial was chosen: start it once the script being played has run out.
    virtual void OnScriptChanged() = 0;
    // Start the chosen tutorial now.
    virtual void OnScriptReset() = 0;
    virtual void OnManualContinue() = 0;

protected:
    ~IScriptHandler() = default;
};

// Chooses the triggered tutorial to run after every scene transfer and every car set or sold: the first
// whose trigger holds and whose stage is unfinished becomes the running stage, and the tutorial layers'
// components are told to replace their scripts. While the main tutorial has unfinished stages, a
// tutorial that would start is marked finished instead.
class ScriptManager
{
public:
    struct Tutorial
    {
        Stage stage;
        BoolValue trigger;
        BoolValue finished;
        int priority = 0;
    };

    // The catalogue index of a transport id, or nothing; the transport tutorial scrolls to it.
    using TransportCatalogue = std::function<std::optional<int>(const std::string& id)>;

    // All three are required (MissingService), and so are the game's garage, business
    // manager, inventory and transport.
    ScriptManager(std::shared_ptr<Scene::Stack> stack, std::shared_ptr<Game::Context> game,
                  std::shared_ptr<Progress> progress);
    ~ScriptManager();
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    void Check();
    std::unique_ptr<Script> CreateScript(kiln::Node* layer) const;
    void SetMainTutorial(std::weak_ptr<TutorialV3::ITutorialContext> mainTutorial);
    void SetTransportCatalogue(TransportCatalogue catalogue) { transportCatalogue_ = std::move(catalogue); }
    // The transport list's ids in list order, where the transport tutorial looks its rows up; nothing
    // without a list.
    void SetTransportList(std::shared_ptr<const QethGames::Utils::IList<std::string_view>> ids);

    // The first garage entry of level 1 or more, -1 when none.
    int FindFirstGarageCar() const;
    // The catalogue index of the first listed transport the catalogue knows, -1 when none.
    int FindTransportCatalogueIndex() const;

    std::function<void(kiln::Node*, const std::string&)> GetItemInserter() const;
    std::function<void(kiln::Node*, const std::string&)> GetGarageInserter() const;

    std::optional<Stage> GetCurrentStage() const;
    const std::shared_ptr<Progress>& GetProgress() const { return progress_.Get(); }
    const std::shared_ptr<Scene::Stack>& GetStack() const { return stack_.Get(); }

    void AddScriptHandler(IScriptHandler* handler, int order = 0) { scriptHandlers_.Add(handler, order); }
    void RemoveScriptHandler(IScriptHandler* handler) { scriptHandlers_.Remove(handler); }

private:
    class Impl;
    class SceneHandler;

    void OnGarageChanged();
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>& destination);

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<SceneHandler> sceneHandler_;
    HandlerList<IScriptHandler> scriptHandlers_;
    Required<Scene::Stack> stack_;
    Required<Game::Context> game_;
    Required<Progress> progress_;
    std::shared_ptr<TutorialScriptFactory> factory_;
    std::vector<Tutorial> tutorials_;
    std::optional<std::size_t> current_;
    std::weak_ptr<TutorialV3::ITutorialContext> mainTutorial_;
    TransportCatalogue transportCatalogue_;
};

} // namespace Velmora::TriggerTutorial
