/*
 * Builds the store screen from its layout and ties the names in that layout to native code. The
 * constructor makes a child loader and runs both binding steps on it; Create then lets that loader
 * build the layout, and the handlers attach components or click listeners to the nodes they are
 * given. The basic step needs only the context and covers purchases and product cells, while the
 * full step runs it first and adds the list, the cells, the tab bar and the daily bonus. The
 * screen's own handlers lock weak pointers when they run, so a service that has gone leaves its
 * node without that behaviour.
 */
#include "game/StoreScene/LayerFactory.h"

#include <new>
#include <string>
#include <utility>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/List.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Kiln/ValueBinder.h"
#include "game/StoreScene/Cells.h"
#include "game/StoreScene/ContainerSources.h"
#include "game/StoreScene/SectionSwitcher.h"
#include "game/StoreScene/TextContext.h"

namespace Velmora::StoreScene
{
namespace
{

using QethGames::KilnStudio::NodeLoader;

// Adds the component the handler made; a component that could not be made adds nothing.
void Attach(kiln::Node* node, kiln::Component* component)
{
    // The result of addComponent is dropped, so a caller that depends on the component really
    // being on the node has to add it itself, as the "SectionSwitcher" handler does.
    if (node != nullptr && component != nullptr)
        (void)node->addComponent(component);
}

const Context& RequireContext(const std::shared_ptr<Context>& context)
{
    // A null context ends in FullVersion::MissingService here, before any handler has been
    // registered.
    return FullVersion::Require(context, "StoreScene", "store context");
}

// Node factory behind the name "List". It is stored in the loader, so it holds the sources weakly
// and does not prolong their life; once they have gone, List::Create is handed a null pointer.
struct ListMaker
{
    std::weak_ptr<ContainerSources> sources;
    kiln::Node* Create() const { return Kiln::List::Create(sources.lock()); }
};

// A formatter component over the store texts' formatter of that kind; none once the store's context is
// gone.
template <class Value, class Pick>
QethGames::KilnStudio::Context::Handler FormatterHandler(std::weak_ptr<Context> context, Pick pick)
{
    // The context is locked anew for each node, and pick then chooses the formatter from its
    // texts, for example the hours formatter for "StoreHoursFormat".
    return [context, pick](kiln::Node* node, std::string_view, std::string_view)
    {
        if (const std::shared_ptr<Context> owner = context.lock())
            Attach(node, Kiln::FormatterComponent<Value>::Create(pick(*owner->GetTextContext())));
    };
}

// A cell component over the store's context and, for its description lines, the loader that binds it;
// none once either is gone.
template <class Make>
QethGames::KilnStudio::Context::Handler CellHandler(std::weak_ptr<Context> context,
                                                    std::weak_ptr<NodeLoader> loader, Make make)
{
    return [context, loader, make](kiln::Node* node, std::string_view, std::string_view)
    {
        // Both pointers are locked before the test and held until the component is made, so
        // neither object can go away between the check and its use.
        const std::shared_ptr<Context> owner = context.lock();
        const std::shared_ptr<NodeLoader> lines = loader.lock();
        if (owner == nullptr || lines == nullptr)
            return;
        // Each cell gets a line factory of its own, over the texts and the loader that the cells
        // share.
        auto factory = std::make_shared<TextItemFactory>(
            FullVersion::Required<TextContext>(owner->GetTextContext(), "StoreScene", "texts"),
            FullVersion::Required<NodeLoader>(lines, "StoreScene", "loader"));
        Attach(node, make(FullVersion::Required<Context>(owner, "StoreScene", "store context"),
                          FullVersion::Required<TextItemFactory>(std::move(factory), "StoreScene", "lines")));
    };
}

} // namespace

// ---- Header text ----------------------------------------------------------------------------------------

TextPlaceholderComponent* TextPlaceholderComponent::Create(FullVersion::Required<TextContext> texts)
{
    return Kiln::Initialized(new (std::nothrow) TextPlaceholderComponent(std::move(texts)));
}

void TextPlaceholderComponent::SetText(std::string_view key)
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    // A missing node and a node that is not a text both give null here, and the call then changes
    // nothing.
    if (auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(owner, "PlaceholderText")))
        label->setString(texts_->GetText(key));
}

