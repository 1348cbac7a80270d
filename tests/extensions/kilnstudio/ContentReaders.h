/*
 * Maps a widget class name to the shared reader that converts and applies its options, by a chain
 * of exact comparisons.
 */
#pragma once

#include <string>

#include "extensions/kilnstudio/reader/ImageViewReader.h"
#include "extensions/kilnstudio/reader/TextFieldReader.h"
#include "extensions/kilnstudio/reader/TextReader.h"

namespace kilnstudio::testing
{

// The shared reader of a content widget class: "ImageView", "LoadingBar", "Slider", "TextAtlas", "Text",
// "TextBMFont", "RichText" or "TextField".
inline WidgetReader* contentReaderFor(const std::string& className)
{
    if (className == "ImageView")
        return ImageViewReader::getInstance();
    if (className == "LoadingBar")
        return LoadingBarReader::getInstance();
    if (className == "Slider")
        return SliderReader::getInstance();
    if (className == "TextAtlas")
        return TextAtlasReader::getInstance();
    if (className == "Text")
        return TextReader::getInstance();
    if (className == "TextBMFont")
        return TextBMFontReader::getInstance();
    if (className == "RichText")
        return RichTextReader::getInstance();
    // Any other name ends here too, not just "TextField". A misspelled class gets this reader and
    // no null, so callers with further classes must sort them out first.
    return TextFieldReader::getInstance();
}

} // namespace kilnstudio::testing
