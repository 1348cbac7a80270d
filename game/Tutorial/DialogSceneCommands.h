#pragma once

// The commands of a tutorial script on the dialog tutorial layer of the topmost dialog, as the main and
// the triggered tutorials' scripts share them: each queues a step that acts on the script's layer while it
// lives. Derived has OnLayer, taking a std::function<void(Layer&)>; Layer has the DialogScene operations
// with the message's Position, Type and Style; a command is compiled where Layer is complete.

#include "game/Tutorial/NodeHandle.h"

#include <functional>
#include <string>
#include <utility>

namespace kiln
{
class Node;
}

namespace Velmora::Tutorial
{

template <class Derived, class Layer, class Position, class Type, class Style> class DialogSceneCommands
{
public:
    void DialogSceneStart()
    {
        On([](Layer& layer) { layer.DialogSceneStart(); });
    }
    void DialogSceneFinish()
    {
        On([](Layer& layer) { layer.DialogSceneFinish(); });
    }
    void DialogSceneShowMessage(std::string key, Position position, Type type, Style style)
    {
        On([key = std::move(key), position, type, style](Layer& layer)
           { layer.DialogSceneShowMessage(key, position, type, style); });
    }
    void DialogSceneHideMessage()
    {
        On([](Layer& layer) { layer.DialogSceneHideMessage(); });
    }
    // A node gone before the step runs leaves the layer as it was; a null one lights nothing.
    void DialogSceneHighlight(kiln::Node* node)
    {
        On(
            [held = NodeHandle<kiln::Node>(node)](Layer& layer)
            {
                if (!held.IsGone())
                    layer.DialogSceneHighlight(held.Get());
            });
    }
    void DialogSceneClearHighlights()
    {
        On([](Layer& layer) { layer.DialogSceneClearHighlights(); });
    }

protected:
    DialogSceneCommands() = default;
    ~DialogSceneCommands() = default;

private:
    void On(std::function<void(Layer&)> body) { static_cast<Derived*>(this)->OnLayer(std::move(body)); }
};

} // namespace Velmora::Tutorial
