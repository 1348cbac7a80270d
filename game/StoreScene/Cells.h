#pragma once

// The components of the store's cells: the common base the list tells which product a cell shows, the
// description side of a cell (title, icon, the description lines of the product's record and the
// countdown of a time-limited product), its purchase button (price, crossed-out price, discount badge,
// state timeline), the investment cell that sells an investment for coins and, for the premium ones, for
// real money, and the product cell any layout of the game can carry ("StoreItem(id)"). The factory of
// description lines builds them from their two layouts.
//
// Cells live as long as their nodes; the nodes found on load are children of the owner and not owned.
// Observers register in their constructors (the product cell between entering and leaving the scene) and
// unregister as they go. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "base/HandlerRegistration.h"
#include "engine/base/Color.h"
#include "framework/Kiln/Component.h"
#include "game/FullVersion/Install.h"
#include "game/Game/IBalance.h"
#include "game/Game/Investition.h"
#include "game/Kiln/ItemComponents.h"
#include "game/StoreScene/Store.h"

namespace kiln
{
class Node;
namespace ui
{
class Text;
class Widget;
} // namespace ui
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::FullVersion
{
class InvestitionContext;
struct InvestitionEntry;
} // namespace Velmora::FullVersion

namespace Velmora::Store
{
class PremiumItemsCatalog;
} // namespace Velmora::Store

namespace Velmora::StoreScene
{

class Context;
class TextContext;

inline constexpr const char* kSingleTextLayout = "Scenes/StoreScene3/Items/SingleTextItem.ksb";
inline constexpr const char* kDoubleTextLayout = "Scenes/StoreScene3/Items/DoubleTextItem.ksb";
inline constexpr const char* kTimerKey = "UpdateDurationLabel";

// The outline colour of a description line's texts for a colour scheme; transparent outside 0 to 3.
kiln::Color4B GetSchemeColor(int scheme);

// Builds the description lines of a cell with the loader that made it.
class TextItemFactory
{
public:
    TextItemFactory(FullVersion::Required<TextContext> texts,
                    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader);

    // The line's node, laid out, autoreleased; null without its layout.
    kiln::Node* Create(const std::string& text, int fontSize, int scheme, bool doubleItem, bool centered,
                       float width) const;
    kiln::Node* CreateLine(const std::string& text, int fontSize, int scheme, float width) const;
    kiln::Node* CreatePlainLine(const std::string& text, int fontSize, int scheme, bool doubleItem,
                                float width) const;

    const TextContext& GetTexts() const { return *texts_; }

private:
    FullVersion::Required<TextContext> texts_;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader_;
};

// The list's handle on a cell: every cell component registers under this name.
class StoreComponent : public QethGames::Kiln::Component<StoreComponent>
{
public:
    virtual void Setup(const std::string& id, int colorScheme) = 0;

protected:
    StoreComponent() = default;
};

class StoreItemComponent final : public StoreComponent, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails.
    [[nodiscard]] static StoreItemComponent* Create(FullVersion::Required<Context> context,
                                                    FullVersion::Required<TextItemFactory> factory);

    // Starts the countdown's tick, every second.
    void OnLoad() override;
    // Draws the head and the description lines once; an unknown id only lays the cell out.
    void Setup(const std::string& id, int colorScheme) override;
    void UpdateTimer();

    // The number of description lines the product's record makes.
    static int LineCount(const Product& product);

private:
    StoreItemComponent(FullVersion::Required<Context> context,
                       FullVersion::Required<TextItemFactory> factory);
    void FillHead(const Product& product);
    void FillLines(const Product& product, kiln::Node* content);

