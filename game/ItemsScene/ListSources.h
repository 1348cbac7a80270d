#pragma once

#include "framework/Utils/List.h"
#include "game/ItemsScene/Sections.h"
#include "game/Kiln/IListItemsSource.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::TriggerTutorial
{
class ITutorialContext;
} // namespace Velmora::TriggerTutorial

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::ItemsScene
{

class IDefaults;

using IdList = QethGames::Utils::IList<std::string_view>;

// One row per id, made by the row function; every row is as high as row 0, measured once.
class ListItemsSource : public Kiln::IListItemsSource
{
public:
    using RowFactory = std::function<kiln::ui::Widget*(std::string_view id, int index, float width)>;

    ListItemsSource(RowFactory rowFactory, std::shared_ptr<const IdList> ids);

    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;
    void ReleaseItem(kiln::ui::Widget* item, int index) override;
    float GetHeight(int from, int to) override;

private:
    RowFactory rowFactory_;
    std::shared_ptr<const IdList> ids_;
    float rowHeight_ = -1.0f;
};

// The welfare lists: the first id fills row 0 alone, then two ids to a row ("Item1", "Item2" of the cell).
class ColumnListItemsSource : public Kiln::IListItemsSource
{
public:
    using ItemFactory = std::function<kiln::Node*(std::string_view id, int index)>;
    using CellFactory = std::function<kiln::ui::Widget*(float width, bool single)>;
    using SingleTest = std::function<bool(std::string_view id)>;

    ColumnListItemsSource(ItemFactory itemFactory, CellFactory cellFactory, SingleTest isSingle,
                          std::shared_ptr<const IdList> ids);

    // 0 for no ids, else 1 + ceil((n - 1) / 2): a last odd id gets a row with "Item2" empty.
    int GetCount() override;
    kiln::ui::Widget* CreateItem(int row, float width) override;
    void ReleaseItem(kiln::ui::Widget* cell, int row) override;

private:
    ItemFactory itemFactory_;
    CellFactory cellFactory_;
    SingleTest isSingle_;
    std::shared_ptr<const IdList> ids_;
};

// Puts a separator at a fixed index of another source once that source has that many items.
class ListWithSeparatorItemsSource : public Kiln::IListItemsSource
{
public:
    using SeparatorFactory = std::function<kiln::ui::Widget*(float width)>;

    ListWithSeparatorItemsSource(int separatorIndex, SeparatorFactory separatorFactory,
                                 std::shared_ptr<Kiln::IListItemsSource> inner);

    int GetFirstIndex(Kiln::List* list) override;
    void OnTopItemChanged(int index) override;
    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;
    void ReleaseItem(kiln::ui::Widget* item, int index) override;
    float GetHeight(int from, int to) override;
    void AddHandler(Kiln::IItemsHandler* handler) override { inner_->AddHandler(handler); }
    void RemoveHandler(Kiln::IItemsHandler* handler) override { inner_->RemoveHandler(handler); }

private:
    int ToInner(int index) const { return index > separatorIndex_ ? index - 1 : index; }

    std::shared_ptr<Kiln::IListItemsSource> inner_;
    SeparatorFactory separatorFactory_;
    int separatorIndex_;
};

// One source followed by another.
class DoubleSourceDecorator : public Kiln::IListItemsSource
{
public:
    DoubleSourceDecorator(std::shared_ptr<Kiln::IListItemsSource> first,
                          std::shared_ptr<Kiln::IListItemsSource> second);

    // Where the list stands now: the top item of a list already built, 0 for a fresh one.
    int GetFirstIndex(Kiln::List* list) override;
    void OnTopItemChanged(int index) override;
    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;
    void ReleaseItem(kiln::ui::Widget* item, int index) override;
    float GetHeight(int from, int to) override;

private:
    std::shared_ptr<Kiln::IListItemsSource> first_;
    std::shared_ptr<Kiln::IListItemsSource> second_;
};

// Opens a list at the row of its section's default item and reports the first item of the row scrolled
// to; forwards everything else.
class ListItemsSourceDefaultsDecorator : public Kiln::IListItemsSource
{
public:
    // `separators`: the rows a single-column list gives its separators, in ascending order; every id
    // at or past such a row stands one row lower.
    ListItemsSourceDefaultsDecorator(std::shared_ptr<Kiln::IListItemsSource> inner,
                                     std::shared_ptr<IDefaults> defaults, std::shared_ptr<const IdList> ids,
                                     Section section, int columns, std::vector<int> separators = {});

    int GetFirstIndex(Kiln::List* list) override;
    void OnTopItemChanged(int row) override;
    int GetCount() override { return inner_->GetCount(); }
    kiln::ui::Widget* CreateItem(int index, float width) override { return inner_->CreateItem(index, width); }
    void ReleaseItem(kiln::ui::Widget* item, int index) override { inner_->ReleaseItem(item, index); }
    float GetHeight(int from, int to) override { return inner_->GetHeight(from, to); }
    void AddHandler(Kiln::IItemsHandler* handler) override { inner_->AddHandler(handler); }
    void RemoveHandler(Kiln::IItemsHandler* handler) override { inner_->RemoveHandler(handler); }

    // The row of the id at position p: p and one more for each separator row it reaches, in one column;
    // (p + 1) / columns in more (the first id stands alone); 0 without columns.
    int RowOf(int position) const;

private:
    std::shared_ptr<Kiln::IListItemsSource> inner_;
    std::shared_ptr<IDefaults> defaults_;
    std::shared_ptr<const IdList> ids_;
    Section section_;
    int columns_;
    std::vector<int> separators_;
};

// The "List" node of a page: a list over the page's source, frozen while a stage of the main tutorial or
// of a triggered tutorial runs when the play-through has them.
struct ListNodeMaker
{
    std::shared_ptr<Kiln::IListItemsSource> source;
    // May be empty.
    std::shared_ptr<TriggerTutorial::ITutorialContext> tutorial;
    // May be empty; the list follows it only while it is active.
    std::shared_ptr<TutorialV3::ITutorialContext> mainTutorial;
    kiln::Node* Create() const;
};

} // namespace Velmora::ItemsScene
