#pragma once

// Steps the main and the triggered tutorials' scripts build the same way. Script has Highlight(kiln::Node*),
// SetPointer(kiln::Node*, Edge), Call, Wait(widget, callback, name), ClearHighlights, RemovePointer and
// Finish, and is made from a name and the layer it drives.

#include "engine/ui/Widget.h"
#include "game/Tutorial/ScreenControls.h"

#include <functional>
#include <memory>
#include <optional>

namespace Velmora::Tutorial
{

// The screen's close button ends a stage: lit (its highlight part), pointed at from the side given, the
// action called and its tap awaited; then the highlights and the pointer go, also without a button.
template <class Script, class Edge>
void WaitForCloseButton(Script& script, kiln::ui::Widget* button, Edge side,
                        const std::function<void()>& action)
{
    if (button != nullptr)
    {
        script.Highlight(HighlightPartOf(button));
        script.SetPointer(button, side);
        if (action)
            script.Call([action] { action(); }, "");
        script.Wait(button, nullptr, "");
    }
    script.ClearHighlights();
    script.RemovePointer();
}

// What a script that gives up leaves on its layer, on the screen and on the dialog over it: touches and
// back actions free, the close buttons on, no pointer, highlight or message. The blockers' targets are
// the caller's to clear.
template <class Layer> void ReleaseLayer(Layer& layer)
{
    layer.BlockTouches(false);
    layer.BlockBackActions(false);
    layer.SetCloseBtnsEnabled(true);
    layer.RemovePointer();
    layer.ClearHighlights();
    layer.HideMessage();
    layer.DialogSceneFinish();
    layer.DialogSceneClearHighlights();
    layer.DialogSceneHideMessage();
}

// The script of a tutorial whose stages are all finished: it only ends.
template <class Script> std::unique_ptr<Script> MakeFinishScript(kiln::Node* layer)
{
    auto script = std::make_unique<Script>("Finish", layer);
    script->Finish();
    return script;
}

// What a script manager hands a layer: the finishing script once the tutorial is over, the chosen stage's
// script, or the factory's default script while no stage is chosen.
template <class Script, class Factory, class Stage>
std::unique_ptr<Script> ChooseScript(bool over, std::optional<Stage> chosen, const Factory& factory,
                                     kiln::Node* layer)
{
    if (over)
        return Factory::CreateFinishScript(layer);
    if (chosen)
        return factory.Create(*chosen, layer);
    return Factory::CreateDefaultScript(layer);
}

} // namespace Velmora::Tutorial
