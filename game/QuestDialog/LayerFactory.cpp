/*
 * Builds the quest dialog's layer and, when its layout reaches the "List" node, the list with its
 * three sections. The node factory makes a loader for the rows out of the layer's loader,
 * registers the row handlers on it and gets a source whose callbacks load a layout and pass the
 * quest id to its component. The source and the node factory refer to their loaders weakly, while
 * the finished list keeps the rows' loader alive. The context has to exist when the list is built,
 * or no list is made.
 */
#include "game/QuestDialog/LayerFactory.h"

#include <utility>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/RequireModel.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/List.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Kiln/ValueBinder.h"
#include "game/Quantities/Coins.h"
#include "game/QuestDialog/Context.h"
#include "game/QuestDialog/ItemComponents.h"
#include "game/QuestDialog/ListSources.h"
#include "game/QuestDialog/Quest.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/ItemFocus.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::QuestDialog
{

namespace
{

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

// Each call of the handler runs `make` anew, so no two nodes share a component. A null from `make`
// leaves the node as it was.
template <class Component, class Make> QethGames::KilnStudio::Context::Handler Attach(Make make)
{
    return [make = std::move(make)](kiln::Node* node, std::string_view, std::string_view)
    {
        if (Component* component = make())
            (void)node->addComponent(component);
    };
}

// The item layout of a section with its quest told to the item's component.
template <class Component>
QuestItemSourceWithSeparator::ItemCreator ItemCreator(std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader,
                                                      std::string_view layout)
{
    // The layout is captured as a view, so its characters must outlive the source; the literals
    // behind the constexpr Layouts do. Once the loader is gone the result is null.
    return [loader, layout](std::string id, float width) -> kiln::ui::Widget*
    {
        const Loader locked = loader.lock();
        auto* root = locked ? dynamic_cast<kiln::ui::Widget*>(locked->Create(layout, width)) : nullptr;
        // The component exists only after loading has run its handler, so the id comes last. It is
        // looked up on the root node; a layout without it there gives a row with no quest set.
        if (root != nullptr)
            if (auto* component = QethGames::Kiln::GetComponent<Component>(root))
                component->SetQuestId(std::move(id));
        return root;
    };
}

QuestItemSourceWithSeparator::HeaderCreator
HeaderCreator(std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader, std::string_view layout)
{
    return [loader, layout](float width) -> kiln::ui::Widget*
    {
        const Loader locked = loader.lock();
        return locked ? dynamic_cast<kiln::ui::Widget*>(locked->Create(layout, width)) : nullptr;
    };
}

// The details text of a quest id.
struct DetailsPrinter
{
    std::function<std::string(std::string_view)> details;
    // Calling an empty std::function would throw, so an unset one prints as empty text.
    std::string Print(const std::string& id) const { return details ? details(id) : std::string(); }
};

// Reads `quests` alone, not the garage or win lists. With 5 quests, 2 of them consumed, the count
// label is made from 2 and 5.
int ConsumedCount(const Context& context)
{
    int consumed = 0;
    for (const auto& quest : context.quests)
        if (quest && quest->IsConsumed())
            ++consumed;
    return consumed;
}

} // namespace

// The "List" node: the items factory made over a loader of the list's own, used once for the list's
// source and let go; the list keeps the loader its rows load with.
struct LayerFactory::ListMaker
{
    std::weak_ptr<Context> context;
    // Weak because this maker is stored inside the loader it points to; a shared pointer would
    // make that loader keep itself alive.
    std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader;
    Transfer transfer;
    std::string model;
    std::shared_ptr<SceneContext> scenes;
    Localize localize;

    // A child of the layer's loader with the item layouts' handlers, and the items factory over it; null
    // once the context or the loader is gone.
    std::pair<Loader, std::unique_ptr<ItemsFactory>> Items() const
    {
        const std::shared_ptr<Context> lockedContext = context.lock();
        const Loader lockedLoader = loader.lock();
        if (!lockedContext || !lockedLoader)
            return {};
        // A loader per list: the handlers registered on it hold the context by shared pointer, and
        // so go away with the list instead of staying on the layer's loader.
        auto rows = std::make_shared<QethGames::KilnStudio::NodeLoader>(*lockedLoader);
        std::unique_ptr<ItemsFactory> items =
            ItemsFactory::Factory(lockedContext, rows, transfer, model, scenes, localize);
        return {std::move(rows), std::move(items)};
    }

    kiln::Node* Create() const
    {
        auto [rows, items] = Items();
        // Items() returns both parts or neither, so this test covers `items` too.
        if (!rows)
            return nullptr;
        kiln::Node* list = Kiln::List::Create(items->CreateFactory());
        // The source's callbacks hold this loader weakly, and `items`, which shares it, ends with
        // this method. Without this line no row could be made afterwards.
        if (list != nullptr)
            QethGames::Kiln::KeepAlive(list, std::move(rows));
        return list;
    }
};

std::unique_ptr<ItemsFactory> ItemsFactory::Factory(std::shared_ptr<Context> context, Loader loader,
                                                    Transfer transfer, std::string model,
                                                    std::shared_ptr<SceneContext> scenes, Localize localize)
{
    // `loader` must not be null. The reference outlasts the move of the pointer at the end, since
    // the object itself stays where it is.
    QethGames::KilnStudio::NodeLoader& on = *loader;
    // For the win item's handler, which is stored in this same loader; a shared pointer captured
    // there would be an ownership cycle.
    const std::weak_ptr<QethGames::KilnStudio::NodeLoader> weakLoader = loader;
    // "Go" of a regular quest asks the screen it opens to show the quest's target first.
    const PointAt pointAt =
        [weakScenes = std::weak_ptr<SceneContext>(scenes)](Scene::Location location, std::string_view item)
    {
        // Without the scenes or their item focus the request is dropped.
        if (const std::shared_ptr<SceneContext> locked = weakScenes.lock(); locked && locked->itemFocus)
            locked->itemFocus->Ask(location, std::string(item));
    };
    on.RegisterHandler("QuestItemComponent",
                       Attach<QuestItemComponent>(
                           [=] { return QuestItemComponent::Create(context, transfer, localize, pointAt); }));
    on.RegisterHandler("QuestGarageItemComponent",
                       Attach<QuestGarageItemComponent>(
                           [=] { return QuestGarageItemComponent::Create(context, transfer, localize); }));
    on.RegisterHandler("QuestWinItemComponent",
                       Attach<QuestWinItemComponent>(
                           [=] {
                               return QuestWinItemComponent::Create(context, transfer, localize, scenes,
                                                                    weakLoader.lock());
                           }));
    // This handler and the next read their function from the context whenever a node is made, so
    // one set after registration is still used.
    on.RegisterHandler("QuestDescription", Attach<Kiln::FormatterComponent<std::string>>(
                                               [=] {
                                                   return Kiln::FormatterComponent<std::string>::Create(
                                                       DetailsPrinter{context->detailsText});
                                               }));
    on.RegisterHandler("CoinsLabel",
                       Attach<Kiln::FormatterComponent<Coins>>(
                           [=] { return Kiln::FormatterComponent<Coins>::Create(context->coinsFormatter); }));
    on.RegisterHandler("QuestIcon", Attach<QuestImageComponent>(
                                        [=] { return QuestImageComponent::Create(context, model); }));
    on.RegisterHandler("GarageQuestIcon",
                       Attach<Kiln::ImageComponent>(
                           []
                           {
                               return Kiln::ImageComponent::Create(
                                   std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
                                       "$0.png", QethGames::Kiln::SpriteAtlas::Create("IconsGUI.plist")));
                           }));
    on.RegisterHandler("WinQuestIcon", Attach<QuestImageComponent>(
                                           [=] { return QuestImageComponent::Create(context, model); }));
    on.RegisterHandler<kiln::ui::Text>(
        "QuestCountLabel",
        [weak = std::weak_ptr<Context>(context)](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            const std::shared_ptr<Context> locked = weak.lock();
            if (!locked)
                return;
            // The callback ignores its argument and counts again from the context. It keeps the
            // label as a raw pointer, which relies on the binder being that label's own component;
            // do not hand this callback to anything that outlives the label.
            auto* binder = Kiln::ValueBinder::Create(
                [label, weak](bool)
                {
                    if (const std::shared_ptr<Context> current = weak.lock(); current && current->rangeText)
                        label->setString(current->rangeText(ConsumedCount(*current),
                                                            static_cast<int>(current->quests.size())));
                },
                locked->changeValue);
            if (binder != nullptr)
                (void)label->addComponent(binder);
        });
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<ItemsFactory>(new ItemsFactory(std::move(loader), std::move(context)));
}