// ---- Factory --------------------------------------------------------------------------------------------

LayerFactory::LayerFactory(const std::shared_ptr<Context>& context,
                           std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> launcher,
                           const std::shared_ptr<NodeLoader>& parent)
    : loader_(std::make_shared<NodeLoader>(FullVersion::Require(parent, "StoreScene", "loader"))),
      context_(context, "StoreScene", "store context"), launcher_(std::move(launcher))
{
    // The members are set by now, and a null context or parent has already thrown. The full step's
    // handlers take the launcher weakly, so launcher_ is what keeps it within their reach for as
    // long as the factory lives.
    BindNodeLoader(context_, launcher_, loader_);
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    return loader_->Create(kLayerLayout, size);
}

kiln::Node* LayerFactory::Create(int tab, const kiln::Vec2& size) const
{
    kiln::Node* root = Create(size);
    // A layout without a switcher on its root is returned as it was built, at its top.
    if (auto* switcher = QethGames::Kiln::GetComponent<SectionSwitcher>(root))
        switcher->SelectTab(tab, false);
    return root;
}

void LayerFactory::BindNodeLoader(const std::shared_ptr<Context>& context, NodeLoader& loader)
{
    // The lambdas below capture the shared pointer by copy, although this is a reference. The
    // purchase handlers and their click listeners therefore share ownership of the store and go on
    // working after the context has gone.
    const std::shared_ptr<Store>& store = RequireContext(context).GetStore();
    // Without a catalogue no product shows as purchased by it.
    const std::shared_ptr<Velmora::Store::PremiumItemsCatalog> catalog = context->GetPremiumCatalog();
    loader.RegisterHandler<kiln::ui::Widget>(
        "NoADSButtonPurchase", [store](kiln::ui::Widget* widget, std::string_view, std::string_view)
        { widget->addClickEventListener([store](kiln::Ref*) { store->Purchase("NoADS"); }); });
    // The argument is the product's id as written in the layout: "StoreItem(NoADS)" makes a cell
    // for the product "NoADS".
    loader.RegisterHandler("StoreItem",
                           [store, catalog](kiln::Node* node, std::string_view, std::string_view argument) {
                               Attach(node, ProductComponent::Create({store, "StoreScene", "store"}, catalog,
                                                                     std::string(argument)));
                           });
    loader.RegisterHandler<kiln::ui::Widget>(
        "RestorePurchases", [store](kiln::ui::Widget* widget, std::string_view, std::string_view)
        { widget->addClickEventListener([store](kiln::Ref*) { store->Restore(); }); });
    // The product cell's amount and duration labels.
    const std::weak_ptr<Context> weak = context;
    // The two label handlers need the context's texts and not just its store, so they take the
    // weak pointer and do nothing once the context has gone.
    loader.RegisterHandler<kiln::ui::Text>(
        "StoreHoursFormat",
        FormatterHandler<Hours>(weak, [](const TextContext& texts) { return texts.hoursFormatter; }));
    loader.RegisterHandler<kiln::ui::Text>(
        "StoreCoinsFormat",
        FormatterHandler<Coins>(weak, [](const TextContext& texts) { return texts.GetCoinsFormatter(); }));
}

