#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "extensions/kilnstudio/timeline/Frame.h"
#include "extensions/kilnstudio/timeline/Timeline.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kilnstudio::timeline::testing
{

// A node carrying the extension data a layout reader leaves: its action tag.
inline kiln::Node* taggedNode(int actionTag)
{
    kiln::Node* node = kiln::Node::create();
    ComExtensionData* data = ComExtensionData::create();
    data->setActionTag(actionTag);
    node->addComponent(data);
    return node;
}

// One entry per enter: the frame index of the frame entered and the current frame it was given.
struct Entered
{
    unsigned int frameIndex;
    int currentFrame;
    friend bool operator==(const Entered&, const Entered&) = default;
};

// A key frame that records its enters and the progress it is applied with.
class RecordingFrame : public Frame
{
public:
    static RecordingFrame* create(std::vector<Entered>* log, unsigned int frameIndex,
                                  bool firesWhenPassed = false)
    {
        auto* frame = new RecordingFrame(log);
        frame->setFrameIndex(frameIndex);
        frame->_firesWhenPassed = firesWhenPassed;
        frame->autorelease();
        return frame;
    }

    void enter(Frame*, int currentFrame) override { _log->push_back({_frameIndex, currentFrame}); }
    RecordingFrame* clone() const override
    {
        RecordingFrame* frame = create(_log, _frameIndex, _firesWhenPassed);
        frame->copyCommonFrom(this);
        return frame;
    }

    float lastProgress = -1.0f;

protected:
    explicit RecordingFrame(std::vector<Entered>* log) : _log(log) {}
    void applyProgress(float progress) override { lastProgress = progress; }

private:
    std::vector<Entered>* _log;
};

class TimelineTest : public kiln::testing::SceneGraphTest
{
};

} // namespace kilnstudio::timeline::testing
