/*
 * Shows one message at a time on a layer with two panels, one for its words and icon, one for the
 * control that fits it. BindLoader registers the handlers that attach the panel components to a
 * layout's nodes; the layer's OnLoad looks them up, and either may be absent. Layer::Show(message)
 * fills and opens a closed layer at once, while an open one plays a replace animation and changes
 * its content halfway. Both paths go through Layer::Set. The message's kind decides the control,
 * the icon's animation and whether a picture is loaded.
 */
#include "game/MessageScene/Layer.h"

#include <new>
#include <optional>
#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Character/CharacterComponent.h"
#include "game/Game/CharacterModel.h"
#include "game/Game/SharedResources.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Kiln/ValueBinder.h"
#include "game/MessageScene/Context.h"

namespace Velmora::MessageScene
{

namespace
{

// These numbers index kControls and controls_, so they must keep the order of the names there.
// Health and happiness must also stay the two lowest, because WillReplaceControl recognises the
// pair by "< 2".
constexpr int kHealthControl = 0;
constexpr int kHappinessControl = 1;
constexpr int kItemControl = 2;
constexpr int kWishControl = 3;
constexpr int kDeathYearsControl = 4;

using QethGames::Kiln::SetText;

// The wish jump: the screen of the item's category, nothing for an item the catalogue does not know.
void Jump(const std::shared_ptr<Context>& context, const TransferFunction& transfer, const Message& message)
{
    // An empty std::function throws when called, so a missing transfer ends the jump here.
    if (!context || !transfer)
        return;
    // The category is looked up at the click, not when the button is bound.
    const std::optional<ItemCategory> category = context->GetCategory(message.item);
    if (!category)
        return;
    transfer(GetCategoryLocation(*category));
}

// Clothes are drawn per character model, so their icon name is the model's name followed directly
// by the item's. Other categories use the item's name alone.
std::string MakeIconName(const Portrait& portrait, const std::string& item, ItemCategory category)
{
    if (category == ItemCategory::Clothes)
        return std::string(ToString(portrait.model)) + item;
    return item;
}

} // namespace

int GetControl(std::int32_t kind)
{
    // Kinds 3 to 6 must be settled before the category test below, which would read them as
    // categories: GetKindCategory(3) gives 1, though 3 means a wish here.
    switch (kind)
    {
    case 3:
        return kWishControl;
    case 4:
        return kHealthControl;
    case 5:
        return kHappinessControl;
    case 6:
        return kDeathYearsControl;
    default:
        break;
    }
    // Kind 10, for example, gives category 8, which is Health, as GetWelfareKind adds the same 2.
    // Kinds below 2 give nullopt, which equals no category, so they end at the item control.
    const std::optional<int> category = GetKindCategory(kind);
    if (category == static_cast<int>(ItemCategory::Health))
        return kHealthControl;
    if (category == static_cast<int>(ItemCategory::Happiness))
        return kHappinessControl;
    return kItemControl;
}

// ---- Control panel --------------------------------------------------------------------------------------

ControlPanelComponent* ControlPanelComponent::Create(std::shared_ptr<Context> context,
                                                     TransferFunction transfer)
{
    return Kiln::Initialized(new (std::nothrow)
                                 ControlPanelComponent(std::move(context), std::move(transfer)));
}

ControlPanelComponent::ControlPanelComponent(std::shared_ptr<Context> context, TransferFunction transfer)
    : context_(std::move(context)), transfer_(std::move(transfer))
{
}

void ControlPanelComponent::OnLoad()
{
    // Slot i holds the node of control number i. A name the layout lacks leaves null in its slot,
    // which Set skips.
    for (std::size_t i = 0; i < kControls.size(); ++i)
        controls_[i] = QethGames::Kiln::FindNode(getOwner(), kControls[i]);
}

void ControlPanelComponent::BindWishButton(const Message& message)
{
    // A cast of null is null, so one test covers both a missing button and a node that is not a
    // widget.
    auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(getOwner(), "WishButton"));
    if (button == nullptr)
        return;
    // The listener holds its own copies of the context, the transfer and the message, so a click
    // needs neither this component nor the caller's message.
    button->addClickEventListener([context = context_, transfer = transfer_, message](kiln::Ref*)
                                  { Jump(context, transfer, message); });
}

void ControlPanelComponent::Set(const Message& message)
{
    // The number is recorded even when the layout lacks that control's node, so WillReplaceControl
    // compares kinds of control and not what is visible.
    current_ = GetControl(message.kind);
    hasCurrent_ = true;
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] != nullptr)
            controls_[i]->setVisible(static_cast<int>(i) == current_);
    BindWishButton(message);
}

// Asks about the change without making it: current_ stays as it is until Set runs. The button is
// rebound only on the true path; after false, that too waits for Set.
bool ControlPanelComponent::WillReplaceControl(const Message& message)
{
    const int control = GetControl(message.kind);
    // With health (0) showing, a kind 5 message wants happiness (1): both are below 2, so the
    // answer is false and Set later swaps the two without the control animation. A kind 3 message
    // wants 3 and gives true. Before the first Set there is nothing to compare with, so the answer
    // is true.
    if (hasCurrent_ && (control == current_ || (control < 2 && current_ < 2)))
        return false;
    BindWishButton(message);
    return true;
}

