/*
 * Shows the tutorial's speech panels one at a time. ShowMessage checks its values, drops the old
 * panel, has the factory build a new one, lets the panel's component fill it and then attaches it
 * under the chosen anchor. The flag shown_ links Show, Hide and the end of the fade, so a message
 * that arrives during a fade survives it. The raw panel pointer is paired with a weak handle, and
 * GetPanel hands it out only while that handle lives.
 */
#include "game/TutorialV3/MessageLayer.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Character/CharacterComponent.h"
#include "game/Tutorial/ScreenControls.h"

namespace Velmora::TutorialV3
{

namespace
{

constexpr kiln::Logger logger{"TUTORIAL"};

template <std::size_t N>
std::optional<std::string_view> Entry(const std::array<std::string_view, N>& table, int index)
{
    // An enum class over int can hold a value with no enumerator, so both ends are tested before
    // indexing. With four entries, 3 gives the last one, while -1 and 4 give none.
    if (index < 0 || index >= static_cast<int>(N))
        return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

// The fraction of the panel's size at which its "Anchor" stands; the middle of an axis the panel has
// no size on.
kiln::Vec2 AnchorOf(kiln::Node* panel)
{
    kiln::Node* anchor = QethGames::Kiln::FindNode(panel, "Anchor");
    if (anchor == nullptr)
        return {0.5f, 0.5f};
    const kiln::Vec2 position = anchor->getPosition();
    const kiln::Size size = panel->getContentSize();
    // An anchor at x 150 in a panel 600 wide gives 0.25. A zero length takes the middle instead of
    // dividing by zero.
    const auto fraction = [](float at, float length) { return length > 0.0f ? at / length : 0.5f; };
    return {fraction(position.x, size.width), fraction(position.y, size.height)};
}

} // namespace

std::optional<std::string_view> AnchorName(MsgPosition position)
{
    return Entry(kMessageAnchors, static_cast<int>(position));
}

std::optional<std::string_view> TypeTimeline(MessageType type)
{
    return Entry(kMessageTimelines, static_cast<int>(type));
}

// The upper bound is the last enumerator, Go; a style added after it is refused until this bound
// moves too.
bool IsValid(MessageBtnStyle style)
{
    const int value = static_cast<int>(style);
    return value >= 0 && value <= static_cast<int>(MessageBtnStyle::Go);
}

// ---- Panel ----------------------------------------------------------------------------------------------

DialogPanelComponent* DialogPanelComponent::Create(RequiredOverlayContext context)
{
    return Kiln::Creation::Make<DialogPanelComponent>(std::move(context));
}

// Looks the nodes up once for later use. A node that is missing or of another class leaves its
// pointer null, and Show then skips that part.
void DialogPanelComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    text_ = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(owner, "TextDetails"));
    confirmButton_ = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "ConfirmButton"));
    character_ = QethGames::Kiln::FindNode(owner, "Character");
}

void DialogPanelComponent::Show(const std::string& key, MessageType type, MessageBtnStyle style)
{
    if (text_ != nullptr)
        text_->setString(context_->Detail(key));
    if (auto* character = QethGames::Kiln::GetComponent<CharacterComponent>(character_))
    {
        // Without a portrait the character keeps the look it has from the layout.
        if (const std::optional<Portrait> portrait = context_->CurrentPortrait())
            character->SetPortrait(*portrait);
    }
    if (confirmButton_ != nullptr)
    {
        confirmButton_->setVisible(style != MessageBtnStyle::None);
        // Only Go rewrites the title. Confirm relies on the panel being newly built, so the
        // layout's own title is still there.
        if (style == MessageBtnStyle::Go)
        {
            if (auto* title =
                    dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(confirmButton_, "Text")))
                title->setString(context_->Localized("Tutorial.Go"));
        }
    }
    if (const std::optional<std::string_view> timeline = TypeTimeline(type))
        QethGames::Kiln::PlayAnimation(getOwner(), *timeline, false);
    // Runs last, after the text, the title and the button's visibility have changed, so the layout
    // is computed from the final content.
    QethGames::Kiln::RunLayoutPass(getOwner());
}

void DialogPanelComponent::Set(const std::function<void()>& action)
{
    Tutorial::SetClickAction(confirmButton_, action);
}

// ---- Message layer --------------------------------------------------------------------------------------

