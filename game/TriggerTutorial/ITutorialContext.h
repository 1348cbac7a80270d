#pragma once

#include "game/TriggerTutorial/Stage.h"
#include "game/Tutorial/StageQueries.h"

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

// What the layers, the lists, the items screens and the advertising ask of the triggered tutorials; the
// stage flags come first (Tutorial::IStageQueries), the destructor last.
class ITutorialContext : public Tutorial::IStageQueries<Stage>
{
public:
    virtual bool HasUnfinishedStages() const = 0;
    virtual bool IsNoStageRunning() const = 0;
    virtual std::shared_ptr<Progress> GetProgress() const = 0;
    virtual std::shared_ptr<ScriptManager> GetScriptManager() const = 0;
    // Tag the rows the items screens build, so that the scripts find them.
    virtual std::function<void(kiln::Node*, std::string)> GetItemInserter() const = 0;
    virtual std::function<void(kiln::Node*, std::string)> GetGarageInserter() const = 0;
    virtual ~ITutorialContext() = default;
};

} // namespace Velmora::TriggerTutorial