// ---- Message panel --------------------------------------------------------------------------------------

MessagePanelComponent* MessagePanelComponent::Create(std::shared_ptr<Context> context)
{
    return Kiln::Initialized(new (std::nothrow) MessagePanelComponent(std::move(context)));
}

MessagePanelComponent::MessagePanelComponent(std::shared_ptr<Context> context) : context_(std::move(context))
{
}

void MessagePanelComponent::OnLoad()
{
    kiln::Node* panel = getOwner();
    icon_ = QethGames::Kiln::FindNode(panel, "Icon");
    titlePanel_ = QethGames::Kiln::FindNode(panel, "TitlePanel");
    title_ = QethGames::Kiln::FindNode(panel, "TitleLabel");
    message_ = QethGames::Kiln::FindNode(panel, "MessageLabel");
    oneShot_ = false;
}

void MessagePanelComponent::Set(const Message& message)
{
    // An empty title hides the whole title panel; the label then keeps its old text unseen until a
    // message with a title comes.
    if (titlePanel_ != nullptr)
        titlePanel_->setVisible(!message.title.empty());
    if (!message.title.empty())
        SetText(title_, message.title);
    SetText(message_, message.text);
    if (icon_ != nullptr)
        SetIcon(message);
    // The pass comes last because the title's visibility, the texts and the icon may all have
    // changed by then.
    QethGames::Kiln::RunLayoutPass(getOwner());
}

// Works in two stages: the kind picks an animation and perhaps a picture name, then the picture,
// if named, is loaded from the item's atlas. Without a picture node neither stage runs.
void MessagePanelComponent::SetIcon(const Message& message)
{
    const std::shared_ptr<SharedResources> resources = context_ ? context_->GetSharedResources() : nullptr;
    kiln::Node* picture = QethGames::Kiln::FindNode(icon_, "Icon");
    if (picture == nullptr)
        return;
    // The removal comes before the kind is examined, so it also happens for messages that bring no
    // picture of their own.
    picture->removeComponent(QethGames::Kiln::Named<Kiln::ItemComponent>::Key());

    auto play = [](kiln::Node* node, std::string_view name)
    { QethGames::Kiln::PlayAnimation(node, name, false); };
    // Only kinds 2 and 3 can fill this; for the others the animation is the whole change and the
    // method returns before loading an atlas.
    std::optional<std::string> pictureName;
    switch (message.kind)
    {
    case 2:
    case 3:
    {
        const std::optional<ItemCategory> category =
            context_ ? context_->GetCategory(message.item) : std::nullopt;
        // An item of unknown category gets neither animation nor picture.
        if (!category)
            break;
        // A wish for a job shows the "Job" animation alone. A kind 2 message about "Job3" goes on
        // instead, with the "Category" animation and the picture "Job3".
        if (message.kind == 3 && *category == ItemCategory::Job)
        {
            play(icon_, "Job");
            break;
        }
        play(icon_, "Category");
        // A wish uses the plain item name even for clothes; kind 2 adds the model's name through
        // MakeIconName. The context needs no test here, since a category can only have come from
        // it.
        pictureName = message.kind == 3
                          ? message.item
                          : MakeIconName(context_->GetPortrait().Get(), message.item, *category);
        break;
    }
    // The two kinds GetDeathKind gives for health and happiness share one animation.
    case 4:
    case 5:
        play(icon_, "Death");
        break;
    case 1:
        play(icon_, "Money");
        break;
    case 9:
        play(icon_, "Job");
        break;
    case 10:
        play(icon_, "Health");
        break;
    case 11:
        play(icon_, "Happiness");
        break;
    case 6:
        // This animation belongs to the panel itself, not to the icon. The flag makes OnShown play
        // "One" as well, where "Show" would otherwise replace it once the layer has opened.
        play(getOwner(), "One");
        oneShot_ = true;
        break;
    default:
        break;
    }
    if (!pictureName || !resources)
        return;
    // Sheet, folder and name format are all looked up by the item, while the picture is requested
    // by pictureName. For kind 2 clothes the two differ by the model prefix.
    const std::optional<std::string> sheet = resources->GetAtlas(message.item);
    if (!sheet)
        return;
    auto atlas = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
        resources->GetIconFormat(message.item),
        QethGames::Kiln::SpriteAtlas::Create(resources->GetImageFolder(message.item) + *sheet));
    if (Kiln::ImageComponent* image = Kiln::ImageComponent::Create(std::move(atlas)))
    {
        (void)picture->addComponent(image);
        image->Set(*pictureName);
    }
}

void MessagePanelComponent::OnShown()
{
    QethGames::Kiln::PlayAnimation(getOwner(), oneShot_ ? "One" : "Show", false);
}

// ---- Layer ----------------------------------------------------------------------------------------------

