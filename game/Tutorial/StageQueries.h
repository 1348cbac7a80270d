#pragma once

// What both tutorials' contexts answer first about their stages, in the first two slots of their
// ITutorialContext: the finished and the running flag of a stage. StageQueries answers them from the
// progress its Interface hands out (GetProgress; a Tutorial::Progress of N stages).

#include "game/Tutorial/StageFlags.h"

#include <cstddef>

namespace Velmora::Tutorial
{

template <class Stage> class IStageQueries
{
public:
    // True for a value outside the enumeration.
    virtual bool IsStageFinished(Stage stage) const = 0;
    // True for a value outside the enumeration.
    virtual bool IsStageRunning(Stage stage) const = 0;

protected:
    ~IStageQueries() = default;
};

template <class Interface, class Stage, std::size_t N> class StageQueries : public Interface
{
public:
    bool IsStageFinished(Stage stage) const override { return this->GetProgress()->IsFinished(stage); }
    bool IsStageRunning(Stage stage) const override
    {
        return !StageIndex<N>(stage) || this->GetProgress()->GetRunningStage() == stage;
    }
};

} // namespace Velmora::Tutorial
