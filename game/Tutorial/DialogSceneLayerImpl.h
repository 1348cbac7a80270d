/*
 * Forwards each dialog scene call to the dialog layer that Derived supplies at that moment. The
 * public methods wrap one operation in a lambda, and On looks up the layer and runs it at once.
 * Nothing is stored or queued, so a call made while there is no layer is lost and not repeated
 * when one appears.
 */
#pragma once

// The bodies of DialogSceneLayer, for the source that instantiates it.

#include "game/Tutorial/DialogSceneLayer.h"

namespace Velmora::Tutorial
{

template <class Derived, class DialogLayer, class Position, class Type, class Style>
void DialogSceneLayer<Derived, DialogLayer, Position, Type, Style>::DialogSceneStart()
{
    On([](DialogLayer& dialog) { dialog.BlockTouches(true); });
}

template <class Derived, class DialogLayer, class Position, class Type, class Style>
void DialogSceneLayer<Derived, DialogLayer, Position, Type, Style>::DialogSceneFinish()
{
    // Only gives the touches back; a message or highlights still showing need their own calls.
    On([](DialogLayer& dialog) { dialog.BlockTouches(false); });
}

template <class Derived, class DialogLayer, class Position, class Type, class Style>
void DialogSceneLayer<Derived, DialogLayer, Position, Type, Style>::DialogSceneShowMessage(
    const std::string& key, Position position, Type type, Style style)
{
    // Capturing by reference works because On runs the action before it returns; an action kept
    // for later would need copies.
    On([&](DialogLayer& dialog) { dialog.ShowMessage(key, position, type, style); });
}

template <class Derived, class DialogLayer, class Position, class Type, class Style>
void DialogSceneLayer<Derived, DialogLayer, Position, Type, Style>::DialogSceneHideMessage()
{
    On([](DialogLayer& dialog) { dialog.HideMessage(); });
}

template <class Derived, class DialogLayer, class Position, class Type, class Style>
void DialogSceneLayer<Derived, DialogLayer, Position, Type, Style>::DialogSceneClearHighlights()
{
    On([](DialogLayer& dialog) { dialog.ClearHighlights(); });
}

template <class Derived, class DialogLayer, class Position, class Type, class Style>
template <class Action>
void DialogSceneLayer<Derived, DialogLayer, Position, Type, Style>::On(const Action& action) const
{
    // The cast requires Derived to inherit from this template instantiation, and GetDialogLayer
    // must be callable on a const object.
    if (DialogLayer* dialog = static_cast<const Derived*>(this)->GetDialogLayer())
        action(*dialog);
}

} // namespace Velmora::Tutorial
