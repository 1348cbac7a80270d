/*
 * Connects layout nodes to components by handler name and pushes one Statistics snapshot down
 * through them. Control runs from the factory to the section component, from there to the summary
 * rows and the two panels, and from each row to its labels, where formatter components turn values
 * into text. Panel rows come from a node pool kept in the application context, so rows given back
 * by one panel can serve another. Handlers have to be registered before a layout loads, and a
 * summary row or panel absent from the layout is skipped.
 */
#include "game/BalanceInfoScene/LayerFactory.h"

#include <utility>

#include "base/Required.h"
#include "engine/2d/Node.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/NodeCache.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Quantities/ItemCategory.h"

namespace Velmora::BalanceInfoScene
{

namespace
{

const char* SignAnimation(Coins amount)
{
    if (RawCoins(amount) > 0)
        return "Positive";
    return RawCoins(amount) < 0 ? "Negative" : "Zero";
}

// The formatter component is looked up by the exact argument type, so the type passed here must be
// the one given to Formatting for that label. With another type no component is found and the text
// stays unchanged.
template <class... Args> void SetInto(kiln::Node* label, Args&&... args)
{
    if (auto* formatter = Kiln::FormatterComponent<std::decay_t<Args>...>::Of(label))
        formatter->Set(std::forward<Args>(args)...);
}

// Gives a plain function the Print method through which the formatter component asks for its text.
template <class Arg> struct Printer
{
    std::string Print(Arg value) const { return function(value); }
    std::function<std::string(Arg)> function;
};

template <class Arg>
QethGames::KilnStudio::Context::Handler Formatting(std::function<std::string(Arg)> formatter)
{
    return QethGames::KilnStudio::NodeLoader::TypedHandler<kiln::ui::Text>(
        [formatter = std::move(formatter)](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            // Calling an empty std::function throws, so without a formatter the label gets no
            // component and SetInto passes it over.
            if (!formatter)
                return;
            if (auto* component = Kiln::FormatterComponent<Arg>::Create(Printer<Arg>{formatter}))
                (void)label->addComponent(component);
        });
}

// Rows from the pool, or loaded at their design size and joined to it; then the asked width. The loader
// is held weakly when the rows' own handler lives on it.
class PooledRows
{
public:
    // Pass the loader in both places to keep it alive along with the rows' factory. Pass null as
    // the owned one when this object is stored in a handler of that same loader, since a strong
    // pointer there would form a cycle and neither would be freed.
    PooledRows(std::shared_ptr<QethGames::KilnStudio::NodeLoader> owned,
               std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader,
               std::shared_ptr<Kiln::NodeCache<kiln::Node>> pool)
        : owned_(std::move(owned)), loader_(std::move(loader)), pool_(std::move(pool))
    {
    }

    kiln::Node* Create(float width) const
    {
        kiln::Node* row = pool_ != nullptr ? pool_->Take() : nullptr;
        if (row == nullptr)
        {
            // The loader is needed only when the pool has no row to give. Once it has expired,
            // pooled rows are still handed out, but no new ones are made and the result is null.
            const std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader = loader_.lock();
            row = loader != nullptr ? loader->Create(kItemLayout) : nullptr;
            if (row == nullptr)
                return nullptr;
            // A new row is tied to its pool once, here. ItemsListComponent::Clear later recycles
            // it from the node alone, without naming the pool.
            if (pool_ != nullptr)
                Kiln::NodeCache<kiln::Node>::Register(pool_, row);
        }
        row->setContentSize(kiln::Size(width, row->getContentSize().height));
        // Runs after the resize so that the row's contents are laid out for the new width; the
        // height stays as it was.
        QethGames::Kiln::RunLayoutPass(row);
        return row;
    }

private:
    // Not read by Create; it only keeps loader_ from expiring.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> owned_;
    std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Kiln::NodeCache<kiln::Node>> pool_;
};

// The arguments are stored by value and passed again for each node, so both panels can use one
// handler and still hold a row factory of their own.
template <class T, class... Args> QethGames::KilnStudio::Context::Handler Attaching(Args... args)
{
    return [args...](kiln::Node* node, std::string_view, std::string_view)
    {
        if (auto* component = T::Create(args...))
            (void)node->addComponent(component);
    };
}

} // namespace

// ---- A row ----------------------------------------------------------------------------------------------

ItemComponent* ItemComponent::Create()
{
    return Kiln::Creation::Make<ItemComponent>();
}

// Labels are looked up once, so a row must have loaded before Set fills it. The same component
// serves both kinds of row: a panel row writes ItemLabel, a summary row CategoryLabel.
void ItemComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    value_ = QethGames::Kiln::FindNode(owner, "ValueLabel");
    item_ = QethGames::Kiln::FindNode(owner, "ItemLabel");
    category_ = QethGames::Kiln::FindNode(owner, "CategoryLabel");
}

