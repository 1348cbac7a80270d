#pragma once

#include <optional>

#include "engine/math/Vec2.h"

namespace kiln
{
class Label;
}

namespace kiln::ui
{

// Fits a text widget's label to the widget: scale 1 when the widget takes the label's own size, else
// the content size over the label's size per axis; then the label is centred in the widget. A label
// without extent keeps scale 1 and its place (nothing is divided by zero): the answer is empty then,
// else the scale applied.
std::optional<Vec2> fitLabelToWidget(Label* label, const Size& contentSize, bool ignoreSize);

} // namespace kiln::ui
