/*
 * Gives actions their base behaviour: starting sets both targets, stopping clears the current one,
 * stepping and updating do nothing.
 */
#include "engine/2d/Action.h"

#include "engine/base/StringUtils.h"

namespace kiln
{

std::string Action::description() const
{
    return StringUtils::format("<Action | Tag = %d", _tag);
}

void Action::startWithTarget(Node* target)
{
    _originalTarget = _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

} // namespace kiln
