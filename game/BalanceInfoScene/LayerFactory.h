#pragma once

// The balance section of the information screen: the summary rows, the income and expense panels with
// their pooled rows, and the factory that registers their handlers and fills a new layer once from a
// snapshot of the game. Main thread only.

#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Factory.h"
#include "game/BalanceInfoScene/Statistics.h"
#include "game/Kiln/Creation.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::BalanceInfoScene
{

inline constexpr const char* kLayerLayout = "Scenes/BalanceInfoScene/Layer.ksb";
inline constexpr const char* kItemLayout = "Scenes/BalanceInfoScene/Item.ksb";

class ItemComponent : public QethGames::Kiln::Component<ItemComponent>, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static ItemComponent* Create();

    void OnLoad() override;
    // Through the row's buff component when it has one, else straight into the value label.
    void SetValue(Coins amount);
    // A panel row: amount, title, sign and category animations.
    void Set(const Item& item);
    // A summary row: amount, category name, sign and category animations.
    void Set(const SummaryItem& item);

private:
    friend struct Kiln::Creation;
    ItemComponent() = default;

    kiln::Node* value_ = nullptr;
    kiln::Node* item_ = nullptr;
    kiln::Node* category_ = nullptr;
};

class BuffComponent : public QethGames::Kiln::Component<BuffComponent>,
                      public QethGames::Kiln::ILoadable,
                      public QethGames::Utils::IValueHandler
{
public:
    [[nodiscard]] static BuffComponent* Create();

    void OnLoad() override;
    // Shows the amount and hides the buff mark.
    void SetValue(Coins amount);
    void OnValueChanged() override;

private:
    friend struct Kiln::Creation;
    BuffComponent() = default;

    kiln::Node* indicator_ = nullptr;
    kiln::Node* value_ = nullptr;
    Coins amount_{0};
};

using RowFactory = QethGames::Utils::Factory<kiln::Node*, float>;

class ItemsListComponent : public QethGames::Kiln::Component<ItemsListComponent>,
                           public QethGames::Kiln::ILayout
{
public:
    [[nodiscard]] static ItemsListComponent* Create(RowFactory rows);

    // A row of the panel's width for the item; none when the factory gives none or a row without its
    // component.
    void Add(const Item& item);
    // Gives every row back to the pool.
    void Clear();
    // Rows take the panel's width and stack from its top, in the order they were added; the panel's
    // "EmptyText" shows while it holds none.
    bool Layout() override;

    std::size_t GetRowCount() const { return rows_.size(); }

private:
    friend struct Kiln::Creation;
    explicit ItemsListComponent(RowFactory rows) : factory_(std::move(rows)) {}

    std::vector<ItemComponent*> rows_;
    RowFactory factory_;
};

class StatisticsComponent : public QethGames::Kiln::Component<StatisticsComponent>,
                            public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static StatisticsComponent* Create();

    void OnLoad() override;
    void Set(const Statistics& statistics);

private:
    friend struct Kiln::Creation;
    StatisticsComponent() = default;

    std::array<ItemComponent*, kSummaryCount> summary_{};
    ItemsListComponent* income_ = nullptr;
    ItemsListComponent* expenses_ = nullptr;
};

class LayerFactory
{
public:
    // The play-through's figures and their texts (its application context) are required, here and by
    // BindNodeLoader (MissingService naming the one missing).
    LayerFactory(std::shared_ptr<GameContext> context,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // Every handler of the section and its rows on the one loader (rows load through it); returns it.
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<GameContext>& context,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // The section, filled from one snapshot; null when its layout does not load.
    kiln::Node* Create(const kiln::Vec2& size) const;
    // The loader the section and its rows load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<GameContext> context_;
};

} // namespace Velmora::BalanceInfoScene
