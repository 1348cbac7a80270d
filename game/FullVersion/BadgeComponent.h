#pragma once

#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"

namespace Velmora::FullVersion
{

// The base of a badge T: a component that shows its node while T::IsShown() answers true, evaluated when
// it is added to its node and whenever T calls Evaluate on a notification of its sources.
template <class T> class BadgeComponent : public QethGames::Kiln::Component<T>
{
public:
    void onAdd() override
    {
        QethGames::Kiln::Component<T>::onAdd();
        Evaluate();
    }

protected:
    void Evaluate()
    {
        if (kiln::Node* owner = this->getOwner())
            owner->setVisible(static_cast<const T*>(this)->IsShown());
    }
};

} // namespace Velmora::FullVersion
