#pragma once

#include "game/Game/Experience.h"
#include "game/Game/IEducation.h"
#include "game/Game/IJob.h"
#include "game/Game/Loop.h"

#include <memory>

namespace Velmora::Game
{

// Adds a month of experience for every held job, then advances the educations.
class ExperienceComponent : public ILoopComponent
{
public:
    ExperienceComponent(std::shared_ptr<Experience> experience, std::shared_ptr<IEducation> education,
                        std::shared_ptr<IJob> jobs);

    void NextMonth() override;

private:
    std::shared_ptr<Experience> experience_;
    std::shared_ptr<IEducation> education_;
    std::shared_ptr<IJob> jobs_;
};

} // namespace Velmora::Game
