/*
 * Builds and shows a dialog that lists purchases by name, in rows with a fixed number of cells.
 * Rows and cells are loaded and filled first, then the dialog component joins the root, and the
 * load and layout passes run over the finished tree. A missing list, row or cell costs that part
 * of the content, but the dialog still opens.
 */
#include "game/PromotedDialog/PromotedDialog.h"

#include <utility>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Text/Localization.h"

namespace Velmora::PromotedDialog
{

namespace
{
constexpr kiln::Logger logger{"PROMOTED"};
}

LayerFactory::LayerFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                           std::shared_ptr<Scene::Presenter> presenter,
                           std::shared_ptr<Text::Localization> texts)
    : loader_(std::move(loader)), presenter_(std::move(presenter)), texts_(std::move(texts))
{
}

// For the name "Gold" it looks up "Store.Gold"; without texts or without an entry the bare name is
// the title. The found view is copied, so the result does not depend on the texts' storage.
std::string LayerFactory::Title(const std::string& name) const
{
    if (texts_ != nullptr)
        if (const std::optional<std::string_view> found = texts_->Find("Store." + name))
            return std::string(*found);
    return name;
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
LayerFactory::MakeLoader(Scene::DialogComponent* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, "PurchasePostponedDialog");
}

kiln::Node* LayerFactory::Create(const std::vector<std::string>& names) const
{
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, "PurchasePostponedDialog"));
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the promoted-purchases dialog could not be made");
    Scene::PresentableNode* root =
        Scene::LoadDialogLayout(presenter_, MakeLoader(dialog.get()), DialogLayout, nullptr);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger,
                      "the promoted-purchases dialog {} could not be loaded", DialogLayout);
    if (auto* list = dynamic_cast<kiln::ui::ListView*>(QethGames::Kiln::FindNode(root, "List")))
        for (int row = 0; row < CountRows(names.size()); ++row)
        {
            auto* line =
                dynamic_cast<kiln::ui::Widget*>(loader_->Create(RowLayout, list->getContentSize().width));
            kiln::Node* content = line != nullptr ? QethGames::Kiln::FindNode(line, "Content") : nullptr;
            // Also reached when the row itself failed to load. Later rows use the same layout, so
            // the loop ends here and the dialog shows the rows added so far.
            if (content == nullptr)
            {
                logger.warningOnce("a promoted-purchases row has no \"Content\"");
                break;
            }
            const std::size_t first = static_cast<std::size_t>(row) * kCellsPerRow;
            for (std::size_t i = first; i < names.size() && i < first + kCellsPerRow; ++i)
            {
                kiln::Node* cell = loader_->Create(ItemLayout);
                if (cell == nullptr)
                    continue;
                cell->setName("Promoted" + names[i]);
                // Cells are centred in equal slots: if a row held three cells and the content were
                // 300 wide, a slot would be 100 and the centres 50, 150 and 250. A short last row
                // fills the same slots from the left, and a cell that failed to load leaves its
                // slot empty.
                const float slot = content->getContentSize().width / kCellsPerRow;
                cell->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
                cell->setPosition(kiln::Vec2(slot * (static_cast<float>(i - first) + 0.5f),
                                             content->getContentSize().height / 2.0f));
                if (auto* title = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(cell, "Title")))
                    title->setString(Title(names[i]));
                const std::string frame = "Store" + names[i] + ".png";
                // A name without a cached frame leaves the icon as the cell's layout made it.
                if (auto* icon = dynamic_cast<kiln::ui::ImageView*>(QethGames::Kiln::FindNode(cell, "Icon")))
                    if (kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr)
                        icon->loadTexture(frame, kiln::ui::Widget::TextureResType::PLIST);
                content->addChild(cell);
            }
            list->pushBackCustomItem(line);
        }
    (void)root->addComponent(dialog.get());
    // Runs after the rows are in the list, so that the pass can reach them too.
    QethGames::Kiln::RunLoadPass(root);
    dialog->Show();
    QethGames::Kiln::RunLayoutPass(root);
    return root;
}

} // namespace Velmora::PromotedDialog