void LayerFactory::BindNodeLoader(const std::shared_ptr<Context>& context,
                                  const std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher>& launcher,
                                  const std::shared_ptr<NodeLoader>& loader)
{
    // This call comes first because it also checks the context: a null loader or context throws
    // here, before the context is dereferenced on the next line.
    BindNodeLoader(context, FullVersion::Require(loader, "StoreScene", "loader"));
    context->GetListSources()->Init(loader);

    // The handlers are stored in the loader itself, so a strong pointer to it in one of them would
    // form a cycle and the loader would never be freed. The context, the sources and the launcher
    // are held weakly too, which leaves their lifetime to their owners.
    const std::weak_ptr<Context> weakContext = context;
    const std::weak_ptr<NodeLoader> weakLoader = loader;
    const std::weak_ptr<ContainerSources> weakSources = context->GetListSources();
    const std::weak_ptr<DailyBonusScene::DailyBonusSceneLauncher> weakLauncher = launcher;

    loader->RegisterFactory("List", QethGames::KilnStudio::Context::NodeFactory(ListMaker{weakSources}));
    loader->RegisterHandler("StoreItemComponent", CellHandler(weakContext, weakLoader,
                                                              [](auto cell, auto lines) -> kiln::Component* {
                                                                  return StoreItemComponent::Create(
                                                                      std::move(cell), std::move(lines));
                                                              }));
    // The button component needs no description lines, so it skips CellHandler and depends on the
    // context alone.
    loader->RegisterHandler(
        "StoreItemButtonComponent",
        [weakContext](kiln::Node* node, std::string_view, std::string_view)
        {
            if (const std::shared_ptr<Context> owner = weakContext.lock())
                Attach(node, StoreItemButtonComponent::Create({owner, "StoreScene", "store context"}));
        });
    loader->RegisterHandler(
        "StoreInvestitionComponent",
        CellHandler(weakContext, weakLoader,
                    [](auto cell, auto lines) -> kiln::Component*
                    { return StoreInvestitionComponent::Create(std::move(cell), std::move(lines)); }));
    // The atlas is made afresh for each node and handed over to its image component; nothing from
    // the store's context is used, so this handler has no weak pointer to lock.
    loader->RegisterHandler("IconComponent",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                auto atlas = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
                                    kIconPattern, QethGames::Kiln::SpriteAtlas::Create(kIconSheet));
                                Attach(node, Kiln::ImageComponent::Create(std::move(atlas)));
                            });
    loader->RegisterHandler("SectionSwitcher",
                            [weakSources](kiln::Node* node, std::string_view, std::string_view)
                            {
                                const std::shared_ptr<ContainerSources> sources = weakSources.lock();
                                // The switcher and the listener get equal copies of this list, so
                                // a tab index means the same section to both.
                                const std::vector<int> tabs(kTabs.begin(), kTabs.end());
                                SectionSwitcher* switcher = SectionSwitcher::Create(sources, tabs);
                                // The listener keeps a raw pointer to the switcher, so it is made
                                // only once the switcher is on the node. If the switcher cannot be
                                // made or added, the node gets neither.
                                if (switcher == nullptr || !node->addComponent(switcher))
                                    return;
                                Attach(node, SectionListener::Create(switcher, sources, tabs));
                            });
    loader->RegisterHandler<kiln::ui::Widget>(
        "DailyBonusLauncher",
        [weakLauncher](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            // Without a launcher at load time the widget gets no listener and no binder, and its
            // enabled state stays as the layout set it.
            const std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> daily = weakLauncher.lock();
            if (daily == nullptr)
                return;
            // The listener stays with the widget after this handler returns, so it captures the
            // weak pointer and locks it again at each click; capturing the locked one would let
            // the widget keep the launcher alive.
            widget->addClickEventListener(
                [weakLauncher](kiln::Ref*)
                {
                    if (const auto locked = weakLauncher.lock())
                        (void)locked->Create();
                });
            // The binder's callback ignores the value passed to it and reads the active value
            // afresh, so the widget follows the current state.
            const QethGames::Utils::Value<bool> active = DailyBonusScene::GetActiveValue(daily);
            (void)Kiln::AttachValueBinder(
                widget, Kiln::ValueBinder::Create(
                            [widget, active](bool) { widget->setEnabled(active.Get()); }, active));
        });
    // Creating the component only stores the texts; the label keeps its layout text until SetText
    // is called with a key.
    loader->RegisterHandler("TextPlaceholderComponent",
                            [weakContext](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (const std::shared_ptr<Context> owner = weakContext.lock())
                                    Attach(node, TextPlaceholderComponent::Create(
                                                     {owner->GetTextContext(), "StoreScene", "texts"}));
                            });
}

} // namespace Velmora::StoreScene
