/*
 * Builds the business screen from its layouts and supplies the code behind the names those layouts
 * use. Create takes a fresh copy of the loader, BindNodeLoader registers handlers and factories on
 * it, and loading the layer then runs them. The list factory makes a list over a ListSource, which
 * loads a row layout for an index and passes the business to the row's ItemComponent. The closures
 * hold the context, presenter and loader weakly and lock them when called. BusinessLayerComponent
 * listens to the business manager and keeps the total income label current.
 */
#include "game/BusinessScene/LayerFactory.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Utils/Number.h"
#include "game/BusinessScene/Context.h"
#include "game/BusinessScene/DialogFactory.h"
#include "game/BusinessScene/ItemComponent.h"
#include "game/Game/Business.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/List.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"

namespace Velmora::BusinessScene
{

namespace
{

// A text handler attaching a formatter component over a copy of one of the context's formatters.
template <class... Args>
QethGames::KilnStudio::Context::Handler Attaching(std::weak_ptr<Context> context,
                                                  QethGames::Text::Formatter<Args...> Context::*formatter)
{
    // The member pointer is resolved when a node is built, not at registration, so the node gets
    // the formatter the context holds at that moment.
    return [context = std::move(context), formatter](kiln::Node* node, std::string_view, std::string_view)
    {
        const std::shared_ptr<Context> locked = context.lock();
        if (!locked)
            return;
        if (auto* component = Kiln::FormatterComponent<Args...>::Create((*locked).*formatter))
            (void)node->addComponent(component);
    };
}

// The "List" node: the business list over a source of its own.
struct ListMaker
{
    std::weak_ptr<Context> context;
    std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader;

