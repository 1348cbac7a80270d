#pragma once

namespace kiln
{

// Something that can be started and stopped as a whole: a timeline action, an audio component.
class PlayableProtocol
{
public:
    virtual ~PlayableProtocol() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
};

} // namespace kiln
