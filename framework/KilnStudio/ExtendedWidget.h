#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/math/AffineTransform.h"
#include "engine/ui/Widget.h"

namespace QethGames::KilnStudio
{

// Release handlers: functions run in a fixed order around a widget's own release events, kept sorted by
// order (equal orders in insertion order).
class WidgetExtension
{
public:
    virtual ~WidgetExtension() = default;

    void AddReleaseHandler(std::function<void()> handler, int order);
    // Calls, from the start, the handlers whose order is at most the given one; returns how many.
    std::size_t CallReleaseHandlersUpTo(int order);
    // Calls the handlers from the index to the end of the list.
    void CallReleaseHandlersFrom(std::size_t index);

private:
    struct Handler
    {
        int order;
        std::function<void()> function;
    };
    // Re-read after every call, so that a handler may add handlers.
    std::vector<Handler> handlers_;
};

// Adds a handler (order 1: after the widget's own release events) when the widget is an extended one;
// any other widget is left alone and the handler dropped.
void AddReleaseHandler(kiln::ui::Widget* widget, std::function<void()> handler);

// An engine widget with a touch area of at least 80 by 80 world points, touches on from `init`, and
// release handlers around its release events.
template <class T> class ExtendedWidget : public T, public WidgetExtension
{
public:
    static constexpr float kMinimumTouchSize = 80.0f;

    using T::init;
    bool init() override
    {
        const bool done = T::init();
        if (done)
            this->setTouchEnabled(true);
        return done;
    }

    bool hitTest(const kiln::Vec2& point, const kiln::Camera* camera, kiln::Vec3* hit) const override
    {
        const kiln::Size& size = this->getContentSize();
        const kiln::AffineTransform toWorld = this->getNodeToWorldAffineTransform();
        kiln::Rect area =
            kiln::RectApplyAffineTransform(kiln::Rect(0.0f, 0.0f, size.width, size.height), toWorld);
        const kiln::Size grown(std::max(area.size.width, kMinimumTouchSize),
                               std::max(area.size.height, kMinimumTouchSize));
        area.origin.x -= (grown.width - area.size.width) / 2.0f;
        area.origin.y -= (grown.height - area.size.height) / 2.0f;
        area.size = grown;
        const kiln::Rect local = kiln::RectApplyAffineTransform(area, kiln::AffineTransformInvert(toWorld));
        return kiln::isScreenPointInRect(point, camera, this->getWorldToNodeTransform(), local, hit);
    }

protected:
    ExtendedWidget() = default;
    ~ExtendedWidget() override = default;

    void notifyRelease() override
    {
        const kiln::RefPtr<kiln::Ref> alive(this);
        const std::size_t early = CallReleaseHandlersUpTo(0);
        T::notifyRelease();
        CallReleaseHandlersFrom(early);
    }
};

} // namespace QethGames::KilnStudio