ItemsFactory::ItemsFactory(Loader loader, std::shared_ptr<Context> context)
    : loader_(std::move(loader)), context_(std::move(context))
{
}

// Each section gets its own copy of its quest list, so a quest added to the context later needs a
// new source, while a quest's consumed state is seen at once because the quests are shared. Only
// the regular list is sorted. With the limits 3, 4 and 2 and a header each, the list starts with
// at most 12 rows.
std::shared_ptr<Kiln::IListItemsSource> ItemsFactory::CreateFactory() const
{
    const std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader = loader_;
    // The last argument is a null pointer that carries only the component's type; it is never
    // read.
    auto section = [&](std::vector<std::shared_ptr<IQuest>> quests, const Layouts& layouts, auto component)
    {
        using Component = std::remove_pointer_t<decltype(component)>;
        return std::make_shared<QuestItemSourceWithSeparator>(
            std::move(quests), ItemCreator<Component>(loader, layouts.item),
            HeaderCreator(loader, layouts.header), layouts.limit);
    };
    return std::make_shared<RefreshDoubleListSource>(
        section(context_->GetSortedQuests(), kRegular, static_cast<QuestItemComponent*>(nullptr)),
        section(context_->garageQuests, kGarage, static_cast<QuestGarageItemComponent*>(nullptr)),
        section(context_->winQuests, kWin, static_cast<QuestWinItemComponent*>(nullptr)),
        context_->dispatcher);
}

