/*
 * Holds what one item row shows as observable values and connects the row's layout to them. The
 * constructor reads the values for the item id from the game context and wraps each in a proxy.
 * BindNodeLoader registers handlers by name on a loader; as the layout's nodes are loaded, the
 * handlers pass update functions to Bind, along with the values they depend on. Clicks and watched
 * videos come back through Activate or SellTransport, while investment buttons go to the
 * InvestitionContext. Many handlers capture the context as a raw pointer, so it has to live as
 * long as the nodes that use it.
 */
#include "game/ItemsScene/ItemContext.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/InvestitionContext.h"
#include "game/Game/Transport.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/ItemsScene/Sections.h"
#include "game/ItemsScene/Settings.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/ShaderComponents.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Settings/Library.h"

#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

using QethGames::KilnStudio::NodeLoader;
using QethGames::Utils::Value;
using Row::Bind;
using Row::ValueOf;

// Calls make at once and keeps only its result, which is why the constructor's lambdas can capture
// their arguments by reference.
template <class T, class Make> std::shared_ptr<Utils::ValueProxy<T>> ProxyOf(const Make& make)
{
    return std::make_shared<Utils::ValueProxy<T>>(make());
}

QethGames::Utils::Value<Parameter> BuffOf(const std::shared_ptr<GameContext>& context, std::string_view id)
{
    return context->application->settings->GetBuffValue(id, context->GetAge());
}

// Shown exactly while the value passes the test.
template <class Test>
void BindVisibility(kiln::Node* node, const QethGames::Utils::Value<int>& value, Test test)
{
    // The value is both captured, so that the update can read it later, and passed to Bind as the
    // thing to observe; leaving out the second would drop the link to its changes.
    Bind(
        node, [node, value, test] { node->setVisible(test(value.Get())); }, value);
}

// The handlers registered here all act on the one context given, so layouts loaded through this
// loader show and activate that row's item.
void RegisterButtons(ItemContext* context, NodeLoader& loader)
{
    loader.RegisterHandler<kiln::ui::Widget>(
        "ActivateButton", [context](kiln::ui::Widget* widget, std::string_view, std::string_view)
        { widget->addClickEventListener([context](kiln::Ref*) { context->Activate(); }); });
    // A watched video activates the row while its button still exists; the pending video holds nothing of
    // the row or the model.
    loader.RegisterHandler<kiln::ui::Widget>(
        "ActivateAdsButton",
        [context](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            // Without an ads context the button stays in the layout but gets no action.
            if (!context->adsContext)
                return;
            std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> button =
                QethGames::Kiln::GetWeakReference(widget);
            // The context is a raw pointer that does not keep the row alive, so the button's weak
            // reference is tested before the context is touched.
            auto activate = [button, context]
            {
                if (!button.expired())
                    context->Activate();
            };
            // The ads context may give no component, in which case the button is left as it is.
            if (kiln::Component* component =
                    context->adsContext->CreateActionAdsComponent(context->itemId, std::move(activate)))
                (void)widget->addComponent(component);
        });
    loader.RegisterHandler<kiln::ui::Widget>(
        "TransportSellButton",
        [context](kiln::ui::Widget* widget, std::string_view, std::string_view) {
            widget->addClickEventListener([context](kiln::Ref*) { context->SellTransport(context->itemId); });
        });
    loader.RegisterHandler<kiln::ui::Widget>(
        "Item",
        [context](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            // A widget without an ItemComponent binds nothing. The update looks the component up
            // again instead of keeping a pointer to it, so it copes with one that has gone in the
            // meantime.
            if (QethGames::Kiln::GetComponent<Kiln::ItemComponent>(widget) == nullptr)
                return;
            Bind(widget,
                 [widget, id = context->itemId]
                 {
                     if (auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(widget))
                         item->Set(id);
                 });
        });
    loader.RegisterHandler(
        "ItemIcon",
        [context](kiln::Node* node, std::string_view, std::string_view argument)
        {
            const ApplicationContext& screen = Row::ScreenOf(context);
            // The argument Dialog selects the larger dialog's atlas set; any other argument, an
            // empty one included, selects the row's.
            auto atlas = argument == "Dialog" ? screen.GetDialogAtlas(context->itemId)
                                              : screen.GetRowAtlas(context->itemId);
            // No atlas (an id without section): no image, the layout's picture stays.
            if (atlas)
            {
                if (Kiln::ImageComponent* image = Kiln::ImageComponent::Create(std::move(atlas)))
                    (void)node->addComponent(image);
            }
            // This is the only value given to Bind below. The portrait is read inside the update,
            // so each run builds the icon name from the portrait of that moment.
            const Value<bool> visible = ValueOf(context->visibilityValue);
            Bind(
                node,
                [node, context, visible]
                {
                    const bool shown = visible.Get();
                    if (auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(node))
                    {
                        const Portrait portrait = context->gameContext->GetPortrait().Get();
                        // The icon depends on the portrait's model and the category as well as on
                        // the id, so one item can have different pictures for different portraits.
                        item->Set(GetItemIconName(portrait.model, context->itemId,
                                                  static_cast<ItemCategory>(context->category)));
                    }
                    // The shader works the opposite way to visibility: it is switched on for an
                    // item that is not visible and off for one that is.
                    if (auto* shader = QethGames::Kiln::GetComponent<Kiln::ColorShaderComponent>(node))
                        shader->SetEnabled(!shown);
                },
                visible);
        });
    // A progress of 0 hides the panel and 1 or more shows it.
    loader.RegisterHandler(
        "ProgressPanel", [context](kiln::Node* node, std::string_view, std::string_view)
        { BindVisibility(node, ValueOf(context->progressValue), [](int v) { return v > 0; }); });
    loader.RegisterHandler(
        "JobProgressPanel", [context](kiln::Node* node, std::string_view, std::string_view)
        { BindVisibility(node, ValueOf(context->jobProgressValue), [](int v) { return v > 0; }); });
    loader.RegisterHandler("JobSpeedupPanel",
                           [context](kiln::Node* node, std::string_view, std::string_view argument)
                           {
                               // A non-zero argument shows the node during job progress and zero
                               // shows it otherwise, so two nodes can take turns. At progress 3
                               // the first kind is visible and the second hidden; at progress 0 it
                               // is the reverse.
                               const bool inProgress = KilnStudio::ParseIntArgument(argument) != 0;
                               BindVisibility(node, ValueOf(context->jobProgressValue),
                                              [inProgress](int v) { return inProgress ? v > 0 : v < 1; });
                           });
}

} // namespace

