#pragma once

#include "game/TriggerTutorial/Stage.h"

#include <functional>
#include <memory>
#include <string>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::TriggerTutorial
{

class Progress;
class ScriptManager;

// What the layers, the lists, the items screens and the advertising ask of the triggered tutorials.
class ITutorialContext
{
public:
    virtual ~ITutorialContext() = default;
    // True for a value outside the enumeration.
    virtual bool IsStageFinished(Stage stage) const = 0;
    // True for a value outside the enumeration.
    virtual bool IsStageRunning(Stage stage) const = 0;
    virtual bool HasUnfinishedStages() const = 0;
    virtual bool IsNoStageRunning() const = 0;
    virtual std::shared_ptr<Progress> GetProgress() const = 0;
    virtual std::shared_ptr<ScriptManager> GetScriptManager() const = 0;
    // Tag the rows the items screens build, so that the scripts find them.
    virtual std::function<void(kiln::Node*, std::string)> GetItemInserter() const = 0;
    virtual std::function<void(kiln::Node*, std::string)> GetGarageInserter() const = 0;
};

} // namespace Velmora::TriggerTutorial
