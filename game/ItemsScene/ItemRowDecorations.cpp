// The row's transport sale state, hint and wish badges, requirements and colours.
#include "engine/ui/Text.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/Transport.h"
#include "game/ItemsScene/HintDetector.h"
#include "game/ItemsScene/RequirementsPanelComponent.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/ItemsScene/Sections.h"
#include "game/ItemsScene/Settings.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Kiln/ShaderComponents.h"
#include "game/Settings/Library.h"
#include "game/Utils/ValueDispatcher.h"
#include "game/WishesSystem/Wishes.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

using QethGames::KilnStudio::NodeLoader;
using QethGames::Utils::Value;
using Row::Bind;
using Row::ValueOf;

// Whether the career hint points at one id: notifies whenever the detector tells its handlers.
class HintedValue : public Utils::ValueDispatcher, public FullVersion::IHintHandler
{
public:
    // Passes this to the detector as a plain pointer, so the object has to stay at one address
    // until the destructor takes it off the list again. The detector is used at once without a
    // test, so callers check for null first, as the hint badge handler does.
    HintedValue(std::shared_ptr<FullVersion::HintDetector> detector, std::string id)
        : detector_(std::move(detector)), id_(std::move(id))
    {
        detector_->AddHandler(this);
    }
    // The shared pointer held below keeps the detector alive until this removal has run.
    ~HintedValue() override { detector_->RemoveHandler(this); }
    // A copy would not be registered itself, yet its destructor would still call RemoveHandler;
    // hence no copies.
    HintedValue(const HintedValue&) = delete;
    HintedValue& operator=(const HintedValue&) = delete;

    // The hint's required level is this item's, and the player lacks it.
    bool Get() const
    {
        // Compares levels before asking for the hint. With the item at index 2 and the required
        // index 2 the detector is asked whether the item is hinted; with the item at 1 and 2
        // required the answer is false without asking.
        return detector_->GetItemIndex(id_) == detector_->GetRequiredIndex(id_) &&
               detector_->IsItemHinted(id_);
    }
    // Passes the change on without comparing old and new answers, so handlers may be told although
    // Get returns the same as before.
    void OnHintChanged(FullVersion::HintDetector&) override { Notify(); }

private:
    std::shared_ptr<FullVersion::HintDetector> detector_;
    std::string id_;
};

// Whether the first open wish of a kind names one id: notifies whenever the wishes may have changed.
class WishedValue final : public QethGames::Utils::IValueDispatcher
{
public:
    // The wishes must not be null: the methods below use the pointer without a test.
    WishedValue(std::shared_ptr<WishesSystem::Context> wishes, std::optional<int> kind, std::string id)
        : wishes_(std::move(wishes)), kind_(kind), id_(std::move(id))
    {
    }

    // Keeps no handler list of its own: the handler goes straight to the wishes' update dispatcher
    // and hears of wish updates in general, not just those about this id. Without a dispatcher the
    // call does nothing.
    void AddHandler(QethGames::Utils::IValueHandler* handler) override
    {
        if (const std::shared_ptr<WishesSystem::UpdateDispatcher>& dispatcher = wishes_->GetDispatcher())
            dispatcher->AddHandler(handler);
    }
    // Asks for the dispatcher anew, so a handler is found only if this is the same dispatcher it
    // was added to.
    void RemoveHandler(QethGames::Utils::IValueHandler* handler) override
    {
        if (const std::shared_ptr<WishesSystem::UpdateDispatcher>& dispatcher = wishes_->GetDispatcher())
            dispatcher->RemoveHandler(handler);
    }
    bool Get() const
    {
        // No wish for a category without a wish kind. The wishes' library is made with them.
        if (!kind_)
            return false;
        const WishesSystem::Entry* wish = wishes_->GetLibrary()->FindFulfilled(*kind_);
        // Only the one entry returned for the kind is compared; a null entry reads as not wished.
        return wish != nullptr && wish->name == id_;
    }

private:
    std::shared_ptr<WishesSystem::Context> wishes_;
    // Empty when the item's category has no wish kind; Get is then false without a look into the
    // library.
    std::optional<int> kind_;
    std::string id_;
};

// Goes from item id to section to category. An id the screen's settings know no section for gives
// an empty result, on which the colour handlers leave the node untouched.
std::optional<ItemCategory> CategoryOf(const ItemContext* context)
{
    const std::optional<Section> section = Row::ScreenOf(context).settings->GetSection(context->itemId);
    if (!section)
        return std::nullopt;
    return ToCategory(*section);
}

