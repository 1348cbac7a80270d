#pragma once

// The dialog that tells the player which products bought while no game could take them were just
// granted: one cell per product (its icon and title) in rows of three, and the close button. Main thread
// only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::Text
{
class Localization;
} // namespace Velmora::Text

namespace Velmora::Scene
{
class DialogComponent;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::PromotedDialog
{

inline constexpr std::string_view DialogLayout = "Scenes/StoreScene2/Dialog/PromotedDialog.ksb";
inline constexpr std::string_view RowLayout = "Scenes/StoreScene2/Dialog/PromotedRow.ksb";
inline constexpr std::string_view ItemLayout = "Scenes/StoreScene2/Dialog/PromotedItem.ksb";
inline constexpr int kCellsPerRow = 3;

// The number of rows the names take.
inline int CountRows(std::size_t names)
{
    return static_cast<int>((names + kCellsPerRow - 1) / kCellsPerRow);
}

class LayerFactory
{
public:
    // Titles are the texts of "Store.<name>", else the name.
    LayerFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                 std::shared_ptr<Scene::Presenter> presenter, std::shared_ptr<Text::Localization> texts);

    // The loader each dialog opens with: a child of the factory's, with the dialog's "CloseButton" (for a
    // dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr) const;
    // The dialog's root, shown, with a cell per name; null (logged) when its layout does not load. A
    // cell whose icon the store's sheet lacks keeps the layout's picture.
    [[nodiscard]] kiln::Node* Create(const std::vector<std::string>& names) const;

private:
    std::string Title(const std::string& name) const;

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<Text::Localization> texts_;
};

} // namespace Velmora::PromotedDialog
