#pragma once

// A component that takes part in both framework passes and counts its calls.

#include "framework/Kiln/Component.h"

namespace velmora::bench
{

class PassCounter : public QethGames::Kiln::Component<PassCounter>,
                    public QethGames::Kiln::ILoadable,
                    public QethGames::Kiln::ILayout
{
public:
    // Autoreleased.
    static PassCounter* create()
    {
        auto* counter = new PassCounter();
        counter->autorelease();
        return counter;
    }
    void OnLoad() override { ++loads; }
    bool Layout() override
    {
        ++layouts;
        return true;
    }
    long long loads = 0;
    long long layouts = 0;
};

} // namespace velmora::bench
