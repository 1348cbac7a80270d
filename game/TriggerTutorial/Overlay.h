#pragma once

#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"
#include "game/TriggerTutorial/LayerTypes.h"
#include "game/Tutorial/OverlayParts.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiln::ui
{
class Widget;
} // namespace kiln::ui

namespace Velmora::TriggerTutorial
{

class Blocker;
class Highlighter;
class MessageLayer;
class Pointer;
class Shadow;

// What the scene's tutorial layer and the dialog tutorial layer share: the shadow, the highlighter, the
// arrow, the message, the blocker and the confirm buttons of their layout. A part the layout lacks makes
// the operations on it do nothing.
class Overlay : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    void OnLoad() override;

    void Highlight(kiln::Node* target);
    void ClearHighlights();
    void SetConfirmAction(const std::function<void()>& action);
    void BlockerInsertTarget(kiln::ui::Widget* target, std::function<void()> onTap);
    void BlockTouches(bool blocked);
    void ShowMessage(std::string key, MsgPosition position, MessageType type, MessageBtnStyle style);
    void HideMessage();
    void SetPointer(kiln::Node* target, PointerEdge edge);
    void RemovePointer();

    Shadow* GetShadow() const { return parts_.shadow; }
    Highlighter* GetHighlighter() const { return parts_.highlighter; }
    Blocker* GetBlocker() const { return parts_.blocker; }
    Pointer* GetPointer() const { return parts_.pointer; }
    MessageLayer* GetMessageLayer() const { return parts_.messageLayer; }
    const std::vector<kiln::ui::Widget*>& GetConfirmButtons() const { return parts_.confirmButtons; }
    bool IsHighlighted() const { return highlighted_; }

protected:
    // The dialog layer also takes its blocker's target away when the highlight goes.
    explicit Overlay(bool clearBlockerWithHighlights)
        : clearBlockerWithHighlights_(clearBlockerWithHighlights)
    {
    }

private:
    Tutorial::OverlayParts<Shadow, Highlighter, Blocker, Pointer, MessageLayer> parts_;
    bool highlighted_ = false;
    bool clearBlockerWithHighlights_;
};

// The first node from the start (included, pre-order) whose marker holds every name; null for a null
// start.
kiln::Node* FindMarked(kiln::Node* start, const std::vector<std::string>& names);
kiln::Node* FindMarked(kiln::Node* start, const std::vector<std::string_view>& names);
// The node marked "TutorHighlight" under the node (included), or the node itself.
kiln::Node* HighlightPartOf(kiln::Node* node);

} // namespace Velmora::TriggerTutorial
