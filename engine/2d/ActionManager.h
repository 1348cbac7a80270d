#pragma once

#include "engine/base/Ref.h"

namespace kiln
{

// Advances running actions once per frame; the director registers its update at the system priority.
// Actions themselves come with the scene-graph layer; until then there is nothing to advance.
class ActionManager : public Ref
{
public:
    void update(float dt);
    unsigned int getUpdateCount() const { return _updateCount; }

private:
    unsigned int _updateCount = 0;
};

inline void ActionManager::update(float)
{
    ++_updateCount;
}

} // namespace kiln
