#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/Utils/ValueDispatcher.h"

#include <vector>

namespace Velmora::Utils
{

// An observable conjunction of observable booleans; true while it has no conditions. Create it
// shared so it can serve as the source of a QethGames::Utils::Value<bool>.
class Predicate : public ValueDispatcher, public QethGames::Utils::IValueHandler
{
public:
    Predicate() = default;

    // Adds a condition without notifying: a false result stays false without evaluating it,
    // otherwise the result becomes the condition's value. Subscribes to the condition's dispatcher.
    void Add(QethGames::Utils::Value<bool> condition);

    bool Get() const { return result_; }

    // A condition changed: re-evaluates in order up to the first false one and notifies on a change.
    void OnValueChanged() override;

private:
    struct Condition
    {
        QethGames::Utils::Value<bool> value;
        HandlerConnection<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler> connection;
    };

    std::vector<Condition> conditions_;
    bool result_ = true;
};

} // namespace Velmora::Utils
