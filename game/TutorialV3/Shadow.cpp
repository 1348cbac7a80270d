/*
 * Builds the overlay pieces of the tutorial: a full-screen cover with a window around a chosen
 * node, a start panel that presents one message at a time, and a start layer with a character
 * picture. Each looks up its child nodes by name in OnLoad, which has to run before the other
 * methods have anything to work on. A shown flag pairs the Show and Hide animations, so repeated
 * calls do not replay them. The two panels read what they display from an overlay context.
 */
#include "game/TutorialV3/Shadow.h"

#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "game/Character/CharacterComponent.h"
#include "game/Game/CharacterModel.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/SpriteAtlases.h"

namespace Velmora::TutorialV3
{

namespace
{

constexpr kiln::Logger logger{"TUTORIAL"};

// Indexed by the numeric value of StartDialogType, so the order must follow that enum; values 0
// and 4 share the Character timeline.
constexpr std::array<std::string_view, 5> kStartTimelines = {"Character", "Shramp", "ShrampCenter",
                                                             "CharacterStart", "Character"};

void SetPortraitOn(kiln::Node* node, const OverlayContext& context)
{
    auto* character = QethGames::Kiln::GetComponent<CharacterComponent>(node);
    if (character == nullptr)
        return;
    if (const std::optional<Portrait> portrait = context.CurrentPortrait())
        character->SetPortrait(*portrait);
}

// "Show" once until hidden; "Hide" with its callback only while shown.
void ShowOnce(kiln::Node* node, bool& shown)
{
    if (shown)
        return;
    shown = true;
    QethGames::Kiln::PlayAnimation(node, "Show", false);
}

// A call while hidden returns early and drops onHidden without running it. The flag falls when the
// animation starts, not when it ends, so ShowOnce can begin again during the hiding.
void HideOnce(kiln::Node* node, bool& shown, std::function<void()> onHidden)
{
    if (!shown)
        return;
    shown = false;
    QethGames::Kiln::PlayAnimationWithCallback(node, "Hide",
                                               [onHidden = std::move(onHidden)]
                                               {
                                                   if (onHidden)
                                                       onHidden();
                                               });
}

} // namespace

// Guards the table against values outside it: 4 gives the last entry, while -1 and 5 give nullopt,
// which SetMessage refuses.
std::optional<std::string_view> StartDialogTimeline(StartDialogType type)
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(kStartTimelines.size()))
        return std::nullopt;
    return kStartTimelines[static_cast<std::size_t>(index)];
}

// Image names go through the $0.png pattern, so callers pass them without the extension.
std::shared_ptr<QethGames::Kiln::ISpriteAtlas> CreatePictureAtlas()
{
    return std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
        "$0.png", QethGames::Kiln::SpriteAtlas::Create("TutorialGUI.plist"));
}

// ---- Shadow ---------------------------------------------------------------------------------------------

Shadow* Shadow::create()
{
    return Kiln::Initialized(new (std::nothrow) Shadow());
}

void Shadow::OnLoad()
{
    mask_ = QethGames::Kiln::FindNode(this, "Mask");
    light_ = QethGames::Kiln::FindNode(this, "Light");
    fill_ = QethGames::Kiln::FindNode(this, "Fill");
    SetWindow(kiln::Rect::ZERO);
    // Not drawn at all until shown: its cover would cost a full-screen blend every frame.
    setVisible(false);
}

// A window is open only if both sides are above zero; 120 by 0 counts as closed. Open shows Mask
// and Light and hides Fill, closed does the reverse. window_ is stored in both cases, for Follow
// to compare against.
void Shadow::SetWindow(const kiln::Rect& window)
{
    window_ = window;
    const bool open = window.size.width > 0.0f && window.size.height > 0.0f;
    if (mask_ != nullptr)
        mask_->setVisible(open);
    if (light_ != nullptr)
        light_->setVisible(open);
    if (fill_ != nullptr)
        fill_->setVisible(!open);
    if (!open)
        return;
    for (kiln::Node* node : {mask_, light_})
    {
        if (node == nullptr)
            continue;
        node->setContentSize(window.size);
        node->setPosition(window.origin);
    }
    QethGames::Kiln::RunLayoutPass(this);
}

// A null node closes the window into a full cover. The first call also plays Show, while a later
// one only moves the window. Without a Show animation shown_ stays false and the node is not made
// visible.
void Shadow::Set(kiln::Node* node)
{
    kiln::Rect window = kiln::Rect::ZERO;
    // Bounds are taken in the space of Mask's parent, because setPosition in SetWindow works in
    // parent coordinates; Light gets the same numbers.
    kiln::Node* space = mask_ != nullptr ? mask_->getParent() : this;
    if (node != nullptr && space != nullptr)
        window = QethGames::Kiln::GetBoundsIn(node, space);
    SetWindow(window);
    if (!shown_ && QethGames::Kiln::HasAnimation(this, "Show"))
    {
        shown_ = true;
        setVisible(true);
        QethGames::Kiln::PlayAnimationOnTrack(0, this, "Show", false);
    }
}