void ItemComponent::SetValue(Coins amount)
{
    // The buff component keeps the amount as well as showing it, so it has to receive the value
    // itself; writing past it would leave it with an old amount to repaint.
    if (auto* buff = QethGames::Kiln::GetComponent<BuffComponent>(getOwner()))
        buff->SetValue(amount);
    else
        SetInto(value_, amount);
}

void ItemComponent::Set(const Item& item)
{
    SetValue(item.amount);
    // The conversion matters: the label's formatter is registered for std::string_view, and
    // passing the std::string would look for a different component.
    SetInto(item_, std::string_view(item.id));
    // The animation names come from code, by sign and by category, so the row layout has to use
    // the same names.
    KilnStudio::PlayAnimationRecursive(getOwner(), SignAnimation(item.amount));
    KilnStudio::PlayAnimationRecursive(getOwner(), ToString(item.category));
}

void ItemComponent::Set(const SummaryItem& item)
{
    SetValue(item.amount);
    SetInto(category_, item.category);
    KilnStudio::PlayAnimationRecursive(getOwner(), SignAnimation(item.amount));
    KilnStudio::PlayAnimationRecursive(getOwner(), ToString(item.category));
}

// ---- A value with a buff mark ---------------------------------------------------------------------------

BuffComponent* BuffComponent::Create()
{
    return Kiln::Creation::Make<BuffComponent>();
}

void BuffComponent::OnLoad()
{
    value_ = QethGames::Kiln::FindNode(getOwner(), "ValueLabel");
    indicator_ = QethGames::Kiln::FindNode(getOwner(), "BuffIndicator");
}

void BuffComponent::SetValue(Coins amount)
{
    // Kept so that OnValueChanged can repaint without being told the amount; until the first
    // SetValue it is 0.
    amount_ = amount;
    SetInto(value_, amount);
    if (indicator_ != nullptr)
        indicator_->setVisible(false);
}

void BuffComponent::OnValueChanged()
{
    SetValue(amount_);
}

// ---- A panel --------------------------------------------------------------------------------------------

ItemsListComponent* ItemsListComponent::Create(RowFactory rows)
{
    return Kiln::Creation::Make<ItemsListComponent>(std::move(rows));
}

void ItemsListComponent::Add(const Item& item)
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr || !factory_)
        return;
    // The width is the panel's at this moment; Layout sets it again, so a panel resized later
    // still gets rows that fit.
    kiln::Node* row = factory_(owner->getContentSize().width);
    auto* component = row != nullptr ? QethGames::Kiln::GetComponent<ItemComponent>(row) : nullptr;
    if (component == nullptr)
        return;
    owner->addChild(row);
    // These are plain pointers, so a row has to leave this list when it leaves the panel; Clear
    // does both.
    rows_.push_back(component);
    component->Set(item);
}

void ItemsListComponent::Clear()
{
    // Recycling comes before the list is emptied, because rows_ is what tells the rows from the
    // panel's other children.
    for (ItemComponent* row : rows_)
        Kiln::NodeCache<kiln::Node>::Recycle(row->getOwner());
    rows_.clear();
}

bool ItemsListComponent::Layout()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return false;
    QethGames::Kiln::SetVisible(owner, "EmptyText", rows_.empty());
    const kiln::Size size = owner->getContentSize();
    // Heights count upwards from the panel's bottom, so stacking starts at its full height and
    // goes down.
    float top = size.height;
    for (ItemComponent* row : rows_)
    {
        kiln::Node* node = row->getOwner();
        node->setContentSize(kiln::Size(size.width, node->getContentSize().height));
        const kiln::Vec2 anchor = node->getAnchorPoint();
        const float height = node->getContentSize().height;
        // The position is that of the anchor point, not of a corner. With top at 300, a height of
        // 40 and an anchor y of 0.5 the row is placed at 280, covers 300 down to 260, and the next
        // row starts at 260.
        node->setPosition(anchor.x * size.width, top - (1.0f - anchor.y) * height);
        top -= height;
    }
    return true;
}

// ---- The section ----------------------------------------------------------------------------------------

StatisticsComponent* StatisticsComponent::Create()
{
    return Kiln::Creation::Make<StatisticsComponent>();
}

void StatisticsComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    for (int i = 0; i < kSummaryCount; ++i)
    {
        // A summary node that is absent, or has no row component, leaves a null entry that Set
        // skips. The row components must already be attached when this runs, as they are not
        // looked up again.
        kiln::Node* node =
            QethGames::Kiln::FindNode(owner, std::string(GetSummaryNode(static_cast<SummaryCategory>(i))));
        summary_[static_cast<std::size_t>(i)] =
            node != nullptr ? QethGames::Kiln::GetComponent<ItemComponent>(node) : nullptr;
    }
    kiln::Node* income = QethGames::Kiln::FindNode(owner, "IncomePanel");
    kiln::Node* expenses = QethGames::Kiln::FindNode(owner, "ExpencesPanel");
    income_ = income != nullptr ? QethGames::Kiln::GetComponent<ItemsListComponent>(income) : nullptr;
    expenses_ = expenses != nullptr ? QethGames::Kiln::GetComponent<ItemsListComponent>(expenses) : nullptr;
}

