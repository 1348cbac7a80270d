#pragma once

#include "engine/base/Director.h"

namespace kiln
{

// Pixels per point of the director: glyph and texture pixel sizes are divided by it to get points.
inline float contentScaleFactor()
{
    return Director::getInstance()->getContentScaleFactor();
}

} // namespace kiln