void Shadow::Follow(kiln::Node* node)
{
    kiln::Node* space = mask_ != nullptr ? mask_->getParent() : this;
    if (!shown_ || node == nullptr || space == nullptr)
        return;
    const kiln::Rect window = QethGames::Kiln::GetBoundsIn(node, space);
    // An unchanged rectangle skips the layout pass that ends SetWindow, so a still target costs
    // only the bounds.
    if (!window.equals(window_))
        SetWindow(window);
}

void Shadow::Hide(std::function<void()> onHidden, bool animated)
{
    // If the shadow is not shown or has no Hide animation, nothing changes and onHidden does not
    // run.
    if (!shown_ || !QethGames::Kiln::HasAnimation(this, "Hide"))
        return;
    shown_ = false;
    if (!animated)
    {
        // Hide takes over track 0 from Show and is moved to its end right away. onHidden runs
        // last, with the window closed and shown_ false, so a Set made from it starts afresh.
        QethGames::Kiln::PlayAnimationOnTrack(0, this, "Hide", false);
        QethGames::Kiln::ShowAnimationEnd(this, "Hide");
        SetWindow(kiln::Rect::ZERO);
        setVisible(false);
        if (onHidden)
            onHidden();
        return;
    }
    // The animation lives on this node, so the callback cannot outlive it.
    QethGames::Kiln::PlayAnimationWithCallback(this, "Hide",
                                               [this, onHidden = std::move(onHidden)]
                                               {
                                                   // Shown again meanwhile: the new window stays.
                                                   if (!shown_)
                                                   {
                                                       SetWindow(kiln::Rect::ZERO);
                                                       setVisible(false);
                                                   }
                                                   if (onHidden)
                                                       onHidden();
                                               });
}

// ---- Start panel ----------------------------------------------------------------------------------------

ShrampLayer* ShrampLayer::create(RequiredOverlayContext context)
{
    return Kiln::Creation::Make<ShrampLayer>(std::move(context));
}

void ShrampLayer::OnLoad()
{
    headText_ = QethGames::Kiln::Find<kiln::ui::Text>(this, "TextHead");
    if (headText_ != nullptr)
        headText_->setString(context_->characterName);
    messageText_ = QethGames::Kiln::Find<kiln::ui::Text>(this, "TextMessage");
    // The listener captures the context and not the layer, and looks at skipStart on the click;
    // while that is empty the button does nothing.
    if (auto* skip = QethGames::Kiln::Find<kiln::ui::Widget>(this, "ButtonSkip"))
        skip->addClickEventListener(
            [context = context_](kiln::Ref*)
            {
                if (context->skipStart)
                    context->skipStart();
            });
    SetPortraitOn(QethGames::Kiln::FindNode(this, "Character"), *context_);
    leaderBoard_ = QethGames::Kiln::FindNode(this, "LeaderBord");
}

void ShrampLayer::Show()
{
    ShowOnce(this, shown_);
}

void ShrampLayer::Hide(std::function<void()> onHidden)
{
    HideOnce(this, shown_, std::move(onHidden));
}

// A type outside the timeline table is refused before anything changes, so the text, the animation
// and the board keep their former state.
void ShrampLayer::SetMessage(const std::string& key, StartDialogType type)
{
    const std::optional<std::string_view> timeline = StartDialogTimeline(type);
    KILN_CHECK_RETURN(timeline.has_value(), , logger, "start panel message \"{}\" refused: type {}", key,
                      static_cast<int>(type));
    if (messageText_ != nullptr)
        messageText_->setString(context_->Detail(key));
    // "Show" first and the presentation on a track of its own, applied after it: a play sets its first
    // frame at once, and the opening's frames would hide the presentation's figures again.
    Show();
    QethGames::Kiln::PlayAnimationOnTrack(1, this, *timeline, false);
    // Set on every message, so a board shown for one goes away with the next of another type.
    if (leaderBoard_ != nullptr)
        leaderBoard_->setVisible(type == StartDialogType::CharacterLeaderBoard);
    QethGames::Kiln::RunLayoutPass(this);
}

// ---- Start layer ----------------------------------------------------------------------------------------

StartLayer* StartLayer::create(RequiredOverlayContext context)
{
    return Kiln::Creation::Make<StartLayer>(std::move(context));
}

void StartLayer::OnLoad()
{
    headText_ = QethGames::Kiln::Find<kiln::ui::Text>(this, "TextHead");
    detailsText_ = QethGames::Kiln::Find<kiln::ui::Text>(this, "TextDetails");
    kiln::Node* picture = QethGames::Kiln::FindNode(this, "Picture");
    if (picture == nullptr)
        return;
    // With no current portrait the picture falls back to the Jordan model; the image name is the
    // model's name followed by _Picture.
    const std::optional<Portrait> portrait = context_->CurrentPortrait();
    const CharacterModel model = portrait ? portrait->model : CharacterModel::Jordan;
    if (Kiln::ImageComponent* image = Kiln::ImageComponent::Create(CreatePictureAtlas()))
    {
        (void)picture->addComponent(image);
        image->Set(std::string(ToString(model)) + "_Picture");
    }
}

void StartLayer::Show()
{
    ShowOnce(this, shown_);
}

void StartLayer::Hide(std::function<void()> onHidden)
{
    HideOnce(this, shown_, std::move(onHidden));
}

} // namespace Velmora::TutorialV3
