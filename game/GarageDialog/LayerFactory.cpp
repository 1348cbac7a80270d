/*
 * Builds the garage's list screen out of layouts. A loader of the screen's own is given handlers
 * that attach components and formatters to the nodes naming them, and a factory that makes the
 * list; the list's source then loads one row per car through the same loader, which runs the
 * handlers again for the row. Handlers lock their services when a node loads, so a load after the
 * screen has gone attaches less or nothing instead of reaching freed objects. The car is not known
 * while a row loads: the source sets it afterwards.
 */
#include "game/GarageDialog/LayerFactory.h"

#include <string>
#include <utility>

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Text/Format.h"
#include "game/Game/Garage.h"
#include "game/GarageDialog/CollectionComponents.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/DialogFactory.h"
#include "game/GarageDialog/StoreComponent.h"
#include "game/GarageDialog/Support.h"
#include "game/GarageDialog/TextContext.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/List.h"
#include "game/Scene/Presenter.h"

namespace Velmora::GarageDialog
{

namespace
{

using Loader = QethGames::KilnStudio::NodeLoader;

// 0 reads as the localized "Garage.Collect", any other amount as coins.
struct CollectFormat
{
    std::shared_ptr<const TextContext> texts;
    std::string Print(Coins coins) const
    {
        return coins == Coins(0) ? texts->Localize("Garage.Collect") : texts->FormatCoins(coins);
    }
};

// A label, one space and the coins.
struct LabelledFormat
{
    std::shared_ptr<const TextContext> texts;
    std::string label;
    std::string Print(Coins coins) const { return label + " " + texts->FormatCoins(coins); }
};

using Support::AttachFormatter;

// The loader stores this maker as its factory for the list, so the maker holds the loader weakly.
struct ListMaker
{
    std::weak_ptr<Context> context;
    std::weak_ptr<Loader> loader;
    kiln::Node* Create() const
    {
        std::shared_ptr<Context> locked = context.lock();
        std::shared_ptr<Loader> rows = loader.lock();
        if (!locked || !rows)
            return nullptr;
        // The source takes strong references to both context and loader, so a living list can go
        // on making rows even when nothing else holds them.
        kiln::Node* list =
            Kiln::List::Create(std::make_shared<TestListItemsSource>(Share(locked), std::move(rows)));
        locked->InsertList(list);
        return list;
    }
};

} // namespace

// ---- TestListItemsSource --------------------------------------------------------------------------------

TestListItemsSource::TestListItemsSource(SharedContext context, std::shared_ptr<Loader> loader)
    : context_(std::move(context)), loader_(std::move(loader))
{
}

int TestListItemsSource::GetCount()
{
    // Counted afresh on each call, so the number follows the garage's table.
    return static_cast<int>(context_->GetGarage()->GetItems().size());
}

kiln::ui::Widget* TestListItemsSource::CreateItem(int index, float width)
{
    // With 12 cars the indices 0 to 11 give a row, while -1 and 12 give null.
    if (!loader_ || index < 0 || index >= GetCount())
        return nullptr;
    auto* row = dynamic_cast<kiln::ui::Widget*>(loader_->Create(kRow, width));
    // A failed load and a root that is not a widget both end here, since the cast gives null for
    // either.
    if (row == nullptr)
        return nullptr;
    // A copy of the id, so that the calls below do not depend on a reference into the garage's
    // table.
    const std::string carId = context_->GetGarage()->GetItems()[static_cast<std::size_t>(index)].id;
    if (auto* item = QethGames::Kiln::GetComponent<GarageItemComponent>(row))
    {
        item->SetCar(carId);
        // The callback captures the source itself, so the source has to outlive its rows. The
        // index is fixed at creation: the row made for index 3 reports its resizing as item 3,
        // along with its previous size.
        item->SetSizeChanged(
            [this, index](const kiln::Size& previous) {
                handlers_.Notify([&](Kiln::IItemsHandler* handler)
                                 { handler->OnItemResized(index, previous); });
            });
    }
    // The purchase button carries a component of its own, which the row's component does not set
    // up here, so it is told the car separately.
    if (auto* store =
            QethGames::Kiln::GetComponent<StoreComponent>(QethGames::Kiln::FindNode(row, "ButtonPurchase")))
        store->SetCar(carId);
    // Names count from 1: index 0 becomes "Collection1". The tutorial's row hook receives this
    // name, so changing it changes what the hook can recognize.
    context_->InsertRow(row, "Collection" + std::to_string(index + 1));
    return row;
}

// ---- TextGenerator --------------------------------------------------------------------------------------

TextGenerator::TextGenerator(const std::shared_ptr<Loader>& loader) : loader_(MakeLoader(loader)) {}

std::shared_ptr<Loader> TextGenerator::MakeLoader(const std::shared_ptr<Loader>& loader)
{
    // ColorText is registered on a copy and not on the loader passed in; a null loader is replaced
    // by a fresh one.
    auto lines = loader ? std::make_shared<Loader>(*loader) : std::make_shared<Loader>();
    lines->RegisterFactory<ColorText>("ColorText");
    return lines;
}

kiln::Node* TextGenerator::Create(const std::string& first, const std::string& second) const
{
    kiln::Node* node = loader_->Create(kLayout);
    // A root that is not a ColorText is returned without the texts, and a failed load is returned
    // as null.
    if (auto* line = dynamic_cast<ColorText*>(node))
        line->SetTexts(first, second);
    return node;
}

// ---- LayerFactory ---------------------------------------------------------------------------------------

LayerFactory::LayerFactory(SharedContext context, std::shared_ptr<Velmora::TextContext> text,
                           std::shared_ptr<IStore> store, std::shared_ptr<Scene::Presenter> presenter,
                           const std::shared_ptr<Loader>& parent)
    : loader_(BindNodeLoader(context, text, store, presenter,
                             parent ? std::make_shared<Loader>(*parent) : std::make_shared<Loader>())),
      presenter_(std::move(presenter)), context_(std::move(context)), text_(text), store_(store)
{
}

// Gives the loader that a row's dialog would use, with the first car and the Details type as the
// example. The result is null while the garage has no cars or once the application's texts are
// gone, so callers have to check it.
std::shared_ptr<Loader> LayerFactory::MakeDialogLoader() const
{
    const std::vector<Game::GarageItem>& cars = context_->GetGarage()->GetItems();
    const std::shared_ptr<Velmora::TextContext> text = text_.lock();
    if (cars.empty() || text == nullptr)
        return nullptr;
    // As a row's component makes its dialogs.
    const DialogFactory dialogs(context_, text, store_.lock(), presenter_, loader_);
    return dialogs.MakeLoader(cars.front().id, DialogType::Details);
}

std::shared_ptr<Loader> LayerFactory::MakeLineLoader() const
{
    // Goes through the same function as a TextGenerator's own loader, so ColorText is known to
    // both.
    return TextGenerator::MakeLoader(loader_);
}

// Called from the constructor's initializer list, so it works on its arguments alone and touches
// no member.
std::shared_ptr<Loader> LayerFactory::BindNodeLoader(const SharedContext& context,
                                                     const std::shared_ptr<Velmora::TextContext>& text,
                                                     const std::shared_ptr<IStore>& store,
                                                     const std::shared_ptr<Scene::Presenter>& presenter,
                                                     std::shared_ptr<Loader> loader)
{
    if (!loader)
        return loader;
    // The row and the dialog panels are widgets that carry their own components.
    loader->RunRootHandlers(true);
    // A missing text service throws here, while the screen is being built, and not at the first
    // load. The handlers share the resulting texts by strong reference.
    const SharedTexts texts =
        Share(std::make_shared<const TextContext>(FullVersion::Require(text, "GarageDialog", "text")));
    const std::weak_ptr<Context> weakContext = context.Get();
    const std::weak_ptr<Velmora::TextContext> weakText = text;
    const std::weak_ptr<IStore> weakStore = store;
    const std::weak_ptr<Scene::Presenter> weakPresenter = presenter;
    // The handlers live inside this loader. A strong capture would make the loader own itself, and
    // it would never be freed.
    const std::weak_ptr<Loader> weakLoader = loader;

    loader->RegisterHandler(
        "GarageItemComponent",
        [=](kiln::Node* node, std::string_view, std::string_view)
        {
            // The screen's context and the application's texts may be gone before a late load.
            std::shared_ptr<Context> locked = weakContext.lock();
            std::shared_ptr<Velmora::TextContext> textContext = weakText.lock();
            if (!locked || !textContext)
                return;
            const SharedContext shared = Share(std::move(locked));
            // One dialog factory for each row component, shared by the two functions below and
            // alive as long as either. Context and texts were checked above; store, presenter and
            // loader are passed on as they lock, possibly null.
            auto dialogs = std::make_shared<const DialogFactory>(shared, textContext, weakStore.lock(),
                                                                 weakPresenter.lock(), weakLoader.lock());
            GarageItemComponent* component = GarageItemComponent::Create(
                shared, texts,
                [dialogs](const std::string& carId, DialogType type) -> kiln::Node*
                { return dialogs->Create(carId, type); },
                [dialogs](const std::string& carId) -> kiln::Node* { return dialogs->Create(carId); });
            if (component != nullptr)
                node->addComponent(component);
        });
    loader->RegisterHandler("StoreComponent",
                            [=](kiln::Node* node, std::string_view, std::string_view)
                            {
                                std::shared_ptr<Context> locked = weakContext.lock();
                                if (!locked)
                                    return;
                                // A store that is gone or was never given is passed as null and
                                // does not prevent the component.
                                if (StoreComponent* component = StoreComponent::Create(
                                        Share(std::move(locked)), weakStore.lock(), {}))
                                    node->addComponent(component);
                            });
    loader->RegisterHandler("CoinsFormat",
                            [=](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // The context is tested only for being alive; the formatter itself
                                // needs just the texts.
                                if (!weakContext.expired())
                                    AttachFormatter(node, CollectFormat{texts});
                            });
    loader->RegisterFactory("List",
                            QethGames::KilnStudio::Context::NodeFactory(ListMaker{weakContext, weakLoader}));
    loader->RegisterHandler("GarageIcon",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // Uses nothing but the icon atlas, so it has no service to lock.
                                if (auto* image = Kiln::ImageComponent::Create(CollectionIconAtlas()))
                                    node->addComponent(image);
                            });
    loader->RegisterHandler(
        "TotalCollectionCostFormat",
        [=](kiln::Node* node, std::string_view, std::string_view)
        {
            // The label is localized once, as the node loads, and kept in the formatter; only the
            // coins change from one print to the next.
            if (!weakContext.expired())
                AttachFormatter(node, LabelledFormat{texts, texts->Localize("Garage.TotalCollectionCost")});
        });
    loader->RegisterHandler("TotalCollectionCostComponent",
                            [=](kiln::Node* node, std::string_view, std::string_view)
                            {
                                std::shared_ptr<Context> locked = weakContext.lock();
                                if (!locked)
                                    return;
                                if (TotalCostComponent* component =
                                        TotalCostComponent::Create(Share(std::move(locked))))
                                    node->addComponent(component);
                            });
    loader->RegisterHandler("InfoPanelCollection",
                            [=](kiln::Node* node, std::string_view, std::string_view)
                            {
                                std::shared_ptr<Context> locked = weakContext.lock();
                                std::shared_ptr<Loader> rows = weakLoader.lock();
                                if (!locked || !rows)
                                    return;
                                // The generator prepares its loader once for the panel, and the
                                // function below keeps it for all the lines the panel asks for.
                                auto lines = std::make_shared<const TextGenerator>(rows);
                                GarageInfoComponent* component = GarageInfoComponent::Create(
                                    Share(std::move(locked)), texts,
                                    [lines](const std::string& first, const std::string& second)
                                    { return lines->Create(first, second); });
                                if (component != nullptr)
                                    node->addComponent(component);
                            });
    return loader;
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& /*size*/) const
{
    // The size passed in is ignored in favour of the presenter's layer. With a layer of 1024 by
    // 768 the layout is created at 1024 by 768 whatever the caller gave; without a presenter or a
    // layer it gets zero.
    const kiln::Vec2 size = presenter_ && presenter_->GetLayer() != nullptr
                                ? kiln::Vec2(presenter_->GetLayer()->getContentSize())
                                : kiln::Vec2::ZERO;
    return loader_->Create(kLayout, size);
}

} // namespace Velmora::GarageDialog
