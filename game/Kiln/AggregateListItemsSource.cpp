/*
 * Presents several item sources as one by turning an overall index into a source and an index
 * within it; null sources and negative counts take up no room.
 */
#include "game/Kiln/AggregateListItemsSource.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"TOOLKIT"};
} // namespace

namespace Velmora::Kiln
{

AggregateListItemsSource::AggregateListItemsSource(std::vector<std::shared_ptr<IListItemsSource>> sources)
    : sources_(std::move(sources))
{
}

int AggregateListItemsSource::GetCount()
{
    long long total = 0;
    for (const std::shared_ptr<IListItemsSource>& each : sources_)
    {
        const std::shared_ptr<IListItemsSource> source = each;
        if (source != nullptr)
            total += std::max(source->GetCount(), 0);
    }
    // Summed in a wider type, so a total beyond the int range is capped rather than overflowing.
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

kiln::ui::Widget* AggregateListItemsSource::CreateItem(int index, float width)
{
    long long offset = 0;
    if (index >= 0)
    {
        for (const std::shared_ptr<IListItemsSource>& each : sources_)
        {
            const std::shared_ptr<IListItemsSource> source = each;
            if (source == nullptr)
                continue;
            const int count = source->GetCount();
            // With counts 3 and 2, index 4 passes the first source (offset becomes 3) and asks the
            // second for its item 1.
            if (count > 0 && index < offset + count)
                return source->CreateItem(static_cast<int>(index - offset), width);
            offset += std::max(count, 0);
        }
    }
    logger.warning("aggregate items source has no item {} (count {})", index, offset);
    return nullptr;
}

} // namespace Velmora::Kiln
