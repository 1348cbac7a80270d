/*
 * Supplies the rows of the scene's lists: how many there are, the widget for an index, its release
 * and the height of a range. Two sources build rows from a list of ids, one id to a row or in
 * pairs. The decorators wrap other sources and translate indices on the way in and out, so they
 * can be stacked to add a separator, join two lists or choose the opening row. Ranges given to
 * GetHeight are half-open: `from` counts, `to` does not. ListNodeMaker finally builds the list
 * node over such a source.
 */
#include "game/ItemsScene/ListSources.h"

#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/ItemsScene/GameContext.h"
#include "game/Kiln/List.h"
#include "game/Kiln/NodeCache.h"
#include "game/TriggerTutorial/Components.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "game/TutorialV3/ListComponents.h"

#include <string>
#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

float ContentHeight(kiln::Node* node)
{
    return node != nullptr ? node->getContentSize().height : 0.0f;
}

// Adds the item to the cell's holder of that name; false when the cell has none.
bool PutInto(kiln::Node* cell, std::string_view holder, kiln::Node* item)
{
    kiln::Node* target = QethGames::Kiln::FindNode(cell, holder);
    if (target == nullptr || item == nullptr)
        return false;
    target->addChild(item);
    return true;
}

void RecycleFirstChild(kiln::Node* cell, std::string_view holder)
{
    kiln::Node* target = QethGames::Kiln::FindNode(cell, holder);
    // A missing or empty holder is skipped, so a pair row without a second item is released the
    // same way as a full one.
    if (target != nullptr && !target->getChildren().empty())
        Kiln::NodeCache<kiln::Node>::Recycle(target->getChildren().front());
}

} // namespace

ListItemsSource::ListItemsSource(RowFactory rowFactory, std::shared_ptr<const IdList> ids)
    : rowFactory_(std::move(rowFactory)), ids_(std::move(ids))
{
}

int ListItemsSource::GetCount()
{
    return ids_ ? ids_->GetCount() : 0;
}

kiln::ui::Widget* ListItemsSource::CreateItem(int index, float width)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return rowFactory_(ids_->Get(index), index, width);
}

void ListItemsSource::ReleaseItem(kiln::ui::Widget* item, int)
{
    Kiln::NodeCache<kiln::Node>::Recycle(item);
}

float ListItemsSource::GetHeight(int from, int to)
{
    // A negative height means that no row has been measured yet. The first call with rows present
    // builds row 0 at width 0, lays it out, keeps its height and recycles it. With a height of 80,
    // the range 2 to 5 gives 3 * 80 = 240.
    if (rowHeight_ < 0.0f)
    {
        // A list without rows measures nothing, and asks again once it has some.
        if (GetCount() == 0)
            return 0.0f;
        // The reference keeps the trial row alive through layout and measuring, as no parent holds
        // it.
        kiln::RefPtr<kiln::ui::Widget> row(CreateItem(0, 0.0f));
        QethGames::Kiln::RunLayoutPass(row.get());
        rowHeight_ = ContentHeight(row.get());
        Kiln::NodeCache<kiln::Node>::Recycle(row.get());
    }
    return rowHeight_ * static_cast<float>(to - from);
}

ColumnListItemsSource::ColumnListItemsSource(ItemFactory itemFactory, CellFactory cellFactory,
                                             SingleTest isSingle, std::shared_ptr<const IdList> ids)
    : itemFactory_(std::move(itemFactory)), cellFactory_(std::move(cellFactory)),
      isSingle_(std::move(isSingle)), ids_(std::move(ids))
{
}

int ColumnListItemsSource::GetCount()
{
    const int count = ids_ ? ids_->GetCount() : 0;
    // Integer division rounds the pairs as needed: 1 id gives 1 row, 2 and 3 ids give 2 rows, 4
    // ids give 3.
    return count > 0 ? 1 + count / 2 : 0;
}

