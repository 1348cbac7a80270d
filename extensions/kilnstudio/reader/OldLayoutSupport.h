#pragma once

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"

// What the content widget readers share on the 1.x JSON and binary JSON paths.
namespace kilnstudio::oldlayout
{

// The widget as the reader's own widget type; null, with a logged refusal of the reader's own properties,
// when it is of another type.
template <typename T> T* widgetAs(kiln::ui::Widget* widget, const char* readerName, const char* typeName)
{
    auto* typed = dynamic_cast<T*>(widget);
    if (typed == nullptr && widget != nullptr)
        kiln::log("STUDIO: {}: widget \"{}\" is no {}; its own properties are skipped", readerName,
                  widget->getName(), typeName);
    return typed;
}

} // namespace kilnstudio::oldlayout
