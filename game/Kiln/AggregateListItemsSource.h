#pragma once

#include <memory>
#include <vector>

#include "game/Kiln/IListItemsSource.h"

namespace Velmora::Kiln
{

// The items of several sources one after the other: the first source's, then the second's, and so on.
// Counts are read afresh on every call. Released items are not handed back and changes of the inner
// sources are not passed on (the list learns of them through its own reloads). Main thread only.
class AggregateListItemsSource : public IListItemsSource
{
public:
    explicit AggregateListItemsSource(std::vector<std::shared_ptr<IListItemsSource>> sources);

    int GetCount() override;
    // The owning source's item; null (logged) for an index outside [0, count).
    kiln::ui::Widget* CreateItem(int index, float width) override;

private:
    std::vector<std::shared_ptr<IListItemsSource>> sources_;
};

} // namespace Velmora::Kiln