kiln::ui::Widget* ColumnListItemsSource::CreateItem(int row, float width)
{
    if (row < 0 || row >= GetCount())
        return nullptr;
    const int count = ids_->GetCount();
    if (row == 0)
    {
        const std::string_view id = ids_->Get(0);
        kiln::Node* item = itemFactory_(id, 0);
        if (item != nullptr)
        {
            item->setAnchorPoint(kiln::Vec2(0.0f, 0.0f));
            item->setPosition(0.0f, 0.0f);
        }
        kiln::ui::Widget* cell = cellFactory_(width, isSingle_(id));
        // The layout pass runs only once the item really sits in the cell, so a null item or a
        // cell without the holder skips it.
        if (cell != nullptr && PutInto(cell, "Item", item))
            QethGames::Kiln::RunLayoutPass(item);
        return cell;
    }
    // Row 0 uses up one id, so row 1 starts at id 1 and row 2 at id 3. With 4 ids, row 2 puts id 3
    // on the left, and since 4 is not below the count, "Item2" stays empty.
    const int left = 2 * row - 1;
    const std::string_view leftId = ids_->Get(left);
    kiln::Node* item1 = itemFactory_(leftId, left);
    if (item1 != nullptr)
    {
        item1->setAnchorPoint(kiln::Vec2(0.0f, 0.0f));
        item1->setPosition(0.0f, 0.0f);
    }
    // The left id alone decides which kind of cell the pair gets; the right id is not asked.
    kiln::ui::Widget* cell = cellFactory_(width, isSingle_(leftId));
    if (cell == nullptr)
        return nullptr;
    PutInto(cell, "Item1", item1);
    if (left + 1 < count)
        PutInto(cell, "Item2", itemFactory_(ids_->Get(left + 1), left + 1));
    return cell;
}

void ColumnListItemsSource::ReleaseItem(kiln::ui::Widget* cell, int)
{
    // The items are handed back before their cell, while they can still be found through its
    // holders.
    RecycleFirstChild(cell, "Item1");
    RecycleFirstChild(cell, "Item2");
    Kiln::NodeCache<kiln::Node>::Recycle(cell);
}

ListWithSeparatorItemsSource::ListWithSeparatorItemsSource(int separatorIndex,
                                                           SeparatorFactory separatorFactory,
                                                           std::shared_ptr<Kiln::IListItemsSource> inner)
    : inner_(std::move(inner)), separatorFactory_(std::move(separatorFactory)),
      separatorIndex_(separatorIndex)
{
}

int ListWithSeparatorItemsSource::GetFirstIndex(Kiln::List* list)
{
    const int first = inner_->GetFirstIndex(list);
    // Inner rows from the separator's index on stand one lower: with the separator at 3, inner row
    // 3 is shown at 4 and inner row 2 stays at 2.
    return first >= separatorIndex_ ? first + 1 : first;
}

void ListWithSeparatorItemsSource::OnTopItemChanged(int index)
{
    // Unlike ToInner, this also shifts the separator's own index. With the separator at 3,
    // reaching 3 reports inner row 2, the one just above it, and reaching 4 reports inner row 3.
    inner_->OnTopItemChanged(index >= separatorIndex_ ? index - 1 : index);
}

int ListWithSeparatorItemsSource::GetCount()
{
    const int count = inner_->GetCount();
    // The separator may come last: at index 3, an inner count of 3 gives 4 rows, while a count of
    // 2 gives 2 and no separator.
    return count >= separatorIndex_ ? count + 1 : count;
}

kiln::ui::Widget* ListWithSeparatorItemsSource::CreateItem(int index, float width)
{
    if (index == separatorIndex_)
        return separatorFactory_(width);
    return inner_->CreateItem(ToInner(index), width);
}

void ListWithSeparatorItemsSource::ReleaseItem(kiln::ui::Widget* item, int index)
{
    if (index == separatorIndex_)
        Kiln::NodeCache<kiln::Node>::Recycle(item);
    else
        inner_->ReleaseItem(item, ToInner(index));
}

float ListWithSeparatorItemsSource::GetHeight(int from, int to)
{
    // The range contains the separator, so its height is measured from a temporary widget and the
    // remaining rows count at the height of inner row 0. With the separator at 3, the range 2 to 6
    // is one separator and 3 such rows. This relies on the inner rows being equally high.
    if (from <= separatorIndex_ && separatorIndex_ < to)
    {
        kiln::RefPtr<kiln::ui::Widget> separator(separatorFactory_(0.0f));
        const float height = ContentHeight(separator.get());
        return height + inner_->GetHeight(0, 1) * static_cast<float>(to - from - 1);
    }
    // Both ends lie on the same side of the separator. With it at 3, the range 4 to 6 becomes 3 to
    // 5, and 1 to 3 stays as it is.
    return inner_->GetHeight(ToInner(from), ToInner(to));
}

DoubleSourceDecorator::DoubleSourceDecorator(std::shared_ptr<Kiln::IListItemsSource> first,
                                             std::shared_ptr<Kiln::IListItemsSource> second)
    : first_(std::move(first)), second_(std::move(second))
{
}

