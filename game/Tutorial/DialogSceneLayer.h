#pragma once

// What a tutorial's screen layer does on the dialog tutorial layer over the topmost dialog, as the main
// and the triggered tutorials' layers share it: each call acts on Derived::GetDialogLayer(), and on
// nothing while no dialog is over the screen. DialogLayer has BlockTouches, ShowMessage (key, Position,
// Type, Style), HideMessage and ClearHighlights. Derived's source includes DialogSceneLayerImpl.h and
// instantiates the template there, where DialogLayer is complete.

#include <string>

namespace Velmora::Tutorial
{

template <class Derived, class DialogLayer, class Position, class Type, class Style> class DialogSceneLayer
{
public:
    // The dialog's touches reach only the blocker's target until DialogSceneFinish.
    void DialogSceneStart();
    void DialogSceneFinish();
    void DialogSceneShowMessage(const std::string& key, Position position, Type type, Style style);
    void DialogSceneHideMessage();
    void DialogSceneClearHighlights();

protected:
    DialogSceneLayer() = default;
    ~DialogSceneLayer() = default;

private:
    template <class Action> void On(const Action& action) const;
};

} // namespace Velmora::Tutorial
