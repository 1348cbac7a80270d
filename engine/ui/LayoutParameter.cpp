// Margins and the linear and relative layout parameters with their cloning.

#include "engine/ui/LayoutParameter.h"

namespace kiln::ui
{

// Defines the placement records that widgets carry for their layout container, and how they are
// copied. Cloning is driven from the base: one virtual call makes an empty object of the right
// class, a second fills it, and the overrides run the base part first. New objects are
// autoreleased, so a caller that wants to keep one must take a reference.
const Margin Margin::ZERO;

// Compares floats exactly: margins that differ by a rounding step are unequal, and one holding NaN
// does not equal itself.
bool Margin::equals(const Margin& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

LayoutParameter* LayoutParameter::create()
{
    auto* parameter = new LayoutParameter();
    parameter->autorelease();
    return parameter;
}

LayoutParameter* LayoutParameter::clone()
{
    LayoutParameter* copy = createCloneInstance();
    copy->copyProperties(this);
    return copy;
}

LayoutParameter* LayoutParameter::createCloneInstance()
{
    return LayoutParameter::create();
}

void LayoutParameter::copyProperties(LayoutParameter* model)
{
    _margin = model->_margin;
}

LinearLayoutParameter* LinearLayoutParameter::create()
{
    auto* parameter = new LinearLayoutParameter();
    parameter->autorelease();
    return parameter;
}

LayoutParameter* LinearLayoutParameter::createCloneInstance()
{
    return LinearLayoutParameter::create();
}

void LinearLayoutParameter::copyProperties(LayoutParameter* model)
{
    LayoutParameter::copyProperties(model);
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model))
        _linearGravity = linear->_linearGravity;
}

RelativeLayoutParameter* RelativeLayoutParameter::create()
{
    auto* parameter = new RelativeLayoutParameter();
    parameter->autorelease();
    return parameter;
}

LayoutParameter* RelativeLayoutParameter::createCloneInstance()
{
    return RelativeLayoutParameter::create();
}

void RelativeLayoutParameter::copyProperties(LayoutParameter* model)
{
    LayoutParameter::copyProperties(model);
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model))
    {
        // `_put` is left out because it is working state of a layout, so a clone starts with it
        // false.
        _relativeAlign = relative->_relativeAlign;
        _relativeLayoutName = relative->_relativeLayoutName;
        _relativeWidgetName = relative->_relativeWidgetName;
    }
}

} // namespace kiln::ui