void StatisticsComponent::Set(const Statistics& statistics)
{
    // The category is taken from the index, so each row shows its own name whatever category the
    // snapshot entry carries.
    for (std::size_t i = 0; i < summary_.size(); ++i)
        if (summary_[i] != nullptr)
            summary_[i]->Set(SummaryItem{static_cast<SummaryCategory>(i), statistics.summary[i].amount});
    if (income_ != nullptr)
    {
        // Clearing first makes a second Set replace the rows instead of adding to them. Items of 0
        // go to neither panel.
        income_->Clear();
        for (const Item& item : statistics.items)
            if (RawCoins(item.amount) > 0)
                income_->Add(item);
    }
    if (expenses_ != nullptr)
    {
        expenses_->Clear();
        for (const Item& item : statistics.items)
            if (RawCoins(item.amount) < 0)
                expenses_->Add(item);
    }
    // Comes last, because Add does not position rows; the pass lets each panel's Layout stack them
    // and update its empty text.
    QethGames::Kiln::RunLayoutPass(getOwner());
}

// ---- The factory ----------------------------------------------------------------------------------------

namespace
{

void BindItemHandlers(const GameContext& context, QethGames::KilnStudio::NodeLoader& items)
{
    ApplicationContext& application = *context.applicationContext;
    items.RegisterHandler("ValueLabel", Formatting<Coins>(application.signedCoinsFormatter));
    items.RegisterHandler("ItemLabel", Formatting<std::string_view>(application.itemTitleFormatter));
    items.RegisterHandler("CategoryLabel", Formatting<SummaryCategory>(application.summaryCategoryFormatter));
    // Both callers copy this pointer into their PooledRows after this function returns, so the
    // pool has to be made here, before the rows' factory.
    if (application.rowPool == nullptr)
        application.rowPool = std::make_shared<Kiln::NodeCache<kiln::Node>>();
    items.RegisterHandler("ItemComponent", Attaching<ItemComponent>());
    // The buff stays beside the handler; nothing connects it to the rows yet.
    items.RegisterHandler(
        "BuffComponent",
        [buff = context.GetIncomeBuff()](kiln::Node* node, std::string_view, std::string_view)
        {
            (void)buff;
            if (auto* component = BuffComponent::Create())
                (void)node->addComponent(component);
        });
}

void BindLayerHandlers(const RowFactory& rows, QethGames::KilnStudio::NodeLoader& layer)
{
    layer.RegisterHandler("ItemsListComponent", Attaching<ItemsListComponent>(rows));
    layer.RegisterHandler("StatisticsComponent", Attaching<StatisticsComponent>());
}

// The play-through's figures and the screen's texts, or MissingService naming the one missing.
const GameContext& RequirePlayThrough(const std::shared_ptr<GameContext>& context)
{
    const GameContext& game = Require(context, "BalanceInfoScene", "play-through");
    (void)Require(game.applicationContext, "BalanceInfoScene", "texts");
    return game;
}

} // namespace

LayerFactory::LayerFactory(std::shared_ptr<GameContext> context,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : context_(std::move(context))
{
    // The section's handlers go onto a copy, so the caller's loader is not the one they are
    // registered on.
    auto items = loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                   : std::make_shared<QethGames::KilnStudio::NodeLoader>();
    BindItemHandlers(RequirePlayThrough(context_), *items);
    // The rows may own their loader here, since the handler that stores them is registered on
    // loader_, a separate object, and no cycle arises.
    const RowFactory rows(PooledRows(items, items, context_->applicationContext->rowPool));
    // Copied only after the item handlers are registered, so this loader carries them too; summary
    // rows inside the section layout need them.
    loader_ = std::make_shared<QethGames::KilnStudio::NodeLoader>(*items);
    BindLayerHandlers(rows, *loader_);
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
LayerFactory::BindNodeLoader(const std::shared_ptr<GameContext>& context,
                             std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    const GameContext& game = RequirePlayThrough(context);
    // The context is checked first, so a missing one is reported even when there is no loader to
    // bind.
    if (loader == nullptr)
        return loader;
    BindItemHandlers(game, *loader);
    // The loader will hold this factory in one of its handlers, so the rows get no owning pointer.
    // The caller has to keep the loader alive for as long as new rows are needed.
    BindLayerHandlers(RowFactory(PooledRows(nullptr, loader, game.applicationContext->rowPool)), *loader);
    return loader;
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    kiln::Node* layer = loader_->Create(kLayerLayout, size);
    if (layer == nullptr)
        return nullptr;
    if (auto* statistics = QethGames::Kiln::GetComponent<StatisticsComponent>(layer))
        statistics->Set(context_->GetStatistics());
    return layer;
}

} // namespace Velmora::BalanceInfoScene