    FullVersion::Required<TextItemFactory> textItemFactory_;
    FullVersion::Required<Context> context_;
    std::string id_;
    int colorScheme_ = 0;
};

class StoreItemButtonComponent final : public QethGames::Kiln::Component<StoreItemButtonComponent>,
                                       public QethGames::Kiln::ILoadable,
                                       public IStoreHandler
{
public:
    [[nodiscard]] static StoreItemButtonComponent* Create(FullVersion::Required<Context> context);

    void OnLoad() override;
    void SetProduct(const std::string& id);
    void Refresh();
    void OnLoadProducts(Store* store) override;
    void OnUpdateState(const Product& product) override;
    void Buy();

    const std::string& GetProduct() const { return id_; }
    // The state timeline played last; empty before the first.
    const std::string& GetShownState() const { return shown_; }

private:
    explicit StoreItemButtonComponent(FullVersion::Required<Context> context);
    void Show(const Product& product);

    kiln::ui::Text* price_ = nullptr;
    kiln::ui::Text* oldPrice_ = nullptr;
    kiln::ui::Widget* button_ = nullptr;
    FullVersion::Required<Context> context_;
    std::string id_;
    std::string shown_;
    HandlerRegistration<Store, IStoreHandler> connection_;
};

class StoreInvestitionComponent final : public StoreComponent,
                                        public QethGames::Kiln::ILoadable,
                                        public IStoreHandler,
                                        public Game::IInvestitionHandler,
                                        public IBalanceHandler
{
public:
    [[nodiscard]] static StoreInvestitionComponent* Create(FullVersion::Required<Context> context,
                                                           FullVersion::Required<TextItemFactory> factory);
    ~StoreInvestitionComponent() override;

    void OnLoad() override;
    void Setup(const std::string& id, int colorScheme) override;
    void Refresh();
    void OnLoadProducts(Store*) override { Refresh(); }
    void OnInvestitionAdded(const Game::InvestitionItem&) override { Refresh(); }
    void OnBalanceChanged(IBalance&, bool) override { Refresh(); }
    void OnUpdateState(const Product& product) override;

private:
    StoreInvestitionComponent(FullVersion::Required<Context> context,
                              FullVersion::Required<TextItemFactory> factory);
    void Activate();
    void FillStatic();
    void ShowInvestment(const FullVersion::InvestitionEntry& entry);
    void ShowProduct(const Product& product);
    bool IsInvestmentActive() const;
    const FullVersion::InvestitionEntry* FindInvestment() const;

    kiln::ui::Text* price_ = nullptr;
    kiln::ui::Text* coins_ = nullptr;
    kiln::ui::Widget* activate_ = nullptr;
    kiln::ui::Widget* purchase_ = nullptr;
    kiln::ui::Widget* coinsButton_ = nullptr;
    kiln::Node* icon_ = nullptr;
    FullVersion::Required<Context> context_;
    Store& store_;
    std::string id_;
    int colorScheme_ = 0;
    FullVersion::Required<TextItemFactory> textItemFactory_;
    // Empty in the application's store, which sells no investments: the cell shows only its real-money
    // part there.
    std::shared_ptr<FullVersion::InvestitionContext> investitions_;
    HandlerRegistration<Store, IStoreHandler> storeConnection_;
    HandlerRegistration<Game::Investition, Game::IInvestitionHandler> investitionConnection_;
    std::shared_ptr<IBalance> balance_;
};

// A live cell of one product on any layout: price, amount or duration, the state timelines, and a buy
// button enabled only while the product can be bought. Follows the store while on the running scene.
class ProductComponent final : public Kiln::ItemComponent,
                               public QethGames::Kiln::ILoadable,
                               public IStoreHandler
{
public:
    // Without a catalogue no product shows as purchased by it.
    [[nodiscard]] static ProductComponent*
    Create(FullVersion::Required<Store> store, std::shared_ptr<Velmora::Store::PremiumItemsCatalog> catalog,
           std::string id);

    void onEnter() override;
    void onExit() override;
    // Shows another product.
    void Set(std::string_view id) override;
    void OnLoad() override;
    void OnLoadProducts(Store* store) override;
    void OnUpdateState(const Product& product) override;

    const std::string& GetProduct() const { return id_; }

private:
    ProductComponent(FullVersion::Required<Store> store,
                     std::shared_ptr<Velmora::Store::PremiumItemsCatalog> catalog, std::string id);
    void Update(const Product& product);
    void UpdateFromStore();

    kiln::ui::Text* price_ = nullptr;
    kiln::ui::Text* value_ = nullptr;
    kiln::ui::Text* duration_ = nullptr;
    kiln::ui::Widget* button_ = nullptr;
    FullVersion::Required<Store> store_;
    std::string id_;
    std::shared_ptr<Velmora::Store::PremiumItemsCatalog> catalog_;
    HandlerRegistration<Store, IStoreHandler> connection_;
};

} // namespace Velmora::StoreScene
