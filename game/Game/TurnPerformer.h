#pragma once

#include "base/HandlerList.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora::Game
{

class ITurnHandler
{
public:
    virtual ~ITurnHandler() = default;
    virtual void OnPerformed(std::string_view) {}
};

// Runs the player's named moves and tells its handlers which name was performed.
class ITurnPerformer
{
public:
    virtual ~ITurnPerformer() = default;
    virtual void Perform(std::string_view name) = 0;
    virtual void AddHandler(ITurnHandler* handler) = 0;
    virtual void RemoveHandler(ITurnHandler* handler) = 0;
};

using Action = std::function<void()>;
using ActionPairs = std::vector<std::pair<std::string, Action>>;

class TurnPerformer : public ITurnPerformer
{
public:
    // The first action listed under a name is kept.
    explicit TurnPerformer(ActionPairs actions);

    void Perform(std::string_view name) override;
    void AddHandler(ITurnHandler* handler) override;
    void RemoveHandler(ITurnHandler* handler) override;

    bool Contains(std::string_view name) const;

private:
    std::map<std::string, Action, std::less<>> actions_;
    HandlerList<ITurnHandler> handlers_;
};

} // namespace Velmora::Game
