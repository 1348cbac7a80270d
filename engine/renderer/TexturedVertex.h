#pragma once

// The sprite vertex and quad live with the render types.
#include "engine/renderer/RenderTypes.h"
