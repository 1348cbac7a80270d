/*
 * Builds the story chain once, during static initialisation, and hands out a shared read-only
 * reference to it.
 */
#include "game/Settings/StoryChain.h"

namespace Velmora::Settings
{

namespace
{

StoryStep Step(std::string_view id, std::string_view item, int count,
               std::optional<std::string_view> second = std::nullopt)
{
    // Fields without a parameter keep the defaults of StoryStep, such as -1.0 for both limits.
    StoryStep step;
    step.Id = id;
    step.FirstItem = item;
    step.FirstCount = count;
    step.SecondItem = second;
    return step;
}

// The count belongs to the first item: Story1.3 stores 3 with Education3, while Job1.5 gets no
// count.
const std::vector<StoryStep> kStoryChain{
    Step("Story1.1", "Education1", 1, "Job1.1"),
    Step("Story1.2", "Job1.4", 1),
    Step("Story1.3", "Education3", 3, "Job1.5"),
    Step("Story1.4", "AdditionalJob1.2", 1),
    Step("Story1.5", "Transport2", 1),
    Step("Story2.1", "Job2.1", 1),
    Step("Story2.2", "Job2.3", 1),
    Step("Story2.3", "Marital2", 1),
    Step("Story2.4", "Job2.5", 1),
    Step("Story2.5", "Education6", 8),
    Step("Story3.1", "Job3.1", 1),
    Step("Story3.2", "Accommodation3", 1, "Job3.2"),
    Step("Story3.3", "Job3.3", 2),
    Step("Story3.4", "Job3.4", 1),
    Step("Story3.5", "Marital3", 1, "Job3.5"),
};

} // namespace

const std::vector<StoryStep>& BuiltInStoryChain()
{
    // The reference and the views inside stay valid until static destruction, so callers need no
    // copy.
    return kStoryChain;
}

} // namespace Velmora::Settings
