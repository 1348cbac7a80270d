#pragma once

// A scroll view holding one content node: on every layout pass the inner container takes the content's
// size plus margins, the view scrolls only along the axes where the content does not fit, the content
// sits at the top-left inside the margins, and custom scroll bars ("VerticalBar", "HorizontalBar", each
// with a "Handle") follow the scroll state. The engine's own bars are switched off. Main thread only.

#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ScrollView.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/ScrollEvents.h"

namespace Velmora::Kiln
{

// One custom bar: a track (the parent of its "Handle") whose handle it sizes and places. Horizontal when
// the track is wider than tall. Without "Handle" it stays inert.
class ScrollBarComponent : public QethGames::Kiln::Component<ScrollBarComponent>,
                           public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ScrollBarComponent* Create();

    // Finds "Handle" and keeps its size as the smallest handle.
    void OnLoad() override;
    // Nothing while the inner container fits the view along the bar's axis.
    void Update(const kiln::Size& innerSize, const kiln::Size& viewSize, const kiln::Vec2& innerPosition);

    // Borrowed; null before load or without "Handle".
    kiln::Node* GetHandle() const { return handle_; }
    const kiln::Size& GetMinimumHandleSize() const { return minimumHandleSize_; }

private:
    ScrollBarComponent() = default;

    kiln::Size minimumHandleSize_;
    kiln::Node* handle_ = nullptr;
};

class ScrollComponent : public QethGames::Kiln::Component<ScrollComponent>,
                        public QethGames::Kiln::ILoadable,
                        public QethGames::Kiln::ILayout
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ScrollComponent* Create(const kiln::ui::Margin& margins);

    // Finds the bars, the scroll view ("Scroll", else the owner) and its content ("Content" in the inner
    // container, else its first child), and listens to the view's events.
    void OnLoad() override;
    // Nothing without a scroll view and a content.
    bool Layout() override;
    // Axis 1 is the vertical bar, 2 the horizontal one; shows the bar when the view scrolls along the
    // axis (or both ways), hides it otherwise. Null does nothing.
    void UpdateBar(ScrollBarComponent* bar, int axis);

    const kiln::ui::Margin& GetMargins() const { return margins_; }
    // Borrowed; null before load or when missing.
    kiln::ui::ScrollView* GetScrollView() const { return scroll_; }
    kiln::Node* GetContent() const { return content_; }
    ScrollBarComponent* GetVerticalBar() const { return verticalBar_; }
    ScrollBarComponent* GetHorizontalBar() const { return horizontalBar_; }

private:
    explicit ScrollComponent(const kiln::ui::Margin& margins) : margins_(margins) {}

    ScrollBarComponent* verticalBar_ = nullptr;
    ScrollBarComponent* horizontalBar_ = nullptr;
    kiln::ui::ScrollView* scroll_ = nullptr;
    kiln::Node* content_ = nullptr;
    kiln::ui::Margin margins_;
    ScrollEvents::Token scrollEvents_;
};

} // namespace Velmora::Kiln