// The context is captured as a plain pointer by the handlers and the updates they bind, so it has
// to outlive both.
void RegisterTransport(ItemContext* context, NodeLoader& loader)
{
    const Value<State> state = ValueOf(context->stateValue);
    // The animation update never reads the balance. It is listed beside the state so that a change
    // of money also makes the update check again whether the transport is owned.
    const Value<GameContext::Balance> balance = context->gameContext->GetBalance();
    loader.RegisterHandler("TransportStateAnimation",
                           [context, state, balance](kiln::Node* node, std::string_view, std::string_view)
                           {
                               Bind(
                                   node,
                                   [node, context, state]
                                   {
                                       const State current = state.Get();
                                       // Read again in each update instead of being captured, so a
                                       // transport set or cleared after loading is taken into
                                       // account. A null one counts as not owned.
                                       const std::shared_ptr<Game::ITransport>& transport =
                                           context->gameContext->transport;
                                       const bool owned = transport && transport->Contains(context->itemId);
                                       // An owned item that is Locked plays "Sell"; an owned item
                                       // that is Active, or one that is not owned, plays the
                                       // animation named after its state.
                                       const bool played = current != State::Active && owned
                                                               ? Row::Play(node, "Sell")
                                                               : Row::Play(node, ToString(current));
                                       // The layout pass follows only when Play reports success;
                                       // without a new animation the row's layout is left alone.
                                       if (played)
                                           QethGames::Kiln::RunLayoutPass(node);
                                   },
                                   state, balance);
                           });
    const std::shared_ptr<TextContext> texts = Row::ScreenOf(context).texts;
    loader.RegisterHandler<kiln::ui::Text>(
        "TransportSellLabel",
        [context, texts, state](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            // Tested when a node is loaded, not at registration. Without a formatter the label
            // keeps the text from the layout.
            if (!texts->FormatCoins)
                return;
            Bind(
                label,
                [label, context, format = texts->FormatCoins]
                {
                    // The refund is asked for in each update, so the amount shown is the one valid
                    // at the last state change, not the one at loading.
                    label->setString(format(context->GetTransportRefund(context->itemId)));
                    QethGames::Kiln::RunLayoutPass(label->getParent());
                },
                state);
        });
}

// The three handlers look up what they need when their node is loaded, so the detector and the
// wishes need not exist yet when this runs.
void RegisterBadges(ItemContext* context, NodeLoader& loader)
{
    loader.RegisterHandler(
        "BadgeHintItem",
        [context](kiln::Node* node, std::string_view, std::string_view)
        {
            std::shared_ptr<FullVersion::HintDetector> detector = context->gameContext->GetHintDetector();
            // Without a detector the node keeps the visibility the layout gave it, unlike the wish
            // badge, which is switched off explicitly.
            if (!detector)
                return;
            const Value<bool> hinted(std::make_shared<HintedValue>(std::move(detector), context->itemId));
            Bind(
                node, [node, hinted] { node->setVisible(hinted.Get()); }, hinted);
        });
    // Without the wishes no wish names an item: the badge is off.
    loader.RegisterHandler(
        "BadgeWishItem",
        [context](kiln::Node* node, std::string_view, std::string_view)
        {
            std::shared_ptr<WishesSystem::Context> wishes = context->gameContext->GetWishes();
            // Ends up empty in three cases: no wishes, wishes without items, or an id the items do
            // not know. All three hide the badge below.
            const std::optional<ItemCategory> category =
                wishes && wishes->GetItems() ? wishes->GetItems()->GetCategory(context->itemId)
                                             : std::nullopt;
            if (!category)
            {
                node->setVisible(false);
                return;
            }
            // Garage rows keep the layout's look.
            if (static_cast<int>(*category) > 10)
                return;
            // Only categories numbered 10 or lower get here, which is what the cast to
            // PropertyCategory relies on. A category without an index gives an empty kind, and
            // WishedValue then stays false.
            const std::optional<int> kind =
                WishesSystem::IndexOfCategory(static_cast<PropertyCategory>(*category));
            const Value<bool> wished(std::make_shared<WishedValue>(std::move(wishes), kind, context->itemId));
            Bind(
                node, [node, wished] { node->setVisible(wished.Get()); }, wished);
        });
    loader.RegisterHandler(
        "BindRequirementsSet",
        [context](kiln::Node* node, std::string_view, std::string_view)
        {
            auto* panel = QethGames::Kiln::GetComponent<RequirementsPanelComponent>(node);
            // A node without the panel component is skipped, and nothing is bound to it.
            if (panel == nullptr)
                return;
            // No value is listed here, so the requirements are not tied to any change notice. The
            // settings are captured as their own reference, while the game context is fetched
            // through the row's context when the update runs.
            Bind(node, [panel, context, settings = Row::ScreenOf(context).settings]
                 { panel->Set(settings->GetRequirements(context->itemId, context->gameContext.get())); });
        });
}

// Colours are set directly while the node is loaded and not through Bind, since they depend on the
// item's category and the layout's argument, not on a changing value.
void RegisterColours(ItemContext* context, NodeLoader& loader)
{
    loader.RegisterHandler("ItemColor",
                           [context](kiln::Node* node, std::string_view, std::string_view argument)
                           {
                               const std::optional<ItemCategory> category = CategoryOf(context);
                               const std::optional<ColorRole> role = ParseColorRole(argument);
                               // Both must be known: an id without a category or an argument that
                               // names no role leaves the node's own colour.
                               if (category && role)
                                   node->setColor(GetCategoryColor(*category, static_cast<int>(*role)));
                           });
    loader.RegisterHandler("ItemColorShader",
                           [context](kiln::Node* node, std::string_view, std::string_view)
                           {
                               const std::optional<ItemCategory> category = CategoryOf(context);
                               if (!category)
                                   return;
                               // Create may give null, in which case the node stays without a
                               // shader. The argument is ignored here: the colour is the one for
                               // the DisabledItem role.
                               Kiln::ColorShaderComponent* shader = Kiln::ColorShaderComponent::Create();
                               if (shader == nullptr)
                                   return;
                               shader->SetColor(
                                   GetCategoryColor(*category, static_cast<int>(ColorRole::DisabledItem)));
                               (void)node->addComponent(shader);
                           });
}

} // namespace

// Only registers handlers; nodes are touched later, when the loader calls them. The three groups
// use distinct names, so none replaces a handler of another.
void RegisterRowDecorations(ItemContext* context, NodeLoader& loader)
{
    RegisterTransport(context, loader);
    RegisterBadges(context, loader);
    RegisterColours(context, loader);
}

} // namespace Velmora::ItemsScene