Layer* Layer::create()
{
    return Kiln::Initialized(new (std::nothrow) Layer());
}

void Layer::OnLoad()
{
    kiln::Node* message = nullptr;
    kiln::Node* control = nullptr;
    for (kiln::Node* child : getChildren())
    {
        // The first child that contains the name wins; later children are not searched for it.
        if (message == nullptr)
            message = QethGames::Kiln::FindNode(child, "MessagePanel");
        if (control == nullptr)
            control = QethGames::Kiln::FindNode(child, "ControlPanel");
    }
    messagePanel_ = QethGames::Kiln::GetComponent<MessagePanelComponent>(message);
    controlPanel_ = QethGames::Kiln::GetComponent<ControlPanelComponent>(control);
}

void Layer::Set(const Message& message)
{
    if (controlPanel_ != nullptr)
        controlPanel_->Set(message);
    if (messagePanel_ != nullptr)
        messagePanel_->Set(message);
}

void Layer::Show()
{
    if (shown_)
        return;
    // Set before the animation starts, so a second call while the layer is still opening does
    // nothing.
    shown_ = true;
    Scene::PlayThen(
        this, "Show",
        [panel = messagePanel_, weak = std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle>(
                                    QethGames::Kiln::GetWeakReference(this))]
        {
            // The panel is a raw pointer that may outlive its node, so it is used only while the
            // layer still exists.
            if (!weak.expired() && panel != nullptr)
                panel->OnShown();
        });
}

void Layer::Hide(std::function<void()> onHidden)
{
    // A layer that is not shown ignores the call and drops onHidden with it.
    if (!shown_)
        return;
    shown_ = false;
    Scene::PlayThen(this, "Hide", std::move(onHidden));
}

void Layer::Show(const Message& message)
{
    if (!shown_)
    {
        // The content goes on first, so the opening animation already shows the new message.
        Set(message);
        Show();
        return;
    }
    // The question is asked before Set, while current_ still describes the old message; afterwards
    // the controls would always match.
    const std::string_view replace = controlPanel_ != nullptr && controlPanel_->WillReplaceControl(message)
                                         ? "ReplaceControlAndMessage"
                                         : "ReplaceMessage";
    // A layout without the animation keeps a delay of 0 and still changes its content through the
    // action below.
    float delay = 0.0f;
    if (QethGames::Kiln::HasAnimation(this, replace))
    {
        QethGames::Kiln::PlayAnimation(this, replace, false);
        // An animation of 0.6 seconds, for example, changes the content after 0.3.
        delay = QethGames::Kiln::GetAnimationDuration(this, replace) * 0.5f;
    }
    // The message is captured by copy because the caller's reference may be gone when the delay
    // ends. The action runs on this layer, which is what its captured pointer refers to.
    runAction(kiln::Sequence::create(kiln::DelayTime::create(delay),
                                     kiln::CallFunc::create([this, message] { Set(message); }), nullptr));
}

// ---- Vocabulary -----------------------------------------------------------------------------------------

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
BindLoader(std::shared_ptr<Context> context, TransferFunction transfer,
           std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    if (!loader)
        return loader;
    loader->RegisterFactory<Layer>("MessageSceneLayer");
    // The handlers keep shared ownership of the context for as long as the loader holds them.
    loader->RegisterHandler("MessageSceneMessagePanel",
                            [context](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (auto* panel = MessagePanelComponent::Create(context))
                                    (void)node->addComponent(panel);
                            });
    loader->RegisterHandler("MessageSceneControlPanel",
                            [context, transfer](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (auto* panel = ControlPanelComponent::Create(context, transfer))
                                    (void)node->addComponent(panel);
                            });
    loader->RegisterHandler("AlertBgSprite",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // The background is one fixed accommodation picture, the same for
                                // every message, and needs no context.
                                auto atlas = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
                                    GetImageFolder(static_cast<int>(ItemCategory::Accommodation)) + "$0.jpg",
                                    std::make_shared<Kiln::TextureSpriteAtlas>());
                                if (Kiln::ImageComponent* image =
                                        Kiln::ImageComponent::Create(std::move(atlas)))
                                {
                                    (void)node->addComponent(image);
                                    image->Set("PremiumAccommodation2");
                                }
                            });
    loader->RegisterHandler("MessageSceneCharacter",
                            [context](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // Without a context no binder is attached and this handler leaves
                                // the character as it is.
                                if (!context)
                                    return;
                                const QethGames::Utils::Value<Portrait> portrait = context->GetPortrait();
                                // The character component is looked up each time the binder calls,
                                // so a node without one is skipped. The binder is added to the
                                // same node its callback points to.
                                auto* binder = Kiln::ValueBinder::Create(
                                    [node, portrait](bool)
                                    {
                                        if (auto* character =
                                                QethGames::Kiln::GetComponent<CharacterComponent>(node))
                                            character->SetPortrait(portrait.Get());
                                    },
                                    portrait);
                                if (binder != nullptr)
                                    (void)node->addComponent(binder);
                            });
    return loader;
}

} // namespace Velmora::MessageScene
