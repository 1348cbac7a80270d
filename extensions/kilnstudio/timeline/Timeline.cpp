/*
 * Keeps a timeline's key frames and turns a frame number into one active key frame plus a progress
 * within its span. Seeking selects by binary search and advancing walks on from the last position,
 * and both then apply the progress to the selected frame. They share the active key frame, the
 * span and the two indices, so a walk continues from wherever the previous seek or walk ended.
 * Selection has to come before applying, because the progress is measured from the span it sets.
 */
#include "extensions/kilnstudio/timeline/Timeline.h"

#include <algorithm>

namespace kilnstudio::timeline
{

Timeline* Timeline::create()
{
    auto* timeline = new Timeline();
    timeline->autorelease();
    return timeline;
}

void Timeline::seekFrame(int frame)
{
    if (_frames.empty())
        return;
    locateKeyFrame(static_cast<unsigned int>(frame));
    applyFrame(static_cast<unsigned int>(frame));
}

void Timeline::advanceToFrame(int frame)
{
    if (_frames.empty())
        return;
    walkToKeyFrame(static_cast<unsigned int>(frame));
    applyFrame(static_cast<unsigned int>(frame));
}

void Timeline::addFrame(Frame* frame)
{
    _frames.pushBack(frame);
    frame->setTimeline(this);
}

void Timeline::insertFrame(Frame* frame, int position)
{
    // The sign is tested before the cast, since -1 as an unsigned size would be clamped to the
    // end, not the front.
    const std::size_t at = position < 0 ? 0 : std::min(static_cast<std::size_t>(position), _frames.size());
    _frames.insert(at, frame);
    frame->setTimeline(this);
}

void Timeline::removeFrame(Frame* frame)
{
    frame->setTimeline(nullptr);
    // Forgotten before the erase, which may drop the last reference; applyFrame then does nothing
    // until another key frame is selected.
    if (_activeKeyFrame == frame)
        _activeKeyFrame = nullptr;
    _frames.eraseObject(frame);
}

void Timeline::setNode(kiln::Node* node)
{
    // Reaches only the frames held now; addFrame and insertFrame do not bind a node.
    for (Frame* frame : _frames)
        frame->setNode(node);
}

Timeline* Timeline::clone() const
{
    // The copy starts with fresh playback state, so it has no active key frame until it is first
    // sought or advanced.
    Timeline* timeline = create();
    timeline->_actionTag = _actionTag;
    timeline->_frames.reserve(_frames.size());
    for (const Frame* frame : _frames)
        timeline->addFrame(frame->clone());
    return timeline;
}

void Timeline::applyFrame(unsigned int frame)
{
    if (_activeKeyFrame == nullptr)
        return;
    // A zero-length span, as at the last key frame, gives progress 0 and avoids the division. With
    // a span from 10 to 20, frame 15 gives 5 / 10 = 0.5.
    const float progress =
        _spanLength != 0 ? static_cast<float>(frame - _spanStart) / static_cast<float>(_spanLength) : 0.0f;
    _activeKeyFrame->apply(progress);
}

void Timeline::locateKeyFrame(unsigned int frame)
{
    if (_frames.empty())
        return;
    const auto count = static_cast<unsigned int>(_frames.size());
    Frame* first = _frames.front();
    Frame* last = _frames.back();
    Frame* from = nullptr;
    Frame* to = nullptr;
    bool enterAnyway = false;

    if (frame < first->getFrameIndex())
    {
        // The first key frame may already be active from its own span, so coming back from there
        // must enter it again, now with itself as the next frame.
        enterAnyway = _spanStart >= first->getFrameIndex();
        _activeIndex = _nextIndex = 0;
        from = to = first;
        _spanStart = 0;
        _spanLength = first->getFrameIndex();
    }
    else if (frame >= last->getFrameIndex())
    {
        _activeIndex = count - 1;
        _nextIndex = 0;
        from = to = last;
        _spanStart = last->getFrameIndex();
        _spanLength = 0;
        enterAnyway = last->firesWhenPassed();
    }
    else
    {
        int low = 0;
        int high = static_cast<int>(count) - 1;
        int target = -1;
        while (low <= high)
        {
            const int mid = (low + high) / 2;
            const unsigned int midFrame = _frames[mid]->getFrameIndex();
            // The last key frame lies beyond the sought frame here, so the first test fails for it
            // and mid + 1 stays in range. With keys at 0, 10, 20 and 30, frame 15 gives mid = 1 at
            // once, a span starting at 10 with length 10.
            if (midFrame <= frame && frame < _frames[mid + 1]->getFrameIndex())
            {
                target = mid;
                break;
            }
            if (midFrame > frame)
                high = mid - 1;
            else
                low = mid + 1;
        }
        // Frames out of order: no span holds the frame, and nothing changes.
        if (target < 0)
            return;
        const unsigned int oldSpanStart = _spanStart;
        _activeIndex = static_cast<unsigned int>(target);
        _nextIndex = count == 1 ? _activeIndex : _activeIndex + 1;
        from = _frames[_activeIndex];
        to = _frames[_nextIndex];
        // Leaving the lead-in keeps the same active frame but changes its next one, so it is
        // entered again.
        enterAnyway = target == 0 && oldSpanStart < from->getFrameIndex();
        _spanStart = from->getFrameIndex();
        _spanLength = to->getFrameIndex() - from->getFrameIndex();
    }

    if (enterAnyway || from != _activeKeyFrame)
    {
        _activeKeyFrame = from;
        from->enter(to, static_cast<int>(frame));
    }
}

void Timeline::walkToKeyFrame(unsigned int frame)
{
    if (_frames.empty())
        return;
    if (_spanStart <= frame && frame < _spanStart + _spanLength)
        return;

    const auto count = static_cast<unsigned int>(_frames.size());
    Frame* first = _frames.front();
    Frame* last = _frames.back();
    Frame* from = nullptr;
    Frame* to = nullptr;

    if (frame < first->getFrameIndex())
    {
        from = to = first;
        _spanStart = 0;
        _spanLength = first->getFrameIndex();
    }
    else
    {
        if (frame >= last->getFrameIndex())
        {
            // Already resting on the last key frame: it is not entered again on each advance.
            if (_spanStart >= last->getFrameIndex())
                return;
            // Clamped so that the equality test below stops on the last key frame. With keys at 0,
            // 10 and 20, advancing from the first span to 25 passes 10 and stops at 20 with length
            // 0.
            frame = last->getFrameIndex();
        }
        // Sorted frames reach the target within one round; the bound keeps unsorted ones finite.
        for (unsigned int visited = 0; visited < count; ++visited)
        {
            // The list may have shrunk since the index was stored, in which case the walk restarts
            // at the front.
            _activeIndex = _nextIndex < count ? _nextIndex : 0;
            from = _frames[_activeIndex];
            _spanStart = from->getFrameIndex();
            _nextIndex = _activeIndex + 1 < count ? _activeIndex + 1 : 0;
            to = _activeIndex == count - 1 ? from : _frames[_nextIndex];
            if (frame == from->getFrameIndex() ||
                (from->getFrameIndex() < frame && frame < to->getFrameIndex()))
                break;
            // A passed frame is entered with its own index, not the target's.
            if (from->firesWhenPassed())
                from->enter(to, static_cast<int>(from->getFrameIndex()));
        }
        _spanLength = to->getFrameIndex() - from->getFrameIndex();
    }

    _activeKeyFrame = from;
    from->enter(to, static_cast<int>(frame));
}

} // namespace kilnstudio::timeline
