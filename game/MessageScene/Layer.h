#pragma once

// The message screen: the root node "MessageSceneLayer" of the message layouts, its message panel (title,
// body and icon of the message) and its control panel (the control that fits the message), and the
// vocabulary that loads them. Nodes are found by name; a missing one is skipped. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "framework/Kiln/Component.h"
#include "game/MessageScene/Message.h"
#include "game/Scene/PresentableNode.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::MessageScene
{

class Context;

using TransferFunction = std::function<void(Scene::Location)>;

// The control a message's kind shows: 0 health, 1 happiness, 2 item, 3 wish, 4 death years.
int GetControl(std::int32_t kind);

class ControlPanelComponent : public QethGames::Kiln::Component<ControlPanelComponent>,
                              public QethGames::Kiln::ILoadable
{
public:
    static constexpr std::array<std::string_view, 5> kControls = {
        "HealthControl", "HappinessControl", "ItemControl", "WishControl", "DeathYearsControl"};

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ControlPanelComponent* Create(std::shared_ptr<Context> context,
                                                       TransferFunction transfer);
    void OnLoad() override;
    // Shows the message's control alone and points "WishButton" at the message's item.
    void Set(const Message& message);
    // Whether showing the message changes the control (health and happiness count as one); the wish
    // button already points at the new message.
    bool WillReplaceControl(const Message& message);
    int GetCurrentControl() const { return hasCurrent_ ? current_ : -1; }

private:
    ControlPanelComponent(std::shared_ptr<Context> context, TransferFunction transfer);
    void BindWishButton(const Message& message);

    std::array<kiln::Node*, 5> controls_{};
    int current_ = 0;
    bool hasCurrent_ = false;
    std::shared_ptr<Context> context_;
    TransferFunction transfer_;
};

class MessagePanelComponent : public QethGames::Kiln::Component<MessagePanelComponent>,
                              public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static MessagePanelComponent* Create(std::shared_ptr<Context> context);
    void OnLoad() override;
    void Set(const Message& message);
    // The panel's own opening once the layer has opened.
    void OnShown();

private:
    explicit MessagePanelComponent(std::shared_ptr<Context> context);
    void SetIcon(const Message& message);

    kiln::Node* title_ = nullptr;
    kiln::Node* message_ = nullptr;
    kiln::Node* icon_ = nullptr;
    kiln::Node* titlePanel_ = nullptr;
    std::shared_ptr<Context> context_;
    bool oneShot_ = false;
};

class Layer : public Scene::PresentableNode, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static Layer* create();
    void OnLoad() override;
    // Puts the message on the panels at once.
    void Set(const Message& message);
    // Plays "Show" once until hidden again.
    void Show() override;
    void Hide(std::function<void()> onHidden) override;
    // Shows the message: at once on a closed layer, otherwise through "ReplaceMessage" (or
    // "ReplaceControlAndMessage" when the control changes) with the new content at its middle.
    void Show(const Message& message);
    bool IsShown() const { return shown_; }

private:
    Layer() = default;

    ControlPanelComponent* controlPanel_ = nullptr;
    MessagePanelComponent* messagePanel_ = nullptr;
    bool shown_ = false;
};

// Registers "MessageSceneLayer", "MessageSceneMessagePanel", "MessageSceneControlPanel", "AlertBgSprite"
// and "MessageSceneCharacter"; returns the loader.
std::shared_ptr<QethGames::KilnStudio::NodeLoader>
BindLoader(std::shared_ptr<Context> context, TransferFunction transfer,
           std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

} // namespace Velmora::MessageScene
