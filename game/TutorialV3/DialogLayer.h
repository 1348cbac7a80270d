#pragma once

// The tutorial's overlay above the dialogs: the same shadow, highlighter, blocker and message overlays as
// the screen's tutorial layer, with marked nodes searched in the topmost open dialog. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/TutorialV3/Layer.h"

namespace Velmora::Scene
{
class Presenter;
}

namespace Velmora::TutorialV3
{

class DialogLayer : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when init fails. A null presenter finds no dialog.
    [[nodiscard]] static DialogLayer* create(std::shared_ptr<Scene::Presenter> presenter);

    void OnLoad() override;
    bool IsComplete() const;
    void update(float dt) override;

    void Highlight(kiln::Node* node);
    void ClearHighlights();
    void SetConfirmAction(const Action& action);
    void SetBlockerTarget(kiln::ui::Widget* widget, const Action& action);
    void BlockTouches(bool block);
    void ShowMessage(const std::string& key, MsgPosition position, MessageType type, MessageBtnStyle style);
    void HideMessage();
    // The node of the topmost open dialog; null without one (borrowed).
    kiln::Node* GetTopDialog() const;
    // The first node of the topmost dialog, its root included, carrying every marker; null without a
    // dialog (borrowed).
    kiln::Node* FindMarkedNode(const std::string_view* markers, std::size_t count) const;

    Shadow* GetShadow() const { return shadow_; }
    Highlighter* GetHighlighter() const { return highlighter_; }
    Blocker* GetBlocker() const { return blocker_; }
    MessageLayer* GetMessageLayer() const { return messageLayer_; }
    bool IsHighlightShown() const { return highlightShown_; }

private:
    friend struct Kiln::Creation;
    explicit DialogLayer(std::shared_ptr<Scene::Presenter> presenter) : presenter_(std::move(presenter)) {}

    std::shared_ptr<Scene::Presenter> presenter_;
    std::vector<kiln::ui::Widget*> confirmButtons_;
    Shadow* shadow_ = nullptr;
    Highlighter* highlighter_ = nullptr;
    MessageLayer* messageLayer_ = nullptr;
    Blocker* blocker_ = nullptr;
    bool highlightShown_ = false;
};

} // namespace Velmora::TutorialV3
