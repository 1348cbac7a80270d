/*
 * Builds the wishes page from layouts and fills its list with pooled rows. The constructor
 * prepares nested loaders and a row creator; Create then takes a snapshot of the context's items,
 * registers it as a "List" factory and loads the layer layout. That factory wraps the snapshot in
 * a ListItemsSource, which gets a widget from the row creator and lets the row's ItemComponent
 * write the item into it. Rows come from pools held by the context, so one may arrive with the
 * content and width of an earlier use.
 */
#include "game/WishesScene/LayerFactory.h"

#include <utility>

#include "engine/2d/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Character/CharacterComponent.h"
#include "game/Kiln/AggregateListItemsSource.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/List.h"
#include "game/Kiln/NodeCache.h"
#include "game/Kiln/PlaceholderListItemsSource.h"
#include "game/Kiln/ValueBinder.h"

namespace Velmora::WishesScene
{

namespace
{

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;
using Pool = FullVersion::Required<Kiln::NodeCache<kiln::ui::Widget>>;

// No value and a zero are different states: an empty optional gives NoValue, 0 gives HasZeroValue,
// 5 gives HasValue. A negative number also gives HasZeroValue.
const char* StateTimeline(const std::optional<int>& value)
{
    if (!value)
        return "NoValue";
    return *value > 0 ? "HasValue" : "HasZeroValue";
}

WidgetFactory Widgets(Loader loader, const char* layout)
{
    return [loader = std::move(loader), layout](float width) -> kiln::ui::Widget*
    { return dynamic_cast<kiln::ui::Widget*>(loader->Create(layout, width)); };
}

// A pooled row when its pool has one, else a new row that joins the pool when released.
WidgetFactory Cached(Loader loader, const char* layout, Pool pool)
{
    // The width is ignored because a pooled row already has a size from earlier use; the row
    // creator in LayerFactory sets it afterwards on pooled and new rows alike.
    return [loader = std::move(loader), layout, pool = std::move(pool)](float /*width*/) -> kiln::ui::Widget*
    {
        if (kiln::ui::Widget* pooled = pool->Take())
            return pooled;
        auto* row = dynamic_cast<kiln::ui::Widget*>(loader->Create(layout));
        // Ties a new row to this pool once, at creation, so ReleaseItem can recycle it without
        // naming a pool.
        if (row != nullptr)
            Kiln::NodeCache<kiln::ui::Widget>::Register(pool.Get(), row);
        return row;
    };
}

void BindRowHandlers(QethGames::KilnStudio::NodeLoader& rows, const GameContext& context)
{
    const ApplicationContext& application = *context.applicationContext;
    if (application.valueFormatter)
        rows.RegisterHandler("ValueLabel", Kiln::AttachingFormatter(application.GetValueFormatter()));
    rows.RegisterHandler(
        "PlayersPortrait",
        [portrait = context.GetPortrait()](kiln::Node* node, std::string_view, std::string_view)
        {
            // The callback holds the node as a raw pointer and the binder is added to that same
            // node; keep the two together so their lifetimes stay linked.
            auto* binder = Kiln::ValueBinder::Create(
                [node, portrait](bool)
                {
                    if (auto* character = QethGames::Kiln::GetComponent<CharacterComponent>(node))
                    {
                        // Works on a copy, so the zero happiness shows in this row without
                        // changing the shared portrait.
                        Portrait saddest = portrait.Get();
                        saddest.happiness = 0.0;
                        character->SetPortrait(saddest);
                    }
                },
                portrait);
            if (binder != nullptr)
                (void)node->addComponent(binder);
        });
}

struct ListMaker
{
    std::shared_ptr<Items> items;
    RowCreator rows;
    WidgetFactory placeholder;
    WidgetFactory notice;

