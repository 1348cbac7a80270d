/*
 * Shows the tutorial's speech one panel at a time. ShowMessage has a panel built by the factory,
 * filled by its DialogPanelComponent and placed in a holder, then fades the layer in if it is not
 * already shown; Hide plays the way out and afterwards hides the panel that was leaving. OnLoad
 * must run first, since it finds the holders and the panel's parts that the other methods use. A
 * confirm action is attached to the panel present at the time, so it is set after the message.
 */
#include "game/TriggerTutorial/MessageLayer.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Character/CharacterComponent.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/Kiln/Creation.h"
#include "game/Text/TextLookup.h"
#include "game/TriggerTutorial/Context.h"
#include "game/Tutorial/ScreenControls.h"

#include <cmath>
#include <new>
#include <utility>

namespace Velmora::TriggerTutorial
{

namespace
{
// Indexed by the value of MsgPosition, so both must keep the same order: Job is 3 and picks
// "NodeJob".
constexpr const char* kHolders[4] = {"NodeTop", "NodeBottom", "NodeCenter", "NodeJob"};

// The enumeration can carry any 32-bit number, so the range is checked before it becomes an index:
// 3 gives index 3, while 4 or -1 gives no index.
std::optional<std::size_t> HolderIndex(MsgPosition position)
{
    const auto value = static_cast<std::int32_t>(position);
    if (value < 0 || value > 3)
        return std::nullopt;
    return static_cast<std::size_t>(value);
}

// The panel placed by its "Anchor" point; a panel without content size keeps its anchor.
void AnchorPanel(kiln::Node* panel)
{
    const kiln::Node* anchor = QethGames::Kiln::FindNode(panel, "Anchor");
    const kiln::Size size = panel->getContentSize();
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones, before the division below.
    if (anchor == nullptr || !(size.width > 0.0f) || !(size.height > 0.0f))
        return;
    // Turns the position in points into a fraction of the panel: an "Anchor" at (50, 20) in a
    // panel of 200 by 100 gives the anchor point (0.25, 0.2).
    const kiln::Vec2 point(anchor->getPosition().x / size.width, anchor->getPosition().y / size.height);
    if (std::isfinite(point.x) && std::isfinite(point.y))
        panel->setAnchorPoint(point);
}
} // namespace

const char* GetMessageTypeTimeline(MessageType type)
{
    switch (type)
    {
    case MessageType::Center:
        return "Center";
    case MessageType::Left:
        return "Left";
    case MessageType::LeftBubble:
        return "LeftBubble";
    case MessageType::Shramp:
        return "Shramp";
    }
    return nullptr;
}

MessageLayer* MessageLayer::create(PanelFactory panelFactory)
{
    return Kiln::Initialized(new (std::nothrow) MessageLayer(std::move(panelFactory)));
}

void MessageLayer::OnLoad()
{
    for (std::size_t i = 0; i < 4; ++i)
        holders_[i] = QethGames::Kiln::FindNode(this, kHolders[i]);
    panel_ = nullptr;
}

void MessageLayer::SetMessage(std::string key, MsgPosition position, MessageType type, MessageBtnStyle style)
{
    // All holders are emptied, not just the wanted one, because the previous message may have
    // stood at another position.
    for (kiln::Node* holder : holders_)
        if (holder != nullptr)
            holder->removeAllChildren();
    panel_ = nullptr;
    kiln::Node* panel = panelFactory_();
    if (panel == nullptr)
        return;
    // The message key can also name a timeline of the panel. It is started before the timeline of
    // the message type, which the component's Set starts below.
    if (QethGames::Kiln::HasAnimation(panel, key))
        QethGames::Kiln::PlayAnimation(panel, key, false);
    AnchorPanel(panel);
    if (auto* component = QethGames::Kiln::GetComponent<DialogPanelComponent>(panel))
        component->Set(key, type, style);
    const auto index = HolderIndex(position);
    // The panel is built and filled by now but gets no parent, and panel_ stays null, so later
    // calls find no current panel.
    if (!index || holders_[*index] == nullptr)
        return;
    holders_[*index]->addChild(panel);
    panel_ = panel;
}

// While the layer is shown, a further message swaps the panel without playing "Show" again.
void MessageLayer::ShowMessage(std::string key, MsgPosition position, MessageType type, MessageBtnStyle style)
{
    SetMessage(std::move(key), position, type, style);
    if (!shown_)
        Show();
}

void MessageLayer::Show()
{
    if (shown_)
        return;
    QethGames::Kiln::PlayAnimation(this, "Show", false);
    shown_ = true;
}

// Hiding a layer that is not shown returns at once and does not call onHidden, so callers cannot
// count on the callback in that case.
void MessageLayer::Hide(std::function<void()> onHidden)
{
    if (!shown_)
        return;
    // Cleared before the timeline ends, so a message that arrives during the fade plays "Show"
    // again.
    shown_ = false;
    // A panel on its way out takes no more taps: the confirm button of a faded message must not catch
    // the taps meant for what lies below it. Once faded it is hidden.
    const NodeHandle<kiln::Node> panel = panel_;
    if (kiln::Node* leaving = panel.Get())
        if (auto* confirm =
                dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(leaving, "ConfirmButton")))
            confirm->setTouchEnabled(false);
    // Captures the leaving panel and not the member: a message shown during the fade puts a new
    // panel into panel_, and that one must stay visible.
    const auto hidden = [panel, onHidden = std::move(onHidden)]
    {
        if (kiln::Node* faded = panel.Get())
            faded->setVisible(false);
        if (onHidden)
            onHidden();
    };
    // Without a "Hide" timeline the callback runs before Hide returns.
    if (!QethGames::Kiln::HasAnimation(this, "Hide"))
    {
        hidden();
        return;
    }
    QethGames::Kiln::PlayAnimationWithCallback(this, "Hide", hidden);
}