// Works on a child of the given loader, or on an empty one if that is null, so the "List"
// registration stays off the caller's loader.
LayerFactory::LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                           const Loader& loader, Transfer transfer, std::string model,
                           std::shared_ptr<SceneContext> scenes, std::shared_ptr<TextContext> text)
    : loader_(loader ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                     : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      presenter_(std::move(presenter))
{
    // Shares ownership of the texts, so copies of this function remain usable after the factory is
    // gone. A key without a text comes back as itself.
    Localize localize = [text = Game::RequireModel(std::move(text), "QuestDialog::LayerFactory", "texts")](
                            std::string_view key)
    { return std::string(text->GetLocalization()->Find(key).value_or(key)); };
    // From here the context is held weakly: someone else has to own it until the list is made. The
    // maker is kept as well as registered, so that MakeItemsLoader can make the rows' loader
    // without building a list.
    list_ = std::make_shared<const ListMaker>(ListMaker{std::move(context), loader_, std::move(transfer),
                                                        std::move(model), std::move(scenes),
                                                        std::move(localize)});
    loader_->RegisterFactory("List", QethGames::KilnStudio::Context::NodeFactory(*list_));
}

LayerFactory::~LayerFactory() = default;

// Registers straight on the given loader, with no child in between. It must not be null, and it
// must still be alive when the "List" node is built.
void LayerFactory::BindNodeLoader(const std::shared_ptr<Context>& context, const Loader& loader,
                                  Transfer transfer, std::string model, std::shared_ptr<SceneContext> scenes,
                                  Localize localize)
{
    loader->RegisterFactory("List", QethGames::KilnStudio::Context::NodeFactory(
                                        ListMaker{context, loader, std::move(transfer), std::move(model),
                                                  std::move(scenes), std::move(localize)}));
}

// The items factory made along with the loader can be dropped at once, as the registered handlers
// hold what they need themselves.
Loader LayerFactory::MakeItemsLoader() const
{
    return list_->Items().first;
}

Loader LayerFactory::MakeInfoLoader() const
{
    return Scene::InfoDialogFactory(presenter_, MakeItemsLoader(),
                                    std::string(QuestWinItemComponent::kInfoLayout))
        .MakeLoader();
}

// The "List" factory refers to `loader_`, not to the child made here, so the rows do not depend on
// the child, which is let go on return. Without a presenter or its layer the layout is loaded at
// size 0 by 0.
kiln::Node* LayerFactory::Create(const kiln::Vec2& /*size*/) const
{
    const auto child = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_);
    kiln::Vec2 size(0.0f, 0.0f);
    if (presenter_ && presenter_->GetLayer() != nullptr)
        size = kiln::Vec2(presenter_->GetLayer()->getContentSize().width,
                          presenter_->GetLayer()->getContentSize().height);
    return child->Create(kLayout, size);
}

} // namespace Velmora::QuestDialog