// The context parameter is moved into gameContext, and the lambdas read that member, so
// gameContext must be declared ahead of the values. Each value is fetched for the id once, here;
// later changes arrive through the proxies.
ItemContext::ItemContext(std::shared_ptr<GameContext> context, std::string_view id, int category_,
                         std::shared_ptr<FullVersion::AdsContext> ads, ActivateFunction activate)
    : category(category_), adsContext(std::move(ads)), gameContext(std::move(context)),
      buffValue(ProxyOf<Parameter>([&] { return BuffOf(gameContext, id); })),
      priceValue(ProxyOf<Pricing>([&] { return gameContext->GetPrice(id); })),
      stateValue(ProxyOf<State>([&] { return gameContext->GetState(id); })),
      progressValue(ProxyOf<int>([&] { return gameContext->GetProgress(id); })),
      jobProgressValue(ProxyOf<int>([&] { return gameContext->GetJobProgress(id); })),
      cooldownValue(ProxyOf<int>([&] { return gameContext->GetCooldown(id); })),
      visibilityValue(ProxyOf<bool>([&] { return gameContext->GetVisibility(id); })), itemId(id),
      onActivate(std::move(activate))
{
}

ItemContext::~ItemContext() = default;

// The game context is checked before construction because the constructor dereferences it for
// every value. The check also has to precede the move, which empties the parameter.
ItemContext* ItemContext::Create(std::shared_ptr<GameContext> gameContext, std::string_view id, int category,
                                 std::shared_ptr<FullVersion::AdsContext> adsContext,
                                 ActivateFunction onActivate)
{
    (void)RequireGameContext(gameContext);
    return Kiln::Initialized(new (std::nothrow) ItemContext(std::move(gameContext), id, category,
                                                            std::move(adsContext), std::move(onActivate)));
}

// Registers on the given loader and returns the caller's own reference, so the result must not be
// kept longer than the shared_ptr passed in. With a null context or loader nothing is registered
// and the loader comes back unchanged.
const std::shared_ptr<NodeLoader>& ItemContext::BindNodeLoader(ItemContext* context,
                                                               const std::shared_ptr<NodeLoader>& loader)
{
    if (context == nullptr || !loader)
        return loader;
    RegisterButtons(context, *loader);
    RegisterRowLabels(context, *loader);
    RegisterRowDecorations(context, *loader);
    return BindNodeInvestitionLoader(context, loader);
}

