#pragma once

namespace kiln
{

// What something that plays over time (an effect, a timeline, a sound component) answers.
class PlayableProtocol
{
public:
    virtual ~PlayableProtocol() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
};

} // namespace kiln