    // Called by the loader for each "List" node. The tutorials' list hook runs only after the list
    // exists, and only if one is set.
    kiln::Node* Create() const
    {
        std::shared_ptr<Context> locked = context.lock();
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> rows = loader.lock();
        // A screen built after its play-through has gone has no list.
        if (!locked || !rows)
            return nullptr;
        // Copied before the context is moved into the list source below; after that move locked is
        // empty and could not be read.
        const std::function<void(kiln::Node*)> inserter = locked->listInserter;
        kiln::Node* list =
            Kiln::List::Create(std::make_shared<ListSource>(std::move(locked), std::move(rows)));
        if (inserter && list != nullptr)
            inserter(list);
        return list;
    }
};

} // namespace

// Works on a copy of the given loader, so what this factory registers does not go onto the
// caller's. A null loader is replaced by an empty one, which lets MakeLoader copy it without a
// check.
LayerFactory::LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : context_(std::move(context)),
      loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      presenter_(std::move(presenter))
{
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> LayerFactory::MakeLoader() const
{
    // A loader of its own for each opening: the rows and dialogs hold it, never the factory's.
    return BindNodeLoader(context_, presenter_,
                          std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_));
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> LayerFactory::MakeDialogLoader() const
{
    // As a row's cell makes its dialogs.
    return DialogFactory(context_, presenter_, MakeLoader()).MakeLoader();
}

// Makes the screen's root node, or null if the layout cannot be loaded. The presenter's layer
// decides the size when it has one, and the size passed in is the fallback.
kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader = MakeLoader();
    kiln::Vec2 shown = size;
    if (presenter_ != nullptr && presenter_->GetLayer() != nullptr)
    {
        const kiln::Size& layer = presenter_->GetLayer()->getContentSize();
        // Both sides must be positive: a layer of 800 by 0 is ignored and the requested size
        // stays.
        if (layer.width > 0.0f && layer.height > 0.0f)
            shown = kiln::Vec2(layer.width, layer.height);
    }
    kiln::Node* root = loader->Create(kLayerLayout, shown);
    // The closures refer to the loader only weakly and this function's pointer ends on return, so
    // the root is made to keep the loader alive for nodes built later.
    if (root != nullptr)
        QethGames::Kiln::KeepAlive(root, loader);
    return root;
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
LayerFactory::BindNodeLoader(const std::shared_ptr<Context>& context,
                             const std::shared_ptr<Scene::Presenter>& presenter,
                             std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    // Nothing can be registered on a null loader, and the null goes back to the caller as it came.
    if (loader == nullptr)
        return loader;
    const std::weak_ptr<Context> weak = context;
    const std::weak_ptr<Scene::Presenter> weakPresenter = presenter;
    // The loader stores these closures, so a strong pointer to itself among them would form a
    // cycle and it would never be freed.
    const std::weak_ptr<QethGames::KilnStudio::NodeLoader> weakLoader = loader;

    loader->RegisterHandler("ImageComponent",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // Each node gets an atlas of its own over the business sheet. The
                                // decorator puts the image name in place of $0, so a name "shop"
                                // would look up "shop.png".
                                auto atlas = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
                                    "$0.png", QethGames::Kiln::SpriteAtlas::Create(kBusinessSheet));
                                if (auto* image = Kiln::ImageComponent::Create(std::move(atlas)))
                                    (void)node->addComponent(image);
                            });
    // The names up to "PriceFormat" pair a layout's text handler with one formatter of the
    // context. The formatter's argument types fix the component's type, and SetValue in the row
    // must use the same types to find it.
    loader->RegisterHandler("CoinsFormat", Attaching(weak, &Context::coinsFormatter));
    loader->RegisterHandler("CoinsMonthFormat", Attaching(weak, &Context::coinsMonthFormatter));
    loader->RegisterHandler("RewardFormat", Attaching(weak, &Context::rewardFormatter));
    loader->RegisterHandler("TimerFormat", Attaching(weak, &Context::cooldownFormatter));
    loader->RegisterHandler("ProgressTextFormatter", Attaching(weak, &Context::progressFormatter));
    loader->RegisterHandler("UpgradeMonthFormat", Attaching(weak, &Context::statsFormatter));
    loader->RegisterHandler("MinuteFormat", Attaching(weak, &Context::minuteFormatter));
    loader->RegisterHandler("TimeFormat", Attaching(weak, &Context::timeFormatter));
    loader->RegisterHandler("IncomeMonthFormat", Attaching(weak, &Context::incomeFormatter));
    loader->RegisterHandler("IncomeGainFormat", Attaching(weak, &Context::incomeGainFormatter));
    loader->RegisterHandler("CoinsPerMonthFormat", Attaching(weak, &Context::coinsPerMonthFormatter));
    loader->RegisterHandler("PriceFormat", Attaching(weak, &Context::priceFormatter));
    loader->RegisterHandler(
        "BusinessItemComponent",
        [weak, weakPresenter, weakLoader](kiln::Node* node, std::string_view, std::string_view)
        {
            std::shared_ptr<Context> locked = weak.lock();
            std::shared_ptr<Scene::Presenter> shownBy = weakPresenter.lock();
            std::shared_ptr<QethGames::KilnStudio::NodeLoader> rows = weakLoader.lock();
            // The cell needs the three together: the context for its data, the presenter and the
            // loader for its dialogs. If one has gone, the row is still built but has no cell.
            if (!locked || !shownBy || !rows)
                return;
            // The context is passed without a move because the cell created next needs it as well.
            auto dialogs = std::make_shared<DialogFactory>(locked, std::move(shownBy), std::move(rows));
            if (auto* cell = ItemComponent::Create(locked, std::move(dialogs)))
                (void)node->addComponent(cell);
        });
    loader->RegisterHandler<kiln::ui::Text>(
        "MonthText",
        [weak](kiln::ui::Text* label, std::string_view, std::string_view argument)
        {
            // The month number comes from the layout's argument. Without a context or a month
            // formatter the label keeps the text it has from the layout.
            const std::shared_ptr<Context> locked = weak.lock();
            if (locked && locked->monthFormatter)
                label->setString(locked->monthFormatter(KilnStudio::ParseIntArgument(argument)));
        });
    loader->RegisterHandler(
        "BusinessLayerComponent",
        [weak](kiln::Node* node, std::string_view, std::string_view)
        {
            std::shared_ptr<Context> locked = weak.lock();
            if (!locked)
                return;
            if (auto* component = BusinessLayerComponent::Create(
                    FullVersion::Required<Context>(std::move(locked), "BusinessScene", "context")))
                (void)node->addComponent(component);
        });
    // The row's root: a widget the list can hold, whose own handlers run.
    loader->RegisterFactory<kiln::ui::Layout>("BusinessItem");
    // The list factory gets the same weak loader, so rows are built by the loader on which these
    // handlers are registered.
    loader->RegisterFactory("List", QethGames::KilnStudio::Context::NodeFactory(ListMaker{weak, weakLoader}));
    return loader;
}