void MessageLayer::SetConfirmAction(const std::function<void()>& action)
{
    confirmAction_ = action;
    if (auto* component = QethGames::Kiln::GetComponent<DialogPanelComponent>(panel_.Get()))
        component->Set(action);
}

DialogPanelComponent* DialogPanelComponent::Create(std::shared_ptr<Context> context,
                                                   std::shared_ptr<FullVersion::PortraitValue> portrait)
{
    return Kiln::Initialized(new (std::nothrow)
                                 DialogPanelComponent(std::move(context), std::move(portrait)));
}

DialogPanelComponent::DialogPanelComponent(std::shared_ptr<Context> context,
                                           std::shared_ptr<FullVersion::PortraitValue> portrait)
    : context_(std::move(context)), portrait_(std::move(portrait))
{
}

// A part that is absent or of another type becomes null, and Set skips it.
void DialogPanelComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    text_ = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(owner, "TextDetails"));
    confirmButton_ = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "ConfirmButton"));
    character_ = QethGames::Kiln::FindNode(owner, "Character");
    pressHint_ = QethGames::Kiln::FindNode(owner, "TextPress");
}

void DialogPanelComponent::Set(const std::string& key, MessageType type, MessageBtnStyle style)
{
    if (text_ != nullptr)
        text_->setString(context_ ? std::string(Text::Find(*context_->GetTexts(), key)) : std::string());
    if (auto* character = QethGames::Kiln::GetComponent<CharacterComponent>(character_);
        character && portrait_)
        character->SetPortrait(portrait_->Get());
    const bool withButton = style != MessageBtnStyle::NoButton;
    if (confirmButton_ != nullptr)
        confirmButton_->setVisible(withButton);
    if (pressHint_ != nullptr)
        pressHint_->setVisible(withButton);
    if (const char* timeline = GetMessageTypeTimeline(type))
        QethGames::Kiln::PlayAnimation(getOwner(), timeline, false);
    // Runs last so that the layout takes in the new text and the changed visibility of the button
    // and hint.
    QethGames::Kiln::RunLayoutPass(getOwner());
}

void DialogPanelComponent::Set(const std::function<void()>& onConfirm)
{
    Tutorial::SetClickAction(confirmButton_, onConfirm);
}

} // namespace Velmora::TriggerTutorial
