#pragma once

// The store list's rows: every section of the catalogue one after another, each with a header row and
// its product cells one or two to a row, a separator row between two sections, and the entries whose
// timed offer has expired (or whose time is not known yet) left out. The counts are recomputed on every
// call, so an entry that expires is gone at the list's next reload of its rows. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "base/HandlerList.h"
#include "game/FullVersion/Install.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/StoreScene/Context.h"
#include "game/StoreScene/Store.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::StoreScene
{

inline constexpr const char* kHeaderLayout = "Scenes/StoreScene3/TextPlaceholder.ksb";
inline constexpr const char* kBorderLayout = "Scenes/StoreScene3/Border.ksb";
inline constexpr const char* kDoubleRowLayout = "Scenes/StoreScene3/Items/ItemDoublePlaceholder.ksb";

// One section, one cell a row, with its header.
class StoreItemsSource final : public Kiln::IListItemsSource
{
public:
    // The section is copied.
    StoreItemsSource(const StoreInappsContainer& section,
                     FullVersion::Required<TemporalyItemsManager> temporaryItems,
                     FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader);

    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;

    // The ids shown now, in section order.
    std::vector<const std::pair<std::string, std::string>*> GetVisibleEntries() const;
    // The cell of the k-th visible entry, from 1; an empty widget when there is none.
    kiln::ui::Widget* CreateCell(int k, float width) const;
    kiln::ui::Widget* CreateHeader(float width) const;

private:
    StoreInappsContainer section_;
    FullVersion::Required<TemporalyItemsManager> temporaryItems_;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader_;
};

// One section, two cells a row, with its header.
class DoubleSource final : public Kiln::IListItemsSource
{
public:
    DoubleSource(std::shared_ptr<StoreItemsSource> inner,
                 FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader);

    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;

private:
    std::shared_ptr<StoreItemsSource> inner_;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader_;
};

class ContainerSources final : public Kiln::IListItemsSource
{
public:
    // Both are required (FullVersion::MissingService otherwise).
    ContainerSources(std::shared_ptr<TemporalyItemsManager> temporaryItems,
                     std::shared_ptr<const StoreContainer> container);

    // Builds a source per section with the loader, which is required; the first call wins. No rows
    // before it.
    void Init(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // Tells the observers the row nearest the top.
    void OnTopItemChanged(int index) override;
    int GetCount() override;
    kiln::ui::Widget* CreateItem(int index, float width) override;

    // The row the list is scrolled to for the section: its header, or for the last one its first cell.
    int GetSectionStart(int section);
    // The section of a row; a separator row belongs to the section before it.
    int GetSectionOfRow(int row);
    int GetSectionCount() const { return static_cast<int>(sources_.size()); }

    using Kiln::IListItemsSource::AddHandler;
    using Kiln::IListItemsSource::RemoveHandler;
    void AddHandler(IContainerHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IContainerHandler* handler) { handlers_.Remove(handler); }

    bool IsInitialized() const { return loader_ != nullptr; }

private:
    HandlerList<IContainerHandler> handlers_;
    std::vector<std::shared_ptr<Kiln::IListItemsSource>> sources_;
    // Empty until Init.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    FullVersion::Required<TemporalyItemsManager> temporaryItems_;
    FullVersion::Required<const StoreContainer> container_;
};

} // namespace Velmora::StoreScene
