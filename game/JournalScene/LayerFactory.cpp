/*
 * Turns the journal's rows into widgets and shows them in a dialog. A change in the row list
 * reaches the items source, which passes it to its own handlers; the widgets are made on request
 * through a factory function that takes a pooled row or loads one, and the row's component then
 * fills it in. The dialog reaches the list by name: its loader carries a factory for "List", so
 * the list is built while the dialog's layout loads. The list binding and the open button hold
 * their factories weakly and do nothing once these are gone.
 */
#include "game/JournalScene/LayerFactory.h"

#include <string>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/List.h"
#include "game/Kiln/NodeCache.h"
#include "game/Kiln/PlaceholderListItemsSource.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"

namespace Velmora::JournalScene
{

namespace
{
constexpr kiln::Logger logger{"JOURNAL"};
} // namespace

// ---- A row ----------------------------------------------------------------------------------------------

ItemComponent* ItemComponent::Create()
{
    return Kiln::Creation::Make<ItemComponent>();
}

void ItemComponent::OnLoad()
{
    message_ = QethGames::Kiln::FindNode(getOwner(), "MsgLabel");
    value_ = QethGames::Kiln::FindNode(getOwner(), "ValueLabel");
}

// Rows are reused from the pool, so what the previous item left must be overwritten: the message
// is set even when empty, and the visibility is set both ways.
void ItemComponent::Set(const Item& item)
{
    if (auto* label = dynamic_cast<kiln::ui::Text*>(message_))
        label->setString(item.message);
    if (value_ != nullptr)
    {
        // Only zero hides the amount; a negative one, such as -50, is shown.
        const bool shown = RawCoins(item.value) != 0;
        value_->setVisible(shown);
        if (shown)
            if (auto* formatter = Kiln::FormatterComponent<Coins>::Of(value_))
                formatter->Set(item.value);
    }
    // Item kind 3 plays the timeline "Kind3"; a row without that timeline is left as it is.
    const std::string kind = "Kind" + std::to_string(item.kind);
    if (QethGames::Kiln::HasAnimation(getOwner(), kind))
        QethGames::Kiln::PlayAnimation(getOwner(), kind, false);
    // Last, because the new text and the label's visibility can change the sizes the layout works
    // with.
    QethGames::Kiln::RunLayoutPass(getOwner());
}

// ---- Bindings -------------------------------------------------------------------------------------------

Loader BindItemsLoader(const std::shared_ptr<ApplicationContext>& application, Loader loader)
{
    // Checked before the loader, so a missing application is reported even when there is nothing
    // to bind.
    const ApplicationContext& texts = Require(application, "JournalScene", "application");
    if (loader == nullptr)
        return loader;
    if (texts.coinsFormatter)
        loader->RegisterHandler("ValueLabel", Kiln::AttachingFormatter(texts.coinsFormatter));
    loader->RegisterHandler("ItemComponent",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (auto* component = ItemComponent::Create())
                                    (void)node->addComponent(component);
                            });
    return loader;
}

Loader BindNodeLoader(const std::shared_ptr<GameContext>& context, Loader loader)
{
    if (loader == nullptr)
        return loader;
    loader->RegisterHandler("JournalPanel",
                            [context, weak = std::weak_ptr<QethGames::KilnStudio::NodeLoader>(loader)](
                                kiln::Node*, std::string_view, std::string_view)
                            {
                                // The panel keeps its layout; nothing is added once the loader has gone.
                                (void)context;
                                (void)weak;
                            });
    return loader;
}

// ---- The rows' source -----------------------------------------------------------------------------------

ListItemsSource::ListItemsSource(std::shared_ptr<Items> items, WidgetFactory rows)
    : items_(std::move(items)), rows_(std::move(rows))
{
    // The items get a bare pointer to this source; the shared pointer keeps them alive for the
    // destructor to unregister from.
    if (items_ != nullptr)
        items_->AddHandler(this);
}

ListItemsSource::~ListItemsSource()
{
    if (items_ != nullptr)
        items_->RemoveHandler(this);
}

int ListItemsSource::GetCount()
{
    return items_ != nullptr ? items_->GetCount() : 0;
}

kiln::ui::Widget* ListItemsSource::CreateItem(int index, float width)
{
    if (index < 0 || index >= GetCount() || !rows_)
        return nullptr;
    kiln::ui::Widget* row = rows_(width);
    if (row == nullptr)
        return nullptr;
    // The component comes from the layout, through the handler bound in BindItemsLoader; a row
    // without it is returned unfilled.
    if (auto* component = QethGames::Kiln::GetComponent<ItemComponent>(row))
        component->Set(items_->Get(index));
    return row;
}

void ListItemsSource::ReleaseItem(kiln::ui::Widget* item, int /*index*/)
{
    Kiln::NodeCache<kiln::Node>::Recycle(item);
}

void ListItemsSource::OnInserted(int index)
{
    // JournalItems changes its rows before it notifies, so GetCount already includes the new row
    // when the handlers ask.
    handlers_.Notify([index](Kiln::IItemsHandler* handler) { handler->OnItemsInserted(index, 1); });
}

void ListItemsSource::OnRemoved(int index)
{
    handlers_.Notify([index](Kiln::IItemsHandler* handler) { handler->OnItemsRemoved(index, 1); });
}

