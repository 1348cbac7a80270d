#pragma once

namespace Velmora::TutorialV3
{

// The main tutorial of a play-through as the tester instruments use it. The main tutorial's own issue
// builds it.
class Context
{
public:
    static constexpr int StageCount = 14;

    virtual ~Context() = default;
    virtual void CompleteStage(int stage) = 0;
};

} // namespace Velmora::TutorialV3
