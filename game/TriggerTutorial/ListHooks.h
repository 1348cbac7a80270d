#pragma once

// What the business and garage lists call on the triggered tutorials of a play-through, which offer it
// to the lists' installers while a stage is unfinished. Every hook holds the tutorials weakly and does
// nothing once the play-through's tutorials have gone.

#include <functional>
#include <optional>
#include <string>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::TriggerTutorial
{

struct ListHooks
{
    // The running stage; empty while none runs.
    std::function<std::optional<int>()> runningStage;
    // Tags a business row with its business's name.
    std::function<void(kiln::Node*, std::string)> businessRow;
    // Tags a garage row with its car's id.
    std::function<void(kiln::Node*, const std::string&)> garageRow;
    // Stops a list's scrolling while a stage runs.
    std::function<void(kiln::Node*)> list;
};

} // namespace Velmora::TriggerTutorial