// ---- Rows -----------------------------------------------------------------------------------------------

ListSource::ListSource(std::shared_ptr<Context> context,
                       std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
    : context_(std::move(context), "BusinessScene", "context"),
      loader_(std::move(loader), "BusinessScene", "rows")
{
}

int ListSource::GetFirstIndex(Kiln::List*)
{
    return 0;
}

int ListSource::GetCount()
{
    return context_->GetCount();
}

// Loads one row at the list's width and binds it. Loading runs the "BusinessItemComponent"
// handler, so the cell has to be looked up afterwards. A layout whose root is not a widget gives
// null.
kiln::ui::Widget* ListSource::CreateItem(int index, float width)
{
    auto* row = dynamic_cast<kiln::ui::Widget*>(loader_->Create(kItemLayout, width));
    if (row == nullptr)
        return nullptr;
    const Game::Business* business = context_->Get(index);
    // Without a cell or a business for this index the row is returned unbound, so that the list
    // still receives a node.
    if (auto* cell = QethGames::Kiln::GetComponent<ItemComponent>(row);
        cell != nullptr && business != nullptr)
        cell->Set(*business);
    // The tutorials' hook comes after Set, so it sees a row already filled in, and it identifies
    // the business by name rather than by index.
    if (context_->rowInserter && business != nullptr)
        context_->rowInserter(row, business->name);
    return row;
}

// ---- Total income ---------------------------------------------------------------------------------------

BusinessLayerComponent* BusinessLayerComponent::Create(FullVersion::Required<Context> context)
{
    return Kiln::Creation::Make<BusinessLayerComponent>(std::move(context));
}

// Subscribes at construction, and the destructor unsubscribes from the same manager. The label
// gets its first value only in OnLoad, when the layout's nodes can be found.
BusinessLayerComponent::BusinessLayerComponent(FullVersion::Required<Context> context)
    : context_(std::move(context)), manager_(context_->businessManager)
{
    manager_->AddHandler(this);
}

BusinessLayerComponent::~BusinessLayerComponent()
{
    manager_->RemoveHandler(this);
}

void BusinessLayerComponent::OnLoad()
{
    UpdateIncome();
}

void BusinessLayerComponent::OnBusinessChanged(Game::IBusinessManager&, int)
{
    UpdateIncome();
}

void BusinessLayerComponent::OnBusinessActivated(Game::IBusinessManager&, int)
{
    UpdateIncome();
}

// Adds up the monthly income of the bought businesses from scratch on each change, so no running
// total can drift.
void BusinessLayerComponent::UpdateIncome()
{
    kiln::Node* label = QethGames::Kiln::FindNode(getOwner(), "IncomeLabel");
    if (label == nullptr)
        return;
    long long total = 0;
    // The sum is cut to whole coins after each business, not once at the end: incomes of 100.6 and
    // 200.6 give 100 and then 300, not 301.
    for (int index = 0; index < manager_->GetCount(); ++index)
        if (const Game::Business* business = manager_->Get(index); business != nullptr && business->isBought)
            total = TruncateToInt64(static_cast<double>(total) + business->GetIncome());
    if (auto* formatter = Kiln::FormatterComponent<Coins>::Of(label))
        formatter->Set(Coins(total));
    // The new text can have another width, so the label's parent is laid out again.
    QethGames::Kiln::RunLayoutPass(label->getParent());
}

} // namespace Velmora::BusinessScene
