#pragma once

// The tutorial's speech panels: the message layer of both tutorial layers puts one panel at a time under
// one of its four anchors, and the panel's component fills its text, portrait and confirm button.
// Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Kiln/Component.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/PresentableNode.h"
#include "game/TutorialV3/OverlayContext.h"

namespace kiln::ui
{
class Text;
class Widget;
} // namespace kiln::ui

namespace Velmora::TutorialV3
{

// Where the panel goes: under "NodeTop", "NodeBottom", "NodeCenter" or "NodeJob".
enum class MsgPosition : int
{
    Top = 0,
    Bottom = 1,
    Center = 2,
    Job = 3,
};

// The panel's look, and the panel timeline that plays: "Center", "Left", "LeftBubble", "Shramp".
enum class MessageType : int
{
    Center = 0,
    Left = 1,
    LeftBubble = 2,
    Shramp = 3,
};

// The confirm button: hidden, shown with the layout's title, or shown with "Tutorial.Go".
enum class MessageBtnStyle : int
{
    None = 0,
    Confirm = 1,
    Go = 2,
};

inline constexpr std::array<std::string_view, 4> kMessageAnchors = {"NodeTop", "NodeBottom", "NodeCenter",
                                                                    "NodeJob"};
inline constexpr std::array<std::string_view, 4> kMessageTimelines = {"Center", "Left", "LeftBubble",
                                                                      "Shramp"};

// The anchor name or timeline of a value; none outside the table.
std::optional<std::string_view> AnchorName(MsgPosition position);
std::optional<std::string_view> TypeTimeline(MessageType type);
bool IsValid(MessageBtnStyle style);

class DialogPanelComponent : public QethGames::Kiln::Component<DialogPanelComponent>,
                             public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static DialogPanelComponent* Create(RequiredOverlayContext context);

    void OnLoad() override;
    // The key's text, the portrait, the button by the style, the type's timeline, then the layout pass.
    void Show(const std::string& key, MessageType type, MessageBtnStyle style);
    // The confirm button's click calls a copy of the action (nothing when it is empty).
    void Set(const std::function<void()>& action);

private:
    friend struct Kiln::Creation;
    explicit DialogPanelComponent(RequiredOverlayContext context) : context_(std::move(context)) {}

    RequiredOverlayContext context_;
    kiln::ui::Text* text_ = nullptr;
    kiln::ui::Widget* confirmButton_ = nullptr;
    kiln::Node* character_ = nullptr;
};

class MessageLayer : public Scene::PresentableNode, public QethGames::Kiln::ILoadable
{
public:
    // Builds a panel from "Scenes/TutorialV3/DialogPanel.ksb"; autoreleased or null.
    using PanelFactory = std::function<kiln::Node*()>;

    [[nodiscard]] static MessageLayer* create(PanelFactory factory);

    void OnLoad() override;
    // Plays "Show" once until hidden again.
    void Show() override;
    // Plays "Hide", then calls the function; nothing (no call) while hidden.
    void Hide(std::function<void()> onHidden) override;
    // Replaces the panel by a new one under the position's anchor and shows the layer. Refused (logged)
    // for a value outside its table, a missing anchor or a panel that does not load.
    void ShowMessage(const std::string& key, MsgPosition position, MessageType type, MessageBtnStyle style);
    // Kept for the current panel only; a later panel gets the action from the next call.
    void SetConfirmAction(const std::function<void()>& action);

    bool IsShown() const { return shown_; }
    // While a confirm action is kept: a wait for the player's confirm is on.
    bool HasConfirmAction() const { return static_cast<bool>(confirmAction_); }
    // The panel shown last; null before the first message (borrowed).
    kiln::Node* GetPanel() const;

private:
    friend struct Kiln::Creation;
    explicit MessageLayer(PanelFactory factory) : factory_(std::move(factory)) {}

    PanelFactory factory_;
    std::array<kiln::Node*, 4> anchors_{};
    // Weak: the panel lives under its anchor and goes with it.
    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> panelHandle_;
    kiln::Node* panel_ = nullptr;
    bool shown_ = false;
    std::function<void()> confirmAction_;
};

} // namespace Velmora::TutorialV3
