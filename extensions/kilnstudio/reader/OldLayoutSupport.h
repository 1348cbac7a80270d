#pragma once

#include <string>

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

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

// A font named in a 1.x layout: the file of that name in the layout's folder when there is one, else the
// name as written (a system font).
inline std::string jsonFontName(const char* name)
{
    std::string joined = GUIReader::getInstance()->getFilePath() + name;
    return fileExists(joined) ? joined : std::string(name);
}

} // namespace kilnstudio::oldlayout