MessageLayer* MessageLayer::create(PanelFactory factory)
{
    return Kiln::Creation::Make<MessageLayer>(std::move(factory));
}

void MessageLayer::OnLoad()
{
    // A missing anchor stays null here without an error; ShowMessage refuses only the messages
    // meant for that position.
    for (std::size_t i = 0; i < kMessageAnchors.size(); ++i)
        anchors_[i] = QethGames::Kiln::FindNode(this, kMessageAnchors[i]);
    panel_ = nullptr;
    panelHandle_.reset();
}

kiln::Node* MessageLayer::GetPanel() const
{
    // The panel can be destroyed along with its anchor, which leaves panel_ dangling, so the
    // handle is asked first.
    return panelHandle_.expired() ? nullptr : panel_;
}

void MessageLayer::Show()
{
    if (shown_)
        return;
    shown_ = true;
    QethGames::Kiln::PlayAnimation(this, "Show", false);
}

void MessageLayer::Hide(std::function<void()> onHidden)
{
    if (!shown_)
        return;
    // Cleared before the animation starts, so that a Show during the fade passes its own guard and
    // sets the flag again.
    shown_ = false;
    // The fade reaches the layer alone; the panel goes once it has played, unless a new one came meanwhile.
    QethGames::Kiln::PlayAnimationWithCallback(this, "Hide",
                                               [this, onHidden = std::move(onHidden)]
                                               {
                                                   // Read when the fade ends, not when it starts. If
                                                   // ShowMessage ran meanwhile, shown_ is true again
                                                   // and the new panel stays, but onHidden is still
                                                   // called.
                                                   if (!shown_)
                                                   {
                                                       for (kiln::Node* anchor : anchors_)
                                                           if (anchor != nullptr)
                                                               anchor->removeAllChildren();
                                                       panel_ = nullptr;
                                                       panelHandle_.reset();
                                                   }
                                                   if (onHidden)
                                                       onHidden();
                                               });
}

void MessageLayer::ShowMessage(const std::string& key, MsgPosition position, MessageType type,
                               MessageBtnStyle style)
{
    const int at = static_cast<int>(position);
    // These checks come before anything is removed, so a message refused here or for its anchor
    // leaves the current panel in place. A panel that fails to load further down is different: the
    // old one is already gone by then.
    KILN_CHECK_RETURN(AnchorName(position) && TypeTimeline(type) && IsValid(style), , logger,
                      "message \"{}\" refused: position {}, type {}, button {}", key, at,
                      static_cast<int>(type), static_cast<int>(style));
    kiln::Node* anchor = anchors_[static_cast<std::size_t>(at)];
    KILN_CHECK_RETURN(anchor != nullptr, , logger, "message \"{}\" refused: no node \"{}\"", key,
                      kMessageAnchors[static_cast<std::size_t>(at)]);
    // Clears every anchor, not just the target, because the previous panel may stand under another
    // one.
    for (kiln::Node* node : anchors_)
        if (node != nullptr)
            node->removeAllChildren();
    panel_ = nullptr;
    panelHandle_.reset();
    kiln::Node* panel = factory_ ? factory_() : nullptr;
    KILN_CHECK_RETURN(panel != nullptr, , logger, "message \"{}\" refused: the panel did not load", key);
    panel_ = panel;
    panelHandle_ = QethGames::Kiln::GetWeakReference(panel);
    QethGames::Kiln::PlayAnimation(panel, key, false);
    // Makes the panel's position refer to its "Anchor" node, so that this point lands on the
    // layer's anchor.
    panel->setAnchorPoint(AnchorOf(panel));
    if (auto* component = QethGames::Kiln::GetComponent<DialogPanelComponent>(panel))
        component->Show(key, type, style);
    // Attached after the component has filled it, so the panel does not appear with the layout's
    // placeholder content. The Show that follows does nothing when the layer is already visible,
    // so replacing a panel does not replay the entry animation.
    anchor->addChild(panel);
    Show();
}

void MessageLayer::SetConfirmAction(const std::function<void()>& action)
{
    // Stored even when no panel is up, since HasConfirmAction reads it; an empty action ends that
    // state.
    confirmAction_ = action;
    if (auto* component = QethGames::Kiln::GetComponent<DialogPanelComponent>(GetPanel()))
        component->Set(confirmAction_);
}

} // namespace Velmora::TutorialV3
