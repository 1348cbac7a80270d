#pragma once

#include "framework/Kiln/Component.h"
#include "framework/Utils/Factory.h"
#include "game/Scene/PresentableNode.h"
#include "game/TriggerTutorial/LayerTypes.h"
#include "game/TriggerTutorial/NodeHandle.h"

#include <functional>
#include <memory>
#include <string>

namespace kiln::ui
{
class Text;
class Widget;
} // namespace kiln::ui

namespace Velmora::FullVersion
{
class PortraitValue;
} // namespace Velmora::FullVersion

namespace Velmora::TriggerTutorial
{

class Context;

// Holds the tutorial's speech panel at one of four places and shows or hides itself with its timelines
// "Show" and "Hide". Every message builds a fresh panel.
class MessageLayer : public Scene::PresentableNode, public QethGames::Kiln::ILoadable
{
public:
    using PanelFactory = QethGames::Utils::Factory<kiln::Node*>;

    // Autoreleased; null when init fails.
    [[nodiscard]] static MessageLayer* create(PanelFactory panelFactory);

    void OnLoad() override;
    // A position outside the four holders shows no panel; a factory that builds nothing leaves none.
    void SetMessage(std::string key, MsgPosition position, MessageType type, MessageBtnStyle style);
    void ShowMessage(std::string key, MsgPosition position, MessageType type, MessageBtnStyle style);
    void Show() override;
    void Hide(std::function<void()> onHidden) override;
    void SetConfirmAction(const std::function<void()>& action);

    kiln::Node* GetPanel() const { return panel_.Get(); }
    bool IsShown() const { return shown_; }

private:
    explicit MessageLayer(PanelFactory panelFactory) : panelFactory_(std::move(panelFactory)) {}

    PanelFactory panelFactory_;
    kiln::Node* holders_[4] = {};
    NodeHandle<kiln::Node> panel_;
    bool shown_ = false;
    std::function<void()> confirmAction_;
};

// Fills the speech panel: the text of the key from the tutorial's texts, the player's portrait, the
// confirm button and press hint by style, and the look by type.
class DialogPanelComponent : public QethGames::Kiln::Component<DialogPanelComponent>,
                             public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when init fails. Either may be null: the panel then shows an empty text or keeps
    // its portrait.
    [[nodiscard]] static DialogPanelComponent* Create(std::shared_ptr<Context> context,
                                                      std::shared_ptr<FullVersion::PortraitValue> portrait);

    void OnLoad() override;
    void Set(const std::string& key, MessageType type, MessageBtnStyle style);
    void Set(const std::function<void()>& onConfirm);

    kiln::ui::Text* GetText() const { return text_; }
    kiln::ui::Widget* GetConfirmButton() const { return confirmButton_; }
    kiln::Node* GetPressHint() const { return pressHint_; }

private:
    DialogPanelComponent(std::shared_ptr<Context> context,
                         std::shared_ptr<FullVersion::PortraitValue> portrait);

    std::shared_ptr<Context> context_;
    kiln::ui::Text* text_ = nullptr;
    kiln::ui::Widget* confirmButton_ = nullptr;
    kiln::Node* pressHint_ = nullptr;
    kiln::Node* character_ = nullptr;
    std::shared_ptr<FullVersion::PortraitValue> portrait_;
};

// The timeline of a message type, or null for a value outside the enumeration.
const char* GetMessageTypeTimeline(MessageType type);

} // namespace Velmora::TriggerTutorial
