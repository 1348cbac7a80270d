/*
 * Scales a label to its widget, or resets it to scale 1, and centres it: a 50 by 20 label in a 100
 * by 60 widget gets scale 2 by 3 and position 50, 30.
 */
#include "engine/ui/LabelFitting.h"

#include "engine/2d/Label.h"

namespace kiln::ui
{

std::optional<Vec2> fitLabelToWidget(Label* label, const Size& contentSize, bool ignoreSize)
{
    Vec2 scale(1.f, 1.f);
    if (ignoreSize)
        label->setScale(1.f);
    else
    {
        const Size labelSize = label->getContentSize();
        if (labelSize.width <= 0.f || labelSize.height <= 0.f)
        {
            label->setScale(1.f);
            return std::nullopt;
        }
        scale = Vec2(contentSize.width / labelSize.width, contentSize.height / labelSize.height);
        label->setScaleX(scale.x);
        label->setScaleY(scale.y);
    }
    label->setPosition(Vec2(contentSize.width / 2.f, contentSize.height / 2.f));
    return scale;
}

} // namespace kiln::ui
