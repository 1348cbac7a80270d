#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "extensions/kilnstudio/timeline/Frame.h"

namespace kilnstudio::timeline
{

class ActionTimeline;

// The key frames of one animated property of one node, in ascending frame order. Jumps find the key
// frame by binary search; playing forward walks from the current span. The timeline owns its frames;
// its action is borrowed (the action owns the timeline) and it keeps no node itself.
class Timeline : public kiln::Ref
{
public:
    [[nodiscard]] static Timeline* create();

    // Both do nothing without frames.
    virtual void seekFrame(int frame);
    virtual void advanceToFrame(int frame);

    // The live list.
    virtual const kiln::Vector<Frame*>& getFrames() const { return _frames; }
    virtual void addFrame(Frame* frame);
    // A position past the end appends.
    virtual void insertFrame(Frame* frame, int position);
    // Clears the frame's timeline, then drops its first occurrence from the list.
    virtual void removeFrame(Frame* frame);

    virtual void setActionTag(int tag) { _actionTag = tag; }
    virtual int getActionTag() const { return _actionTag; }
    // Binds every frame to the node.
    virtual void setNode(kiln::Node* node);
    virtual kiln::Node* getNode() const { return nullptr; }
    virtual void setActionTimeline(ActionTimeline* action) { _actionTimeline = action; }
    virtual ActionTimeline* getActionTimeline() const { return _actionTimeline; }

    // A new, autoreleased timeline with the same tag and copies of the frames; no action, no node.
    [[nodiscard]] virtual Timeline* clone() const;

    // Applies the current key frame at the progress of the frame within its span.
    virtual void applyFrame(unsigned int frame);
    // Selects the key frame of the frame by binary search; enters it when it changed.
    virtual void locateKeyFrame(unsigned int frame);
    // Selects the key frame by walking on from the current span, wrapping round the end; passed frames
    // that fire when passed are entered on the way, and the one selected is always entered.
    virtual void walkToKeyFrame(unsigned int frame);

    Frame* getActiveKeyFrame() const { return _activeKeyFrame; }

protected:
    Timeline() = default;

    kiln::Vector<Frame*> _frames;
    Frame* _activeKeyFrame = nullptr;
    unsigned int _spanStart = 0;
    unsigned int _activeIndex = 0;
    unsigned int _nextIndex = 0;
    unsigned int _spanLength = 0;
    int _actionTag = 0;
    ActionTimeline* _actionTimeline = nullptr;
};

} // namespace kilnstudio::timeline