// Can be called without BindNodeLoader, for layouts that need only the investment handlers, and
// therefore repeats the null checks.
const std::shared_ptr<NodeLoader>&
ItemContext::BindNodeInvestitionLoader(ItemContext* context, const std::shared_ptr<NodeLoader>& loader)
{
    if (context == nullptr || !loader)
        return loader;
    const std::shared_ptr<FullVersion::InvestitionContext> investments = context->gameContext->investments;
    const std::shared_ptr<TextContext> texts = Row::ScreenOf(context).texts;
    // Each handler finds the row's entry when it runs; an id without entry, or a game context without
    // investments, binds nothing.
    auto entryOf = [investments, id = context->itemId]() -> const FullVersion::InvestitionEntry*
    { return investments ? investments->Find(id) : nullptr; };

    loader->RegisterHandler<kiln::ui::Widget>(
        "InvestitionActivateButton",
        [investments, id = context->itemId](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            // The entry is looked for when the button loads, so a button whose id has no entry
            // then gets no click listener.
            if (!investments || investments->Find(id) == nullptr)
                return;
            // The listener holds the investments weakly, so a button does not prolong their life,
            // and a click after they are gone does nothing.
            std::weak_ptr<FullVersion::InvestitionContext> weak = investments;
            widget->addClickEventListener(
                [weak, id](kiln::Ref*)
                {
                    if (auto locked = weak.lock())
                        locked->Activate(id);
                });
        });
    loader->RegisterHandler<kiln::ui::Text>(
        "InvestitionPriceLabel",
        [investments, entryOf](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            if (const FullVersion::InvestitionEntry* entry = entryOf())
            {
                // This label shows the entry's income, while the price goes to
                // InvestitionCostLabel. The text is made once when the label loads: an income
                // formatted as 50 is shown as +50.
                const std::string text = "+" + investments->FormatStats(entry->income);
                Bind(label, [label, text] { label->setString(text); });
            }
        });
    loader->RegisterHandler<kiln::ui::Text>(
        "InvestitionCostLabel",
        [texts, entryOf](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            const FullVersion::InvestitionEntry* entry = entryOf();
            // The formatter is a callable that may be empty, and calling it then would fail, so
            // the label keeps the layout's text.
            if (entry == nullptr || !texts->FormatCoins)
                return;
            const std::string text = texts->FormatCoins(entry->price);
            Bind(label, [label, text] { label->setString(text); });
        });
    // Argument 1: shown while the player owns the row's premium product; any other: while not.
    loader->RegisterHandler(
        "PremiumOwned",
        [context](kiln::Node* node, std::string_view, std::string_view argument)
        {
            const Value<bool> owned = context->gameContext->IsPremiumOwned(context->itemId);
            // Comparing with the flag lets one handler serve both cases: for an owned product,
            // argument 1 shows the node and argument 0 hides it.
            const bool when = KilnStudio::ParseIntArgument(argument) == 1;
            Bind(
                node, [node, owned, when] { node->setVisible(owned.Get() == when); }, owned);
        });
    loader->RegisterHandler("IsInvestitionFree",
                            [entryOf](kiln::Node* node, std::string_view, std::string_view argument)
                            {
                                const FullVersion::InvestitionEntry* entry = entryOf();
                                if (entry == nullptr)
                                    return;
                                // The price is read once as the node loads and is not observed. At
                                // price 0 a node with argument 1 is shown and one with another
                                // argument hidden; at price 200 it is the other way round. Without
                                // an entry the node keeps its visibility.
                                const long long cost = entry->price.Get();
                                node->setVisible(KilnStudio::ParseIntArgument(argument) == 1 ? cost == 0
                                                                                             : cost > 0);
                            });
    return loader;
}

bool ItemContext::IsAdsItem() const
{
    return Row::ScreenOf(this).library->IsAdsItem(itemId);
}

// Removing goes through the game's transport, which may be absent. The layout pass at the end runs
// even if nothing was sold.
void ItemContext::SellTransport(const std::string& id)
{
    const std::shared_ptr<Game::ITransport>& transport = gameContext->transport;
    // Only an owned transport is sold back.
    if (transport && transport->Contains(id))
        transport->Remove(id);
    QethGames::Kiln::RunLayoutPass(getOwner());
}

// Gives 0 coins without a transport service. Ownership is not tested here, unlike in
// SellTransport.
Coins ItemContext::GetTransportRefund(std::string_view id) const
{
    const std::shared_ptr<Game::ITransport>& transport = gameContext->transport;
    return transport ? transport->GetRefund(std::string(id)) : Coins{0};
}

void ItemContext::Activate() const
{
    if (!onActivate)
        return;
    kiln::Node* owner = getOwner();
    // A context that is not attached to a node has no owner, and the action is then called with a
    // null node, so it has to accept one. The id is passed in either case.
    onActivate(owner != nullptr ? QethGames::Kiln::FindNode(owner, "Content") : nullptr, itemId);
}

} // namespace Velmora::ItemsScene
