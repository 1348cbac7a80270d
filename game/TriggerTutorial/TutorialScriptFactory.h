#pragma once

#include "game/Scene/Location.h"
#include "game/TriggerTutorial/Stage.h"

#include <functional>
#include <memory>
#include <string>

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

namespace Velmora::TriggerTutorial
{

class Progress;
class Script;
class ScriptManager;

// Writes the scripts of the triggered tutorials for the screen on top, and tags the rows the items screens
// build so that the scripts find them.
class TutorialScriptFactory
{
public:
    using Inserter = std::function<void(kiln::Node*, const std::string&)>;

    TutorialScriptFactory(std::shared_ptr<Game::Context> game, std::shared_ptr<Scene::Stack> stack,
                          std::shared_ptr<Progress> progress, ScriptManager* manager);

    std::unique_ptr<Script> Create(Stage stage, kiln::Node* layer) const;
    static std::unique_ptr<Script> CreateDefaultScript(kiln::Node* layer);
    static std::unique_ptr<Script> CreateFinishScript(kiln::Node* layer);

    void CreateBusinessScript(Scene::Location location, const std::unique_ptr<Script>& script) const;
    void CreateTransportScript(Scene::Location location, const std::unique_ptr<Script>& script) const;
    void CreateCollectionScript(Scene::Location location, const std::unique_ptr<Script>& script) const;

    // Business rows on the business list.
    Inserter GetItemInserter() const;
    // Garage rows on the garage list.
    Inserter GetGarageInserter() const;

private:
    std::function<void()> Finishing(Stage stage) const;

    std::shared_ptr<Game::Context> game_;
    std::shared_ptr<Scene::Stack> stack_;
    std::shared_ptr<Progress> progress_;
    ScriptManager* manager_;
};

} // namespace Velmora::TriggerTutorial
