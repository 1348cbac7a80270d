#include "game/StoreScene/ContainerSources.h"

#include <utility>

#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/StoreScene/Cells.h"
#include "game/StoreScene/LayerFactory.h"
#include "game/StoreScene/TemporalyItemsManager.h"

namespace Velmora::StoreScene
{
namespace
{

// The row the layout gives, a widget; an empty one when the layout is missing, so that the list goes on.
kiln::ui::Widget* LoadRow(const QethGames::KilnStudio::NodeLoader& loader, const std::string& path,
                          float width)
{
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(loader.Create(path, width)))
        return widget;
    return kiln::ui::Widget::create();
}

} // namespace

// ---- One section ----------------------------------------------------------------------------------------

StoreItemsSource::StoreItemsSource(const StoreInappsContainer& section,
                                   FullVersion::Required<TemporalyItemsManager> temporaryItems,
                                   FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader)
    : section_(section), temporaryItems_(std::move(temporaryItems)), loader_(std::move(loader))
{
}

std::vector<const std::pair<std::string, std::string>*> StoreItemsSource::GetVisibleEntries() const
{
    std::vector<const std::pair<std::string, std::string>*> visible;
    for (const auto& entry : section_.entries)
    {
        const bool hidden = temporaryItems_->Contains(entry.first) && temporaryItems_->IsExpired(entry.first);
        if (!hidden)
            visible.push_back(&entry);
    }
    return visible;
}

int StoreItemsSource::GetCount()
{
    const std::size_t visible = GetVisibleEntries().size();
    return visible == 0 ? 0 : static_cast<int>(visible) + 1;
}

kiln::ui::Widget* StoreItemsSource::CreateHeader(float width) const
{
    kiln::ui::Widget* header = LoadRow(*loader_, kHeaderLayout, width);
    if (auto* placeholder = QethGames::Kiln::GetComponent<TextPlaceholderComponent>(header))
        placeholder->SetText(section_.title);
    return header;
}

kiln::ui::Widget* StoreItemsSource::CreateCell(int k, float width) const
{
    const auto visible = GetVisibleEntries();
    if (k < 1 || static_cast<std::size_t>(k) > visible.size())
        return kiln::ui::Widget::create();
    const auto& [id, layout] = *visible[static_cast<std::size_t>(k - 1)];
    kiln::ui::Widget* cell = LoadRow(*loader_, layout.empty() ? section_.layout : layout, width);
    // The scripted player finds a cell by its product.
    cell->setName("Store" + (id.empty() ? std::string("Daily") : id));
    if (auto* component = QethGames::Kiln::GetComponent<StoreComponent>(cell))
        component->Setup(id, section_.colorScheme);
    return cell;
}

kiln::ui::Widget* StoreItemsSource::CreateItem(int index, float width)
{
    return index == 0 ? CreateHeader(width) : CreateCell(index, width);
}

// ---- Two cells a row ------------------------------------------------------------------------------------

DoubleSource::DoubleSource(std::shared_ptr<StoreItemsSource> inner,
                           FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader)
    : inner_(std::move(inner)), loader_(std::move(loader))
{
}

int DoubleSource::GetCount()
{
    const int visible = static_cast<int>(inner_->GetVisibleEntries().size());
    return visible == 0 ? 0 : 1 + (visible + 1) / 2;
}

kiln::ui::Widget* DoubleSource::CreateItem(int index, float width)
{
    if (index == 0)
        return inner_->CreateHeader(width);
    kiln::ui::Widget* row = LoadRow(*loader_, kDoubleRowLayout, width);
    kiln::Node* first = QethGames::Kiln::FindNode(row, "Item1");
    if (first == nullptr)
        return row;
    const float cellWidth = first->getContentSize().width;
    const int visible = static_cast<int>(inner_->GetVisibleEntries().size());
    const auto place = [&](kiln::Node* parent, int k)
    {
        kiln::ui::Widget* cell = inner_->CreateCell(k, cellWidth);
        cell->setAnchorPoint(kiln::Vec2(0.0f, 0.0f));
        cell->setPosition(kiln::Vec2(0.0f, 0.0f));
        parent->addChild(cell);
    };
    place(first, 2 * index - 1);
    if (2 * index <= visible)
        if (kiln::Node* second = QethGames::Kiln::FindNode(row, "Item2"))
            place(second, 2 * index);
    QethGames::Kiln::RunLayoutPass(row);
    return row;
}

// ---- The whole list -------------------------------------------------------------------------------------

ContainerSources::ContainerSources(std::shared_ptr<TemporalyItemsManager> temporaryItems,
                                   std::shared_ptr<const StoreContainer> container)
    : temporaryItems_(std::move(temporaryItems), "StoreScene", "timed products"),
      container_(std::move(container), "StoreScene", "catalogue")
{
}

void ContainerSources::Init(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
{
    if (loader_ != nullptr)
        return;
    const FullVersion::Required<QethGames::KilnStudio::NodeLoader> rows(loader, "StoreScene", "loader");
    loader_ = loader;
    for (const StoreInappsContainer& section : *container_)
    {
        auto single = std::make_shared<StoreItemsSource>(section, temporaryItems_, rows);
        if (section.twoColumns)
            sources_.push_back(std::make_shared<DoubleSource>(std::move(single), rows));
        else
            sources_.push_back(std::move(single));
    }
}

void ContainerSources::OnTopItemChanged(int index)
{
    handlers_.Notify([index](IContainerHandler* handler) { handler->OnScrollToItem(index); });
}

int ContainerSources::GetCount()
{
    int sum = 0;
    for (const std::shared_ptr<Kiln::IListItemsSource>& source : sources_)
        if (const int count = source->GetCount(); count > 0)
            sum += count + 1;
    return sum > 0 ? sum - 1 : 0;
}

kiln::ui::Widget* ContainerSources::CreateItem(int index, float width)
{
    // No row past the last one (the last section is followed by no separator).
    if (index < 0 || index >= GetCount())
        return nullptr;
    int start = 0;
    for (const std::shared_ptr<Kiln::IListItemsSource>& source : sources_)
    {
        const int count = source->GetCount();
        if (index < start + count)
            return source->CreateItem(index - start, width);
        // The sources exist only once Init gave the loader.
        if (index == start + count && count > 0)
            return LoadRow(*loader_, kBorderLayout, width);
        start += count > 0 ? count + 1 : 0;
    }
    return nullptr;
}

int ContainerSources::GetSectionStart(int section)
{
    const int count = GetSectionCount();
    int start = 0;
    for (int i = 0; i < section && i < count; ++i)
        if (const int rows = sources_[static_cast<std::size_t>(i)]->GetCount(); rows > 0)
            start += rows + 1;
    return section == count - 1 ? start + 1 : start;
}

int ContainerSources::GetSectionOfRow(int row)
{
    int start = 0;
    for (int i = 0; i < GetSectionCount(); ++i)
    {
        const int count = sources_[static_cast<std::size_t>(i)]->GetCount();
        if (row <= start + count)
            return i;
        start += count > 0 ? count + 1 : 0;
    }
    return 0;
}

} // namespace Velmora::StoreScene
