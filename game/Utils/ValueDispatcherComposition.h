#pragma once

#include "base/HandlerRegistration.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>

namespace Velmora::Utils
{

// Merges the change notifications of two dispatchers into its own; a null one is skipped.
class ValueDispatcherComposition : public ValueDispatcher, public QethGames::Utils::IValueHandler
{
public:
    ValueDispatcherComposition(std::shared_ptr<QethGames::Utils::IValueDispatcher> first,
                               std::shared_ptr<QethGames::Utils::IValueDispatcher> second);

    void OnValueChanged() override { Notify(); }

private:
    HandlerConnection<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler> first_;
    HandlerConnection<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler> second_;
};

} // namespace Velmora::Utils