int DoubleSourceDecorator::GetFirstIndex(Kiln::List* list)
{
    return list != nullptr ? list->GetTopItemIndex() : 0;
}

void DoubleSourceDecorator::OnTopItemChanged(int index)
{
    // The boundary is read from the first source on each call, so it follows a change in that
    // source's count.
    const int split = first_->GetCount();
    if (index < split)
        first_->OnTopItemChanged(index);
    else
        second_->OnTopItemChanged(index - split);
}

int DoubleSourceDecorator::GetCount()
{
    return first_->GetCount() + second_->GetCount();
}

kiln::ui::Widget* DoubleSourceDecorator::CreateItem(int index, float width)
{
    const int split = first_->GetCount();
    return index < split ? first_->CreateItem(index, width) : second_->CreateItem(index - split, width);
}

void DoubleSourceDecorator::ReleaseItem(kiln::ui::Widget* item, int index)
{
    const int split = first_->GetCount();
    if (index < split)
        first_->ReleaseItem(item, index);
    else
        second_->ReleaseItem(item, index - split);
}

float DoubleSourceDecorator::GetHeight(int from, int to)
{
    const int split = first_->GetCount();
    if (to < split)
        return first_->GetHeight(from, to);
    if (from >= split)
        return second_->GetHeight(from - split, to - split);
    // The range crosses the boundary or ends on it. With 3 rows in the first source, 1 to 5 is its
    // rows 1 to 3 plus rows 0 to 2 of the second.
    return first_->GetHeight(from, split) + second_->GetHeight(0, to - split);
}

ListItemsSourceDefaultsDecorator::ListItemsSourceDefaultsDecorator(
    std::shared_ptr<Kiln::IListItemsSource> inner, std::shared_ptr<IDefaults> defaults,
    std::shared_ptr<const IdList> ids, Section section, int columns, std::vector<int> separators)
    : inner_(std::move(inner)), defaults_(std::move(defaults)), ids_(std::move(ids)), section_(section),
      columns_(columns), separators_(std::move(separators))
{
}

int ListItemsSourceDefaultsDecorator::RowOf(int position) const
{
    if (columns_ <= 0)
        return 0;
    if (columns_ == 1)
    {
        int row = position;
        // Each test uses the row as already shifted, which is why the separators must be
        // ascending. With separators 2 and 5, position 4 passes 2 and becomes 5, then reaches 5
        // and becomes 6.
        for (const int separator : separators_)
        {
            if (row >= separator)
                ++row;
        }
        return row;
    }
    // With 2 columns, position 0 gives row 0, positions 1 and 2 give row 1, and position 3 gives
    // row 2, matching the pairs of ColumnListItemsSource.
    return (position + 1) / columns_;
}

int ListItemsSourceDefaultsDecorator::GetFirstIndex(Kiln::List* list)
{
    const int fallback = inner_->GetFirstIndex(list);
    const std::string id = defaults_ ? defaults_->GetDefaultItem(section_) : std::string();
    // Without a default item the transport section opens at row 2, whatever the inner source
    // answers. Other sections take the inner answer, and so does a default item that is not among
    // the ids.
    if (id.empty())
        return section_ == Section::Transport ? 2 : fallback;
    const int count = ids_ ? ids_->GetCount() : 0;
    for (int position = 0; position < count; ++position)
    {
        if (ids_->Get(position) == id)
            return RowOf(position);
    }
    return fallback;
}

void ListItemsSourceDefaultsDecorator::OnTopItemChanged(int row)
{
    inner_->OnTopItemChanged(row);
    const int position = row * columns_;
    if (defaults_ && ids_ && row >= 0 && position < ids_->GetCount())
        defaults_->OnItemReached(section_, ids_->Get(position));
}

kiln::Node* ListNodeMaker::Create() const
{
    kiln::Node* list = Kiln::List::Create(source);
    if (list != nullptr && tutorial)
        if (auto* component = TriggerTutorial::TutorialListComponent::Create(tutorial))
            (void)list->addComponent(component);
    // Activity is checked once, when the list is built; a main tutorial that becomes active later
    // does not add its component to this list. Both tutorial components can end up on the same
    // list.
    if (list != nullptr && mainTutorial && mainTutorial->IsActive())
        if (auto* component = TutorialV3::TutorialListComponent::Create(mainTutorial))
            (void)list->addComponent(component);
    return list;
}

} // namespace Velmora::ItemsScene