void ListItemsSource::OnReloaded()
{
    handlers_.Notify([](Kiln::IItemsHandler* handler) { handler->OnReload(0); });
}

// ---- The layer factory ----------------------------------------------------------------------------------

LayerFactory::LayerFactory(std::shared_ptr<GameContext> context, const Loader& loader)
    : loader_(loader != nullptr ? loader : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      context_(std::move(context), "JournalScene", "journal list")
{
    const std::shared_ptr<ApplicationContext>& application = context_->applicationContext;
    // The rows' handlers go into a copy, so the loader passed in does not gain them.
    rowsLoader_ = BindItemsLoader(application, std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_));
    // The application's row pool, made with it.
    rows_ = [rows = rowsLoader_, pool = application->rowCache](float width) -> kiln::ui::Widget*
    {
        // The function owns shares of the loader and the pool, so a list source holding a copy of
        // it can still make rows after this factory is gone.
        kiln::ui::Widget* row = pool->Take();
        if (row == nullptr)
        {
            row = dynamic_cast<kiln::ui::Widget*>(rows->Create(kItemLayout));
            if (row == nullptr)
                return nullptr;
            // Only a newly loaded row needs this; one taken from the pool was registered when it
            // was first made.
            Kiln::NodeCache<kiln::ui::Widget>::Register(pool, row);
        }
        // A pooled row may still have the width of its last use. Only the width is replaced: a 300
        // by 40 row asked for at 500 becomes 500 by 40, and the layout pass then works from the
        // new size.
        row->setContentSize(kiln::Size(width, row->getContentSize().height));
        QethGames::Kiln::RunLayoutPass(row);
        return row;
    };
    placeholder_ = [loader = loader_](float width) -> kiln::ui::Widget*
    { return dynamic_cast<kiln::ui::Widget*>(loader->Create(kPlaceholderLayout, width)); };
}

kiln::ui::Widget* LayerFactory::CreateRow(float width) const
{
    return rows_(width);
}

kiln::ui::Widget* LayerFactory::CreatePlaceholder(float width) const
{
    return placeholder_(width);
}

kiln::Node* LayerFactory::CreateList() const
{
    std::shared_ptr<Items> items = context_->CreateList();
    std::shared_ptr<Kiln::IListItemsSource> source;
    // The choice is made once per list, from the count at this moment; a null list and an empty
    // one both give the placeholder.
    if (items != nullptr && items->GetCount() > 0)
        source = std::make_shared<ListItemsSource>(std::move(items), rows_);
    else
        source = std::make_shared<Kiln::PlaceholderListItemsSource>(placeholder_);
    return Kiln::List::Create(std::move(source));
}

void LayerFactory::BindList(const std::shared_ptr<LayerFactory>& layers,
                            QethGames::KilnStudio::NodeLoader& loader)
{
    struct ListMaker
    {
        // Weak, because a strong pointer would form a cycle if the loader were the one the factory
        // itself holds.
        std::weak_ptr<LayerFactory> layers;
        kiln::Node* Create() const
        {
            const std::shared_ptr<LayerFactory> locked = layers.lock();
            return locked != nullptr ? locked->CreateList() : nullptr;
        }
    };
    loader.RegisterFactory("List", QethGames::KilnStudio::Context::NodeFactory(ListMaker{layers}));
}

// ---- The dialog -----------------------------------------------------------------------------------------

DialogFactory::DialogFactory(std::shared_ptr<LayerFactory> layers,
                             std::shared_ptr<Scene::Presenter> presenter)
    : layers_(std::move(layers)), presenter_(std::move(presenter))
{
}

Loader DialogFactory::MakeLoader(Scene::DialogComponent* dialog) const
{
    if (layers_ == nullptr)
        return nullptr;
    return Scene::MakeDialogLoader(layers_->GetLoader(), dialog, presenter_, kDialogName,
                                   [this](const Loader& child) { LayerFactory::BindList(layers_, *child); });
}

Scene::PresentableNode* DialogFactory::Create() const
{
    if (layers_ == nullptr)
        return nullptr;
    // The component must exist before the layout loads, because the loader is made for it. This
    // reference holds it until the node takes it over, and lets it go if loading fails.
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, std::string(kDialogName)));
    if (dialog == nullptr)
        return nullptr;
    Scene::PresentableNode* node =
        Scene::LoadDialogLayout(presenter_, MakeLoader(dialog.get()), kDialogLayout, nullptr);
    if (node == nullptr)
    {
        logger.warning("the journal dialog {} could not be shown", kDialogLayout);
        return nullptr;
    }
    // Attached before this function's reference goes, so that the component lives on with the
    // node.
    node->addComponent(dialog.get());
    dialog->Show();
    return node;
}

Loader DialogFactory::BindOpenButton(const std::shared_ptr<DialogFactory>& dialog, Loader loader)
{
    if (loader == nullptr)
        return loader;
    loader->RegisterHandler<kiln::ui::Widget>(
        "JournalButton",
        [weak = std::weak_ptr<DialogFactory>(dialog)](kiln::ui::Widget* widget, std::string_view,
                                                      std::string_view)
        {
            widget->addClickEventListener(
                [weak](kiln::Ref*)
                {
                    // A press after the dialog factory is gone does nothing.
                    if (const std::shared_ptr<DialogFactory> locked = weak.lock())
                        (void)locked->Create();
                });
        });
    return loader;
}

} // namespace Velmora::JournalScene