    kiln::Node* Create() const
    {
        // The source is chosen once, when the list is created: 3 items give those rows plus the
        // notice, while an empty or null snapshot gives the placeholder alone.
        std::shared_ptr<Kiln::IListItemsSource> source;
        if (items != nullptr && items->GetCount() > 0)
            source = std::make_shared<Kiln::AggregateListItemsSource>(
                std::vector<std::shared_ptr<Kiln::IListItemsSource>>{
                    std::make_shared<ListItemsSource>(rows, items),
                    std::make_shared<Kiln::PlaceholderListItemsSource>(notice)});
        else
            source = std::make_shared<Kiln::PlaceholderListItemsSource>(placeholder);
        return Kiln::List::Create(std::move(source));
    }
};

void RegisterItemComponent(QethGames::KilnStudio::NodeLoader& loader)
{
    loader.RegisterHandler("ItemComponent",
                           [](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (auto* component = ItemComponent::Create())
                                   (void)node->addComponent(component);
                           });
}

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

void ItemComponent::Set(const Item& item)
{
    // A layout without a message label still plays its state.
    if (auto* label = dynamic_cast<kiln::ui::Text*>(message_))
        label->setString(item.message);
    // Played on every Set, even for an unchanged state, because a pooled row may still show its
    // previous item.
    QethGames::Kiln::PlayAnimation(getOwner(), StateTimeline(item.value), false);
    // The test is on the optional, not the number, so a value of 0 is still written to the label.
    if (value_ != nullptr && item.value)
        if (auto* formatter = Kiln::FormatterComponent<int>::Of(value_))
            formatter->Set(*item.value);
    QethGames::Kiln::RunLayoutPass(getOwner());
}

// ---- The rows' source -----------------------------------------------------------------------------------

ListItemsSource::ListItemsSource(RowCreator creator, std::shared_ptr<Items> items)
    : creator_(std::move(creator)), items_(std::move(items))
{
}

int ListItemsSource::GetCount()
{
    return items_ != nullptr ? items_->GetCount() : 0;
}

kiln::ui::Widget* ListItemsSource::CreateItem(int index, float width)
{
    // GetCount is 0 for a null list, so this range check also keeps a null items_ from being
    // dereferenced below.
    if (index < 0 || index >= GetCount() || !creator_)
        return nullptr;
    const Item& item = items_->Get(index);
    kiln::ui::Widget* row = creator_(width, index, item);
    if (row != nullptr)
        if (auto* component = QethGames::Kiln::GetComponent<ItemComponent>(row))
            component->Set(item);
    return row;
}

void ListItemsSource::ReleaseItem(kiln::ui::Widget* item, int /*index*/)
{
    Kiln::NodeCache<kiln::Node>::Recycle(item);
}

// ---- The page -------------------------------------------------------------------------------------------

LayerFactory::LayerFactory(std::shared_ptr<GameContext> context, Loader loader)
    // A child of the given loader, so the page's handlers stay off the play-through's own.
    : loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      context_(std::move(context), "WishesScene", "context")
{
    // Row handlers go on a further child, so ValueLabel and PlayersPortrait are bound in row
    // layouts but not in the page layout, which loads without them.
    const auto rows = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_);
    rowLoader_ = rows;
    BindRowHandlers(*rows, *context_);
    RegisterItemComponent(*loader_);
    // One pool per layout: a pooled row keeps the layout it was built from, so a shared pool could
    // return an even row for an odd place.
    const WidgetFactory job =
        Cached(rows, kJobItemLayout, Pool(context_->jobPool, "WishesScene", "job rows"));
    const WidgetFactory odd =
        Cached(rows, kOddItemLayout, Pool(context_->oddPool, "WishesScene", "odd rows"));
    const WidgetFactory even =
        Cached(rows, kEvenItemLayout, Pool(context_->evenPool, "WishesScene", "even rows"));
    rows_ = [job, odd, even](float width, int index, const Item& item) -> kiln::ui::Widget*
    {
        // The job warning has its own layout at any index. Other rows alternate by index: 0 even,
        // 1 odd, 2 even. With a warning at 0, the first wish sits at 1 and is odd.
        const WidgetFactory& factory = item.isJobWarning ? job : (index % 2 == 1 ? odd : even);
        kiln::ui::Widget* row = factory(width);
        if (row == nullptr)
            return nullptr;
        // Only the width is replaced; the height stays as the layout made it. The layout pass then
        // fits the children to the new width.
        row->setContentSize(kiln::Size(width, row->getContentSize().height));
        QethGames::Kiln::RunLayoutPass(row);
        return row;
    };
    placeholder_ = Widgets(loader_, kPlaceholderLayout);
    notice_ = Widgets(loader_, kNotifyLayout);
}

Loader LayerFactory::BindNodeLoader(const std::shared_ptr<GameContext>& context, Loader loader)
{
    if (loader == nullptr)
        return loader;
    BindRowHandlers(*loader, FullVersion::Require(context, "WishesScene", "context"));
    RegisterItemComponent(*loader);
    loader->RegisterFactory("List", QethGames::KilnStudio::Context::NodeFactory(ListMaker{}));
    return loader;
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    // A new child for every page keeps this snapshot's List factory off loader_, which is shared
    // by later Create calls and by GetLoader's callers.
    const auto page = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_);
    std::shared_ptr<Items> items = context_->GetItems();
    page->RegisterFactory("List", QethGames::KilnStudio::Context::NodeFactory(
                                      ListMaker{std::move(items), rows_, placeholder_, notice_}));
    return page->Create(kLayerLayout, size);
}

} // namespace Velmora::WishesScene
