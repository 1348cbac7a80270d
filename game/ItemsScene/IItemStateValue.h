#pragma once

#include "game/ItemsScene/State.h"
#include "game/Utils/ValueDispatcher.h"

namespace Velmora::FullVersion
{

// The observable state of one item row: notifies when the state may have changed and answers it.
class IItemStateValue : public Utils::ValueDispatcher
{
public:
    ~IItemStateValue() override = default;
    virtual ItemsScene::State Get() const = 0;
};

} // namespace Velmora::FullVersion
